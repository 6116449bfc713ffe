// The grid's state without painting: styles and their precedence, sparse storage, top and current row.
#include <QtTest>

#include "platform/qt/GridState.h"

using namespace kvgrid;

namespace {

// Checks how GridState resolves styles, stores them and keeps its row positions valid, without
// drawing anything. Most style tests set cell, column or row styles built by this helper and read
// the outcome back through Resolve, which merges the layers for one cell. The rest set row counts
// and positions and check how they are limited. Data rows count from 1, and the row count has to
// be set before positions, because those are held within it.
Style Coloured(Color back, Color text, bool bold = false) {
    Style s;
    s.color = back;
    s.parentFont = false;
    s.font.color = text;
    s.font.bold = bold;
    return s;
}

} // namespace

class TestGridState : public QObject {
    Q_OBJECT
private slots:
    // The numbers double as labels: a result of 2/12 shows that the column won both parts. With no
    // layer set, the defaults of white and window text must come out.
    void precedence_data() {
        QTest::addColumn<bool>("cell");
        QTest::addColumn<bool>("col");
        QTest::addColumn<bool>("row");
        QTest::addColumn<int>("back");
        QTest::addColumn<int>("text");
        // each layer has a background and a text colour of its own: cell 1/11, column 2/12, row 3/13
        QTest::newRow("nothing") << false << false << false << int(ColorWhite) << int(ColorWindowText);
        QTest::newRow("row only") << false << false << true << 3 << 13;
        QTest::newRow("column over row") << false << true << true << 2 << 12;
        QTest::newRow("cell over column and row") << true << true << true << 1 << 11;
        QTest::newRow("cell over row") << true << false << true << 1 << 11;
        QTest::newRow("column only") << false << true << false << 2 << 12;
    }
    void precedence() {
        QFETCH(bool, cell);
        QFETCH(bool, col);
        QFETCH(bool, row);
        QFETCH(int, back);
        QFETCH(int, text);
        GridState g;
        g.SetRows(10);
        if (cell) g.CellStyleRef(3, 5) = Coloured(1, 11);
        if (col) g.ColStyleRef(3) = Coloured(2, 12);
        if (row) g.SetRowStyle(5, Coloured(3, 13));
        const ResolvedStyle r = g.Resolve(3, 5);
        QCOMPARE(r.back, back);
        QCOMPARE(r.font.color, text);
        // another column of the same row sees the row only
        QCOMPARE(g.Resolve(2, 5).back, row ? 3 : int(ColorWhite));
    }

    void colourAndFontResolveSeparately() {
        // a column with a font but no colour lets the row's background through
        GridState g;
        g.SetRows(3);
        Style colFont;
        // Only the font is set here; the background stays unset, which is what lets the row's grey
        // through.
        colFont.parentFont = false;
        colFont.font.bold = true;
        g.ColStyleRef(1) = colFont;
        g.SetRowStyle(2, Coloured(0xC0C0C0, 0xFF));
        const ResolvedStyle r = g.Resolve(1, 2);
        QCOMPARE(r.back, 0xC0C0C0);
        QVERIFY(r.ownBack);
        QVERIFY(r.font.bold);
        // The font is taken whole from one layer: the column supplies bold, so the text colour is
        // the column font's default and not the row's 0xFF.
        QCOMPARE(r.font.color, ColorWindowText);
        // Row 3 has the column's font but no layer with a background, so ownBack must be false
        // even though a colour is still resolved.
        QVERIFY(!g.Resolve(1, 3).ownBack);
    }

    void stylesAreSparse() {
        GridState g;
        // Ten million rows with three styles: the counts below must follow the styles set, not the
        // rows the grid has.
        g.SetRows(10'000'000);
        g.SetRowStyle(9'999'999, Coloured(1, 2));
        g.SetRowStyle(3, Coloured(1, 2));
        g.CellStyleRef(3, 9'999'999) = Coloured(4, 5);
        QCOMPARE(g.StyledRowCount(), size_t{2});
        QCOMPARE(g.StyledCellCount(), size_t{1});
        QVERIFY(g.RowStyle(4) == nullptr);
        g.DropCellStyle(3, 9'999'999);
        QCOMPARE(g.StyledCellCount(), size_t{0});
        g.ResetRowStyles();
        QCOMPARE(g.StyledRowCount(), size_t{0});
        // Row 3 was styled above, so white here shows that the reset reaches Resolve as well as
        // the count.
        QCOMPARE(g.Resolve(3, 3).back, ColorWhite);
    }

