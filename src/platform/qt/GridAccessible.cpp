/*
 * Presents the grid to assistive technology as a table whose cells and column headings are made on
 * demand. A factory gives each grid view a table interface, which creates cell objects when a
 * reader asks for them, registers them with Qt and drops the oldest beyond a fixed number. Cells
 * store only their position and read text, state and place from the live view, so they hold no
 * copy of the data. Table rows and columns count from 0 and skip hidden columns, while the grid
 * counts from 1, and the table converts between the two. When the current row moves, the
 * announcing function sends selection and focus events for its cell; the factory must be installed
 * before a view's interface is first asked for.
 */
#include "platform/qt/GridAccessible.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <deque>
#include <vector>

#include "platform/qt/GridView.h"

namespace kvgrid {

namespace {

// How many cell interfaces a table keeps before it lets the oldest go: far more than a screen shows,
// few enough that reading a long file never piles them up.
constexpr size_t kCellCacheSize = 512;

class GridTable;

// What both a cell and a column heading are: a child of the table at a row (-1: the heading row) and
// a data column of the grid.
class GridItem : public QAccessibleInterface {
public:
    // Both column numbers are kept: tableCol is the place among the shown columns, dataCol the
    // grid's own number. isValid compares them to notice that columns were shown or hidden since.
    GridItem(GridTable* table, GridView* view, int row, int tableCol, int dataCol)
        : table_(table), view_(view), row_(row), tableCol_(tableCol), dataCol_(dataCol) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }

protected:
    GridTable* table_;
    // Becomes null when the view is destroyed, which the validity check relies on; the table
    // pointer has no such guard, so the table deletes its items before it goes itself.
    QPointer<GridView> view_;
    int row_;
    int tableCol_;
    int dataCol_;
};

class GridHeading final : public GridItem {
public:
    using GridItem::GridItem;
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid()) return {};
        return QString::fromStdString(view_->State().Col(dataCol_).heading);
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }
    QRect rect() const override {
        if (!isValid()) return {};
        // Only the left edge and width are taken from the top row's cell, so the heading follows
        // its column; the vertical place is the heading band at the top of the viewport.
        const QRect cell = view_->CellRect(dataCol_, view_->State().TopRow());
        const QRect r(cell.left(), 0, cell.width(), view_->State().headingHeight);
        return QRect(view_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
};

class GridCell final : public GridItem, public QAccessibleTableCellInterface {
public:
    using GridItem::GridItem;
    // Table row 0 is data row 1. The row is widened before the addition, so the largest int cannot
    // overflow.
    int64_t DataRow() const { return int64_t{row_} + 1; }

    // The cast picks the table cell base out of the two bases; the caller gets a bare void pointer
    // and could not adjust it.
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this)
                                                    : nullptr;
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        QString value;
        switch (t) {
        case QAccessible::Name:
            view_->ShownText(dataCol_, DataRow(), value);
            return value;
        case QAccessible::Description:
            // The row's mark is spoken as a description, apart from the cell's text; without the
            // hook it is empty.
            return view_->onRowMark ? view_->onRowMark(DataRow()) : QString();
        default:
            return {};
        }
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const GridState& st = view_->State();
        s.selectable = true;
        s.focusable = true;
        s.readOnly = st.Mode() != GridMode::Edit || st.Col(dataCol_).readOnly;
        // The grid selects by whole row, so each cell of the current row is selected, but only the
        // one in the focus column can have the focus, and only while the view has it.
        const bool current = DataRow() == st.CurrentDataRow();
        s.selected = current;
        s.focused = current && dataCol_ == view_->FocusCol() && view_->hasFocus();
        const int64_t top = st.TopRow();
        // With top row 10 and 5 whole rows visible, rows 10 to 14 count as on screen and row 15
        // does not. At least one row counts, even in a view too low to show a whole one.
        if (DataRow() < top || DataRow() >= top + std::max(view_->WholeVisibleRows(), 1)) {
            s.invisible = true;
            s.offscreen = true;
        }
        return s;
    }
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = view_->CellRect(dataCol_, DataRow());
        return QRect(view_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return isValid() && DataRow() == view_->State().CurrentDataRow(); }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return tableCol_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;
};

