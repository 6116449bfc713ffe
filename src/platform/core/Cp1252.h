#pragma once
// Windows-1252, the single-byte character set of the compared files.
// Upper-casing follows the Windows ANSI mapping: a-z and the accented letters fold, the sharp s stays.
#include <array>
#include <string>
#include <string_view>

namespace cp1252 {

// The upper-case form of every byte; ToUpper is inline, as the comparisons fold every byte they compare.
extern const std::array<unsigned char, 256> kUpperTable;
inline unsigned char ToUpper(unsigned char c) {
    return kUpperTable[c];
}
std::string UpperCase(std::string_view s);
void UpperCaseInPlace(std::string& s);

// Decoding for display. The five bytes that Windows-1252 leaves undefined map to the C1 control
// code points of the same value, so that every byte survives a round trip.
char32_t ToUnicode(unsigned char c);
// Encoding of typed text; false when Windows-1252 cannot hold the character.
bool FromUnicode(char32_t u, unsigned char& out);

std::string ToUtf8(std::string_view bytes);
// Characters that Windows-1252 cannot hold become '?'.
std::string FromUtf8(std::string_view utf8);

} // namespace cp1252
