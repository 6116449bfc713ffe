// The insert and delete lines dialog and the text-block transfer dialog, on the real forms.
#include <QMessageBox>

#include "../mainwindow/LineFixture.h"

namespace {

// While a message of ours is up, a real box takes the focus and gives it back, as the desktop does.
void FocusThroughABox(kvui::FormBase& dialog) {
    // The dialog owns the box as its parent, so when a check below fails and returns early, the
    // box is still destroyed with the dialog. On the normal path it is deleted by hand at the end.
    auto* box = new QMessageBox(&dialog);
    box->show();
    box->activateWindow();
    // A change of the active window arrives through the event loop, so the pending events are
    // handled before each question about which window is active.
    QApplication::processEvents();
    QVERIFY(QApplication::activeWindow() == box);
    box->close();
    dialog.activateWindow();
    QApplication::processEvents();
    QVERIFY(QApplication::activeWindow() == &dialog);
    delete box;
}

} // namespace

// Each slot builds its own WindowFixture, inside the loop where there is a table, so no case sees
// the files or entries of another. A script handed to NextModal() works the dialog while it is up.
// What the dialog stored is read from Main() after ShowModal() has returned.
class TestLineDialogs : public QObject {
    Q_OBJECT
private slots:
    // Opens the dialog through the menu actions and only looks: the script compares visibility,
    // captions and start values with the table and then cancels. A check that fails inside the
    // script leaves the lambda, not this method.
    void insDelShowsWhatTheModeAndThePanesAllow() {
        struct Case {
            const char* name;
            LineRequest mode;
            int lines1, lines2;
            // The array index is the row of the dialog, 0 or 1; upper belongs to file 1 and lower
            // to file 2.
            bool upper[2], lower[2]; // rows 1 and 2 of each file visible
            const char* action;
            const char* text1; // the first row's text of file 2
        };
        const Case cases[] = {
            {.name = "insert, only file 2",
             .mode = LineRequest::Insert,
             .lines1 = 0,
             .lines2 = 5,
             .upper = {false, false},
             .lower = {true, true},
             .action = "Einfügen",
             .text1 = "Zeilen bevor angeklickte Zeile 3"},
            {.name = "insert, both files",
             .mode = LineRequest::Insert,
             .lines1 = 5,
             .lines2 = 5,
             .upper = {true, true},
             .lower = {true, true},
             .action = "Einfügen",
             .text1 = "Zeilen bevor angeklickte Zeile 3"},
            {.name = "delete, both files",
             .mode = LineRequest::Delete,
             .lines1 = 5,
             .lines2 = 5,
             .upper = {true, false},
             .lower = {true, false},
             .action = "Löschen",
             .text1 = "Zeilen nach angeklickter Zeile (inklusive) 3"},
            {.name = "delete, only file 1",
             .mode = LineRequest::Delete,
             .lines1 = 5,
             .lines2 = 0,
             .upper = {true, false},
             .lower = {false, false},
             .action = "Löschen",
             .text1 = ""},
        };
        for (const Case& c : cases) {
            WindowFixture f;
            StartNumbered(f, c.lines1, c.lines2);
            // This row is the 3 at the end of the expected label texts.
            Probe(*f.w).grdFile2->State().SetCurrentDataRow(3);
            f.ui.NextModal([&](kvui::FormBase& form) {
                auto& d = static_cast<TfmInsDelWindow&>(form);
                for (int row = 0; row < 2; ++row) {
                    const auto& chk = row == 0 ? d.chkLine1 : d.chkLine2;
                    const auto& cmb = row == 0 ? d.cmbLine1 : d.cmbLine2;
                    // isVisible() is true only while the form itself is shown, so this has to be
                    // asked from the script and not after the dialog has closed.
                    QVERIFY2(chk[Pane::One]->isVisible() == c.upper[row] && cmb[Pane::One]->isVisible() == c.upper[row],
                             c.name);
                    QVERIFY2(chk[Pane::Two]->isVisible() == c.lower[row] && cmb[Pane::Two]->isVisible() == c.lower[row],
                             c.name);
                    // Hidden rows are asked too: in the delete cases row 2 is not shown, yet it
                    // must be unchecked and stand at 1.
                    QVERIFY2(!chk[Pane::One]->isChecked() && !chk[Pane::Two]->isChecked(), c.name);
                    QVERIFY2(cmb[Pane::Two]->currentText() == QStringLiteral("1"), c.name);
                }
                // Index n stands for n + 1 lines, so the last index 127 reads 128.
                QCOMPARE(d.cmbLine1[Pane::One]->count(), 128);
                QCOMPARE(d.cmbLine1[Pane::One]->itemText(127), QStringLiteral("128"));
                QCOMPARE(d.cmdAction->text(), QString::fromUtf8(c.action));
                if (c.lower[0]) QCOMPARE(d.lblText1[Pane::Two]->text(), QString::fromUtf8(c.text1));
                if (c.mode == LineRequest::Insert && c.lower[1])
                    QCOMPARE(d.lblText2[Pane::Two]->text(), QStringLiteral("Zeilen nach angeklickter Zeile 3"));
                QCOMPARE(d.lblFile1->text().toStdString(), Probe(*f.w).lblFile1->Shown());
                QCOMPARE(d.lblFile2->text().toStdString(), Probe(*f.w).lblFile2->Shown());
                if (c.lines1 == 0) QCOMPARE(d.lblFile1->text(), QStringLiteral("Keine offene Datei"));
                QCOMPARE(d.size(), QSize(476, 249));
                d.cmdCancel->click();
            });
            if (c.mode == LineRequest::Insert)
                Probe(*f.w).m221->trigger();
            else
                Probe(*f.w).m222->trigger();
            QVERIFY2(!f.ui.AnyUnexpected(), c.name);
        }
    }

