// The directory panes: listing a tree into a pane, closing both panes, the commands that do so, and
// the commands of the toolbar and the keys that act on the directory page.
#include <QAction>
#include <QKeyEvent>
#include <QTabWidget>
#include <QToolButton>

#include "dialogs/Dirdlg.h"
#include "dialogs/MainWindowState.h"
#include "dialogs/TgtDirDlg.h"
#include "engine/FuncBox.h"
#include "mainwindow/DirPage.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MessageList.h"
#include "platform/qt/PaneLabel.h"
#include "platform/qt/UserInteraction.h"

namespace {

// Marks a listing as running for as long as the routine that started it runs, however it ends.
class ListingRuns {
public:
    // The flag handed in is the one DirListingRuns reads. Guards must not nest: the inner
    // destructor would set the flag to 0 while the outer listing still ran. The early return in
    // ListDirectory keeps to that.
    explicit ListingRuns(Flag& flag) : flag_(flag) { flag_ = 1; }
    ~ListingRuns() { flag_ = 0; }
    // A copy would clear the flag when it went, with the listing still under way.
    ListingRuns(const ListingRuns&) = delete;
    ListingRuns& operator=(const ListingRuns&) = delete;

private:
    Flag& flag_;
};

} // namespace

bool DirPage::DirListingRuns() {
    return Main().DirListing == 1;
}

// Any value but 1 means pane 2, so a 0 from FocusedDirPane has to be sorted out before it gets
// here.
kvgrid::GridView* DirPage::DirGridOf(int pane) const {
    return pane == 1 ? w_.grdDir1 : w_.grdDir2;
}

PaneLabel* DirPage::DirLabelOf(int pane) const {
    return pane == 1 ? w_.lblDir1 : w_.lblDir2;
}

void DirPage::ListPane(int pane, const std::string& path) {
    ListDirectory(DirGridOf(pane), DirLabelOf(pane), pane, path, pane == 1 ? fcHandler1 : fcHandler2);
}

// Called for a file the walk finds. The entry goes into the list local to ListDirectory, not into
// the pane's table, which is built in one go after the walk.
void DirPage::fcHandler1FileFound(TKpFileMaster&, const TKpFileInfoPack& fip, ListingList& fcrList) {
    TFunctionBox::AddListingEntry(fcrList, fip, 1);
}

void DirPage::fcHandler2FileFound(TKpFileMaster&, const TKpFileInfoPack& fip, ListingList& fcrList) {
    TFunctionBox::AddListingEntry(fcrList, fip, 2);
}

void DirPage::fcHandler1BeforeList(TKpFileMaster& sender, ListingList& fcrList) {
    fcrList.Clear();
    sender.StopListing();
}

void DirPage::fcHandler2BeforeList(TKpFileMaster& sender, ListingList& fcrList) {
    fcHandler1BeforeList(sender, fcrList);
}

