// The file panes: loading a text file into a pane, editing its lines in the grid, saving it, saving
// the list of differences and closing both panes.
#include <QAction>
#include <QToolButton>
#include <exception>

#include "dialogs/MainWindowState.h"
#include "engine/FuncBox.h"
#include "mainwindow/FilePage.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MessageList.h"
#include "platform/core/AtomicSave.h"
#include "platform/core/FileAccess.h"
#include "platform/qt/FormBase.h"
#include "platform/qt/PaneLabel.h"
#include "platform/qt/TextCodec.h"
#include "platform/qt/UserInteraction.h"

namespace {

using kvui::Answer;
using kvui::Buttons;
using kvui::Icon;

std::string Unavailable(const std::string& name) {
    return fileaccess::DisplayName(name) + " " + kvtext::NotAvailable;
}

std::string OverwriteQuestion(const std::string& name) {
    return fileaccess::DisplayName(name) + "\r\nDatei besteht schon. Überschreiben?";
}

// Whatever kind of thing bears the name counts, not just a regular file, so the overwrite question
// comes for a directory too.
bool Exists(const std::string& name) {
    return fileaccess::Kind(name) != fileaccess::PathKind::Missing;
}

} // namespace

// Loads a file in two stages. Up to the test of the file kind a load can be refused, and the pane
// keeps its old text and label. After that the old content is given up, and the pane ends either
// with the new lines or empty. A readAhead may be null; it saves a second read of a file that was
// already read.
void FilePage::LoadFileIntoGrid(kvgrid::GridView* grid, PaneLabel* label, int pane,
                                const std::string& fileName, TextFileReadAhead* readAhead) {
    EngineState& e = Engine();
    MainWindowState& m = Main();
    w_.pcMain->setCurrentWidget(w_.tsFile);
    const std::string oldCaption = label->Caption();
    // Unsaved edits are settled before a new file is chosen. Yes saves, No goes on without saving,
    // and Cancel or a failed save ends the load here. FileEdited stays 1 after No, so the edits
    // are still there if the file dialog is then cancelled.
    if (e.FileEdited[PaneOf(pane)] == 1 && !SaveFile(label->Caption(), pane, false, true)) return;
    if (fileName == mwtext::NoneChosen) {
        kvui::FileDialogRequest request{kvui::ParseFilter(mwtext::FileFilter), dlgFileType_, dlgFileName_};
        if (!kvui::Ui().OpenFileName(request)) return;
        dlgFileName_ = request.fileName;
        dlgFileType_ = request.typeIndex;
        // The label already shows the new name while the pane still holds the old text, which is
        // why each refusal below puts oldCaption back.
        label->SetCaption(dlgFileName_);
    } else {
        dlgFileName_ = fileName;
    }
    const std::string name = dlgFileName_;
    w_.ShowStatus(StatusState::Busy, SeriesCode(StatusCode::LoadingFile1, pane));
    // taken before the read, so that a change while it reads counts as a change since the load
    const kvsave::DiskState loadedState = kvsave::DiskStateOf(name);
    // one read serves the text test and the lines; an unreadable file has had its message
    TextFileLoad text;
    FileKind kind = FileKind::Text;
    try {
        // The text read ahead is used only if its name matches exactly; otherwise the file is read
        // now.
        kind = readAhead != nullptr && readAhead->FileName() == name ? readAhead->Take(text)
                                                                     : TFunctionBox::ReadTextFile(name, text);
    } catch (...) {
        // a read that fails (memory running out) leaves the pane with the name of what it holds,
        // so that a save cannot write that content over the file that failed to load
        label->SetCaption(oldCaption);
        throw;
    }
    if (kind == FileKind::NotText) {
        w_.ShowStatus(StatusState::Waiting, StatusCode::AnswerMessage);
        if (kvui::Ui().Message("Geladene Datei ist keine Text-Datei\n\rBinärer Vergleich durchführen?",
                               Icon::Question, Buttons::YesNo) == Answer::Yes) {
            // The binary comparison gets the pane and the name through the window state. The file
            // is not loaded as text whatever the answer is, since the kind test below ends the
            // load.
            m.BinaryFilePane = pane;
            m.BinaryFileName = name;
            w_.ShowBinaryComparison();
        }
    }
    // Covers more than NotText: a file that could not be read ends here as well, with the pane
    // unchanged.
    if (kind != FileKind::Text) {
        label->SetCaption(oldCaption);
        w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
        return;
    }

    // the load goes ahead from here: what the inline editor still holds of this pane is dropped now,
    // not when the load might still be refused
    m.InlEditLinePresent[PaneOf(pane)] = 0;
    if (m.StartupDone != 0) CloseInlineEditor();
    // From here until the new lines are stored the pane counts as not loaded, so nothing should
    // treat the old lines as belonging to the new name.
    e.FileLoaded[PaneOf(pane)] = 0;
    label->SetCaption(name);
    int64_t to1 = 0, to2 = 0;
    TFunctionBox::ClearMarks(to1, to2, true);
    w_.ShowStatus(StatusState::Busy, SeriesCode(StatusCode::LoadingFile1, pane));
    e.FileEdited[PaneOf(pane)] = 0;
    // Keeps RepeatFileComparison from starting because of this load; FileCellEdit sets it back to
    // 0 when a line changes.
    e.FilesCompareCurrent = 1;
    e.MaxLineLength[PaneOf(pane)] = 0;
    w_.ResetGrid(grid, GridKind::File);

    int64_t n = -1;
    // The exception is held so that the pane can be emptied first and then passed on unchanged;
    // the caller still learns of the failure.
    std::exception_ptr failed;
    try {
        n = TFunctionBox::StoreFileText(std::move(text), pane);
    } catch (...) {
        failed = std::current_exception();
    }
    // Name and disk state belong together: SaveFile compares both to notice that the file has
    // changed on disk since the pane took it over.
    DiskName[PaneOf(pane)] = name;
    DiskFile[PaneOf(pane)] = loadedState;
    if (failed) {
        // the old content is gone already: the pane is left empty, never half filled under the name
        e.FileLoaded[PaneOf(pane)] = 0;
        e.LastLineIndex[PaneOf(pane)] = -1;
        e.FileData[PaneOf(pane)].Clear();
        w_.ResetGrid(grid, GridKind::File);
        label->SetCaption(mwtext::NoFile);
        DisableFileCommands(pane == 1, pane == 2);
        w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
        std::rethrow_exception(failed);
    }
    // 0 means an empty file and gets its message; a negative result empties the pane in the same
    // way but without one.
    if (n <= 0) {
        e.FileLoaded[PaneOf(pane)] = 0;
        e.LastLineIndex[PaneOf(pane)] = -1;
        e.FileData[PaneOf(pane)].Clear();
        if (n == 0) {
            w_.ShowStatus(StatusState::Waiting, StatusCode::AnswerMessage);
            kvui::Ui().Message("Geladene Datei ist leer", Icon::Stop, Buttons::Ok);
        }
        w_.ResetGrid(grid, GridKind::File);
        label->SetCaption(mwtext::NoFile);
        // the pane is empty now: nothing may be saved, printed or compared from it
        DisableFileCommands(pane == 1, pane == 2);
        w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
        return;
    }
    grid->State().SetRows(n);
    grid->State().SetCols(4);
    grid->StateChanged();
    w_.MarkCurrentRow(grid, 0, 1, true);
    grid->State().SetMode(kvgrid::GridMode::Edit);
    grid->viewport()->update();
    w_.SizeGrid(grid, true);
    EnableFileCommands(pane);
    // These need two files, so the loader turns them on here and not in EnableFileCommands, which
    // sees a single pane. CompTrigger 0 then compares at once, whichever pane was loaded last.
    if (e.FileLoaded[Pane::One] == 1 && e.FileLoaded[Pane::Two] == 1) {
        for (QObject* item : std::initializer_list<QObject*>{w_.m223, w_.Tool10, w_.m309, w_.Tool9})
            TfmTrelitm::SetOn(item, true);
        if (e.Opt.CompTrigger == 0) TFunctionBox::CompareFiles();
    }
    w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
}

