// Find and replace from the main window: opening the find window, repeating its last step, closing
// it, and the grid operations that a find step asks of the window.
#include <QPushButton>
#include <QTabWidget>

#include "dialogs/FndRepl.h"
#include "engine/FuncBox.h"
#include "engine/ScrollGuard.h"
#include "mainwindow/MainWindow.h"

void TfmTrelitm::CreateFindWindow() {
    FndRpl = new TFndRpl(this);
    FndRpl->runCommand = RunAsCommand;
    FndRpl->onFindNext = [this] { FindNext(); };
}

void TfmTrelitm::CloseFindWindow() {
    if (FndRpl && FndRpl->isVisible()) FndRpl->reject();
}

void TfmTrelitm::m207Click() {
    EngineState& e = Engine();
    const bool dirPage = e.DirPageActive != 0;
    const bool any = dirPage ? (e.Dir.DirLoaded[Pane::One] == 1 || e.Dir.DirLoaded[Pane::Two] == 1)
                             : (e.FileLoaded[Pane::One] == 1 || e.FileLoaded[Pane::Two] == 1);
    if (!any) return;
    e.LastMatchPane = 0;
    e.LastMatchRow = 0;
    e.NextCol = 1;
    e.SearchDone = 1;
    FndRpl->btnFind->setText(QString::fromUtf8(TFndRpl::FindCaption));
    FndRpl->ShowModeless();
}

void TfmTrelitm::FindNext() {
    EngineState& e = Engine();
    if (e.SearchDone == 1 || e.DirPageActive != e.LastSearchPage) {
        m207Click();
        return;
    }
    if (!FndRpl->ValidateSearch(e.LastMode)) return;
    e.SearchStartRow = FndRpl->FindRow;
    e.SearchStartCol = FndRpl->FindCol;
    e.SearchStartPane = FndRpl->FindPane;
    {
        const AutoscrollOff still;
        TFunctionBox::FindText(e.SearchText, e.ReplaceText, e.LastMode, e.SearchIgnoreCase, e.SearchWholeWord,
                               e.SearchScope, FndRpl->FindRow, FndRpl->FindCol, FndRpl->FindPane);
    }
    e.LastSearchPage = e.DirPageActive;
    if (e.SearchDone == 1) FndRpl->btnFind->setText(QString::fromUtf8(TFndRpl::FindCaption));
}

// ---- window services of a find step -----------------------------------------------------------------

void TfmTrelitm::SetCurrentCell(GridId grid, int col, int64_t row) {
    GridOf(grid)->SetCurrentCell(col, row);
}

void TfmTrelitm::SelectCellText(GridId grid, int64_t start, int64_t length) {
    GridOf(grid)->SelectEditorText(start, length);
}

void TfmTrelitm::FocusGrid(GridId grid) {
    // the pages are off while the step is busy, and a disabled grid takes no focus
    pcMain->setEnabled(true);
    activateWindow();
    GridOf(grid)->TakeFocus();
    // the return to ready afterwards leaves the focus here, not where the step began
    savedFocus_ = nullptr;
}