// Nothing is returned: the outcome is DirLoaded of the pane, 1 with a filled table or 0 with an
// empty pane, and callers that need it read it there, as OpenCommandLineDirectories does.
void DirPage::ListDirectory(kvgrid::GridView* grid, PaneLabel* label, int pane, const std::string& path,
                            TKpFileMaster& walker) {
    EngineState& e = Engine();
    MainWindowState& m = Main();
    // one listing at a time: the walk lets timers and queued calls run, never a second listing
    if (DirListingRuns()) return;
    w_.pcMain->setCurrentWidget(w_.tsDir);
    const bool chosen = path == mwtext::NoneChosen;
    if (chosen) {
        e.DirDialogPane = pane;
        // A cancelled dialog leaves the pane's table, caption and commands as they were, since
        // none of them has been touched yet.
        if (!fmDirSel || fmDirSel->ShowModal() != QDialog::Accepted) return;
        TFunctionBox::ClearDirMarks();
        label->SetCaption(e.DirPath[PaneOf(pane)]);
        w_.ShowStatus(StatusState::Busy, SeriesCode(StatusCode::ListingDir1, pane));
    } else {
        label->SetCaption(path);
    }
    // Held to the end of the method, so it also covers the message boxes and the comparison below:
    // commands that arrive while these are open find a listing running and do nothing.
    const ListingRuns running(m.DirListing);
    // The walker takes its path from the caption, so this must come before the caption is replaced
    // by the search path with the mask.
    TFunctionBox::ConfigureDirWalker(walker, label->Caption(), PaneOf(pane));
    w_.pcMain->setCurrentWidget(w_.tsDir);
    const std::string listed = walker.SearchPath();
    label->SetCaption(listed + e.Opt.DirMask[PaneOf(pane)]);
    // The pane counts as not listed during the walk, so handlers that run meanwhile do not take
    // its old rows for files.
    e.Dir.DirLoaded[PaneOf(pane)] = 0;
    w_.ResetGrid(grid, GridKind::Dir);

    int64_t n = 0;
    {
        // The block frees the collected entries as soon as BuildDirData has made the table from
        // them.
        ListingList fcrList;
        if (pane == 1)
            TFunctionBox::RunWalk(
                walker,
                [&](TKpFileMaster& s, const TKpFileInfoPack& fip) { fcHandler1FileFound(s, fip, fcrList); },
                [&](TKpFileMaster& s) { fcHandler1BeforeList(s, fcrList); });
        else
            TFunctionBox::RunWalk(
                walker,
                [&](TKpFileMaster& s, const TKpFileInfoPack& fip) { fcHandler2FileFound(s, fip, fcrList); },
                [&](TKpFileMaster& s) { fcHandler2BeforeList(s, fcrList); });
        n = TFunctionBox::BuildDirData(fcrList, PaneOf(pane), listed);
    }
    grid->State().SetCols(4);
    // Grid row r shows table entry r - 1. With n = 3 the grid gets 5 rows: rows 1 to 3 show
    // entries 0 to 2, and the two others show no file, which is why handlers ask IsContentRow
    // first.
    grid->State().SetRows(n + 2);
    grid->StateChanged();
    // Directories that could not be read do not end the listing: the user is told how many there
    // were and the first of them, and what was found is still shown.
    if (const std::vector<std::string>& unread = walker.UnreadDirectories(); !unread.empty())
        kvui::Ui().Message(dirtext::UnreadBox(unread.size(), unread.front()), kvui::Icon::Exclamation,
                           kvui::Buttons::Ok);

    // Also reached when a pane is listed again after its last matching file was deleted or moved
    // away.
    if (n == 0) {
        e.Dir.DirLoaded[PaneOf(pane)] = 0;
        e.Dir.LastDirRowIndex[PaneOf(pane)] = -1;
        e.Dir.DirData.ClearPane(PaneOf(pane));
        w_.ShowStatus(StatusState::Waiting, StatusCode::AnswerMessage);
        kvui::Ui().Message("Keine Dateien in diesem Verzeichnis entsprechen den angegebenen Such-Kriterien",
                           kvui::Icon::Stop, kvui::Buttons::Ok);
        // only this pane's grid goes back to the empty layout
        grid->State().SetRows(e.Opt.Stack == 1 ? 8 : 19);
        w_.ResetGrid(grid, GridKind::Dir);
        w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
        label->SetCaption(mwtext::NoDirs);
        // the pane is empty now: nothing may be printed or compared from it
        DisableDirCommands(pane == 1, pane == 2);
        return;
    }

    e.Dir.DirLoaded[PaneOf(pane)] = 1;
    w_.MarkCurrentRow(grid, 0, 1, true);
    grid->State().SetMode(kvgrid::GridMode::Edit);
    grid->viewport()->update();
    w_.SizeGrid(grid, true);
    TfmTrelitm::SetOn(w_.m207, true);
    e.SearchDone = 1;
    // These need one listed pane only; the comparison commands further down wait until both are
    // listed.
    for (QObject* item : std::initializer_list<QObject*>{w_.m208, w_.m211, w_.m807, w_.Tool11})
        TfmTrelitm::SetOn(item, true);
    TfmTrelitm::SetOn(pane == 1 ? w_.m811 : w_.m812, true);
    TfmTrelitm::SetOn(pane == 1 ? w_.Tool5 : w_.Tool6, true);

    if (e.Dir.DirLoaded[Pane::One] == 1 && e.Dir.DirLoaded[Pane::Two] == 1) {
        TfmTrelitm::SetOn(w_.m809, true);
        TfmTrelitm::SetOn(w_.Tool9, true);
        // A listing by path, as after a file operation, meets neither condition in the brackets,
        // so it never starts a comparison by itself; F9 does that.
        if (e.Opt.CompTrigger == 0 && (chosen || m.AutoCompareDirsRequest == 1)) {
            // what this listing just found stands for the disk, and so does what the same start-up
            // listed just before it
            const int other = 3 - pane;
            // Example: at start-up pane 2 is listed second, so other is 3 - 2 = 1 and both entries
            // become 1 if pane 1 was listed just before. After a choice in the dialog
            // listedAtStartup_ is empty, and only the chosen pane gets 1.
            e.Dir.PropertiesFromListing[PaneOf(pane)] = 1;
            e.Dir.PropertiesFromListing[PaneOf(other)] = listedAtStartup_[PaneOf(other)];
            // Called directly, because CompareDirsIfStale would refuse: the listing flag is still
            // set here.
            TFunctionBox::CompareDirectories(MessageList::Dirs);
            // Cleared at once, so that a later comparison does not rely on listings that may have
            // aged.
            e.Dir.PropertiesFromListing = {};
        }
        m.AutoCompareDirsRequest = 0;
    }
    w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
}

