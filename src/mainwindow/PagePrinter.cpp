// Printing: a file, a directory listing, the file differences or the directory differences, as plain
// text lines on the printer the last print dialog chose, with a header and a numbered footer on every
// page. Content lines stand in the slots 4 to LPP - 3 of a page.
#include <QTabWidget>

#include "dialogs/MainWindowState.h"
#include "engine/FuncBox.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MessageList.h"
#include "mainwindow/PagePrinter.h"
#include "platform/core/Cp1252.h"
#include "platform/core/PrintSink.h"
#include "platform/qt/PaneLabel.h"
#include "platform/qt/UserInteraction.h"

namespace {

constexpr const char* kOverflow = "Drucker Überlauf";
constexpr const char* kPrintFailed = "Drucken konnte nicht durchgeführt werden";

// A printer call failed; the job ends. overflow: it failed while a directory line was written.
struct PrintFailure {
    bool overflow;
};

std::string Repeat(char c, int64_t n) {
    return n > 0 ? std::string(static_cast<size_t>(n), c) : std::string();
}

// A line of a compared file cut to its first cpl characters of its encoding, for the printer.
std::string FileLineText(std::string_view bytes, textenc::Encoding enc, int64_t cpl) {
    const size_t end = cpl > 0 ? textenc::ByteOffset(bytes, enc, static_cast<size_t>(cpl)) : 0;
    return textenc::ToUtf8(bytes.substr(0, end), enc);
}

// Lines and characters a page offers, from the printer font's measurements; false when the page
// cannot hold a page of this document.
bool PageGeometry(const kvprint::PrintMetrics& m, PrintedDocument what, int64_t& lpp, int64_t& cpl) {
    if (m.textHeight <= 0 || m.avgCharWidth <= 0 || m.pageHeight <= 0 || m.pageWidth <= 0) return false;
    lpp = m.pageHeight / (m.textHeight + 2);
    if (m.pageHeight % m.textHeight != 0) --lpp;
    cpl = m.pageWidth / m.avgCharWidth;
    // a page needs a content slot, and the file differences room for one block of five lines
    return cpl >= 1 && lpp >= (what == PrintedDocument::FileDiffs ? 12 : 7);
}

} // namespace

// ---- the job ------------------------------------------------------------------------------------------

void PagePrinter::PrintOut(std::string_view text) {
    // only the footer's form feed starts a page: other control characters print as blanks
    std::string clean(text);
    for (char& c : clean)
        if ((static_cast<unsigned char>(c) < 32 && c != '\t') || c == '\x7F') c = ' ';
    if (!printSink_->Line(clean)) throw PrintFailure{inDirLine_};
}

void PagePrinter::PrintBold(bool on) {
    if (!printSink_->SetBold(on)) throw PrintFailure{inDirLine_};
}

void PagePrinter::PrintFiller(int64_t lines) {
    for (int64_t i = 0; i < lines; ++i)
        PrintOut("\t");
}

