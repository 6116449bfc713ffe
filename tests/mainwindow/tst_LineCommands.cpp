// The line commands of the file page: insert and delete through their dialog, Ctrl+Ins and Ctrl+Del,
// the block transfer, F9 and Alt+Ins/Alt+Del in the grids.
#include <functional>

#include "LineFixture.h"
#include "mainwindow/FilePage.h"

namespace {

// "L1,L2,...": lines from..to of a numbered file.
std::string Seq(const char* prefix, int from, int to) {
    // Seq("L", 3, 5) gives "L3,L4,L5". With from greater than to the result is empty.
    std::string s;
    for (int i = from; i <= to; ++i)
        s += (s.empty() ? "" : ",") + std::string(prefix) + std::to_string(i);
    return s;
}

// Joins with commas and counts an empty part as an empty line, so J({"L1", "", "L2"}) gives
// "L1,,L2". That is why it keeps a flag: testing s for emptiness, as Seq does, would swallow the
// comma after a leading empty part.
std::string J(std::initializer_list<std::string> parts) {
    std::string s;
    bool first = true;
    for (const std::string& p : parts) {
        if (!first) s += ",";
        s += p;
        first = false;
    }
    return s;
}

// The status expected after a change that leaves the comparison out of date; cases that compare
// again or change nothing expect plain "Bereit".
const char* kPrompt = "Bereit - mit F9 den Vergleich aktualisieren";

// Sets the focus as well as sending the key, so tests that check the focus afterwards know where
// it started.
void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    w->setFocus();
    QTest::keyClick(w, key, mods);
}

} // namespace

