// The file panes: loading a text file into a pane, editing its lines in the grid, saving it, saving
// the list of differences and closing both panes.
#include <QAction>
#include <QToolButton>

#include "dialogs/MainWindowState.h"
#include "engine/FuncBox.h"
#include "mainwindow/MessageList.h"
#include "mainwindow/trelitm.h"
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

// Whatever is not Missing counts as existing, so the overwrite question is not limited to one kind
// of path.
bool Exists(const std::string& name) {
    return fileaccess::Kind(name) != fileaccess::PathKind::Missing;
}

} // namespace

// Works in two stages. Up to the test of kind the load can still be refused, by a cancelled save
// or dialog or by the file itself, and the pane keeps its lines. After it the old content is given
// up, the new text is stored, and the grid, the commands and, with both panes loaded, the
// comparison follow.
void TfmTrelitm::LoadFileIntoGrid(kvgrid::GridView* grid, PaneLabel* label, int pane,
                                  const std::string& fileName, TextFileReadAhead* readAhead) {
    EngineState& e = Engine();
    MainWindowState& m = Main();
    pcMain->setCurrentWidget(tsFile);
    // Kept because the file dialog sets the label before the file has been read; a refused file
    // puts this caption back.
    const std::string oldCaption = label->Caption();
    // SaveFile returns false for Cancel and for a failed write, and both stop the load. The answer
    // No returns true, so the load goes on and the edits are lost once the new text replaces them.
    if (e.FileEdited[pane] == 1 && !SaveFile(label->Caption(), pane, 0, 1)) return;
    if (fileName == mwtext::NoneChosen) {
        kvui::FileDialogRequest request{kvui::ParseFilter(mwtext::FileFilter), dlgFileType_, dlgFileName_};
        if (!kvui::Ui().OpenFileName(request)) return;
        dlgFileName_ = request.fileName;
        dlgFileType_ = request.typeIndex;
        label->SetCaption(dlgFileName_);
    } else {
        // A name given directly also becomes the dialog's working name, so the next open dialog
        // starts from it.
        dlgFileName_ = fileName;
    }
    const std::string name = dlgFileName_;
    ShowStatus(StatusState::Busy, pane);
    // taken before the read, so that a change while it reads counts as a change since the load
    const kvsave::DiskState loadedState = kvsave::DiskStateOf(name);
    // one read serves the text test and the lines; an unreadable file has had its message
    TextFileLoad text;
    // The text read ahead is taken only if it belongs to this very name; otherwise the file is
    // read here. Kind 0 lets the load go on, 1 means the file is not text, and any other value
    // ends the load without a further message here.
    const int kind = readAhead != nullptr && readAhead->FileName() == name
                         ? readAhead->Take(text)
                         : TFunctionBox::ReadTextFile(name, text);
    if (kind == 1) {
        ShowStatus(StatusState::Waiting, 4);
        if (kvui::Ui().Message("Geladene Datei ist keine Text-Datei\n\rBinärer Vergleich durchführen?",
                               Icon::Question, Buttons::YesNo) == Answer::Yes) {
            // Both fields are set before the window is shown, since they carry the offer to it.
            // Whatever the user answers, the file is not loaded into the text pane.
            m.BinaryFilePane = pane;
            m.BinaryFileName = name;
            ShowBinaryComparison();
        }
    }
    if (kind != 0) {
        label->SetCaption(oldCaption);
        ShowStatus(StatusState::Ready, 0);
        return;
    }

    // the load goes ahead from here: what the inline editor still holds of this pane is dropped now,
    // not when the load might still be refused
    m.InlEditLinePresent[static_cast<size_t>(pane)] = 0;
    if (m.StartupDone != 0) CloseInlineEditor();
    // From here until the new text is stored, SaveFile and FileCellEditBytes treat the pane as
    // empty.
    e.FileLoaded[pane] = 0;
    label->SetCaption(name);
    int64_t to1 = 0, to2 = 0;
    TFunctionBox::ClearMarks(to1, to2, true);
    ShowStatus(StatusState::Busy, pane);
    e.FileEdited[pane] = 0;
    // The value 0 marks a comparison made stale by changed lines; a fresh load is not such a
    // change, so it starts at 1.
    e.FilesCompareCurrent = 1;
    e.MaxLineLength[pane] = 0;
    ResetGrid(grid, 'F');

    // The text is moved into the pane, so it must not be used after this call. The result n is the
    // number of lines, and 0 or less leaves the pane empty.
    const int64_t n = TFunctionBox::StoreFileText(std::move(text), pane);
    m.DiskName[static_cast<size_t>(pane)] = name;
    m.DiskFile[static_cast<size_t>(pane)] = loadedState;
    if (n <= 0) {
        e.FileLoaded[pane] = 0;
        // An index of -1 makes LastLineIndex + 1 come out as 0 lines, which the range tests
        // elsewhere rely on. FileData counts panes from 0, while the flags and sizes beside it
        // count from 1, hence pane - 1 below.
        e.LastLineIndex[pane] = -1;
        e.FileData[static_cast<size_t>(pane - 1)].Clear();
        if (n == 0) {
            ShowStatus(StatusState::Waiting, 4);
            kvui::Ui().Message("Geladene Datei ist leer", Icon::Stop, Buttons::Ok);
        }
        ResetGrid(grid, 'F');
        label->SetCaption(mwtext::NoFile);
        // the pane is empty now: nothing may be saved, printed or compared from it
        DisableFileCommands(pane == 1, pane == 2);
        ShowStatus(StatusState::Ready, 0);
        return;
    }
    // One grid row for each line: row r shows line index r - 1, the conversion that the cell
    // handlers below use.
    grid->State().SetRows(n);
    grid->State().SetCols(4);
    grid->StateChanged();
    MarkCurrentRow(grid, 0, 1, 1);
    grid->State().SetMode(kvgrid::GridMode::Edit);
    grid->viewport()->update();
    SizeGrid(grid, true);
    EnableFileCommands(pane);
    // These commands need two files, so they come on only with the second load. With CompTrigger
    // at 0 the comparison runs at once; otherwise it waits for the user.
    if (e.FileLoaded[1] == 1 && e.FileLoaded[2] == 1) {
        for (QObject* item : std::initializer_list<QObject*>{m223, Tool10, m309, Tool9})
            SetOn(item, true);
        if (e.Opt.CompTrigger == 0) TFunctionBox::CompareFiles();
    }
    ShowStatus(StatusState::Ready, 0);
}

