// The main window as a whole: start-up with and without files, the status line, the page switch,
// the grid colours, the fatal-error handler and closing.
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <fstream>
#include <sys/resource.h>

#include <fcntl.h>
#include <unistd.h>

#include "WindowFixture.h"
#include "mainwindow/FilePage.h"
#include "platform/qt/PaneLabel.h"

namespace {

// True when the style carries both the text and the background colour that the options hold now
// for this kind. A null style gives false, and so does one that still takes its font from its
// parent. Because the colours are looked up at the time of the call, a style made before a colour
// change no longer matches its kind.
bool HasKind(const kvgrid::Style* s, int kind) {
    const Options& o = Engine().Opt;
    return s && !s->parentFont && s->color == o.CurBackColors[static_cast<size_t>(kind)] &&
           s->font.color == o.CurTextColors[static_cast<size_t>(kind)];
}

} // namespace

// Each slot builds its own WindowFixture, writes its files and settings there, and then calls
// Start, so the window finds them at start-up. Commands are driven through the real actions and
// buttons that Probe reaches. Results are read from the widgets, from Engine() and Main(), and
// from f.ui, which records the dialogs and plays back answers and file names queued beforehand.
// QVERIFY and QCOMPARE return from the slot on failure, so whatever has to be undone must not
// depend on later lines being reached.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Points descriptor 2 at a file while the window starts, then compares the whole file with the
    // expected text. Comparing everything, not searching in it, also catches a second line or
    // stray output.
    void aNamedFileThatCannotBeLoadedGetsOneLineOnStandardError() {
        WindowFixture f;
        const std::string good = f.Write("gut.txt", "a\r\n");
        const std::string sub = f.Path("sub");
        QVERIFY(QDir().mkpath(QString::fromStdString(sub)));
        struct Case {
            std::vector<std::string> params;
            std::string err;
        };
        // A missing file is reported whether it comes first or second. The directory counts as not
        // found without a trailing slash but is accepted silently with one. In the last case the
        // line feed in the name is printed as a question mark, so the report stays on one line.
        const Case cases[] = {
            {{f.Path("fehlt.txt"), good}, "kv41: " + f.Path("fehlt.txt") + ": Datei nicht gefunden\n"},
            {{good, sub}, "kv41: " + sub + ": Datei nicht gefunden\n"},
            {{sub + "/"}, ""}, // a directory to list
            {{good, f.Path("a\nb")}, "kv41: " + f.Path("a?b") + ": Datei nicht gefunden\n"},
        };
        // The fixture f only supplies the files; a fresh fixture g starts the window in each pass,
        // so one case leaves no loaded panes to the next.
        for (const Case& c : cases) {
            const std::string log = f.Path("stderr.txt");
            // Text still buffered belongs to the real standard error and must leave before the
            // descriptor is swapped.
            std::fflush(stderr);
            const int saved = ::dup(2);
            // O_TRUNC empties the log of the previous pass; without it a longer earlier message
            // could remain behind a shorter one.
            const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 2);
            ::close(fd);
            WindowFixture g;
            g.Start(c.params);
            // What the start wrote may still sit in the buffer. It has to be flushed while
            // descriptor 2 is the log, or it would come out on the restored stream.
            std::fflush(stderr);
            ::dup2(saved, 2);
            ::close(saved);
            // The checks begin only after the descriptor is restored, because a failing check
            // leaves the function at once.
            QFile read(QString::fromStdString(log));
            QVERIFY(read.open(QIODevice::ReadOnly));
            QCOMPARE(read.readAll().toStdString(), c.err);
            // the window opens all the same, with what could be loaded
            QVERIFY(g.w->isVisible());
            // Picks the second and fourth cases, where the good file comes first and the bad name
            // second: pane 1 must be loaded although pane 2 got nothing.
            if (c.params.size() == 2 && c.params[1] != good && c.params[0] == good)
                QCOMPARE(Engine().FileLoaded[Pane::One], Flag{1});
        }
    }

    void startWithoutParameters() {
        WindowFixture f;
        f.Start();
        TfmTrelitm& w = *f.w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Korvane DateienVergleich Version 4.1"));
        QCOMPARE(f.Status(), std::string("Bereit"));
        // The state number behind the text: 1 is Ready, and 2 is Waiting in
        // busyStateDisablesTheWindowOnce.
        QCOMPARE(Main().StatusState, 1);
        QCOMPARE(Probe(w).pcMain->currentWidget(), Probe(w).tsFile);
        QCOMPARE(Engine().DirPageActive, Flag{0});
        for (PaneLabel* l : {Probe(w).lblFile1, Probe(w).lblFile2})
            QCOMPARE(l->Caption(), std::string("Keine offene Datei"));
        for (PaneLabel* l : {Probe(w).lblDir1, Probe(w).lblDir2})
            QCOMPARE(l->Caption(), std::string("Keine offenen Verzeichnisse"));
        for (kvgrid::GridView* g :
             {Probe(w).grdFile1, Probe(w).grdFile2, Probe(w).grdDir1, Probe(w).grdDir2}) {
            QCOMPARE(g->State().Mode(), kvgrid::GridMode::Browse);
            // an empty grid shows as many empty rows as fit
            QCOMPARE(g->State().Rows(), int64_t{(g->height() - 24) / 14});
        }
        QCOMPARE(Probe(w).grdFile1->State().Col(2).heading, std::string("Länge"));
        QCOMPARE(Probe(w).grdDir1->State().Col(2).heading, std::string("Größe"));
        QCOMPARE(Probe(w).grdDir1->State().Col(3).heading, std::string("Name"));
        // These work without a loaded file; the group after them needs one and therefore starts
        // disabled.
        QVERIFY(Probe(w).m101->isEnabled() && Probe(w).m102->isEnabled() && Probe(w).m199->isEnabled() &&
                Probe(w).m403->isEnabled());
        QVERIFY(!Probe(w).m104->isEnabled() && !Probe(w).m106->isEnabled() && !Probe(w).m108->isEnabled() &&
                !Probe(w).Tool3->isEnabled());
        QCOMPARE(Probe(w).m101->shortcut(), QKeySequence(Qt::Key_F11));
        QCOMPARE(Probe(w).m104->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F11));
        QCOMPARE(Probe(w).Tool9->toolTip(), QStringLiteral("Dateien/Verzeichnisse vergleichen"));
        // An empty record list means that the start neither showed a message nor asked for a file.
        QVERIFY(f.ui.Records().empty());
    }

    void startPageFromSettings() {
        WindowFixture f;
        f.Settings("[Settings]\r\nActiveTag=1\r\n");
        f.Start();
        QCOMPARE(Probe(*f.w).pcMain->currentWidget(), Probe(*f.w).tsDir);
        QCOMPARE(Engine().DirPageActive, Flag{1});
    }

    // The automatic comparison at start-up, seen in all the places it reaches: message list, row
    // colours, scroll position, grid mode and enabled commands.
    void startWithTwoFiles() {
        WindowFixture f;
        const std::string a = f.Write("a.txt", kFileA), b = f.Write("b.txt", kFileB);
        f.Start({a, b});
        TfmTrelitm& w = *f.w;
        const EngineState& e = Engine();
        QCOMPARE(e.FileLoaded[Pane::One], Flag{1});
        QCOMPARE(e.FileLoaded[Pane::Two], Flag{1});
        QCOMPARE(Probe(w).lblFile1->Caption(), a);
        QCOMPARE(Probe(w).lblFile2->Caption(), b);
        QCOMPARE(f.Messages(), (std::vector<std::string>{kUnequal2, kMissing6}));
        QCOMPARE(Probe(w).lstMsgF->model()->rowCount(), 2);
        QVERIFY(HasKind(Probe(w).grdFile1->State().RowStyle(2), kUnequal));
        QVERIFY(HasKind(Probe(w).grdFile2->State().RowStyle(2), kUnequal));
        // File 2 has six lines, and the sixth has no partner in file 1, so the mark is looked for
        // in grid 2.
        QVERIFY(HasKind(Probe(w).grdFile2->State().RowStyle(6), kUnequal));
        // An equal row has no style at all, not one with the table's colours.
        QVERIFY(Probe(w).grdFile1->State().RowStyle(1) == nullptr);
        // Both grids are scrolled to row 2, the first difference, not left at row 1.
        QCOMPARE(Probe(w).grdFile1->State().TopRow(), int64_t{2});
        QCOMPARE(Probe(w).grdFile2->State().TopRow(), int64_t{2});
        QCOMPARE(Probe(w).grdFile1->State().Mode(), kvgrid::GridMode::Edit);
        // With a file loaded the row count is that of the data, not the number of rows that fit
        // into the grid.
        QCOMPARE(Probe(w).grdFile2->State().Rows(), int64_t{6});
        QCOMPARE(f.Status(), std::string("Bereit"));
        QCOMPARE(e.FilesCompared, Flag{1});
        QVERIFY(Probe(w).m108->isEnabled() && Probe(w).m104->isEnabled() && Probe(w).m105->isEnabled() &&
                Probe(w).Tool9->isEnabled());
        QVERIFY(f.On(Probe(w).m309) && f.On(Probe(w).m113) && f.On(Probe(w).m223));
        QVERIFY(f.ui.Records().empty());
    }

    void startWithOneFileOrAMissingOne_data() {
        QTest::addColumn<bool>("missingFirst");
        QTest::newRow("one file") << false;
        QTest::newRow("a missing file, then a file") << true;
    }
    // The place of a parameter decides its pane: if the first cannot be loaded, the second still
    // goes to pane 2 and does not move up. The other pane stays empty, and so there is no
    // comparison.
    void startWithOneFileOrAMissingOne() {
        QFETCH(bool, missingFirst);
        WindowFixture f;
        const std::string a = f.Write("a.txt", kFileA);
        std::vector<std::string> params{a};
        if (missingFirst) params = {f.Path("gibt-es-nicht.txt"), a};
        f.Start(params);
        const int pane = missingFirst ? 2 : 1;
        QCOMPARE(Engine().FileLoaded[PaneOf(pane)], Flag{1});
        QCOMPARE(Engine().FileLoaded[Other(PaneOf(pane))], Flag{0});
        QVERIFY(f.Messages().empty());
        // The comparison command and its button need both panes, so one loaded file leaves them
        // off.
        QVERIFY(!f.On(Probe(*f.w).m309) && !f.On(Probe(*f.w).Tool9));
        QCOMPARE(f.Status(), std::string("Bereit"));
        // a missing parameter is ignored without a word
        QVERIFY(f.ui.Records().empty());
    }

    // The third and fourth names are valid files, so they would load if they were looked at. The
    // messages are the same as for the first two alone.
    void onlyTheFirstTwoParametersCount() {
        WindowFixture f;
        const std::string a = f.Write("a.txt", kFileA), b = f.Write("b.txt", kFileB);
        f.Start({a, b, a, b});
        QCOMPARE(f.Messages(), (std::vector<std::string>{kUnequal2, kMissing6}));
    }

    // With CompTrigger=1 both files are loaded but not compared. The command must be available all
    // the same, since the click on it is what produces the messages.
    void compareOnRequestOnly() {
        WindowFixture f;
        f.Settings("[Settings]\r\nCompTrigger=1\r\n");
        const std::string a = f.Write("a.txt", kFileA), b = f.Write("b.txt", kFileB);
        f.Start({a, b});
        QVERIFY(f.Messages().empty());
        QCOMPARE(Engine().FilesCompared, Flag{0});
        QVERIFY(f.On(Probe(*f.w).m309) && Probe(*f.w).Tool9->isEnabled());
        Probe(*f.w).Tool9->click();
        QCOMPARE(f.Messages(), (std::vector<std::string>{kUnequal2, kMissing6}));
    }

    void notTextFileIsOfferedAndThePaneKept_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    // Loads a binary file into a pane that already holds text. Either answer leaves the pane as it
    // was; they differ in whether the file is noted for a binary comparison.
    void notTextFileIsOfferedAndThePaneKept() {
        QFETCH(bool, yes);
        WindowFixture f;
        const std::string a = f.Write("a.txt", kFileA);
        // The length is given because the data contains zero bytes: built from the literal alone,
        // the string would end after the three letters. Three letters and four escaped bytes make
        // 7.
        const std::string bin = f.Write("bild.bin", std::string("GIF\0\0\x01\x02", 7));
        f.Start({a});
        // Stands in for a line being typed in the inline editor, so that the checks can tell
        // whether a load has thrown it away.
        Main().InlEditLinePresent[Pane::One] = 1;
        std::string statusDuringQuestion;
        // The status line changes back once the question is answered, so its text has to be caught
        // from inside the message callback.
        f.ui.onMessage = [&](const kvui::ScriptedUserInteraction::Record&) {
            statusDuringQuestion = f.Status();
        };
        // The answer and the file name must be queued before the trigger, because the command asks
        // for both while it runs.
        f.ui.Answers({yes ? kvui::Answer::Yes : kvui::Answer::No});
        f.ui.NextFile(bin);
        Probe(*f.w).m101->trigger();
        QCOMPARE(f.ui.MessageTexts(),
                 (std::vector<std::string>{
                     "Geladene Datei ist keine Text-Datei\n\rBinärer Vergleich durchführen?"}));
        QCOMPARE(f.ui.Records().back().icon, kvui::Icon::Question);
        QCOMPARE(f.ui.Records().back().buttons, kvui::Buttons::YesNo);
        QCOMPARE(statusDuringQuestion, std::string("Bitte Meldung beantworten"));
        // Yes stores pane 1 and the file's name. No leaves the pane number at 0, meaning none, and
        // the name empty.
        QCOMPARE(Main().BinaryFilePane, yes ? 1 : 0);
        QCOMPARE(Main().BinaryFileName, yes ? bin : std::string());
        // the pane keeps its file and its name, and the inline editor its pending line
        QCOMPARE(Probe(*f.w).lblFile1->Caption(), a);
        QCOMPARE(Engine().FileLoaded[Pane::One], Flag{1});
        QCOMPARE(Main().InlEditLinePresent[Pane::One], Flag{1});
        QCOMPARE(f.Status(), std::string("Bereit"));
        // a load that goes ahead drops the pending line
        f.ui.NextFile(f.Write("c.txt", "neu\r\n"));
        Probe(*f.w).m101->trigger();
        QCOMPARE(Main().InlEditLinePresent[Pane::One], Flag{0});
        // Engine lines count from 0 while grid rows count from 1, so Text(0) is what row 1 shows.
        QCOMPARE(Engine().FileData[Pane::One].Text(0), std::string_view("neu"));
    }

    void emptyFileEmptiesThePaneAndItsCommands() {
        WindowFixture f;
        // The label's text would be a relative file name if it were ever used for saving. With the
        // current directory inside the fixture, such a file would appear there and be found by the
        // check near the end.
        QVERIFY(QDir::setCurrent(f.dir.path()));
        const std::string a = f.Write("a.txt", kFileA), b = f.Write("b.txt", kFileB);
        const std::string empty = f.Write("leer.txt", "");
        f.Start({a, b});
        TfmTrelitm& w = *f.w;
        f.ui.NextFile(empty);
        Probe(w).m102->trigger();
        QCOMPARE(f.ui.MessageTexts(), (std::vector<std::string>{"Geladene Datei ist leer"}));
        QCOMPARE(f.ui.Records().back().icon, kvui::Icon::Stop);
        QCOMPARE(Probe(w).lblFile2->Caption(), std::string("Keine offene Datei"));
        QCOMPARE(Engine().FileLoaded[Pane::Two], Flag{0});
        // This is the index of the last line, not a count: one line gives 0, so an empty pane
        // gives -1.
        QCOMPARE(Engine().LastLineIndex[Pane::Two], int64_t{-1});
        // the emptied pane's commands and those that need both panes go; pane 1's stay
        for (QObject* off : std::initializer_list<QObject*>{
                 Probe(w).m105, Probe(w).Tool4, Probe(w).m112, Probe(w).m302, Probe(w).m309, Probe(w).Tool9,
                 Probe(w).m223, Probe(w).Tool10, Probe(w).m108, Probe(w).m113})
            QVERIFY2(!f.On(off), qPrintable(off->objectName()));
        for (QObject* on : std::initializer_list<QObject*>{Probe(w).m104, Probe(w).Tool3, Probe(w).m106,
                                                           Probe(w).m107, Probe(w).Tool11})
            QVERIFY2(f.On(on), qPrintable(on->objectName()));
        // emptying pane 1 too leaves nothing that works on a file
        f.ui.NextFile(empty);
        Probe(w).m101->trigger();
        for (QObject* off : std::initializer_list<QObject*>{Probe(w).m104, Probe(w).m106, Probe(w).m107,
                                                            Probe(w).Tool11, Probe(w).m207, Probe(w).m211})
            QVERIFY2(!f.On(off), qPrintable(off->objectName()));
        // and nothing is ever written under the label's text
        w.Files().m104Click();
        w.Files().m105Click();
        QVERIFY(!QFileInfo::exists(QStringLiteral("Keine offene Datei")));
        // Leaves the fixture's directory, so that the process does not stay in it once the fixture
        // is gone.
        QDir::setCurrent(QDir::tempPath());
    }

    // The two pages share the status line and some of the tool buttons. Switching to the directory
    // page and back must show the state of the page in front without losing that of the file page.
    void statusAndSharedButtonsFollowThePage() {
        WindowFixture f;
        const std::string a = f.Write("a.txt", kFileA), b = f.Write("b.txt", kFileB);
        f.Start({a, b});
        TfmTrelitm& w = *f.w;
        Engine().FilesCompareCurrent = 0; // an edit made the comparison stale
        // Setting the flag alone does not touch the status line; ShowStatus works out the text
        // anew from the engine's state.
        w.ShowStatus(StatusState::Ready, StatusCode::Ready);
        QCOMPARE(f.Status(), std::string("Bereit - mit F9 den Vergleich aktualisieren"));
        QVERIFY(Probe(w).Tool11->isEnabled() && Probe(w).Tool9->isEnabled());
        Probe(w).pcMain->setCurrentWidget(Probe(w).tsDir);
        QCOMPARE(Engine().DirPageActive, Flag{1});
        QCOMPARE(f.Status(), std::string("Bereit"));
        // Nothing is listed on the directory page, so the shared buttons go off although both
        // files are still loaded.
        for (QToolButton* t : {Probe(w).Tool5, Probe(w).Tool6, Probe(w).Tool9, Probe(w).Tool11})
            QVERIFY(!f.On(t));
        QVERIFY(f.On(Probe(w).Tool10)); // keeps the state of the file page's command
        Probe(w).pcMain->setCurrentWidget(Probe(w).tsFile);
        QCOMPARE(f.Status(), std::string("Bereit - mit F9 den Vergleich aktualisieren"));
        QVERIFY(f.On(Probe(w).Tool5) && f.On(Probe(w).Tool6) && f.On(Probe(w).Tool9) &&
                f.On(Probe(w).Tool11));
        // F9 repeats the stale comparison
        QTest::keyClick(Probe(w).lstMsgF, Qt::Key_F9);
        QCOMPARE(Engine().FilesCompareCurrent, Flag{1});
        QCOMPARE(f.Status(), std::string("Bereit"));
    }

    // Qt keeps override cursors on a stack. Two Busy calls in a row must push only one, because
    // the single change to Waiting has to bring the normal cursor back.
    void busyStateDisablesTheWindowOnce() {
        WindowFixture f;
        f.Start();
        TfmTrelitm& w = *f.w;
        w.ShowStatus(StatusState::Busy, StatusCode::ComparingFiles);
        w.ShowStatus(StatusState::Busy, StatusCode::Realigning);
        QCOMPARE(f.Status(), std::string("Synchronisieren der Zeilen im Gange, bitte warten..."));
        QVERIFY(!Probe(w).pcMain->isEnabled() && !Probe(w).pnlTools->isEnabled() &&
                !Probe(w).mnuFile->menuAction()->isEnabled());
        QVERIFY(QGuiApplication::overrideCursor() != nullptr);
        // Waiting enables the window again, since a question is to be answered, but it is a state
        // of its own and not Ready.
        w.ShowStatus(StatusState::Waiting, StatusCode::AnswerMessage);
        QVERIFY(Probe(w).pcMain->isEnabled() && Probe(w).mnuHelp->menuAction()->isEnabled());
        QCOMPARE(Main().StatusState, 2);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        // A code without a text gives an empty line while busy. In the Ready state an unknown code
        // falls back to the ordinary ready text, and the cursor pushed here is taken off again.
        w.ShowStatus(StatusState::Busy, static_cast<StatusCode>(5));
        QCOMPARE(f.Status(), std::string());
        w.ShowStatus(StatusState::Ready, static_cast<StatusCode>(77));
        QCOMPARE(f.Status(), std::string("Bereit"));
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    // The handler is called in the middle of a busy state, with an unsaved edit. It must show one
    // box, release the window and then go through the ordinary close, which the user can still
    // cancel.
    void fatalErrorLeavesAWorkingWindow() {
        WindowFixture f;
        const std::string a = f.Write("a.txt", kFileA);
        f.Start({a});
        TfmTrelitm& w = *f.w;
        Engine().FileEdited[Pane::One] = 1; // the close that follows asks, and the user cancels it
        // Disables the window and sets the wait cursor, so the later checks can see that the
        // handler undoes both.
        w.ShowStatus(StatusState::Busy, StatusCode::ComparingFiles);
        int nested = 0;
        // The counter lets only the first message call the handler again; otherwise a handler
        // without protection would recurse without end here.
        f.ui.onMessage = [&](const kvui::ScriptedUserInteraction::Record&) {
            // a second error while the box is up must not open another box
            if (nested++ == 0) w.FatalErrorHandler("noch einer");
        };
        f.ui.Answers({kvui::Answer::Cancel});
        w.FatalErrorHandler("Index außerhalb des gültigen Bereichs");
        // One text at this point shows two things: the nested call opened no box, and the save
        // question has not come yet. The close runs later from the event loop, which QTRY_COMPARE
        // below keeps turning while it waits.
        QCOMPARE(f.ui.MessageTexts().size(), size_t{1});
        QCOMPARE(f.ui.MessageTexts().front(),
                 "Programmabbruch wegen unerwartetem Fehler. \n\rBitte kontaktieren Sie uns unter " +
                     std::string(SupportAddress()) + " \n\rError: Index außerhalb des gültigen Bereichs");
        QCOMPARE(f.ui.Records().front().icon, kvui::Icon::Exclamation);
        QCOMPARE(Main().StatusState, 1);
        QVERIFY(Probe(w).pcMain->isEnabled() && Probe(w).mnuFile->menuAction()->isEnabled());
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        f.ui.onMessage = nullptr;
        // the ordinary close follows; the save question is cancelled, and the window stays
        QTRY_COMPARE(f.ui.MessageTexts().size(), size_t{2});
        QCOMPARE(f.ui.MessageTexts().back(), "Änderungen in Datei absichern?\r\n" + a);
        QVERIFY(w.isVisible());
        QCOMPARE(Engine().FileLoaded[Pane::One], Flag{1});
        QCOMPARE(f.Status(), std::string("Bereit"));
    }

    // The first run takes the branch that starts this program again for this one slot, with an
    // environment variable set. The second run finds the variable, skips the branch and does the
    // real work under the limit.
    void memoryRunningOutInACommandEndsItWithTheBox() {
        // the limit is set in a run of this test alone, in a process of its own, so that it reaches
        // no other test (a fork of this process could inherit a lock that one of its threads holds)
        if (!qEnvironmentVariableIsSet("KV41_UNDER_LIMIT")) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("KV41_UNDER_LIMIT"), QStringLiteral("1"));
            child.setProcessEnvironment(env);
            // The child's output goes straight to this process's own streams, so the reason for a
            // failure there can be read.
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            // Given the name of a slot, a Qt test program runs that slot alone.
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("memoryRunningOutInACommandEndsItWithTheBox")});
            // With -1 the wait has no time limit; the default of 30 seconds could be too short for
            // writing and loading the large file.
            QVERIFY(child.waitForFinished(-1));
            // Checked before the exit code, which means nothing after a crash.
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            QCOMPARE(child.exitCode(), 0);
            return;
        }
        WindowFixture f;
        const std::string a = f.Write("a.txt", kFileA);
        // large enough that loading it cannot fit in what the limit leaves
        std::string lines;
        // A line with a seven-digit number takes 6 + 7 + 16 = 29 bytes, and the whole file comes
        // to about 173 million bytes. The limit set below leaves 200 MiB, about 210 million, so
        // the text alone uses up most of it.
        for (int i = 0; i < 6000000; ++i)
            lines += "Zeile " + std::to_string(i) + " mit etwas Text\n";
        const std::string big = f.Write("big.txt", lines);
        // Gives the buffer back before the size of the process is measured; clear() would keep the
        // capacity, and the load could then reuse that memory under the limit.
        lines = std::string();
        f.Start({a});
        Engine().FileEdited[Pane::One] = 1;
        // Read after Start, so that the window and its first file are part of the measured size
        // and the allowance is left for the command alone.
        std::ifstream status("/proc/self/status");
        long long vmKb = 0;
        // The seven characters of the label are cut off; stoll then skips the blanks before the
        // number and stops at the unit behind it. If the line is not found, vmKb stays 0 and the
        // check below ends the test.
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("VmSize:")) vmKb = std::stoll(line.substr(7));
        QVERIFY(vmKb > 0);
        // VmSize is in units of 1024 bytes, so the 200 MiB are added as 200 * 1024 and the sum is
        // multiplied by 1024. For 500000 that is (500000 + 204800) * 1024 = 721715200 bytes.
        const rlimit limit{static_cast<rlim_t>(vmKb + 200 * 1024) * 1024, RLIM_INFINITY};
        QCOMPARE(::setrlimit(RLIMIT_AS, &limit), 0);
        f.ui.NextFile(big);
        Probe(*f.w).m102->trigger();
        const std::vector<std::string> texts = f.ui.MessageTexts();
        // The text is looked for among all messages, so neither its position nor the words around
        // it matter.
        QVERIFY(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
            return t.find("nicht genügend Arbeitsspeicher") != std::string::npos;
        }));
        // the edit is still there
        QCOMPARE(Engine().FileEdited[Pane::One], Flag{1});
        QCOMPARE(Engine().FileData[Pane::One].Text(1), std::string_view("b"));
        // the pane that failed to load does not carry the name of the file it could not take, so
        // no save can write other content over it
        QVERIFY(Probe(*f.w).lblFile2->Caption() != big);
    }

    // Qt labels by default guess whether a text is markup, and this name would be taken for it.
    // Both the pane label and the status panel have to be fixed to plain text, since the loading
    // message puts the name into the status line too.
    void namesAreShownAsPlainText() {
        WindowFixture f;
        const std::string odd = f.Write("<img src=x><b>fett.txt", kFileA);
        f.Start({odd});
        QCOMPARE(Probe(*f.w).lblFile1->textFormat(), Qt::PlainText);
        QCOMPARE(Probe(*f.w).lblFile1->text(), QString::fromStdString(odd));
        QCOMPARE(Probe(*f.w).stsPanels[1]->textFormat(), Qt::PlainText);
        f.w->ShowStatus(StatusState::Busy, StatusCode::LoadingFile1);
        QCOMPARE(f.Status(), "Datei " + odd + " wird geladen, bitte warten...");
        f.w->ShowStatus(StatusState::Ready, StatusCode::Ready);
    }

    // The clock's panel holds its whole text in the font it is drawn with, also in a large one.
    void theClockFitsItsPanel() {
        const QFont old = QApplication::font();
        // The font belongs to the whole application. The guard puts it back even when a check
        // leaves the function early, so the slots after this one do not run in the large font.
        const auto restore = qScopeGuard([&old] { QApplication::setFont(old); });
        for (int size : {9, 20}) {
            QFont big = old;
            big.setPointSize(size);
            // Has to come before the fixture starts the window, so that the panel is laid out with
            // this font.
            QApplication::setFont(big);
            WindowFixture f;
            f.Start({});
            QLabel* clock = Probe(*f.w).stsPanels[2];
            // Digits can differ in width in a proportional font, so one time of day would not do.
            // The last text is no real time but fills every place with a broad digit.
            for (const char* time : {"23:31:18", "00:00:00", "88:88:88"})
                QVERIFY2(clock->fontMetrics().horizontalAdvance(QString::fromLatin1(time)) <=
                             clock->contentsRect().width(),
                         time);
        }
    }

    // A pane label too narrow for its path shortens it in the middle: the start of the path and the
    // file name stay in sight, and the tooltip holds the whole path.
    void longPathsAreShortenedInTheMiddle() {
        WindowFixture f;
        // Two directory names of 60 characters make the path more than 120 characters long, yet
        // each stays below the usual limit of 255 for a single name.
        const std::string deep = f.dir.path().toStdString() + "/" + std::string(60, 'v') + "/" + std::string(60, 'w');
        QVERIFY(QDir().mkpath(QString::fromStdString(deep)));
        // Write takes a name relative to the fixture's directory, so that path and the slash after
        // it, hence the + 1, are cut off the front.
        const std::string a = f.Write(deep.substr(f.dir.path().size() + 1) + "/ende_der_datei.txt", kFileA);
        f.Start({a});
        PaneLabel* label = Probe(*f.w).lblFile1;
        QCOMPARE(label->text(), QString::fromStdString(a));
        QCOMPARE(label->toolTip(), QString::fromStdString(a));
        // A precondition: if the whole path fitted, nothing would be shortened and the checks
        // below would say nothing about it.
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width());
        // The shortening concerns the drawing only. text() keeps the whole path, so Painted() has
        // to be asked for what is seen.
        const QString painted = label->Painted();
        QVERIFY(label->fontMetrics().horizontalAdvance(painted) <= label->contentsRect().width());
        QVERIFY2(painted.endsWith(QStringLiteral("ende_der_datei.txt")), qPrintable(painted));
        QVERIFY2(painted.startsWith(QString::fromStdString(a.substr(0, 3))), qPrintable(painted));
        // The one character for an ellipsis, not three full stops.
        QVERIFY(painted.contains(QChar(0x2026)));
        // a short name is drawn whole
        label->SetCaption("kurz.txt");
        QCOMPARE(label->Painted(), QStringLiteral("kurz.txt"));
        QCOMPARE(label->toolTip(), QStringLiteral("kurz.txt"));
    }

    void layoutFollowsTheSettings_data() {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QRect>("grid2");
        QTest::addColumn<bool>("toolbar");
        QTest::newRow("stacked") << QString() << QRect(8, 179, 600, 136) << true;
        QTest::newRow("side by side") << QStringLiteral("Stack=0\r\n") << QRect(316, 17, 300, 276) << true;
        QTest::newRow("no toolbar") << QStringLiteral("Toolbar=0\r\n") << QRect(8, 179, 600, 136) << false;
    }
    // The expected rectangles hold for this window size only. Stacked and side by side differ in
    // place and size, while hiding the toolbar leaves the grid where it was.
    void layoutFollowsTheSettings() {
        QFETCH(QString, ini);
        QFETCH(QRect, grid2);
        QFETCH(bool, toolbar);
        WindowFixture f;
        f.Settings("[Settings]\r\n" + ini.toStdString());
        f.Start();
        f.w->resize(653, 565);
        // Makes sure that no minimum size has overruled the request, which would shift every
        // rectangle below.
        QCOMPARE(f.w->size(), QSize(653, 565));
        QCOMPARE(Probe(*f.w).grdFile2->geometry(), grid2);
        // The directory page follows the same layout even though it is not the page in front.
        QCOMPARE(Probe(*f.w).grdDir2->geometry(), grid2);
        QCOMPARE(Probe(*f.w).pnlTools->isVisible(), toolbar);
        // Stacked gives (136 - 24) / 14 = 8 rows, side by side (276 - 24) / 14 = 18.
        QCOMPARE(Probe(*f.w).grdFile2->State().Rows(), int64_t{(grid2.height() - 24) / 14});
        // The content column takes what the 100 for the other columns leaves: 500 of 600, or 200
        // of 300.
        QCOMPARE(Probe(*f.w).grdFile1->State().Col(3).width, grid2.width() - 100);
    }

    // Follows the highlight from row to row through MarkCurrentRow, which takes the row left, the
    // row entered and whether it may act. Leaving a row must give it back its earlier colours,
    // including a mark set while it was highlighted.
    void currentRowHighlightAndItsSavedColours() {
        WindowFixture f;
        std::string ten;
        for (int i = 1; i <= 10; ++i)
            ten += "Zeile" + std::to_string(i) + "\r\n";
        f.Start({f.Write("zehn.txt", ten)});
        TfmTrelitm& w = *f.w;
        kvgrid::GridView* g = Probe(w).grdFile1;
        const kvgrid::GridState& st = g->State();
        QCOMPARE(st.CurrentDataRow(), int64_t{1});
        QVERIFY(HasKind(st.CellStyle(3, 1), kCurrentRow));
        w.MarkCurrentRow(g, 1, 5, true);
        QCOMPARE(st.CurrentDataRow(), int64_t{5});
        QVERIFY(HasKind(st.CellStyle(3, 5), kCurrentRow));
        // row 1 got back what it had: the table colours, no background of its own
        QCOMPARE(st.CellStyle(3, 1)->font.color, Engine().Opt.CurTextColors[kTable1]);
        QCOMPARE(st.CellStyle(3, 1)->color, clNone);
        // marking the highlighted row makes the mark what comes back when the highlight leaves
        w.SetGridColour(g, 3, 5, ColourMode::Row, kUnequal);
        QVERIFY(st.CellStyle(3, 5) == nullptr);
        w.MarkCurrentRow(g, 5, 6, true);
        QVERIFY(HasKind(st.CellStyle(3, 5), kUnequal));
        // disabled: nothing moves
        w.MarkCurrentRow(g, 6, 7, false);
        QCOMPARE(st.CurrentDataRow(), int64_t{6});
        // from row 0 every cell style goes first
        w.MarkCurrentRow(g, 0, 2, true);
        QVERIFY(st.CellStyle(3, 5) == nullptr && st.CellStyle(3, 6) == nullptr);
        QVERIFY(HasKind(st.CellStyle(3, 2), kCurrentRow));
    }

    void contentColumnTakesTheColoursOfItsRow_data() {
        QTest::addColumn<int>("rowKind"); // -1: no row style, 99: colours that are no kind's
        QTest::addColumn<int>("pane");
        QTest::addColumn<int>("columnKind"); // 99: the row's own
        QTest::newRow("plain row, grid 1") << -1 << 1 << int(kTable1);
        QTest::newRow("plain row, grid 2") << -1 << 2 << int(kTable2);
        QTest::newRow("unequal") << int(kUnequal) << 1 << int(kUnequal);
        QTest::newRow("not compared") << int(kNotCompared) << 2 << int(kNotCompared);
        QTest::newRow("marked in colours since changed") << 99 << 1 << 99;
    }
    // Column 3 has one style for the whole column, which is set again whenever a row's cells are
    // fetched. The rows differ in what they bring: no style, the style of a kind, or colours that
    // belong to no kind any more.
    void contentColumnTakesTheColoursOfItsRow() {
        QFETCH(int, rowKind);
        QFETCH(int, pane);
        QFETCH(int, columnKind);
        WindowFixture f;
        // The same content in both panes, so the comparison marks no row and the only mark on row
        // 3 is the one set below.
        f.Start({f.Write("a.txt", kFileA), f.Write("b.txt", kFileA)});
        TfmTrelitm& w = *f.w;
        kvgrid::GridView* g = pane == 1 ? Probe(w).grdFile1 : Probe(w).grdFile2;
        Options& o = Engine().Opt;
        if (rowKind >= 0 && rowKind < 99)
            w.SetGridColour(g, 3, 3, ColourMode::Row, static_cast<ColourKind>(rowKind));
        if (rowKind == 99) {
            w.SetGridColour(g, 3, 3, ColourMode::Row, kUnequal);
            o.CurBackColors[kUnequal] = 0x00FFFF; // the colours were changed after the marking
        }
        QString value;
        // Column 1, the line number, is the cell asked for, yet the style checked afterwards is
        // that of column 3. The colours must be ready before the content cell itself is drawn.
        QVERIFY(pane == 1 ? Probe(w).grdFile1->onCellLoaded(1, 3, value)
                          : Probe(w).grdFile2->onCellLoaded(1, 3, value));
        QCOMPARE(value, QStringLiteral("3"));
        const kvgrid::Style& col = g->State().Col(3).style;
        // No kind has these colours now, so the column is compared with the row's style itself.
        if (columnKind == 99)
            QCOMPARE(col, *g->State().RowStyle(3));
        else
            QVERIFY(HasKind(&col, columnKind));
    }

    void equalColoursOfKinds3And4PaintAsKind3() {
        WindowFixture f;
        f.Start({f.Write("a.txt", kFileA)});
        Options& o = Engine().Opt;
        // The colours are changed before the row is marked, because a mark keeps the colours in
        // force at the time it is set.
        o.CurTextColors[kNotCompared] = o.CurTextColors[kUnequal];
        o.CurBackColors[kNotCompared] = o.CurBackColors[kUnequal];
        f.w->SetGridColour(Probe(*f.w).grdFile1, 3, 2, ColourMode::Row, kNotCompared);
        QString v;
        Probe(*f.w).grdFile1->onCellLoaded(3, 2, v);
        // the background alone cannot tell; the decision is the first rule's, kind 3
        QVERIFY(HasKind(&Probe(*f.w).grdFile1->State().Col(3).style, kUnequal));
        QCOMPARE(v, QStringLiteral("b"));
    }

    void cellValuesOfTheFileGrid_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("shown");
        // A tab after one character appears as three blanks.
        QTest::newRow("tab") << QByteArray("a\tb") << QStringLiteral("a   b");
        // The literal is split because b is a hexadecimal digit: written in one piece, it would be
        // read as part of the escape. A line with this control character is shown as empty.
        QTest::newRow("escape") << QByteArray("a\x1b"
                                              "b")
                                << QString();
        QTest::newRow("Windows-1252") << QByteArray("\x80 \xe4") << QStringLiteral("€ ä");
    }
    void cellValuesOfTheFileGrid() {
        QFETCH(QByteArray, line);
        QFETCH(QString, shown);
        WindowFixture f;
        f.Start({f.Write("a.txt", line.toStdString() + "\r\nzwei\r\n")});
        QString v;
        QVERIFY(Probe(*f.w).grdFile1->onCellLoaded(3, 1, v));
        QCOMPARE(v, shown);
        QVERIFY(Probe(*f.w).grdFile1->onCellLoaded(2, 1, v));
        // Column 2 gives the bytes in the file, not the characters shown: the tab line counts 3
        // though five characters appear, and the escape line counts 3 though none do.
        QCOMPARE(v, QString::number(line.size()));
        QVERIFY(!Probe(*f.w).grdFile1->onCellLoaded(3, 3, v)); // beyond the table
        QVERIFY(!Probe(*f.w).grdFile2->onCellLoaded(3, 1, v)); // pane 2 holds nothing
    }

    // Fills the engine's directory table by hand, without reading a directory, and then asks the
    // grid for its cells. This covers all the row styles used here in five rows.
    void directoryGridCells() {
        WindowFixture f;
        f.Start();
        TfmTrelitm& w = *f.w;
        // a listing of pane 2: head row, a file, a directory row, a marked file, the total row
        DirState& d = Engine().Dir;
        using RS = DirTable::RowStyle;
        d.DirData.Resize(5);
        const RS styles[5] = {RS::Head, RS::File, RS::Directory, RS::File, RS::Total};
        const char* names[5] = {"/daten/", "a.txt", "/unter", "b.txt", "Summe"};
        // Table rows count from 0 and grid rows from 1, so names[r] appears in grid row r + 1.
        for (int64_t r = 0; r < 5; ++r)
            d.DirData.SetRow(Pane::Two, r, DirTable::RowValues{styles[r], names[r], 3});
        d.LastDirRowIndex[Pane::Two] = 4;
        kvgrid::GridView* g = Probe(w).grdDir2;
        g->State().SetRows(5);
        QString v;
        // The rows are there, but the flag for a loaded listing is not set yet, and it alone
        // decides whether cells are delivered.
        QVERIFY(!Probe(w).grdDir2->onCellLoaded(3, 2, v)); // not listed yet
        d.DirLoaded[Pane::Two] = 1;
        w.SetGridColour(g, 3, 4, ColourMode::Row, kUnequal);
        // Head, directory and total rows share the directory colours, the plain file takes the
        // table colours of grid 2, and the marked file shows its mark. Bold goes with the
        // directory colours only.
        const int expected[5] = {kDirectories, kTable2, kDirectories, kUnequal, kDirectories};
        for (int64_t row = 1; row <= 5; ++row) {
            QVERIFY(Probe(w).grdDir2->onCellLoaded(3, row, v));
            QCOMPARE(v, QString::fromUtf8(names[row - 1]));
            QVERIFY2(HasKind(&g->State().Col(3).style, expected[row - 1]), qPrintable(v));
            QCOMPARE(g->State().Col(3).style.font.bold, expected[row - 1] == kDirectories);
        }
        QVERIFY(Probe(w).grdDir2->onCellLoaded(2, 2, v));
        QCOMPARE(v, QStringLiteral("3"));
        // The listing ends at row 5, so the row after it delivers nothing.
        QVERIFY(!Probe(w).grdDir2->onCellLoaded(3, 6, v));
        // the highlight lands on file rows only; moving off the head row restores nothing
        w.MarkCurrentRow(g, 0, 1, true);
        // The current row still moves onto the head row; it is merely not coloured. The total row
        // is treated likewise in the last step.
        QCOMPARE(g->State().CurrentDataRow(), int64_t{1});
        QVERIFY(g->State().StyledCellCount() == 0);
        w.MarkCurrentRow(g, 1, 2, true);
        QVERIFY(HasKind(g->State().CellStyle(3, 2), kCurrentRow));
        QVERIFY(g->State().CellStyle(3, 1) == nullptr);
        w.MarkCurrentRow(g, 2, 5, true);
        QVERIFY(g->State().CellStyle(3, 5) == nullptr);
        // Leaving for a row that takes no highlight must still restore the row left behind.
        QCOMPARE(g->State().CellStyle(3, 2)->font.color, Engine().Opt.CurTextColors[kTable2]);
    }

    void closingFilesKeepsWhatTheDirectoryPageUses_data() {
        QTest::addColumn<bool>("listed");
        QTest::newRow("a listing is shown") << true;
        QTest::newRow("nothing listed") << false;
    }
    // Closing both files switches off what works on files alone. The commands shared with the
    // directory page stay on exactly when something is listed there.
    void closingFilesKeepsWhatTheDirectoryPageUses() {
        QFETCH(bool, listed);
        WindowFixture f;
        f.Start({f.Write("a.txt", kFileA), f.Write("b.txt", kFileB)});
        TfmTrelitm& w = *f.w;
        if (listed) {
            // Only the flag and two commands of the directory page are set, which is enough to
            // make it count as listed; no directory is read.
            Engine().Dir.DirLoaded[Pane::One] = 1;
            for (QObject* item : std::initializer_list<QObject*>{Probe(w).m807, Probe(w).m811})
                TfmTrelitm::SetOn(item, true);
        }
        Probe(w).m107->trigger();
        QCOMPARE(Probe(w).lblFile1->Caption(), std::string("Keine offene Datei"));
        QVERIFY(f.Messages().empty());
        QCOMPARE(Engine().FileData[Pane::One].Count(), int64_t{0});
        QCOMPARE(Probe(w).grdFile1->State().Mode(), kvgrid::GridMode::Browse);
        QVERIFY(Probe(w).grdFile1->State().StyledRowCount() == 0);
        for (QObject* off : std::initializer_list<QObject*>{
                 Probe(w).m104, Probe(w).m105, Probe(w).m106, Probe(w).m107, Probe(w).m108, Probe(w).m309,
                 Probe(w).Tool3, Probe(w).Tool4, Probe(w).Tool6, Probe(w).Tool9, Probe(w).Tool10})
            QVERIFY2(!f.On(off), qPrintable(off->objectName()));
        // One comparison serves both cases: with a listing each of these must be on, without one
        // each must be off.
        for (QObject* shared :
             std::initializer_list<QObject*>{Probe(w).Tool11, Probe(w).Tool5, Probe(w).m207, Probe(w).m208,
                                             Probe(w).Tool6A, Probe(w).m211, Probe(w).Tool8})
            QVERIFY2(f.On(shared) == listed, qPrintable(shared->objectName()));
        QCOMPARE(f.Status(), std::string("Bereit"));
    }

    void webPageCommand_data() {
        QTest::addColumn<bool>("opens");
        QTest::newRow("the desktop opens it") << true;
        QTest::newRow("it cannot") << false;
    }
    // Both outcomes ask the desktop first, so the first record is the target to open. A message
    // follows only if that fails.
    void webPageCommand() {
        QFETCH(bool, opens);
        WindowFixture f;
        f.Start();
        f.ui.openTargetResult = opens;
        Probe(*f.w).ToolN2->click();
        QCOMPARE(f.ui.Records().front().kind, kvui::ScriptedUserInteraction::Record::OpenTarget);
        QCOMPARE(f.ui.Records().front().text, std::string(WebPage()));
        if (opens)
            QVERIFY(f.ui.MessageTexts().empty());
        else
            QCOMPARE(f.ui.MessageTexts(),
                     (std::vector<std::string>{"Verbindung zu " + std::string(WebPage()) +
                                               " konnte nicht erstellt werden"}));
    }

    void closeWritesSettingsOnlyWhenMissing_data() {
        QTest::addColumn<bool>("present");
        QTest::newRow("missing") << false;
        QTest::newRow("present") << true;
    }
    // An existing settings file must come through byte for byte, including the user's own comment
    // line, which rewriting the settings could lose.
    void closeWritesSettingsOnlyWhenMissing() {
        QFETCH(bool, present);
        WindowFixture f;
        const std::string mine = "[Settings]\r\nToolbar=1\r\n; meine Notiz\r\n";
        if (present) f.Settings(mine);
        f.Start();
        QVERIFY(f.w->close());
        const std::string ini = WindowFixture::Read(f.ProgramDir() + "KV.INI");
        if (present)
            QCOMPARE(ini, mine);
        else
            QVERIFY(ini.find("[FileCompareSettings]") != std::string::npos);
    }

    void closeWithEditedFiles_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("Yes saves and closes") << int(kvui::Answer::Yes) << true << QByteArray("a\r\nNEU\r\n");
        QTest::newRow("No closes without saving")
            << int(kvui::Answer::No) << true << QByteArray("a\r\nb\r\n");
        QTest::newRow("Cancel keeps everything")
            << int(kvui::Answer::Cancel) << false << QByteArray("a\r\nb\r\n");
    }
    // Only pane 1 is marked as edited, so there is a single question, and it names that file. The
    // answer decides both what is on disk afterwards and whether the window closes.
    void closeWithEditedFiles() {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(QByteArray, content);
        WindowFixture f;
        const std::string a = f.Write("a.txt", "a\r\nb\r\n");
        f.Start({a, f.Write("b.txt", "a\r\nc\r\n")});
        // Index 1 is the second line. The text is changed in the engine directly, so the edited
        // flag has to be set by hand for the close to ask.
        Engine().FileData[Pane::One].SetText(1, "NEU");
        Engine().FileEdited[Pane::One] = 1;
        f.ui.Answers({static_cast<kvui::Answer>(answer)});
        // close() returns false when the window refuses the close event, which is how a cancelled
        // question shows here.
        QCOMPARE(f.w->close(), closed);
        QCOMPARE(f.ui.MessageTexts(), (std::vector<std::string>{"Änderungen in Datei absichern?\r\n" + a}));
        QCOMPARE(WindowFixture::Read(a), content.toStdString());
        QCOMPARE(Engine().FileLoaded[Pane::One], static_cast<Flag>(closed ? 0 : 1));
        // a cancelled close changes nothing: the differences are still there
        if (!closed) QCOMPARE(f.Messages().size(), size_t{1});
        // The settings are written as part of a completed close, so after Cancel there must be no
        // file yet.
        QCOMPARE(QFileInfo::exists(QString::fromStdString(f.ProgramDir() + "KV.INI")), closed);
    }
};

// Supplies main() with the application object that widgets need. The moc file is included at the
// very end because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "support/WindowProbe.h"
#include "tst_MainWindow.moc"
