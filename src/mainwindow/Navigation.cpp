// Navigation: synchronised scrolling of the two grids of a page, the jump from a difference message
// to its lines, and "Gehe zu Zeile".
#include "dialogs/F5Form.h"
#include "engine/FuncBox.h"
#include "engine/ScrollGuard.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MessageList.h"

void TfmTrelitm::CoupleTopRows(kvgrid::GridView* partner, int loaded1, int loaded2, int64_t oldRow,
                               int64_t newRow) {
    EngineState& e = Engine();
    // every call ends with the guard clear, also the partner's echo that it lets through to here
    struct ClearBusy {
        ~ClearBusy() { Engine().ScrollSyncBusy = 0; }
    } clear;
    if (e.Opt.Autoscroll != 1 || loaded1 != 1 || loaded2 != 1 || e.ScrollSyncBusy != 0) return;
    e.ScrollSyncBusy = 1;
    const int64_t target = partner->State().TopRow() + (newRow - oldRow);
    partner->SetTopRow(std::clamp<int64_t>(target, 1, std::max<int64_t>(partner->State().Rows(), 1)));
}

void TfmTrelitm::lstMsgFClick() {
    const std::string text = lstMsgF->SelectedText();
    if (text.empty()) return;
    const int64_t n1 = TFunctionBox::ExtractLineNumber(text, 1);
    const int64_t n2 = TFunctionBox::ExtractLineNumber(text, 2);
    // each grid goes to its own line; the coupling would undo the offset between them
    const AutoscrollOff still;
    if (n1 > 0) grdFile1->SetTopRow(n1);
    if (n2 > 0) grdFile2->SetTopRow(n2);
}

kvgrid::GridView* TfmTrelitm::PageGrid(int pane) const {
    if (Engine().DirPageActive != 0) return pane == 1 ? grdDir1 : grdDir2;
    return pane == 1 ? grdFile1 : grdFile2;
}

void TfmTrelitm::CreateGoToLine() {
    fmF5 = new TfmF5(this, [this](int pane) { return PageGrid(pane); });
}

void TfmTrelitm::m211Click() {
    const EngineState& e = Engine();
    if (e.FileLoaded[Pane::One] == 1 || e.FileLoaded[Pane::Two] == 1 || e.Dir.DirLoaded[Pane::One] == 1 ||
        e.Dir.DirLoaded[Pane::Two] == 1)
        fmF5->ShowModal();
}