// Turns on the commands of the given pane, then those that need just one loaded file, whichever
// pane it is in.
void TfmTrelitm::EnableFileCommands(int pane) {
    if (pane == 1)
        for (QObject* item : std::initializer_list<QObject*>{m104, m111, Tool5, m301})
            SetOn(item, true);
    else
        for (QObject* item : std::initializer_list<QObject*>{m105, m112, Tool6, m302})
            SetOn(item, true);
    for (QObject* item : std::initializer_list<QObject*>{m106, m107, Tool11, m207})
        SetOn(item, true);
    Engine().SearchDone = 1;
    for (QObject* item : std::initializer_list<QObject*>{m208, m211, m221, m222})
        SetOn(item, true);
}

// Works from the narrowest condition to the widest: the commands of an empty pane, the ones that
// go off in any case, those that need at least one file, and last those that a loaded directory
// also keeps on. It reads FileLoaded, so the caller must have reset the flags first.
void TfmTrelitm::DisableFileCommands(bool pane1Empty, bool pane2Empty) {
    const EngineState& e = Engine();
    // a toolbar button that serves the directory page too stays on while its directory twin is on
    auto shared = [](QObject* tool, const QObject* dirTwin) {
        if (!IsOn(dirTwin)) SetOn(tool, false);
    };
    if (pane1Empty) {
        for (QObject* item : std::initializer_list<QObject*>{m104, m111, m301})
            SetOn(item, false);
        shared(Tool5, m811);
    }
    if (pane2Empty) {
        for (QObject* item : std::initializer_list<QObject*>{m105, m112, m302})
            SetOn(item, false);
        shared(Tool6, m812);
    }
    for (QObject* item : std::initializer_list<QObject*>{m223, Tool10, m309, m113, m108})
        SetOn(item, false);
    shared(Tool9, m809);
    // With pane 1 empty and pane 2 still loaded the method ends here, so m106 and the line
    // commands stay on for pane 2.
    if (e.FileLoaded[1] == 1 || e.FileLoaded[2] == 1) return;
    for (QObject* item : std::initializer_list<QObject*>{m106, m107, m221, m222})
        SetOn(item, false);
    shared(Tool11, m807);
    if (e.Dir.DirLoaded[1] == 1 || e.Dir.DirLoaded[2] == 1) return;
    for (QObject* item : std::initializer_list<QObject*>{m207, m208, m211})
        SetOn(item, false);
}

