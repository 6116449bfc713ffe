// The line commands of the file page: inserting and deleting lines, moving a block of lines from one
// file into the other, F9, Ctrl+Ins and Ctrl+Del in a file grid, and opening the inline editor on a
// line or on a difference message. Lines change only through InsertLines, DeleteLines and
// CopyLineFrom, one call per request or block.
#include <QAction>
#include <QKeyEvent>

#include "dialogs/DelInsWindow.h"
#include "dialogs/InlineEditor.h"
#include "dialogs/MainWindowState.h"
#include "dialogs/MergeWindow.h"
#include "engine/FuncBox.h"
#include "mainwindow/FilePage.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MessageList.h"

// The test for a null or hidden form lets callers use this without first asking whether the editor
// exists or is open.
void FilePage::CloseInlineEditor() {
    // every close passes the form's close hook, which resets the editor
    if (w_.InlEditForm && w_.InlEditForm->isVisible()) w_.InlEditForm->close();
}

void FilePage::FileComparisonStep(bool marksOnly) {
    CloseInlineEditor();
    if (marksOnly) {
        int64_t to1 = 0, to2 = 0;
        TFunctionBox::ClearMarks(to1, to2, true);
    } else {
        TFunctionBox::CompareFiles();
    }
}

void FilePage::m221Click() {
    InsertOrDeleteLines(LineRequest::Insert);
}

void FilePage::m222Click() {
    InsertOrDeleteLines(LineRequest::Delete);
}

// Runs one dialog request over both panes, pane One first. The dialog leaves its request in
// MainWindowState with rows counted from 1, and a row of 0 or less means nothing to do in that
// pane, so one run may change one pane, both or neither.
void FilePage::InsertOrDeleteLines(LineRequest mode) {
    EngineState& e = Engine();
    MainWindowState& m = Main();
    w_.pcMain->setCurrentWidget(w_.tsFile);
    m.InsDelMode = mode;
    // a dialog left without its buttons leaves no request, however it was closed
    if (w_.fmInsDelWindow->ShowModal() != QDialog::Accepted) w_.fmInsDelWindow->ClearInsDelRequest();
    const bool insert = mode == LineRequest::Insert;
    w_.ShowStatus(StatusState::Busy, insert ? StatusCode::InsertingLines : StatusCode::DeletingLines);
    const auto& rows = insert ? m.InsertRow : m.DeleteRow;
    // Closed once, ahead of the loop, when a pane is to change or a comparison may follow. A
    // request that does neither leaves an open editor alone.
    if (rows[Pane::One] >= 1 || rows[Pane::Two] >= 1 || m.RecompareAfter == 1) CloseInlineEditor();
    for (const Pane i : kPanes) {
        const int p = Number(i);
        RowContainer& grid = w_.Grid(FileGrid(p));
        if (insert) {
            if (m.InsertRow[i] <= 0) continue;
            // With InsertRow 5, InsertBefore 2 and InsertAfter 3, this call moves the clicked line
            // from 5 to 7, and the call below then puts three new lines at 8 to 10.
            if (m.InsertBefore[i] > 0)
                TFunctionBox::InsertLines(grid, m.InsertRow[i], true, m.InsertBefore[i], p, false);
            if (m.InsertAfter[i] > 0) {
                // the clicked line has moved down by the lines inserted before it
                m.InsertRow[i] += m.InsertBefore[i];
                TFunctionBox::InsertLines(grid, m.InsertRow[i], false, m.InsertAfter[i], p, false);
            }
        } else {
            if (m.DeleteRow[i] < 1 || m.DeleteCount[i] < 1) continue;
            TFunctionBox::DeleteLines(grid, m.DeleteRow[i], m.DeleteCount[i], p, false);
        }
        w_.SizeGrid(FileGrid(p), true);
        w_.RepaintGrid(FileGrid(p));
        e.FilesCompareCurrent = 0;
    }
    // FilesCompareCurrent is 0 here if a pane was changed above or if an earlier edit had already
    // made the comparison stale, so a comparison can run even when this request changed no line.
    if (m.RecompareAfter == 1 && e.FilesCompareCurrent == 0 && TfmTrelitm::IsOn(w_.m309))
        FileComparisonStep();
    else
        w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
    w_.grdFile1->setFocus(Qt::OtherFocusReason);
}

void FilePage::FileGridKeyDown(int pane, int key, Qt::KeyboardModifiers shift) {
    EngineState& e = Engine();
    kvgrid::GridView* grid = pane == 1 ? w_.grdFile1 : w_.grdFile2;
    const size_t p = static_cast<size_t>(pane);
    if (Main().StatusState == 0) return;
    // F9 does not end the method: control goes on to the tests below and, when no line command
    // applies, to the branch that gives the grid its focus back.
    if (key == Qt::Key_F9 && TfmTrelitm::IsOn(w_.m309)) RepeatFileComparison();
    // Read after F9 has run, because a comparison may insert or remove placeholder lines and so
    // move the rows.
    const int64_t r = grid->State().CurrentDataRow();
    // Rows count from 1 and line indexes from 0, so a LastLineIndex of 9 allows rows 1 to 10.
    const bool lineCommand = (shift & Qt::ControlModifier) && e.FileLoaded[PaneOf(p)] == 1 && r >= 1 &&
                             r <= e.LastLineIndex[PaneOf(p)] + 1;
    if (lineCommand && key == Qt::Key_Insert) {
        CloseInlineEditor();
        w_.ShowStatus(StatusState::Busy, StatusCode::InsertingLines);
        TFunctionBox::InsertLines(w_.Grid(FileGrid(pane)), r, true, 1, pane, false);
    } else if (lineCommand && key == Qt::Key_Delete && grid->State().Rows() > 1) {
        CloseInlineEditor();
        w_.ShowStatus(StatusState::Busy, StatusCode::DeletingLines);
        TFunctionBox::DeleteLines(w_.Grid(FileGrid(pane)), r, 1, pane, false);
    } else {
        grid->setFocus(Qt::OtherFocusReason);
        return;
    }
    w_.SizeGrid(FileGrid(pane), true);
    w_.RepaintGrid(FileGrid(pane));
    e.FilesCompareCurrent = 0;
    w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
    grid->setFocus(Qt::OtherFocusReason);
}

