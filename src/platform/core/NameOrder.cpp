/*
 * Orders file names by decoding both in step, folding each character and stopping at the first
 * difference. Bytes that decode to nothing valid become code points of their own, so broken names
 * still have a fixed place. When the folded names are equal, the raw bytes decide.
 */
#include "platform/core/NameOrder.h"

#include <array>

namespace nameorder {
namespace {

constexpr std::array<unsigned char, 128> MakeAsciiFold() {
    std::array<unsigned char, 128> t{};
    for (int i = 0; i < 128; ++i)
        t[i] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i + 32 : i);
    return t;
}
constexpr std::array<unsigned char, 128> kAsciiFold = MakeAsciiFold();

// Takes bytes from 0x80 up: 0xFF becomes U+DCFF. These values lie among the surrogates, which
// NextChar refuses as decoded characters, so a stray byte cannot be mistaken for a real one.
char32_t Invalid(unsigned char b) {
    return 0xDC00 + b;
}

} // namespace

// Needs i < s.size(). On bad input i moves by one byte, not by the announced length, so the next
// call looks at the following byte afresh.
char32_t NextChar(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len;
    char32_t c;
    // The smallest value that needs this length; a smaller result is an overlong form.
    char32_t min;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, c = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, c = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, c = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return Invalid(b0);
    }
    if (s.size() - i < static_cast<size_t>(len)) {
        ++i;
        return Invalid(b0);
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return Invalid(b0);
        }
        // Six bits per continuation byte: C3 84 starts with c = 3 and gives 3 * 64 + 4 = 0xC4,
        // which Fold turns into 0xE4.
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are no characters.
    if (c < min || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        ++i;
        return Invalid(b0);
    }
    i += static_cast<size_t>(len);
    return c;
}

char32_t Fold(char32_t c) {
    if (c < 0x80) return kAsciiFold[c];
    // 0xD7 is the multiplication sign, which has no small letter although it stands among the
    // capitals.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    switch (c) {
    case 0x0160:
        return 0x0161; // S caron
    case 0x0152:
        return 0x0153; // OE
    case 0x017D:
        return 0x017E; // Z caron
    case 0x0178:
        return 0x00FF; // Y diaeresis
    default:
        return c;
    }
}

int CompareNames(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[j]);
        if (x < 0x80 && y < 0x80) {
            // The common case of plain ASCII names goes without decoding.
            const int d = kAsciiFold[x] - kAsciiFold[y];
            if (d != 0) return d;
            ++i, ++j;
            continue;
        }
        const char32_t cx = Fold(NextChar(a, i));
        const char32_t cy = Fold(NextChar(b, j));
        if (cx != cy) return cx < cy ? -1 : 1;
    }
    // One name has run out with all before it equal, so the shorter one sorts first.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    // Reached when the folded names are equal: "A" (0x41) sorts before "a" (0x61).
    const int raw = a.compare(b);
    return raw < 0 ? -1 : (raw > 0 ? 1 : 0);
}

} // namespace nameorder
