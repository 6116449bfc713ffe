// The comparison without a window: kv41 PATH1 PATH2 REPORT.
#include <cstdio>
#include <exception>

#include "engine/CompareBounds.h"
#include "engine/FuncBox.h"
#include "platform/core/AtomicSave.h"
#include "platform/core/FileAccess.h"

namespace {

void Note(const std::string& text) {
    std::fprintf(stderr, "kv41: %s\n", text.c_str());
}

// Without anything to compare the report stays empty. Always false: no comparison was written.
bool EmptyReport(const std::string& reportFile) {
    if (!kvsave::CreateNewFile(reportFile, kvsave::Bytes({})))
        Note(reportFile + " kann nicht angelegt werden");
    return false;
}

bool Written(bool written, const std::string& reportFile) {
    if (!written) Note(reportFile + " kann nicht geschrieben werden");
    return written;
}

} // namespace

bool TFunctionBox::RunBatch(const std::string& path1, const std::string& path2,
                            const std::string& reportFile) {
    // An existing report is never overwritten.
    if (CheckFileAccess(reportFile) == 0) {
        Note(reportFile + " existiert bereits und bleibt unver\xC3\xA4ndert");
        return false;
    }
    // The report appears only at the end, whole; a failed run leaves none, so that the next run is
    // not blocked by half a report. An old report that cannot be read is made anew.
    if (!kvsave::ClearForNewFile(reportFile)) {
        Note(reportFile + " kann nicht angelegt werden");
        return false;
    }

    if (CheckFileAccess(path1) == 0 && CheckFileAccess(path2) == 0) {
        InitBatchSession();
        // as LoadFileBatch(path1, 1) and then LoadFileBatch(path2, 2), the two files read at once
        if (const int failed = LoadFilePairBatch(path1, path2); failed != 0) {
            Note((failed == 1 ? path1 : path2) + " ist keine Textdatei oder leer");
            return EmptyReport(reportFile);
        }
        CompareFilesBatch(path1, path2, reportFile);
        return Written(
            WriteFileReport("Vergleiche " + path1 + " mit " + path2, reportFile, Engine().FileMessages),
            reportFile);
    }

    if (IsDirectoryParam(path1, 1) && IsDirectoryParam(path2, 2)) {
        InitBatchSession();
        try {
            for (const Pane pane : kPanes) {
                ListDirectoryBatch(pane == Pane::One ? path1 : path2, pane);
                // what could not be read is named; the report says what was compared
                for (const std::string& dir : Engine().Dir.fcBatchHandler.UnreadDirectories())
                    Note(dirtext::UnreadLine(dir));
            }
        } catch (const std::exception& ex) {
            // A walk that failed leaves the report empty rather than half a comparison.
            Note(ex.what());
            return EmptyReport(reportFile);
        }
        EngineState& e = Engine();
        std::vector<std::string>& messages = e.Dir.fcFinalList;
        CompareDirectories(messages);
        return Written(WriteDirReport(path1 + e.Opt.DirMask[Pane::One], path2 + e.Opt.DirMask[Pane::Two],
                                      reportFile, messages),
                       reportFile);
    }

    for (const std::string* p : {&path1, &path2})
        if (CheckFileAccess(*p) == 2) Note(*p + " " + kvtext::NotAvailable);
    Note("weder zwei lesbare Dateien noch zwei Verzeichnisse mit abschlie\xC3\x9F"
         "endem / angegeben: " +
         path1 + ", " + path2);
    return EmptyReport(reportFile);
}

void TFunctionBox::InitBatchSession() {
    EngineState& e = Engine();
    if (e.ProgramDir.empty()) e.ProgramDir = fileaccess::ProgramDirectory();
    LoadSettings(e.ProgramDir);
    ResetFileState();
    ResetDirState();
    e.Window = nullptr;
}

void TFunctionBox::CompareFilesBatch(const std::string&, const std::string&, const std::string&) {
    EngineState& e = Engine();
    PlainRowContainer grid1, grid2;
    grid1.SetRows(e.LastLineIndex[Pane::One] + 1);
    grid2.SetRows(e.LastLineIndex[Pane::Two] + 1);
    CompareBounds b = CurrentCompareBounds();
    if (e.Opt.AutoInsertLines == 1) ResyncLines(grid1, grid2, b.from1, b.from2, b.to1, b.to2);
    CompareRange(b.from1, b.from2, b.to1, b.to2, b.fromPos1, b.fromPos2, b.toPos1, b.toPos2);
}