class GridTable final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridTable(GridView* view) : QAccessibleWidget(view, QAccessible::Table) {}
    // Cells and headings are registered with Qt, which owns them, so they are removed by id rather
    // than with delete. They point back to this table and must not outlive it.
    ~GridTable() override {
        for (QAccessible::Id id : std::as_const(ids_))
            QAccessible::deleteAccessibleInterface(id);
        for (QAccessible::Id id : std::as_const(headings_))
            QAccessible::deleteAccessibleInterface(id);
    }

    GridView* View() const { return static_cast<GridView*>(widget()); }

    // The grid's data columns that are shown, in order.
    std::vector<int> Columns() const {
        // Worked out anew on each call, so a column that is hidden or shown changes the table's
        // numbering at once.
        std::vector<int> cols;
        const GridState& st = View()->State();
        for (int c = 1; c <= st.Cols(); ++c)
            if (st.Col(c).visible) cols.push_back(c);
        return cols;
    }
    // With data column 2 of 4 hidden, table column 1 is data column 3. Returns 0, which is no data
    // column, for a number outside the shown ones.
    int DataCol(int tableCol) const {
        const std::vector<int> cols = Columns();
        return tableCol >= 0 && tableCol < static_cast<int>(cols.size()) ? cols[static_cast<size_t>(tableCol)]
                                                                         : 0;
    }
    // The reverse of DataCol: in the same example data column 3 gives 1, and the hidden column 2
    // gives -1.
    int TableCol(int dataCol) const {
        const std::vector<int> cols = Columns();
        const auto it = std::find(cols.begin(), cols.end(), dataCol);
        return it == cols.end() ? -1 : static_cast<int>(it - cols.begin());
    }
    int LiveCells() const { return static_cast<int>(ids_.size()); }

    // Headings are kept by data column and are not limited like the cells, since there is at most
    // one for each column. They are reached through a cell's header list, not as children of the
    // table.
    QAccessibleInterface* Heading(int tableCol) {
        const int dataCol = DataCol(tableCol);
        if (dataCol == 0) return nullptr;
        auto it = headings_.constFind(dataCol);
        if (it != headings_.constEnd()) return QAccessible::accessibleInterface(it.value());
        auto* h = new GridHeading(this, View(), -1, tableCol, dataCol);
        headings_.insert(dataCol, QAccessible::registerAccessibleInterface(h));
        return h;
    }

    // ---- QAccessibleInterface ----------------------------------------------------------------------
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    int childCount() const override {
        // Multiplied in 64 bits and then capped: 1,000,000,000 rows of 4 columns would not fit an
        // int and are reported as INT_MAX.
        return static_cast<int>(std::min<int64_t>(int64_t{rowCount()} * columnCount(), INT_MAX));
    }
    // Children are numbered row by row: with 3 columns, index 7 is row 2, column 1. The test for
    // no columns also keeps the division from failing.
    QAccessibleInterface* child(int index) const override {
        const int cols = columnCount();
        if (index < 0 || cols == 0) return nullptr;
        return cellAt(index / cols, index % cols);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Role and parent are checked first because the cast below is unchecked; a heading has
        // this table as parent too, but another role, and gets -1.
        if (!child || child->role() != QAccessible::Cell || child->parent() != this) return -1;
        const auto* cell = static_cast<const GridCell*>(child);
        return cell->rowIndex() * columnCount() + cell->columnIndex();
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        GridView* v = View();
        const QPoint p = v->viewport()->mapFromGlobal(QPoint(x, y));
        const int64_t row = v->RowAt(p.y());
        // The view answers in data columns, so the result goes through TableCol; a point on no row
        // or on no shown column has no child.
        const int col = TableCol(v->ColAt(p.x()));
        return row > 0 && col >= 0 ? cellAt(static_cast<int>(row - 1), col) : nullptr;
    }
    // The focus cell is where the current row meets the focus column; there is none without a
    // current row or when that column is hidden.
    QAccessibleInterface* focusChild() const override {
        GridView* v = View();
        const int64_t row = v->State().CurrentDataRow();
        const int col = TableCol(v->FocusCol());
        return row > 0 && col >= 0 ? cellAt(static_cast<int>(row - 1), col) : nullptr;
    }

    // ---- QAccessibleTableInterface -----------------------------------------------------------------
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Looks a cell up by its key and makes it only when it is not there, so that repeated
    // questions about one position get the same object. It is const in Qt's interface, though it
    // fills the cache.
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= rowCount()) return nullptr;
        const int dataCol = DataCol(column);
        if (dataCol == 0) return nullptr;
        auto* self = const_cast<GridTable*>(this);
        // The row sits above the low eight bits and the data column in them: row 2, column 3 gives
        // 515. Column numbers must stay below 256, or two cells would share a key.
        const qint64 key = (qint64{row} << 8) | dataCol;
        auto it = ids_.constFind(key);
        // Having an id is not enough, as Qt may no longer know the interface behind it; a new cell
        // is made then.
        if (it != ids_.constEnd())
            if (QAccessibleInterface* known = QAccessible::accessibleInterface(it.value())) return known;
        auto* cell = new GridCell(self, View(), row, column, dataCol);
        self->ids_.insert(key, QAccessible::registerAccessibleInterface(cell));
        // The order is that of creation; finding a cell again does not move it back in the queue.
        self->order_.push_back(key);
        // the oldest cells go: a reader that still holds one finds it gone, never a stale one
        while (self->order_.size() > kCellCacheSize) {
            const qint64 old = self->order_.front();
            self->order_.pop_front();
            const auto gone = self->ids_.find(old);
            if (gone == self->ids_.end()) continue;
            const QAccessible::Id id = gone.value();
            // The entry leaves the table before the interface is deleted, so no lookup can meet an
            // id that is on its way out.
            self->ids_.erase(gone);
            QAccessible::deleteAccessibleInterface(id);
        }
        return cell;
    }
    int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        for (int row : selectedRows())
            for (int c = 0; c < columnCount(); ++c)
                cells.append(cellAt(row, c));
        return cells;
    }
    QString columnDescription(int column) const override {
        const int dataCol = DataCol(column);
        return dataCol == 0 ? QString() : QString::fromStdString(View()->State().Col(dataCol).heading);
    }
    QString rowDescription(int row) const override {
        GridView* v = View();
        return v->onRowMark && row >= 0 && row < rowCount() ? v->onRowMark(int64_t{row} + 1) : QString();
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return View()->State().CurrentDataRow() > 0 ? 1 : 0; }
    int columnCount() const override { return static_cast<int>(Columns().size()); }
    int rowCount() const override {
        // The grid counts rows in 64 bits but the interface in int, so rows past INT_MAX are not
        // offered.
        return static_cast<int>(std::min<int64_t>(View()->State().Rows(), INT_MAX));
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override {
        const int64_t row = View()->State().CurrentDataRow();
        // A current row of 0 means none, and one beyond the capped count has no table row to name.
        if (row <= 0 || row > rowCount()) return {};
        return {static_cast<int>(row - 1)};
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override {
        return int64_t{row} + 1 == View()->State().CurrentDataRow();
    }
    // choosing a row from the screen reader moves the current row there, as a click on it does
    bool selectRow(int row) override {
        if (row < 0 || row >= rowCount()) return false;
        View()->SelectRow(int64_t{row} + 1);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    QHash<qint64, QAccessible::Id> ids_;
    std::deque<qint64> order_;
    QHash<int, QAccessible::Id> headings_;
};

bool GridItem::isValid() const {
    if (!view_) return false;
    const GridState& st = view_->State();
    // The heading's row of -1 passes the row test even in an empty grid. The last test fails once
    // a column to the left is hidden or shown, as the item's table column then stands for another
    // data column.
    return dataCol_ >= 1 && dataCol_ <= st.Cols() && st.Col(dataCol_).visible && row_ < st.Rows() &&
           table_->DataCol(tableCol_) == dataCol_;
}

QAccessibleInterface* GridItem::parent() const {
    return view_ ? table_ : nullptr;
}

QList<QAccessibleInterface*> GridCell::columnHeaderCells() const {
    QAccessibleInterface* h = isValid() ? table_->Heading(tableCol_) : nullptr;
    return h ? QList<QAccessibleInterface*>{h} : QList<QAccessibleInterface*>{};
}

QAccessibleInterface* GridCell::table() const {
    return view_ ? table_ : nullptr;
}

// Null for any other object lets Qt go on to its other factories.
QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (auto* view = qobject_cast<GridView*>(object)) return new GridTable(view);
    return nullptr;
}

GridTable* TableOf(GridView* view) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view);
    // The cast holds only for an interface made by the factory above; the table test turns away
    // the plain widget interface a view has when the factory was not installed in time.
    return iface && iface->tableInterface() ? static_cast<GridTable*>(iface) : nullptr;
}

} // namespace

