/*
 * Checks the comparison reports byte by byte, together with the helpers they are made from.
 * WriteFileReport goes through the messages, reads the line numbers out of them, fetches those
 * lines from the two files given to Load, and writes both lines with a row of stars under the
 * differences. MessageStore holds the same messages as numbers and must give the same text and the
 * same report. Other tests make writes fail half way and check that no partial file is left. Until
 * Attach() is called the engine runs as a batch without a window, and failures show only in the
 * result.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "support/UserTexts.h"

namespace {

class FileReport : public EngineTest {};

// While it lives, a file cannot grow beyond the given size: a write past it fails half way, as on a
// full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // By default SIGXFSZ ends the process when a write passes the limit. With the signal
        // ignored the write call fails instead, which is what the tests need.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        // Lowering only the soft limit lets the destructor raise it again. The limit holds for the
        // whole process, so the object should live only around the calls that are meant to fail.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // A copy would restore the limit and the handler a second time, possibly while the first
    // object is still in use.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// Sorted, because directory_iterator gives the entries in no fixed order.
std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The end shared by all messages about unequal lines. What stands before it is either "Zeile n",
// for the same line in both files, or "Zeilen n / m".
constexpr const char* kEnd = " ist(sind) ungleich. Doppelklicken um die Differenzen im Detail anzuzeigen.";

TEST_F(FileReport, ExtractLineNumber) {
    struct Case {
        std::string message;
        int64_t file1, file2;
    };
    // A single number counts for both files, a pair gives one to each. Messages about a line in
    // only one file give 0 although they contain a number, as there is no pair of lines to show.
    // The word is matched with its case, so "ZEILE" gives 0.
    const Case cases[] = {
        {std::string("Zeile 12") + kEnd, 12, 12},
        {std::string("Zeilen 12 / 15") + kEnd, 12, 15},
        {std::string("Zeilen 123456 / 7") + kEnd, 123456, 7},
        {"Zeile 7 in Datei 1  existiert nicht", 0, 0},
        {"Zeile 7 in Datei 2  ausserhalb der eingegebenen Suchbereiches", 0, 0},
        {usertext::NoDifferences, 0, 0},
        {"", 0, 0},
        {"ZEILE 5 x", 0, 0},
        {"Zeile 99999999999", 999999999, 999999999}, // the longest run that still reads as an integer
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TFunctionBox::ExtractLineNumber(c.message, 1), c.file1) << c.message;
        EXPECT_EQ(TFunctionBox::ExtractLineNumber(c.message, 2), c.file2) << c.message;
    }
}

TEST_F(FileReport, MarkDifferences) {
    // The marker is as long as the longer line, and characters missing from the shorter one count
    // as different: "abc" against "ab" gives two blanks and a star.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"abc", "abd", "  *"}, {"abc", "ab", "  *"}, {"", "xy", "**"}, {"", "", ""}, {"same", "same", "    "},
    };
    for (const auto& [a, b, m] : cases) {
        // Starts with old content to show that the result replaces it and is not appended.
        std::string marker = "stale";
        TFunctionBox::MarkDifferences(a, b, marker);
        EXPECT_EQ(marker, m) << a << " / " << b;
    }
    // Lines longer than 32767 characters are marked whole.
    std::string a(40000, 'x'), b = a;
    b[39999] = 'y';
    std::string marker;
    TFunctionBox::MarkDifferences(a, b, marker);
    ASSERT_EQ(marker.size(), 40000u);
    EXPECT_EQ(marker.find('*'), 39999u);
}

TEST_F(FileReport, AddDefaultExtension) {
    // Indexes 1 to 5 choose an extension; 0 and 6 leave the name alone. An extension already there
    // is kept, and a dot in a directory name does not count as one. A bare name without any slash
    // is returned unchanged even with a valid index.
    const std::tuple<std::string, int, std::string> cases[] = {
        {"/out/report", 1, "/out/report.txt"},       {"/out/report", 2, "/out/report.ini"},
        {"/out/report", 3, "/out/report.csv"},       {"/out/report", 4, "/out/report.html"},
        {"/out/report", 5, "/out/report.bat"},       {"/out/report", 6, "/out/report"},
        {"/out/report", 0, "/out/report"},           {"/out/report.log", 1, "/out/report.log"},
        {"/my.dir/report", 3, "/my.dir/report.csv"}, {"report", 1, "report"},
    };
    for (const auto& [name, index, expected] : cases) {
        std::string r;
        TFunctionBox::AddDefaultExtension(name, index, r);
        EXPECT_EQ(r, expected) << name << " " << index;
    }
}

TEST_F(FileReport, BlocksForEveryMessageForm) {
    TempDir t;
    Load(1, {"a", "abc", "k", "same"});
    Load(2, {"a", "abd", "k", "x", "yy"});
    const std::string report = t.File("r.txt");
    TFunctionBox::WriteFileReport("Vergleiche /t/a mit /t/b", report,
                                  {std::string("Zeile 2") + kEnd, std::string("Zeilen 4 / 5") + kEnd,
                                   "Zeile 5 in Datei 1  existiert nicht",
                                   std::string("Zeilen 9 / 1") + kEnd});
    EXPECT_EQ(TempDir::Read(report),
              "Korvane for Windows V4.1\r\n"
              "Vergleiche /t/a mit /t/b\r\n"
              " \r\n"
              "Vergleiche Zeile 2\r\nabc\r\nabd\r\n  *\r\n \r\n"
              "Vergleiche Zeile 4 von Datei 1 mit Zeile 5 von Datei 2\r\nsame\r\nyy\r\n****\r\n \r\n"
              "Zeile 5 in Datei 1  existiert nicht\r\n \r\n"
              "Vergleiche Zeile 9 von Datei 1 mit Zeile 1 von Datei 2\r\n\r\na\r\n*\r\n \r\n");
}

TEST_F(FileReport, TheMarksStandUnderTheDifferingCharactersAndTheLinesKeepTheirBytes) {
    struct Case {
        const char* what;
        std::string a, b, marks;
    };
    // Marks count characters, not bytes, and each line is decoded on its own. In the first case
    // the UTF-8 line has 14 bytes and the other 12, yet both have 12 characters and only the last
    // differs. In the second, the 4-byte character takes one mark. The letters written as \x62 and
    // \x65 are needed because a hex escape would otherwise swallow a following "b" or "e".
    const Case cases[] = {
        {"UTF-8 against Windows-1252", "\xC3\x84pfel \xC3\xBC\x62\x65r x", "\xC4pfel \xFC\x62\x65r y",
         "           *"},
        {"both UTF-8, a 4-byte character", "a\xF0\x9F\x98\x80z\xC3\xA4", "a\xF0\x9F\x98\x81z", " * *"},
        {"both Windows-1252", "\xE4\x62", "\xE4\x63", " *"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Called again by hand so that each case starts from a new engine state, as the loop runs
        // inside one test.
        SetUp();
        TempDir t;
        Load(1, {c.a});
        Load(2, {c.b});
        const std::string report = t.File("r.txt");
        ASSERT_TRUE(TFunctionBox::WriteFileReport("Vergleiche /t/a mit /t/b", report,
                                                  {std::string("Zeile 1") + kEnd}));
        EXPECT_EQ(TempDir::Read(report), "Korvane for Windows V4.1\r\nVergleiche /t/a mit /t/b\r\n \r\n"
                                         "Vergleiche Zeile 1\r\n" +
                                             c.a + "\r\n" + c.b + "\r\n" + c.marks + "\r\n \r\n");
    }
}

TEST_F(FileReport, ALongReportIsWrittenWholeAcrossItsPieces) {
    std::vector<std::string> lines1, lines2, messages;
    std::string expected = "Korvane for Windows V4.1\r\nVergleiche /t/a mit /t/b\r\n \r\n";
    for (int k = 1; k <= 3000; ++k) {
        lines1.push_back("line " + std::to_string(k));
        lines2.push_back("line " + std::to_string(k) + "!");
        messages.push_back("Zeile " + std::to_string(k) + kEnd);
        // The second line is the first plus "!", so the marker is blank over the full first line
        // with one star after it.
        const std::string marker(lines1.back().size(), ' ');
        expected += "Vergleiche Zeile " + std::to_string(k) + "\r\n" + lines1.back() + "\r\n" +
                    lines2.back() + "\r\n" + marker + "*\r\n \r\n";
    }
    Load(1, lines1);
    Load(2, lines2);
    TempDir t;
    const std::string report = t.File("r.txt");
    ASSERT_TRUE(TFunctionBox::WriteFileReport("Vergleiche /t/a mit /t/b", report, messages));
    // Makes sure the text is larger than 128 KiB, so that it cannot pass as one small write.
    ASSERT_GT(expected.size(), size_t{1} << 17);
    EXPECT_EQ(TempDir::Read(report), expected);
}

TEST_F(FileReport, AFailedWriteIsShownOnlyInTheWindow) {
    TempDir t;
    const std::string report = t.File("missing/r.txt");
    // The directory "missing" does not exist, so the report cannot be created.
    TFunctionBox::WriteFileReport("h", report, {usertext::NoDifferences}); // batch: silent, no crash
    Attach();
    TFunctionBox::WriteFileReport("h", report, {usertext::NoDifferences});
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0], report + " ist zur Zeit nicht verf\xC3\xBC"
                                        "gbar");
    // After the message box the status has to be back at Ready.
    EXPECT_EQ(window.statuses.back(), std::make_pair(StatusState::Ready, StatusCode::Ready));
}

} // namespace

namespace {

TEST_F(FileReport, AReportThatFailsHalfWayLeavesNoHalfReport) {
    TempDir t;
    Load(1, {"eins", "zwei"});
    Load(2, {"eins", "drei"});
    const std::vector<std::string> messages(20, std::string("Zeile 2") + kEnd);
    // batch: no file at all, so that the next run is not blocked by half a report
    const std::string report = t.File("r.txt");
    {
        // 100 bytes leave room for the heading but not for 20 blocks.
        FileSizeLimit limit(100);
        EXPECT_FALSE(TFunctionBox::WriteFileReport("h", report, messages));
        EXPECT_FALSE(TFunctionBox::WriteDirReport("/a/", "/b/", report, messages));
    }
    {
        // a long report whose write fails after its first pieces went out
        const std::vector<std::string> many(100000, messages.front());
        FileSizeLimit limit(1 << 20);
        EXPECT_FALSE(TFunctionBox::WriteFileReport("h", report, many));
    }
    EXPECT_EQ(Names(t.Path()), std::vector<std::string>{});
    // The same name works at once when the limit is gone, as the failed runs left nothing in its
    // place.
    EXPECT_TRUE(TFunctionBox::WriteFileReport("h", report, messages));

    // the window, after its overwrite question: the old report stays whole, and the name is shown as
    // the windows show names
    const std::string old = t.Write("b\xE4richt.txt", "old report\r\n");
    Attach();
    {
        FileSizeLimit limit(100);
        EXPECT_FALSE(TFunctionBox::WriteFileReport("h", old, messages));
        EXPECT_FALSE(TFunctionBox::WriteDirReport("/a/", "/b/", old, messages));
    }
    // The old content survives a failed overwrite, and the directory listing shows that no
    // temporary file stays behind either.
    EXPECT_EQ(TempDir::Read(old), "old report\r\n");
    EXPECT_EQ(Names(t.Path()), (std::vector<std::string>{"b\xE4richt.txt", "r.txt"}));
    const std::string shown = t.Path() + "/b\xEF\xBF\xBDricht.txt ist zur Zeit nicht verf\xC3\xBCgbar";
    EXPECT_EQ(window.boxes, (std::vector<std::string>{shown, shown}));
    // The first text of the list is not written: "h" is missing from the report and only "m"
    // follows the two heading lines.
    EXPECT_TRUE(TFunctionBox::WriteDirReport("/a/", "/b/", old, {"h", "m"}));
    EXPECT_EQ(TempDir::Read(old), "Korvane DateienVergleich V4.1\r\nVergleiche /a/ mit /b/\r\nm\r\n");
}

TEST_F(FileReport, ABatchRunThatCannotWriteItsReportLeavesNoneForTheNextRun) {
    TempDir t;
    Engine().ProgramDir = t.MakeDir("prog") + "/";
    const std::string a = t.Write("a.txt", std::string(200, 'a') + "\r\n");
    const std::string b = t.Write("b.txt", std::string(200, 'b') + "\r\n");
    const std::string report = t.File("report.txt");
    {
        // The report has to hold both lines of 200 characters, so it cannot fit into 300 bytes.
        FileSizeLimit limit(300);
        EXPECT_FALSE(TFunctionBox::RunBatch(a, b, report));
    }
    EXPECT_FALSE(TempDir::Exists(report));
    ResetEngineState();
    // The program directory is part of the engine state and has to be set again after the reset.
    Engine().ProgramDir = t.Path() + "/prog/";
    EXPECT_TRUE(TFunctionBox::RunBatch(a, b, report));
    // 26 characters are the first heading line with its line end.
    EXPECT_EQ(TempDir::Read(report).substr(0, 26), "Korvane for Windows V4.1\r\n");
}

} // namespace

namespace {

// Every form of message the comparison keeps as numbers reads as its text does.
TEST_F(FileReport, CompactMessagesReadAsTheirTexts) {
    using Kind = MessageStore::Kind;
    struct Case {
        Kind kind;
        int64_t a, b;
        std::string text;
    };
    // Just past the 32-bit range. Such a number must come back whole in the text, whether it
    // belongs to the first or the second file.
    const int64_t big = int64_t{INT32_MAX} + 5;
    // What b means depends on the kind: for Unequal it is the line in the second file, for Missing
    // and Outside it is the number of the file.
    const Case cases[] = {
        {Kind::Unequal, 12, 12, std::string("Zeile 12") + kEnd},
        {Kind::Unequal, 12, 15, std::string("Zeilen 12 / 15") + kEnd},
        {Kind::Missing, 7, 1, "Zeile 7 in Datei 1  existiert nicht"},
        {Kind::Outside, 7, 2, "Zeile 7 in Datei 2  ausserhalb der eingegebenen Suchbereiches"},
        {Kind::Unequal, big, 3, "Zeilen " + std::to_string(big) + " / 3" + kEnd},
        {Kind::Unequal, 3, big, "Zeilen 3 / " + std::to_string(big) + kEnd},
    };
    MessageStore store;
    for (const Case& c : cases)
        store.AddDifference(c.kind, c.a, c.b);
    // Free text is stored as it is, and its line numbers, 4 and 9 here, have to be found in the
    // text itself.
    store.Add("Zeilen 4 / 9 frei");
    ASSERT_EQ(store.Size(), std::size(cases) + 1);
    for (size_t i = 0; i < store.Size(); ++i) {
        const std::string text = i < std::size(cases) ? cases[i].text : "Zeilen 4 / 9 frei";
        EXPECT_EQ(store.Text(i), text);
        int64_t n1 = -1, n2 = -1;
        store.LineNumbers(i, n1, n2);
        // The numbers taken from the store must match those parsed from the text, including the 0
        // for Missing and Outside and the shortening of very long numbers.
        EXPECT_EQ(n1, TFunctionBox::ExtractLineNumber(text, 1)) << text;
        EXPECT_EQ(n2, TFunctionBox::ExtractLineNumber(text, 2)) << text;
    }
    store.Clear();
    EXPECT_TRUE(store.Empty());
}

// Differences on consecutive lines are kept together; each still reads as its own message, and a run
// ends where the next message does not continue it.
TEST_F(FileReport, RunsOfDifferencesReadAsSingleMessages) {
    using Kind = MessageStore::Kind;
    MessageStore store;
    std::vector<std::string> expected;
    // Adds a difference to the store and its text to the expected list, so the two stay in step.
    const auto add = [&](Kind kind, int64_t a, int64_t b) {
        store.AddDifference(kind, a, b);
        expected.push_back(MessageStore::DifferenceText(kind, a, b));
    };
    for (int64_t k = 0; k < 5; ++k)
        add(Kind::Unequal, 3 + k, 3 + k);
    add(Kind::Unequal, 8, 9); // the second file moves on one further: a new run
    add(Kind::Unequal, 9, 10);
    store.Add("frei");
    expected.push_back("frei");
    add(Kind::Unequal, 10, 11); // a text between ends the run
    // For Missing only the line number moves on, from 11 to 13, while the file number stays 2. A
    // run of this kind must not count up its second number as a run of unequal lines does.
    for (int64_t k = 0; k < 3; ++k)
        add(Kind::Missing, 11 + k, 2);
    add(Kind::Missing, 14, 1); // the other file
    add(Kind::Outside, 15, 1);
    add(Kind::Outside, 16, 1);
    EXPECT_EQ(store.Texts(), expected);
    for (size_t i = 0; i < expected.size(); ++i) {
        int64_t n1 = -1, n2 = -1;
        store.LineNumbers(i, n1, n2);
        EXPECT_EQ(n1, TFunctionBox::ExtractLineNumber(expected[i], 1)) << expected[i];
        EXPECT_EQ(n2, TFunctionBox::ExtractLineNumber(expected[i], 2)) << expected[i];
    }
}

// Lines far longer than the report's pieces, and their marks, come out whole and in order, the same
// from the compact messages as from their texts.
TEST_F(FileReport, LongLinesAndTheirMarksAreWrittenWhole) {
    std::string long1(300000, 'a'), long2(250001, 'a');
    long1[70000] = 'x';
    long2[200000] = 'y';
    Load(1, {long1, "kurz", long1});
    Load(2, {long2, "kurZ", "k"});
    std::string marks1(300000, ' ');
    // The two changed characters sit at different places in lines of different length. From
    // position 250001 on the second line has ended, so the rest is all stars.
    marks1[70000] = marks1[200000] = '*';
    std::fill(marks1.begin() + 250001, marks1.end(), '*');
    // The third pair sets 300000 characters against "k". Even the first one differs, so the whole
    // marker is stars.
    const std::string marks3(300000, '*');
    const std::string expected = "Korvane for Windows V4.1\r\nh\r\n \r\n"
                                 "Vergleiche Zeile 1\r\n" +
                                 long1 + "\r\n" + long2 + "\r\n" + marks1 + "\r\n \r\n" +
                                 "Vergleiche Zeile 2\r\nkurz\r\nkurZ\r\n   *\r\n \r\n" +
                                 "Vergleiche Zeile 3\r\n" + long1 + "\r\nk\r\n" + marks3 + "\r\n \r\n";
    MessageStore store;
    for (int row = 1; row <= 3; ++row)
        store.AddDifference(MessageStore::Kind::Unequal, row, row);
    TempDir t;
    // Writes the same differences once from the compact store and once from plain texts; both
    // files have to equal the same expected text.
    ASSERT_TRUE(TFunctionBox::WriteFileReport("h", t.File("a.txt"), store));
    ASSERT_TRUE(TFunctionBox::WriteFileReport("h", t.File("b.txt"), store.Texts()));
    // Compared with == inside EXPECT_TRUE, since a failing EXPECT_EQ would print texts of more
    // than a million characters.
    EXPECT_TRUE(TempDir::Read(t.File("a.txt")) == expected);
    EXPECT_TRUE(TempDir::Read(t.File("b.txt")) == expected);
}

} // namespace