void PagePrinter::PrintDocument(const std::string& title, PrintedDocument what) {
    PrintJob& m = job_;
    const bool dirPage =
        what == PrintedDocument::Dir1 || what == PrintedDocument::Dir2 || what == PrintedDocument::DirDiffs;
    w_.pcMain->setCurrentWidget(dirPage ? w_.tsDir : w_.tsFile);
    w_.ShowStatus(StatusState::Busy, SeriesCode(StatusCode::PrintingFile1, static_cast<int>(what)));
    kvprint::PrintSink* sink = kvui::Ui().Printer();
    auto fail = [this](const char* text) {
        w_.ShowMessage(text, MessageIcon::Exclamation);
        w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
    };
    kvprint::PrintMetrics metrics;
    int64_t lpp = 0, cpl = 0;
    if (!sink || !sink->Measure(metrics)) return fail(kPrintFailed);
    // refused before anything is opened: no sheet, no file
    if (!PageGeometry(metrics, what, lpp, cpl)) return fail(kOverflow);
    m.PrintLinesPerPage = lpp;
    m.PrintCharsPerLine = cpl;
    m.PrintAvgCharWidth = metrics.avgCharWidth;
    if (!sink->Begin()) return fail(kPrintFailed);
    printSink_ = sink;
    inDirLine_ = false;
    try {
        m.PrintPageOpen = 1;
        switch (what) {
        case PrintedDocument::File1:
        case PrintedDocument::File2:
            PrintFileLines(title, what, m.PrintPageNo, lpp, cpl, m.PrintPageOpen);
            break;
        case PrintedDocument::Dir1:
        case PrintedDocument::Dir2:
            PrintDirectoryLines(title, what, m.PrintPageNo, lpp, cpl, m.PrintPageOpen);
            break;
        case PrintedDocument::FileDiffs:
            PrintFileDifferences(title, what, m.PrintPageNo, lpp, cpl, m.PrintPageOpen);
            break;
        case PrintedDocument::DirDiffs:
            PrintDirectoryDifferences(title, what, m.PrintPageNo, lpp, cpl, m.PrintPageOpen);
            break;
        }
        if (m.PrintPageOpen == 1) PrintPageFooter(cpl, m.PrintPageNo, true);
    } catch (const PrintFailure& failure) {
        sink->Abort();
        printSink_ = nullptr;
        inDirLine_ = false;
        return fail(failure.overflow ? kOverflow : kPrintFailed);
    } catch (...) {
        sink->Abort();
        printSink_ = nullptr;
        throw;
    }
    printSink_ = nullptr;
    if (!sink->End()) return fail(kPrintFailed);
    w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
}

// ---- headers, footers and lines -------------------------------------------------------------------------

void PagePrinter::PrintFileTitle(const std::string& title) {
    PrintOut("\t" + title);
    PrintOut("\t" + Repeat('=', kvprint::PrintedChars(title)));
}

void PagePrinter::PrintDirHeader(const std::string& title, int64_t charsPerLine, int kind) {
    std::array<int64_t, 6>& stops = job_.PrintColStops;
    const std::array<int64_t, 6> percent{48, 50, 58, 60, 88, 90};
    for (size_t i = 0; i < stops.size(); ++i)
        stops[i] = charsPerLine * percent[i] / 100;
    if (kind == 6)
        PrintDirLine(title, "", "", "");
    else
        PrintDirLine(title, "Grösse", "Geändert", "Attribute");
    // the underline belongs to the header: a failure here is an overflow as well
    inDirLine_ = true;
    PrintOut(Repeat('=', charsPerLine));
    inDirLine_ = false;
}

void PagePrinter::PrintDirLine(const std::string& name, const std::string& size, const std::string& date,
                               const std::string& attributes) {
    const PrintJob& m = job_;
    std::string line;
    TFunctionBox::PrintDirLine(name, size, date, attributes, m.PrintColStops, m.PrintCharsPerLine, line);
    inDirLine_ = true;
    PrintOut(line);
    inDirLine_ = false;
}

void PagePrinter::PrintCutLine(const std::string& text, Flag& pageOpen) {
    PrintOut(kvprint::CutToChars(text, job_.PrintCharsPerLine));
    pageOpen = 1;
}

void PagePrinter::PrintPageFooter(int64_t charsPerLine, int64_t& pageNo, bool last) {
    PrintOut(Repeat('_', charsPerLine));
    // the footer has no line end: the form feed follows at once, or the document ends
    if (!printSink_->Text("\tPage " + std::to_string(pageNo) + "\tKorvane for Windows V4.1"))
        throw PrintFailure{false};
    if (!last && !printSink_->NextPage()) throw PrintFailure{false};
}

void PagePrinter::PrintPageEnd(int64_t w, int64_t linesPerPage, int64_t charsPerLine, int64_t& pageNo,
                               Flag& pageOpen) {
    if (w > linesPerPage - 3) {
        PrintPageFooter(charsPerLine, pageNo, false);
        pageOpen = 0;
        ++pageNo;
    } else {
        // the data ended inside the page
        PrintFiller(linesPerPage - 1 - w);
    }
}

// ---- the four workers -------------------------------------------------------------------------------------
// Each fills pages while data remains; a page ends with its footer. When the data ends inside a page,
// the file-line, listing and directory-difference workers fill the rest with one TAB line more than
// slots remain, the file-difference worker exactly; the closing footer comes from PrintDocument.

