/*
 * Reads a signed 32-bit number in one pass: leading blanks, sign, optional hex prefix, then digits
 * up to the end. Anything else behind the digits, a blank included, gives no value.
 */
#include "platform/core/IntParse.h"

namespace intparse {

std::optional<int32_t> ToInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < s.size() && s[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i >= s.size()) return std::nullopt;
    if (hex) {
        // Eight digits fill 32 bits, so the shift below loses nothing; leading zeros count as
        // digits.
        if (s.size() - i > 8) return std::nullopt;
        uint32_t v = 0;
        for (; i < s.size(); ++i) {
            char c = s[i];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return std::nullopt;
            v = (v << 4) | static_cast<uint32_t>(d);
        }
        if (negative) v = 0u - v;
        // The bits are taken as they are: "$FFFFFFFF" gives -1.
        return static_cast<int32_t>(v);
    }
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
        // Leaves room for "-2147483648"; without the minus the range check below refuses it.
        // Testing at each digit keeps v far from overflowing.
        if (v > 2147483648LL) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return std::nullopt;
    return static_cast<int32_t>(v);
}

} // namespace intparse