    // Fills the dialog from the table, confirms it and compares the five stored numbers of each
    // file. A refused request must leave the dialog open, show one message and store nothing.
    void insDelStoresTheRequest() {
        struct Case {
            const char* name;
            LineRequest mode;
            int lines1, lines2;
            int64_t row1, row2;
            // An entry is the file, the row of the dialog and the number of lines: {1, 2, 3} asks
            // for 3 lines in row 2 of file 1, which is stored as InsertAfter.
            std::vector<InsDelEntry> entries;
            bool scan;
            // expected: before, after, insert row, delete count, delete row of files 1 and 2
            std::array<int64_t, 5> file1, file2;
            const char* refusal;
        };
        const char* whole =
            "Löschen der ganzen Datei nicht möglich; bitte im Verzeichnis Vergleich durchführen";
        const Case cases[] = {
            {.name = "insert 2 before and 3 after line 5",
             .mode = LineRequest::Insert,
             .lines1 = 10,
             .lines2 = 10,
             .row1 = 5,
             .row2 = 1,
             .entries = {{1, 1, 2}, {1, 2, 3}},
             .scan = false,
             .file1 = {2, 3, 5, 0, 0},
             .file2 = {0, 0, 0, 0, 0},
             .refusal = nullptr},
            {.name = "delete all 10 from line 1",
             .mode = LineRequest::Delete,
             .lines1 = 10,
             .lines2 = 10,
             .row1 = 1,
             .row2 = 1,
             .entries = {{1, 1, 10}},
             .scan = false,
             .file1 = {},
             .file2 = {},
             .refusal = whole},
            {.name = "delete 9 from line 1",
             .mode = LineRequest::Delete,
             .lines1 = 10,
             .lines2 = 10,
             .row1 = 1,
             .row2 = 1,
             .entries = {{1, 1, 9}},
             .scan = false,
             .file1 = {0, 0, 0, 9, 1},
             .file2 = {},
             .refusal = nullptr},
            {.name = "delete 128 from line 2",
             .mode = LineRequest::Delete,
             .lines1 = 10,
             .lines2 = 10,
             .row1 = 2,
             .row2 = 1,
             .entries = {{1, 1, 128}},
             .scan = false,
             .file1 = {0, 0, 0, 128, 2},
             .file2 = {},
             .refusal = nullptr},
            {.name = "file 2 is checked against its own count",
             .mode = LineRequest::Delete,
             .lines1 = 100,
             .lines2 = 5,
             .row1 = 1,
             .row2 = 1,
             .entries = {{2, 1, 5}},
             .scan = false,
             .file1 = {},
             .file2 = {},
             .refusal = whole},
            {.name = "file 2 below its count",
             .mode = LineRequest::Delete,
             .lines1 = 100,
             .lines2 = 5,
             .row1 = 1,
             .row2 = 1,
             .entries = {{2, 1, 4}},
             .scan = false,
             .file1 = {},
             .file2 = {0, 0, 0, 4, 1},
             .refusal = nullptr},
            {.name = "compare with nothing checked",
             .mode = LineRequest::Insert,
             .lines1 = 10,
             .lines2 = 10,
             .row1 = 1,
             .row2 = 1,
             .entries = {},
             .scan = true,
             .file1 = {},
             .file2 = {},
             .refusal = nullptr},
        };
        for (const Case& c : cases) {
            WindowFixture f;
            StartNumbered(f, c.lines1, c.lines2);
            Probe(*f.w).grdFile1->State().SetCurrentDataRow(c.row1);
            Probe(*f.w).grdFile2->State().SetCurrentDataRow(c.row2);
            // An accepted form has closed itself by the time the script looks. A refused one is
            // still up and must be rejected here to end the showing.
            bool stayedOpen = false;
            f.ui.NextModal([&](kvui::FormBase& form) {
                InsDel(c.entries, c.scan)(form);
                stayedOpen = form.isVisible();
                if (stayedOpen) form.reject();
            });
            // the command itself is not run: only the request is looked at
            Main().InsDelMode = c.mode;
            // The form is shown directly, without the menu action that would choose between
            // inserting and deleting, so InsDelMode has to be set before this call.
            Probe(*f.w).fmInsDelWindow->ShowModal();
            const MainWindowState& m = Main();
            QVERIFY2(stayedOpen == (c.refusal != nullptr), c.name);
            if (c.refusal) {
                QCOMPARE(f.ui.MessageTexts(), std::vector<std::string>{c.refusal});
                QCOMPARE(f.ui.Records().back().icon, kvui::Icon::Stop);
            } else {
                QVERIFY2(f.ui.MessageTexts().empty(), c.name);
            }
            // Both files are compared in every case, so a number stored for the wrong file is
            // found as well.
            for (const Pane i : kPanes) {
                const std::array<int64_t, 5> got{m.InsertBefore[i], m.InsertAfter[i], m.InsertRow[i],
                                                 m.DeleteCount[i], m.DeleteRow[i]};
                QVERIFY2(got == (i == Pane::One ? c.file1 : c.file2), c.name);
            }
            QVERIFY2(m.RecompareAfter == (c.scan && !c.refusal ? 1 : 0), c.name);
        }
    }

