// What the user does to single files from the directory grids: move, copy, delete and rename the
// file of the current row, the popup menu that offers it, the keys of the grids and of the message
// list, and saving the directory differences.
#include <QAction>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QTabWidget>

#include "dialogs/MainWindowState.h"
#include "dialogs/TgtDirDlg.h"
#include "engine/FuncBox.h"
#include "engine/ScrollGuard.h"
#include "mainwindow/DirPage.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MessageList.h"
#include "platform/core/FileAccess.h"
#include "platform/core/FileTransfer.h"
#include "platform/qt/FileNames.h"
#include "platform/qt/PaneLabel.h"
#include "platform/qt/UserInteraction.h"

namespace {

using fileaccess::Join;
using kvui::Answer;
using kvui::Buttons;
using kvui::Icon;

// Callers of DeleteFromDirGrid pass this constant. Qt::Key_Delete has a different value, so a raw
// key() would be refused there.
constexpr int kVkDelete = 46;

void Stop(const char* text) {
    kvui::Ui().Message(text, Icon::Stop, Buttons::Ok);
}

// A new name that stays a name in the file's own folder.
bool IsPlainName(const std::string& name) {
    // The name is appended to RenameDir, so "sub/x" would move the file to another folder instead
    // of renaming it. "." and ".." stand for directories, and a zero byte would cut the path short
    // in the system call.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

// The focus is often on a child of the grid, such as an open cell editor, hence the ancestor test.
// With the focus elsewhere, for instance in the message list, the result is 0 and the file
// commands do nothing.
int DirPage::FocusedDirPane() const {
    const QWidget* focus = w_.focusWidget();
    if (!focus) return 0;
    if (focus == w_.grdDir1 || w_.grdDir1->isAncestorOf(focus)) return 1;
    if (focus == w_.grdDir2 || w_.grdDir2->isAncestorOf(focus)) return 2;
    return 0;
}

// The common gate of the file commands. Grid rows count from 1 and table entries from 0, so
// current row 5 gives 4. Pane 0 is turned away before it is used as an index.
int64_t DirPage::CurrentFileRowIndex(int pane) const {
    const EngineState& e = Engine();
    if (pane < 1 || e.Dir.DirLoaded[PaneOf(pane)] != 1) return -1;
    const int64_t row = DirGridOf(pane)->State().CurrentDataRow();
    return w_.IsContentRow(DirGridOf(pane), row) ? row - 1 : -1;
}

// The two parts are put together without a separator, so the directory has to end with one.
// rowIndex must come from CurrentFileRowIndex or have passed the same test.
std::string DirPage::RowPath(int pane, int64_t rowIndex) const {
    std::string dir;
    TFunctionBox::GetEntryDirectory(PaneOf(pane), rowIndex, dir);
    return dir + std::string(Engine().Dir.DirData.Name(PaneOf(pane), rowIndex));
}

// Tried in both directions, so it does not matter which pane lists the outer tree and which the
// inner one.
bool DirPage::ListedPathsOverlap() const {
    const EngineState& e = Engine();
    return TFunctionBox::FindPos(e.DirPath[Pane::Two], e.DirPath[Pane::One], false, true, false) > 0 ||
           TFunctionBox::FindPos(e.DirPath[Pane::One], e.DirPath[Pane::Two], false, true, false) > 0;
}

// What to list is decided before the first listing, because ListPane changes DirLoaded. Example: a
// copy from pane 1 into the directory pane 2 lists comes with own false and otherByTarget true, so
// only pane 2 is listed again and pane 1 keeps its place.
void DirPage::RelistAfterChange(int pane, bool own, bool otherByTarget, int64_t topRow) {
    const EngineState& e = Engine();
    const int other = 3 - pane;
    // a pane that is not listed stays empty, whatever path it kept
    const bool relistOther = e.Dir.DirLoaded[PaneOf(other)] == 1 && (otherByTarget || ListedPathsOverlap());
    const bool relistOwn = own && e.Dir.DirLoaded[PaneOf(pane)] == 1;
    // each pane is placed on its own: coupled scrolling would move the other one along
    const AutoscrollOff still;
    struct View {
        int64_t top, current;
    };
    const auto viewOf = [this](int p) {
        const kvgrid::GridState& st = DirGridOf(p)->State();
        return View{st.TopRow(), st.CurrentDataRow()};
    };
    const auto restore = [this](int p, const View& v) {
        kvgrid::GridView* g = DirGridOf(p);
        // The top row is set after the selection, so it holds even if selecting a row scrolled the
        // grid.
        if (g->State().CurrentDataRow() != v.current) g->SelectRow(v.current);
        g->SetTopRow(v.top);
    };
    // Both views are taken before any listing, while the grids still show what the user was
    // looking at.
    const View ownView = viewOf(pane);
    const View otherView = viewOf(other);
    // the new listing's rows hold other files than the marks of the last comparison were made for
    const auto relist = [this, &e](int p) {
        w_.ResetGridStyles(p == 1 ? GridId::Dir1 : GridId::Dir2);
        ListPane(p, e.DirPath[PaneOf(p)]);
    };
    if (relistOwn) relist(pane);
    if (relistOther) relist(other);
    if (relistOwn)
        DirGridOf(pane)->SetTopRow(topRow);
    else
        restore(pane, ownView);
    if (!relistOther) restore(other, otherView);
}

// ---- the popup menu --------------------------------------------------------------------------------------

void DirPage::DirPopupRequested(kvgrid::GridView* grid, const QPoint& pos) {
    if (DirListingRuns() || Main().StatusState == 0) return;
    // the popup acts on the grid and the row it was opened on, as after a left click there
    if (grid->IsEditing()) grid->CommitEdit();
    grid->setFocus(Qt::MouseFocusReason);
    const int64_t row = grid->RowAt(pos.y());
    // A click that hits no data row leaves the current row alone, and the menu then refers to that
    // one.
    if (row >= 1) grid->SelectRow(row);
    // Has to follow the focus and the selection: the entries are switched by the focused pane and
    // its current row.
    mnuPopupPopup();
    w_.mnuPopup->popup(grid->mapToGlobal(pos));
}

void DirPage::mnuPopupPopup() {
    const int pane = FocusedDirPane();
    // With no focused directory grid the pane is 0, the index is -1 and the entries go off.
    const bool on = !DirListingRuns() && CurrentFileRowIndex(pane) >= 0;
    for (QObject* item :
         std::initializer_list<QObject*>{w_.mp0->menuAction(), w_.mp1, w_.mp2, w_.mp3, w_.mp4})
        TfmTrelitm::SetOn(item, on);
}

// ---- delete ----------------------------------------------------------------------------------------------

void DirPage::mp3Click() {
    const int pane = FocusedDirPane();
    // Pane 0 must stop here, since DirGridOf would take it for pane 2.
    if (pane != 0 && Engine().Dir.DirLoaded[PaneOf(pane)] == 1)
        DeleteFromDirGrid(DirGridOf(pane), kVkDelete, pane);
}

void DirPage::DeleteFromDirGrid(kvgrid::GridView* grid, int key, int pane) {
    if (DirListingRuns() || key != kVkDelete) return;
    const int64_t index = CurrentFileRowIndex(pane);
    if (index < 0) return;
    // The path is built while the table still holds the entry; the listing after the deletion
    // replaces that table.
    DeleteFileAfterConfirm(grid, pane, index, RowPath(pane, index));
}

void DirPage::DeleteFileAfterConfirm(kvgrid::GridView* /*grid*/, int pane, int64_t rowIndex,
                                     const std::string& path) {
    EngineState& e = Engine();
    // Closing the box, No and Cancel all count as a refusal: only Yes deletes.
    if (kvui::Ui().Message("Datei löschen?\r\n" + fileaccess::DisplayName(path), Icon::Question,
                           Buttons::YesNoCancel) != Answer::Yes)
        return;
    if (!TFunctionBox::DeleteToRecycleBin(path)) {
        Stop("Löschen konnte nicht durchgeführt werden");
        return;
    }
    // The comparison shown no longer matches the disk, which lets F9 run it again.
    e.DirsCompareCurrent = 0;
    Main().FileOpName = path;
    w_.ShowStatus(StatusState::Busy, StatusCode::DeletingFile);
    // The other pane is listed again only if the two trees overlap, as the file may then have been
    // shown in both.
    RelistAfterChange(pane, true, false, rowIndex);
    w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
}

// ---- move and copy ---------------------------------------------------------------------------------------

void DirPage::mp1Click() {
    TransferFile(true);
}

void DirPage::mp2Click() {
    TransferFile(false);
}

// The checks that can refuse come first: current row, target dialog, same file, existing target.
// Until the transfer itself nothing on disk has changed, so each of them can simply return.
void DirPage::TransferFile(bool move) {
    EngineState& e = Engine();
    MainWindowState& m = Main();
    if (DirListingRuns()) return;
    const int pane = FocusedDirPane();
    const int64_t index = CurrentFileRowIndex(pane);
    if (index < 0) return;
    e.DirDialogPane = pane;
    if (!fmTgtDir || fmTgtDir->ShowModal() != QDialog::Accepted) return;
    const int64_t n = index + 1;
    const std::string src = RowPath(pane, index);
    // The file keeps its name; only the directory changes.
    const std::string dst =
        Join(e.TargetDir[PaneOf(pane)], std::string(e.Dir.DirData.Name(PaneOf(pane), index)));
    const char* failure =
        move ? "Versetzung konnte nicht durchgeführt werden" : "Kopieren konnte nicht durchgeführt werden";

    // onto itself would cost the file: refused before any question
    if (filetransfer::SameFile(src, dst)) {
        Stop(failure);
        return;
    }
    bool replace = false;
    if (filetransfer::Exists(dst)) {
        w_.ShowStatus(StatusState::Waiting, StatusCode::AnswerMessage);
        const Answer a =
            kvui::Ui().Message("Datei besteht schon. Überschreiben?\n\r" + fileaccess::DisplayName(dst),
                               Icon::Question, Buttons::YesNoCancel);
        // Asked after the Yes but before the transfer, so a target in use is reported without
        // starting the operation.
        if (a == Answer::Yes && !filetransfer::Replaceable(dst)) {
            Stop("Datei ist aktiv oder geschützt und kann nicht ersetzt werden");
            w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
            return;
        }
        if (a != Answer::Yes) {
            w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
            return;
        }
        // Only an explicit Yes gets here. If the target did not exist when it was looked for, the
        // transfer is started without leave to replace anything.
        replace = true;
    }
    m.FileOpName = src;
    w_.ShowStatus(StatusState::Busy, move ? StatusCode::MovingFile : StatusCode::CopyingFile);
    const filetransfer::Result r =
        move ? filetransfer::MoveFile(src, dst, replace) : filetransfer::CopyFile(src, dst, replace);
    // On failure the panes are not listed again and the comparison keeps its state.
    if (r != filetransfer::Result::Ok) {
        Stop(r == filetransfer::Result::CannotReplace
                 ? "Datei ist aktiv oder geschützt und kann nicht ersetzt werden"
                 : failure);
        w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
        return;
    }
    e.DirsCompareCurrent = 0;
    const int other = 3 - pane;
    const bool targetInOther =
        TFunctionBox::FindPos(e.DirPath[PaneOf(other)], e.TargetDir[PaneOf(pane)], false, true, false) > 0;
    const bool targetInOwn =
        TFunctionBox::FindPos(e.DirPath[PaneOf(pane)], e.TargetDir[PaneOf(pane)], false, true, false) > 0;
    // A move always changes the pane the file leaves. A copy changes it only when the target lies
    // in its own tree; otherwise the pane stays as it is, with its current row.
    RelistAfterChange(pane, move || targetInOwn, targetInOther, n - 1);
    w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
}

// ---- rename ----------------------------------------------------------------------------------------------

void DirPage::mp4Click() {
    // Only arms the rename; nothing on disk changes here. DirStartCellEdit checks what is stored,
    // and DirEndCellEdit carries it out. For table entry 4 the row kept is 5.
    MainWindowState& m = Main();
    if (DirListingRuns()) return;
    const int pane = FocusedDirPane();
    const int64_t index = CurrentFileRowIndex(pane);
    if (index < 0) return;
    m.RenameMode = 1;
    m.RenamePane = pane;
    m.RenameRow = index + 1;
    TFunctionBox::GetEntryDirectory(PaneOf(pane), index, m.RenameDir);
    // The old path is stored now, because DirCellEdit writes the typed name into the table and the
    // old one could no longer be read from there.
    m.RenameOldPath = m.RenameDir + std::string(Engine().Dir.DirData.Name(PaneOf(pane), index));
}

void DirPage::DirStartCellEdit(int pane, int64_t row, bool& cancel) {
    MainWindowState& m = Main();
    const DirTable& t = Engine().Dir.DirData;
    // armed on one file, the rename never goes to another pane's or row's
    if (m.RenameMode == 1 && (pane != m.RenamePane || row != m.RenameRow)) m.RenameMode = 0;
    // Without a rename armed by mp4Click the edit is cancelled, so cells of the directory grids
    // cannot be changed in any other way.
    if (m.RenameMode != 1 || DirListingRuns() || !w_.IsContentRow(DirGridOf(pane), row)) {
        cancel = true;
        return;
    }
    // Kept for DirUndoCellEdit and for a rename that fails or changes nothing: both put this name
    // back into the table.
    m.UndoText = std::string(t.Name(PaneOf(pane), row - 1));
    m.UndoLength = t.Cell(PaneOf(pane), 1, row - 1);
}

// Changes only the name held in the table, turned from the editor's text into the bytes used for
// file names. The file itself is renamed in DirEndCellEdit.
void DirPage::DirCellEdit(int pane, int64_t row) {
    kvgrid::GridView* grid = DirGridOf(pane);
    if (!w_.IsContentRow(grid, row)) return;
    Engine().Dir.DirData.SetName(PaneOf(pane), row - 1, QFile::encodeName(grid->EditValue()).toStdString());
    grid->viewport()->update();
}

// Puts the saved name back and disarms the rename, so another attempt has to start with mp4Click
// again.
void DirPage::DirUndoCellEdit(int pane, int64_t row) {
    MainWindowState& m = Main();
    if (w_.IsContentRow(DirGridOf(pane), row))
        Engine().Dir.DirData.SetName(PaneOf(pane), row - 1, m.UndoText);
    // the size column is produced from the table, which the edit never changed
    m.RenameMode = 0;
    DirGridOf(pane)->viewport()->update();
}

void DirPage::DirEndCellEdit(int pane, int64_t row) {
    EngineState& e = Engine();
    MainWindowState& m = Main();
    kvgrid::GridView* grid = DirGridOf(pane);
    // Read before the editor is closed, while its text is surely still there.
    const QString typed = grid->EditValue();
    // the rename lists the grid again: the editor is closed first
    grid->CloseEditor();
    if (m.RenameMode != 1 || !w_.IsContentRow(grid, row)) {
        m.RenameMode = 0;
        return;
    }
    // Disarmed before any message box or listing, so no way out of this method leaves a rename
    // pending.
    m.RenameMode = 0;
    const auto showOldName = [&] {
        e.Dir.DirData.SetName(PaneOf(pane), row - 1, m.UndoText);
        grid->viewport()->update();
    };
    // the editor shows the old name decoded: taken back unchanged, it is the old name, whatever
    // bytes the decoding lost
    QString oldShown;
    const bool oldExact = kvui::ExactName(m.UndoText, oldShown);
    const std::string name = QFile::encodeName(typed).toStdString();
    const std::string newPath = m.RenameDir + name;
    // Two ways of having changed nothing: the text is what the editor first showed, or its bytes
    // give the old path. Neither is an error, so no message appears.
    if (typed == oldShown || newPath == m.RenameOldPath) {
        showOldName();
        return;
    }
    // The order matters: the move runs only once the old name is known to be exact and the new one
    // is a plain name. It gets false for replacing, because the user was never asked about
    // overwriting a file.
    const bool done = oldExact && IsPlainName(name) &&
                      filetransfer::MoveFile(m.RenameOldPath, newPath, false) == filetransfer::Result::Ok;
    if (!done) {
        Stop("Umbenennung konnte nicht durchgeführt werden");
        // The table may already hold the typed name from DirCellEdit; without this the grid would
        // show a name the file does not have.
        showOldName();
        return;
    }
    e.DirsCompareCurrent = 0;
    RelistAfterChange(pane, true, false, row);
    w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
}

// Leaving the row drops an armed rename: armed on row 5, it is gone after a step to row 6, even if
// the user comes back.
void DirPage::DirRowChanged(int pane, int64_t oldRow, int64_t newRow) {
    Main().RenameMode = 0;
    w_.MarkCurrentRow(DirGridOf(pane), oldRow, newRow, Engine().Dir.DirLoaded[PaneOf(pane)]);
}

// ---- keys ------------------------------------------------------------------------------------------------

void DirPage::DirKeyDown(int pane, QKeyEvent* key) {
    // While a rename is armed the key belongs to the text being edited and must not delete the
    // file.
    if (key->key() == Qt::Key_Delete && Main().RenameMode == 0)
        DeleteFromDirGrid(DirGridOf(pane), kVkDelete, pane);
    else if (key->key() == Qt::Key_F9 && TfmTrelitm::IsOn(w_.m809))
        CompareDirsIfStale();
}

void DirPage::lstMsgDKeyDown(QKeyEvent* key) {
    // No look at m809 is needed here: CompareDirsIfStale itself checks that both panes are listed
    // and that no listing runs.
    if (key->key() == Qt::Key_F9) CompareDirsIfStale();
}

bool DirPage::IsDirHeading(const std::string& item) {
    // Searching backwards from position 0 can match only at the start, so the word further inside
    // a line does not make it a heading, and an empty item is none either.
    return item.rfind("Vergleiche ", 0) == 0;
}

// ---- the report ------------------------------------------------------------------------------------------

void DirPage::m808Click() {
    if (DirListingRuns()) return;
    w_.pcMain->setCurrentWidget(w_.tsDir);
    kvui::FileDialogRequest request{kvui::ParseFilter(mwtext::FileFilter), 1, "Directory-Discrepancies.txt"};
    if (!kvui::Ui().SaveFileName(request)) return;
    std::string name;
    // The extension is settled before the test for an existing file, so the question concerns the
    // very name that is written.
    TFunctionBox::AddDefaultExtension(request.fileName, 1, name);
    if (filetransfer::Exists(name)) {
        w_.ShowStatus(StatusState::Waiting, StatusCode::AnswerMessage);
        if (kvui::Ui().Message("Datei besteht schon. Überschreiben?\n\r" + fileaccess::DisplayName(name),
                               Icon::Question, Buttons::YesNoCancel) != Answer::Yes) {
            w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
            return;
        }
    }
    w_.ShowStatus(StatusState::Busy, StatusCode::SavingDirDiffs);
    // The report is made from what the page shows, the two captions and the lines of the message
    // list; no new comparison is run for it.
    TFunctionBox::WriteDirReport(w_.lblDir1->Caption(), w_.lblDir2->Caption(), name,
                                 w_.lstMsgD->Items().Texts());
    w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
}