void FilePage::m223Click() {
    w_.pcMain->setCurrentWidget(w_.tsFile);
    if (w_.fmMerge->ShowModal() != QDialog::Accepted) w_.fmMerge->ResetMerge();
    // A start line of 0 or less stands for no request and ends the method while an open editor is
    // still untouched.
    if (Main().MergeFromLine <= 0) return;
    CloseInlineEditor();
    TransferLineBlock();
}

void FilePage::Tool10Click() {
    m223Click();
    w_.grdFile1->setFocus(Qt::OtherFocusReason);
}

// Makes room in the target pane t, then copies n lines of the source pane s into it in one call.
// Inserting and overwriting share that copy and differ only in first and in how many lines are
// added. Line numbers change here, so the caller closes the inline editor beforehand, as m223Click
// does.
void FilePage::TransferLineBlock() {
    EngineState& e = Engine();
    const MainWindowState& m = Main();
    const int s = m.MergeSourcePane == 1 ? 2 : 1;
    const int t = 3 - s;
    const int64_t from = m.MergeFromLine, to = m.MergeToLine, target = m.MergeTargetLine;
    const int64_t linesS = e.LastLineIndex[PaneOf(s)] + 1;
    const int64_t linesT = e.LastLineIndex[PaneOf(t)] + 1;
    // a request that names lines the panes do not have changes nothing
    if (e.FileLoaded[Pane::One] != 1 || e.FileLoaded[Pane::Two] != 1 || from < 1 || from > to ||
        to > linesS || target < 0 || target > linesT || (m.MergeOverwrite == 1 && target < 1))
        return;
    const int64_t n = to - from + 1;

    w_.ShowStatus(StatusState::Busy, StatusCode::TransferringLines);
    RowContainer& gridT = w_.Grid(FileGrid(t));
    int64_t first = target + 1;
    if (m.MergeOverwrite == 0) {
        TFunctionBox::InsertLines(gridT, target, false, n, t, false);
    } else {
        first = target;
        const int64_t after = linesT - target + 1;
        if (after < n) TFunctionBox::InsertLines(gridT, linesT, false, n - after, t, false);
    }
    const FilePane& src = e.FileData[PaneOf(s)];
    FilePane& dst = e.FileData[PaneOf(t)];
    int64_t& longest = e.MaxLineLength[PaneOf(t)];
    dst.CopyLineFrom(src, from - 1, first - 1, n);
    for (int64_t i = first - 1; i < first - 1 + n; ++i)
        longest = std::max(longest, dst.Length(i));
    e.FileEdited[PaneOf(t)] = 1;
    e.FilesCompareCurrent = 0;
    // Must follow the copy, which still reads these lines. The panes s and t differ, so the lines
    // inserted into t have not shifted from.
    if (m.MergeMove == 1) TFunctionBox::DeleteLines(w_.Grid(FileGrid(s)), from, n, s, false);
    for (GridId g : {GridId::File1, GridId::File2}) {
        w_.SizeGrid(g, true);
        w_.RepaintGrid(g);
    }
    e.FilesCompareCurrent = 0;
    if (m.RecompareAfter == 1)
        FileComparisonStep();
    else
        w_.ShowStatus(StatusState::Ready, StatusCode::Ready);
}

void FilePage::FileGridDblClickCell(int pane, int64_t row) {
    const EngineState& e = Engine();
    MainWindowState& m = Main();
    const size_t p = static_cast<size_t>(pane);
    const FilePane& fp = e.FileData[PaneOf(p)];
    // only a line of the pane that has text: an empty line, a placeholder among them, is not opened
    if (e.FileLoaded[PaneOf(p)] != 1 || row < 1 || row > e.LastLineIndex[PaneOf(p)] + 1 || row > fp.Count() ||
        fp.Text(row - 1).empty())
        return;
    // An editor that is already active keeps the line it holds for the other pane; only an
    // inactive one starts afresh.
    if (m.InlEditActive == 0) w_.InlEditForm->ResetEditor();
    m.InlEditSide = static_cast<Flag>(pane);
    m.InlEditLine[PaneOf(pane)] = row;
    w_.InlEditForm->ShowModeless();
}

void FilePage::lstMsgFDblClick() {
    const EngineState& e = Engine();
    MainWindowState& m = Main();
    const std::string message = w_.lstMsgF->SelectedText();
    if (message.empty() || TFunctionBox::FindPos("Doppelklicken", message, false, true, true) <= 0) return;
    if (m.InlEditActive == 0) w_.InlEditForm->ResetEditor();
    m.InlEditSide = 0;
    for (const Pane pane : kPanes)
        m.InlEditLine[pane] = TFunctionBox::ExtractLineNumber(message, Number(pane));
    // both lines must exist in the panes as they are now (lines may have gone since the comparison)
    for (const Pane pane : kPanes) {
        const int64_t line = m.InlEditLine[pane];
        if (e.FileLoaded[pane] != 1 || line < 1 || line - 1 > e.LastLineIndex[pane]) return;
    }
    w_.InlEditForm->ShowModeless();
}