void InstallGridAccessibility() {
    // The static makes repeated calls harmless: the factory is registered once.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

void AnnounceCurrentRow(GridView* view) {
    // Without a listening client nothing is built, so moving through the grid costs no interfaces.
    if (!QAccessible::isActive()) return;
    GridTable* table = TableOf(view);
    const int64_t row = view->State().CurrentDataRow();
    if (!table || row <= 0 || row > table->rowCount()) return;
    const int col = table->TableCol(view->FocusCol());
    // When the focus column is hidden, the first shown column speaks for the row; with no column
    // shown, cellAt gives null and nothing is announced.
    QAccessibleInterface* cell = table->cellAt(static_cast<int>(row - 1), std::max(col, 0));
    if (!cell) return;
    QAccessibleEvent selection(cell, QAccessible::Selection);
    QAccessible::updateAccessibility(&selection);
    // The selection is reported in any case, the focus only while the view has it, or a reader
    // would be drawn away from the control in use.
    if (view->hasFocus()) {
        QAccessibleEvent focus(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

// Counts the cells the table holds by id, headings left out; asking may itself create the table
// interface, which then starts with none.
int LiveCellCount(GridView* view) {
    GridTable* table = TableOf(view);
    return table ? table->LiveCells() : 0;
}

} // namespace kvgrid
