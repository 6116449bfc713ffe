#pragma once
// The file page's controller: it loads a file into a pane, saves and closes the panes, saves the
// differences, carries a cell edit into the file table and runs the line commands (insert, delete,
// the block transfer and the inline editor) and the comparison step. The widgets are the main
// window's; the state of the page's operations is its own.
#include <QtCore/qnamespace.h>
#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/LineRequest.h"
#include "engine/Pane.h"
#include "platform/core/AtomicSave.h"

class TfmTrelitm;
class PaneLabel;
class TextFileReadAhead;
namespace kvgrid {
class GridView;
}

class FilePage {
public:
    explicit FilePage(TfmTrelitm& window) : w_(window) {}

    // readAhead: the file, already being read in another thread (two files from the command line).
    void LoadFileIntoGrid(kvgrid::GridView* grid, PaneLabel* label, int pane, const std::string& fileName,
                          TextFileReadAhead* readAhead = nullptr);
    bool SaveFile(const std::string& fileName, int pane, bool confirmOverwrite, bool askFirst);
    bool CloseFiles(bool quiet);
    void SaveFileDiscrepancies(const std::string& title);
    // Names the old contents that a save which did not finish left in the cache folder.
    void NameLeftOldVersions();
    // Every interactive file comparison and every removal of the file marks passes here: both may
    // insert or remove placeholder lines, so the inline editor, which holds its lines by number, is
    // closed first. marksOnly: remove the marks and placeholder lines, compare nothing.
    void FileComparisonStep(bool marksOnly = false);
    // F9 repeats a comparison that an edit has made stale, and only while both files are loaded.
    void RepeatFileComparison();
    void TransferLineBlock();
    void CloseInlineEditor();

    // The commands of the file menu and of line editing.
    void m101Click();
    void m102Click();
    void m104Click();
    void m105Click();
    void m106Click();
    void m108Click();
    void m221Click();
    void m222Click();
    void m223Click();
    void Tool10Click();

    // The handlers of the file grids and of lstMsgF.
    std::string_view FileCellEditBytes(int pane, int64_t row) const;
    void FileStartCellEdit(int pane, int64_t row);
    void FileCellEdit(int pane, int64_t row);
    void FileUndoCellEdit(int pane, int64_t row);
    void FileGridKeyDown(int pane, int key, Qt::KeyboardModifiers shift);
    void FileGridDblClickCell(int pane, int64_t row);
    void lstMsgFDblClick();

private:
    void EnableFileCommands(int pane);
    void DisableFileCommands(bool pane1Empty, bool pane2Empty);
    void InsertOrDeleteLines(LineRequest mode);

    TfmTrelitm& w_;
    // Per pane: the file on disk as it was loaded or last saved, and its name; a save asks before it
    // replaces a file that another program changed meanwhile.
    PerPane<std::string> DiskName{};
    PerPane<kvsave::DiskState> DiskFile{};
    std::string dlgFileName_; // the open dialog's working name
    int dlgFileType_ = 1;
};
