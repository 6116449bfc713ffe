// The directory panes: listing a tree into a pane, closing both panes, the commands that do so, and
// the commands of the toolbar and the keys that act on the directory page.
#include <QAction>
#include <QKeyEvent>
#include <QTabWidget>
#include <QToolButton>

#include "dialogs/Dirdlg.h"
#include "dialogs/TgtDirDlg.h"
#include "engine/FuncBox.h"
#include "mainwindow/MainState.h"
#include "mainwindow/MessageList.h"
#include "mainwindow/PaneLabel.h"
#include "mainwindow/trelitm.h"
#include "platform/qt/UserInteraction.h"

namespace {

// Marks a listing as running for as long as the routine that started it runs, however it ends.
class ListingRuns {
public:
    explicit ListingRuns(Flag& flag) : flag_(flag) { flag_ = 1; }
    // The destructor writes 0, not the value found at the start, so two of these must not overlap
    // on one flag; the inner one would end the mark of the outer. ListDirectory keeps to this by
    // returning early while a listing runs.
    ~ListingRuns() { flag_ = 0; }
    ListingRuns(const ListingRuns&) = delete;
    ListingRuns& operator=(const ListingRuns&) = delete;

private:
    Flag& flag_;
};

} // namespace

bool TfmTrelitm::DirListingRuns() {
    return Main().DirListing == 1;
}

kvgrid::GridView* TfmTrelitm::DirGridOf(int pane) const {
    return pane == 1 ? grdDir1 : grdDir2;
}

PaneLabel* TfmTrelitm::DirLabelOf(int pane) const {
    return pane == 1 ? lblDir1 : lblDir2;
}

void TfmTrelitm::ListPane(int pane, const std::string& path) {
    ListDirectory(DirGridOf(pane), DirLabelOf(pane), pane, path, pane == 1 ? fcHandler1 : fcHandler2);
}

// The list filled here is a local of ListDirectory, passed in by the lambda that RunWalk calls;
// the handler itself only adds the pane number.
void TfmTrelitm::fcHandler1FileFound(TKpFileMaster&, const TKpFileInfoPack& fip, ListingList& fcrList) {
    TFunctionBox::AddListingEntry(fcrList, fip, 1);
}

void TfmTrelitm::fcHandler2FileFound(TKpFileMaster&, const TKpFileInfoPack& fip, ListingList& fcrList) {
    TFunctionBox::AddListingEntry(fcrList, fip, 2);
}

void TfmTrelitm::fcHandler1BeforeList(TKpFileMaster& sender, ListingList& fcrList) {
    fcrList.Clear();
    sender.StopListing();
}

void TfmTrelitm::fcHandler2BeforeList(TKpFileMaster& sender, ListingList& fcrList) {
    fcHandler1BeforeList(sender, fcrList);
}

