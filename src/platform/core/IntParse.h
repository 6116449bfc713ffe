#pragma once
// Integer conversion with the rules of the settings file: optional leading blanks, an optional sign,
// then decimal digits within the signed 32-bit range, or up to eight hexadecimal digits after "$",
// "0x" or "0X". Anything else is no number. Never throws.
#include <cstdint>
#include <optional>
#include <string_view>

namespace intparse {

std::optional<int32_t> ToInt(std::string_view s);
inline int32_t ToIntDef(std::string_view s, int32_t fallback) {
    return ToInt(s).value_or(fallback);
}

} // namespace intparse