void FilePage::EnableFileCommands(int pane) {
    if (pane == 1)
        for (QObject* item : std::initializer_list<QObject*>{w_.m104, w_.m111, w_.Tool5, w_.m301})
            TfmTrelitm::SetOn(item, true);
    else
        for (QObject* item : std::initializer_list<QObject*>{w_.m105, w_.m112, w_.Tool6, w_.m302})
            TfmTrelitm::SetOn(item, true);
    for (QObject* item : std::initializer_list<QObject*>{w_.m106, w_.m107, w_.Tool11, w_.m207})
        TfmTrelitm::SetOn(item, true);
    Engine().SearchDone = 1;
    for (QObject* item : std::initializer_list<QObject*>{w_.m208, w_.m211, w_.m221, w_.m222})
        TfmTrelitm::SetOn(item, true);
}

// The counterpart of EnableFileCommands, stepping from the emptied pane to commands that need both
// panes, then any file, then any content. FileLoaded must already be 0 for an emptied pane, or the
// early returns below leave too much switched on.
void FilePage::DisableFileCommands(bool pane1Empty, bool pane2Empty) {
    const EngineState& e = Engine();
    // a toolbar button that serves the directory page too stays on while its directory twin is on
    auto shared = [](QObject* tool, const QObject* dirTwin) {
        if (!TfmTrelitm::IsOn(dirTwin)) TfmTrelitm::SetOn(tool, false);
    };
    if (pane1Empty) {
        for (QObject* item : std::initializer_list<QObject*>{w_.m104, w_.m111, w_.m301})
            TfmTrelitm::SetOn(item, false);
        shared(w_.Tool5, w_.m811);
    }
    if (pane2Empty) {
        for (QObject* item : std::initializer_list<QObject*>{w_.m105, w_.m112, w_.m302})
            TfmTrelitm::SetOn(item, false);
        shared(w_.Tool6, w_.m812);
    }
    for (QObject* item : std::initializer_list<QObject*>{w_.m223, w_.Tool10, w_.m309, w_.m113, w_.m108})
        TfmTrelitm::SetOn(item, false);
    shared(w_.Tool9, w_.m809);
    if (e.FileLoaded[Pane::One] == 1 || e.FileLoaded[Pane::Two] == 1) return;
    for (QObject* item : std::initializer_list<QObject*>{w_.m106, w_.m107, w_.m221, w_.m222})
        TfmTrelitm::SetOn(item, false);
    shared(w_.Tool11, w_.m807);
    if (e.Dir.DirLoaded[Pane::One] == 1 || e.Dir.DirLoaded[Pane::Two] == 1) return;
    for (QObject* item : std::initializer_list<QObject*>{w_.m207, w_.m208, w_.m211})
        TfmTrelitm::SetOn(item, false);
}

