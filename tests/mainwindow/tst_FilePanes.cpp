// The file panes: editing a line in its cell and undoing it, saving, save as, saving the differences
// and loading into an edited pane.
#include <QLineEdit>
#include <QMenu>
#include <fstream>
#include <sys/stat.h>

#include "WindowFixture.h"
#include "mainwindow/FilePage.h"

class TestFilePanes : public QObject {
    Q_OBJECT
private slots:
    void cellEditStartsFromTheRawLine() {
        WindowFixture f;
        const std::string a = f.Write("a.txt", "a\tb\r\nx\x1by\r\nc\r\n");
        const std::string b = f.Write("b.txt", "a\tb\r\nx\x1by\r\nc\r\n");
        f.Start({a, b});
        kvgrid::GridView* g = Probe(*f.w).grdFile1;
        const EngineState& e = Engine();
        QCOMPARE(f.Status(), std::string("Bereit"));
        g->State().SetCurrentDataRow(1);
        QVERIFY(g->StartEdit(3, 1));
        // the tab is still a tab in the editor, while the grid shows three blanks
        QCOMPARE(g->EditValue(), QStringLiteral("a\tb"));
        QCOMPARE(Main().UndoText, std::string("a\tb"));
        QCOMPARE(Main().UndoLength, std::string("3"));
        g->Editor()->end(false);
        QTest::keyClick(g->Editor(), 'Z', Qt::ShiftModifier);
        QTest::sendKeyEvent(QTest::Click, g->Editor(), Qt::Key_unknown, QStringLiteral("ä"), Qt::NoModifier);
        // an ASCII file is UTF-8: the typed letter goes in as UTF-8 and counts one character
        QCOMPARE(e.FileData[Pane::One].Text(0), std::string_view("a\tbZ\xC3\xA4"));
        QCOMPARE(e.FileData[Pane::One].LengthText(0), std::string("5"));
        QCOMPARE(e.MaxLineLength[Pane::One], int64_t{6});
        QString shown;
        Probe(*f.w).grdFile1->onCellLoaded(3, 1, shown);
        QCOMPARE(shown, QStringLiteral("a   bZä"));
        QCOMPARE(e.FileEdited[Pane::One], Flag{1});
        QCOMPARE(e.FilesCompareCurrent, Flag{0});
        QCOMPARE(f.Status(), std::string("Bereit - mit F9 den Vergleich aktualisieren"));
        // Esc restores the line; the edit's flags stay
        QTest::keyClick(g->Editor(), Qt::Key_Escape);
        QVERIFY(!g->IsEditing());
        QCOMPARE(e.FileData[Pane::One].Text(0), std::string_view("a\tb"));
        QCOMPARE(e.FileEdited[Pane::One], Flag{1});
        QCOMPARE(f.Status(), std::string("Bereit - mit F9 den Vergleich aktualisieren"));
        // a line that shows as an empty cell is edited from what it holds, not from nothing
        QVERIFY(g->StartEdit(3, 2));
        QCOMPARE(g->EditValue(), QStringLiteral("x\x1by"));
        QTest::keyClick(g->Editor(), Qt::Key_Return);
        QCOMPARE(e.FileData[Pane::One].Text(1), std::string_view("x\x1by"));
    }

    void saveWritesEveryLineWithCrLf() {
        WindowFixture f;
        // Windows-1252 bytes, a tab, a lone CR, LF CR and no line end at the end
        const std::string a = f.Write("a.txt", "\xE4\x80\tx\ry\n\rz");
        ::chmod(a.c_str(), 0640);
        f.Start({a});
        Probe(*f.w).m104->trigger();
        QCOMPARE(WindowFixture::Read(a), std::string("\xE4\x80\tx\r\ny\r\n\r\nz\r\n"));
        struct stat st {};
        ::stat(a.c_str(), &st);
        QCOMPARE(st.st_mode & 07777, mode_t{0640});
        QVERIFY(f.ui.Records().empty());
        QCOMPARE(f.Status(), std::string("Bereit"));
    }

