// Opening files from the directory page: loading a listed file into the file pane of its side, or
// handing it to the desktop's plain text editor or to the application the desktop associates with it;
// and the two commands that open a loaded file the same ways.
#include <QAction>

#include "engine/FuncBox.h"
#include "mainwindow/MainState.h"
#include "mainwindow/PaneLabel.h"
#include "mainwindow/trelitm.h"
#include "platform/core/FileAccess.h"
#include "platform/core/FileTransfer.h"
#include "platform/qt/UserInteraction.h"

namespace {

// The program name the editor commands give; it stands for the desktop's plain text editor.
constexpr const char* kEditor = "notepad.exe";

// What FileAction does, for values outside 0..4 as for 4.
int FileActionSetting() {
    const int a = Engine().Opt.FileAction;
    return a < 0 || a > 4 ? 4 : a;
}

} // namespace

void TfmTrelitm::ExecuteFile(const std::string& fileName, const std::string& params) {
    // a program is never started through a shell: the editor gets the file as its one argument; its
    // callers tell no failure
    if (fileName == kEditor) kvui::Ui().StartEditor(params);
}

void TfmTrelitm::OpenWithAssociated(const std::string& file, const std::string& dir) {
    const std::string path = !file.empty() && file.front() == '/' ? file : fileaccess::Join(dir, file);
    // the desktop reports success before it looks at the file, so a vanished one is told here
    if (!filetransfer::Exists(path) || !kvui::Ui().OpenTarget(path))
        kvui::Ui().Message("Gewählte Datei konnte nicht mit ihrer Mutter-Applikation geöffnet werden",
                           kvui::Icon::Exclamation, kvui::Buttons::Ok);
}

void TfmTrelitm::OpenListedFile(int pane, int64_t rowIndex, int how) {
    std::string dir;
    TFunctionBox::GetEntryDirectory(pane - 1, rowIndex, dir);
    const std::string name(Engine().Dir.DirData.Name(pane - 1, rowIndex));
    switch (how) {
    case 0:
        LoadFileIntoGrid(pane == 1 ? grdFile1 : grdFile2, pane == 1 ? lblFile1 : lblFile2, pane, dir + name);
        break;
    case 1:
        ExecuteFile(kEditor, dir + name);
        break;
    case 2:
        OpenWithAssociated(name, dir);
        break;
    default:
        break;
    }
}

void TfmTrelitm::DirDblClickCell(int pane, int col, int64_t row) {
    if (DirListingRuns() || col != 3 || !IsContentRow(DirGridOf(pane), row)) return;
    const int64_t index = row - 1;
    const int action = FileActionSetting();
    if (action <= 2) {
        OpenListedFile(pane, index, action);
    } else if (action == 3) {
        const std::string name(Engine().Dir.DirData.Name(pane - 1, index));
        if (kvui::Ui().Message(fileaccess::DisplayName(name) + " : Laden für Vergleich?",
                               kvui::Icon::Question, kvui::Buttons::YesNo) == kvui::Answer::Yes)
            OpenListedFile(pane, index, 0);
    }
}

void TfmTrelitm::OpenFocusedFile(int how) {
    if (DirListingRuns()) return;
    const int pane = FocusedDirPane();
    const int64_t index = CurrentFileRowIndex(pane);
    if (index >= 0) OpenListedFile(pane, index, how);
}

void TfmTrelitm::smp1Click() {
    OpenFocusedFile(0);
}

void TfmTrelitm::smp2Click() {
    OpenFocusedFile(1);
}

void TfmTrelitm::smp3Click() {
    OpenFocusedFile(2);
}

void TfmTrelitm::EditLoadedFile(int pane) {
    if (Engine().FileLoaded[pane] != 1) return;
    const std::string f = (pane == 1 ? lblFile1 : lblFile2)->Caption();
    if (FileActionSetting() == 2) {
        const size_t slash = f.rfind('/');
        OpenWithAssociated(f, slash == std::string::npos ? std::string(".") : f.substr(0, slash));
    } else {
        ExecuteFile(kEditor, f);
    }
}

void TfmTrelitm::m301Click() {
    EditLoadedFile(1);
}

void TfmTrelitm::m302Click() {
    EditLoadedFile(2);
}