void TfmTrelitm::ShowBinaryComparison() {
    // raised and activated, so that an open window takes the new offer too
    if (auto* form = qobject_cast<kvui::FormBase*>(fmBinForm.data())) form->ShowModeless();
}

// True means that the caller may go on, not that a file was written: an empty pane and the answer
// No return it too. False means a cancelled or failed save. The questions come in order, whether
// to save, whether to overwrite, whether to replace a file changed on disk, and nothing is written
// before they are settled.
bool TfmTrelitm::SaveFile(const std::string& fileName, int pane, int confirmOverwrite, int askFirst) {
    EngineState& e = Engine();
    pcMain->setCurrentWidget(tsFile);
    // an empty pane holds nothing to save, and its label's text names no file
    if (e.FileLoaded[pane] != 1 || fileName == mwtext::NoFile) return true;
    if (askFirst == 1) {
        ShowStatus(StatusState::Waiting, 4);
        const Answer a =
            kvui::Ui().Message("Änderungen in Datei absichern?\r\n" + fileaccess::DisplayName(fileName),
                               Icon::Question, Buttons::YesNoCancel);
        if (a != Answer::Yes) {
            ShowStatus(StatusState::Ready, 0);
            // No gives true, so a load or close goes on without saving; Cancel gives false and
            // stops it.
            return a == Answer::No;
        }
    }
    if (confirmOverwrite == 1 && Exists(fileName)) {
        ShowStatus(StatusState::Waiting, 4);
        if (kvui::Ui().Message(OverwriteQuestion(fileName), Icon::Question, Buttons::YesNoCancel) !=
            Answer::Yes) {
            ShowStatus(StatusState::Ready, 0);
            return false;
        }
    }
    MainWindowState& m = Main();
    const size_t p = static_cast<size_t>(pane);
    // The state on disk is known only for the name last loaded or saved in this pane, so a save
    // under another name skips this question.
    if (m.DiskName[p] == fileName && kvsave::DiskStateOf(fileName) != m.DiskFile[p]) {
        ShowStatus(StatusState::Waiting, 4);
        if (kvui::Ui().Message(mwtext::ChangedOnDisk, Icon::Question, Buttons::YesNo) != Answer::Yes) {
            ShowStatus(StatusState::Ready, 0);
            return false;
        }
    }
    ShowStatus(StatusState::Busy, pane + 10);
    const FilePane& fp = e.FileData[static_cast<size_t>(pane - 1)];
    // The smaller of the two counts keeps the loop inside the stored lines. A LastLineIndex of 9
    // with 10 stored lines gives 10.
    const int64_t count = std::min<int64_t>(e.LastLineIndex[pane] + 1, fp.Count());
    // the file keeps the line ends it was read with
    const std::string_view lineEnd = fp.CrLf() ? "\r\n" : "\n";
    const bool written = kvsave::ReplaceFile(fileName, [&](const kvsave::Sink& sink) {
        // Each line is followed by a line end, the last one included, so 3 lines are written with
        // 3 line ends. The first failing write ends the loop and reports false to ReplaceFile.
        for (int64_t i = 0; i < count; ++i)
            if (!sink(fp.Text(i)) || !sink(lineEnd)) return false;
        return true;
    });
    // FileEdited and the stored disk state stay as they were, so the edits still count as unsaved
    // and the next load or close asks again.
    if (!written) {
        ShowMessage(Unavailable(fileName), MessageIcon::Exclamation);
        ShowStatus(StatusState::Ready, 0);
        return false;
    }
    e.FileEdited[pane] = 0;
    m.DiskName[p] = fileName;
    // Read again after the write; otherwise the next save under this name would take the program's
    // own write for a change by another program.
    m.DiskFile[p] = kvsave::DiskStateOf(fileName);
    ShowStatus(StatusState::Ready, 0);
    return true;
}

