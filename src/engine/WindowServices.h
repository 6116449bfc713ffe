#pragma once
// What the engine needs of the main window. The main window implements this interface; a batch run
// has no such object, and that absence is what switches the engine to its windowless behaviour.
#include <cstdint>
#include <string>

#include "engine/GridColour.h"
#include "engine/MessageStore.h"
#include "engine/Pane.h"
#include "engine/StatusCode.h"

// The four grids, numbered as the per-grid colour variables index them.
enum class GridId : int { File1 = 0, File2 = 1, Dir1 = 2, Dir2 = 3 };
inline GridId FileGrid(int pane) {
    return pane == 1 ? GridId::File1 : GridId::File2;
}
inline GridId DirGrid(int pane) {
    return pane == 1 ? GridId::Dir1 : GridId::Dir2;
}
inline GridId FileGrid(Pane pane) {
    return FileGrid(Number(pane));
}
inline GridId DirGrid(Pane pane) {
    return DirGrid(Number(pane));
}

enum class MessageList : int { Files = 0, Dirs = 1 };

// The menu commands that the comparisons switch on and off.
enum class DiffCommand : int {
    SaveFileDiffs,  // m108 "Differenzen sichern ..."
    PrintFileDiffs, // m113 "Differenzen drucken ..."
    SaveDirDiffs,   // m808 "Differenzen sichern ..."
    PrintDirDiffs,  // m813 "&Differenzen drucken ..."
};

enum class MessageIcon : int { None, Stop, Exclamation, Question, Information };

// The two grid properties that inserting and deleting lines keep in step with the table.
class RowContainer {
public:
    virtual ~RowContainer() = default;
    virtual int64_t Rows() const = 0;
    virtual void SetRows(int64_t rows) = 0;
    virtual int64_t CurrentDataRow() const = 0; // 1-based, 0 when there is none
    virtual void SetCurrentDataRow(int64_t row) = 0;
};

// A row container without a window, for batch runs and tests.
class PlainRowContainer final : public RowContainer {
public:
    int64_t Rows() const override { return rows_; }
    void SetRows(int64_t rows) override { rows_ = rows; }
    int64_t CurrentDataRow() const override { return current_; }
    void SetCurrentDataRow(int64_t row) override { current_ = row; }

private:
    int64_t rows_ = 0;
    int64_t current_ = 0;
};

class WindowServices {
public:
    virtual ~WindowServices() = default;

    virtual void ShowStatus(StatusState state, StatusCode code) = 0;

    virtual RowContainer& Grid(GridId grid) = 0;
    // Mode 1 a cell, 2 a whole row, 3 a whole column; kind 0..6 a colour kind, 11 the saved colours.
    virtual void SetGridColour(GridId grid, int col, int64_t row, ColourMode mode, ColourKind kind) = 0;
    virtual void ResetGridStyles(GridId grid) = 0; // all row and cell styles
    virtual void SizeGrid(GridId grid, bool fitRows) = 0;
    virtual void SetTopRow(GridId grid, int64_t row) = 0; // setting the row already on top does nothing
    virtual void RepaintGrid(GridId grid) = 0;

    virtual void ClearMessages(MessageList list) = 0;
    virtual void AppendMessage(MessageList list, const std::string& text) = 0;
    // A difference message, which a long list may keep as its numbers and show as its text.
    virtual void AppendDifference(MessageList list, MessageStore::Kind kind, int64_t row1, int64_t row2) {
        AppendMessage(list, MessageStore::DifferenceText(kind, row1, row2));
    }
    virtual void EnableCommand(DiffCommand command, bool enabled) = 0;

    // A message box captioned "Korvane Programm-Meldung" with an OK button; text in UTF-8.
    virtual void ShowMessage(const std::string& text, MessageIcon icon) = 0;

    // Runs pending window messages without user input, between the directories of a walk.
    virtual void ProcessPendingMessages() = 0;

    // The desktop's trash; true only when the file really went there.
    virtual bool MoveToTrash(const std::string& path) = 0;
    // Opens a document or a web address with the desktop's handler; false when that failed.
    virtual bool OpenTarget(const std::string& target) = 0;

    // What a find step needs of a grid; a window without grids does nothing.
    // Makes a cell current; a new row is reported as a row change, so the highlight follows.
    virtual void SetCurrentCell(GridId, int /*col*/, int64_t /*row*/) {}
    // Selects characters of the current cell (start counted from 0) in the grid's in-place editor,
    // opening the editor where the grid allows an edit of the cell.
    virtual void SelectCellText(GridId, int64_t /*start*/, int64_t /*length*/) {}
    // Enables the pages and gives the grid the input focus, which the status line's return to ready
    // then leaves there.
    virtual void FocusGrid(GridId) {}
};
