// The small services of the Qt platform layer: message boxes and their scripted stand-in, file-dialog
// filters, colours, the splash wait and the exception guard.
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <unistd.h>

#include "platform/qt/Colors.h"
#include "platform/qt/Guard.h"
#include "platform/qt/ScriptedUserInteraction.h"
#include "platform/qt/Splash.h"
#include "platform/qt/TextCodec.h"

using namespace kvui;

// Exercises the platform services one at a time, mostly by comparing returned values, so no dialog
// ever waits for a user. Message boxes are built but not run, and dialog calls through Ui() are
// answered by a scripted object. The splash wait gets its clock and sleep as callables, so it
// takes no real time. The exception handler and XDG_DATA_HOME are process-wide, so the tests that
// set them also clear them. The trash test alone works on real files, inside temporary
// directories.
class TestPlatformServices : public QObject {
    Q_OBJECT
private slots:
    void messageBoxShowsPlainText() {
        // a file name that looks like markup is shown as it is
        std::unique_ptr<QMessageBox> box(QtUserInteraction::MakeMessageBox(
            "<b>x</b>.txt ist zur Zeit nicht verfügbar", Icon::Exclamation, Buttons::Ok, nullptr));
        // Qt's default AutoText guesses the format and could take the tags for markup, showing a
        // bold x in place of the real file name.
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->text(), QStringLiteral("<b>x</b>.txt ist zur Zeit nicht verfügbar"));
        QCOMPARE(box->windowTitle(), QStringLiteral("Korvane Programm-Meldung"));
        QCOMPARE(box->icon(), QMessageBox::Warning);
        QCOMPARE(box->standardButtons(), QMessageBox::Ok);
    }

    // The enums travel through the data table as int and are cast back before the call, which
    // spares registering them as meta types.
    void messageBoxIconsAndButtons_data() {
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("qtIcon");
        QTest::addColumn<int>("qtButtons");
        QTest::newRow("stop") << int(Icon::Stop) << int(Buttons::Ok) << int(QMessageBox::Critical)
                              << int(QMessageBox::Ok);
        QTest::newRow("question yes/no/cancel")
            << int(Icon::Question) << int(Buttons::YesNoCancel) << int(QMessageBox::Question)
            << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QTest::newRow("question yes/no")
            << int(Icon::Question) << int(Buttons::YesNo) << int(QMessageBox::Question)
            << int(QMessageBox::Yes | QMessageBox::No);
        QTest::newRow("no icon") << int(Icon::None) << int(Buttons::Ok) << int(QMessageBox::NoIcon)
                                 << int(QMessageBox::Ok);
    }
    void messageBoxIconsAndButtons() {
        QFETCH(int, icon);
        QFETCH(int, buttons);
        QFETCH(int, qtIcon);
        QFETCH(int, qtButtons);
        std::unique_ptr<QMessageBox> box(QtUserInteraction::MakeMessageBox(
            "x", static_cast<Icon>(icon), static_cast<Buttons>(buttons), nullptr));
        QCOMPARE(int(box->icon()), qtIcon);
        QCOMPARE(int(box->standardButtons()), qtButtons);
    }

    // A CR and an LF side by side, in either order, make one line break, paired from the left. In
    // LF CR LF the first two form a pair and the last LF stands alone, giving two breaks; two CRs
    // are no pair and also give two.
    void lineEndsForDisplay_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("LF CR") << QByteArray("a\n\rb") << QStringLiteral("a\nb");
        QTest::newRow("CR LF") << QByteArray("a\r\nb") << QStringLiteral("a\nb");
        QTest::newRow("two CR") << QByteArray("a\r\rb") << QStringLiteral("a\n\nb");
        QTest::newRow("LF CR LF") << QByteArray("a\n\r\nb") << QStringLiteral("a\n\nb");
        QTest::newRow("UTF-8") << QByteArray("Überschreiben?") << QStringLiteral("Überschreiben?");
    }
    void lineEndsForDisplay() {
        QFETCH(QByteArray, text);
        QFETCH(QString, shown);
        QCOMPARE(DisplayText(text.toStdString()), shown);
    }

    void fileFilters() {
        // Descriptions and patterns alternate between the bars, so these twelve pieces make six
        // types.
        const auto types = ParseFilter("Text Dateien|*.txt|Konfigurations Dateien|*.ini|Delimitierte Dateien|"
                                       "*.csv|Webseiten|*.htm*|Batch Dateien|*.bat|Alle Dateien|*.*");
        QCOMPARE(types.size(), size_t{6});
        const QStringList filters = QtNameFilters(types);
        QCOMPARE(filters.at(0), QStringLiteral("Text Dateien (*.txt)"));
        QCOMPARE(filters.at(3), QStringLiteral("Webseiten (*.htm*)"));
        // every name, also one without a dot
        QCOMPARE(filters.at(5), QStringLiteral("Alle Dateien (*)"));
    }

    void scriptedAnswersAndRecords() {
        ScriptedUserInteraction fake;
        // Two answers for four messages: "eins" takes No, the box with only Ok takes none, and
        // "zwei" takes Yes. "drei" finds the queue empty, gets Cancel and sets AnyUnexpected.
        fake.Answers({Answer::No, Answer::Yes});
        QCOMPARE(Ui().Message("eins", Icon::Question, Buttons::YesNoCancel), Answer::No);
        QCOMPARE(Ui().Message("Hinweis", Icon::Stop, Buttons::Ok), Answer::Ok); // takes no answer
        QCOMPARE(Ui().Message("zwei", Icon::Question, Buttons::YesNo), Answer::Yes);
        QCOMPARE(Ui().Message("drei", Icon::Question, Buttons::YesNoCancel), Answer::Cancel);
        QCOMPARE(fake.MessageTexts(), (std::vector<std::string>{"eins", "Hinweis", "zwei", "drei"}));
        QVERIFY(fake.AnyUnexpected());
        QCOMPARE(fake.Records().at(1).icon, Icon::Stop);

        FileDialogRequest r{{}, 6, "/tmp/a.txt"};
        fake.NextFile(std::string("/tmp/b"), 1);
        // The request is both input and output: the chosen name and type replace its fields, while
        // the record keeps what was asked for, here /tmp/a.txt and type 6.
        QVERIFY(Ui().SaveFileName(r));
        QCOMPARE(r.fileName, std::string("/tmp/b"));
        QCOMPARE(r.typeIndex, 1);
        QCOMPARE(fake.Records().back().text, std::string("/tmp/a.txt"));
        QCOMPARE(fake.Records().back().typeIndex, 6);
        // No file stands for a cancelled dialog, so the call returns false.
        fake.NextFile(std::nullopt);
        QVERIFY(!Ui().OpenFileName(r));
    }

    void colours_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QColor>("colour");
        const QPalette p;
        QTest::newRow("red in the low byte") << 0x0000FF << QColor(255, 0, 0);
        // 8388863 is 0x8000FF: the low byte 0xFF is red, the middle byte 0 green, and the high
        // byte 0x80 blue, 128. Swapping red and blue would show here but not in the grey.
        QTest::newRow("unequal rows") << 8388863 << QColor(255, 0, 128);
        QTest::newRow("grey") << 12632256 << QColor(192, 192, 192);
        // With the top bit set the value is no RGB triple but is looked up in the palette, so the
        // expected colour is read from a palette too.
        QTest::newRow("window") << int(0x80000005u) << p.color(QPalette::Base);
        QTest::newRow("window text") << int(kvgrid::ColorWindowText) << p.color(QPalette::Text);
        // Must give an invalid QColor, which differs from black.
        QTest::newRow("no colour") << int(kvgrid::NoColor) << QColor();
    }
    void colours() {
        QFETCH(int, value);
        QFETCH(QColor, colour);
        QCOMPARE(kvcolor::ToQColor(value, QPalette()), colour);
    }

    void cp1252RoundTrip() {
        std::string all;
        // Runs through every byte but 0, including the few that code page 1252 leaves undefined;
        // those must survive the round trip as well.
        for (int b = 1; b < 256; ++b)
            all += static_cast<char>(b);
        QCOMPARE(kvtextcodec::ToCp1252(kvtextcodec::FromCp1252(all)), all);
        QCOMPARE(kvtextcodec::FromCp1252("\x80\xE4"), QStringLiteral("€ä"));
        // Characters outside the code page become a question mark each. The second one is a
        // surrogate pair, two QChars, yet must give only one mark.
        QCOMPARE(kvtextcodec::ToCp1252(QStringLiteral("a\u4E2Db\U0001F600c")), std::string("a?b?c"));
    }

    // The start is cut down to its whole second before the three seconds are added: 12,999 becomes
    // 12,000 and ends at 15,000. The last row starts at the largest 32-bit value and ends beyond
    // it, so the sum needs 64 bits.
    void splashWaitEnd_data() {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");
        QTest::newRow("on a whole second") << qint64{12'000} << qint64{15'000};
        QTest::newRow("just before the next") << qint64{12'999} << qint64{15'000};
        QTest::newRow("past a 32-bit tick") << qint64{4'294'967'295} << qint64{4'294'970'000};
    }
    void splashWaitEnd() {
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        QCOMPARE(kvsplash::WaitEnd(start, 3), int64_t{end});
    }

    void splashWaitEnds() {
        // a clock near the wrap of a 32-bit tick count, one that jumps backwards, and no wait at all
        int64_t t = 4'294'967'000;
        int sleeps = 0;
        kvsplash::Wait(
            3, [&] { return t; },
            [&] {
                // Each sleep moves the clock on by one millisecond, so the loop must stop exactly
                // at the computed end, 3,000 steps later.
                t += 1;
                ++sleeps;
            });
        QCOMPARE(t, int64_t{4'294'970'000});
        int64_t back = 5'000;
        // From 5,000 the end would be 8,000, but the first sleep puts the clock at -5,000 and each
        // further one lowers it. A wait that only compared with the end would not finish.
        kvsplash::Wait(
            3, [&] { return back; }, [&] { back -= 10'000; });
        QVERIFY(back < 5'000);
        // With zero seconds the clock must not even be read.
        bool asked = false;
        kvsplash::Wait(0, [&] {
            asked = true;
            return int64_t{0};
        });
        QVERIFY(!asked);
    }

    void guardHandsExceptionsToTheHandler() {
        std::vector<std::string> seen;
        kvguard::SetFatalErrorHandler([&](const std::string& m) { seen.push_back(m); });
        kvguard::Run([] { throw std::runtime_error("kaputt"); });
        // Guarded wraps a callable into one with the same argument, so it can serve as a slot; the
        // exception is caught inside slot(3) and does not reach the caller.
        auto slot = kvguard::Guarded([](int) { throw std::out_of_range("Index"); });
        slot(3);
        // Running out of memory is reported with a fixed German text in place of the exception's
        // what().
        kvguard::Run([] { throw std::bad_alloc(); });
        // a handler that cannot show its box leaves a line on standard error, never an abort
        kvguard::SetFatalErrorHandler([&](const std::string& m) {
            // Recorded before the throw, which is why "noch einer" still appears in the list
            // below.
            seen.push_back(m);
            throw std::bad_alloc();
        });
        kvguard::Run([] { throw std::runtime_error("noch einer"); });
        // The handler captures the local list by reference, so it has to be removed before this
        // test returns.
        kvguard::SetFatalErrorHandler(nullptr);
        QCOMPARE(seen, (std::vector<std::string>{"kaputt", "Index", "nicht genügend Arbeitsspeicher",
                                                 "noch einer"}));
    }

    void trashTakesExactlyTheNamedFile() {
        QTemporaryDir home, work;
        // The trash is looked up under this directory, so it must be set before the first
        // MoveToTrash; otherwise the files would land in the user's own trash.
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        QtUserInteraction ui;
        const std::string dir = work.path().toStdString();
        const std::string plain = dir + "/weg.txt";
        const std::string odd = dir + "/a\xFF.txt";               // no valid UTF-8
        const std::string lookalike = dir + "/a\xEF\xBF\xBD.txt"; // what a lossy decoding makes of it
        // Opening for writing creates the empty files, and fopen takes the name as raw bytes, so
        // the invalid one reaches the disk unchanged.
        for (const std::string& f : {plain, odd, lookalike})
            std::fclose(std::fopen(f.c_str(), "w"));

        QVERIFY(ui.MoveToTrash(plain));
        QVERIFY(!QFileInfo::exists(QString::fromStdString(plain)));
        QVERIFY(QFileInfo::exists(home.filePath(QStringLiteral("Trash/files/weg.txt"))));
        QVERIFY(QFileInfo::exists(home.filePath(QStringLiteral("Trash/info/weg.txt.trashinfo"))));

        QVERIFY(!ui.MoveToTrash(dir + "/missing.txt"));
        // a name that is no valid UTF-8 goes to the trash as it is, and no other file with it
        QVERIFY(ui.MoveToTrash(odd));
        // Checked with access rather than QFileInfo, because a QString cannot carry the byte 0xFF
        // through unchanged.
        QVERIFY(::access(odd.c_str(), F_OK) != 0);
        QVERIFY(::access((home.path().toStdString() + "/Trash/files/a\xFF.txt").c_str(), F_OK) == 0);
        QVERIFY(::access(lookalike.c_str(), F_OK) == 0);
        qunsetenv("XDG_DATA_HOME");
        // QTemporaryDir itself cannot remove a name it cannot decode
        ::unlink((home.path().toStdString() + "/Trash/files/a\xFF.txt").c_str());
        ::unlink((home.path().toStdString() + "/Trash/info/a\xFF.txt.trashinfo").c_str());
        ::unlink(lookalike.c_str());
    }
};

// Starts a full QApplication, which the QMessageBox objects need.
QTEST_MAIN(TestPlatformServices)
#include "tst_PlatformServices.moc"