void PagePrinter::PrintFileLines(const std::string& title, PrintedDocument what, int64_t& pageNo,
                                 int64_t linesPerPage, int64_t charsPerLine, Flag& pageOpen) {
    const EngineState& e = Engine();
    const int pane = what == PrintedDocument::File1 ? 1 : 2;
    const FilePane& lines = e.FileData[PaneOf(pane)];
    const int64_t last = std::min(e.LastLineIndex[PaneOf(pane)], lines.Count() - 1);
    pageNo = 1;
    int64_t i = 0;
    while (i <= last) {
        PrintFileTitle(title);
        int64_t w = 4;
        for (; w <= linesPerPage - 3 && i <= last; ++w, ++i) {
            PrintOut(FileLineText(lines.Text(i), lines.Encoding(), charsPerLine));
            pageOpen = 1;
        }
        PrintPageEnd(w, linesPerPage, charsPerLine, pageNo, pageOpen);
    }
}

void PagePrinter::PrintDirectoryLines(const std::string& title, PrintedDocument what, int64_t& pageNo,
                                      int64_t linesPerPage, int64_t charsPerLine, Flag& pageOpen) {
    const EngineState& e = Engine();
    const int pane = what == PrintedDocument::Dir1 ? 1 : 2;
    const DirTable& dir = e.Dir.DirData;
    const int64_t last = std::min(e.Dir.LastDirRowIndex[PaneOf(pane)], dir.Rows() - 1);
    pageNo = 1;
    int64_t row = 1;
    // the empty line before a directory or the total row is written; it and the bold font carry over
    // a page break
    bool emptyDone = false;
    while (row <= last) {
        PrintDirHeader(title, charsPerLine, pane);
        int64_t w = 4;
        for (; w <= linesPerPage - 3 && row <= last; ++w) {
            const DirRowKind kind = dir.Kind(PaneOf(pane), row);
            if (kind != kDirRowFile && !emptyDone) {
                PrintOut("\t");
                PrintBold(true);
                emptyDone = true;
            } else {
                const std::string size = kind == kDirRowDirectory ? " " : dir.Cell(PaneOf(pane), 1, row);
                PrintDirLine(dir.Cell(PaneOf(pane), 2, row), size, dir.Cell(PaneOf(pane), 4, row),
                             dir.Cell(PaneOf(pane), 5, row));
                PrintBold(false);
                ++row;
                emptyDone = false;
            }
            pageOpen = 1;
        }
        PrintPageEnd(w, linesPerPage, charsPerLine, pageNo, pageOpen);
    }
}

void PagePrinter::PrintFileDifferences(const std::string& title, PrintedDocument /*what*/, int64_t& pageNo,
                                       int64_t linesPerPage, int64_t charsPerLine, Flag& pageOpen) {
    const MessageStore& messages = w_.lstMsgF->Items();
    pageNo = 1;
    bool started = false;
    int64_t w = 4;
    size_t run = 0; // the messages are read in order
    for (size_t i = 0; i < messages.Size(); ++i) {
        if (!started) {
            PrintFileTitle(title);
            w = 4;
            started = true;
        }
        // a block of five lines is never split, and needs six free slots
        if (w > linesPerPage - 8) {
            PrintFiller(linesPerPage - 2 - w);
            PrintPageFooter(charsPerLine, pageNo, false);
            pageOpen = 0;
            ++pageNo;
            PrintFileTitle(title);
            w = 4;
        }
        int64_t a = 0, b = 0;
        messages.LineNumbers(i, a, b, run);
        if (a > 0 && b > 0) {
            const std::string_view t1 = TFunctionBox::DifferenceLineText(1, a);
            const std::string_view t2 = TFunctionBox::DifferenceLineText(2, b);
            PrintBold(true);
            PrintCutLine(TFunctionBox::DifferenceTitle(a, b), pageOpen);
            PrintBold(false);
            const textenc::Encoding enc1 = Engine().FileData[Pane::One].Encoding(),
                                    enc2 = Engine().FileData[Pane::Two].Encoding();
            PrintCutLine(textenc::ToUtf8(t1, enc1), pageOpen);
            PrintCutLine(textenc::ToUtf8(t2, enc2), pageOpen);
            if (!t1.empty() && !t2.empty()) {
                std::string marks;
                TFunctionBox::MarkDifferences(t1, enc1, t2, enc2, marks);
                PrintBold(true);
                PrintCutLine(marks, pageOpen);
            } else {
                PrintCutLine("", pageOpen);
            }
            PrintBold(false);
            PrintCutLine("", pageOpen);
        } else {
            PrintBold(true);
            PrintCutLine(messages.Text(i, run), pageOpen);
            PrintCutLine("", pageOpen);
            PrintCutLine("", pageOpen);
            PrintCutLine("", pageOpen);
            PrintBold(false);
            PrintCutLine("", pageOpen);
        }
        w += 5;
    }
    if (started) PrintFiller(linesPerPage - 2 - w);
}

