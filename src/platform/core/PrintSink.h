#pragma once
// The printer as the print layout sees it: a document of text lines in one fixed-pitch font, bold
// switched between lines, pages ended by the footer's form feed. Every call reports failure; a sink
// that failed once may fail every later call. Texts are UTF-8; a TAB advances to the next multiple of
// 8 columns.
#include <cstdint>
#include <string>
#include <string_view>

namespace kvprint {

// Printed characters of a UTF-8 text: every byte that does not continue a character counts one.
int64_t PrintedChars(std::string_view utf8);
// The first n printed characters, never splitting one.
std::string_view CutToChars(std::string_view utf8, int64_t n);

// The measurements of the printer font ("Courier New" 10) on the printer, in printer pixels.
struct PrintMetrics {
    int pageWidth = 0;
    int pageHeight = 0;
    int textHeight = 0;   // height of a line of text; lines stand textHeight + 2 apart
    int avgCharWidth = 0; // the font's average character width
};

class PrintSink {
public:
    virtual ~PrintSink() = default;
    // Sets the font and measures it; needs no open document.
    virtual bool Measure(PrintMetrics& metrics) = 0;
    // Opens the document (the printer job, or the PDF file).
    virtual bool Begin() = 0;
    virtual bool SetBold(bool on) = 0;
    // The text and a line end.
    virtual bool Line(std::string_view text) = 0;
    // The text without a line end.
    virtual bool Text(std::string_view text) = 0;
    // The form feed: what follows stands on a new sheet. A sheet starts only when something follows.
    virtual bool NextPage() = 0;
    // Closes the document.
    virtual bool End() = 0;
    // Drops an open document after a failure.
    virtual void Abort() = 0;
};

// A sink for tests: chosen metrics, the whole job as one transcript, failures on request.
//
// The transcript holds every text as written, "\n" for each line end, "\f" for each form feed, and
// "<b>" and "</b>" where the bold state changes.
class RecordingPrintSink final : public PrintSink {
public:
    enum class Op { None, Measure, Begin, SetBold, Line, Text, NextPage, End };

    PrintMetrics metrics{2000, 1000, 20, 20};
    // The call that fails: the failAt-th call (from 1) of the operation failOp, counted per job.
    Op failOp = Op::None;
    int failAt = 1;

    bool Measure(PrintMetrics& m) override;
    bool Begin() override;
    bool SetBold(bool on) override;
    bool Line(std::string_view text) override;
    bool Text(std::string_view text) override;
    bool NextPage() override;
    bool End() override;
    void Abort() override;

    const std::string& Transcript() const { return transcript_; }
    // Jobs opened, closed by End (a failing End closes too), dropped by Abort; sheets that received
    // output.
    int begun = 0, ended = 0, aborted = 0, sheets = 0;
    bool open() const { return open_; }
    void Reset();

private:
    bool Fails(Op op);
    void Output();

    std::string transcript_;
    bool open_ = false;
    bool bold_ = false;
    bool sheetPending_ = true;
    int calls_[8] = {};
};

} // namespace kvprint
