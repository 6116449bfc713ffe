/*
 * Records a print job as text and counts what happened to it, with one chosen call made to fail.
 * Begin opens the job, End or Abort closes it, and the writing calls in between are refused while
 * no job is open. A form feed merely marks a sheet as pending; the next output counts it. The two
 * free functions measure and cut UTF-8 text by its lead bytes.
 */
#include "platform/core/PrintSink.h"

namespace kvprint {

// Counts calls of the chosen operation alone. The test is for equality, so with failAt = 2 the
// second call fails and the third succeeds again.
bool RecordingPrintSink::Fails(Op op) {
    return op == failOp && ++calls_[static_cast<int>(op)] == failAt;
}

// Runs before each text is recorded. A form feed with nothing behind it therefore adds no sheet.
void RecordingPrintSink::Output() {
    if (!sheetPending_) return;
    sheetPending_ = false;
    ++sheets;
}

bool RecordingPrintSink::Measure(PrintMetrics& m) {
    if (Fails(Op::Measure)) return false;
    m = metrics;
    return true;
}

bool RecordingPrintSink::Begin() {
    if (Fails(Op::Begin)) return false;
    open_ = true;
    bold_ = false;
    sheetPending_ = true;
    ++begun;
    return true;
}

bool RecordingPrintSink::SetBold(bool on) {
    if (!open_ || Fails(Op::SetBold)) return false;
    // Setting the state it already has leaves no mark in the transcript.
    if (on != bold_) transcript_ += on ? "<b>" : "</b>";
    bold_ = on;
    return true;
}

bool RecordingPrintSink::Line(std::string_view text) {
    if (!open_ || Fails(Op::Line)) return false;
    Output();
    transcript_.append(text);
    transcript_ += '\n';
    return true;
}

bool RecordingPrintSink::Text(std::string_view text) {
    if (!open_ || Fails(Op::Text)) return false;
    Output();
    transcript_.append(text);
    return true;
}

bool RecordingPrintSink::NextPage() {
    if (!open_ || Fails(Op::NextPage)) return false;
    transcript_ += '\f';
    sheetPending_ = true;
    return true;
}

// The job is closed and counted before the failure is looked up, so a failing End leaves nothing
// for Abort to drop.
bool RecordingPrintSink::End() {
    if (!open_) return false;
    open_ = false;
    ++ended;
    return !Fails(Op::End);
}

void RecordingPrintSink::Abort() {
    if (!open_) return;
    open_ = false;
    ++aborted;
}

void RecordingPrintSink::Reset() {
    transcript_.clear();
    begun = ended = aborted = sheets = 0;
    open_ = false;
    bold_ = false;
    sheetPending_ = true;
    for (int& c : calls_)
        c = 0;
}

int64_t PrintedChars(std::string_view utf8) {
    int64_t n = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Cuts at the lead byte of character n + 1, so continuation bytes stay with their character: "äb"
// with n = 1 gives the two bytes of "ä".
std::string_view CutToChars(std::string_view utf8, int64_t n) {
    if (n <= 0) return utf8.substr(0, 0);
    int64_t seen = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
        if (seen == n) return utf8.substr(0, i);
        ++seen;
    }
    return utf8;
}

} // namespace kvprint