// The result tells the caller whether it may go on, not whether something was written: true after
// a save, after the answer No and when there is nothing to save; false after Cancel, a refused
// overwrite or a failed write. LoadFileIntoGrid and CloseFiles stop on false.
bool FilePage::SaveFile(const std::string& fileName, int pane, bool confirmOverwrite, bool askFirst) {
    EngineState& e = Engine();
    w_.pcMain->setCurrentWidget(w_.tsFile);
    // an empty pane holds nothing to save, and its label's text names no file
    if (e.FileLoaded[PaneOf(pane)] != 1 || fileName == mwtext::NoFile) return true;
    if (askFirst) {
        w_.ShowStatus(StatusState::Waiting, StatusCode::AnswerMessage);
        const Answer a =
            kvui::Ui().Message("Änderungen in Datei absichern?\r\n" + fileaccess::DisplayName(fileName),
                               Icon::Question, Buttons::YesNoCancel);
        if (a != Answer::Yes) {
            w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
            // No lets the caller go on and leaves FileEdited at 1; Cancel, or closing the question
            // in another way, stops it.
            return a == Answer::No;
        }
    }
    if (confirmOverwrite && Exists(fileName)) {
        w_.ShowStatus(StatusState::Waiting, StatusCode::AnswerMessage);
        if (kvui::Ui().Message(OverwriteQuestion(fileName), Icon::Question, Buttons::YesNoCancel) !=
            Answer::Yes) {
            w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
            return false;
        }
    }
    const Pane p = PaneOf(pane);
    // Asked only when saving to the very file the pane was loaded from or last saved to. For
    // another name the recorded disk state says nothing, and confirmOverwrite is the question that
    // fits.
    if (DiskName[p] == fileName && kvsave::DiskStateOf(fileName) != DiskFile[p]) {
        w_.ShowStatus(StatusState::Waiting, StatusCode::AnswerMessage);
        if (kvui::Ui().Message(mwtext::ChangedOnDisk, Icon::Question, Buttons::YesNo) != Answer::Yes) {
            w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
            return false;
        }
    }
    w_.ShowStatus(StatusState::Busy, SeriesCode(StatusCode::SavingFile1, pane));
    const FilePane& fp = e.FileData[PaneOf(pane)];
    // The smaller of the two counts keeps the loop inside the stored lines: a last index of 9 with
    // 8 stored lines writes 8, and a last index of -1 writes none.
    const int64_t count = std::min<int64_t>(e.LastLineIndex[PaneOf(pane)] + 1, fp.Count());
    // the file keeps the line ends it was read with
    const std::string_view lineEnd = fp.CrLf() ? "\r\n" : "\n";
    // The callback hands over the lines one by one and gives up at the first piece the sink
    // refuses, which makes ReplaceFile report a failure. The last line is followed by a line end
    // like the others.
    const bool written = kvsave::ReplaceFile(fileName, [&](const kvsave::Sink& sink) {
        for (int64_t i = 0; i < count; ++i)
            if (!sink(fp.Text(i)) || !sink(lineEnd)) return false;
        return true;
    });
    if (!written) {
        // FileEdited, DiskName and DiskFile stay as they were after a failure, so the edits still
        // count as unsaved and closing asks again.
        w_.ShowMessage(Unavailable(fileName), MessageIcon::Exclamation);
        w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
        return false;
    }
    e.FileEdited[PaneOf(pane)] = 0;
    DiskName[p] = fileName;
    // Taken anew after the write, because the save itself changed the file; with the old state the
    // next save would report a change on disk.
    DiskFile[p] = kvsave::DiskStateOf(fileName);
    w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
    return true;
}

