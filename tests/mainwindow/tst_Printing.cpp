// Printing: the page layout of the four documents as the printer receives it (a recording printer
// with chosen measurements), the commands with the print dialog confirmed and cancelled, every
// printer failure ending the job with one message, and once a real PDF read back with pdftotext.
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>

#include "WindowFixture.h"
#include "mainwindow/PagePrinter.h"
#include "platform/qt/QtPrintSink.h"

namespace {

using Op = kvprint::RecordingPrintSink::Op;

// The two texts tell the failures apart. This one is expected when the measurements leave no
// usable page and when a header or a row of a directory listing fails; kFailed is expected for the
// other printer errors, including a filler line of the same listing.
constexpr const char* kOverflow = "Drucker Überlauf";
constexpr const char* kFailed = "Drucken konnte nicht durchgeführt werden";

// Printer measurements with text height 20 and average width 10: cpl characters per line, and as many
// lines per page as the height gives (height div 22, one less unless the height is a multiple of 20).
kvprint::PrintMetrics Page(int height, int cpl) {
    // The width is given in units of the average character width, so that width div 10 yields
    // exactly cpl. Page(280, 20) is a sheet 200 wide and 280 high.
    return {cpl * 10, height, 20, 10};
}
const kvprint::PrintMetrics kLpp12 = Page(280, 20); // 280 div 22 = 12, 280 a multiple of 20
const kvprint::PrintMetrics kLpp17 = Page(380, 20); // 380 div 22 = 17

// A count of zero or less gives an empty string, so a computed number of filler lines needs no
// special case.
std::string Rep(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}
// The heading of the file documents: text and underline each start with a TAB. The length of the
// underline is passed in, since it follows the title and not the width of the page.
std::string Title(const std::string& t, int chars) {
    return "\t" + t + "\n\t" + std::string(static_cast<size_t>(chars), '=') + "\n";
}
// A filler line is a TAB and a line end, which keeps it apart in the transcript from an empty
// content line, a bare line end.
std::string Fill(int n) {
    return Rep("\t\n", n);
}
// The form feed stands for the start of a new page. The footer of the last page normally has none;
// an exactly filled page is the exception, and tests for that pass false although nothing follows.
std::string Footer(int page, bool last, int cpl = 20) {
    return std::string(static_cast<size_t>(cpl), '_') + "\n\tPage " + std::to_string(page) +
           "\tKorvane for Windows V4.1" + (last ? "" : "\f");
}
std::string Lines(int from, int to) {
    std::string out;
    for (int i = from; i <= to; ++i)
        out += std::to_string(i) + "\n";
    return out;
}
// The same numbers as Lines, but with the CR LF ends of an input file. Lines gives the form in
// which they come out in the transcript.
std::string FileOf(int from, int to) {
    std::string out;
    for (int i = from; i <= to; ++i)
        out += std::to_string(i) + "\r\n";
    return out;
}

// Adds the recording printer to the window fixture. Tests set its measurements first, then print,
// and compare the transcript as one string in which a TAB, a form feed and the bold marks are
// visible characters.
struct PrintFixture : WindowFixture {
    kvprint::RecordingPrintSink& Printer() { return ui.recorder; }
    std::string Transcript() { return ui.recorder.Transcript(); }
    // Lists a directory into a pane as the directory page does.
    void List(int pane, const std::string& dir) {
        // On failure QVERIFY marks the running test as failed and returns from this helper only;
        // the test that called it goes on.
        QVERIFY(TFunctionBox::ListDirectoryBatch(dir + "/", PaneOf(pane)));
        (pane == 1 ? Probe(*w).lblDir1 : Probe(*w).lblDir2)
            ->SetCaption(dir + "/" + Engine().Opt.DirMask[PaneOf(pane)]);
        TfmTrelitm::SetOn(pane == 1 ? Probe(*w).m811 : Probe(*w).m812, true);
        // Leaves the directory page in front, which matters to callers: the toolbar commands
        // choose their document by the visible page.
        Probe(*w).pcMain->setCurrentWidget(Probe(*w).tsDir);
    }
    std::string DirLine(const std::string& name, const std::string& size, const std::string& date,
                        const std::string& attr) {
        // Column stops and line width are taken from the window's last print job, so the helper
        // gives the printed layout only after a print has set them. directoryListing therefore
        // builds its expected text after the command has run.
        std::string line;
        TFunctionBox::PrintDirLine(name, size, date, attr, w->Printer().Job().PrintColStops, w->Printer().Job().PrintCharsPerLine,
                                   line);
        return line;
    }
};

// A printer that notes what the window showed when the job began, and passes everything on.
class WatchingSink final : public kvprint::PrintSink {
public:
    // Only a reference to the wrapped printer is kept, so that printer has to outlive this object.
    // The callback runs once for each job that is begun.
    WatchingSink(kvprint::PrintSink& to, std::function<void()> atBegin)
        : to_(to), atBegin_(std::move(atBegin)) {}
    bool Measure(kvprint::PrintMetrics& m) override { return to_.Measure(m); }
    bool Begin() override {
        // Runs before the call is passed on, so the state is noted even if the wrapped printer
        // then refuses the job. The result goes back unchanged, here and in the other calls, so
        // failures still reach the job.
        atBegin_();
        return to_.Begin();
    }
    bool SetBold(bool on) override { return to_.SetBold(on); }
    bool Line(std::string_view t) override { return to_.Line(t); }
    bool Text(std::string_view t) override { return to_.Text(t); }
    bool NextPage() override { return to_.NextPage(); }
    bool End() override { return to_.End(); }
    void Abort() override { to_.Abort(); }

private:
    kvprint::PrintSink& to_;
    std::function<void()> atBegin_;
};

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT
private slots:
    void linesAndCharactersPerPage_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("textHeight");
        QTest::addColumn<int>("lpp");
        // The divisor is the text height plus 2. 1000 div 22 = 45, and 1000 is a multiple of 20,
        // so 45 stays; 1000 div 23 = 43 becomes 42, as 21 does not divide 1000; 1000 div 27 = 37
        // stays, as 25 does.
        QTest::newRow("H 20") << 1000 << 20 << 45;
        QTest::newRow("H 21: not a multiple, one less") << 1000 << 21 << 42;
        QTest::newRow("H 25") << 1000 << 25 << 37;
    }
    void linesAndCharactersPerPage() {
        QFETCH(int, height);
        QFETCH(int, textHeight);
        QFETCH(int, lpp);
        PrintFixture f;
        f.Start({f.Write("a.txt", "eins\r\n")});
        f.Printer().metrics = {1234, height, textHeight, 12};
        f.w->Printer().PrintDocument("T", PrintedDocument::File1);
        QCOMPARE(f.w->Printer().Job().PrintLinesPerPage, int64_t{lpp});
        // 1234 div 12 = 102, rest 10: a character that fits only in part is not counted.
        QCOMPARE(f.w->Printer().Job().PrintCharsPerLine, int64_t{102});
        QCOMPARE(f.w->Printer().Job().PrintAvgCharWidth, int64_t{12});
        QCOMPARE(f.Printer().ended, 1);
    }

    void fileLines_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("height");
        QTest::addColumn<QByteArray>("body"); // after the first title; "T" stands for a further title
        QTest::addColumn<int>("sheets");
        // LPP 12: six content slots, one filler more than the slots left
        QTest::newRow("three lines, umlaut")
            << QByteArray("1\r\n\xE4\r\n3\r\n") << 280
            << QByteArray(("1\n\xC3\xA4\n3\n" + Fill(4) + Footer(1, true)).c_str()) << 1;
        // Six lines take all six slots, so the page break comes right after the last line. The
        // form feed is already out by then, but without further content there is no second title,
        // no filler, and the sheet count stays 1.
        QTest::newRow("exact page: its footer keeps the form feed, no blank sheet")
            << QByteArray(FileOf(1, 6).c_str()) << 280 << QByteArray((Lines(1, 6) + Footer(1, false)).c_str())
            << 1;
        // The seventh line opens page 2 and uses one of its six slots. Five are left, which gives
        // six filler lines.
        QTest::newRow("seven lines")
            << QByteArray(FileOf(1, 7).c_str()) << 280
            << QByteArray((Lines(1, 6) + Footer(1, false) + "T" + "7\n" + Fill(6) + Footer(2, true)).c_str())
            << 2;
        // The line of 24 characters ends after 20, the width of the page. A form feed from the
        // file must not get through, because in the output it would look like the start of a page.
        QTest::newRow("a long line is cut, a TAB stays, a form feed prints as a blank")
            << QByteArray("123456789012345678901234\r\na\tb\r\nx\fy\r\n") << 280
            << QByteArray(("12345678901234567890\na\tb\nx y\n" + Fill(4) + Footer(1, true)).c_str()) << 1;
        // LPP 17: eleven content slots
        QTest::newRow("LPP 17, three lines")
            << QByteArray(FileOf(1, 3).c_str()) << 380
            << QByteArray((Lines(1, 3) + Fill(9) + Footer(1, true)).c_str()) << 1;
        // The twelfth line is one more than the eleven slots hold. On page 2 ten slots stay free,
        // hence eleven fillers.
        QTest::newRow("LPP 17, two pages")
            << QByteArray(FileOf(1, 12).c_str()) << 380
            << QByteArray(
                   (Lines(1, 11) + Footer(1, false) + "T" + "12\n" + Fill(11) + Footer(2, true)).c_str())
            << 2;
    }
    void fileLines() {
        QFETCH(QByteArray, file);
        QFETCH(int, height);
        QFETCH(QByteArray, body);
        QFETCH(int, sheets);
        PrintFixture f;
        const std::string a = f.Write("a.txt", file.toStdString());
        f.Start({a});
        f.Printer().metrics = Page(height, 20);
        // The answer has to be queued before the command runs, because the dialog is asked for
        // inside trigger().
        f.ui.NextPrint(true);
        Probe(*f.w).m111->trigger();
        // the title is the file's path, not cut
        std::string expected = Title(a, static_cast<int>(a.size())) + body.toStdString();
        // Only a "T" directly after a form feed is replaced, so other text in the body is left
        // alone. The search can start again at the same place: the inserted title begins with a
        // TAB, so the spot does not match twice.
        for (size_t p = expected.find("\fT"); p != std::string::npos; p = expected.find("\fT", p))
            expected.replace(p + 1, 1, Title(a, static_cast<int>(a.size())));
        QCOMPARE(f.Transcript(), expected);
        QCOMPARE(f.Printer().sheets, sheets);
        QCOMPARE(f.Printer().ended, 1);
        QCOMPARE(f.Status(), std::string("Bereit"));
    }

    void placeholderLinesPrintEmpty() {
        PrintFixture f;
        // the re-alignment puts an empty placeholder line into file 1 before "c"
        const std::string a = f.Write("a.txt", "a\r\nc\r\n"), b = f.Write("b.txt", "a\r\nb\r\nc\r\n");
        f.Start({a, b});
        // Makes sure the premise holds before printing. Index 1 is the second line of file 1;
        // without the placeholder there, the expected empty line would have no source.
        QVERIFY(Engine().FileData[Pane::One].Placeholder(1));
        f.Printer().metrics = kLpp12;
        f.w->Printer().PrintDocument("T", PrintedDocument::File1);
        QCOMPARE(f.Transcript(), Title("T", 1) + "a\n\nc\n" + Fill(4) + Footer(1, true));
    }

    void fileDifferences_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<QByteArray>("expected");
        const std::string t = "Vergleiche a mit b";
        // Each block takes five printed lines: heading, line of file 1, line of file 2, marks, and
        // an empty line. For the missing line only the heading has text, and bold stays on until
        // the last line.
        const std::string block1 = "<b>Vergleiche Zeile 2\n</b>b\nx\n<b>*\n</b>\n";
        const std::string block2 = "<b>Zeile 6 in Datei 1  \n\n\n\n</b>\n";
        // LPP 12: a block needs six free slots, so the second one goes to the next page
        QTest::newRow("LPP 12") << 280
                                << QByteArray((Title(t, 18) + block1 + Fill(1) + Footer(1, false) +
                                               Title(t, 18) + block2 + Fill(1) + Footer(2, true))
                                                  .c_str());
        // LPP 17: both blocks on one page, the rest filled exactly
        QTest::newRow("LPP 17") << 380
                                << QByteArray(
                                       (Title(t, 18) + block1 + block2 + Fill(1) + Footer(1, true)).c_str());
    }
    void fileDifferences() {
        QFETCH(int, height);
        QFETCH(QByteArray, expected);
        PrintFixture f;
        f.Start({f.Write("a.txt", kFileA), f.Write("b.txt", kFileB)});
        // The blocks above are written for exactly these two messages, so a changed comparison
        // shows up here and not as a puzzling difference in the transcript.
        QCOMPARE(f.Messages(), (std::vector<std::string>{kUnequal2, kMissing6}));
        f.Printer().metrics = Page(height, 20);
        f.w->Printer().PrintDocument("Vergleiche a mit b", PrintedDocument::FileDiffs);
        QCOMPARE(f.Transcript(), expected.toStdString());
    }

    void differenceBlockForms() {
        PrintFixture f;
        f.Start({f.Write("a.txt", "a\r\n\r\nc\r\n"), f.Write("b.txt", "a\r\nb\r\nx\r\n")});
        // Loading two files has already put messages of its own into the list; they would be
        // printed ahead of the three made up here.
        f.w->ClearMessages(MessageList::Files);
        const std::string end = " ist(sind) ungleich. Doppelklicken um die Differenzen im Detail anzuzeigen.";
        f.w->AppendMessage(MessageList::Files, "Zeilen 2 / 3" + end); // line 2 of file 1 is empty
        f.w->AppendMessage(MessageList::Files, "Zeilen 3 / 3" + end);
        f.w->AppendMessage(MessageList::Files, "Zeile 9" + end); // beyond both files
        // 880 div 22 = 40, and 880 is a multiple of 20, so nothing is taken off. All three blocks
        // fit on one page of this height.
        f.Printer().metrics = Page(22 * 40, 60);                 // LPP 40, CPL 60
        f.w->Printer().PrintDocument("T", PrintedDocument::FileDiffs);
        // Different numbers give the long heading with both files, equal ones as in 3 / 3 the
        // short one. The star line appears only where both sides have text. Title and blocks take
        // 2 + 15 lines, and 19 fillers bring the page to 36, four less than LPP 40.
        const std::string expected =
            Title("T", 1) + "<b>Vergleiche Zeile 2 von Datei 1 mit Zeile 3 von Datei 2\n</b>\nx\n\n\n" +
            "<b>Vergleiche Zeile 3\n</b>c\nx\n<b>*\n</b>\n" + "<b>Vergleiche Zeile 9\n</b>\n\n\n\n" +
            Fill(40 - 2 - 19) + Footer(1, true, 60);
        QCOMPARE(f.Transcript(), expected);
    }

    void emptyDocumentsPrintOnlyTheFooter() {
        PrintFixture f;
        f.Start();
        f.Printer().metrics = kLpp12;
        for (PrintedDocument what :
             {PrintedDocument::File1, PrintedDocument::FileDiffs, PrintedDocument::DirDiffs}) {
            // Without the reset each transcript would also hold the pages of the documents before
            // it.
            f.Printer().Reset();
            f.w->Printer().PrintDocument("T", what);
            QCOMPARE(f.Transcript(), Footer(1, true));
            QCOMPARE(f.Printer().sheets, 1);
        }
    }

    void directoryListing_data() {
        QTest::addColumn<int>("files"); // files beside the sub-directory
        QTest::addColumn<int>("height");
        QTest::newRow("LPP 12, exact page") << 1 << 280;
        // Five file rows take slots one to five, and the empty line before "/sub" takes the sixth.
        // Bold is switched on with that empty line, so it is already active when the footer and
        // the next header are printed.
        QTest::newRow("LPP 12, empty line in the last slot: bold over the break") << 5 << 280;
        QTest::newRow("LPP 17") << 2 << 380;
    }
    void directoryListing() {
        QFETCH(int, files);
        QFETCH(int, height);
        PrintFixture f;
        QDir(f.dir.path()).mkpath(QStringLiteral("d/sub"));
        for (int i = 1; i <= files; ++i)
            f.Write("d/a" + std::to_string(i) + ".txt", std::string(2000, 'x'));
        f.Write("d/sub/b.txt", "b");
        f.Start();
        f.List(1, f.Path("d"));
        f.Printer().metrics = Page(height, 100);
        f.ui.NextPrint(true);
        Probe(*f.w).m811->trigger();
        // Both heights used here are multiples of the text height 20, so the division alone is
        // enough: 280 gives 12 and 380 gives 17.
        const int lpp = height / 22;
        // the expected pages, slot by slot: a file row plain, a directory or the total row after an
        // empty line that switches to bold
        const DirTable& d = Engine().Dir.DirData;
        const std::string title = f.Path("d") + "/*.*";
        const std::string header =
            f.DirLine(title, "Grösse", "Geändert", "Attribute") + "\n" + std::string(100, '=') + "\n";
        std::string expected = header;
        // The counter starts at 4 on each page, and a page is full once it passes lpp - 3. With
        // LPP 12 the sixth slot raises it from 9 to 10, and the break follows.
        int w = 4, page = 1;
        bool bold = false;
        // The break is made right after the slot that fills the page, not before the next row. A
        // listing that ends exactly there therefore already carries a footer and a new header,
        // which the end of the test takes back.
        auto slot = [&](const std::string& text) {
            expected += text;
            if (++w > lpp - 3) {
                expected += Footer(page++, false, 100);
                expected += header;
                w = 4;
            }
        };
        std::vector<std::string> names;
        for (int64_t row = 1; row <= Engine().Dir.LastDirRowIndex[Pane::One]; ++row) {
            const std::string name = d.Cell(Pane::One, 2, row);
            names.push_back(name);
            const bool file = d.Kind(Pane::One, row) == kDirRowFile;
            if (!file) {
                // The empty line and the row after it count as two separate slots, so a page break
                // can fall between them.
                slot("\t\n<b>");
                bold = true;
            }
            const bool directory = d.Kind(Pane::One, row) == kDirRowDirectory;
            // A directory has no size of its own in the print: the column gets a blank instead of
            // the cell's content.
            std::string line = f.DirLine(name, directory ? " " : d.Cell(Pane::One, 1, row),
                                         d.Cell(Pane::One, 4, row), d.Cell(Pane::One, 5, row));
            slot(line + "\n" + (bold ? "</b>" : ""));
            bold = false;
        }
        // the footer and header of a full last page are followed by nothing
        if (w == 4) {
            // The counter is back at 4 only if the last row has just caused a break. The cut
            // removes the header and the form feed before it, and the next line puts the form feed
            // back, so the text ends with the footer of the full page.
            expected.resize(expected.size() - header.size() - 1);
            expected += "\f";
        } else {
            // With LPP 12 and four slots used the counter stands at 8, which leaves 12 - 1 - 8 = 3
            // fillers.
            expected += Fill(lpp - 1 - w) + Footer(page, true, 100);
        }
        QCOMPARE(names.front(), std::string("a1.txt"));
        QCOMPARE(names.at(static_cast<size_t>(files)), std::string("/sub"));
        QCOMPARE(f.Transcript(), expected);
        // the title is the label alone: it already ends with the mask
        QVERIFY(f.Transcript().rfind(title + " ", 0) == 0);
        // Appending the mask to a label that already holds it would give a doubled mask, which is
        // the text searched for here.
        QVERIFY(f.Transcript().find("*.**.*") == std::string::npos);
    }

    void directoryDifferences() {
        PrintFixture f;
        f.Start();
        Probe(*f.w).pcMain->setCurrentWidget(Probe(*f.w).tsDir);
        f.w->AppendMessage(MessageList::Dirs, "Vergleiche /a/ mit /b/");
        f.w->AppendMessage(MessageList::Dirs, "x.txt fehlt");
        f.w->AppendMessage(MessageList::Dirs, "Vergleiche /a/u/ mit /b/u/ und noch viel mehr Text");
        f.w->AppendMessage(MessageList::Dirs, "Größe ungleich");
        // LPP 12 and 40 characters: the title has 20 and is padded with 20 blanks, while the
        // second heading is longer than 40 and has to be cut.
        f.Printer().metrics = Page(280, 40);
        f.w->Printer().PrintDocument("Vergleiche /a mit /b", PrintedDocument::DirDiffs);
        const std::string header =
            "Vergleiche /a mit /b" + std::string(20, ' ') + "\n" + std::string(40, '=') + "\n";
        // Messages beginning with "Vergleiche" are set as bold headings, the others plain. Four
        // lines use four of the six slots, so three fillers follow.
        QCOMPARE(f.Transcript(), header + "<b>Vergleiche /a/ mit /b/\n</b>x.txt fehlt\n" +
                                     "<b>Vergleiche /a/u/ mit /b/u/ und noch viel\n</b>Größe ungleich\n" +
                                     Fill(3) + Footer(1, true, 40));
    }

    void directoryDifferencesOverPages_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<QByteArray>("expected");
        // Unlike the title of a file, the title of a directory document has no TAB, is padded to
        // the full width of the page and gets an underline of that width.
        const std::string header = "T" + std::string(19, ' ') + "\n" + std::string(20, '=') + "\n";
        // the sixth line is a heading: the footer and the next header stay bold
        QTest::newRow("LPP 12") << 280
                                << QByteArray((header + "1\n2\n3\n4\n5\n<b>Vergleiche 6\n" +
                                               Footer(1, false) + header + "</b>7\n8\n" + Fill(5) +
                                               Footer(2, true))
                                                  .c_str());
        // With eleven slots the heading is not the last line of the page, so bold ends right after
        // it. Eight lines leave three slots and thus four fillers.
        QTest::newRow("LPP 17") << 380
                                << QByteArray((header + "1\n2\n3\n4\n5\n<b>Vergleiche 6\n</b>7\n8\n" +
                                               Fill(4) + Footer(1, true))
                                                  .c_str());
    }
    void directoryDifferencesOverPages() {
        QFETCH(int, height);
        QFETCH(QByteArray, expected);
        PrintFixture f;
        f.Start();
        for (const char* m : {"1", "2", "3", "4", "5", "Vergleiche 6", "7", "8"})
            f.w->AppendMessage(MessageList::Dirs, m);
        f.Printer().metrics = Page(height, 20);
        f.w->Printer().PrintDocument("T", PrintedDocument::DirDiffs);
        QCOMPARE(f.Transcript(), expected.toStdString());
    }

    void commandsWithTheDialogConfirmedOrCancelled_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("title"); // %A, %B, %1, %2 stand for the paths
        QTest::addColumn<int>("page");      // 0 files, 1 directories
        for (bool confirm : {true, false}) {
            const char* tag = confirm ? " confirmed" : " cancelled";
            QTest::newRow((std::string("m111") + tag).c_str()) << "m111" << confirm << "%A" << 0;
            QTest::newRow((std::string("m112") + tag).c_str()) << "m112" << confirm << "%B" << 0;
            QTest::newRow((std::string("m113") + tag).c_str())
                << "m113" << confirm << "Vergleiche %A mit %B" << 0;
            QTest::newRow((std::string("m811") + tag).c_str()) << "m811" << confirm << "%1" << 1;
            QTest::newRow((std::string("m812") + tag).c_str()) << "m812" << confirm << "%2" << 1;
            QTest::newRow((std::string("m813") + tag).c_str())
                << "m813" << confirm << "Vergleiche %1 mit %2" << 1;
        }
    }
    void commandsWithTheDialogConfirmedOrCancelled() {
        QFETCH(QString, command);
        QFETCH(bool, confirm);
        QFETCH(QString, title);
        QFETCH(int, page);
        PrintFixture f;
        QDir(f.dir.path()).mkpath(QStringLiteral("d1"));
        QDir(f.dir.path()).mkpath(QStringLiteral("d2"));
        f.Write("d1/x.txt", "x");
        const std::string a = f.Write("a.txt", kFileA), b = f.Write("b.txt", kFileB);
        f.Start({a, b});
        f.List(1, f.Path("d1"));
        f.List(2, f.Path("d2"));
        f.w->AppendMessage(MessageList::Dirs, "Vergleiche D1 mit D2");
        TfmTrelitm::SetOn(Probe(*f.w).m813, true);
        // Starts on the opposite page on purpose: if the right one were already in front, the test
        // could not show that the job switches to it.
        Probe(*f.w).pcMain->setCurrentWidget(page == 0 ? Probe(*f.w).tsDir
                                                       : Probe(*f.w).tsFile); // the job shows its page
        std::string statusAtBegin;
        int pageAtBegin = -1;
        // Status and page are noted while the job begins, because the status is back to "Bereit"
        // once the command returns. The watcher wraps the recorder, so the transcript is still
        // filled.
        WatchingSink watch(f.Printer(), [&] {
            statusAtBegin = f.Status();
            pageAtBegin = Probe(*f.w).pcMain->currentIndex();
        });
        f.ui.printSink = &watch;
        // LPP 30 keeps each document short, and 200 characters leave room for the long temporary
        // paths in the directory titles, which are cut to the page width.
        f.Printer().metrics = Page(22 * 30, 200);
        f.ui.NextPrint(confirm);
        auto* action = f.w->findChild<QAction*>(command);
        // Triggering a disabled action does nothing, which would make the cancelled case pass
        // without a dialog ever being asked for.
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QCOMPARE(f.ui.Records().back().kind, kvui::ScriptedUserInteraction::Record::Print);
        if (!confirm) {
            QCOMPARE(f.Transcript(), std::string());
            QCOMPARE(f.Printer().begun, 0);
            return;
        }
        std::string t = title.toStdString();
        // A key that does not occur leaves the title alone, so the same four calls serve all
        // commands.
        auto put = [&t](const std::string& key, const std::string& value) {
            const size_t p = t.find(key);
            if (p != std::string::npos) t.replace(p, key.size(), value);
        };
        put("%1", f.Path("d1") + "/*.*");
        put("%2", f.Path("d2") + "/*.*");
        put("%A", a);
        put("%B", b);
        // The first line is enough to identify the document. A file title is compared whole after
        // its TAB; a directory title is padded with blanks, so only its beginning is checked, with
        // one blank to show that it ends there.
        const std::string first = f.Transcript().substr(0, f.Transcript().find('\n'));
        if (page == 0)
            QCOMPARE(first, "\t" + t);
        else
            QVERIFY2(first.rfind(t + " ", 0) == 0, first.c_str());
        QCOMPARE(pageAtBegin, page);
        // the job's own status text while it runs
        QVERIFY2(statusAtBegin.find("gedruckt") != std::string::npos, statusAtBegin.c_str());
        QCOMPARE(f.Status(), std::string("Bereit"));
        QCOMPARE(f.Printer().ended, 1);
        QVERIFY(!f.ui.AnyUnexpected());
    }

    void toolbarPrintsWithoutTheDialogOnEitherPage() {
        PrintFixture f;
        QDir(f.dir.path()).mkpath(QStringLiteral("d2"));
        const std::string a = f.Write("a.txt", "eins\r\n");
        f.Start({a});
        f.Printer().metrics = Page(22 * 30, 100);
        // the file page: file 1 is loaded, file 2 is not
        f.w->Printer().Tool5Click();
        QCOMPARE(f.Transcript().substr(0, a.size() + 2), "\t" + a + "\n");
        // Also sets the job counter back to 0, so that the next check sees only what Tool6Click
        // does.
        f.Printer().Reset();
        f.w->Printer().Tool6Click();
        QCOMPARE(f.Printer().begun, 0);
        // the directory page: only directory 2 is listed
        f.List(2, f.Path("d2"));
        // The same button that printed file 1 now stands for directory 1, which has no listing, so
        // no job may begin although file 1 is still loaded.
        f.w->Printer().Tool5Click();
        QCOMPARE(f.Printer().begun, 0);
        f.w->Printer().Tool6Click();
        QCOMPARE(f.Printer().ended, 1);
        QVERIFY(f.Transcript().rfind(f.Path("d2") + "/*.* ", 0) == 0);
        // no print dialog was asked for
        for (const auto& r : f.ui.Records())
            QVERIFY(r.kind != kvui::ScriptedUserInteraction::Record::Print);
    }

    void afterAPrintIntoAFileTheToolbarAsksThroughTheDialog() {
        PrintFixture f;
        const std::string a = f.Write("a.txt", "eins\r\n");
        const std::string b = f.Write("b.txt", "zwei\r\n");
        f.Start({a, b});
        f.Printer().metrics = Page(22 * 30, 100);
        // From here on the dialog is expected on each toolbar print, where the test above demands
        // that there is none.
        f.ui.printsToFile = true;
        // the dialog cancelled: nothing printed
        f.ui.NextPrint(false);
        f.w->Printer().Tool6Click();
        QCOMPARE(f.Printer().begun, 0);
        // confirmed: printed as the dialog left it
        f.ui.NextPrint(true);
        f.w->Printer().Tool6Click();
        QCOMPARE(f.Printer().ended, 1);
        // The two extra characters are the TAB before the title and the line end after it.
        QCOMPARE(f.Transcript().substr(0, b.size() + 2), "\t" + b + "\n");
        size_t dialogs = 0;
        for (const auto& r : f.ui.Records())
            dialogs += r.kind == kvui::ScriptedUserInteraction::Record::Print;
        QCOMPARE(dialogs, size_t{2});
        QVERIFY(!f.ui.AnyUnexpected());
    }

    void everyPrinterFailureEndsTheJobWithOneMessage_data() {
        // The number is cast to PrintedDocument: the rows use 1 for file 1, 3 for the listing of
        // directory 1 and 5 for the file differences. The column "at" counts calls of the chosen
        // operation from 1, and "opened" tells whether the job had begun before the failure.
        QTest::addColumn<int>("what");
        QTest::addColumn<int>("op");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("textHeight");
        QTest::addColumn<int>("avg");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("opened");
        const QString failed = QString::fromUtf8(kFailed), overflow = QString::fromUtf8(kOverflow);
        // what op at height H avg message opened
        QTest::newRow("no printer to measure")
            << 1 << int(Op::Measure) << 1 << 280 << 20 << 10 << failed << false;
        QTest::newRow("the document cannot be opened")
            << 1 << int(Op::Begin) << 1 << 280 << 20 << 10 << failed << false;
        // The title and its underline are the first two lines, so the third call is the first line
        // of the file.
        QTest::newRow("a file line fails") << 1 << int(Op::Line) << 3 << 280 << 20 << 10 << failed << true;
        // Needs a document of more than one page: the 20 lines of file 1 pass the six slots of LPP
        // 12 and force a page start.
        QTest::newRow("a page start fails")
            << 1 << int(Op::NextPage) << 1 << 280 << 20 << 10 << failed << true;
        QTest::newRow("the footer fails") << 1 << int(Op::Text) << 1 << 280 << 20 << 10 << failed << true;
        QTest::newRow("the close fails") << 1 << int(Op::End) << 1 << 280 << 20 << 10 << failed << true;
        QTest::newRow("bold fails") << 5 << int(Op::SetBold) << 1 << 22 * 20 << 20 << 10 << failed << true;
        QTest::newRow("a directory line fails")
            << 3 << int(Op::Line) << 3 << 280 << 20 << 10 << overflow << true;
        QTest::newRow("the header's underline fails")
            << 3 << int(Op::Line) << 2 << 280 << 20 << 10 << overflow << true;
        QTest::newRow("a filler line of a listing fails")
            << 3 << int(Op::Line) << 6 << 280 << 20 << 10 << failed << true;
        // Zero measurements must be refused before they are used as divisors, and before the
        // document is opened.
        QTest::newRow("text height 0") << 1 << int(Op::None) << 1 << 280 << 0 << 10 << overflow << false;
        QTest::newRow("average width 0") << 1 << int(Op::None) << 1 << 280 << 20 << 0 << overflow << false;
        // 200 div 300 = 0, so not a single character fits on a line.
        QTest::newRow("no character per line")
            << 1 << int(Op::None) << 1 << 280 << 20 << 300 << overflow << false;
        // 140 div 22 = 6, and title, footer and their spacing use up six lines, which leaves no
        // slot for content.
        QTest::newRow("LPP 6") << 1 << int(Op::None) << 1 << 140 << 20 << 10 << overflow << false;
        QTest::newRow("LPP 11 for the differences")
            << 5 << int(Op::None) << 1 << 22 * 11 << 22 << 10 << overflow << false;
    }
    void everyPrinterFailureEndsTheJobWithOneMessage() {
        QFETCH(int, what);
        QFETCH(int, op);
        QFETCH(int, at);
        QFETCH(int, height);
        QFETCH(int, textHeight);
        QFETCH(int, avg);
        QFETCH(QString, message);
        QFETCH(bool, opened);
        PrintFixture f;
        QDir(f.dir.path()).mkpath(QStringLiteral("d"));
        f.Write("d/x.txt", "x");
        // The two files are shifted by one line against each other, so the difference document has
        // blocks to print and bold to switch on.
        f.Start({f.Write("a.txt", FileOf(1, 20)), f.Write("b.txt", FileOf(2, 21))});
        f.List(1, f.Path("d"));
        f.Printer().metrics = {200, height, textHeight, avg};
        f.Printer().failOp = static_cast<Op>(op);
        f.Printer().failAt = at;
        f.w->Printer().PrintDocument("T", static_cast<PrintedDocument>(what));
        // The whole list is compared, so a second message from a later step of the same failed job
        // would be noticed as well.
        QCOMPARE(f.ui.MessageTexts(), std::vector<std::string>{message.toStdString()});
        QCOMPARE(f.ui.Records().back().icon, kvui::Icon::Exclamation);
        QCOMPARE(f.Printer().begun, opened ? 1 : 0);
        // an opened job is closed exactly once, by its end or by dropping it
        QCOMPARE(f.Printer().ended + f.Printer().aborted, opened ? 1 : 0);
        QVERIFY(!f.Printer().open());
        QCOMPARE(f.Status(), std::string("Bereit"));
        QVERIFY(f.w->isVisible());
        // the window prints again afterwards
        f.Printer().failOp = Op::None;
        f.Printer().metrics = kLpp12;
        const int ended = f.Printer().ended;
        f.w->Printer().PrintDocument("T", PrintedDocument::File1);
        QCOMPARE(f.Printer().ended, ended + 1);
        QCOMPARE(f.ui.MessageTexts().size(), size_t{1});
    }

    void aRealPdfHoldsHeaderLinesAndFooter() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        PrintFixture f;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        kvprint::QtPrintSink sink(printer);
        f.ui.printSink = &sink;
        kvprint::PrintMetrics m;
        QVERIFY(sink.Measure(m));
        // Repeats the job's own calculation with the measurements of the real printer, so the test
        // can build files that fill a page exactly, whatever fonts are installed.
        const int lpp =
            static_cast<int>(m.pageHeight / (m.textHeight + 2) - (m.pageHeight % m.textHeight ? 1 : 0));
        // The file written next has three worded lines and the numbers 4 to lpp - 6, so lpp - 6
        // lines in all, the number of slots. With LPP 60 these are 54 lines. Its literal is split
        // after \xDF because the following "e" would be read as a further hex digit.
        QVERIFY(lpp > 20);
        // an exact page, with a form feed in one of its lines
        const std::string a = f.Write("a.txt", "erste Zeile\r\nmit\fSeitenvorschub\r\nGr\xFC\xDF"
                                               "e\r\n" +
                                                   FileOf(4, lpp - 6));
        f.Start({a});
        auto pdfText = [&](const std::string& pdf) {
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {QString::fromStdString(pdf), QStringLiteral("-")});
            // If the tool does not finish within 30 seconds, the text is incomplete or empty, and
            // the searches that follow fail instead of the test hanging.
            p.waitForFinished(30000);
            return p.readAllStandardOutput().toStdString();
        };
        const std::string pdf = f.Path("out.pdf");
        // The name has to be set before the job begins, since the printer opens its output file at
        // that moment.
        printer.setOutputFileName(QString::fromStdString(pdf));
        f.w->Printer().PrintDocument(a, PrintedDocument::File1);
        QVERIFY(f.ui.MessageTexts().empty());
        const std::string text = pdfText(pdf);
        QVERIFY2(text.find(a) != std::string::npos, text.c_str());
        QVERIFY(text.find("erste Zeile") != std::string::npos);
        QVERIFY(text.find("mit Seitenvorschub") != std::string::npos);
        QVERIFY(text.find("Grüße") != std::string::npos);
        QVERIFY(text.find("Page 1") != std::string::npos);
        QVERIFY(text.find("Korvane for Windows V4.1") != std::string::npos);
        // one sheet: pdftotext ends every page with a form feed
        QCOMPARE(std::count(text.begin(), text.end(), '\f'), std::ptrdiff_t{1});
        // one line more gives a second page
        f.ui.NextFile(f.Write("b.txt", FileOf(1, lpp - 5)));
        // Loads the file queued above as file 1. It has lpp - 5 lines, one more than the slots,
        // and its print replaces the earlier PDF under the same name.
        Probe(*f.w).m101->trigger();
        f.w->Printer().PrintDocument("b", PrintedDocument::File1);
        const std::string two = pdfText(pdf);
        QCOMPARE(std::count(two.begin(), two.end(), '\f'), std::ptrdiff_t{2});
        QVERIFY(two.find("Page 2") != std::string::npos);
        // a PDF that cannot be written: one message, no file
        const std::string nowhere = f.Path("fehlt/out.pdf");
        // The folder "fehlt" is never created, so the output file cannot be opened and the job has
        // to end with the failure text.
        printer.setOutputFileName(QString::fromStdString(nowhere));
        f.w->Printer().PrintDocument("b", PrintedDocument::File1);
        QCOMPARE(f.ui.MessageTexts(), std::vector<std::string>{kFailed});
        QVERIFY(!QFile::exists(QString::fromStdString(nowhere)));
        QCOMPARE(f.Status(), std::string("Bereit"));
    }
};

QTEST_MAIN(TestPrinting)
#include "support/WindowProbe.h"
#include "tst_Printing.moc"
