#pragma once
// The one order of file names, shared by the directory listing and the by-name directory comparison.
//
// Names are compared character by character after UTF-8 decoding, with ASCII and Latin-1 letters
// (and the four Windows-1252 extras Š, Œ, Ž, Ÿ) folded to small letters; when the folded names are
// equal, their raw bytes decide. The order is therefore total: two names compare equal only when
// their bytes are equal, as Linux file names are case-sensitive.
#include <cstddef>
#include <string_view>

namespace nameorder {

// Decodes the character at s[i] and moves i past it. A byte that begins no valid UTF-8 sequence
// stands for itself and decodes to U+DC80..U+DCFF, so every byte string has one decoding.
char32_t NextChar(std::string_view s, size_t& i);

// The small letter of c where names fold case; c itself otherwise.
char32_t Fold(char32_t c);

// Negative, zero or positive as a sorts before, with or after b.
int CompareNames(std::string_view a, std::string_view b);
inline bool NameLess(std::string_view a, std::string_view b) {
    return CompareNames(a, b) < 0;
}

} // namespace nameorder
