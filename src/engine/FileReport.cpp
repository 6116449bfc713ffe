// The file-difference report and the parser that reads line numbers back out of the messages.
#include <algorithm>

#include "engine/FuncBox.h"
#include "engine/ReportFile.h"

namespace {

// The two halves of ExtractLineNumber, so that the report tests a message once for both files: a
// missing-line or outside-range message has no line numbers; the number of a file's line.
bool HasNoLineNumbers(std::string_view message) {
    return TFunctionBox::FindPos("ausserhalb der eingegebenen Suchbereiches", message, 0, 1, 0) > 0 ||
           TFunctionBox::FindPos("existiert nicht", message, 0, 1, 0) > 0;
}

int64_t LineNumberAt(std::string_view message, int which) {
    size_t start; // 1-based
    if (message.substr(0, 6) == "Zeile ") {
        start = 7;
    } else if (which == 1) {
        start = 8;
    } else {
        const size_t slash = message.find('/');
        start = slash == std::string_view::npos ? 2 : slash + 1 + 2;
    }
    // The longest run from the start that still reads as a whole integer.
    int64_t value = 0;
    for (size_t i = start - 1; i < message.size(); ++i) {
        const char c = message[i];
        if (c < '0' || c > '9') break;
        const int64_t next = value * 10 + (c - '0');
        if (next > INT32_MAX) break;
        value = next;
    }
    return value;
}

} // namespace

std::string_view TFunctionBox::DifferenceLineText(int pane, int64_t number) {
    const EngineState& e = Engine();
    if (number < 1 || number - 1 > e.LastLineIndex[pane] || number > e.FileData[pane - 1].Count()) return {};
    return e.FileData[pane - 1].Text(number - 1);
}

std::string TFunctionBox::DifferenceTitle(int64_t line1, int64_t line2) {
    std::string title = "Vergleiche Zeile " + std::to_string(line1);
    if (line1 != line2)
        title += std::string(" von Datei 1") + " mit " + "Zeile " + std::to_string(line2) + " von Datei 2";
    return title;
}

bool TFunctionBox::WriteFileReport(const std::string& header, const std::string& fileName,
                                   const std::vector<std::string>& messages) {
    // The report goes out in pieces as it is made: a report of many differences is never held whole.
    constexpr size_t kPiece = size_t{1} << 16;
    const kvsave::Writer writer = [&](const kvsave::Sink& sink) {
        std::string out;
        out.reserve(kPiece * 2);
        bool ok = true;
        auto line = [&](std::string_view s) {
            out.append(s);
            out.append("\r\n");
            if (out.size() < kPiece) return;
            ok = ok && sink(out);
            out.clear();
        };
        line("Korvane for Windows V4.1");
        line(header);
        line(" ");
        std::string marker;
        for (const std::string& m : messages) {
            if (!ok) return false;
            const bool none = HasNoLineNumbers(m);
            const int64_t num1 = none ? 0 : LineNumberAt(m, 1);
            const int64_t num2 = none ? 0 : LineNumberAt(m, 2);
            if (num1 > 0 && num2 > 0) {
                const std::string_view t1 = DifferenceLineText(1, num1);
                const std::string_view t2 = DifferenceLineText(2, num2);
                MarkDifferences(t1, t2, marker);
                line(DifferenceTitle(num1, num2));
                line(t1);
                line(t2);
                line(marker);
                line(" ");
            } else {
                line(m);
                line(" ");
            }
        }
        return ok && sink(out);
    };
    return reportfile::Place(fileName, writer);
}

int64_t TFunctionBox::ExtractLineNumber(std::string_view message, int which) {
    return HasNoLineNumbers(message) ? 0 : LineNumberAt(message, which);
}

void TFunctionBox::MarkDifferences(std::string_view s1, std::string_view s2, std::string& marker) {
    const size_t n = std::max(s1.size(), s2.size());
    marker.assign(n, '*');
    const size_t common = std::min(s1.size(), s2.size());
    for (size_t i = 0; i < common; ++i)
        if (s1[i] == s2[i]) marker[i] = ' ';
}

void TFunctionBox::AddDefaultExtension(const std::string& fileName, int filterIndex, std::string& result) {
    result = fileName;
    const size_t slash = fileName.rfind('/');
    if (slash == std::string::npos) return;
    const size_t dot = fileName.rfind('.');
    if (dot != std::string::npos && dot > slash) return;
    static const char* const kExtensions[] = {".txt", ".ini", ".csv", ".html", ".bat"};
    if (filterIndex >= 1 && filterIndex <= 5) result += kExtensions[filterIndex - 1];
}