void DirPage::OpenCommandLineDirectories(const std::vector<std::string>& params) {
    EngineState& e = Engine();
    MainWindowState& m = Main();
    if (e.FileLoaded[Pane::One] == 1 || e.FileLoaded[Pane::Two] == 1) return;
    if (!params.empty() && TFunctionBox::IsDirectoryParam(params[0], 1)) {
        w_.pcMain->setCurrentWidget(w_.tsDir);
        ListPane(1, e.DirPath[Pane::One]);
        listedAtStartup_[Pane::One] = e.Dir.DirLoaded[Pane::One];
    }
    // Tested apart from the first parameter: pane 2 can be listed even when the first one is no
    // directory. The request is set only now, so the comparison runs at the end of the second
    // listing.
    if (params.size() >= 2 && TFunctionBox::IsDirectoryParam(params[1], 2)) {
        w_.pcMain->setCurrentWidget(w_.tsDir);
        m.AutoCompareDirsRequest = 1;
        ListPane(2, e.DirPath[Pane::Two]);
    }
    // the request was for the listing of this start only
    m.AutoCompareDirsRequest = 0;
    listedAtStartup_ = {};
}

// DirLoaded must already show the emptied pane as 0, because the steps further down decide by it.
void DirPage::DisableDirCommands(bool pane1Empty, bool pane2Empty) {
    const EngineState& e = Engine();
    // a toolbar button that serves the file page too stays on while its file twin is on
    auto shared = [](QObject* tool, const QObject* fileTwin) {
        if (!TfmTrelitm::IsOn(fileTwin)) TfmTrelitm::SetOn(tool, false);
    };
    if (pane1Empty) {
        TfmTrelitm::SetOn(w_.m811, false);
        shared(w_.Tool5, w_.m111);
    }
    if (pane2Empty) {
        TfmTrelitm::SetOn(w_.m812, false);
        shared(w_.Tool6, w_.m112);
    }
    // A comparison needs both panes, so its commands go off whichever pane was emptied.
    TfmTrelitm::SetOn(w_.m809, false);
    shared(w_.Tool9, w_.m309);
    shared(w_.Tool10, w_.m223);
    TfmTrelitm::SetOn(w_.m813, false);
    TfmTrelitm::SetOn(w_.m808, false);
    if (e.Dir.DirLoaded[Pane::One] == 1 || e.Dir.DirLoaded[Pane::Two] == 1) return;
    TfmTrelitm::SetOn(w_.m807, false);
    shared(w_.Tool11, w_.m107);
    // The remaining items serve the file page too and stay on while a file is loaded.
    if (e.FileLoaded[Pane::One] == 1 || e.FileLoaded[Pane::Two] == 1) return;
    for (QObject* item : std::initializer_list<QObject*>{w_.m207, w_.m208, w_.m211, w_.m221, w_.m222})
        TfmTrelitm::SetOn(item, false);
}

void DirPage::CloseDirectories() {
    EngineState& e = Engine();
    // Closing during a walk would clear the table and grids that the walk is about to fill.
    if (DirListingRuns()) return;
    w_.pcMain->setCurrentWidget(w_.tsDir);
    w_.ShowStatus(StatusState::Busy, StatusCode::ClosingDirs);
    TFunctionBox::ResetDirState();
    w_.lblDir1->SetCaption(mwtext::NoDirs);
    w_.lblDir2->SetCaption(mwtext::NoDirs);
    e.Dir.DirData.Clear();
    w_.lstMsgD->Model().Clear();
    w_.CloseFindWindow();
    DisableDirCommands(true, true);
    w_.ResetPageGrids(GridKind::Dir);
    w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
}

void DirPage::m801Click() {
    ListDirectory(w_.grdDir1, w_.lblDir1, 1, mwtext::NoneChosen, fcHandler1);
}

void DirPage::m802Click() {
    ListDirectory(w_.grdDir2, w_.lblDir2, 2, mwtext::NoneChosen, fcHandler2);
}

// DirsCompareCurrent is set to 0 by the file operations after they change the disk. While it is
// not 0, F9 costs nothing.
void DirPage::CompareDirsIfStale() {
    const EngineState& e = Engine();
    if (DirListingRuns() || e.DirsCompareCurrent != 0 || e.Dir.DirLoaded[Pane::One] != 1 ||
        e.Dir.DirLoaded[Pane::Two] != 1)
        return;
    TFunctionBox::CompareDirectories(MessageList::Dirs);
}

// Until this has run both pointers are null, and the commands that need a dialog return without
// doing anything.
void DirPage::CreateDirDialogs() {
    fmDirSel = new TfmDirSel(&w_);
    fmTgtDir = new TfmTgtDir(&w_);
}