    void aFileChangedOnDiskIsReplacedOnlyAfterAsking() {
        const std::string question =
            "Die Datei wurde seit dem Laden von einem anderen Programm geändert. Trotzdem sichern?";
        struct Case {
            const char* name;
            bool removed; // else a line is appended
            kvui::Answer answer;
        };
        for (const Case& c :
             {Case{"appended, no", false, kvui::Answer::No}, Case{"appended, yes", false, kvui::Answer::Yes},
              Case{"removed, no", true, kvui::Answer::No}, Case{"removed, yes", true, kvui::Answer::Yes}}) {
            WindowFixture f;
            const std::string a = f.Write("a.txt", "eins\r\n");
            f.Start({a});
            Engine().FileEdited[Pane::One] = 1;
            if (c.removed)
                QVERIFY(QFile::remove(QString::fromStdString(a)));
            else
                std::ofstream(a, std::ios::binary | std::ios::app) << "von draussen\r\n";
            f.ui.Answers({c.answer});
            const bool saved = f.w->Files().SaveFile(a, 1, false, false);
            QCOMPARE(f.ui.MessageTexts(), std::vector<std::string>{question});
            QCOMPARE(saved, c.answer == kvui::Answer::Yes);
            const std::string expected = c.answer == kvui::Answer::Yes ? "eins\r\n"
                                         : c.removed                   ? ""
                                                                       : "eins\r\nvon draussen\r\n";
            QCOMPARE(WindowFixture::Read(a), expected);
            QCOMPARE(Engine().FileEdited[Pane::One], Flag(c.answer == kvui::Answer::Yes ? 0 : 1));
            // once saved, the file is the program's again: the next save asks nothing
            if (saved) {
                QVERIFY(f.w->Files().SaveFile(a, 1, false, false));
                QCOMPARE(f.ui.MessageTexts().size(), size_t{1});
            }
        }
    }

    void anUnfinishedRewriteIsNamedAtTheNextStart() {
        WindowFixture f;
        const QByteArray cache = QByteArray::fromStdString(f.Path("cache"));
        qputenv("XDG_CACHE_HOME", cache);
        QDir().mkpath(QString::fromUtf8(cache + "/kv41"));
        // as a save killed half way leaves it: the old content and a note of its file
        const std::string copy = f.Write("cache/kv41/a.txt.x1y2z3", "alt\r\n");
        f.Write("cache/kv41/a.txt.x1y2z3.pfad", "/daten/a.txt");
        f.Start();
        f.w->Files().NameLeftOldVersions();
        f.w->Files().NameLeftOldVersions();
        qunsetenv("XDG_CACHE_HOME");
        QCOMPARE(f.ui.MessageTexts(),
                 std::vector<std::string>{"Das Programm wurde beendet, während es /daten/a.txt sicherte.\r\n"
                                          "Die alte Fassung liegt in " +
                                          copy});
        QCOMPARE(WindowFixture::Read(copy), std::string("alt\r\n"));
    }

