// The binary comparison window on temporary files: its answers with their exact texts, the checks of
// the two names, failures of the disk after the checks, and the offered file filled in again on
// every activation from another window of ours.
#include <QLabel>
#include <QPushButton>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../mainwindow/WindowFixture.h"
#include "dialogs/binfo.h"

namespace {

// The blanks at the start and end belong to the texts. The tests compare whole strings, so
// trimming one here would make them fail.
const std::string kIdentical = " Die Dateien sind identisch ";
const std::string kContent = " Die Dateien sind nicht identisch. Unterschiedlicher Inhalt ";
const std::string kSize = " Die Dateien sind nicht identisch. Unterschiedliche Größe ";
const std::string kEmpty = "Beide geöffneten Dateien sind leer ";
// This text and the next are expected in message boxes, the four above in the status bar.
const std::string kInvalid = "Ungültiger Pfad zu Verzeichnis oder Datei existiert nicht. ";
const std::string kUnavailable = "Gewählte Dateien sind zur Zeit nicht verfügbar ";

// Makes n bytes that run through the alphabet again and again, so Bytes(28) ends in "ab".
// Bytes(299) is the beginning of Bytes(300), and no byte is zero, so a QByteArray built from
// c_str() keeps the full length.
std::string Bytes(size_t n, char fill = 'x') {
    std::string s(n, fill);
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>('a' + i % 26);
    return s;
}

// The started program together with its comparison window. The form belongs to the main window;
// the pointer here just borrows it.
struct BinFixture : WindowFixture {
    TfmBinForm* form = nullptr;
    // The form exists as soon as the program has started, and the menu action merely shows it. A
    // failing QVERIFY leaves Open but not the calling test, which then goes on with whatever form
    // holds.
    void Open() {
        Start();
        form = qobject_cast<TfmBinForm*>(Probe(*w).fmBinForm.data());
        QVERIFY(form);
        Probe(*w).m171->trigger();
        QVERIFY(form->isVisible());
    }
    // The middle part of the status bar, where the result of a comparison stands.
    std::string BinStatus() const { return form->stsPanels[1]->text().toStdString(); }
    // The click runs the whole comparison before it returns, so callers can check the status on
    // the next line. The names pass through QString and must therefore be valid UTF-8.
    void Compare(const std::string& a, const std::string& b) {
        form->txtF1->setText(QString::fromStdString(a));
        form->txtF2->setText(QString::fromStdString(b));
        form->btnComp1->click();
    }
};

// A reader that fails, or delivers fewer bytes than the file has, at a chosen call.
struct FaultyReader final : BinFileReader {
    enum Fault { OpenFails, ReadFails, ShortRead } fault;
    // Set for one reader of a pair, so that the other file is read properly.
    bool faulty;
    std::string data;
    size_t pos = 0;
    FaultyReader(Fault f, bool isFaulty) : fault(f), faulty(isFaulty) {}
    // Loads the whole file at once; Read then serves it from memory, so a fault comes from the
    // chosen setting and not from the disk.
    bool Open(const std::string& path) override {
        data = WindowFixture::Read(path);
        return !(faulty && fault == OpenFails);
    }
    // Reports the full length even when Read will deliver less. A short read is thus not visible
    // in the sizes.
    bool Size(int64_t& size) override {
        size = static_cast<int64_t>(data.size());
        return true;
    }
    int64_t Read(char* buffer, int64_t n) override {
        // The first call succeeds, because pos is still 0. The failure comes in the middle of a
        // comparison, and the file must be long enough to need a second call.
        if (faulty && fault == ReadFails && pos > 0) return -1;
        // At the end of the data this gives 0, and pos cannot pass the end because take is at most
        // what remains.
        int64_t take = std::min<int64_t>(n, static_cast<int64_t>(data.size() - pos));
        // One byte less than possible: of 100 bytes asked for, 99 come and pos moves to 99. When a
        // single byte remains, take drops to 0, so the last byte of the file is not delivered.
        if (faulty && fault == ShortRead && take > 0) --take;
        std::memcpy(buffer, data.data() + pos, static_cast<size_t>(take));
        pos += static_cast<size_t>(take);
        return take;
    }
    void Close() override {}
};

// Delivers the activation directly and at once, so the tests do not depend on a window system that
// really moves the focus.
void Activate(QWidget* window) {
    QEvent e(QEvent::WindowActivate);
    QApplication::sendEvent(window, &e);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of that name. Tests that need the window build their own fixture, so no window state passes
// from one to the next.
class TestBinForm : public QObject {
    Q_OBJECT
private slots:
    // The first two columns are the contents of the files, not their names.
    void answers_data() {
        QTest::addColumn<QByteArray>("one");
        QTest::addColumn<QByteArray>("two");
        QTest::addColumn<QString>("status");
        const QString identical = QString::fromStdString(kIdentical),
                      content = QString::fromStdString(kContent);
        QTest::newRow("both empty") << QByteArray() << QByteArray() << QString::fromStdString(kEmpty);
        // One empty file is a difference in size; the text about empty files needs both to be
        // empty.
        QTest::newRow("empty and one byte")
            << QByteArray() << QByteArray("x") << QString::fromStdString(kSize);
        QTest::newRow("50 equal bytes")
            << QByteArray(Bytes(50).c_str()) << QByteArray(Bytes(50).c_str()) << identical;
        QTest::newRow("256 equal bytes")
            << QByteArray(Bytes(256).c_str()) << QByteArray(Bytes(256).c_str()) << identical;
        // Both have 300 bytes and agree up to index 298. At index 299 an 'n' stands against the
        // '!'.
        QTest::newRow("300 bytes, the last differs")
            << QByteArray(Bytes(300).c_str()) << QByteArray((Bytes(299) + "!").c_str()) << content;
        // The first byte is replaced, not added, so the sizes stay equal and the content has to
        // decide.
        QTest::newRow("the first byte differs")
            << QByteArray(Bytes(300).c_str()) << QByteArray(("!" + Bytes(300).substr(1)).c_str()) << content;
        // 614407 bytes. The number is odd, so reading in blocks of an even size ends with a partly
        // filled block.
        const std::string big = Bytes(600 * 1024 + 7);
        QTest::newRow("600 KB, equal")
            << QByteArray::fromStdString(big) << QByteArray::fromStdString(big) << identical;
        QTest::newRow("600 KB, the last byte differs")
            << QByteArray::fromStdString(big)
            << QByteArray::fromStdString(big.substr(0, big.size() - 1) + "!") << content;
    }
    void answers() {
        QFETCH(QByteArray, one);
        QFETCH(QByteArray, two);
        QFETCH(QString, status);
        BinFixture f;
        const std::string a = f.Write("a.bin", one.toStdString()), b = f.Write("b.bin", two.toStdString());
        f.Open();
        f.Compare(a, b);
        QCOMPARE(f.BinStatus(), status.toStdString());
        // The lamp has the same index after every row, whether the files are equal or not.
        QCOMPARE(f.form->BinLampIndex, 1);
        // The comparison must have taken back any busy cursor it set.
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        // A result goes to the status bar alone; no box or dialog was asked for.
        QVERIFY(f.ui.Records().empty());
        // the same file in both fields
        f.Compare(b, b);
        // The second file against itself is identical even in the rows where the two files differ.
        QCOMPARE(f.BinStatus(), two.isEmpty() ? kEmpty : kIdentical);
    }

    void filesWhoseSizeSaysZeroAreComparedByContent() {
        // /proc files say 0 bytes until they are read: against a copy of itself such a file is
        // identical, against another one it differs, and against an empty file it differs in size
        BinFixture f;
        const std::string version = WindowFixture::Read("/proc/version");
        // With an empty text the copy would be empty as well, and the comparisons below would
        // prove nothing.
        QVERIFY(!version.empty());
        const std::string copy = f.Write("version.txt", version), empty = f.Write("empty.txt", "");
        f.Open();
        f.Compare("/proc/version", copy);
        QCOMPARE(f.BinStatus(), kIdentical);
        // The other order, so that the size of zero stands once in the first field and once in the
        // second.
        f.Compare(copy, "/proc/version");
        QCOMPARE(f.BinStatus(), kIdentical);
        // Both files state 0 bytes, so the sizes agree although the contents do not, and the
        // answer is about the content.
        f.Compare("/proc/version", "/proc/self/cmdline");
        QCOMPARE(f.BinStatus(), kContent);
        // The stated sizes are equal here too, but one file delivers bytes and the other none.
        // That counts as a difference in size, not as two empty files.
        f.Compare("/proc/version", empty);
        QCOMPARE(f.BinStatus(), kSize);
    }

    void sizesAreSixtyFourBit() {
        BinFixture f;
        // 4 GiB + 10 bytes against 10 bytes, both zeros at the start: a 32-bit size would be equal
        const std::string big = f.Path("big.bin"), small = f.Write("small.bin", std::string(10, '\0'));
        const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        // Sets the length without writing 4 GiB; the gap reads as zeros. The shift is made in
        // off_t, because shifting a plain int by 32 is undefined.
        QVERIFY(::ftruncate(fd, (off_t{1} << 32) + 10) == 0);
        ::close(fd);
        f.Open();
        f.Compare(big, small);
        QCOMPARE(f.BinStatus(), kSize);
    }

    void bareNamesAreCompletedWithTheStartingDirectory() {
        BinFixture f;
        QDir(f.dir.path()).mkpath(QStringLiteral("start"));
        QDir(f.dir.path()).mkpath(QStringLiteral("later"));
        // Both files are called x.bin and have three bytes. If the name were completed with the
        // later directory, the answer would be about the content.
        const std::string a = f.Write("start/x.bin", "123"), other = f.Write("later/x.bin", "999");
        const QString old = QDir::currentPath();
        // The window opens while "start" is current, and the directory changes before the
        // comparison.
        QDir::setCurrent(QString::fromStdString(f.Path("start")));
        f.Open();
        QDir::setCurrent(QString::fromStdString(f.Path("later")));
        f.Compare("x.bin", a);
        // Restored before the checks, because a failing QCOMPARE leaves the test at once and the
        // following tests would run in a deleted directory.
        QDir::setCurrent(old);
        QCOMPARE(f.BinStatus(), kIdentical);
        // The field itself now shows the completed path.
        QCOMPARE(f.form->txtF1->text().toStdString(), a);
        Q_UNUSED(other);
    }

    void namesThatAreNoFile_data() {
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("two");
        QTest::addColumn<int>("field"); // that gets the focus
        QTest::newRow("both missing: only the first is named") << "fehlt1"
                                                               << "fehlt2" << 1;
        QTest::newRow("empty first field") << ""
                                           << "ok" << 1;
        QTest::newRow("second is a directory") << "ok"
                                               << "dir" << 2;
        // Opening a FIFO for reading waits until somebody writes to it, so it has to be refused
        // before it is opened.
        QTest::newRow("second is a FIFO") << "ok"
                                          << "fifo" << 2;
        QTest::newRow("a path that goes nowhere") << "ok"
                                                  << "/gibt/es/nicht" << 2;
    }
    void namesThatAreNoFile() {
        QFETCH(QString, one);
        QFETCH(QString, two);
        QFETCH(int, field);
        BinFixture f;
        f.Write("ok", "1");
        QDir(f.dir.path()).mkpath(QStringLiteral("dir"));
        QVERIFY(::mkfifo(f.Path("fifo").c_str(), 0644) == 0);
        const QString old = QDir::currentPath();
        // The bare names of the rows are completed with the directory that is current at Open, so
        // the old one can come back before Compare.
        QDir::setCurrent(f.dir.path());
        f.Open();
        QDir::setCurrent(old);
        // Code 5 is the text for identical files. It stands for an earlier result, which the last
        // check expects to be gone.
        f.form->SetCompareStatus(1, 5);
        f.Compare(one.toStdString(), two.toStdString());
        // Exactly one message, also in the row where both names are wrong.
        QCOMPARE(f.ui.MessageTexts(), std::vector<std::string>{kInvalid});
        QCOMPARE(f.ui.Records().back().icon, kvui::Icon::Exclamation);
        // The cast gives the whole expression the type QWidget*, which focusWidget returns and
        // QCOMPARE needs on both sides.
        QCOMPARE(f.form->focusWidget(), field == 1 ? static_cast<QWidget*>(f.form->txtF1) : f.form->txtF2);
        // the result shown was found for other names
        QCOMPARE(f.BinStatus(), std::string("Bereit"));
    }

    // A result stands beside the names it was found for only: typing in a name takes it away.
    void aResultGoesWhenANameIsTypedIn() {
        BinFixture f;
        const std::string a = f.Write("a", "gleich"), b = f.Write("b", "gleich");
        f.Open();
        f.Compare(a, b);
        QCOMPARE(f.BinStatus(), kIdentical);
        for (BinNameField* field : {f.form->txtF1, f.form->txtF2}) {
            // Compared again in each round, because the key press of the round before shortened a
            // name and took the result away.
            f.Compare(a, b);
            field->setFocus();
            // A real key press goes through the field's editing, which setText would bypass.
            QTest::keyClick(field, Qt::Key_Backspace);
            QCOMPARE(f.BinStatus(), std::string("Bereit"));
        }
    }

    void anUnreadableFileIsNotAvailable() {
        BinFixture f;
        const std::string a = f.Write("a.bin", "abc"), secret = f.Write("secret.bin", "abc");
        QVERIFY(::chmod(secret.c_str(), 0) == 0);
        // QTemporaryDir opens its directory to the owner alone. The child process below runs as
        // another user and must be able to enter it.
        QVERIFY(::chmod(f.dir.path().toLocal8Bit().constData(), 0755) == 0);
        f.Open();
        // Gives an exit code instead of using the test macros, so that a child process can pass
        // its result to the parent.
        auto run = [&] {
            f.Compare(a, secret);
            return f.ui.MessageTexts() == std::vector<std::string>{kUnavailable} &&
                           f.form->focusWidget() == f.form->txtF2
                       ? 0
                       : 1;
        };
        if (::geteuid() != 0) {
            QCOMPARE(run(), 0);
            return;
        }
        // root reads everything: an ordinary user's child makes the check
        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        // The child ends with _exit in both cases. It must not return into the test runner, nor
        // run the destructors that would delete the parent's temporary directory.
        if (pid == 0) {
            // The groups go first and the user last, since after setuid the process may no longer
            // change its groups. 200 keeps "could not change the user" apart from the results 0
            // and 1 of run.
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(200);
            ::_exit(run());
        }
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QVERIFY(WIFEXITED(status));
        if (WEXITSTATUS(status) == 200) QSKIP("no unprivileged user to run the check as");
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    void aDiskFailureAfterTheChecksIsCaught_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("failing"); // 1 or 2
        QTest::addColumn<QString>("status");
        QTest::newRow("the first file cannot be opened") << int(FaultyReader::OpenFails) << 1 << "Bereit";
        QTest::newRow("the second file cannot be opened") << int(FaultyReader::OpenFails) << 2 << "Bereit";
        QTest::newRow("a read of the second file fails") << int(FaultyReader::ReadFails) << 2 << "Bereit";
        // Both sizes are reported in full, so the missing bytes count as different content and not
        // as different size.
        QTest::newRow("a read delivers less than the other")
            << int(FaultyReader::ShortRead) << 2 << QString::fromStdString(kContent);
    }
    void aDiskFailureAfterTheChecksIsCaught() {
        QFETCH(int, fault);
        QFETCH(int, failing);
        QFETCH(QString, status);
        BinFixture f;
        // 700 KB, because ReadFails lets the first read pass and needs another one to fail.
        const std::string content = Bytes(700 * 1024);
        const std::string a = f.Write("a.bin", content), b = f.Write("b.bin", content);
        f.Open();
        // Counts the readers as the form asks for them: number 1 is for the first file, number 2
        // for the second.
        int made = 0;
        f.form->readerFactory = [&] {
            ++made;
            return std::make_unique<FaultyReader>(static_cast<FaultyReader::Fault>(fault), made == failing);
        };
        f.Compare(a, b);
        QCOMPARE(f.BinStatus(), status.toStdString());
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        QVERIFY(f.w->isVisible());
        // A short read ends in a normal result without a box. The other faults show the message
        // and put the focus on the field whose file failed.
        if (fault == FaultyReader::ShortRead) {
            QVERIFY(f.ui.MessageTexts().empty());
            return;
        }
        QCOMPARE(f.ui.MessageTexts(), std::vector<std::string>{kUnavailable});
        QCOMPARE(f.form->focusWidget(), failing == 1 ? static_cast<QWidget*>(f.form->txtF1) : f.form->txtF2);
    }

    void theOfferedFileComesBackOnEveryActivation() {
        BinFixture f;
        const std::string offered = f.Write("offered.bin", "\x01\x02");
        // Start and not Open, because the offer has to be in place before the command shows the
        // window.
        f.Start();
        auto* form = qobject_cast<TfmBinForm*>(Probe(*f.w).fmBinForm.data());
        // The offer is a field number and a name; 2 means the second field.
        Main().BinaryFilePane = 2;
        Main().BinaryFileName = offered;
        Probe(*f.w).m171->trigger();
        QCOMPARE(form->txtF2->text().toStdString(), offered);
        // Taking over the offered name does not start a comparison.
        QCOMPARE(form->stsPanels[1]->text(), QStringLiteral("Bereit"));
        QVERIFY(!form->stsPanels[2]->text().isEmpty());
        form->txtF1->setText(QStringLiteral("eins"));
        form->txtF2->setText(QStringLiteral("getippt"));
        // a message box of ours, then back to the form: nothing is refilled
        QWidget box;
        Activate(&box);
        Activate(form);
        QCOMPARE(form->txtF2->text(), QStringLiteral("getippt"));
        // from the main window and back: the offered name again, the other field untouched
        Activate(f.w.get());
        Activate(form);
        QCOMPARE(form->txtF2->text().toStdString(), offered);
        QCOMPARE(form->txtF1->text(), QStringLiteral("eins"));
        // the command on an open window takes the offer too
        form->txtF2->setText(QStringLiteral("wieder"));
        Probe(*f.w).m171->trigger();
        QCOMPARE(form->txtF2->text().toStdString(), offered);
        // closing hides it, and the fields keep their texts
        form->btnClose1->click();
        QVERIFY(!form->isVisible());
        QCOMPARE(form->txtF1->text(), QStringLiteral("eins"));
    }

    void theLoaderOffersAFileThatIsNotText() {
        BinFixture f;
        // The length is given because the data begins with a zero byte; without it the string
        // would be empty.
        const std::string binary = f.Write("bild.bin", std::string("\x00\x01\x02\x03", 4));
        f.Start();
        // The file and the answer are queued before the command, which asks for both while it
        // runs.
        f.ui.NextFile(binary);
        f.ui.Answers({kvui::Answer::Yes});
        Probe(*f.w).m101->trigger();
        auto* form = qobject_cast<TfmBinForm*>(Probe(*f.w).fmBinForm.data());
        QVERIFY(form->isVisible());
        // The loader offers the file for the first field.
        QCOMPARE(form->txtF1->text().toStdString(), binary);
        // compared with itself through the offered name
        form->txtF2->setText(QString::fromStdString(binary));
        form->btnComp1->click();
        QCOMPARE(form->stsPanels[1]->text().toStdString(), kIdentical);
    }

    void browsedNamesKeepTheirBytes() {
        BinFixture f;
        // a name that is not UTF-8: shown with a replacement, compared by its bytes
        const std::string odd = f.Write("\xE4rger.bin", "gleich");
        const std::string same = f.Write("same.bin", "gleich");
        f.Open();
        f.ui.NextFile(odd);
        f.form->brw1->click();
        QCOMPARE(f.ui.Records().back().kind, kvui::ScriptedUserInteraction::Record::OpenDialog);
        QCOMPARE(f.BinStatus(), std::string("Bereit"));
        f.ui.NextFile(same);
        f.form->brw2->click();
        // The button is clicked directly, because Compare would set the names again as text and
        // lose the byte that is not UTF-8.
        f.form->btnComp1->click();
        QCOMPARE(f.BinStatus(), kIdentical);
        // a cancelled dialog leaves the field alone
        f.ui.NextFile(std::nullopt);
        f.form->brw2->click();
        QCOMPARE(f.form->txtF2->text().toStdString(), same);
    }

    void statusTexts() {
        // The codes 0 to 7 with their texts; 4 and 7 have an empty one.
        const std::pair<int, std::string> cases[] = {
            {0, "Bereit"}, {1, kContent}, {2, "Vergleich der geladenen Dateien, bitte warten..."},
            {3, kSize},    {4, ""},       {5, kIdentical},
            {6, kEmpty},   {7, ""}};
        for (const auto& [code, text] : cases)
            QCOMPARE(TfmBinForm::CompareStatusText(code), text);
    }
};

// Supplies main with a QApplication. The moc file is included below because the test class is
// defined in this source file.
QTEST_MAIN(TestBinForm)
#include "support/WindowProbe.h"
#include "tst_BinForm.moc"
