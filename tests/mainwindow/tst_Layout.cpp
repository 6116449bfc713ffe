// The window's layout arithmetic, for both arrangements, with and without the toolbar.
#include <QtTest>

#include "mainwindow/Layout.h"

using layout::Box;

// Feeds fixed window sizes to the layout functions and compares the boxes they return with exact
// pixels. No window is created. Boxes are given as left, top, width and height, and the two flags
// of ArrangePage are stacked panes and toolbar.
class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void nearestRoundsHalvesToEven_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("n");
        // A half goes to the even neighbour, so 0.5 gives 0 while 1.5 and 2.5 both give 2. Plain
        // rounding up would give 1, 2 and 3 and shift boxes by a pixel.
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("599.98") << 599.98 << 600;
        QTest::newRow("-0.5") << -0.5 << 0;
    }
    void nearestRoundsHalvesToEven() {
        QFETCH(double, x);
        QFETCH(int, n);
        QCOMPARE(layout::Nearest(x), n);
    }

    void stackedWithToolbarAtSmallestSize() {
        const layout::PagePlacement p = layout::ArrangePage(653, 565, true, true);
        QCOMPARE(p.label1, (Box{8, 0, 600, 13}));
        // The grid ends at 17 + 136 = 153, nine pixels above the next label at 162; the second
        // grid keeps the same distance to the message label.
        QCOMPARE(p.grid1, (Box{8, 17, 600, 136}));
        QCOMPARE(p.label2, (Box{8, 162, 600, 13}));
        QCOMPARE(p.grid2, (Box{8, 179, 600, 136}));
        QCOMPARE(p.msgLabel, (Box{8, 324, 600, 13}));
        QCOMPARE(p.msgList, (Box{8, 341, 600, 120}));
    }

    void sideBySideAtSmallestSize_data() {
        QTest::addColumn<bool>("toolbar");
        QTest::addColumn<int>("gridHeight");
        QTest::addColumn<int>("msgLabelTop");
        QTest::addColumn<int>("msgListTop");
        QTest::newRow("with toolbar") << true << 285 << 324 << 341;
        QTest::newRow("without toolbar") << false << 298 << 338 << 356;
    }
    void sideBySideAtSmallestSize() {
        QFETCH(bool, toolbar);
        QFETCH(int, gridHeight);
        QFETCH(int, msgLabelTop);
        QFETCH(int, msgListTop);
        const layout::PagePlacement p = layout::ArrangePage(653, 565, false, toolbar);
        QCOMPARE(p.grid1, (Box{8, 17, 300, gridHeight}));
        // The second pane starts 8 pixels after the first one ends: 8 + 300 + 8 = 316.
        QCOMPARE(p.label2, (Box{316, 0, 300, 13}));
        QCOMPARE(p.grid2, (Box{316, 17, 300, gridHeight}));
        QCOMPARE(p.msgLabel, (Box{8, msgLabelTop, 600, 13}));
        QCOMPARE(p.msgList, (Box{8, msgListTop, 600, 120}));
    }

    void stackedWithoutToolbarGivesThePanesMoreHeight() {
        const layout::PagePlacement p = layout::ArrangePage(653, 565, true, false);
        QCOMPARE(p.grid1, (Box{8, 17, 600, 142}));
        // The second pane stays where it is with the toolbar; its grid grows from 136 to 142 and
        // the messages move down.
        QCOMPARE(p.label2.top, 162);
        QCOMPARE(p.grid2.top, 179);
        QCOMPARE(p.msgLabel.top, 338);
        QCOMPARE(p.msgList.top, 356);
    }

    void sizeGrid_data() {
        QTest::addColumn<bool>("stack");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<bool>("fit");
        QTest::addColumn<int>("height");
        QTest::addColumn<qint64>("rowsAfter");
        // Without fitting, the row count is replaced by what the height holds, here 19 by 8. With
        // fitting, the rows stay and the height shrinks for a short file. The heights all come to
        // 14 per row plus 24: 3 rows give 66, 8 give 136, 18 give 276.
        QTest::newRow("empty stacked grid shows 8 rows") << true << qint64{19} << false << 136 << qint64{8};
        QTest::newRow("three-line file gets a short grid") << true << qint64{3} << true << 66 << qint64{3};
        QTest::newRow("long file keeps its rows") << true << qint64{5000} << true << 136 << qint64{5000};
        QTest::newRow("side by side fits 18 rows") << false << qint64{8} << false << 276 << qint64{18};
    }
    void sizeGrid() {
        QFETCH(bool, stack);
        QFETCH(qint64, rows);
        QFETCH(bool, fit);
        QFETCH(int, height);
        QFETCH(qint64, rowsAfter);
        const layout::GridSizing g = layout::SizeGrid(653, 565, stack, true, rows, fit, 50, 50);
        QCOMPARE(g.width, stack ? 600 : 300);
        // The two last arguments, 50 each, are taken off the grid's width.
        QCOMPARE(g.contentWidth, g.width - 100);
        QCOMPARE(g.height, height);
        QCOMPARE(g.rows, int64_t{rowsAfter});
    }

    void toolbarButtons() {
        const layout::ToolbarPlacement t = layout::ArrangeToolbar(645);
        QCOMPARE(t.buttonWidth, 25);
        QCOMPARE(t.left[0], 0);
        QCOMPARE(t.left[7], 175);  // ToolN1
        // The right group is counted inward from the edge: 645 - 25 = 620 for index 0, and 645 - 8
        // * 25 = 445 for index 7.
        QCOMPARE(t.right[0], 620); // Tool12 ends at the right edge
        QCOMPARE(t.right[6], 470); // Tool7
        QCOMPARE(t.right[7], 445); // ToolN2
    }
};

// Arithmetic needs no GUI application, so the test also runs without a display.
QTEST_GUILESS_MAIN(TestLayout)
#include "tst_Layout.moc"
