// The commands that belong to no page: the help.
#include "mainwindow/MainState.h"
#include "mainwindow/trelitm.h"
#include "platform/qt/Help.h"

// The help document at its contents and index.
void TfmTrelitm::m601Click() {
    kvui::ShowHelp(Main().HelpFile, 0);
}

// The help's own section on how to use it; whether it opened is of no consequence, and nothing is said.
void TfmTrelitm::m602Click() {
    kvui::ShowHelp(Main().HelpFile, HelpOnHelpContext, false);
}
