// Opening files from the directory page: loading a listed file into the file pane of its side, or
// handing it to the desktop's plain text editor or to the application the desktop associates with it;
// and the two commands that open a loaded file the same ways.
#include <QAction>

#include "dialogs/MainWindowState.h"
#include "engine/FuncBox.h"
#include "engine/OpenActions.h"
#include "mainwindow/DirPage.h"
#include "mainwindow/FilePage.h"
#include "mainwindow/MainWindow.h"
#include "platform/core/FileAccess.h"
#include "platform/core/FileTransfer.h"
#include "platform/qt/PaneLabel.h"
#include "platform/qt/UserInteraction.h"

namespace {

// The program name the editor commands give; it stands for the desktop's plain text editor.
constexpr const char* kEditor = "notepad.exe";

// What FileAction does, for values outside 0..4 as for 4.
DoubleClickAction FileActionSetting() {
    const int a = Engine().Opt.FileAction;
    return static_cast<DoubleClickAction>(a < 0 || a > 4 ? 4 : a);
}

} // namespace

void DirPage::ExecuteFile(const std::string& fileName, const std::string& params) {
    // a program is never started through a shell: the editor gets the file as its one argument; its
    // callers tell no failure
    if (fileName == kEditor) kvui::Ui().StartEditor(params);
}

void DirPage::OpenWithAssociated(const std::string& file, const std::string& dir) {
    const std::string path = !file.empty() && file.front() == '/' ? file : fileaccess::Join(dir, file);
    // the desktop reports success before it looks at the file, so a vanished one is told here
    if (!filetransfer::Exists(path) || !kvui::Ui().OpenTarget(path))
        kvui::Ui().Message("Gewählte Datei konnte nicht mit ihrer Mutter-Applikation geöffnet werden",
                           kvui::Icon::Exclamation, kvui::Buttons::Ok);
}

void DirPage::OpenListedFile(int pane, int64_t rowIndex, OpenWith how) {
    std::string dir;
    TFunctionBox::GetEntryDirectory(PaneOf(pane), rowIndex, dir);
    const std::string name(Engine().Dir.DirData.Name(PaneOf(pane), rowIndex));
    switch (how) {
    case OpenWith::Korvane:
        w_.Files().LoadFileIntoGrid(pane == 1 ? w_.grdFile1 : w_.grdFile2,
                                    pane == 1 ? w_.lblFile1 : w_.lblFile2, pane, dir + name);
        break;
    case OpenWith::Editor:
        ExecuteFile(kEditor, dir + name);
        break;
    case OpenWith::Associated:
        OpenWithAssociated(name, dir);
        break;
    }
}

void DirPage::DirDblClickCell(int pane, int col, int64_t row) {
    if (DirListingRuns() || col != 3 || !w_.IsContentRow(DirGridOf(pane), row)) return;
    const int64_t index = row - 1;
    switch (FileActionSetting()) {
    case DoubleClickAction::Load:
        OpenListedFile(pane, index, OpenWith::Korvane);
        break;
    case DoubleClickAction::Editor:
        OpenListedFile(pane, index, OpenWith::Editor);
        break;
    case DoubleClickAction::Associated:
        OpenListedFile(pane, index, OpenWith::Associated);
        break;
    case DoubleClickAction::AskThenLoad: {
        const std::string name(Engine().Dir.DirData.Name(PaneOf(pane), index));
        if (kvui::Ui().Message(fileaccess::DisplayName(name) + " : Laden für Vergleich?",
                               kvui::Icon::Question, kvui::Buttons::YesNo) == kvui::Answer::Yes)
            OpenListedFile(pane, index, OpenWith::Korvane);
        break;
    }
    case DoubleClickAction::Nothing:
        break;
    }
}

void DirPage::OpenFocusedFile(OpenWith how) {
    if (DirListingRuns()) return;
    const int pane = FocusedDirPane();
    const int64_t index = CurrentFileRowIndex(pane);
    if (index >= 0) OpenListedFile(pane, index, how);
}

void DirPage::smp1Click() {
    OpenFocusedFile(OpenWith::Korvane);
}

void DirPage::smp2Click() {
    OpenFocusedFile(OpenWith::Editor);
}

void DirPage::smp3Click() {
    OpenFocusedFile(OpenWith::Associated);
}

void DirPage::EditLoadedFile(int pane) {
    if (Engine().FileLoaded[PaneOf(pane)] != 1) return;
    const std::string f = (pane == 1 ? w_.lblFile1 : w_.lblFile2)->Caption();
    if (FileActionSetting() == DoubleClickAction::Associated) {
        const size_t slash = f.rfind('/');
        OpenWithAssociated(f, slash == std::string::npos ? std::string(".") : f.substr(0, slash));
    } else {
        ExecuteFile(kEditor, f);
    }
}

void DirPage::m301Click() {
    EditLoadedFile(1);
}

void DirPage::m302Click() {
    EditLoadedFile(2);
}