void PagePrinter::PrintDirectoryDifferences(const std::string& title, PrintedDocument /*what*/,
                                            int64_t& pageNo, int64_t linesPerPage, int64_t charsPerLine,
                                            Flag& pageOpen) {
    const std::vector<std::string> messages = w_.lstMsgD->Items().Texts();
    pageNo = 1;
    size_t i = 0;
    while (i < messages.size()) {
        PrintDirHeader(title, charsPerLine, 6);
        int64_t w = 4;
        for (; w <= linesPerPage - 3 && i < messages.size(); ++w, ++i) {
            PrintBold(messages[i].rfind("Vergleiche ", 0) == 0);
            PrintCutLine(messages[i], pageOpen);
        }
        PrintPageEnd(w, linesPerPage, charsPerLine, pageNo, pageOpen);
    }
}

// ---- commands
// ----------------------------------------------------------------------------------------------

void PagePrinter::PrintWhenConfirmed(const std::string& title, PrintedDocument what) {
    if (kvui::Ui().PrintDialog1()) PrintDocument(title, what);
}

std::string PagePrinter::DirPrintTitle(Pane pane) const {
    // the label of a listed pane already ends with the pane's mask
    return w_.DirLabel(pane)->Shown();
}

void PagePrinter::m111Click() {
    PrintWhenConfirmed(w_.lblFile1->Shown(), PrintedDocument::File1);
}

void PagePrinter::m112Click() {
    PrintWhenConfirmed(w_.lblFile2->Shown(), PrintedDocument::File2);
}

void PagePrinter::m113Click() {
    PrintWhenConfirmed("Vergleiche " + w_.lblFile1->Shown() + " mit " + w_.lblFile2->Shown(),
                       PrintedDocument::FileDiffs);
}

void PagePrinter::m811Click() {
    PrintWhenConfirmed(DirPrintTitle(Pane::One), PrintedDocument::Dir1);
}

void PagePrinter::m812Click() {
    PrintWhenConfirmed(DirPrintTitle(Pane::Two), PrintedDocument::Dir2);
}

void PagePrinter::m813Click() {
    PrintWhenConfirmed("Vergleiche " + w_.lblDir1->Shown() + " mit " + w_.lblDir2->Shown(),
                       PrintedDocument::DirDiffs);
}

void PagePrinter::PrintWithoutDialog(Pane pane) {
    // printing again without the dialog is for a printer: into a file it would replace the last
    // file unasked, so the dialog comes with that name offered and asks before replacing it
    const auto print = [this](const std::string& title, PrintedDocument what) {
        if (kvui::Ui().PrintsToFile())
            PrintWhenConfirmed(title, what);
        else
            PrintDocument(title, what);
    };
    const bool one = pane == Pane::One;
    if (Engine().DirPageActive == 0) {
        if (TfmTrelitm::IsOn(one ? w_.m111 : w_.m112))
            print(w_.FileLabelOf(pane).Shown(), one ? PrintedDocument::File1 : PrintedDocument::File2);
    } else if (TfmTrelitm::IsOn(one ? w_.m811 : w_.m812)) {
        print(DirPrintTitle(pane), one ? PrintedDocument::Dir1 : PrintedDocument::Dir2);
    }
}
