// The find and replace window: its checks, continuing or restarting a search, replacing the hit
// found, replacing all, the repeat command and the window's life with the pages.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "dialogs/FndRepl.h"
#include "mainwindow/WindowFixture.h"
#include "mainwindow/FilePage.h"

namespace {

const std::string kNotFound = "Such-Text im gewählten Bereich nicht gefunden";

// The last line gets its line end too: {"a", "b"} becomes "a\r\nb\r\n", and an empty list gives an
// empty string.
std::string Crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines)
        s += l + "\r\n";
    return s;
}

// LastLineIndex is the index of the last line, not a count, hence the <=. Indexes start at 0 here,
// while the match rows the tests compare start at 1: index 0 is row 1.
std::vector<std::string> Lines(int pane) {
    std::vector<std::string> r;
    const EngineState& e = Engine();
    for (int64_t i = 0; i <= e.LastLineIndex[PaneOf(pane)]; ++i)
        r.emplace_back(e.FileData[PaneOf(pane)].Text(i));
    return r;
}

// The find state and the window's own, to see that a refused step changed nothing.
struct Snapshot {
    std::string text, replace;
    SearchPanes scope;
    FindMode mode;
    int64_t startRow, startCol, row, nextCol, hitStart, findRow, findCol;
    int startPane, pane, done, findPane;
    SearchPanes findScope, prevScope;
    // The defaulted comparison covers each member, so a field added to the struct is compared
    // without further work, provided Of() fills it.
    bool operator==(const Snapshot&) const = default;
    static Snapshot Of(const TFndRpl& w) {
        const EngineState& e = Engine();
        // The values are matched to the members by position. Several neighbours share a type, so
        // two swapped entries would still compile; keep this list in the order of the
        // declarations.
        return {e.SearchText,     e.ReplaceText,     e.SearchScope,   e.LastMode,    e.SearchStartRow,
                e.SearchStartCol, e.LastMatchRow,    e.NextCol,       e.HitStartCol, w.FindRow,
                w.FindCol,        e.SearchStartPane, e.LastMatchPane, e.SearchDone,  w.FindPane,
                w.FindScope,      w.FindPrevScope};
    }
};

// fw stays null until Open() has run. It points to the main window's own find window, so the
// fixture must not delete it.
struct FindFixture : WindowFixture {
    TFndRpl* fw = nullptr;
    // Opens the window on two files (an empty list leaves the pane unloaded).
    void Open(const std::vector<std::string>& file1, const std::vector<std::string>& file2) {
        Settings("[Settings]\r\nCompTrigger=1\r\n");
        Start();
        if (!file1.empty())
            w->Files().LoadFileIntoGrid(Probe(*w).grdFile1, Probe(*w).lblFile1, 1,
                                        Write("a.txt", Crlf(file1)));
        if (!file2.empty())
            w->Files().LoadFileIntoGrid(Probe(*w).grdFile2, Probe(*w).lblFile2, 2,
                                        Write("b.txt", Crlf(file2)));
        fw = Probe(*w).FndRpl;
        // The files are loaded before the command, because the command does nothing when the page
        // has nothing loaded. A QVERIFY failing here leaves Open() only, and the calling test
        // carries on.
        Probe(*w).m207->trigger();
        QVERIFY(fw->isVisible());
    }
    // Called with one argument, it also empties the replacement field, so no text from an earlier
    // step remains there.
    void Texts(const QString& find, const QString& replace = QString()) {
        fw->FndValue->setText(find);
        fw->RplValue->setText(replace);
    }
};

} // namespace

// The tests press the window's own buttons and read the outcome from Engine(), the message records
// and the grid. Match rows and columns count from 1, and NextCol is the column just behind the
// hit.
class TestFndRpl : public QObject {
    Q_OBJECT
private slots:
    void theWindowAsItOpens() {
        FindFixture f;
        f.Open({"abc"}, {});
        TFndRpl& fw = *f.fw;
        QCOMPARE(fw.windowTitle(), QStringLiteral("Suchen/überschreiben"));
        QCOMPARE(fw.btnFind->text(), QStringLiteral("&Finden"));
        QVERIFY(fw.btnFind->isDefault());
        QVERIFY(fw.F1Only->isChecked());
        QVERIFY(fw.btnRpl->isEnabled() && fw.btnRplA->isEnabled() && fw.RplValue->isEnabled());
        QCOMPARE(fw.MCBox->text(), QStringLiteral("Groß-/Kleinschreibung beachten"));
        QCOMPARE(fw.parentWidget(), f.w.get());
    }

