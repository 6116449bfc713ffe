// The status texts and the rule that turns a ready state into the F9 prompt.
#include <QtTest>

#include "mainwindow/StatusText.h"

// Table-driven checks of two functions in the status namespace: Text, which builds the line shown
// from a code and a set of names, and EffectiveCode, which settles the code from a state, a given
// code and the page flags. Qt Test pairs each slot with the one of the same name ending in _data
// and runs it once per row. Both tests pass codes as plain numbers and cast them, so the numeric
// values of StatusCode are part of what is pinned down. The slots share no state and create no
// window.
class TestStatusText : public QObject {
    Q_OBJECT
private slots:
    // The column names and types must match the QFETCH lines in texts(), which looks them up by
    // name at run time. A column renamed on one side alone still compiles and fails only when the
    // test runs.
    void texts_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "Bereit";
        QTest::newRow("1") << 1 << "Datei /t/a.txt wird geladen, bitte warten...";
        QTest::newRow("2") << 2 << "Datei /t/b.txt wird geladen, bitte warten...";
        QTest::newRow("3") << 3 << "Dateien werden geschlossen, please wait...";
        QTest::newRow("4") << 4 << "Bitte Meldung beantworten";
        QTest::newRow("8") << 8 << "Durchsuchen der Datei im Gange, bitte warten...";
        QTest::newRow("11") << 11 << "Datei /t/a.txt wird gesichert, bitte warten...";
        QTest::newRow("12") << 12 << "Datei /t/b.txt wird gesichert, bitte warten...";
        // Codes 13 to 15 take the fifth name, /t/x, while 11 and 12 take the first and second
        // file.
        QTest::newRow("13") << 13 << "Datei /t/x wird kopiert, bitte warten...";
        QTest::newRow("14") << 14 << "Datei /t/x wird versetzt, bitte warten...";
        QTest::newRow("15") << 15 << "Datei /t/x wird gelöscht, bitte warten...";
        QTest::newRow("21") << 21 << "Datei /t/a.txt wird gedruckt, bitte warten...";
        QTest::newRow("22") << 22 << "Datei /t/b.txt wird gedruckt, bitte warten...";
        QTest::newRow("23") << 23 << "Verzeichnis /d1/*.* wird gedruckt, bitte warten...";
        QTest::newRow("24") << 24 << "Verzeichnis /d2/*.* wird gedruckt, bitte warten...";
        QTest::newRow("25") << 25 << "Datei-Differenzen werden gedruckt, bitte warten...";
        QTest::newRow("26") << 26 << "Verzeichnis-Differenzen werden gedruckt, bitte warten...";
        QTest::newRow("27") << 27 << "Verzeichnis-Differenzen werden gesichert, bitte warten...";
        QTest::newRow("28") << 28 << "Markierungen werden entfernt, bitte warten...";
        QTest::newRow("29") << 29 << "Datei-Differenzen werden gesichert, bitte warten...";
        QTest::newRow("31") << 31 << "Geladene Dateien werden verglichen, bitte warten...";
        QTest::newRow("32") << 32 << "Synchronisieren der Zeilen im Gange, bitte warten...";
        QTest::newRow("33") << 33 << "Zeilen werden gelöscht, bitte warten...";
        QTest::newRow("34") << 34 << "Zeilen werden übertragen, bitte warten...";
        QTest::newRow("35") << 35 << "Synchronisieren der Zeilen im Gange, bitte warten...";
        // This is the text for the code that readyRule() expects when a comparison is out of date.
        QTest::newRow("100") << 100 << "Bereit - mit F9 den Vergleich aktualisieren";
        QTest::newRow("101") << 101 << "Durchsuchen von Verzeichnis /d1/*.* im Gange, bitte warten...";
        QTest::newRow("102") << 102 << "Durchsuchen von Verzeichnis /d2/*.* im Gange, bitte warten...";
        QTest::newRow("103") << 103 << "Verzeichnisse werden geschlossen, bitte warten...";
        QTest::newRow("131") << 131 << "Geladene Verzeichnisse werden verglichen, bitte warten...";
        // A code without a text gives an empty string. 5 and 30 lie in gaps between codes that
        // have one, 200 lies above the highest.
        QTest::newRow("5 has no text") << 5 << "";
        QTest::newRow("30 has no text") << 30 << "";
        QTest::newRow("200 has no text") << 200 << "";
    }
    void texts() {
        QFETCH(int, code);
        QFETCH(QString, text);
        // The five names differ so that a mix-up shows: with the first two exchanged, rows 1, 2,
        // 11, 12, 21 and 22 would fail.
        const status::Names names{"/t/a.txt", "/t/b.txt", "/d1/*.*", "/d2/*.*", "/t/x"};
        // fromStdString reads the bytes as UTF-8, which the umlauts in the expected texts depend
        // on.
        QCOMPARE(QString::fromStdString(status::Text(static_cast<StatusCode>(code), names)), text);
    }

    // Code 100 is expected only when both sides of the page shown are loaded, they have been
    // compared before and that comparison is no longer current. The rows expecting 0 break one of
    // these conditions at a time.
    void readyRule_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("loaded1");
        QTest::addColumn<int>("loaded2");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("compared");
        QTest::addColumn<int>("code");
        QTest::newRow("files stale and compared") << 0 << 1 << 1 << 0 << 1 << 100;
        QTest::newRow("files current") << 0 << 1 << 1 << 1 << 1 << 0;
        // Not being current is not enough: without an earlier comparison there is nothing to
        // refresh, so the code stays 0.
        QTest::newRow("files never compared") << 0 << 1 << 1 << 0 << 0 << 0;
        QTest::newRow("only one file") << 0 << 1 << 0 << 0 << 1 << 0;
        QTest::newRow("dirs stale and compared") << 1 << 1 << 1 << 0 << 1 << 100;
        QTest::newRow("dirs, one listed") << 1 << 0 << 1 << 0 << 1 << 0;
    }
    void readyRule() {
        QFETCH(int, page);
        QFETCH(int, loaded1);
        QFETCH(int, loaded2);
        QFETCH(int, current);
        QFETCH(int, compared);
        QFETCH(int, code);
        // the flags of the page shown count; those of the other page are set the opposite way
        status::PageFlags f;
        f.dirPageActive = static_cast<Flag>(page);
        // The page not shown gets 1, 1, 0, 1, which on its own would give 100. In "files current"
        // the file flags are 1, 1, 1, 1, so a rule that read the directory flags by mistake would
        // return 100 instead of 0. The rows expecting 0 are thus the ones that tell the pages
        // apart.
        auto set = [&](Flag& l1, Flag& l2, Flag& cur, Flag& cmp, bool shown) {
            l1 = static_cast<Flag>(shown ? loaded1 : 1);
            l2 = static_cast<Flag>(shown ? loaded2 : 1);
            cur = static_cast<Flag>(shown ? current : 0);
            cmp = static_cast<Flag>(shown ? compared : 1);
        };
        set(f.fileLoaded1, f.fileLoaded2, f.filesCompareCurrent, f.filesCompared, page == 0);
        set(f.dirLoaded1, f.dirLoaded2, f.dirsCompareCurrent, f.dirsCompared, page == 1);
        // the code given with the ready state does not matter
        QCOMPARE(status::EffectiveCode(StatusState::Ready, StatusCode::ComparingFiles, f),
                 static_cast<StatusCode>(code));
        // busy and waiting keep theirs
        QCOMPARE(status::EffectiveCode(StatusState::Busy, StatusCode::ComparingFiles, f),
                 StatusCode::ComparingFiles);
        // In the two rows whose flags turn Ready into 100, this shows that the flags have no say
        // in the other states.
        QCOMPARE(status::EffectiveCode(StatusState::Waiting, StatusCode::AnswerMessage, f),
                 StatusCode::AnswerMessage);
    }
};

// The guiless main creates just a QCoreApplication, so no display is needed. The .moc include
// after it is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestStatusText)
#include "tst_StatusText.moc"
