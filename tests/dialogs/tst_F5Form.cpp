// "Gehe zu Zeile": the row an entry asks for, the grids it moves on each page, and synchronised
// scrolling switched off only while the dialog is open.
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "dialogs/F5Form.h"
#include "engine/ScrollGuard.h"
#include "mainwindow/NumberedLines.h"
#include "mainwindow/WindowFixture.h"
#include "mainwindow/FilePage.h"

namespace {

// The cast is unchecked, so it holds only for a form that really is a TfmF5, such as the one
// handed to the NextModal handlers below.
TfmF5& Form(kvui::FormBase& f) {
    return static_cast<TfmF5&>(f);
}

} // namespace

// Most dialog tests queue a handler with NextModal first and run the command afterwards. The
// handler acts while the dialog is open and copies what it sees into locals, which are compared
// once the command has returned.
class TestF5Form : public QObject {
    Q_OBJECT
private slots:
    void anEntryAsksForARow_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("row");
        QTest::newRow("empty") << QString() << qint64{1};
        QTest::newRow("letters") << QStringLiteral("abc") << qint64{1};
        QTest::newRow("zero") << QStringLiteral("0") << qint64{1};
        QTest::newRow("negative") << QStringLiteral("-5") << qint64{1};
        QTest::newRow("within") << QStringLiteral("50") << qint64{50};
        QTest::newRow("the last row") << QStringLiteral("100") << qint64{100};
        QTest::newRow("beyond") << QStringLiteral("500") << qint64{100};
        // Text that is not a number throughout counts as no number, so "7x" gives row 1 and not
        // row 7.
        QTest::newRow("trailing letter") << QStringLiteral("7x") << qint64{1};
        // The value exceeds a 32-bit integer, yet it has to end at the last row like 500 does, not
        // at row 1 like unreadable text. Its negative twin goes to row 1.
        QTest::newRow("too large to hold") << QStringLiteral("99999999999") << qint64{100};
        QTest::newRow("too small to hold") << QStringLiteral("-99999999999") << qint64{1};
    }
    void anEntryAsksForARow() {
        QFETCH(QString, text);
        QFETCH(qint64, row);
        QCOMPARE(TfmF5::RowOfEntry(text, 100), row);
    }

    void okPutsTheRowsAtTheTopOfBothGrids() {
        WindowFixture f;
        f.Settings("[Settings]\r\nCompTrigger=1\r\n");
        const std::string a = f.Write("a.txt", NumberedLines(200)), b = f.Write("b.txt", NumberedLines(200));
        f.Start({a, b});
        TfmTrelitm& w = *f.w;
        {
            // The guard lives only to the end of this block. It lets the grids stand two rows
            // apart, at 40 and 42, without one pulling the other along.
            const AutoscrollOff still;
            Probe(w).grdFile1->SetTopRow(40);
            Probe(w).grdFile2->SetTopRow(42);
        }
        QString shown1, shown2;
        // Neither 0 nor 1, so a handler that never ran cannot pass the check for 0 below.
        int autoscrollWhileOpen = -1;
        // A QCOMPARE that fails in here returns from the lambda only, so the test function itself
        // goes on after the command.
        f.ui.NextModal([&](kvui::FormBase& form) {
            TfmF5& d = Form(form);
            QCOMPARE(d.windowTitle(), QStringLiteral("Gehe zu Zeile"));
            shown1 = d.txtGoTo1->text();
            shown2 = d.txtGoTo2->text();
            autoscrollWhileOpen = Engine().Opt.Autoscroll;
            d.txtGoTo1->setText(QStringLiteral("100"));
            d.txtGoTo2->setText(QStringLiteral("100"));
            d.btnOK->click();
        });
        Probe(w).m211->trigger();
        QCOMPARE(shown1, QStringLiteral("40"));
        QCOMPARE(shown2, QStringLiteral("42"));
        QCOMPARE(autoscrollWhileOpen, 0);
        QCOMPARE(Top(Probe(w).grdFile1), int64_t{100});
        QCOMPARE(Top(Probe(w).grdFile2), int64_t{100});
        QCOMPARE(Engine().Opt.Autoscroll, Flag{1});
        QVERIFY(!Probe(w).fmF5->txtGoTo1->isEnabled() && !Probe(w).fmF5->txtGoTo2->isEnabled());
        // synchronised scrolling works again, with the offset the dialog set
        Probe(w).grdFile1->SetTopRow(110);
        // With both grids set to 100 the offset is 0, so 110 gives 110. The earlier offset of two
        // rows would give 112.
        QCOMPARE(Top(Probe(w).grdFile2), int64_t{110});
    }

    void everyWayOutGivesSynchronisedScrollingBack_data() {
        QTest::addColumn<int>("way"); // 0 OK, 1 Cancel, 2 Esc, 3 left open
        QTest::addColumn<int>("autoscroll");
        QTest::newRow("OK") << 0 << 1;
        QTest::newRow("Cancel") << 1 << 1;
        QTest::newRow("Esc") << 2 << 1;
        // No branch of the handler matches way 3, so it returns without having closed the dialog.
        QTest::newRow("closed by the window") << 3 << 1;
        // Starting from 0 shows that the dialog restores the value it found instead of simply
        // switching scrolling on.
        QTest::newRow("OK, scrolling was off") << 0 << 0;
    }
    void everyWayOutGivesSynchronisedScrollingBack() {
        QFETCH(int, way);
        QFETCH(int, autoscroll);
        WindowFixture f;
        f.Settings("[Settings]\r\nCompTrigger=1\r\n");
        const std::string a = f.Write("a.txt", NumberedLines(50)), b = f.Write("b.txt", NumberedLines(50));
        f.Start({a, b});
        TfmTrelitm& w = *f.w;
        Engine().Opt.Autoscroll = static_cast<Flag>(autoscroll);
        f.ui.NextModal([&](kvui::FormBase& form) {
            TfmF5& d = Form(form);
            d.txtGoTo1->setText(QStringLiteral("20"));
            // the focus coming back from another form of ours activates the dialog again
            d.RunActivate();
            // The second activation finds the option already at 0. Were that 0 remembered as the
            // value to restore, the rows that start with 1 would end with 0.
            QCOMPARE(Engine().Opt.Autoscroll, Flag{0});
            if (way == 0) d.btnOK->click();
            if (way == 1) d.btnCancel->click();
            if (way == 2) QTest::keyClick(d.txtGoTo1, Qt::Key_Escape);
        });
        w.m211Click();
        QCOMPARE(Engine().Opt.Autoscroll, static_cast<Flag>(autoscroll));
        // Only OK applies the entry; after the other ways the grid still stands at row 1, although
        // 20 was typed.
        QCOMPARE(Top(Probe(w).grdFile1), way == 0 ? int64_t{20} : int64_t{1});
        QVERIFY(!Probe(w).fmF5->isVisible());
    }

    void onlyFile2Loaded() {
        WindowFixture f;
        const std::string b = f.Write("b.txt", NumberedLines(80));
        f.Start({});
        TfmTrelitm& w = *f.w;
        Probe(w).fmF5->txtGoTo1->setText(QStringLiteral("7")); // kept from an earlier use
        w.Files().LoadFileIntoGrid(Probe(w).grdFile2, Probe(w).lblFile2, 2, b);
        Probe(w).grdFile2->SetTopRow(12);
        // Both start as the opposite of what is expected, so the checks fail if the handler does
        // not run.
        bool enabled1 = true, enabled2 = false;
        QString shown2;
        f.ui.NextModal([&](kvui::FormBase& form) {
            TfmF5& d = Form(form);
            enabled1 = d.txtGoTo1->isEnabled();
            enabled2 = d.txtGoTo2->isEnabled();
            shown2 = d.txtGoTo2->text();
            d.txtGoTo2->setText(QStringLiteral("30"));
            d.btnOK->click();
        });
        // The tool button has to lead to the same dialog as the menu command used in the other
        // tests.
        Probe(w).Tool8->click();
        QVERIFY(!enabled1);
        QVERIFY(enabled2);
        QCOMPARE(shown2, QStringLiteral("12"));
        QCOMPARE(Top(Probe(w).grdFile2), int64_t{30});
        // the empty pane's grid is set from the kept text too, as far as its rows reach
        QCOMPARE(Top(Probe(w).grdFile1), std::min<int64_t>(7, Probe(w).grdFile1->State().Rows()));
        QCOMPARE(Probe(w).fmF5->txtGoTo1->text(), QStringLiteral("7"));
    }

    void theDirectoryPageMovesTheDirectoryGrids() {
        WindowFixture f;
        const std::string a = f.Write("a.txt", NumberedLines(80));
        f.Start({a});
        TfmTrelitm& w = *f.w;
        Probe(w).pcMain->setCurrentWidget(Probe(w).tsDir);
        QCOMPARE(Engine().DirPageActive, Flag{1});
        for (kvgrid::GridView* g : {Probe(w).grdDir1, Probe(w).grdDir2}) {
            // The rows are made by hand, without reading a directory; 60 of them leave room for
            // the top rows 9 and 25.
            g->State().SetRows(60);
            g->StateChanged();
        }
        // Only pane one is marked as loaded, which is why the second field is expected to be
        // disabled.
        Engine().Dir.DirLoaded[Pane::One] = 1;
        Probe(w).grdDir1->SetTopRow(9);
        QString shown1;
        bool enabled2 = true;
        f.ui.NextModal([&](kvui::FormBase& form) {
            TfmF5& d = Form(form);
            shown1 = d.txtGoTo1->text();
            enabled2 = d.txtGoTo2->isEnabled();
            d.txtGoTo1->setText(QStringLiteral("1")); // the head row
            d.txtGoTo2->setText(QStringLiteral("25"));
            d.btnOK->click();
        });
        w.m211Click();
        QCOMPARE(shown1, QStringLiteral("9"));
        QVERIFY(!enabled2);
        QCOMPARE(Top(Probe(w).grdDir1), int64_t{1});
        // The second field was disabled, but setText still fills it and OK applies it, so this
        // grid moves to 25 as well.
        QCOMPARE(Top(Probe(w).grdDir2), int64_t{25});
        QCOMPARE(Top(Probe(w).grdFile1), int64_t{1});
    }

    void f5WithNothingLoadedDoesNothing() {
        WindowFixture f;
        f.Start();
        f.w->m211Click();
        QVERIFY(f.ui.Records().empty());
        // a listed directory alone is enough, also on the file page
        Engine().Dir.DirLoaded[Pane::Two] = 1;
        bool enabled1 = true, enabled2 = true;
        f.ui.NextModal([&](kvui::FormBase& form) {
            enabled1 = Form(form).txtGoTo1->isEnabled();
            enabled2 = Form(form).txtGoTo2->isEnabled();
        });
        f.w->m211Click();
        QCOMPARE(f.ui.Records().size(), size_t{1});
        QCOMPARE(f.ui.Records().back().text, std::string("fmF5"));
        // The listed directory lets the dialog open, but on the file page the fields depend on the
        // files, and neither pane has one.
        QVERIFY(!enabled1 && !enabled2);
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc file has to be included after the class.
QTEST_MAIN(TestF5Form)
#include "support/WindowProbe.h"
#include "tst_F5Form.moc"
