// Navigation: synchronised scrolling of the grid pairs, the jump from a difference message, and the
// go-to-line command.
#include <QListView>
#include <QWheelEvent>

#include "NumberedLines.h"
#include "WindowFixture.h"
#include "engine/ScrollGuard.h"
#include "support/UserTexts.h"

namespace {

// Puts both grids at the given top rows without the coupling.
void PlaceTops(kvgrid::GridView* g1, int64_t top1, kvgrid::GridView* g2, int64_t top2) {
    // The guard object has to live until both calls are done, which it does by ending with the
    // function. With the coupling active the second call would pull the first grid along, and a
    // start such as 10 and 14 could not be set up.
    const AutoscrollOff still;
    g1->SetTopRow(top1);
    g2->SetTopRow(top2);
}

// Counts the top-row changes a grid reports, and passes them on to the window's handler.
struct TopMoves {
    kvgrid::GridView* grid;
    // The handler found on the grid at construction. It is called on each counted change without a
    // test for an empty function, which would throw, so the grid needs a handler before it is
    // wrapped.
    std::function<void(int64_t, int64_t)> original;
    int count = 0;
    explicit TopMoves(kvgrid::GridView* g) : grid(g), original(g->onTopLeftChanged) {
        // The lambda keeps this, so the object must stay where it was built and be destroyed
        // before the grid. In the test below it is declared after the fixture and therefore goes
        // first.
        grid->onTopLeftChanged = [this](int64_t o, int64_t n) {
            ++count;
            original(o, n);
        };
    }
    ~TopMoves() { grid->onTopLeftChanged = original; }
};

} // namespace

// Top rows count from 1. A coupled grid is expected to move by the same distance as the scrolled
// one, within its own range.
class TestNavigation : public QObject {
    Q_OBJECT
private slots:
    void scrollingOneFileGridMovesItsPartner_data() {
        QTest::addColumn<int>("lines2");
        QTest::addColumn<bool>("second"); // the scrolled grid is grdFile2
        QTest::addColumn<int>("autoscroll");
        QTest::addColumn<qint64>("top1");
        QTest::addColumn<qint64>("top2");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<qint64>("partnerExpected"); // -1: the partner's row count
        QTest::newRow("file 1 down by five")
            << 100 << false << 1 << qint64{1} << qint64{1} << qint64{6} << qint64{6};
        QTest::newRow("file 2 down by five")
            << 100 << true << 1 << qint64{1} << qint64{1} << qint64{6} << qint64{6};
        // The partner moves by the same distance and not to the same row: 10 to 20 is ten down, so
        // 14 becomes 24.
        QTest::newRow("the offset is kept")
            << 100 << false << 1 << qint64{10} << qint64{14} << qint64{20} << qint64{24};
        // Three rows up would take the partner from 3 to 0, but the smallest top row is 1.
        QTest::newRow("raised to row 1")
            << 100 << false << 1 << qint64{4} << qint64{3} << qint64{1} << qint64{1};
        // Grid 2 goes ten rows down from 280, which aims the partner at 90 + 10 = 100 in a file of
        // 100 lines. The expected row is read from the grid at run time.
        QTest::newRow("held at the partner's last row")
            << 300 << true << 1 << qint64{90} << qint64{280} << qint64{290} << qint64{-1};
        QTest::newRow("synchronised scrolling off")
            << 100 << false << 0 << qint64{1} << qint64{1} << qint64{6} << qint64{1};
        QTest::newRow("file 2 not loaded")
            << 0 << false << 1 << qint64{1} << qint64{1} << qint64{6} << qint64{1};
    }
    void scrollingOneFileGridMovesItsPartner() {
        QFETCH(int, lines2);
        QFETCH(bool, second);
        QFETCH(int, autoscroll);
        QFETCH(qint64, top1);
        QFETCH(qint64, top2);
        QFETCH(qint64, to);
        QFETCH(qint64, partnerExpected);
        WindowFixture f;
        f.Settings("[Settings]\r\nCompTrigger=1\r\n");
        std::vector<std::string> params{f.Write("a.txt", NumberedLines(100))};
        if (lines2 > 0) params.push_back(f.Write("b.txt", NumberedLines(lines2)));
        f.Start(params);
        TfmTrelitm& w = *f.w;
        PlaceTops(Probe(w).grdFile1, top1, Probe(w).grdFile2, top2);
        // Set after the tops are placed, so that the value of the data row is the one in force
        // when the grid is scrolled.
        Engine().Opt.Autoscroll = static_cast<Flag>(autoscroll);
        kvgrid::GridView* scrolled = second ? Probe(w).grdFile2 : Probe(w).grdFile1;
        kvgrid::GridView* partner = second ? Probe(w).grdFile1 : Probe(w).grdFile2;
        const int64_t partnerTop = second ? top1 : top2;
        // Hooked in after the start position is set, so that only moves caused by the scroll under
        // test are counted.
        TopMoves moves(partner);
        scrolled->SetTopRow(to);
        const int64_t expected = partnerExpected < 0 ? partner->State().Rows() : partnerExpected;
        QCOMPARE(Top(scrolled), to);
        QCOMPARE(Top(partner), expected);
        // One report for a partner that moves, none for one that stays. With 4, 3 and 1 the
        // partner goes from 3 to 1 in a single step; a higher count would mean it was set more
        // than once.
        QCOMPARE(moves.count, expected == partnerTop ? 0 : 1);
        QCOMPARE(Engine().ScrollSyncBusy, Flag{0});
        QCOMPARE(Engine().Opt.Autoscroll, static_cast<Flag>(autoscroll));
    }

