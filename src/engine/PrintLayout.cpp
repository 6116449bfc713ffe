// The line building of the printed directory listings and directory differences.
#include "engine/FuncBox.h"
#include "platform/core/PrintSink.h"

namespace {

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    return s;
}

std::string_view Trim(std::string_view s) {
    s = TrimLeft(s);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

std::string Blanks(int64_t n) {
    // A negative count would turn into a huge size in the cast, so it gives an empty string.
    return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string();
}

} // namespace

// Pads s with blanks to width printed characters; the letter for the alignment may be small or
// capital, and any other one gives an empty result.
void TFunctionBox::PadField(std::string_view s, int64_t width, char align, std::string& result) {
    const char a = (align >= 'a' && align <= 'z') ? static_cast<char>(align - 'a' + 'A') : align;
    if (a != 'L' && a != 'R' && a != 'C') {
        result.clear();
        return;
    }
    // A text that fills the width is passed on whole, blanks included, so the result can be wider
    // than the field.
    if (kvprint::PrintedChars(s) >= width) {
        result.assign(s);
        return;
    }
    const std::string_view t = a == 'L' ? TrimLeft(s) : Trim(s);
    const int64_t missing = width - kvprint::PrintedChars(t);
    switch (a) {
    case 'L':
        result = std::string(t) + Blanks(missing);
        break;
    case 'R':
        result = Blanks(missing) + std::string(t);
        break;
    default: {
        // An odd blank goes behind the text: "abc" in width 8 lacks 5, so 2 go before and 3
        // behind.
        const int64_t before = missing / 2;
        result = Blanks(before) + std::string(t) + Blanks(missing - before);
        break;
    }
    }
}

void TFunctionBox::PrintDirLine(std::string_view name, std::string_view size, std::string_view date,
                                std::string_view attributes, const std::array<int64_t, 6>& stops,
                                int64_t charsPerLine, std::string& line) {
    std::string piece;
    line.clear();
    // The stops alternate between the end of a field and the start of the next; the differences
    // give widths and gaps.
    PadField(name, stops[0], 'L', piece);
    line += piece + Blanks(stops[1] - stops[0]);
    PadField(size, stops[2] - stops[1], 'R', piece);
    line += piece + Blanks(stops[3] - stops[2]);
    PadField(date, stops[4] - stops[3], 'L', piece);
    line += piece + Blanks(stops[5] - stops[4]);
    PadField(attributes, charsPerLine - stops[5], 'L', piece);
    line += piece;
    // An overlong field pushes the rest to the right, so the finished line is cut.
    line.resize(kvprint::CutToChars(line, charsPerLine).size());
}
