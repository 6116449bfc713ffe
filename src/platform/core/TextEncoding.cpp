#include "platform/core/TextEncoding.h"

#include "platform/core/Cp1252.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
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

namespace {

// One character at a time: the reference for the vector check below, and its way to find the exact
// place of a fault the vector check has seen somewhere in 32 bytes.
size_t ValidUtf8PrefixScalar(const unsigned char* b, size_t i, size_t n) {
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

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KV41_UTF8_AVX2 1

// Thirty-two bytes at a time, without a branch per character: each byte is judged together with
// the three before it through three table lookups (the first byte's high and low half, the second
// byte's high half), each giving the faults that pair of bytes could show; a fault is a bit that
// all three agree on. The kinds of fault (one bit each):
constexpr uint8_t kTooShort = 1 << 0;   // a lead byte not followed by a continuation
constexpr uint8_t kTooLong = 1 << 1;    // a continuation after an ASCII byte
constexpr uint8_t kOverlong3 = 1 << 2;  // E0 80..9F
constexpr uint8_t kTooLarge = 1 << 3;   // F4 90.. and above
constexpr uint8_t kSurrogate = 1 << 4;  // ED A0..BF
constexpr uint8_t kOverlong2 = 1 << 5;  // C0, C1
constexpr uint8_t kTooLarge1000 = 1 << 6;
constexpr uint8_t kOverlong4 = 1 << 6;  // F0 80..8F
constexpr uint8_t kTwoConts = 1 << 7;   // two continuations in a row
constexpr uint8_t kCarry = kTooShort | kTooLong | kTwoConts;

__attribute__((target("avx2"))) inline __m256i Table(uint8_t t0, uint8_t t1, uint8_t t2, uint8_t t3,
                                                      uint8_t t4, uint8_t t5, uint8_t t6, uint8_t t7,
                                                      uint8_t t8, uint8_t t9, uint8_t t10, uint8_t t11,
                                                      uint8_t t12, uint8_t t13, uint8_t t14, uint8_t t15) {
    const auto c = [](uint8_t v) { return static_cast<char>(v); };
    return _mm256_setr_epi8(c(t0), c(t1), c(t2), c(t3), c(t4), c(t5), c(t6), c(t7), c(t8), c(t9), c(t10),
                            c(t11), c(t12), c(t13), c(t14), c(t15), c(t0), c(t1), c(t2), c(t3), c(t4),
                            c(t5), c(t6), c(t7), c(t8), c(t9), c(t10), c(t11), c(t12), c(t13), c(t14),
                            c(t15));
}

// The bytes before each of `in`'s, by `N` places, `prev` being the 32 bytes before `in`.
template <int N> __attribute__((target("avx2"))) inline __m256i Before(__m256i in, __m256i prev) {
    return _mm256_alignr_epi8(in, _mm256_permute2x128_si256(prev, in, 0x21), 16 - N);
}

__attribute__((target("avx2"))) inline __m256i HighNibbles(__m256i v) {
    return _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0F));
}

__attribute__((target("avx2"))) inline __m256i Faults(__m256i in, __m256i prev) {
    const __m256i prev1 = Before<1>(in, prev);
    const __m256i high1 = _mm256_shuffle_epi8(
        Table(kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTwoConts,
              kTwoConts, kTwoConts, kTwoConts, kTooShort | kOverlong2, kTooShort,
              kTooShort | kOverlong3 | kSurrogate, kTooShort | kTooLarge | kTooLarge1000 | kOverlong4),
        HighNibbles(prev1));
    constexpr uint8_t kLarge = kCarry | kTooLarge | kTooLarge1000;
    const __m256i low1 = _mm256_shuffle_epi8(
        Table(kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry,
              kCarry | kTooLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge,
              kLarge | kSurrogate, kLarge, kLarge),
        _mm256_and_si256(prev1, _mm256_set1_epi8(0x0F)));
    constexpr uint8_t kAnyCont = kTooLong | kOverlong2 | kTwoConts;
    const __m256i high2 = _mm256_shuffle_epi8(
        Table(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
              kAnyCont | kOverlong3 | kTooLarge1000 | kOverlong4, kAnyCont | kOverlong3 | kTooLarge,
              kAnyCont | kSurrogate | kTooLarge, kAnyCont | kSurrogate | kTooLarge, kTooShort, kTooShort,
              kTooShort, kTooShort),
        HighNibbles(in));
    const __m256i special = _mm256_and_si256(_mm256_and_si256(high1, low1), high2);
    // a continuation must follow a lead of three or four bytes two or three places back, exactly
    // where the tables saw two continuations in a row
    const __m256i third = _mm256_subs_epu8(Before<2>(in, prev), _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80)));
    const __m256i fourth = _mm256_subs_epu8(Before<3>(in, prev), _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80)));
    const __m256i must = _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(static_cast<char>(0x80)));
    return _mm256_xor_si256(must, special);
}

__attribute__((target("avx2"))) size_t ValidUtf8PrefixAvx2(const unsigned char* b, size_t n) {
    size_t i = 0;
    __m256i prev = _mm256_setzero_si256();
    // a lead byte among the last three of the previous block whose character is not yet complete
    __m256i pending = _mm256_setzero_si256();
    const __m256i incomplete = _mm256_setr_epi8(
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
        -1, -1, -1, -1, static_cast<char>(0xF0 - 1), static_cast<char>(0xE0 - 1), static_cast<char>(0xC0 - 1));
    for (; n - i >= 32; i += 32) {
        const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        __m256i fault;
        if (_mm256_movemask_epi8(in) == 0) {
            fault = pending;
        } else {
            fault = Faults(in, prev);
            pending = _mm256_subs_epu8(in, incomplete);
        }
        if (!_mm256_testz_si256(fault, fault)) break;
        if (_mm256_movemask_epi8(in) == 0) pending = _mm256_setzero_si256();
        prev = in;
    }
    // Everything before i was found consistent; the exact end (a fault in the next 32 bytes, a
    // character cut by the end) is found one character at a time from the last character start
    // before i.
    size_t start = i >= 4 ? i - 4 : 0;
    while (start > 0 && Cont(b[start])) --start;
    return ValidUtf8PrefixScalar(b, start, n);
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace

size_t ValidUtf8Prefix(const unsigned char* b, size_t n) {
#ifdef KV41_UTF8_AVX2
    if (n >= 64 && HasAvx2()) return ValidUtf8PrefixAvx2(b, n);
#endif
    return ValidUtf8PrefixScalar(b, 0, n);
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
