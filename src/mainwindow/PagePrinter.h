#pragma once
// The printing of the main window: a file, a directory listing, the file differences or the
// directory differences, as plain text lines on the printer the last print dialog chose, with a
// header and a numbered footer on every page. It owns the print job while one runs.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Options.h"
#include "engine/Pane.h"

class TfmTrelitm;
namespace kvprint {
class PrintSink;
}

// The figures of the last job: the page being filled, lines and characters a page offers, the
// printer font's average character width, the column stops of the directory layouts, and whether a
// page has content but no footer yet.
struct PrintJob {
    int64_t PrintPageNo = 0;
    int64_t PrintLinesPerPage = 0;
    int64_t PrintCharsPerLine = 0;
    int64_t PrintAvgCharWidth = 0;
    std::array<int64_t, 6> PrintColStops{};
    Flag PrintPageOpen = 0;
};

// The documents the window prints, numbered in the order of their status codes (PrintingFile1 on).
enum class PrintedDocument : int { File1 = 1, File2 = 2, Dir1 = 3, Dir2 = 4, FileDiffs = 5, DirDiffs = 6 };

class PagePrinter {
public:
    explicit PagePrinter(TfmTrelitm& window) : w_(window) {}

    // Prints a document: a file, a listing, the file or the directory differences. Every printer
    // failure ends the job with one message; the window stays usable.
    void PrintDocument(const std::string& title, PrintedDocument what);
    const PrintJob& Job() const { return job_; }

    // The print commands: through the print dialog from the menus, without it from the toolbar.
    void m111Click();
    void m112Click();
    void m113Click();
    void m811Click();
    void m812Click();
    void m813Click();
    void Tool5Click() { PrintWithoutDialog(Pane::One); }
    void Tool6Click() { PrintWithoutDialog(Pane::Two); }

private:
    void PrintFileLines(const std::string& title, PrintedDocument what, int64_t& pageNo, int64_t linesPerPage,
                        int64_t charsPerLine, Flag& pageOpen);
    void PrintDirectoryLines(const std::string& title, PrintedDocument what, int64_t& pageNo,
                             int64_t linesPerPage, int64_t charsPerLine, Flag& pageOpen);
    void PrintFileDifferences(const std::string& title, PrintedDocument what, int64_t& pageNo,
                              int64_t linesPerPage, int64_t charsPerLine, Flag& pageOpen);
    void PrintDirectoryDifferences(const std::string& title, PrintedDocument what, int64_t& pageNo,
                                   int64_t linesPerPage, int64_t charsPerLine, Flag& pageOpen);
    void PrintFileTitle(const std::string& title);
    void PrintDirHeader(const std::string& title, int64_t charsPerLine, int kind);
    void PrintCutLine(const std::string& text, Flag& pageOpen);
    void PrintPageFooter(int64_t charsPerLine, int64_t& pageNo, bool last);
    void PrintDirLine(const std::string& name, const std::string& size, const std::string& date,
                      const std::string& attributes);
    void PrintOut(std::string_view text);
    void PrintBold(bool on);
    void PrintFiller(int64_t lines);
    // Ends a page of the file-line, listing or directory-difference worker whose next free slot is w:
    // the footer of a full page, or the filler of the last one.
    void PrintPageEnd(int64_t w, int64_t linesPerPage, int64_t charsPerLine, int64_t& pageNo, Flag& pageOpen);
    void PrintWhenConfirmed(const std::string& title, PrintedDocument what);
    void PrintWithoutDialog(Pane pane);
    std::string DirPrintTitle(Pane pane) const;

    TfmTrelitm& w_;
    PrintJob job_;
    // The job's printer while a job runs.
    kvprint::PrintSink* printSink_ = nullptr;
    // Set while a directory line is built and written: a failure there is a printer overflow.
    bool inDirLine_ = false;
};