void FilePage::NameLeftOldVersions() {
    // a save that rewrote a file in place and did not finish: its old content is all the user has
    for (const kvsave::LeftOldVersion& left : kvsave::LeftOldVersions()) {
        w_.ShowStatus(StatusState::Waiting, StatusCode::AnswerMessage);
        kvui::Ui().Message(
            "Das Programm wurde beendet, während es " + fileaccess::DisplayName(left.original) +
                " sicherte.\r\nDie alte Fassung liegt in " + fileaccess::DisplayName(left.copy),
            Icon::Exclamation, Buttons::Ok);
        // Forgotten only once the message has been answered, so that the name of the copy is not
        // lost before the user has seen it.
        kvsave::ForgetLeftOldVersion(left);
        w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
    }
}

void FilePage::m106Click() {
    const EngineState& e = Engine();
    // the pane is the one whose grid has the focus; an open cell editor lies inside its grid
    const QWidget* focus = w_.focusWidget();
    // 0 stands for no usable pane: the focus is elsewhere, or in the grid of a pane that holds no
    // file.
    int pane = 0;
    if (focus && (focus == w_.grdFile1 || w_.grdFile1->isAncestorOf(focus)) && e.FileLoaded[Pane::One] == 1)
        pane = 1;
    else if (focus && (focus == w_.grdFile2 || w_.grdFile2->isAncestorOf(focus)) &&
             e.FileLoaded[Pane::Two] == 1)
        pane = 2;
    if (pane == 0) {
        w_.ShowStatus(StatusState::Waiting, StatusCode::AnswerMessage);
        kvui::Ui().Message("Bitte auf die zu sichernde Datei klicken\n\rDann Sichern Als... anwählen",
                           Icon::Exclamation, Buttons::Ok);
        w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
        return;
    }
    PaneLabel* label = pane == 1 ? w_.lblFile1 : w_.lblFile2;
    kvui::FileDialogRequest request{kvui::ParseFilter(mwtext::FileFilter), 6, label->Caption()};
    if (!kvui::Ui().SaveFileName(request)) return;
    std::string name;
    TFunctionBox::AddDefaultExtension(request.fileName, request.typeIndex, name);
    // Asks before overwriting but not whether to save at all, as the user has just chosen the
    // name.
    SaveFile(name, pane, true, false);
}

