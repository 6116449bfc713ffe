// The file table's line commands and the small file-system and shell routines.
#include <algorithm>

#include "engine/FuncBox.h"
#include "platform/core/FileAccess.h"

TFunctionBox* FunctionBox = nullptr;

namespace {
bool ValidPane(int pane) {
    return pane == 1 || pane == 2;
}
} // namespace

void TFunctionBox::ResetFileState() {
    EngineState& e = Engine();
    for (const Pane p : kPanes) {
        e.FileLoaded[p] = 0;
        e.FileEdited[p] = 0;
        e.LastLineIndex[p] = -1;
        e.MaxLineLength[p] = 0;
    }
    e.UnheldLeadLines = 0;
    e.FilesCompareCurrent = 1;
}

void TFunctionBox::InsertLines(RowContainer& grid, int64_t atLine, bool before, int64_t count, int pane,
                               bool autoIns) {
    EngineState& e = Engine();
    const int64_t k = before ? atLine - 1 : atLine;
    // A request outside the table changes nothing.
    if (!ValidPane(pane) || count < 1 || k < 0) return;

    FilePane& fp = e.FileData[PaneOf(pane)];
    const int64_t old = e.LastLineIndex[PaneOf(pane)];
    e.LastLineIndex[PaneOf(pane)] = old + count;
    grid.SetRows(grid.Rows() + count);
    if (!autoIns) e.FileEdited[PaneOf(pane)] = 1;
    fp.Resize(old + 1);
    // Past the end of the pane the new lines are appended.
    fp.InsertEmpty(std::min(k, old + 1), count, autoIns);
}

void TFunctionBox::DeleteLines(RowContainer& grid, int64_t fromLine, int64_t count, int pane, bool autoDel) {
    EngineState& e = Engine();
    if (!ValidPane(pane) || count < 1) return;
    const int64_t last = e.LastLineIndex[PaneOf(pane)];
    const int64_t k = fromLine - 1;
    if (k < 0 || k > last) return;

    const int64_t n = Min(count, last - k + 1);
    FilePane& fp = e.FileData[PaneOf(pane)];
    fp.Resize(last + 1);
    fp.Erase(k, n);
    const int64_t m = last - n + 1;
    if (grid.CurrentDataRow() > m) grid.SetCurrentDataRow(m);
    grid.SetRows(m);
    e.LastLineIndex[PaneOf(pane)] = m - 1;
    if (!autoDel) e.FileEdited[PaneOf(pane)] = 1;
}

int TFunctionBox::CheckFileAccess(const std::string& fileName) {
    // The name is taken literally: '*' and '?' are ordinary characters of a Linux file name.
    const size_t slash = fileName.rfind('/');
    if (slash == std::string::npos || slash + 1 == fileName.size()) return 1;
    // Only a regular file counts: a directory, a FIFO or a device is no file to compare.
    if (fileaccess::Kind(fileName) != fileaccess::PathKind::Regular) return 1;
    return fileaccess::CanOpenForReading(fileName) ? 0 : 2;
}

bool TFunctionBox::IsDirectoryParam(const std::string& path, int pane) {
    const size_t slash = path.rfind('/');
    // p <= 1 in 1-based counting: no separator, or only the one at the very start
    if (slash == std::string::npos || slash == 0) return false;
    const std::string dir = path.substr(0, slash);
    if (!fileaccess::IsDirectory(dir)) return false;
    if (ValidPane(pane)) Engine().DirPath[PaneOf(pane)] = dir;
    return slash + 1 == path.size();
}

bool TFunctionBox::DeleteToRecycleBin(const std::string& fileName) {
    // Without a desktop there is no trash, and a file is never deleted for good instead.
    return Engine().Win().MoveToTrash(fileName);
}

void TFunctionBox::OpenWithShell(const std::string& target) {
    WindowServices& w = Engine().Win();
    if (!w.OpenTarget(target))
        w.ShowMessage("Verbindung zu " + target + " konnte nicht erstellt werden", MessageIcon::Exclamation);
}
