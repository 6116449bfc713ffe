// The grid as a screen reader reads it: its table of rows and shown columns, each cell's text as
// painted, the row's mark, the current row as selected and focused, and cells that are made only
// when asked for. The events of a moving row go over the accessibility bus: the bus walk hears them.
#include <QAccessible>
#include <QLineEdit>
#include <QtTest>
#include <algorithm>
#include <vector>

#include "platform/qt/GridAccessible.h"
#include "platform/qt/GridView.h"

using namespace kvgrid;

namespace {

struct Fixture {
    GridView view;
    explicit Fixture(int64_t rows) {
        GridState& st = view.State();
        st.SetCols(4);
        st.Col(1).heading = "Zeile";
        st.Col(2).heading = "Länge";
        st.Col(3).heading = "Inhalt";
        st.Col(1).width = 50;
        st.Col(2).width = 50;
        st.Col(3).width = 300;
        st.Col(4).visible = false;
        st.Col(1).readOnly = st.Col(2).readOnly = st.Col(4).readOnly = true;
        st.SetRows(rows);
        view.setAccessibleName(QStringLiteral("Datei 1"));
        view.resize(420, 4 + 20 + 10 * 14);
        view.onCellLoaded = [](int col, int64_t row, QString& v) {
            if (col == 3 && row == 7) return false; // an empty cell
            v = col == 3 ? QStringLiteral("Zeile %1 äöü").arg(row) : QString::number(row * 10 + col);
            if (col == 3 && row == 9) v = QString(1000, QLatin1Char('x'));
            return true;
        };
        view.onRowMark = [](int64_t row) { return row % 2 == 1 ? QStringLiteral("ungleich") : QString(); };
        view.StateChanged();
    }
    QAccessibleInterface* Table() { return QAccessible::queryAccessibleInterface(&view); }
};

} // namespace

