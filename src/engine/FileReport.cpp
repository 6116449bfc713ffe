// The file-difference report and the parser that reads line numbers back out of the messages.
#include <algorithm>

#include "engine/FuncBox.h"
#include "engine/ReportFile.h"

namespace {

// The two halves of ExtractLineNumber, so that the report tests a message once for both files: a
// missing-line or outside-range message has no line numbers; the number of a file's line.
bool HasNoLineNumbers(std::string_view message) {
    return TFunctionBox::FindPos("ausserhalb der eingegebenen Suchbereiches", message, false, true, false) >
               0 ||
           TFunctionBox::FindPos("existiert nicht", message, false, true, false) > 0;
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
    number -= e.UnheldLeadLines;
    if (number < 1 || number - 1 > e.LastLineIndex[PaneOf(pane)] || number > e.FileData[PaneOf(pane)].Count())
        return {};
    return e.FileData[PaneOf(pane)].Text(number - 1);
}

std::string TFunctionBox::DifferenceTitle(int64_t line1, int64_t line2) {
    std::string title = "Vergleiche Zeile " + std::to_string(line1);
    if (line1 != line2)
        title += std::string(" von Datei 1") + " mit " + "Zeile " + std::to_string(line2) + " von Datei 2";
    return title;
}

namespace {

// Lines whose bytes are their characters, to be marked byte by byte: both of Windows-1252, or ASCII.
bool OneByteCharacters(std::string_view s1, textenc::Encoding e1, std::string_view s2, textenc::Encoding e2) {
    using textenc::Encoding;
    const bool one1 = e1 == Encoding::Cp1252 || textenc::IsAscii(s1);
    const bool one2 = e2 == Encoding::Cp1252 || textenc::IsAscii(s2);
    return one1 && one2 && (e1 == e2 || (textenc::IsAscii(s1) && textenc::IsAscii(s2)));
}

// The report goes out in pieces as it is made: a report of many differences is never held whole, and
// a long line and its marks go straight through, never copied whole.
class ReportStream {
public:
    static constexpr size_t kPiece = size_t{1} << 16;

    explicit ReportStream(const kvsave::Sink& sink) : sink_(sink) { out_.reserve(kPiece * 2); }

    bool Ok() const { return ok_; }

    void Line(std::string_view s) {
        Put(s);
        Put("\r\n");
    }

    // The marks under two lines: a blank where they agree, a star where they differ or one has ended.
    // Lines of one-byte characters go straight through; others are marked by their characters.
    void MarksLine(std::string_view s1, textenc::Encoding e1, std::string_view s2, textenc::Encoding e2) {
        if (!OneByteCharacters(s1, e1, s2, e2)) {
            std::string marks;
            TFunctionBox::MarkDifferences(s1, e1, s2, e2, marks);
            Line(marks);
            return;
        }
        const size_t n = std::max(s1.size(), s2.size());
        const size_t common = std::min(s1.size(), s2.size());
        for (size_t at = 0; at < n && ok_;) {
            const size_t end = std::min(n, at + kPiece);
            const size_t base = out_.size();
            out_.resize(base + (end - at), '*');
            char* m = out_.data() + base - at;
            for (size_t i = at, e = std::min(end, common); i < e; ++i)
                if (s1[i] == s2[i]) m[i] = ' ';
            at = end;
            if (out_.size() >= kPiece) Flush();
        }
        Put("\r\n");
    }

    bool Finish() {
        Flush();
        return ok_;
    }

private:
    void Put(std::string_view s) {
        if (s.size() >= kPiece) {
            Flush();
            ok_ = ok_ && sink_(s);
            return;
        }
        out_.append(s);
        if (out_.size() >= kPiece) Flush();
    }

    void Flush() {
        if (!out_.empty()) ok_ = ok_ && sink_(out_);
        out_.clear();
    }

    const kvsave::Sink& sink_;
    std::string out_;
    bool ok_ = true;
};

// Writes the report of count messages; message(i, text, num1, num2) gives the i-th message's text
// (only when it names no two lines) and the line numbers it names.
template <typename Message>
bool WriteReport(const std::string& header, const std::string& fileName, size_t count, Message message) {
    const kvsave::Writer writer = [&](const kvsave::Sink& sink) {
        ReportStream out(sink);
        const textenc::Encoding enc1 = Engine().FileData[Pane::One].Encoding(),
                                enc2 = Engine().FileData[Pane::Two].Encoding();
        out.Line("Korvane for Windows V4.1");
        out.Line(header);
        out.Line(" ");
        std::string text;
        for (size_t i = 0; i < count && out.Ok(); ++i) {
            int64_t num1 = 0, num2 = 0;
            message(i, text, num1, num2);
            if (num1 > 0 && num2 > 0) {
                const std::string_view t1 = TFunctionBox::DifferenceLineText(1, num1);
                const std::string_view t2 = TFunctionBox::DifferenceLineText(2, num2);
                out.Line(TFunctionBox::DifferenceTitle(num1, num2));
                out.Line(t1);
                out.Line(t2);
                out.MarksLine(t1, enc1, t2, enc2);
                out.Line(" ");
            } else {
                out.Line(text);
                out.Line(" ");
            }
        }
        return out.Finish();
    };
    return reportfile::Place(fileName, writer);
}

} // namespace

bool TFunctionBox::WriteFileReport(const std::string& header, const std::string& fileName,
                                   const MessageStore& messages) {
    return WriteReport(header, fileName, messages.Size(),
                       [&](size_t i, std::string& text, int64_t& num1, int64_t& num2) {
                           messages.LineNumbers(i, num1, num2);
                           if (num1 <= 0 || num2 <= 0) text = messages.Text(i);
                       });
}

bool TFunctionBox::WriteFileReport(const std::string& header, const std::string& fileName,
                                   const std::vector<std::string>& messages) {
    return WriteReport(header, fileName, messages.size(),
                       [&](size_t i, std::string& text, int64_t& num1, int64_t& num2) {
                           const std::string& m = messages[i];
                           const bool none = HasNoLineNumbers(m);
                           num1 = none ? 0 : LineNumberAt(m, 1);
                           num2 = none ? 0 : LineNumberAt(m, 2);
                           text = m;
                       });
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

void TFunctionBox::MarkDifferences(std::string_view s1, textenc::Encoding e1, std::string_view s2,
                                   textenc::Encoding e2, std::string& marker) {
    if (OneByteCharacters(s1, e1, s2, e2)) {
        MarkDifferences(s1, s2, marker);
        return;
    }
    // one mark a character: a blank where both lines hold the same character
    marker.clear();
    for (size_t i = 0, j = 0; i < s1.size() || j < s2.size();) {
        const bool both = i < s1.size() && j < s2.size();
        marker += both && textenc::Decode(s1, i, e1) == textenc::Decode(s2, j, e2) ? ' ' : '*';
        if (i < s1.size()) i += textenc::CharBytes(s1, i, e1);
        if (j < s2.size()) j += textenc::CharBytes(s2, j, e2);
    }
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