    void saveKeepsTheLineEndsAndTheBytesOfTheFile_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("typed"); // appended to the first line before the save, if any
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("LF") << QByteArray("a\nb\n") << QString() << QByteArray("a\nb\n");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QString() << QByteArray("a\r\nb\r\n");
        QTest::newRow("mixed, LF first") << QByteArray("a\nb\r\nc") << QString() << QByteArray("a\nb\nc\n");
        QTest::newRow("mixed, CR LF first")
            << QByteArray("a\r\nb\nc\n") << QString() << QByteArray("a\r\nb\r\nc\r\n");
        QTest::newRow("one line without an end") << QByteArray("a") << QString() << QByteArray("a\n");
        QTest::newRow("UTF-8 unedited")
            << QByteArray("\xC3\x84pfel \xC3\xBC\x62\x65r Stra\xC3\x9F\x65\n\xF0\x9F\x98\x80\n") << QString()
            << QByteArray("\xC3\x84pfel \xC3\xBC\x62\x65r Stra\xC3\x9F\x65\n\xF0\x9F\x98\x80\n");
        QTest::newRow("UTF-8, typed in") << QByteArray("gr\xC3\xBCn\n") << QStringLiteral("ü€中")
                                         << QByteArray("gr\xC3\xBCn\xC3\xBC\xE2\x82\xAC\xE4\xB8\xAD\n");
        QTest::newRow("Windows-1252, typed in")
            << QByteArray("gr\xFCn\r\n") << QStringLiteral("ü€中") << QByteArray("gr\xFCn\xFC\x80?\r\n");
    }
    void saveKeepsTheLineEndsAndTheBytesOfTheFile() {
        QFETCH(QByteArray, file);
        QFETCH(QString, typed);
        QFETCH(QByteArray, saved);
        WindowFixture f;
        const std::string a = f.Write("a.txt", file.toStdString());
        f.Start({a});
        if (!typed.isEmpty()) {
            kvgrid::GridView* g = Probe(*f.w).grdFile1;
            g->State().SetCurrentDataRow(1);
            QVERIFY(g->StartEdit(3, 1));
            g->Editor()->end(false);
            QTest::sendKeyEvent(QTest::Click, g->Editor(), Qt::Key_unknown, typed, Qt::NoModifier);
            QTest::keyClick(g->Editor(), Qt::Key_Return);
        }
        Probe(*f.w).m104->trigger();
        QCOMPARE(WindowFixture::Read(a), saved.toStdString());
    }

    void failedSaveKeepsTheEditsAndStopsTheClose() {
        WindowFixture f;
        QDir(f.dir.path()).mkdir(QStringLiteral("weg"));
        const std::string a = f.Write("weg/a.txt", "eins\r\n");
        f.Start({a});
        Engine().FileEdited[Pane::One] = 1;
        // the file's directory is gone when the save comes; saving it anyway is asked for
        QVERIFY(QDir(f.dir.filePath(QStringLiteral("weg"))).removeRecursively());
        f.ui.Answers({kvui::Answer::Yes, kvui::Answer::Yes});
        QVERIFY(!f.w->Files().CloseFiles(false));
        QCOMPARE(f.ui.MessageTexts(),
                 (std::vector<std::string>{"Änderungen in Datei absichern?\r\n" + a, mwtext::ChangedOnDisk,
                                           a + " ist zur Zeit nicht verfügbar"}));
        QCOMPARE(f.ui.Records().back().icon, kvui::Icon::Exclamation);
        QCOMPARE(Engine().FileEdited[Pane::One], Flag{1});
        QCOMPARE(Engine().FileLoaded[Pane::One], Flag{1});
        QCOMPARE(Probe(*f.w).lblFile1->Caption(), a);
    }

    void saveAsAddsTheExtensionOfTheChosenType_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("written");
        QTest::newRow("text files") << 1 << QStringLiteral("neu.txt");
        QTest::newRow("web pages") << 4 << QStringLiteral("neu.html");
        QTest::newRow("all files") << 6 << QStringLiteral("neu");
    }
    void saveAsAddsTheExtensionOfTheChosenType() {
        QFETCH(int, type);
        QFETCH(QString, written);
        WindowFixture f;
        const std::string a = f.Write("a.txt", "eins\r\n"), b = f.Write("b.txt", "zwei\r\n");
        f.Start({a, b});
        Probe(*f.w).grdFile2->setFocus();
        Engine().FileEdited[Pane::Two] = 1;
        f.ui.NextFile(f.Path("neu"), type);
        Probe(*f.w).m106->trigger();
        QCOMPARE(WindowFixture::Read(f.Path(written.toStdString())), std::string("zwei\r\n"));
        // the dialog was preset with the loaded file and the type "Alle Dateien"
        QCOMPARE(f.ui.Records().back().text, b);
        QCOMPARE(f.ui.Records().back().typeIndex, 6);
        QCOMPARE(Probe(*f.w).lblFile2->Caption(), b);
        QCOMPARE(Engine().FileEdited[Pane::Two], Flag{0});
    }

    // Chosen from the menu, opened from the keyboard, while a cell of grid 2 is edited: the edit ends
    // and grid 2 is saved.
    void saveAsFromTheMenuSavesTheGridWhoseEditorWasOpen() {
        WindowFixture f;
        const std::string a = f.Write("a.txt", "eins\r\n"), b = f.Write("b.txt", "zwei\r\n");
        f.Start({a, b});
        kvgrid::GridView* g = Probe(*f.w).grdFile2;
        g->setFocus();
        g->State().SetCurrentDataRow(1);
        QVERIFY(g->StartEdit(3, 1));
        g->Editor()->setFocus();
        g->Editor()->end(false);
        QTest::keyClick(g->Editor(), 'X', Qt::ShiftModifier);
        f.ui.NextFile(f.Path("neu.txt"), 1);
        // the menu opened from the keyboard: the menu bar takes the focus while it is up
        QTest::keyClick(g->Editor(), Qt::Key_D, Qt::AltModifier);
        QTRY_VERIFY(Probe(*f.w).mnuFile->isVisible());
        Probe(*f.w).mnuFile->setActiveAction(Probe(*f.w).m106);
        QTest::keyClick(Probe(*f.w).mnuFile, Qt::Key_Return);
        QTRY_VERIFY(!f.ui.Records().empty());
        QVERIFY(f.ui.MessageTexts().empty());
        QCOMPARE(WindowFixture::Read(f.Path("neu.txt")), std::string("zweiX\r\n"));
        QVERIFY(!g->IsEditing());
    }

    void saveAsAsksBeforeOverwriting() {
        WindowFixture f;
        const std::string a = f.Write("a.txt", "eins\r\n");
        const std::string other = f.Write("da.txt", "bleibt");
        f.Start({a});
        Probe(*f.w).grdFile1->setFocus();
        f.ui.NextFile(other, 6);
        f.ui.Answers({kvui::Answer::No});
        Probe(*f.w).m106->trigger();
        QCOMPARE(f.ui.MessageTexts(),
                 (std::vector<std::string>{other + "\r\nDatei besteht schon. Überschreiben?"}));
        QCOMPARE(WindowFixture::Read(other), std::string("bleibt"));
    }

    void saveAsWithoutAFocusedFileGrid() {
        WindowFixture f;
        f.Start({f.Write("a.txt", "eins\r\n")});
        Probe(*f.w).lstMsgF->setFocus();
        Probe(*f.w).m106->trigger();
        QCOMPARE(f.ui.MessageTexts(),
                 (std::vector<std::string>{
                     "Bitte auf die zu sichernde Datei klicken\n\rDann Sichern Als... anwählen"}));
        QCOMPARE(f.ui.Records().back().icon, kvui::Icon::Exclamation);
        QCOMPARE(f.ui.Records().size(), size_t{1}); // no dialog
    }

    void saveDifferencesWritesTheReport() {
        WindowFixture f;
        const std::string a = f.Write("a.txt", kFileA), b = f.Write("b.txt", kFileB);
        f.Start({a, b});
        // a name without an extension gets ".txt", whatever type was chosen
        f.ui.NextFile(f.Path("bericht"), 6);
        Probe(*f.w).m108->trigger();
        QCOMPARE(f.ui.Records().back().text, std::string("File-Discrepancies.txt"));
        QCOMPARE(f.ui.Records().back().typeIndex, 1);
        QCOMPARE(WindowFixture::Read(f.Path("bericht.txt")),
                 "Korvane for Windows V4.1\r\nVergleiche " + a + " mit " + b +
                     "\r\n \r\nVergleiche Zeile 2\r\nb\r\nx\r\n*\r\n \r\n" + kMissing6 + "\r\n \r\n");
        QCOMPARE(f.Status(), std::string("Bereit"));
        // an existing report is replaced only on Yes
        f.ui.NextFile(f.Path("bericht.txt"), 1);
        f.ui.Answers({kvui::Answer::Cancel});
        f.Write("bericht.txt", "alt");
        Probe(*f.w).m108->trigger();
        QCOMPARE(f.ui.MessageTexts().back(),
                 f.Path("bericht.txt") + "\r\nDatei besteht schon. Überschreiben?");
        QCOMPARE(WindowFixture::Read(f.Path("bericht.txt")), std::string("alt"));
    }

    void loadingIntoAnEditedPaneAsksFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QByteArray>("oldFile");
        QTest::newRow("Cancel keeps everything")
            << int(kvui::Answer::Cancel) << false << QByteArray("eins\r\n");
        QTest::newRow("No drops the edits") << int(kvui::Answer::No) << true << QByteArray("eins\r\n");
        QTest::newRow("Yes saves, then loads") << int(kvui::Answer::Yes) << true << QByteArray("EINS\r\n");
    }
    void loadingIntoAnEditedPaneAsksFirst() {
        QFETCH(int, answer);
        QFETCH(bool, loaded);
        QFETCH(QByteArray, oldFile);
        WindowFixture f;
        const std::string a = f.Write("a.txt", "eins\r\n"), c = f.Write("c.txt", "drei\r\n");
        f.Start({a});
        Engine().FileData[Pane::One].SetText(0, "EINS");
        Engine().FileEdited[Pane::One] = 1;
        f.ui.Answers({static_cast<kvui::Answer>(answer)});
        f.ui.NextFile(c);
        Probe(*f.w).m101->trigger();
        QCOMPARE(f.ui.MessageTexts(), (std::vector<std::string>{"Änderungen in Datei absichern?\r\n" + a}));
        QCOMPARE(Probe(*f.w).lblFile1->Caption(), loaded ? c : a);
        QCOMPARE(Engine().FileData[Pane::One].Text(0), std::string_view(loaded ? "drei" : "EINS"));
        QCOMPARE(Engine().FileEdited[Pane::One], Flag{loaded ? Flag{0} : Flag{1}});
        QCOMPARE(WindowFixture::Read(a), oldFile.toStdString());
        QCOMPARE(f.ui.PendingAnswers(), size_t{loaded ? 0u : 1u}); // Cancel never reaches the dialog
    }

    void loadingRemovesPlaceholdersAndMessages() {
        WindowFixture f;
        // the re-alignment puts an empty placeholder line into file 1 before "c"
        const std::string a = f.Write("a.txt", "a\r\nc\r\nd\r\n"),
                          b = f.Write("b.txt", "a\r\nb\r\nc\r\nd\r\n");
        f.Start({a, b});
        QCOMPARE(Engine().LastLineIndex[Pane::One], int64_t{3});
        QVERIFY(Engine().FileData[Pane::One].Placeholder(1));
        f.ui.NextFile(f.Write("c.txt", "z\r\n"));
        Probe(*f.w).m102->trigger();
        QCOMPARE(Engine().LastLineIndex[Pane::One], int64_t{2});
        QCOMPARE(Probe(*f.w).grdFile1->State().Rows(), int64_t{3});
        QCOMPARE(f.Messages().size(), size_t{3}); // the new comparison's
    }

    void twoFilesFromTheCommandLineLoadInTurnWhileTheSecondIsReadAhead() {
        // The second file is read while the first loads; its verdict and messages still come after
        // those of the first, and each pane gets its own file.
        {
            WindowFixture f;
            const std::string empty = f.Write("leer.txt", "");
            const std::string bin = f.Write("bild.bin", std::string("GIF\0\0\x01\x02", 7));
            f.ui.Answers({kvui::Answer::No});
            f.Start({empty, bin});
            QCOMPARE(f.ui.MessageTexts(),
                     (std::vector<std::string>{
                         "Geladene Datei ist leer",
                         "Geladene Datei ist keine Text-Datei\n\rBinärer Vergleich durchführen?"}));
            QCOMPARE(Engine().FileLoaded[Pane::One], Flag{0});
            QCOMPARE(Engine().FileLoaded[Pane::Two], Flag{0});
        }
        WindowFixture g;
        const std::string a = g.Write("a.txt", kFileA), b = g.Write("b.txt", kFileB);
        g.Start({a, b});
        QCOMPARE(Engine().FileData[Pane::One].Text(1), std::string_view("b"));
        QCOMPARE(Engine().FileData[Pane::Two].Text(1), std::string_view("x"));
        QCOMPARE(Probe(*g.w).lblFile2->Caption(), b);
        QCOMPARE(g.Messages(), (std::vector<std::string>{kUnequal2, kMissing6}));
    }
};

QTEST_MAIN(TestFilePanes)
#include "support/WindowProbe.h"
#include "tst_FilePanes.moc"