void TfmTrelitm::NameLeftOldVersions() {
    // a save that rewrote a file in place and did not finish: its old content is all the user has
    for (const kvsave::LeftOldVersion& left : kvsave::LeftOldVersions()) {
        ShowStatus(StatusState::Waiting, 4);
        kvui::Ui().Message(
            "Das Programm wurde beendet, während es " + fileaccess::DisplayName(left.original) +
                " sicherte.\r\nDie alte Fassung liegt in " + fileaccess::DisplayName(left.copy),
            Icon::Exclamation, Buttons::Ok);
        // Comes after the message, so that an entry is dropped only once the user has been told
        // where the old content lies.
        kvsave::ForgetLeftOldVersion(left);
        ShowStatus(StatusState::Ready, 0);
    }
}

void TfmTrelitm::m106Click() {
    const EngineState& e = Engine();
    // the pane is the one whose grid has the focus; an open cell editor lies inside its grid
    const QWidget* focus = focusWidget();
    int pane = 0;
    // The focus alone is not enough: a pane without a loaded file leaves pane at 0 and leads to
    // the hint below.
    if (focus && (focus == grdFile1 || grdFile1->isAncestorOf(focus)) && e.FileLoaded[1] == 1)
        pane = 1;
    else if (focus && (focus == grdFile2 || grdFile2->isAncestorOf(focus)) && e.FileLoaded[2] == 1)
        pane = 2;
    if (pane == 0) {
        ShowStatus(StatusState::Waiting, 4);
        kvui::Ui().Message("Bitte auf die zu sichernde Datei klicken\n\rDann Sichern Als... anwählen",
                           Icon::Exclamation, Buttons::Ok);
        ShowStatus(StatusState::Ready, 0);
        return;
    }
    PaneLabel* label = pane == 1 ? lblFile1 : lblFile2;
    kvui::FileDialogRequest request{kvui::ParseFilter(mwtext::FileFilter), 6, label->Caption()};
    if (!kvui::Ui().SaveFileName(request)) return;
    std::string name;
    // The extension is added before SaveFile runs, so its overwrite question is about the name
    // that will really be written.
    TFunctionBox::AddDefaultExtension(request.fileName, request.typeIndex, name);
    // The user has just asked for this save, so only the overwrite question is wanted, not the one
    // whether to save.
    SaveFile(name, pane, 1, 0);
}

// Returns false only while nothing has been cleared yet, so a caller that gets false still has
// both files open. With quiet the data and captions are cleared, but the commands and grids are
// left as they are.
bool TfmTrelitm::CloseFiles(bool quiet) {
    EngineState& e = Engine();
    pcMain->setCurrentWidget(tsFile);
    CloseInlineEditor();
    // the save questions come first, so that a cancelled close leaves the differences as they were
    if (e.FileEdited[1] == 1 && !SaveFile(lblFile1->Caption(), 1, 0, 1)) return false;
    // Cancelling here keeps both panes open even if pane 1 was saved just above; its FileEdited is
    // 0 then, so the next close asks about pane 2 alone.
    if (e.FileEdited[2] == 1 && !SaveFile(lblFile2->Caption(), 2, 0, 1)) return false;
    lstMsgF->Model().Clear();
    ShowStatus(StatusState::Busy, 3);
    TFunctionBox::ResetFileState();
    lblFile1->SetCaption(mwtext::NoFile);
    lblFile2->SetCaption(mwtext::NoFile);
    e.FileData[0].Clear();
    e.FileData[1].Clear();
    CloseFindWindow();
    if (quiet) return true;
    // Must follow ResetFileState, because DisableFileCommands decides by the load flags which
    // shared commands go off.
    DisableFileCommands(true, true);
    for (GridId g : {GridId::File1, GridId::File2})
        ResetGridStyles(g);
    ResetGridRows('F');
    ResetGrid(grdFile1, 'F');
    ResetGrid(grdFile2, 'F');
    ShowStatus(StatusState::Ready, 0);
    return true;
}

