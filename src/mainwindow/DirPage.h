#pragma once
// The directory page's controller: it lists a tree into a pane, closes both panes, runs the file
// operations of the popup menu and the keys of the directory grids, and opens listed files. The
// widgets are the main window's; the state of the page's operations is its own.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/DirTable.h"
#include "engine/KpFlMstr.h"
#include "engine/OpenActions.h"
#include "engine/Options.h"
#include "engine/Pane.h"

class TfmTrelitm;
class TfmDirSel;
class TfmTgtDir;
class PaneLabel;
class QKeyEvent;
class QPoint;
namespace kvgrid {
class GridView;
}

class DirPage {
public:
    explicit DirPage(TfmTrelitm& window) : w_(window) {}

    // Lists path into the pane, or the directory chosen in the selection dialog when path is "*NONE".
    void ListDirectory(kvgrid::GridView* grid, PaneLabel* label, int pane, const std::string& path,
                       TKpFileMaster& walker);
    void CloseDirectories();
    // The directory half of the command line: with no file loaded, the directory parameters.
    void OpenCommandLineDirectories(const std::vector<std::string>& params);
    // True while a listing runs: every command that lists, closes, changes or compares the panes
    // then does nothing.
    static bool DirListingRuns();
    // The directory comparison again when the one shown is stale (F9).
    void CompareDirsIfStale();
    // Creates the selection and target dialogs, once, in the order of start-up.
    void CreateDirDialogs();

    // The commands of the directory menu and of the popup of the directory grids.
    void m801Click();
    void m802Click();
    void m808Click();
    void m301Click();
    void m302Click();
    void mnuPopupPopup();
    void mp1Click();
    void mp2Click();
    void mp3Click();
    void mp4Click();
    void smp1Click();
    void smp2Click();
    void smp3Click();
    // The popup on a directory grid: the grid takes the focus and the row pointed at becomes current.
    void DirPopupRequested(kvgrid::GridView* grid, const QPoint& pos);

    // The handlers of the directory grids and of lstMsgD.
    void DirKeyDown(int pane, QKeyEvent* key);
    void DirStartCellEdit(int pane, int64_t row, bool& cancel);
    void DirCellEdit(int pane, int64_t row);
    void DirUndoCellEdit(int pane, int64_t row);
    void DirEndCellEdit(int pane, int64_t row);
    void DirRowChanged(int pane, int64_t oldRow, int64_t newRow);
    void DirDblClickCell(int pane, int col, int64_t row);
    void lstMsgDKeyDown(QKeyEvent* key);
    // The items of lstMsgD drawn bold: the headings of the directory pairs.
    static bool IsDirHeading(const std::string& item);

    // The walkers of the two panes.
    TKpFileMaster fcHandler1, fcHandler2;

private:
    void fcHandler1FileFound(TKpFileMaster& sender, const TKpFileInfoPack& fip, ListingList& fcrList);
    void fcHandler2FileFound(TKpFileMaster& sender, const TKpFileInfoPack& fip, ListingList& fcrList);
    void fcHandler1BeforeList(TKpFileMaster& sender, ListingList& fcrList);
    void fcHandler2BeforeList(TKpFileMaster& sender, ListingList& fcrList);
    kvgrid::GridView* DirGridOf(int pane) const;
    PaneLabel* DirLabelOf(int pane) const;
    void ListPane(int pane, const std::string& path);
    void DisableDirCommands(bool pane1Empty, bool pane2Empty);
    // The pane whose directory grid has the focus, 0 when none has.
    int FocusedDirPane() const;
    // The table index of the pane's current row when it is a file row of a listed pane, else -1.
    int64_t CurrentFileRowIndex(int pane) const;
    std::string RowPath(int pane, int64_t rowIndex) const;
    bool ListedPathsOverlap() const;
    // Lists the changed pane again when own (its top row then topRow), then the other pane while it
    // is listed and either otherByTarget or the two listed paths overlap. A pane listed again loses
    // the marks of the last comparison; a pane not listed again keeps its top row and current row.
    void RelistAfterChange(int pane, bool own, bool otherByTarget, int64_t topRow);
    void TransferFile(bool move);
    void DeleteFromDirGrid(kvgrid::GridView* grid, int key, int pane);
    void DeleteFileAfterConfirm(kvgrid::GridView* grid, int pane, int64_t rowIndex, const std::string& path);
    // Starts the desktop's plain text editor (fileName "notepad.exe") with the file params.
    void ExecuteFile(const std::string& fileName, const std::string& params);
    // Opens a listed file: 0 into the file pane of its side, 1 in the editor, 2 with its application.
    void OpenListedFile(int pane, int64_t rowIndex, OpenWith how);
    void OpenFocusedFile(OpenWith how);
    void OpenWithAssociated(const std::string& file, const std::string& dir);
    void EditLoadedFile(int pane);

    TfmTrelitm& w_;
    TfmDirSel* fmDirSel = nullptr;
    TfmTgtDir* fmTgtDir = nullptr;
    // The panes the command line listed, whose listings the comparison that follows may trust.
    PerPane<Flag> listedAtStartup_{};
};
