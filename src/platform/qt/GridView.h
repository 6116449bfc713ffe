#pragma once
// The grid on the screen: paints the rows of its GridState that are visible and asks for every
// visible cell through onCellLoaded, so it never stores a cell value. The cost of a paint depends on
// the visible rows only, not on the row count.
//
// In edit mode the one column that is not read-only can be edited in place: a click on the current
// cell, F2, Enter or a typed character opens a line editor over the cell. Every change is reported
// (onCellEdit), Esc reports an undo, Enter or leaving the cell the end of the edit.
#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>
#include <functional>
#include <string_view>

#include "platform/core/TextEncoding.h"
#include "platform/qt/GridState.h"
#include "platform/qt/SingleLineEditor.h"

namespace kvgrid {

class GridView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);
    ~GridView() override;

    GridState& State() { return state_; }
    const GridState& State() const { return state_; }

    // The value of a cell; false leaves the cell empty.
    std::function<bool(int col, int64_t row, QString& value)> onCellLoaded;
    // The text an edit of the cell starts from; without it, the shown value.
    std::function<QString(int col, int64_t row)> onCellEditText;
    // Or, taking precedence, the bytes it starts from, asked for again whenever the editor
    // reads characters it has not read yet (a long line is read only as far as it is shown until the
    // first change).
    std::function<std::string_view(int col, int64_t row)> onCellEditBytes;
    // The encoding of those bytes; Windows-1252 when not given.
    std::function<textenc::Encoding(int col, int64_t row)> onCellEditEncoding;
    std::function<void(int col, int64_t row, bool& cancel)> onStartCellEdit;
    std::function<void(int col, int64_t row, bool byUser)> onCellEdit;
    std::function<void(int col, int64_t row, bool byUser, bool& cancel)> onUndoCellEdit;
    std::function<void(int col, int64_t row, bool& cancel)> onEndCellEdit;
    std::function<void(int64_t oldRow, int64_t newRow)> onRowChanged;
    std::function<void(int64_t oldTop, int64_t newTop)> onTopLeftChanged;
    std::function<void(int col, int64_t row)> onDblClickCell;
    // What marks a row, in words for screen readers ("ungleich"); empty for none.
    std::function<QString(int64_t row)> onRowMark;
    // Runs before the grid handles the key itself; the grid goes on with the key afterwards.
    std::function<void(QKeyEvent* event)> onKeyDown;
    // Keys that an open cell editor hands to the grid (and so to onKeyDown) instead of keeping them.
    std::function<bool(const QKeyEvent& key)> editorPassesKey;

    // To be called after rows, columns or layout of the state were changed directly.
    void StateChanged();
    // Moves the given row to the top and reports it through onTopLeftChanged when it changed.
    void SetTopRow(int64_t row);
    // Makes the row the current row as a left click on it does (onRowChanged when it changed).
    void SelectRow(int64_t row) { MoveCurrentRow(row); }
    // Paints at once, without waiting for the event loop.
    void RepaintNow();

    bool IsEditing() const { return editCol_ != 0; }
    int EditCol() const { return editCol_; }
    int64_t EditRow() const { return editRow_; }
    // The current text of the open editor.
    QString EditValue() const;
    // Opens the editor on the cell; typed text is inserted at the end as a keystroke would be.
    bool StartEdit(int col, int64_t row, const QString& typed = {});
    // Ends the edit as Enter does (onEndCellEdit may keep it open).
    void CommitEdit();
    // Undoes the edit as Esc does.
    void UndoEdit();
    // Closes the editor without any event, for a grid that is being reset.
    void CloseEditor();
    SingleLineEditor* Editor() const { return editor_; }

    // Makes the cell current: an edit of another cell ends first, and a new row is reported through
    // onRowChanged and scrolled into view.
    void SetCurrentCell(int col, int64_t row);
    int CurrentCol() const { return currentCol_; }
    // Selects characters (start counted from 0) of the current cell in the in-place editor, opening
    // it on the cell first; nothing when the cell cannot be edited.
    void SelectEditorText(int64_t start, int64_t length);
    // Gives the input focus to the open editor, or else to the grid.
    void TakeFocus();

    // The text the grid shows in a cell, as it paints it; false when the cell is empty.
    bool ShownText(int col, int64_t row, QString& text) const;
    // The column the keyboard works in: the one made current, else the editable one, else the last shown.
    int FocusCol() const;

    // Geometry in viewport coordinates.
    QRect CellRect(int col, int64_t row) const;
    int64_t RowAt(int y) const; // 0 outside the data rows
    int ColAt(int x) const;     // 0 outside the columns
    int WholeVisibleRows() const;
    // The first column that can be edited, 0 when there is none.
    int EditableCol() const;

    // The number of cell values asked for since construction (for the benchmarks and tests).
    uint64_t CellLoadCount() const { return cellLoads_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateScrollBar();
    void MoveCurrentRow(int64_t row);
    void EnsureVisible(int64_t row);
    void PlaceEditor();
    int ColLeft(int col) const;
    const QFont& FontFor(const Font& font);

    GridState state_;
    SingleLineEditor* editor_ = nullptr;
    int editCol_ = 0;
    int currentCol_ = 0; // the column made current by SetCurrentCell; 0: the editable column
    int64_t editRow_ = 0;
    bool editStartedByPress_ = false;
    bool editChanged_ = false;
    bool suppressEditSignal_ = false;
    bool syncingScrollBar_ = false;
    uint64_t cellLoads_ = 0;
    QHash<QString, QFont> fonts_;
};

} // namespace kvgrid
