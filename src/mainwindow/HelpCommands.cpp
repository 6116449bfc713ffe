// The commands that belong to no page: the help and F9 outside the grids.
#include <QKeyEvent>

#include "dialogs/MainWindowState.h"
#include "engine/FuncBox.h"
#include "mainwindow/DirPage.h"
#include "mainwindow/FilePage.h"
#include "mainwindow/MainWindow.h"
#include "platform/qt/Help.h"

// The help document at its contents and index.
void TfmTrelitm::m601Click() {
    kvui::ShowHelp(Main().HelpFile, 0);
}

// The help's own section on how to use it; whether it opened is of no consequence, and nothing is said.
void TfmTrelitm::m602Click() {
    kvui::ShowHelp(Main().HelpFile, HelpOnHelpContext, false);
}

void TfmTrelitm::FormKeyDown(QKeyEvent* key) {
    // the grids and the message lists keep their own F9: only the rest of the window gets here
    if (key->key() != Qt::Key_F9) return;
    if (Engine().DirPageActive == 0)
        files_->RepeatFileComparison();
    else
        dirs_->CompareDirsIfStale();
}