    // The first showing is refused once and then accepted with a smaller number; the second must
    // start unchecked and at the first entry. Together they separate opening the form from merely
    // getting the focus back.
    void insDelStartsAfreshButKeepsEntriesAcrossItsOwnMessage() {
        WindowFixture f;
        StartNumbered(f, 10, 10);
        Probe(*f.w).grdFile1->State().SetCurrentDataRow(1);
        // The hook runs while the refusal is up and takes the dialog through a loss and return of
        // activation. A form that reset itself at every activation would lose the 10 checked
        // below.
        f.ui.onMessage = [&](const kvui::ScriptedUserInteraction::Record&) {
            FocusThroughABox(*Probe(*f.w).fmInsDelWindow);
        };
        f.ui.NextModal([&](kvui::FormBase& form) {
            auto& d = static_cast<TfmInsDelWindow&>(form);
            InsDel({{1, 1, 10}})(form); // refused
            QVERIFY(d.chkLine1[Pane::One]->isChecked());
            QCOMPARE(d.cmbLine1[Pane::One]->currentText(), QStringLiteral("10"));
            d.cmbLine1[Pane::One]->setCurrentIndex(2);
            d.cmdAction->click();
        });
        Main().InsDelMode = LineRequest::Delete;
        Probe(*f.w).fmInsDelWindow->ShowModal();
        QCOMPARE(Main().DeleteCount[Pane::One], int64_t{3});
        f.ui.NextModal([](kvui::FormBase& form) {
            auto& d = static_cast<TfmInsDelWindow&>(form);
            QVERIFY(!d.chkLine1[Pane::One]->isChecked());
            QCOMPARE(d.cmbLine1[Pane::One]->currentIndex(), 0);
        });
        Probe(*f.w).fmInsDelWindow->ShowModal();
        // Nothing was confirmed in the second showing, so the 3 of the first must be gone and not
        // be taken for a new request.
        QCOMPARE(Main().DeleteCount[Pane::One], int64_t{0});
    }