// Returns false if the user cancels or a save fails, and then both files stay loaded. With quiet
// the content is dropped, but the commands, grids and status line are left as they are.
bool FilePage::CloseFiles(bool quiet) {
    EngineState& e = Engine();
    w_.pcMain->setCurrentWidget(w_.tsFile);
    CloseInlineEditor();
    // the save questions come first, so that a cancelled close leaves the differences as they were
    if (e.FileEdited[Pane::One] == 1 && !SaveFile(w_.lblFile1->Caption(), 1, false, true)) return false;
    // Both questions are settled before anything is cleared. If the first file is saved and the
    // second question is cancelled, the first stays saved and both panes keep their lines.
    if (e.FileEdited[Pane::Two] == 1 && !SaveFile(w_.lblFile2->Caption(), 2, false, true)) return false;
    w_.lstMsgF->Model().Clear();
    w_.ShowStatus(StatusState::Busy, StatusCode::ClosingFiles);
    TFunctionBox::ResetFileState();
    w_.lblFile1->SetCaption(mwtext::NoFile);
    w_.lblFile2->SetCaption(mwtext::NoFile);
    e.FileData[Pane::One].Clear();
    e.FileData[Pane::Two].Clear();
    w_.CloseFindWindow();
    if (quiet) return true;
    // DisableFileCommands reads the loaded state, so it has to follow ResetFileState.
    DisableFileCommands(true, true);
    w_.ResetPageGrids(GridKind::File);
    w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
    return true;
}

void FilePage::SaveFileDiscrepancies(const std::string& title) {
    w_.pcMain->setCurrentWidget(w_.tsFile);
    kvui::FileDialogRequest request{kvui::ParseFilter(mwtext::FileFilter), 1, "File-Discrepancies.txt"};
    if (kvui::Ui().SaveFileName(request)) {
        // a report always gets the extension of a text file, whatever type was chosen
        std::string name;
        TFunctionBox::AddDefaultExtension(request.fileName, 1, name);
        bool go = true;
        if (Exists(name)) {
            w_.ShowStatus(StatusState::Waiting, StatusCode::AnswerMessage);
            // No and Cancel have the same effect here: no report is written, and the status line
            // returns to ready below.
            go = kvui::Ui().Message(OverwriteQuestion(name), Icon::Question, Buttons::YesNoCancel) ==
                 Answer::Yes;
        }
        if (go) {
            w_.ShowStatus(StatusState::Busy, StatusCode::SavingFileDiffs);
            TFunctionBox::WriteFileReport(title, name, w_.lstMsgF->Items());
        }
    }
    w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
}

// ---- editing a line in its grid cell ------------------------------------------------------------------

