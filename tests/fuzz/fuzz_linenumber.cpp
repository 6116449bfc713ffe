// The parser that reads line numbers back out of difference messages.
#include <cstdint>
#include <string>

#include "engine/FuncBox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string message(reinterpret_cast<const char*>(data), size);
    for (int which : {1, 2}) {
        const int64_t n = TFunctionBox::ExtractLineNumber(message, which);
        if (n < 0 || n > INT32_MAX) __builtin_trap();
    }
    // A message the comparison writes always parses back to its numbers.
    const int64_t a = static_cast<int64_t>(size) * 7 + 1, b = static_cast<int64_t>(size) + 3;
    const std::string built =
        "Zeilen " + std::to_string(a) + " / " + std::to_string(b) + " ist(sind) ungleich.";
    if (TFunctionBox::ExtractLineNumber(built, 1) != a || TFunctionBox::ExtractLineNumber(built, 2) != b)
        __builtin_trap();
    return 0;
}
