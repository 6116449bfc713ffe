// The file-difference report and the parser that reads line numbers back out of the messages.
#include <algorithm>
#include <charconv>
#include <cstring>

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

namespace {

// The most bytes a difference's title takes.
constexpr size_t kTitleMost = 96;

char* PutText(char* p, std::string_view s) {
    if (!s.empty()) std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

// The title at p; where it ends.
char* PutDifferenceTitle(char* p, int64_t line1, int64_t line2) {
    p = PutText(p, "Vergleiche Zeile ");
    p = std::to_chars(p, p + 20, line1).ptr;
    if (line1 == line2) return p;
    p = PutText(p, " von Datei 1 mit Zeile ");
    p = std::to_chars(p, p + 20, line2).ptr;
    return PutText(p, " von Datei 2");
}

} // namespace

std::string TFunctionBox::DifferenceTitle(int64_t line1, int64_t line2) {
    char title[kTitleMost];
    return std::string(title, PutDifferenceTitle(title, line1, line2));
}

namespace {

// The marks of n byte pairs of one-byte characters: a blank where the bytes agree, else a star;
// eight at a time.
void MarkBytes(const char* a, const char* b, size_t n, char* marks) {
    constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL;
    constexpr uint64_t kStars = 0x2a2a2a2a2a2a2a2aULL; // '*' is ' ' + 10
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        const uint64_t d = x ^ y;
        // the high bit of each byte that is zero in d, nothing else
        const uint64_t zero = ~(((d & kLow7) + kLow7) | d | kLow7);
        const uint64_t m = kStars - (zero >> 7) * 10;
        std::memcpy(marks + i, &m, 8);
    }
    for (; i < n; ++i)
        marks[i] = a[i] == b[i] ? ' ' : '*';
}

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

    // The block of a difference between two lines: its title, the two lines, their marks and a
    // blank line. Where the lines are short and of one-byte characters, the block is written into
    // the piece in one go.
    void Difference(int64_t line1, int64_t line2, std::string_view s1, textenc::Encoding e1,
                    std::string_view s2, textenc::Encoding e2) {
        const size_t n = std::max(s1.size(), s2.size());
        const size_t most = kTitleMost + s1.size() + s2.size() + n + 11;
        if (most >= kPiece || !OneByteCharacters(s1, e1, s2, e2)) {
            char title[kTitleMost];
            Line(std::string_view(title, static_cast<size_t>(PutDifferenceTitle(title, line1, line2) - title)));
            Line(s1);
            Line(s2);
            MarksLine(s1, e1, s2, e2);
            Line(" ");
            return;
        }
        const size_t base = out_.size();
        out_.resize(base + most);
        char* const start = out_.data() + base;
        char* p = PutText(PutDifferenceTitle(start, line1, line2), "\r\n");
        p = PutText(PutText(p, s1), "\r\n");
        p = PutText(PutText(p, s2), "\r\n");
        const size_t common = std::min(s1.size(), s2.size());
        MarkBytes(s1.data(), s2.data(), common, p);
        std::memset(p + common, '*', n - common);
        p = PutText(p + n, "\r\n \r\n");
        out_.resize(base + static_cast<size_t>(p - start));
        if (out_.size() >= kPiece) Flush();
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
            if (at < common) MarkBytes(s1.data() + at, s2.data() + at, std::min(end, common) - at, &out_[base]);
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
                out.Difference(num1, num2, t1, enc1, t2, enc2);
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
    size_t run = 0;
    return WriteReport(header, fileName, messages.Size(),
                       [&](size_t i, std::string& text, int64_t& num1, int64_t& num2) {
                           messages.LineNumbers(i, num1, num2, run);
                           if (num1 <= 0 || num2 <= 0) text = messages.Text(i, run);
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
    MarkBytes(s1.data(), s2.data(), std::min(s1.size(), s2.size()), marker.data());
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