// Lists one tree into a pane. A path equal to NoneChosen asks for the directory in the dialog; any
// other path is taken as it is. The walk fills a temporary list, BuildDirData turns it into the
// pane's rows and returns their number n, and n decides between the empty layout and the loaded
// one.
void TfmTrelitm::ListDirectory(kvgrid::GridView* grid, PaneLabel* label, int pane, const std::string& path,
                               TKpFileMaster& walker) {
    EngineState& e = Engine();
    MainWindowState& m = Main();
    // one listing at a time: the walk lets timers and queued calls run, never a second listing
    if (DirListingRuns()) return;
    pcMain->setCurrentWidget(tsDir);
    const bool chosen = path == mwtext::NoneChosen;
    if (chosen) {
        e.DirDialogPane = pane;
        // A cancelled dialog, or one not created yet, returns before the label, the grid or the
        // loaded state of the pane is touched.
        if (!fmDirSel || fmDirSel->ShowModal() != QDialog::Accepted) return;
        TFunctionBox::ClearDirMarks();
        label->SetCaption(e.DirPath[pane]);
        ShowStatus(StatusState::Busy, 100 + pane);
    } else {
        label->SetCaption(path);
    }
    // Set until the routine returns, so the message boxes and the comparison below are covered
    // too: CompareDirsIfStale and CloseDirectories do nothing when they are called meanwhile.
    const ListingRuns running(m.DirListing);
    TFunctionBox::ConfigureDirWalker(walker, label->Caption(), pane);
    pcMain->setCurrentWidget(tsDir);
    const std::string listed = walker.SearchPath();
    label->SetCaption(listed + e.Opt.DirMask[pane]);
    // The pane counts as not loaded during the walk, because events handled in between must not
    // work on rows that are about to be replaced.
    e.Dir.DirLoaded[pane] = 0;
    ResetGrid(grid, 'D');

    int64_t n = 0;
    {
        ListingList fcrList;
        if (pane == 1)
            TFunctionBox::RunWalk(
                walker, [&](TKpFileMaster& s, const TKpFileInfoPack& fip) { fcHandler1FileFound(s, fip, fcrList); },
                [&](TKpFileMaster& s) { fcHandler1BeforeList(s, fcrList); });
        else
            TFunctionBox::RunWalk(
                walker, [&](TKpFileMaster& s, const TKpFileInfoPack& fip) { fcHandler2FileFound(s, fip, fcrList); },
                [&](TKpFileMaster& s) { fcHandler2BeforeList(s, fcrList); });
        n = TFunctionBox::BuildDirData(fcrList, pane, listed);
    }
    grid->State().SetCols(4);
    // Row r shows entry r - 1, so the grid needs more rows than entries: with n = 3 there are rows
    // 0 to 4, the entries are on rows 1 to 3, and rows 0 and 4 stand for no entry.
    grid->State().SetRows(n + 2);
    grid->StateChanged();
    // Directories that could not be read do not stop the listing; what was found elsewhere is
    // kept, and one message gives their number and the first of them.
    if (const std::vector<std::string>& unread = walker.UnreadDirectories(); !unread.empty())
        kvui::Ui().Message(dirtext::UnreadBox(unread.size(), unread.front()), kvui::Icon::Exclamation,
                           kvui::Buttons::Ok);

    if (n == 0) {
        e.Dir.DirLoaded[pane] = 0;
        e.Dir.LastDirRowIndex[pane] = -1;
        e.Dir.DirData.ClearPane(pane - 1);
        ShowStatus(StatusState::Waiting, 4);
        kvui::Ui().Message("Keine Dateien in diesem Verzeichnis entsprechen den angegebenen Such-Kriterien",
                           kvui::Icon::Stop, kvui::Buttons::Ok);
        // only this pane's grid goes back to the empty layout
        grid->State().SetRows(e.Opt.Stack == 1 ? 8 : 19);
        ResetGrid(grid, 'D');
        ShowStatus(StatusState::Ready, 0);
        label->SetCaption(mwtext::NoDirs);
        // the pane is empty now: nothing may be printed or compared from it
        DisableDirCommands(pane == 1, pane == 2);
        return;
    }

    e.Dir.DirLoaded[pane] = 1;
    MarkCurrentRow(grid, 0, 1, 1);
    grid->State().SetMode(kvgrid::GridMode::Edit);
    grid->viewport()->update();
    SizeGrid(grid, true);
    SetOn(m207, true);
    e.SearchDone = 1;
    for (QObject* item : std::initializer_list<QObject*>{m208, Tool6A, m211, Tool8, m807, Tool11})
        SetOn(item, true);
    SetOn(pane == 1 ? m811 : m812, true);
    SetOn(pane == 1 ? Tool5 : Tool6, true);

    if (e.Dir.DirLoaded[1] == 1 && e.Dir.DirLoaded[2] == 1) {
        SetOn(m809, true);
        SetOn(Tool9, true);
        // With CompTrigger 0 the comparison starts by itself only after a choice in the dialog or
        // on the request of the command line; a listing of a given path without that request
        // leaves it to the user.
        if (e.Opt.CompTrigger == 0 && (chosen || m.AutoCompareDirsRequest == 1)) {
            // what this listing just found stands for the disk, and so does what the same start-up
            // listed just before it
            const int other = 3 - pane;
            e.Dir.PropertiesFromListing[pane] = 1;
            e.Dir.PropertiesFromListing[other] = listedAtStartup_[other];
            TFunctionBox::CompareDirectories(MessageList::Dirs);
            // Cleared right after the comparison, since files may change on disk later and the
            // next comparison must not rely on what this listing found.
            e.Dir.PropertiesFromListing = {0, 0, 0};
        }
        m.AutoCompareDirsRequest = 0;
    }
    ShowStatus(StatusState::Ready, 0);
}