    void directoryGridsCoupleByTheirOwnFlags() {
        WindowFixture f;
        f.Start();
        TfmTrelitm& w = *f.w;
        // No directory is read here; the grids get 200 rows by hand so that there is something to
        // scroll.
        for (kvgrid::GridView* g : {Probe(w).grdDir1, Probe(w).grdDir2}) {
            g->State().SetRows(200);
            g->StateChanged();
        }
        DirState& d = Engine().Dir;
        d.DirLoaded[Pane::One] = 1;
        Probe(w).grdDir1->SetTopRow(30);
        QCOMPARE(Top(Probe(w).grdDir2), int64_t{1}); // pane 2 holds no listing
        d.DirLoaded[Pane::Two] = 1;
        // From 1 to 11 is ten rows, and pane 1 stands at 30, so it must arrive at 40. This also
        // covers the direction from pane 2 to pane 1.
        Probe(w).grdDir2->SetTopRow(11);
        QCOMPARE(Top(Probe(w).grdDir1), int64_t{40});
        // the file flags say nothing about the directory grids
        QCOMPARE(Engine().FileLoaded[Pane::One], Flag{0});
        QCOMPARE(Engine().ScrollSyncBusy, Flag{0});
    }

    void aWheelTurnScrollsBothGrids() {
        WindowFixture f;
        const std::string a = f.Write("a.txt", NumberedLines(200)), b = f.Write("b.txt", NumberedLines(200));
        f.Start({a, b});
        TfmTrelitm& w = *f.w;
        PlaceTops(Probe(w).grdFile1, 1, Probe(w).grdFile2, 5);
        const QPoint at = Probe(w).grdFile1->viewport()->rect().center();
        QWheelEvent wheel(at, Probe(w).grdFile1->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Probe(w).grdFile1->viewport(), &wheel);
        // How many rows one wheel notch moves depends on the settings, so the distance is
        // measured: with three rows the tops become 4 and 8. The check for more than 0 keeps a
        // turn without effect from passing.
        const int64_t moved = Top(Probe(w).grdFile1) - 1;
        QVERIFY(moved > 0);
        QCOMPARE(Top(Probe(w).grdFile2), 5 + moved);
    }

