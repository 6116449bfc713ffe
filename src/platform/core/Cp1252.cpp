/*
 * Converts between bytes, code points and UTF-8 and folds case, using tables fixed at compile
 * time. ToUtf8 and FromUtf8 handle the UTF-8 side and leave each character's mapping to ToUnicode
 * and FromUnicode, which read the same table in opposite directions, so the two cannot drift
 * apart.
 */
#include "platform/core/Cp1252.h"

#include <array>

#include "platform/core/TextEncoding.h"

namespace cp1252 {
namespace {

// Indexed by byte minus 0x80; outside 0x80 to 0x9F a byte equals its code point.
constexpr std::array<char32_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr std::array<unsigned char, 256> MakeUpper() {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<unsigned char>(i);
    for (int i = 'a'; i <= 'z'; ++i)
        t[i] = static_cast<unsigned char>(i - 32);
    // The lower-case letters here lie 32 above their capitals; 0xF7 is the division sign, not a
    // letter, and 0xDF lies below the range.
    for (int i = 0xE0; i <= 0xFE; ++i)
        if (i != 0xF7) t[i] = static_cast<unsigned char>(i - 32);
    t[0x9A] = 0x8A; // s caron
    t[0x9C] = 0x8C; // oe
    t[0x9E] = 0x8E; // z caron
    t[0xFF] = 0x9F; // y diaeresis
    return t;
}

} // namespace

// The extern declaration in the header gives this constexpr table external linkage, which the
// inline ToUpper needs from other source files.
constexpr std::array<unsigned char, 256> kUpperTable = MakeUpper();

std::string UpperCase(std::string_view s) {
    std::string r(s);
    UpperCaseInPlace(r);
    return r;
}

void UpperCaseInPlace(std::string& s) {
    for (char& c : s)
        c = static_cast<char>(ToUpper(static_cast<unsigned char>(c)));
}

char32_t ToUnicode(unsigned char c) {
    if (c >= 0x80 && c < 0xA0) return kHigh[c - 0x80];
    return c;
}

bool FromUnicode(char32_t u, unsigned char& out) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        out = static_cast<unsigned char>(u);
        return true;
    }
    // U+20AC is found at index 0 and gives 0x80; U+0080 is not in the table and fails.
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == u) {
            out = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

std::string ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes)
        textenc::AppendUtf8(out, ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string FromUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t u = 0;
        size_t n = 1;
        if (c < 0x80) {
            u = c;
        } else if ((c & 0xE0) == 0xC0) {
            u = c & 0x1F;
            n = 2;
        } else if ((c & 0xF0) == 0xE0) {
            u = c & 0x0F;
            n = 3;
        } else if ((c & 0xF8) == 0xF0) {
            u = c & 0x07;
            n = 4;
        } else {
            out += '?';
            ++i;
            continue;
        }
        if (i + n > s.size()) {
            out += '?';
            break;
        }
        bool ok = true;
        for (size_t k = 1; k < n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            u = (u << 6) | (cc & 0x3F);
        }
        // Only the lead byte is given up, so decoding resumes at the next byte: C3 41 gives "?A".
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        unsigned char b = 0;
        // E2 82 AC builds up 0x02, 0x82, then 0x20AC, and comes out as the byte 0x80.
        out += FromUnicode(u, b) ? static_cast<char>(b) : '?';
        i += n;
    }
    return out;
}

} // namespace cp1252