    // Rows that share a style each keep their own: a row given another style, again or anew, leaves
    // the others as they were.
    void rowsSharingAStyleAreApart() {
        GridState g;
        g.SetRows(10'000);
        for (int64_t row = 1; row <= 5'000; ++row)
            g.SetRowStyle(row, Coloured(1, 2));
        // This row already has the shared style, so it is replaced and not added. Along with the
        // repeat on row 3 the count stays at 5,000, not 5,002.
        g.SetRowStyle(4'097, Coloured(7, 8, true));
        g.SetRowStyle(3, Coloured(1, 2));
        QCOMPARE(g.StyledRowCount(), size_t{5'000});
        QCOMPARE(g.Resolve(1, 4'097).back, Color{7});
        QVERIFY(g.Resolve(1, 4'097).font.bold);
        // Covers the first row, the one set twice, both neighbours of the changed row 4,097, and
        // the last styled row.
        for (int64_t row : {1, 3, 4'096, 4'098, 5'000}) {
            QCOMPARE(g.Resolve(1, row).back, Color{1});
            QVERIFY(!g.Resolve(1, row).font.bold);
        }
        // A row that was never styled and a negative row both give null, so callers may ask
        // without checking the range first.
        QVERIFY(g.RowStyle(5'001) == nullptr);
        QVERIFY(g.RowStyle(-1) == nullptr);
    }

    void cellStylesOfDifferentColumnsAreApart() {
        GridState g;
        g.SetRows(300);
        // Exactly one cell is styled; the lookups below vary the column or the row alone, so a key
        // that mixed the two up or dropped part of the row number could show.
        g.CellStyleRef(3, 256) = Coloured(7, 7);
        QVERIFY(g.CellStyle(3, 256) != nullptr);
        QVERIFY(g.CellStyle(2, 256) == nullptr);
        QVERIFY(g.CellStyle(3, 1) == nullptr);
        QVERIFY(g.CellStyle(3, 257) == nullptr);
    }

    // The wanted row is limited to 1 up to the row count: 101 of 100 gives 100, and 0 gives 1. An
    // empty grid still has its top row at 1.
    void topRow_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<int>("top");
        QTest::newRow("last row on top") << 100 << 100 << 100;
        QTest::newRow("beyond the last") << 100 << 101 << 100;
        QTest::newRow("below 1") << 100 << 0 << 1;
        QTest::newRow("empty grid") << 0 << 5 << 1;
        QTest::newRow("middle") << 100 << 42 << 42;
    }
    void topRow() {
        QFETCH(int, rows);
        QFETCH(int, wanted);
        QFETCH(int, top);
        GridState g;
        g.SetRows(rows);
        g.SetTopRow(wanted);
        QCOMPARE(g.TopRow(), int64_t{top});
        // The return value tells whether the top row moved; a row that was limited on the way in
        // counts as already set.
        QVERIFY(!g.SetTopRow(top)); // setting the row already on top changes nothing
    }

    void shrinkingKeepsTopAndCurrentRowInside() {
        GridState g;
        g.SetRows(50);
        g.SetTopRow(40);
        g.SetCurrentDataRow(45);
        // Both positions, 40 and 45, lie beyond the new count and are pulled back to row 10 by
        // SetRows itself.
        g.SetRows(10);
        QCOMPARE(g.TopRow(), int64_t{10});
        QCOMPARE(g.CurrentDataRow(), int64_t{10});
        g.SetCurrentDataRow(11); // outside: ignored
        QCOMPARE(g.CurrentDataRow(), int64_t{10});
        // Unlike 11, 0 is accepted although rows start at 1.
        g.SetCurrentDataRow(0);
        QCOMPARE(g.CurrentDataRow(), int64_t{0});
    }

    void wholeRows() {
        GridState g;
        // The first 20 pixels hold no data rows and each row takes 14: 132 pixels give 8 rows, and
        // 13 more are still short of a ninth. A height of 10 gives 0, not a negative count.
        QCOMPARE(g.WholeRowsIn(20 + 8 * 14), 8);
        QCOMPARE(g.WholeRowsIn(20 + 8 * 14 + 13), 8);
        QCOMPARE(g.WholeRowsIn(10), 0);
    }
};

// Starts only a QCoreApplication, so tests in this class must not create widgets.
QTEST_GUILESS_MAIN(TestGridState)
#include "tst_GridState.moc"