    // Runs each entry on a window of its own. Rows that break several rules at once fix the order
    // of the checks, because just the first message may appear.
    void mergeChecksInOrderAndStores() {
        struct Case {
            MergeEntry entry;
            const char* message; // nullptr: accepted
        };
        const char* numeric = "Nur numerische Werte können akzeptiert werden";
        // Comes before the bounds: 12 to 11 with target 7 breaks the limits of both files as well,
        // but this is the text shown.
        const char* order = "Von-Zeile kann nicht grösser sein als Bis-Zeile";
        // The source lines must lie within 1 and the source's count: 11 of 10 is refused, and so
        // is 0.
        const char* source = "Die eingegebenen Werte befinden sich nicht in der Datei";
        // The target may be 0 up to the target's count when lines are inserted, but must be at
        // least 1 when they are overwritten. With 6 lines, 0 and 6 pass and 7 fails; with
        // overwrite 0 fails too.
        const char* target = "Die eingegebenen Werte befinden sich nicht in der Ziel-Datei";
        // Meant for moves, which take the lines out of the source: moving 1 to 10 of 10 is
        // refused, copying the same lines or moving 2 to 10 is accepted.
        const char* whole =
            "Löschen der ganzen Datei nicht möglich; bitte im Verzeichnis Vergleich durchführen";
        // file 1 has 10 lines, file 2 has 6
        const Case cases[] = {
            {{1, "3", "5", "0"}, nullptr},
            {{1, "5", "3", "1"}, order},
            {{1, "1", "", "1"}, numeric},
            {{1, "", "x", "1"}, numeric},
            {{1, "5", "3", ""}, numeric}, // the numbers come first
            {{1, "1", "11", "1"}, source},
            {{1, "1", "10", "1"}, nullptr},
            {{1, "0", "2", "1"}, source}, // line 0 is no line of the file
            {{1, "1", "2", "7"}, target},
            {{1, "12", "11", "7"}, order},
            {{1, "1", "2", "6"}, nullptr},
            {{1, "1", "2", "0", true}, target}, // overwrite from line 0
            {{1, "1", "2", "6", true}, nullptr},
            {{1, "1", "10", "1", false, true}, whole},
            {{1, "2", "10", "1", false, true}, nullptr},
            {{2, "1", "6", "10", true, true}, whole},
            {{2, "2", "6", "10", true, true}, nullptr},
            {{2, "1", "2", "11"}, target},
        };
        for (const Case& c : cases) {
            WindowFixture f;
            StartNumbered(f, 10, 6);
            // The status has to be sampled inside the message hook, since it reads "Bereit" again
            // once the message is answered.
            std::vector<std::string> statusWhileUp;
            f.ui.onMessage = [&](const kvui::ScriptedUserInteraction::Record&) {
                statusWhileUp.push_back(f.Status());
            };
            bool stayedOpen = false;
            f.ui.NextModal([&](kvui::FormBase& form) {
                Merge(c.entry)(form);
                stayedOpen = form.isVisible();
                if (stayedOpen) form.reject();
            });
            Probe(*f.w).fmMerge->ShowModal();
            const MainWindowState& m = Main();
            const std::string what = c.entry.from + "-" + c.entry.to + ">" + c.entry.target;
            if (c.message) {
                QVERIFY2(stayedOpen, what.c_str());
                QVERIFY2(f.ui.MessageTexts() == std::vector<std::string>{c.message}, what.c_str());
                QCOMPARE(f.ui.Records().back().icon, kvui::Icon::Stop);
                QCOMPARE(statusWhileUp, std::vector<std::string>{"Bitte Meldung beantworten"});
                QCOMPARE(f.Status(), std::string("Bereit"));
                QVERIFY2(m.MergeFromLine == 0 && m.MergeToLine == 0 && m.MergeTargetLine == 0, what.c_str());
                continue;
            }
            QVERIFY2(!stayedOpen && f.ui.MessageTexts().empty(), what.c_str());
            // std::stoi throws on texts such as "" or "x"; the refused rows that hold them have
            // left through the continue above.
            QCOMPARE(m.MergeFromLine, int64_t{std::stoi(c.entry.from)});
            QCOMPARE(m.MergeToLine, int64_t{std::stoi(c.entry.to)});
            QCOMPARE(m.MergeTargetLine, int64_t{std::stoi(c.entry.target)});
            // The entry counts files from 1, the stored pane from 0.
            QCOMPARE(m.MergeSourcePane, c.entry.source - 1);
            QCOMPARE(m.MergeOverwrite, Flag{c.entry.overwrite});
            QCOMPARE(m.MergeMove, Flag{c.entry.move});
            QCOMPARE(m.RecompareAfter, Flag{0});
        }
    }