// Each parameter is tested by itself: if only the second is a directory, pane 2 is listed alone.
// The request to compare is set just before the second listing, when the first has already
// finished. Nothing is listed when a file is loaded already.
void TfmTrelitm::OpenCommandLineDirectories(const std::vector<std::string>& params) {
    EngineState& e = Engine();
    MainWindowState& m = Main();
    if (e.FileLoaded[1] == 1 || e.FileLoaded[2] == 1) return;
    if (!params.empty() && TFunctionBox::IsDirectoryParam(params[0], 1)) {
        pcMain->setCurrentWidget(tsDir);
        ListPane(1, e.DirPath[1]);
        // An empty first listing leaves 0 here, so the mark says that pane 1 really got its rows
        // during this start.
        listedAtStartup_[1] = e.Dir.DirLoaded[1];
    }
    if (params.size() >= 2 && TFunctionBox::IsDirectoryParam(params[1], 2)) {
        pcMain->setCurrentWidget(tsDir);
        m.AutoCompareDirsRequest = 1;
        ListPane(2, e.DirPath[2]);
    }
    // the request was for the listing of this start only
    m.AutoCompareDirsRequest = 0;
    listedAtStartup_ = {};
}

// Works from the narrow to the wide: commands of the emptied pane, commands that go off as soon as
// either pane is empty, then those that need some directory, and last those that need any content
// at all. DirLoaded and FileLoaded are read here, so callers must bring them up to date first.
void TfmTrelitm::DisableDirCommands(bool pane1Empty, bool pane2Empty) {
    const EngineState& e = Engine();
    // a toolbar button that serves the file page too stays on while its file twin is on
    auto shared = [](QObject* tool, const QObject* fileTwin) {
        if (!IsOn(fileTwin)) SetOn(tool, false);
    };
    if (pane1Empty) {
        SetOn(m811, false);
        shared(Tool5, m111);
    }
    if (pane2Empty) {
        SetOn(m812, false);
        shared(Tool6, m112);
    }
    SetOn(m809, false);
    shared(Tool9, m309);
    shared(Tool10, m223);
    SetOn(m813, false);
    SetOn(m808, false);
    if (e.Dir.DirLoaded[1] == 1 || e.Dir.DirLoaded[2] == 1) return;
    SetOn(m807, false);
    shared(Tool11, m107);
    if (e.FileLoaded[1] == 1 || e.FileLoaded[2] == 1) return;
    for (QObject* item : std::initializer_list<QObject*>{m207, m208, Tool6A, m211, m221, m222, Tool8})
        SetOn(item, false);
}

void TfmTrelitm::CloseDirectories() {
    EngineState& e = Engine();
    // A running walk still writes to the label, the grid and the pane data, so they must not be
    // cleared under it.
    if (DirListingRuns()) return;
    pcMain->setCurrentWidget(tsDir);
    ShowStatus(StatusState::Busy, 103);
    TFunctionBox::ResetDirState();
    lblDir1->SetCaption(mwtext::NoDirs);
    lblDir2->SetCaption(mwtext::NoDirs);
    e.Dir.DirData.Clear();
    lstMsgD->Model().Clear();
    CloseFindWindow();
    // Comes after ResetDirState, because the commands shared by both panes go off according to the
    // loaded state.
    DisableDirCommands(true, true);
    for (GridId g : {GridId::Dir1, GridId::Dir2})
        ResetGridStyles(g);
    ResetGridRows('D');
    ResetGrid(grdDir1, 'D');
    ResetGrid(grdDir2, 'D');
    ShowStatus(StatusState::Ready, 0);
}

void TfmTrelitm::m801Click() {
    ListDirectory(grdDir1, lblDir1, 1, mwtext::NoneChosen, fcHandler1);
}

void TfmTrelitm::m802Click() {
    ListDirectory(grdDir2, lblDir2, 2, mwtext::NoneChosen, fcHandler2);
}

void TfmTrelitm::m807Click() {
    CloseDirectories();
}

// Does nothing unless both panes are loaded and DirsCompareCurrent is 0, so repeated calls cost no
// second comparison while the last one still holds.
void TfmTrelitm::CompareDirsIfStale() {
    const EngineState& e = Engine();
    if (DirListingRuns() || e.DirsCompareCurrent != 0 || e.Dir.DirLoaded[1] != 1 || e.Dir.DirLoaded[2] != 1) return;
    TFunctionBox::CompareDirectories(MessageList::Dirs);
}

// Until this has run, fmDirSel is null and a listing that has to ask for its directory ends
// without doing anything.
void TfmTrelitm::CreateDirDialogs() {
    fmDirSel = new TfmDirSel(this);
    fmTgtDir = new TfmTgtDir(this);
}
