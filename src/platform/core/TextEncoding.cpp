#include "platform/core/TextEncoding.h"

#include "platform/core/Cp1252.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace textenc {

namespace {

bool Cont(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 character at b[i] (i < n), 0 when there is none there, and -1 when
// the bytes end before the character does (it may still be valid once more bytes arrive).
int Utf8At(const unsigned char* b, size_t i, size_t n) {
    const unsigned char c = b[i];
    if (c < 0x80) return 1;
    int len;
    unsigned char lo = 0x80, hi = 0xBF; // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0)
            lo = 0xA0; // no overlong forms
        else if (c == 0xED)
            hi = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0)
            lo = 0x90;
        else if (c == 0xF4)
            hi = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    for (int k = 1; k < len; ++k) {
        if (i + static_cast<size_t>(k) >= n) return -1;
        const unsigned char d = b[i + static_cast<size_t>(k)];
        if (k == 1 ? (d < lo || d > hi) : !Cont(d)) return 0;
    }
    return len;
}

// The first byte above 0x7F in [i, n), n when there is none: sixteen bytes at a time where the
// processor offers it, so that a text of mostly ASCII costs a step per character of several bytes.
size_t NextNonAscii(const unsigned char* b, size_t i, size_t n) {
#if defined(__SSE2__)
    while (n - i >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(v));
        if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(mask));
        i += 16;
    }
#endif
    while (i < n && b[i] < 0x80)
        ++i;
    return i;
}

} // namespace

size_t ValidUtf8Prefix(const unsigned char* b, size_t n) {
    size_t i = 0;
    for (;;) {
        i = NextNonAscii(b, i, n);
        if (i >= n) return n;
        // the two-byte characters (all the letters of Windows-1252) take the short way
        const unsigned char c = b[i];
        if (c >= 0xC2 && c <= 0xDF && i + 1 < n && Cont(b[i + 1])) {
            i += 2;
            continue;
        }
        const int len = Utf8At(b, i, n);
        if (len <= 0) return i;
        i += static_cast<size_t>(len);
    }
}

bool IsUtf8(std::string_view bytes) {
    return ValidUtf8Prefix(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) ==
           bytes.size();
}

size_t CharBytes(std::string_view s, size_t i, Encoding enc) {
    if (enc == Encoding::Cp1252) return 1;
    const int len = Utf8At(reinterpret_cast<const unsigned char*>(s.data()), i, s.size());
    return len > 0 ? static_cast<size_t>(len) : 1;
}

size_t CharCount(std::string_view s, Encoding enc) {
    if (enc == Encoding::Cp1252) return s.size();
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++count) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        i += CharBytes(s, i, enc);
    }
    return count;
}

size_t ByteOffset(std::string_view s, Encoding enc, size_t chars) {
    if (enc == Encoding::Cp1252) return chars < s.size() ? chars : s.size();
    size_t i = 0;
    for (size_t k = 0; k < chars && i < s.size(); ++k)
        i += CharBytes(s, i, enc);
    return i;
}

size_t CharIndex(std::string_view s, Encoding enc, size_t off) {
    if (enc == Encoding::Cp1252) return off;
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++count) {
        const size_t next = i + CharBytes(s, i, enc);
        if (off < next) return count;
        i = next;
    }
    return count;
}

char32_t Decode(std::string_view s, size_t i, Encoding enc) {
    const auto* b = reinterpret_cast<const unsigned char*>(s.data());
    if (enc == Encoding::Cp1252 || b[i] < 0x80) return cp1252::ToUnicode(b[i]);
    const int len = Utf8At(b, i, s.size());
    if (len <= 0) return cp1252::ToUnicode(b[i]);
    if (len == 2) return (char32_t{b[i]} & 0x1F) << 6 | (b[i + 1] & 0x3F);
    if (len == 3) return (char32_t{b[i]} & 0x0F) << 12 | (char32_t{b[i + 1]} & 0x3F) << 6 | (b[i + 2] & 0x3F);
    return (char32_t{b[i]} & 0x07) << 18 | (char32_t{b[i + 1]} & 0x3F) << 12 |
           (char32_t{b[i + 2]} & 0x3F) << 6 | (b[i + 3] & 0x3F);
}

void AppendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

std::string ToUtf8(std::string_view s, Encoding enc) {
    if (IsAscii(s) || (enc == Encoding::Utf8 && IsUtf8(s))) return std::string(s);
    std::string out;
    out.reserve(s.size() + s.size() / 2);
    for (size_t i = 0; i < s.size(); i += CharBytes(s, i, enc))
        AppendUtf8(out, Decode(s, i, enc));
    return out;
}

std::string FromUtf8(std::string_view utf8, Encoding enc) {
    if (enc == Encoding::Utf8 || IsAscii(utf8)) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); i += CharBytes(utf8, i, Encoding::Utf8)) {
        unsigned char b = '?';
        if (!cp1252::FromUnicode(Decode(utf8, i, Encoding::Utf8), b)) b = '?';
        out += static_cast<char>(b);
    }
    return out;
}

void UpperCaseInPlace(std::string& s, Encoding enc) {
    if (enc == Encoding::Cp1252) {
        cp1252::UpperCaseInPlace(s);
        return;
    }
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            s[i] = static_cast<char>(cp1252::ToUpper(c));
            ++i;
            continue;
        }
        const size_t len = CharBytes(s, i, enc);
        unsigned char b = 0;
        // every letter the fold changes is a two-byte character, and so is its upper-case form
        if (len == 2 && cp1252::FromUnicode(Decode(s, i, enc), b) && cp1252::ToUpper(b) != b) {
            std::string up;
            AppendUtf8(up, cp1252::ToUnicode(cp1252::ToUpper(b)));
            if (up.size() == 2) s.replace(i, 2, up);
        }
        i += len;
    }
}

} // namespace textenc
