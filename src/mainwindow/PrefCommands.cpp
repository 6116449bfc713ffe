// The commands that open the preferences form, and the interactive comparison of a page.
#include <QTabWidget>

#include "dialogs/MainWindowState.h"
#include "dialogs/Pref.h"
#include "engine/FuncBox.h"
#include "mainwindow/FilePage.h"
#include "mainwindow/MainWindow.h"

void TfmTrelitm::m401Click() {
    ShowPreferences(PrefPurpose::Settings);
}

void TfmTrelitm::m309Click() {
    ShowPreferences(PrefPurpose::CompareFiles);
}

void TfmTrelitm::m809Click() {
    ShowPreferences(PrefPurpose::CompareDirs);
}

void TfmTrelitm::ShowPreferences(PrefPurpose purpose) {
    Main().PrefMode = purpose;
    fmPref->ShowModal();
    // changed display options take effect at once, and the loaded grids are drawn anew
    ArrangeControls();
    const EngineState& e = Engine();
    const std::pair<GridId, bool> grids[] = {{GridId::File1, e.FileLoaded[Pane::One] == 1},
                                             {GridId::File2, e.FileLoaded[Pane::Two] == 1},
                                             {GridId::Dir1, e.Dir.DirLoaded[Pane::One] == 1},
                                             {GridId::Dir2, e.Dir.DirLoaded[Pane::Two] == 1}};
    for (const auto& [grid, loaded] : grids)
        if (loaded) RepaintGrid(grid);
}

void TfmTrelitm::ComparePage(MessageList page) {
    if (page == MessageList::Files) {
        pcMain->setCurrentWidget(tsFile);
        files_->FileComparisonStep();
    } else {
        pcMain->setCurrentWidget(tsDir);
        TFunctionBox::CompareDirectories(MessageList::Dirs);
    }
}
