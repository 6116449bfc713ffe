#pragma once
// The two encodings a compared file can have: UTF-8 when the whole file is valid UTF-8 (an ASCII-only
// file counts as UTF-8), otherwise Windows-1252. A character is one byte in Windows-1252 and one to
// four bytes in UTF-8; everything that shows, measures, cuts or folds a line counts characters of
// its file's encoding. Lines of either encoding compare as text through their UTF-8 form.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace textenc {

enum class Encoding : uint8_t { Utf8, Cp1252 };

// The length of the longest prefix of b[0, n) made of whole valid UTF-8 characters. It stops at the
// first invalid sequence or at a character cut by the end of the bytes; 32 bytes a step where the
// processor has AVX2.
size_t ValidUtf8Prefix(const unsigned char* b, size_t n);
bool IsUtf8(std::string_view bytes);

// True when no byte is above 0x7F: then the text is the same in both encodings and a byte is a
// character.
inline bool IsAscii(std::string_view s) {
    size_t i = 0;
    uint64_t any = 0;
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t w;
        __builtin_memcpy(&w, s.data() + i, 8);
        any |= w;
    }
    for (; i < s.size(); ++i)
        any |= static_cast<unsigned char>(s[i]);
    return (any & 0x8080808080808080ull) == 0;
}

// The bytes of the character that starts at s[i] (1 for a byte that starts none, so that invalid
// bytes count as one character each).
size_t CharBytes(std::string_view s, size_t i, Encoding enc);
size_t CharCount(std::string_view s, Encoding enc);
// The byte offset of character number chars (from 0), s.size() when the text has fewer characters.
size_t ByteOffset(std::string_view s, Encoding enc, size_t chars);
// The character number of the character that holds byte offset off (off <= s.size()).
size_t CharIndex(std::string_view s, Encoding enc, size_t off);

// The code point of the character at s[i]; an invalid UTF-8 byte gives its Windows-1252 meaning.
char32_t Decode(std::string_view s, size_t i, Encoding enc);
void AppendUtf8(std::string& out, char32_t u);

// The text in UTF-8; a UTF-8 text comes back as it is (an invalid byte as its Windows-1252 meaning).
std::string ToUtf8(std::string_view s, Encoding enc);
// UTF-8 text in the given encoding; a character Windows-1252 cannot hold becomes '?'.
std::string FromUtf8(std::string_view utf8, Encoding enc);

// Upper case by the Windows-1252 fold, applied to the characters of that set in either encoding (so
// "ä" folds to "Ä" in both); ß and the characters outside the set stay. The byte length stays too.
void UpperCaseInPlace(std::string& s, Encoding enc);

} // namespace textenc