    void validateSearch_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<int>("choice"); // 1, 2, 3 = both
        // Read as bits: 3 & 1 and 3 & 2 are both non-zero, so 3 loads both panes. The choice
        // column is compared as a plain number instead.
        QTest::addColumn<int>("loaded"); // 1, 2, 3 = both
        QTest::addColumn<QString>("message");
        const QString noText = QStringLiteral("Kein Such-Text eingegeben");
        const QString noReplace = QStringLiteral("Kein Ersatz-Text eingegeben");
        const QString same = QStringLiteral("Such-Text und Ersatz-Text sind identisch");
        const QString notOpen = QStringLiteral("Nicht geöffnete Dateien im Suchpfad angegeben");
        QTest::newRow("F without a text") << "F"
                                          << ""
                                          << "y" << 1 << 3 << noText;
        QTest::newRow("R without a text") << "R"
                                          << ""
                                          << "y" << 1 << 3 << noText;
        // Both texts are empty and therefore also identical, but the missing search text is what
        // gets reported.
        QTest::newRow("A without a text") << "A"
                                          << ""
                                          << "" << 1 << 3 << noText;
        QTest::newRow("F needs no replacement") << "F"
                                                << "x"
                                                << "" << 1 << 3 << "";
        QTest::newRow("R without a replacement") << "R"
                                                 << "x"
                                                 << "" << 1 << 3 << noReplace;
        QTest::newRow("A without a replacement") << "A"
                                                 << "x"
                                                 << "" << 1 << 3 << noReplace;
        QTest::newRow("R the same text") << "R"
                                         << "x"
                                         << "x" << 1 << 3 << same;
        QTest::newRow("A the same text") << "A"
                                         << "ab"
                                         << "ab" << 1 << 3 << same;
        // The two texts are compared with case, even though a search ignores case unless told
        // otherwise, so turning x into X is allowed.
        QTest::newRow("R other case is another text") << "R"
                                                      << "x"
                                                      << "X" << 1 << 3 << "";
        QTest::newRow("file 2 chosen, only file 1 open") << "F"
                                                         << "x"
                                                         << "" << 2 << 1 << notOpen;
        QTest::newRow("file 1 chosen, only file 2 open") << "F"
                                                         << "x"
                                                         << "" << 1 << 2 << notOpen;
        // Three things are wrong at once: no search text, no replacement and a pane without a
        // file. Only the first is reported.
        QTest::newRow("the text check comes first") << "R"
                                                    << ""
                                                    << "" << 2 << 1 << noText;
        // With one of the two files open this is no error: the choice narrows to that file, as the
        // end of the test checks.
        QTest::newRow("both chosen, only file 2 open") << "F"
                                                       << "x"
                                                       << "" << 3 << 2 << "";
    }
    void validateSearch() {
        QFETCH(QString, mode);
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(int, choice);
        QFETCH(int, loaded);
        QFETCH(QString, message);
        FindFixture f;
        f.Open(loaded & 1 ? std::vector<std::string>{"x"} : std::vector<std::string>{},
               loaded & 2 ? std::vector<std::string>{"x"} : std::vector<std::string>{});
        TFndRpl& fw = *f.fw;
        (choice == 1 ? fw.F1Only : choice == 2 ? fw.F2Only : fw.Both)->setChecked(true);
        f.Texts(find, replace);
        // Taken after the fields are filled, since typing alone does not touch what the snapshot
        // reads. Any difference later comes from ValidateSearch itself.
        const Snapshot before = Snapshot::Of(fw);
        // The mode's letter is the enumerator's value, so "F" casts straight to a FindMode. The
        // call only checks and takes over the input; no search runs.
        const bool ok = fw.ValidateSearch(static_cast<FindMode>(mode.at(0).toLatin1()));
        if (!message.isEmpty()) {
            QVERIFY(!ok);
            QCOMPARE(f.ui.MessageTexts(), std::vector<std::string>{message.toStdString()});
            QCOMPARE(f.ui.Records().back().icon, kvui::Icon::Exclamation);
            QCOMPARE(f.ui.Records().back().buttons, kvui::Buttons::Ok);
            // A refused check must leave the previous search as it was, so that it can still be
            // continued.
            QVERIFY(Snapshot::Of(fw) == before);
            return;
        }
        QVERIFY(ok);
        QVERIFY(f.ui.Records().empty());
        // Only an accepted check hands the typed text to the engine.
        QCOMPARE(Engine().SearchText, find.toStdString());
        if (choice == 3) {
            // the choice moved to the one file that is open
            QVERIFY(fw.F2Only->isChecked());
            QCOMPARE(fw.FindScope, SearchPanes::Two);
            QCOMPARE(fw.FindPane, 2);
        }
    }

    void findThenReplaceReplacesTheHitFound() {
        FindFixture f;
        f.Open({"abc abc", "xabc", "none"}, {});
        TFndRpl& fw = *f.fw;
        f.Texts(QStringLiteral("abc"), QStringLiteral("X"));
        fw.btnFind->click();
        QCOMPARE(fw.btnFind->text(), QStringLiteral("Weiter"));
        QCOMPARE(Engine().LastMatchRow, int64_t{1});
        // The first press replaces the hit already found, in column 1. If it searched on first,
        // the result would be "abc X".
        fw.btnRpl->click();
        QCOMPARE(Lines(1), (std::vector<std::string>{"X abc", "xabc", "none"}));
        // Now no found hit is waiting, so this press looks for the next one, in the same row, and
        // replaces it in one go.
        fw.btnRpl->click();
        QCOMPARE(Lines(1), (std::vector<std::string>{"X X", "xabc", "none"}));
        fw.btnFind->click();
        QCOMPARE(Engine().LastMatchRow, int64_t{2});
        // The row "none" holds no further hit, so the search ends with the message and the button
        // goes back to its first label.
        fw.btnFind->click();
        QCOMPARE(f.ui.MessageTexts(), std::vector<std::string>{kNotFound});
        QCOMPARE(fw.btnFind->text(), QStringLiteral("&Finden"));
        QCOMPARE(Engine().FileEdited[Pane::One], Flag{1});
    }

    // The find step's hit is replaced where it stands, also when the text was changed meanwhile.
    void replacingAfterTheTextChangedHitsTheRightColumn() {
        FindFixture f;
        f.Open({"Hund Katze", "Hund"}, {});
        TFndRpl& fw = *f.fw;
        f.Texts(QStringLiteral("Hund"), QStringLiteral("Maus"));
        fw.btnFind->click();
        fw.btnFind->click();
        QCOMPARE(Engine().LastMatchRow, int64_t{2});
        f.Texts(QStringLiteral("Katze"), QStringLiteral("Maus"));
        // The last hit is Hund in row 2, which no longer fits the text. It has to stay, and the
        // word replaced is Katze at column 6 of row 1.
        fw.btnRpl->click();
        QCOMPARE(Lines(1), (std::vector<std::string>{"Hund Maus", "Hund"}));
    }

    // The lines after "Alle ersetzen" and its count, worked out by hand: the scan goes on after each
    // hit in the old text, so a replacement is never searched again, and a whole word is one that
    // blanks or the line's ends bound.
    void replaceAllCountsItsHits_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("lastRow");
        const QStringList abc = {"abc abc", "xabc", "none"};
        QTest::newRow("three hits") << abc << "abc"
                                    << "X" << false << QStringList{"X X", "xX", "none"} << 3 << 2;
        // Without a hit the message still appears, with a count of 0. The last row of 0 is a
        // filler that is not compared.
        QTest::newRow("none") << abc << "zzz"
                              << "X" << false << abc << 0 << 0;
        // The replacement contains the search text. Searching it again would find a new "a" each
        // time, so the scan must go on behind it: three hits, not an endless run.
        QTest::newRow("a letter twice for once")
            << abc << "a"
            << "aa" << false << QStringList{"aabc aabc", "xaabc", "none"} << 3 << 2;
        // The abc in "xabc" has a letter before it and is no whole word, which leaves the two hits
        // in row 1.
        QTest::newRow("whole words only") << abc << "abc"
                                          << "X" << true << QStringList{"X X", "xabc", "none"} << 2 << 1;
        // the replacement holds the word and ends in it; what follows is judged by the old text
        QTest::newRow("whole words, the word in its replacement")
            << QStringList{"ab ab abab ab", "ab,ab ab", "ab"} << "ab"
            << "ab ab" << true << QStringList{"ab ab ab ab abab ab ab", "ab,ab ab ab", "ab ab"} << 5 << 3;
        // a replacement that ends in a blank does not make the joined word after it whole
        QTest::newRow("whole words, a blank at the replacement's end")
            << QStringList{"ab xab ab"} << "ab"
            << "y " << true << QStringList{"y  xab y "} << 2 << 1;
    }
    // Each data row runs twice on fresh windows, once step by step and once with replace all, and
    // both ways must leave the same lines.
    void replaceAllCountsItsHits() {
        QFETCH(QStringList, lines);
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(bool, whole);
        QFETCH(QStringList, expected);
        QFETCH(int, count);
        QFETCH(int, lastRow);
        std::vector<std::string> start, want;
        for (const QString& l : lines)
            start.push_back(l.toStdString());
        for (const QString& l : expected)
            want.push_back(l.toStdString());
        {
            // "&Ersetzen" pressed to the end leaves the same lines
            FindFixture steps;
            steps.Open(start, {});
            steps.Texts(find, replace);
            steps.fw->WWBox->setChecked(whole);
            // One press more than there are hits: with a count of 3, three presses replace and the
            // fourth finds nothing, which brings the single message expected below.
            for (int i = 0; i <= count; ++i)
                steps.fw->btnRpl->click();
            QCOMPARE(Lines(1), want);
            QCOMPARE(steps.ui.MessageTexts(), std::vector<std::string>{kNotFound});
        }
        // Both runs work on the state behind Engine(), so the second window is created only after
        // the block has destroyed the first.
        FindFixture f;
        f.Open(start, {});
        TFndRpl& fw = *f.fw;
        f.Texts(find, replace);
        fw.WWBox->setChecked(whole);
        // Replace all must not become the step that F3 repeats, so the mode is noted here and
        // compared afterwards.
        const FindMode mode = Engine().LastMode;
        fw.btnRplA->click();
        // In the row with "ab ab abab ab", the first line has three whole words. "ab,ab ab" has
        // one, because a comma does not bound a word, and the last line has one: five in all.
        QCOMPARE(Lines(1), want);
        QCOMPARE(f.ui.MessageTexts(),
                 std::vector<std::string>{std::to_string(count) + " Treffer wurden ersetzt"});
        QCOMPARE(f.ui.Records().back().icon, kvui::Icon::None);
        // Done set and no match pane mean that nothing is left to continue; the next find starts
        // afresh.
        QCOMPARE(Engine().SearchDone, Flag{1});
        QCOMPARE(Engine().LastMatchPane, 0);
        QCOMPARE(Engine().LastMode, mode);
        QCOMPARE(fw.btnFind->text(), QStringLiteral("&Finden"));
        // A run without hits must not mark the file as edited.
        QCOMPARE(Engine().FileEdited[Pane::One], static_cast<Flag>(count > 0 ? 1 : 0));
        // the last hit's row is current
        if (count > 0) QCOMPARE(Probe(*f.w).grdFile1->State().CurrentDataRow(), int64_t{lastRow});
    }

    void aChangedTextGoesOnAChangedChoiceStartsAgain() {
        FindFixture f;
        f.Open({"foo bar", "bar foo"}, {"foo"});
        TFndRpl& fw = *f.fw;
        f.Texts(QStringLiteral("bar"));
        fw.btnFind->click();
        QCOMPARE(Engine().LastMatchRow, int64_t{1});
        // another text goes on after the last hit
        f.Texts(QStringLiteral("foo"));
        // The foo in row 1 lies before the last hit and is passed over; the search carries on to
        // row 2.
        fw.btnFind->click();
        QCOMPARE(Engine().LastMatchRow, int64_t{2});
        // The hit covers columns 5 to 7 of "bar foo", so the next search begins at 8.
        QCOMPARE(Engine().NextCol, int64_t{8});
        // another choice of panes starts at row 1 of the new start pane
        fw.Both->setChecked(true);
        fw.btnFind->click();
        QCOMPARE(Engine().LastMatchPane, 1);
        QCOMPARE(Engine().LastMatchRow, int64_t{1});
        fw.btnFind->click();
        fw.btnFind->click();
        QCOMPARE(Engine().LastMatchPane, 2);
        // Going on from pane 1 into pane 2 is part of one search and must not raise a message.
        QVERIFY(f.ui.MessageTexts().empty());
    }

    void aHitIsCurrentSelectedAndFocusedInItsGrid() {
        FindFixture f;
        std::vector<std::string> lines(60, "nichts");
        // Index 39 is row 40, far enough down that the grid has to scroll to put it at the top.
        lines[39] = "xyfoo";
        f.Open(lines, lines);
        TfmTrelitm& w = *f.w;
        TFndRpl& fw = *f.fw;
        fw.F2Only->setChecked(true);
        // Upper case on purpose: without the case box ticked, FOO has to find foo.
        f.Texts(QStringLiteral("FOO"));
        Engine().Opt.Autoscroll = 1;
        Probe(w).grdFile1->SetTopRow(5);
        // Proves that the grids really are coupled before the search; otherwise the partner
        // staying at 5 later would show nothing.
        QCOMPARE(Probe(w).grdFile2->State().TopRow(), int64_t{5});
        fw.btnFind->click();
        kvgrid::GridView* g = Probe(w).grdFile2;
        QCOMPARE(g->State().CurrentDataRow(), int64_t{40});
        QCOMPARE(g->State().TopRow(), int64_t{40});
        QCOMPARE(Probe(w).grdFile1->State().TopRow(), int64_t{5}); // the partner stayed
        QVERIFY(g->IsEditing());
        QCOMPARE(g->EditCol(), 3);
        // The editor counts from 0, so the hit in column 3 of "xyfoo" starts at 2.
        QCOMPARE(g->Editor()->selectionStart(), 2);
        QCOMPARE(g->Editor()->selectedText(), QStringLiteral("foo"));
        QCOMPARE(f.Status(), std::string("Bereit"));
        // focusWidget() gives the window's own focus child, so the check does not depend on the
        // main window being active while the find window is open.
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(g->Editor()));
        // The partner did not follow although scrolling was on, and the option must read 1 again
        // after the step.
        QCOMPARE(Engine().Opt.Autoscroll, Flag{1});
        // the current-row highlight followed the hit
        QVERIFY(g->State().CellStyle(3, 40) != nullptr);
    }

    void aReplacementIsInTheTableBeforeTheEditorOpens() {
        FindFixture f;
        f.Open({"eins", "ein Hund"}, {});
        TfmTrelitm& w = *f.w;
        TFndRpl& fw = *f.fw;
        f.Texts(QStringLiteral("Hund"), QStringLiteral("Dackel"));
        // Pressed without an earlier find, the button locates the hit and replaces it in one step.
        fw.btnRpl->click();
        kvgrid::GridView* g = Probe(w).grdFile1;
        // The editor must open on the new line. If it still held "ein Hund", ending the edit could
        // write the old text back.
        QCOMPARE(g->EditValue(), QStringLiteral("ein Dackel"));
        QCOMPARE(g->Editor()->selectedText(), QStringLiteral("Dackel"));
        // a second step ends the open edit first, and leaves the line as replaced
        fw.btnFind->click();
        // No Hund is left to find, so after the open edit has ended no new editor appears.
        QVERIFY(!g->IsEditing());
        QCOMPARE(Lines(1), (std::vector<std::string>{"eins", "ein Dackel"}));
    }

    void aTextTheFileCannotHoldFindsNothing() {
        FindFixture f;
        f.Open({"a?b"}, {});
        // The line holds a real question mark, the usual substitute when a character does not fit
        // a code page. A search text converted that way would wrongly hit it.
        f.Texts(QStringLiteral("\u4e2d"));
        f.fw->btnFind->click();
        QCOMPARE(f.ui.MessageTexts(), std::vector<std::string>{kNotFound});
    }

    void f3RepeatsTheLastStepOnItsPageOnly() {
        FindFixture f;
        f.Open({"ab ab", "ab"}, {});
        TfmTrelitm& w = *f.w;
        TFndRpl& fw = *f.fw;
        f.Texts(QStringLiteral("ab"), QStringLiteral("Z"));
        // Leaves "Z ab" in row 1 and makes replacing the last step, which is what F3 then repeats.
        fw.btnRpl->click();
        fw.hide();
        Probe(w).m208->trigger(); // after a replace step, F3 replaces the next hit
        QCOMPARE(Lines(1), (std::vector<std::string>{"Z Z", "ab"}));
        // The tool button does the same as the F3 command: it replaces the hit in row 2, with the
        // window still hidden.
        Probe(w).Tool6A->click();
        QCOMPARE(Lines(1), (std::vector<std::string>{"Z Z", "Z"}));
        QVERIFY(!fw.isVisible());
        // a page change closes the window, and F3 then opens it with a fresh search
        fw.btnFind->setText(QStringLiteral("Weiter"));
        Probe(w).m207->trigger();
        f.Texts(QStringLiteral("Z"));
        fw.btnFind->click();
        // The search has a hit and could be continued, so the 1 expected further down comes from
        // the page change and F3, not from this step.
        QCOMPARE(Engine().SearchDone, Flag{0});
        Probe(w).pcMain->setCurrentWidget(Probe(w).tsDir);
        QVERIFY(!fw.isVisible());
        Probe(w).pcMain->setCurrentWidget(Probe(w).tsFile);
        // The noted page now differs from the file page on show, so F3 must open the window
        // instead of repeating the step.
        Engine().LastSearchPage = 1;
        Probe(w).m208->trigger();
        QVERIFY(fw.isVisible());
        QCOMPARE(Engine().SearchDone, Flag{1});
        QCOMPARE(fw.btnFind->text(), QStringLiteral("&Finden"));
        // Opening the window is all F3 did here; the lines are as before.
        QCOMPARE(Lines(1), (std::vector<std::string>{"Z Z", "Z"}));
    }

    void f3InTheFindWindowRepeatsTheStep() {
        FindFixture f;
        f.Open({"ab ab"}, {});
        TFndRpl& fw = *f.fw;
        f.Texts(QStringLiteral("ab"));
        fw.btnFind->click();
        // The first hit covers columns 1 and 2.
        QCOMPARE(Engine().NextCol, int64_t{3});
        fw.activateWindow();
        // Activation arrives asynchronously, and the shortcut needs an active window, so the key
        // is sent only after the wait.
        QVERIFY(QTest::qWaitForWindowActive(&fw));
        QTest::keyClick(fw.FndValue, Qt::Key_F3);
        // The second hit covers columns 4 and 5. If the key had not reached the command, this
        // would still be 3.
        QCOMPARE(Engine().NextCol, int64_t{6});
    }

    void onTheDirectoryPageReplacingIsOff() {
        FindFixture f;
        f.Open({"x"}, {});
        TfmTrelitm& w = *f.w;
        Probe(w).pcMain->setCurrentWidget(Probe(w).tsDir);
        // Without a directory marked as loaded, the command would not open the window on this
        // page.
        Engine().Dir.DirLoaded[Pane::One] = 1;
        w.m207Click();
        TFndRpl& fw = *f.fw;
        QVERIFY(fw.isVisible());
        QVERIFY(!fw.btnRpl->isEnabled() && !fw.btnRplA->isEnabled() && !fw.RplValue->isEnabled());
        QVERIFY(fw.btnFind->isEnabled());
        Probe(w).pcMain->setCurrentWidget(Probe(w).tsFile);
        w.m207Click();
        // The fields are set anew when the window opens, so coming back to the file page has to
        // enable them again.
        QVERIFY(fw.btnRpl->isEnabled() && fw.btnRplA->isEnabled() && fw.RplValue->isEnabled());
    }

    void closingHidesTheWindowEvenBeforeItWasShown() {
        FindFixture f;
        // Start() is called instead of Open(), so the find window exists but has never been shown,
        // and f.fw is still null.
        f.Start();
        Probe(*f.w).pcMain->setCurrentWidget(Probe(*f.w).tsDir); // closes the window that was never shown
        QVERIFY(!Probe(*f.w).FndRpl->isVisible());
        // with nothing on the page the command does nothing
        f.w->m207Click();
        QVERIFY(!Probe(*f.w).FndRpl->isVisible());
    }
};

QTEST_MAIN(TestFndRpl)
#include "support/WindowProbe.h"
#include "tst_FndRepl.moc"
