// The dialog forms are created once, with the main window and before the command-line files open, in
// the order of start-up: about box, go to line, binary comparison, find and replace, directory
// selection, target directory, memory overview, preferences, inline editor, insert and delete lines,
// text-block transfer. Each lives until the window goes.
#include "dialogs/Pref.h"
#include "mainwindow/DirPage.h"
#include "mainwindow/MainWindow.h"

// ---- printing and small windows: about box / binary comparison / memory overview ----------------
#include "dialogs/MemForm.h"
#include "dialogs/about.h"
#include "dialogs/binfo.h"

#include "dialogs/DelInsWindow.h"
#include "dialogs/InlineEditor.h"
#include "dialogs/MergeWindow.h"

void TfmTrelitm::CreateDialogForms() {
    // ---- printing and small windows: about box ------------------------------------------------------
    fmAbout = new TfmAbout(this);

    // ---- navigation and find: go to line -------------------------------------------------------------
    CreateGoToLine();

    // ---- printing and small windows: binary comparison -----------------------------------------------
    fmBinForm = new TfmBinForm(this);

    // ---- navigation and find: find and replace -------------------------------------------------------
    CreateFindWindow();

    // ---- directory page: directory selection and target directory -----------------------------------
    dirs_->CreateDirDialogs();

    // ---- printing and small windows: memory overview -------------------------------------------------
    fmMemForm = new TfmMemForm(this);

    // ---- preferences ---------------------------------------------------------------------------------
    fmPref = new TfmPref(*this);

    // ---- line editing: inline editor, insert and delete lines, text-block transfer -------------------
    InlEditForm = new TInlEditForm(*this);
    fmInsDelWindow = new TfmInsDelWindow(*this);
    fmMerge = new TfmMerge(*this);
}
