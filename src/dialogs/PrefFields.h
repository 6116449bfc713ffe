#pragma once
// The arithmetic of the preferences form's numeric fields, on their texts.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/IntParse.h"

namespace prefields {

// The decimal integer a field holds (leading blanks and a sign allowed), within 32 bits; none for
// any other text, an empty one or one beyond that range.
inline std::optional<int32_t> IntegerOf(std::string_view text) {
    if (text.find_first_of("$xX") != std::string_view::npos) return std::nullopt;
    return intparse::ToInt(text);
}

// The digits of a text in their order, every other character dropped, without leading zeros
// ("0" for zeros only); empty when there is no digit. Any number of digits: nothing overflows.
inline std::string DigitsOf(std::string_view text) {
    std::string d;
    for (char c : text)
        if (c >= '0' && c <= '9') d += c;
    const size_t first = d.find_first_not_of('0');
    if (first == std::string::npos) return d.empty() ? d : std::string("0");
    return d.substr(first);
}

} // namespace prefields