    void aMessageClickPutsItsLinesAtTheTop_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<qint64>("top1");
        QTest::addColumn<qint64>("top2");
        QTest::newRow("one line") << QStringLiteral(
                                         "Zeile 30 ist(sind) ungleich. Doppelklicken um die Differenzen "
                                         "im Detail anzuzeigen.")
                                  << qint64{30} << qint64{30};
        // With two numbers the first belongs to file 1 and the second to file 2; a single number
        // serves both grids.
        QTest::newRow("two lines") << QStringLiteral(
                                          "Zeilen 12 / 40 ist(sind) ungleich. Doppelklicken um die "
                                          "Differenzen im Detail anzuzeigen.")
                                   << qint64{12} << qint64{40};
        QTest::newRow("a missing line")
            << QStringLiteral("Zeile 60 in Datei 1  existiert nicht") << qint64{3} << qint64{5};
        QTest::newRow("the closing text")
            << QString::fromStdString(usertext::NoDifferences) << qint64{3} << qint64{5};
    }
    void aMessageClickPutsItsLinesAtTheTop() {
        QFETCH(QString, message);
        QFETCH(qint64, top1);
        QFETCH(qint64, top2);
        WindowFixture f;
        f.Settings("[Settings]\r\nCompTrigger=1\r\n");
        const std::string a = f.Write("a.txt", NumberedLines(100)), b = f.Write("b.txt", NumberedLines(100));
        f.Start({a, b});
        TfmTrelitm& w = *f.w;
        PlaceTops(Probe(w).grdFile1, 3, Probe(w).grdFile2, 5);
        Probe(w).grdFile1->State().SetCurrentDataRow(2);
        // the program's own changes of the list are no click
        MessageListModel& model = Probe(w).lstMsgF->Model();
        model.Append("Zeile 1 ist(sind) ungleich. Doppelklicken um die Differenzen im Detail anzuzeigen.");
        model.Append(message.toStdString());
        model.Publish();
        Probe(w).lstMsgF->setCurrentIndex(model.index(0));
        QCOMPARE(Top(Probe(w).grdFile1), int64_t{3});
        QCOMPARE(Top(Probe(w).grdFile2), int64_t{5});
        // a click on the message
        const QRect r = Probe(w).lstMsgF->visualRect(model.index(1));
        QTest::mouseClick(Probe(w).lstMsgF->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(Top(Probe(w).grdFile1), top1);
        QCOMPARE(Top(Probe(w).grdFile2), top2);
        QCOMPARE(Probe(w).grdFile1->State().CurrentDataRow(), int64_t{2}); // the current row stays
        QCOMPARE(Engine().Opt.Autoscroll, Flag{1});
        // scrolling afterwards keeps the new offset
        Probe(w).grdFile1->SetTopRow(top1 + 2);
        // After the jump to 12 and 40 a scroll to 14 must bring the partner to 42: the distance of
        // 28 comes from the message, not from the start tops.
        QCOMPARE(Top(Probe(w).grdFile2), top2 + 2);
        // a key move to the first message jumps as well
        Probe(w).lstMsgF->setFocus();
        QTest::keyClick(Probe(w).lstMsgF, Qt::Key_Up);
        QCOMPARE(Top(Probe(w).grdFile1), int64_t{1});
        QCOMPARE(Top(Probe(w).grdFile2), int64_t{1});
    }

    void aClickWithoutASelectionMovesNothing() {
        WindowFixture f;
        const std::string a = f.Write("a.txt", NumberedLines(100)), b = f.Write("b.txt", NumberedLines(100));
        f.Start({a, b});
        TfmTrelitm& w = *f.w;
        PlaceTops(Probe(w).grdFile1, 3, Probe(w).grdFile2, 5);
        Probe(w).lstMsgF->clearSelection();
        // The handler is called directly while no row is selected, so there is no message to take
        // a line from.
        w.lstMsgFClick();
        QCOMPARE(Top(Probe(w).grdFile1), int64_t{3});
        QCOMPARE(Top(Probe(w).grdFile2), int64_t{5});
    }
};

QTEST_MAIN(TestNavigation)
#include "support/WindowProbe.h"
#include "tst_Navigation.moc"