std::string_view FilePage::FileCellEditBytes(int pane, int64_t row) const {
    const EngineState& e = Engine();
    const FilePane& fp = e.FileData[PaneOf(pane)];
    const int64_t i = row - 1;
    if (e.FileLoaded[PaneOf(pane)] != 1 || i < 0 || i > e.LastLineIndex[PaneOf(pane)] || i >= fp.Count())
        return {};
    // the edit starts from the line as it is, tabs and control characters included
    return fp.Text(i);
}

// Keeps a copy of the line for FileUndoCellEdit. There is one place per pane, so starting the next
// edit in the same pane replaces what was kept.
void FilePage::FileStartCellEdit(int pane, int64_t row) {
    const EngineState& e = Engine();
    MainWindowState& m = Main();
    const FilePane& fp = e.FileData[PaneOf(pane)];
    const int64_t i = row - 1;
    if (i < 0 || i >= fp.Count()) return;
    (pane == 1 ? m.UndoText : m.UndoText2) = std::string(fp.Text(i));
    (pane == 1 ? m.UndoLength : m.UndoLength2) = fp.LengthText(i);
}

void FilePage::FileCellEdit(int pane, int64_t row) {
    EngineState& e = Engine();
    kvgrid::GridView* grid = pane == 1 ? w_.grdFile1 : w_.grdFile2;
    FilePane& fp = e.FileData[PaneOf(pane)];
    const int64_t i = row - 1;
    if (i < 0 || i >= fp.Count()) return;
    // The cell's value is converted to the encoding of the pane, so that an edited line matches
    // the lines around it when SaveFile writes them.
    fp.SetText(i, kvtextcodec::ToText(grid->EditValue(), fp.Encoding()));
    // The maximum only grows here: cutting an 80 long line to 20 leaves it at 80, which is still
    // an upper bound. Finding the exact value would mean going through all the lines.
    e.MaxLineLength[PaneOf(pane)] = std::max(e.MaxLineLength[PaneOf(pane)], fp.Length(i));
    e.FileEdited[PaneOf(pane)] = 1;
    // The differences no longer fit the text; RepeatFileComparison looks at this mark to compare
    // again.
    e.FilesCompareCurrent = 0;
    grid->viewport()->update();
    w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
}

// Puts back the text kept by FileStartCellEdit. The kept text carries no row number, so row must
// be the one that edit started on.
void FilePage::FileUndoCellEdit(int pane, int64_t row) {
    const MainWindowState& m = Main();
    FilePane& fp = Engine().FileData[PaneOf(pane)];
    const int64_t i = row - 1;
    if (i < 0 || i >= fp.Count()) return;
    // the length follows the text it is kept with
    fp.SetText(i, pane == 1 ? m.UndoText : m.UndoText2);
    (pane == 1 ? w_.grdFile1 : w_.grdFile2)->viewport()->update();
}

// ---- commands

void FilePage::m101Click() {
    LoadFileIntoGrid(w_.grdFile1, w_.lblFile1, 1, mwtext::NoneChosen);
}

void FilePage::m102Click() {
    LoadFileIntoGrid(w_.grdFile2, w_.lblFile2, 2, mwtext::NoneChosen);
}

// Saves under the name on the label without asking first; the question about a change on disk can
// still come from SaveFile.
void FilePage::m104Click() {
    SaveFile(w_.lblFile1->Caption(), 1, false, false);
}

void FilePage::m105Click() {
    SaveFile(w_.lblFile2->Caption(), 2, false, false);
}

void FilePage::m108Click() {
    SaveFileDiscrepancies("Vergleiche " + w_.lblFile1->Caption() + " mit " + w_.lblFile2->Caption());
}

// Compares again only if an edit has made the differences stale and both files are still loaded;
// otherwise the call has no effect.
void FilePage::RepeatFileComparison() {
    const EngineState& e = Engine();
    if (e.FilesCompareCurrent == 0 && e.FileLoaded[Pane::One] == 1 && e.FileLoaded[Pane::Two] == 1)
        FileComparisonStep();
}