// Most of the commands go through one table of cases; the slots after it cover placeholders, a
// single loaded file, the Alt keys and requests set past the dialog.
class TestLineCommands : public QObject {
    Q_OBJECT
private slots:
    // Runs each case on a new window: load numbered files, place the current rows, act, then
    // compare panes, flags, status and grid sizes.
    void commandsChangeThePanesAsAsked() {
        using Act = std::function<void(WindowFixture&)>;
        struct Case {
            const char* name;
            // File 1 gets the lines L1, L2 and so on, file 2 gets M1, M2 and so on, up to these
            // numbers.
            int lines1, lines2;
            // Current row of each grid before the action, counted from 1. The insert and delete
            // commands work from it; a transfer takes its line numbers from the dialog instead.
            int64_t row1, row2;
            Act act;
            // Expected lines joined by commas. An empty line is an empty part, a placeholder line
            // is "§".
            std::string pane1, pane2;
            // Edited and current are independent: comparing again sets current back to 1 but
            // leaves the edited flags at 1.
            Flag edited1, edited2, current;
            const char* status;
        };
        // An entry is file, place (1 before the current line, 2 after it) and count. With row 5,
        // {1, 1, 2} and {1, 2, 3} put two empty lines before L5 and three after it. The answer
        // must be queued before the trigger, which opens the dialog. The captures are copies, as
        // the returned action outlives this call.
        auto insert = [](std::vector<InsDelEntry> e, bool scan = false) -> Act {
            return [e, scan](WindowFixture& f) {
                f.ui.NextModal(InsDel(e, scan));
                Probe(*f.w).m221->trigger();
            };
        };
        auto remove = [](std::vector<InsDelEntry> e) -> Act {
            return [e](WindowFixture& f) {
                f.ui.NextModal(InsDel(e));
                Probe(*f.w).m222->trigger();
            };
        };
        auto transfer = [](MergeEntry x, bool scan = false) -> Act {
            return [x, scan](WindowFixture& f) {
                f.ui.NextModal(Merge(x, scan));
                Probe(*f.w).m223->trigger();
            };
        };
        const std::string L = Seq("L", 1, 10), M = Seq("M", 1, 10);
        // Cases that are cancelled or refused expect untouched panes, edited flags at 0 and a
        // comparison that is still current. The one-line file belongs to them: Ctrl+Del does not
        // remove a file's only line.
        const Case cases[] = {
            {.name = "insert 2 before and 3 after line 5",
             .lines1 = 10,
             .lines2 = 10,
             .row1 = 5,
             .row2 = 1,
             .act = insert({{1, 1, 2}, {1, 2, 3}}),
             .pane1 = J({Seq("L", 1, 4), "", "", "L5", "", "", "", Seq("L", 6, 10)}),
             .pane2 = M,
             .edited1 = 1,
             .edited2 = 0,
             .current = 0,
             .status = kPrompt},
            {.name = "insert into both panes in one request",
             .lines1 = 10,
             .lines2 = 10,
             .row1 = 2,
             .row2 = 3,
             .act = insert({{1, 1, 1}, {2, 2, 2}}),
             .pane1 = J({"L1", "", Seq("L", 2, 10)}),
             .pane2 = J({Seq("M", 1, 3), "", "", Seq("M", 4, 10)}),
             .edited1 = 1,
             .edited2 = 1,
             .current = 0,
             .status = kPrompt},
            {.name = "insert and compare again",
             .lines1 = 10,
             .lines2 = 10,
             .row1 = 3,
             .row2 = 3,
             .act = insert({{1, 1, 1}, {2, 1, 1}}, true),
             .pane1 = J({"L1", "L2", "", Seq("L", 3, 10)}),
             .pane2 = J({"M1", "M2", "", Seq("M", 3, 10)}),
             .edited1 = 1,
             .edited2 = 1,
             .current = 1,
             .status = "Bereit"},
            {.name = "insert dialog cancelled",
             .lines1 = 10,
             .lines2 = 10,
             .row1 = 5,
             .row2 = 1,
             .act =
                 [](WindowFixture& f) {
                     // Ticks a choice before cancelling, so the case shows that a choice already
                     // made in the dialog is dropped.
                     f.ui.NextModal([](kvui::FormBase& d) {
                         auto& w = static_cast<TfmInsDelWindow&>(d);
                         w.chkLine1[Pane::One]->setChecked(true);
                         w.cmdCancel->click();
                     });
                     Probe(*f.w).m221->trigger();
                 },
             .pane1 = L,
             .pane2 = M,
             .edited1 = 0,
             .edited2 = 0,
             .current = 1,
             .status = "Bereit"},
            {.name = "delete 5 from line 8 of 10",
             .lines1 = 10,
             .lines2 = 10,
             .row1 = 8,
             .row2 = 1,
             .act = remove({{1, 1, 5}}),
             .pane1 = Seq("L", 1, 7),
             .pane2 = M,
             .edited1 = 1,
             .edited2 = 0,
             .current = 0,
             .status = kPrompt},
            {.name = "delete 128 from line 2",
             .lines1 = 10,
             .lines2 = 10,
             .row1 = 2,
             .row2 = 1,
             .act = remove({{1, 1, 128}}),
             .pane1 = "L1",
             .pane2 = M,
             .edited1 = 1,
             .edited2 = 0,
             .current = 0,
             .status = kPrompt},
            {.name = "delete dialog without an answer",
             .lines1 = 10,
             .lines2 = 10,
             .row1 = 2,
             .row2 = 1,
             .act = [](WindowFixture& f) { Probe(*f.w).m222->trigger(); },
             .pane1 = L,
             .pane2 = M,
             .edited1 = 0,
             .edited2 = 0,
             .current = 1,
             .status = "Bereit"},
            {.name = "Ctrl+Ins in grid 2",
             .lines1 = 10,
             .lines2 = 10,
             .row1 = 1,
             .row2 = 3,
             .act = [](WindowFixture& f) { Key(Probe(*f.w).grdFile2, Qt::Key_Insert, Qt::ControlModifier); },
             .pane1 = L,
             .pane2 = J({"M1", "M2", "", Seq("M", 3, 10)}),
             .edited1 = 0,
             .edited2 = 1,
             .current = 0,
             .status = kPrompt},
            {.name = "Ctrl+Del on the last line",
             .lines1 = 10,
             .lines2 = 10,
             .row1 = 10,
             .row2 = 1,
             .act =
                 [](WindowFixture& f) {
                     // Shift is held in addition to Ctrl, and the line is expected to go all the
                     // same.
                     Key(Probe(*f.w).grdFile1, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
                 },
             .pane1 = Seq("L", 1, 9),
             .pane2 = M,
             .edited1 = 1,
             .edited2 = 0,
             .current = 0,
             .status = kPrompt},
            {.name = "Ctrl+Del on a one-line file",
             .lines1 = 1,
             .lines2 = 10,
             .row1 = 1,
             .row2 = 1,
             .act = [](WindowFixture& f) { Key(Probe(*f.w).grdFile1, Qt::Key_Delete, Qt::ControlModifier); },
             .pane1 = "L1",
             .pane2 = M,
             .edited1 = 0,
             .edited2 = 0,
             .current = 1,
             .status = "Bereit"},
            {.name = "F9 after an edit compares again",
             .lines1 = 10,
             .lines2 = 10,
             .row1 = 1,
             .row2 = 1,
             .act =
                 [](WindowFixture& f) {
                     // Puts an empty line before L1 and so makes the comparison out of date;
                     // without it F9 would have nothing to bring up to date and the case would
                     // pass trivially.
                     Key(Probe(*f.w).grdFile1, Qt::Key_Insert, Qt::ControlModifier);
                     Key(Probe(*f.w).grdFile1, Qt::Key_F9);
                 },
             .pane1 = J({"", L}),
             .pane2 = M,
             .edited1 = 1,
             .edited2 = 0,
             .current = 1,
             .status = "Bereit"},
            {.name = "transfer 3-5 before line 1",
             .lines1 = 10,
             .lines2 = 10,
             .row1 = 1,
             .row2 = 1,
             .act = transfer({1, "3", "5", "0"}),
             .pane1 = L,
             .pane2 = J({Seq("L", 3, 5), M}),
             .edited1 = 0,
             .edited2 = 1,
             .current = 0,
             .status = kPrompt},
            {.name = "transfer 3-5 after line 4",
             .lines1 = 10,
             .lines2 = 10,
             .row1 = 1,
             .row2 = 1,
             .act = transfer({1, "3", "5", "4"}),
             .pane1 = L,
             .pane2 = J({Seq("M", 1, 4), Seq("L", 3, 5), Seq("M", 5, 10)}),
             .edited1 = 0,
             .edited2 = 1,
             .current = 0,
             .status = kPrompt},
            {.name = "overwrite 5 lines from line 8 of 10",
             .lines1 = 10,
             .lines2 = 10,
             .row1 = 1,
             .row2 = 1,
             .act = transfer({1, "1", "5", "8", true}),
             .pane1 = L,
             .pane2 = J({Seq("M", 1, 7), Seq("L", 1, 5)}),
             .edited1 = 0,
             .edited2 = 1,
             .current = 0,
             .status = kPrompt},
            {.name = "move 2-3 of file 2 after the last line of file 1",
             .lines1 = 10,
             .lines2 = 10,
             .row1 = 1,
             .row2 = 1,
             .act =
                 [](WindowFixture& f) {
                     f.ui.NextModal(Merge({2, "2", "3", "10", false, true}));
                     // Goes through the tool button where the other transfers use the menu item;
                     // both open the same dialog.
                     Probe(*f.w).Tool10->click();
                 },
             .pane1 = J({L, "M2", "M3"}),
             .pane2 = J({"M1", Seq("M", 4, 10)}),
             .edited1 = 1,
             .edited2 = 1,
             .current = 0,
             .status = kPrompt},
            // the new comparison re-aligns file 1 to the block that now ends file 2
            {.name = "transfer and compare again",
             .lines1 = 10,
             .lines2 = 10,
             .row1 = 1,
             .row2 = 1,
             .act = transfer({1, "1", "2", "10"}, true),
             .pane1 = J({"§,§,§,§,§,§,§,§,§,§", L}),
             .pane2 = J({M, "L1", "L2"}),
             .edited1 = 0,
             .edited2 = 1,
             .current = 1,
             .status = "Bereit"},
            {.name = "transfer dialog cancelled",
             .lines1 = 10,
             .lines2 = 10,
             .row1 = 1,
             .row2 = 1,
             .act =
                 [](WindowFixture& f) {
                     f.ui.NextModal([](kvui::FormBase& d) {
                         // Filled with values of the kind the other cases transfer successfully,
                         // so that only the cancel can be the reason nothing changes.
                         FillMerge(static_cast<TfmMerge&>(d), {1, "1", "2", "3"});
                         static_cast<TfmMerge&>(d).cmdCancel->click();
                     });
                     Probe(*f.w).m223->trigger();
                 },
             .pane1 = L,
             .pane2 = M,
             .edited1 = 0,
             .edited2 = 0,
             .current = 1,
             .status = "Bereit"},
        };
        for (const Case& c : cases) {
            // A new fixture for each case, so that no edit, flag or queued answer carries over
            // into the next.
            WindowFixture f;
            StartNumbered(f, c.lines1, c.lines2);
            // After loading and before the action, which reads the current row. Both grids are
            // placed, even where the case uses one.
            Probe(*f.w).grdFile1->State().SetCurrentDataRow(c.row1);
            Probe(*f.w).grdFile2->State().SetCurrentDataRow(c.row2);
            c.act(f);
            const EngineState& e = Engine();
            const std::string what = c.name;
            // The texts are compared by hand so that a failure names the case and shows the pane
            // as it really is.
            QVERIFY2(PaneText(1) == c.pane1, (what + ": " + PaneText(1)).c_str());
            QVERIFY2(PaneText(2) == c.pane2, (what + ": " + PaneText(2)).c_str());
            QVERIFY2(e.FileEdited[Pane::One] == c.edited1 && e.FileEdited[Pane::Two] == c.edited2, c.name);
            QVERIFY2(e.FilesCompareCurrent == c.current, c.name);
            QVERIFY2(f.Status() == c.status, (what + ": " + f.Status()).c_str());
            // the grids follow the tables
            for (const Pane p : kPanes) {
                const kvgrid::GridView* g = p == Pane::One ? Probe(*f.w).grdFile1 : Probe(*f.w).grdFile2;
                // Checked for both panes, changed or not: a grid always has one row more than the
                // last line index of its table.
                QVERIFY2(g->State().Rows() == e.LastLineIndex[p] + 1, c.name);
            }
        }
    }

    // A placeholder inside a transferred block travels with it as a line of its own and disappears
    // from both panes at the next comparison.
    void placeholderInABlockIsKeptUntilAComparisonOverAllLines() {
        WindowFixture f;
        StartNumbered(f, 6, 4);
        // line 3 of file 1 becomes a placeholder, as the re-alignment makes them
        TFunctionBox::InsertLines(f.w->Grid(GridId::File1), 3, true, 1, 1, true);
        f.ui.NextModal(Merge({1, "2", "4", "0"}));
        Probe(*f.w).m223->trigger();
        QCOMPARE(PaneText(2), J({"L2", "§", "L3", Seq("M", 1, 4)}));
        // Has to be off before F9: with automatic re-alignment the comparison could set new
        // placeholders, and the panes would not show whether the old ones went.
        Engine().Opt.AutoInsertLines = 0;
        Key(Probe(*f.w).grdFile2, Qt::Key_F9);
        QCOMPARE(PaneText(1), Seq("L", 1, 6));
        QCOMPARE(PaneText(2), J({"L2", "L3", Seq("M", 1, 4)}));
        QCOMPARE(Engine().FilesCompareCurrent, Flag{1});
    }

    // File 2 has 0 lines and counts as not loaded, so there is nothing to compare with.
    void f9InAGridWithOneFileLoadedDoesNothing() {
        WindowFixture f;
        StartNumbered(f, 5, 0);
        Key(Probe(*f.w).grdFile1, Qt::Key_Insert, Qt::ControlModifier);
        // Makes sure the insert took effect and the comparison is out of date, so that F9 is
        // really put to the test.
        QCOMPARE(Engine().FilesCompareCurrent, Flag{0});
        Key(Probe(*f.w).grdFile1, Qt::Key_F9);
        // The key is ignored quietly: no message, no comparison, and the inserted empty line
        // stays.
        QVERIFY(f.Messages().empty());
        QCOMPARE(Engine().FilesCompared, Flag{0});
        QCOMPARE(PaneText(1), J({"", Seq("L", 1, 5)}));
        QVERIFY(Probe(*f.w).grdFile1->hasFocus());
    }

    // Both keys open the same dialog as the menu; the mode left in the main state tells which
    // request it was.
    void altInsAndAltDelWithTheFocusInAGrid() {
        WindowFixture f;
        StartNumbered(f, 10, 10);
        Probe(*f.w).grdFile1->State().SetCurrentDataRow(4);
        f.ui.NextModal(InsDel({{1, 1, 1}}));
        Key(Probe(*f.w).grdFile1, Qt::Key_Insert, Qt::AltModifier);
        QCOMPARE(Main().InsDelMode, LineRequest::Insert);
        QCOMPARE(PaneText(1), J({Seq("L", 1, 3), "", Seq("L", 4, 10)}));
        // The focus is still in grid 1, but the entry names file 2: the dialog's answer decides
        // which file loses lines. Its current row is 1, so M1 to M3 go.
        f.ui.NextModal(InsDel({{2, 1, 3}}));
        Key(Probe(*f.w).grdFile1, Qt::Key_Delete, Qt::AltModifier);
        QCOMPARE(Main().InsDelMode, LineRequest::Delete);
        QCOMPARE(PaneText(2), Seq("M", 4, 10));
        // One record for each of the two dialogs, hence no message besides them.
        QCOMPARE(f.ui.Records().size(), size_t{2});
        QVERIFY(!f.ui.AnyUnexpected());
        // The focus has to come back to the grid after a dialog closes, or the next key would go
        // elsewhere.
        QVERIFY(Probe(*f.w).grdFile1->hasFocus());
    }

    // The transfer checks its request itself and does not rely on the dialog having done so.
    void refusedTransferRequestsChangeNothing() {
        // requests the dialog would not let through, set by hand
        struct Case {
            int64_t from, to, target;
            Flag overwrite;
        };
        const Case cases[] = {{0, 2, 1, 0},  {3, 2, 1, 0}, {1, 11, 1, 0},
                              {1, 2, 11, 0}, {1, 2, 0, 1}, {1, 2, -1, 0}};
        for (const Case& c : cases) {
            WindowFixture f;
            StartNumbered(f, 10, 10);
            MainWindowState& m = Main();
            // Written straight into the state the transfer reads, which is how values the dialog
            // rejects can reach it.
            m.MergeFromLine = c.from;
            m.MergeToLine = c.to;
            m.MergeTargetLine = c.target;
            m.MergeOverwrite = c.overwrite;
            f.w->Files().TransferLineBlock();
            QCOMPARE(PaneText(2), Seq("M", 1, 10));
            // A refused request must not mark the file as edited either.
            QCOMPARE(Engine().FileEdited[Pane::Two], Flag{0});
        }
    }
};

QTEST_MAIN(TestLineCommands)
#include "support/WindowProbe.h"
#include "tst_LineCommands.moc"