void TfmTrelitm::SaveFileDiscrepancies(const std::string& title) {
    pcMain->setCurrentWidget(tsFile);
    kvui::FileDialogRequest request{kvui::ParseFilter(mwtext::FileFilter), 1, "File-Discrepancies.txt"};
    if (kvui::Ui().SaveFileName(request)) {
        // a report always gets the extension of a text file, whatever type was chosen
        std::string name;
        TFunctionBox::AddDefaultExtension(request.fileName, 1, name);
        bool go = true;
        // Tests the name with its extension, which may differ from the one picked in the dialog.
        if (Exists(name)) {
            ShowStatus(StatusState::Waiting, 4);
            go = kvui::Ui().Message(OverwriteQuestion(name), Icon::Question, Buttons::YesNoCancel) ==
                 Answer::Yes;
        }
        if (go) {
            ShowStatus(StatusState::Busy, 29);
            TFunctionBox::WriteFileReport(title, name, lstMsgF->Items());
        }
    }
    // Reached on each path, a cancelled dialog and a refused overwrite included, so the status
    // does not stay at Waiting or Busy.
    ShowStatus(StatusState::Ready, 0);
}

// ---- editing a line in its grid cell ------------------------------------------------------------------

std::string_view TfmTrelitm::FileCellEditBytes(int pane, int64_t row) const {
    const EngineState& e = Engine();
    const FilePane& fp = e.FileData[static_cast<size_t>(pane - 1)];
    const int64_t i = row - 1;
    // Row 0 gives index -1 and an empty result, as does a row past the end. An existing line
    // without text looks the same to the caller. The result is a view that owns no text, so it
    // must be used before the line changes.
    if (e.FileLoaded[pane] != 1 || i < 0 || i > e.LastLineIndex[pane] || i >= fp.Count()) return {};
    // the edit starts from the line as it is, tabs and control characters included
    return fp.Text(i);
}

// Keeps the line's text for FileUndoCellEdit. There is one store for each pane and it holds no row
// number, so starting another edit in the same pane replaces it.
void TfmTrelitm::FileStartCellEdit(int pane, int64_t row) {
    const EngineState& e = Engine();
    MainWindowState& m = Main();
    const FilePane& fp = e.FileData[static_cast<size_t>(pane - 1)];
    const int64_t i = row - 1;
    if (i < 0 || i >= fp.Count()) return;
    (pane == 1 ? m.UndoText : m.UndoText2) = std::string(fp.Text(i));
    (pane == 1 ? m.UndoLength : m.UndoLength2) = fp.LengthText(i);
}

void TfmTrelitm::FileCellEdit(int pane, int64_t row) {
    EngineState& e = Engine();
    kvgrid::GridView* grid = pane == 1 ? grdFile1 : grdFile2;
    FilePane& fp = e.FileData[static_cast<size_t>(pane - 1)];
    const int64_t i = row - 1;
    if (i < 0 || i >= fp.Count()) return;
    // The grid's value is converted with the encoding of this pane, so the edited line matches the
    // rest of its file when it is saved.
    fp.SetText(i, kvtextcodec::ToText(grid->EditValue(), fp.Encoding()));
    // The maximum only grows: with 80 stored, a line of 95 raises it to 95, and shortening that
    // line later leaves it there.
    e.MaxLineLength[pane] = std::max(e.MaxLineLength[pane], fp.Length(i));
    e.FileEdited[pane] = 1;
    e.FilesCompareCurrent = 0;
    grid->viewport()->update();
    ShowStatus(StatusState::Ready, 0);
}

// The row must be the one last given to FileStartCellEdit for this pane, as the kept text is
// written to whatever row is named.
void TfmTrelitm::FileUndoCellEdit(int pane, int64_t row) {
    const MainWindowState& m = Main();
    FilePane& fp = Engine().FileData[static_cast<size_t>(pane - 1)];
    const int64_t i = row - 1;
    if (i < 0 || i >= fp.Count()) return;
    // the length follows the text it is kept with
    fp.SetText(i, pane == 1 ? m.UndoText : m.UndoText2);
    (pane == 1 ? grdFile1 : grdFile2)->viewport()->update();
}