class TestGridAccessible : public QObject {
    Q_OBJECT
private slots:
    void readsAsATable() {
        Fixture f(100);
        QAccessibleInterface* t = f.Table();
        QVERIFY(t);
        QCOMPARE(t->role(), QAccessible::Table);
        QCOMPARE(t->text(QAccessible::Name), QStringLiteral("Datei 1"));
        QAccessibleTableInterface* table = t->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 100);
        // the hidden column is no column of the table
        QCOMPARE(table->columnCount(), 3);
        QCOMPARE(t->childCount(), 300);
        const QStringList headings{QStringLiteral("Zeile"), QStringLiteral("Länge"),
                                   QStringLiteral("Inhalt")};
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(table->columnDescription(c), headings[c]);
            QAccessibleInterface* cell = table->cellAt(0, c);
            QVERIFY(cell && cell->tableCellInterface());
            const QList<QAccessibleInterface*> heads = cell->tableCellInterface()->columnHeaderCells();
            QCOMPARE(heads.size(), 1);
            QCOMPARE(heads.front()->role(), QAccessible::ColumnHeader);
            QCOMPARE(heads.front()->text(QAccessible::Name), headings[c]);
        }
        QVERIFY(!table->cellAt(100, 0));
        QVERIFY(!table->cellAt(0, 3));
    }

    void cellsReadAsShown_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("line 3, content, differing") << 2 << 2 << QStringLiteral("Zeile 3 äöü") << "ungleich";
        QTest::newRow("line 4, number, equal") << 3 << 0 << QStringLiteral("41") << "";
        QTest::newRow("line 4, length") << 3 << 1 << QStringLiteral("42") << "";
        QTest::newRow("empty cell") << 6 << 2 << QString() << "ungleich";
        // no more characters than the cell has pixels, as the grid paints it
        QTest::newRow("long line") << 8 << 2 << QString(300, QLatin1Char('x')) << "ungleich";
    }
    void cellsReadAsShown() {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, name);
        QFETCH(QString, description);
        Fixture f(100);
        QAccessibleInterface* cell = f.Table()->tableInterface()->cellAt(row, col);
        QVERIFY(cell);
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(cell->text(QAccessible::Name), name);
        QCOMPARE(cell->text(QAccessible::Description), description);
        QCOMPARE(f.Table()->tableInterface()->rowDescription(row), description);
        QCOMPARE(cell->tableCellInterface()->rowIndex(), row);
        QCOMPARE(cell->tableCellInterface()->columnIndex(), col);
        QCOMPARE(cell->parent(), f.Table());
        QCOMPARE(f.Table()->indexOfChild(cell), row * 3 + col);
        QCOMPARE(f.Table()->child(row * 3 + col), cell);
    }

    void currentRowIsSelectedAndFocused() {
        Fixture f(100);
        f.view.show();
        f.view.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&f.view));
        QAccessibleTableInterface* table = f.Table()->tableInterface();
        QCOMPARE(table->selectedRowCount(), 0);
        f.view.SelectRow(5);
        QCOMPARE(table->selectedRows(), QList<int>{4});
        QVERIFY(table->isRowSelected(4));
        QCOMPARE(table->selectedCellCount(), 3);
        QVERIFY(table->cellAt(4, 0)->state().selected);
        QVERIFY(!table->cellAt(3, 0)->state().selected);
        // the focus is on the content column, the one the keyboard works in
        QVERIFY(table->cellAt(4, 2)->state().focused);
        QVERIFY(!table->cellAt(4, 0)->state().focused);
        QCOMPARE(f.Table()->focusChild(), table->cellAt(4, 2));
        // a screen reader choosing a row moves the current row there
        QVERIFY(table->selectRow(9));
        QCOMPARE(f.view.State().CurrentDataRow(), 10);
    }

    void tabReachesTheGrid() {
        QWidget window;
        auto* before = new QLineEdit(&window);
        auto* grid = new GridView(&window);
        grid->State().SetRows(3);
        auto* after = new QLineEdit(&window);
        after->move(0, 300);
        grid->setGeometry(0, 40, 200, 200);
        window.show();
        before->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(before, Qt::Key_Tab);
        QVERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_Tab);
        QVERIFY(after->hasFocus());
    }

    // reading the visible rows of a long grid makes only the cells asked for, and the cache stays small
    void cellsAreMadeOnDemand() {
        Fixture f(1'000'000);
        QAccessibleTableInterface* table = f.Table()->tableInterface();
        QCOMPARE(table->rowCount(), 1'000'000);
        QCOMPARE(LiveCellCount(&f.view), 0);
        QAccessibleInterface* last = table->cellAt(999'999, 2);
        QCOMPARE(last->text(QAccessible::Name), QStringLiteral("Zeile 1000000 äöü"));
        QCOMPARE(LiveCellCount(&f.view), 1);
        // the same cell is the same interface while it is kept
        QCOMPARE(table->cellAt(999'999, 2), last);
        const QAccessible::Id id = QAccessible::uniqueId(last);
        for (int r = 0; r < 5000; ++r)
            QVERIFY(table->cellAt(r, r % 3));
        QVERIFY(LiveCellCount(&f.view) <= 1024);
        // a cell let go is gone from the registry too: its id names nothing stale
        QVERIFY(!QAccessible::accessibleInterface(id));
    }

    // rows that are gone leave their cells invalid, not reading another row's text
    void shrinkingInvalidatesCells() {
        Fixture f(100);
        QAccessibleInterface* cell = f.Table()->tableInterface()->cellAt(80, 2);
        QVERIFY(cell->isValid());
        f.view.State().SetRows(50);
        f.view.StateChanged();
        QVERIFY(!cell->isValid());
        QCOMPARE(cell->text(QAccessible::Name), QString());
        QCOMPARE(f.Table()->tableInterface()->rowCount(), 50);
    }
};

QTEST_MAIN(TestGridAccessible)
#include "tst_GridAccessible.moc"