    // One showing goes through a refusal, the switch to file 2 and a confirmed transfer; a second
    // showing must be back at file 1 with nothing entered.
    void mergeSourceSwitchAndReopen() {
        WindowFixture f;
        StartNumbered(f, 10, 6);
        f.ui.onMessage = [&](const kvui::ScriptedUserInteraction::Record&) {
            FocusThroughABox(*Probe(*f.w).fmMerge);
        };
        f.ui.NextModal([](kvui::FormBase& form) {
            auto& d = static_cast<TfmMerge&>(form);
            QCOMPARE(d.size(), QSize(477, 247));
            QVERIFY(d.rb1->isChecked() && d.txtFrom1->isEnabled() && !d.txtFrom2->isEnabled());
            FillMerge(d, {1, "3", "2", "1", true, true});
            d.cmdAction->click(); // refused: the entries stay
            QCOMPARE(d.txtFrom1->text(), QStringLiteral("3"));
            QVERIFY(d.chkOv1->isChecked());
            // setChecked() works whether or not the box is enabled, so this plants a tick that the
            // switch to file 2 has to remove.
            d.chkOv2->setChecked(true);
            d.rb2->click();
            for (QLineEdit* e : {d.txtFrom1, d.txtTo1, d.txtTarget1, d.txtFrom2, d.txtTo2, d.txtTarget2})
                QVERIFY(e->text().isEmpty());
            QVERIFY(d.txtTarget2->isEnabled() && !d.txtTarget1->isEnabled());
            QVERIFY(!d.chkOv2->isChecked() && d.chkOv2->isEnabled() && !d.chkOv1->isEnabled());
            // the fields take digits only
            QTest::keyClicks(d.txtFrom2, QStringLiteral("1a-2345678"));
            // The letter and the minus are dropped, which leaves 12345678, and the eighth digit no
            // longer fits.
            QCOMPARE(d.txtFrom2->text(), QStringLiteral("1234567"));
            FillMerge(d, {2, "1", "2", "3"});
            d.cmdActionScan->click();
        });
        Probe(*f.w).fmMerge->ShowModal();
        QCOMPARE(Main().MergeSourcePane, 1);
        QCOMPARE(Main().RecompareAfter, Flag{1});
        f.ui.NextModal([](kvui::FormBase& form) {
            auto& d = static_cast<TfmMerge&>(form);
            QVERIFY(d.rb1->isChecked() && !d.rb2->isChecked());
            QVERIFY(d.txtFrom1->text().isEmpty() && d.txtFrom1->isEnabled() && !d.txtFrom2->isEnabled());
        });
        Probe(*f.w).fmMerge->ShowModal();
        QCOMPARE(Main().MergeFromLine, int64_t{0});
    }
};

// The macro supplies main() with a QApplication and runs the private slots in the order they are
// declared. The moc file is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_MAIN(TestLineDialogs)
#include "support/WindowProbe.h"
#include "tst_LineDialogs.moc"
