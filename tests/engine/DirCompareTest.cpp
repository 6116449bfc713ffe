/*
 * Checks how two directory listings are compared: which directories and files are paired, which
 * messages come out and which rows are marked. Most tests build two small trees, list them into
 * the global engine state and then run CompareDirectories, which fills a message vector or, with
 * Engine().Window set, the fake window's list. Both panes must be listed before a comparison, or
 * it does nothing. The remaining tests call single steps directly: the state table, the lookup of
 * an entry's directory, the report writer and the difference texts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/DirCompareSteps.h"
#include "engine/DirMessages.h"
#include "engine/FuncBox.h"
#include "support/FakeWindow.h"
#include "support/TempDir.h"
#include "support/TreeBuilder.h"
#include "support/UserTexts.h"

namespace {

using Messages = std::vector<std::string>;

// These words are joined with names and paths to whole messages. By name, a size difference reads
// kSize, a colon and the name; by position, the row and both names come before kSize.
const std::string kNone = usertext::NoDifferences;
const std::string kSize = usertext::Difference(1);
const std::string kOnly = usertext::OnlyIn;
const std::string kNoPartner = usertext::NoPartner;

class DirCompareTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngineState();
        TFunctionBox::SetGeneralDefaults();
        TFunctionBox::SetColourDefaults();
        TFunctionBox::SetDirCompareDefaults();
        TFunctionBox::ResetDirState();
        // The final slash is needed because messages append to it directly: the directory of a
        // deeper group is L1 with sub/ added.
        L1 = t.MakeDir("one") + "/";
        L2 = t.MakeDir("two") + "/";
    }
    void TearDown() override { ResetEngineState(); }

    // Writes a file in tree 1 or 2 with a fixed time, so that only what a test changes differs.
    void File(int tree, const std::string& rel, const std::string& bytes = "x", int64_t mtime = 1600000000) {
        const std::string path = t.Write((tree == 1 ? "one/" : "two/") + rel, bytes);
        treebuilder::SetMtime(path, mtime);
    }
    void Both(const std::string& rel, const std::string& bytes = "x") {
        File(1, rel, bytes);
        File(2, rel, bytes);
    }
    void List() {
        TFunctionBox::ListDirectoryBatch(L1, Pane::One);
        TFunctionBox::ListDirectoryBatch(L2, Pane::Two);
    }
    // The comparison as the batch run makes it, from the listing; the same from the disk must agree.
    Messages Compare() {
        List();
        Messages m;
        TFunctionBox::CompareDirectories(m);
        // Clearing these flags makes the second run read size, date and attributes from the disk
        // instead of from the listing, so a test that goes through Compare() checks both sources.
        Engine().Dir.PropertiesFromListing = {};
        Messages fromDisk;
        TFunctionBox::CompareDirectories(fromDisk);
        EXPECT_EQ(fromDisk, m) << "the disk and the listing disagree";
        return m;
    }
    // The interactive run: into the fake window's list of the directory page.
    Messages CompareInWindow() {
        List();
        // Set after the listing, so that the window records the comparison alone, and taken back
        // below because the global pointer would outlive this fixture.
        Engine().Window = &window;
        Engine().DirPageActive = 1;
        TFunctionBox::CompareDirectories(MessageList::Dirs);
        Engine().Window = nullptr;
        return window.messages[static_cast<int>(MessageList::Dirs)];
    }
    // The root pair is headed with its full paths, deeper pairs with paths below the roots, such
    // as /sub mit /sub.
    std::string Heading() const { return "Vergleiche " + L1 + " mit " + L2; }

    treebuilder::ScopedTimeZone tz{"UTC0"};
    TempDir t;
    std::string L1, L2;
    FakeWindow window;
};

} // namespace

// A pair of directories gets its heading even when its files are equal; kNone comes once, after
// the last pair. With nothing to report, the save and print commands stay off.
TEST_F(DirCompareTest, IdenticalTreesGiveOneHeadingPerPairAndTheClosingLine) {
    Both("x.txt");
    Both("sub/y.txt");
    Both("sub/deeper/z.txt");
    const Messages expected = {
        Heading(), "", "Vergleiche /sub mit /sub", "", "Vergleiche /sub/deeper mit /sub/deeper", kNone};
    EXPECT_EQ(CompareInWindow(), expected);
    EXPECT_TRUE(window.colours.empty());
    EXPECT_TRUE(window.topRows.empty());
    EXPECT_FALSE(window.commands[DiffCommand::SaveDirDiffs]);
    EXPECT_FALSE(window.commands[DiffCommand::PrintDirDiffs]);
    EXPECT_EQ(window.statuses.back(), std::make_pair(StatusState::Ready, StatusCode::Ready));
    EXPECT_NE(std::find(window.statuses.begin(), window.statuses.end(),
                        std::make_pair(StatusState::Busy, StatusCode::ComparingDirs)),
              window.statuses.end());
    EXPECT_EQ(Engine().DirsCompared, 1);
    EXPECT_EQ(Engine().DirsCompareCurrent, 1);
}

// Row 1 of a listing stands for the root itself, so B is row 2 in pane one, while in pane two A is
// row 2 and B row 3. The first differing row is kept for each pane and the two need not be a pair:
// here they are B on one side and A on the other.
TEST_F(DirCompareTest, ByNameReportsMissingEntriesAndDifferencesAndMarksTheirRows) {
    File(2, "A");
    File(1, "B", "short");
    File(2, "B", "longer");
    Both("C");
    Engine().Opt.Autoscroll = 1;
    const Messages expected = {Heading(), "A" + kOnly + L2, kSize + ": B"};
    EXPECT_EQ(CompareInWindow(), expected);
    EXPECT_EQ(Engine().FirstDiffRow[Pane::One], 2);
    EXPECT_EQ(Engine().FirstDiffRow[Pane::Two], 2);
    EXPECT_EQ(window.RowsOfKind(GridId::Dir1, kUnequal), std::vector<int64_t>{2});
    EXPECT_EQ(window.RowsOfKind(GridId::Dir2, kUnequal), (std::vector<int64_t>{2, 3}));
    EXPECT_EQ(window.colours.front(), (FakeWindow::Colour{GridId::Dir2, 3, 2, ColourMode::Row, kUnequal}));
    const std::vector<std::pair<GridId, int64_t>> tops = {{GridId::Dir1, 2}, {GridId::Dir2, 2}};
    EXPECT_EQ(window.topRows, tops);
    EXPECT_TRUE(window.commands[DiffCommand::SaveDirDiffs]);
    EXPECT_TRUE(window.commands[DiffCommand::PrintDirDiffs]);
    EXPECT_EQ(Engine().Opt.Autoscroll, 1) << "synchronised scrolling is back as it was";
}

// In byte order the blank comes before the dot, so the names follow as Makefile, Makefile (copy),
// Makefile.am. A comparison that stopped at the end of the shorter name would pair the wrong ones.
TEST_F(DirCompareTest, ByNameNeverLosesANameThatBeginsAnother) {
    Both("Makefile");
    File(1, "Makefile (copy)");
    Both("Makefile.am");
    const Messages expected = {Heading(), "Makefile (copy)" + kOnly + L1};
    EXPECT_EQ(Compare(), expected);
}

TEST_F(DirCompareTest, ByNamePairsOnlyNamesWithEqualBytes) {
    File(1, "README");
    File(2, "readme");
    const Messages expected = {Heading(), "README" + kOnly + L1, "readme" + kOnly + L2};
    EXPECT_EQ(Compare(), expected);
}

TEST_F(DirCompareTest, ByNameAnEmptyGroupAgainstFilesReportsEveryFile) {
    // An empty directory still has its row in the listing, so it is paired with two/sub, and both
    // files there are reported as present on one side only.
    t.MakeDir("one/sub");
    File(2, "sub/a");
    File(2, "sub/b");
    Both("top");
    const Messages expected = {Heading(), "", "Vergleiche /sub mit /sub", "a" + kOnly + L2 + "sub/",
                               "b" + kOnly + L2 + "sub/"};
    EXPECT_EQ(Compare(), expected);
}

TEST_F(DirCompareTest, ByPositionComparesPairsInOrderAndReportsTheRest) {
    // With 0 the files are paired by row. Row 2 is a with a, row 3 is b with b2 and differs in
    // size, row 4 is c with c_other and gives nothing; d and e have no row opposite.
    Engine().Opt.DirFileName = 0;
    Both("a");
    File(1, "b", "1");
    File(2, "b2", "22");
    File(1, "c");
    File(2, "c_other"); // a different name with equal properties gives nothing
    File(2, "d");
    File(2, "e");
    const Messages expected = {Heading(), "Zeile 3 b mit b2:" + kSize, "d" + kOnly + L2, "e" + kOnly + L2};
    EXPECT_EQ(Compare(), expected);
}

TEST_F(DirCompareTest, DirectoriesArePairedByPositionAndTheRestHasNoPartner) {
    // The name option governs files only: alpha meets beta in both modes because each is the first
    // directory of its tree.
    for (int by = 0; by <= 1; ++by) {
        SCOPED_TRACE(by ? "by name" : "by position");
        ResetEngineState();
        TFunctionBox::SetGeneralDefaults();
        TFunctionBox::SetDirCompareDefaults();
        Engine().Opt.DirFileName = static_cast<Flag>(by);
        TempDir u;
        L1 = u.MakeDir("one") + "/";
        L2 = u.MakeDir("two") + "/";
        u.Write("one/alpha/f", "x");
        u.Write("two/beta/f", "x");
        u.Write("two/gamma/g", "x");
        u.Write("two/gamma/h", "x");
        u.Write("two/zeta/i", "x");
        for (const char* p : {"one/alpha/f", "two/beta/f"})
            treebuilder::SetMtime(u.File(p), 1600000000);
        window = FakeWindow{};
        // In pane two each directory takes a row before its files: root 1, beta 2, f 3, gamma 4, g
        // 5, h 6, zeta 7, i 8. Hence rows 4 and 7 are the marked ones below.
        const Messages expected = {Heading(), "", "Vergleiche /alpha mit /beta", kNoPartner + L2 + "gamma/",
                                   kNoPartner + L2 + "zeta/"};
        EXPECT_EQ(CompareInWindow(), expected);
        // The directories without a partner are marked; their files are not.
        EXPECT_EQ(window.RowsOfKind(GridId::Dir2, kUnequal), (std::vector<int64_t>{4, 7}));
        EXPECT_TRUE(window.RowsOfKind(GridId::Dir1, kUnequal).empty());
    }
}

TEST_F(DirCompareTest, TheFirstListingsExtraDirectoriesHaveNoPartnerEither) {
    File(1, "a/f");
    File(1, "b/f");
    File(2, "a/f");
    // Pane 2 has no /b: its total row ends the pairs, and /b of pane 1 is reported.
    const Messages expected = {Heading(), "", "Vergleiche /a mit /a", kNoPartner + L1 + "b/"};
    EXPECT_EQ(Compare(), expected);
}

TEST_F(DirCompareTest, ResultCodesCombineSizeDateAndAttributes) {
    struct Case {
        bool size, date, attr;
        int code;
        const char* text;
    };
    // The codes are not a sum of bits: 1 to 3 are single properties, 4 to 6 the pairs and 7 all
    // three, so size with date is 4, not 1 + 2. The names f0 to f7 keep the files in the order of
    // this table.
    const Case cases[] = {
        {false, false, false, 0, ""},
        {true, false, false, 1,
         "Gr\xC3\xB6\xC3\x9F"
         "e ist ungleich"},
        {false, true, false, 2, "Datum/Zeit letzte \xC3\x84nderung ist ungleich"},
        {false, false, true, 3, "Attribute sind ungleich"},
        {true, true, false, 4,
         "Gr\xC3\xB6\xC3\x9F"
         "e und Datum/Zeit letzte \xC3\x84nderung sind ungleich"},
        {true, false, true, 5,
         "Gr\xC3\xB6\xC3\x9F"
         "e und Attribute sind ungleich"},
        {false, true, true, 6, "Datum/Zeit letzte \xC3\x84nderung und Attribute sind ungleich"},
        {true, true, true, 7,
         "Gr\xC3\xB6\xC3\x9F"
         "e, Datum/Zeit letzte \xC3\x84nderung und Attribute sind ungleich"},
    };
    int i = 0;
    for (const Case& c : cases) {
        const std::string name = "f" + std::to_string(i++);
        File(1, name, "abc", 1600000000);
        File(2, name, c.size ? "abcd" : "abc", c.date ? 1600000100 : 1600000000);
        if (c.attr) treebuilder::Chmod(t.File("two/" + name), 0444);
    }
    Messages expected = {Heading()};
    i = 0;
    for (const Case& c : cases) {
        const std::string name = "f" + std::to_string(i++);
        if (c.code) expected.push_back(std::string(c.text) + ": " + name);
    }
    EXPECT_EQ(Compare(), expected);

    // Each property counts only while its option is on.
    struct Opts {
        Flag size, date, attr;
        size_t messages;
    };
    // Each property differs in four of the eight rows, size for example in codes 1, 4, 5 and 7.
    // Compare() left the listing flags cleared, so these runs read the disk.
    for (const Opts& o : {Opts{1, 0, 0, 4}, Opts{0, 1, 0, 4}, Opts{0, 0, 1, 4}, Opts{0, 0, 0, 0}}) {
        Engine().Opt.DirFileSize = o.size;
        Engine().Opt.DirFileModified = o.date;
        Engine().Opt.DirFileAttributes = o.attr;
        Messages only;
        TFunctionBox::CompareDirectories(only);
        EXPECT_EQ(only.size(), 1 + (o.messages ? o.messages : 1))
            << int(o.size) << int(o.date) << int(o.attr);
        if (o.messages == 0) {
            EXPECT_EQ(only.back(), kNone);
        }
    }
}

// Times are cut to steps of two seconds, not compared by their distance: 1600000010 and 1600000011
// fall into one step, 1600000011 and 1600000012 into two, though both pairs are one second apart.
TEST_F(DirCompareTest, DatesAreEqualWithinTheirTwoSecondStep) {
    File(1, "same", "x", 1600000010);
    File(2, "same", "x", 1600000011);
    File(1, "next", "x", 1600000011);
    File(2, "next", "x", 1600000012);
    const Messages expected = {Heading(), "Datum/Zeit letzte \xC3\x84nderung ist ungleich: next"};
    EXPECT_EQ(Compare(), expected);
}

TEST_F(DirCompareTest, AFileThatCannotBeReadGivesTheErrorCode) {
    File(1, "f");
    // A link to a missing file is listed, but its size and date cannot be read, since following it
    // fails.
    treebuilder::MakeSymlink("nowhere", t.File("two/f"));
    EXPECT_EQ(Compare(), (Messages{Heading(), "Fehler beim Vergleich der Dateien gefunden: f"}));
    Engine().Opt.DirFileName = 0;
    Messages m;
    TFunctionBox::CompareDirectories(m);
    EXPECT_EQ(m, (Messages{Heading(), "Zeile 2 f mit f:Fehler beim Vergleich der Dateien gefunden"}));
    // Attributes alone can be read from the link itself.
    Engine().Opt.DirFileName = 1;
    Engine().Opt.DirFileSize = Engine().Opt.DirFileModified = 0;
    m.clear();
    TFunctionBox::CompareDirectories(m);
    EXPECT_EQ(m, (Messages{Heading(), "Attribute sind ungleich: f"}));
}

TEST_F(DirCompareTest, AFileWithoutReadRightGivesTheErrorCodeForAnOrdinaryUser) {
    Both("locked");
    Both("open");
    treebuilder::Chmod(t.Path(), 0755);
    // Mode 0200 still lets stat give the size and date, which are equal, so the error code has to
    // come from the missing read right.
    treebuilder::Chmod(t.File("two/locked"), 0200);
    // Listed and compared by that user, and compared from the disk after a listing by another.
    for (bool listedByUser : {true, false}) {
        if (!listedByUser) List();
        // The outcome comes back as the return value: 0 for the two expected messages, 1 for
        // anything else, negative when the user cannot be changed.
        const int rc = treebuilder::RunAsNobody([this, listedByUser] {
            if (listedByUser) {
                List();
            } else {
                Engine().Dir.PropertiesFromListing = {};
            }
            Messages m;
            TFunctionBox::CompareDirectories(m);
            return m.size() == 2 && m[1] == "Fehler beim Vergleich der Dateien gefunden: locked" ? 0 : 1;
        });
        if (rc < 0) GTEST_SKIP() << "cannot switch to an unprivileged user here";
        EXPECT_EQ(rc, 0) << (listedByUser ? "listed by the user" : "from the disk");
    }
}

TEST_F(DirCompareTest, TheBatchComparisonTakesTheListingAndTheWindowsReadsTheDisk) {
    File(1, "f", "1");
    File(2, "f", "1");
    List();
    EXPECT_EQ(Engine().Dir.PropertiesFromListing[Pane::One], 1);
    EXPECT_EQ(Engine().Dir.PropertiesFromListing[Pane::Two], 1);
    // The file changes after the listing, as it can while a window shows the listing.
    File(2, "f", "22", 1600000100);
    treebuilder::Chmod(t.File("two/f"), 0444);
    Messages batch;
    TFunctionBox::CompareDirectories(batch);
    EXPECT_EQ(batch, (Messages{Heading(), kNone}));

    // A listing built for the window leaves the properties to the disk.
    ListingList list;
    list.AddFile("", "f", 1, 0, 0);
    TFunctionBox::BuildDirData(list, Pane::Two, L2);
    EXPECT_EQ(Engine().Dir.PropertiesFromListing[Pane::Two], 0);
    Engine().Dir.PropertiesFromListing[Pane::One] = 0;
    Messages window;
    TFunctionBox::CompareDirectories(window);
    EXPECT_EQ(window,
              (Messages{Heading(), "Gr\xC3\xB6\xC3\x9F"
                                   "e, Datum/Zeit letzte \xC3\x84nderung und Attribute sind ungleich: f"}));
}

TEST_F(DirCompareTest, FifosAndSocketsAreComparedWithoutBeingOpened) {
    // Opening a FIFO for reading waits for a writer, and opening a socket file fails, so the
    // properties have to be found without an open.
    treebuilder::MakeFifo(t.File("one/p"));
    treebuilder::MakeFifo(t.File("two/p"));
    treebuilder::MakeSocket(t.File("one/s"));
    File(2, "s", "");
    for (const char* p : {"one/p", "two/p", "one/s"})
        treebuilder::SetMtime(t.File(p), 1600000000);
    // The socket is a system entry, the file is not; sizes and dates are equal.
    EXPECT_EQ(Compare(), (Messages{Heading(), "Attribute sind ungleich: s"}));
}

TEST_F(DirCompareTest, RefusesUnlessBothPanesHoldAListing) {
    Both("a");
    TFunctionBox::ListDirectoryBatch(L1, Pane::One);
    Engine().Window = &window;
    Engine().DirsCompared = 0;
    TFunctionBox::CompareDirectories(MessageList::Dirs);
    Messages plain;
    TFunctionBox::CompareDirectories(plain);
    Engine().Window = nullptr;
    EXPECT_TRUE(plain.empty());
    EXPECT_TRUE(window.messages[1].empty());
    EXPECT_TRUE(window.statuses.empty());
    EXPECT_EQ(Engine().DirsCompared, 0);
}

TEST_F(DirCompareTest, RemovesTheDirectoryPagesMarksWhicheverPageIsShown) {
    Both("a");
    List();
    // Slot 0 holds the messages of the file page, slot 1 those of the directory page. The run
    // replaces slot 1 although the file page is shown, and leaves that page active.
    window.messages[0] = {"a file message"};
    window.messages[1] = {"an old directory message"};
    Engine().Window = &window;
    Engine().DirPageActive = 0;
    TFunctionBox::CompareDirectories(MessageList::Dirs);
    Engine().Window = nullptr;
    EXPECT_EQ(window.messages[0], Messages{"a file message"});
    EXPECT_EQ(window.messages[1], (Messages{Heading(), kNone}));
    EXPECT_EQ(Engine().DirPageActive, 0);
}

TEST_F(DirCompareTest, NextDirStateFollowsItsTable) {
    struct Case {
        Flag end1, end2, new1, new2;
        int state;
    };
    // The first four columns are the end of listing one and two, then a new directory in one and
    // two. Both at a new directory is 4, no flag at all is 1, both at the end is 9. No listing is
    // needed, since the loop sets the four flags itself.
    const Case cases[] = {{1, 1, 0, 0, 9}, {1, 0, 0, 1, 7}, {1, 0, 1, 0, 8}, {0, 1, 1, 0, 6}, {0, 1, 0, 1, 3},
                          {0, 0, 1, 1, 4}, {0, 0, 1, 0, 5}, {0, 0, 0, 1, 2}, {0, 0, 0, 0, 1}};
    DirState& d = Engine().Dir;
    for (const Case& c : cases) {
        d.DirEnd[Pane::One] = c.end1;
        d.DirEnd[Pane::Two] = c.end2;
        d.NewDir[Pane::One] = c.new1;
        d.NewDir[Pane::Two] = c.new2;
        TFunctionBox::NextDirState();
        EXPECT_EQ(d.DirState, c.state) << int(c.end1) << int(c.end2) << int(c.new1) << int(c.new2);
    }
}

// ActOnDirState answers these states with a message that names the rows of both panes, 4 and 7,
// and sets both end flags. No first differing row is set, which could pass for a run without
// differences, so FinishComparison must not add kNone.
TEST_F(DirCompareTest, ARunThatLostItsStepNeverClaimsThereWereNoDifferences) {
    for (int state : {1, 2, 3, 5, 8}) {
        DirState& d = Engine().Dir;
        d.DirState = state;
        d.DirRow[Pane::One] = 4;
        d.DirRow[Pane::Two] = 7;
        d.DirEnd[Pane::One] = d.DirEnd[Pane::Two] = 0;
        d.DirOutOfStep = false;
        Engine().FirstDiffRow[Pane::One] = Engine().FirstDiffRow[Pane::Two] = 0;
        Messages m;
        dircompare::ActOnDirState(m);
        EXPECT_EQ(d.DirEnd[Pane::One], 1);
        EXPECT_EQ(d.DirEnd[Pane::Two], 1);
        dircompare::FinishComparison(m);
        EXPECT_EQ(m, Messages{"Fehler gefunden bei 4 mit 7"}) << state;
    }
}

TEST_F(DirCompareTest, GetEntryDirectoryOfAListedRootNeedsNoDoubleSlash) {
    // The rows built here are 1 for the root, 2 for f, 3 for etc/ and 4 for g. Joining the root's
    // own slash with /etc/ would give //etc/ for row 3.
    ListingList list;
    list.AddFile("", "f", 1, 0, 0);
    list.AddFile("etc/", "g", 1, 0, 0);
    TFunctionBox::BuildDirData(list, Pane::One, "/");
    std::string dir;
    TFunctionBox::GetEntryDirectory(Pane::One, 1, dir);
    EXPECT_EQ(dir, "/");
    TFunctionBox::GetEntryDirectory(Pane::One, 3, dir);
    EXPECT_EQ(dir, "/etc/");
}

TEST_F(DirCompareTest, WritesTheReportFromTheSecondMessageOnWithCrLf) {
    const std::string path = t.File("report.txt");
    TFunctionBox::WriteDirReport("/a/*.*", "/b/*.*", path,
                                 {"Vergleiche /a/ mit /b/", "x existiert", "", "y"});
    EXPECT_EQ(TempDir::Read(path),
              "Korvane DateienVergleich V4.1\r\nVergleiche /a/*.* mit /b/*.*\r\nx existiert\r\n"
              "\r\ny\r\n");
    // a batch run never replaces a report
    EXPECT_FALSE(TFunctionBox::WriteDirReport("/a/", "/b/", path, {}));
    EXPECT_EQ(TempDir::Read(path),
              "Korvane DateienVergleich V4.1\r\nVergleiche /a/*.* mit /b/*.*\r\nx existiert\r\n"
              "\r\ny\r\n");
    std::filesystem::remove(path);
    EXPECT_TRUE(TFunctionBox::WriteDirReport("/a/", "/b/", path, {}));
    EXPECT_EQ(TempDir::Read(path), "Korvane DateienVergleich V4.1\r\nVergleiche /a/ mit /b/\r\n");
}

TEST_F(DirCompareTest, AReportThatCannotBeWrittenIsToldOnlyInTheWindow) {
    const std::string path = t.File("no/such/dir/report.txt");
    // Without a window this call shows no box; the single box checked below comes from the second
    // call.
    TFunctionBox::WriteDirReport("/a/", "/b/", path, {"h", "m"});
    EXPECT_FALSE(TempDir::Exists(path));
    Engine().Window = &window;
    TFunctionBox::WriteDirReport("/a/", "/b/", path, {"h", "m"});
    Engine().Window = nullptr;
    EXPECT_EQ(window.boxes, Messages{path + " ist zur Zeit nicht verf\xC3\xBC"
                                            "gbar"});
    EXPECT_EQ(window.statuses.back(), std::make_pair(StatusState::Ready, StatusCode::Ready));
}

// A message about a file on one side ends with the directory of that file's group, so a directory
// kept from an earlier group would show there. In the run from the disk it would also send the
// lookup of n or p to a wrong path.
TEST_F(DirCompareTest, EveryGroupNamesItsOwnDirectoryAlsoWhenReadFromTheDisk) {
    // groups one after another, a deeper one after a shallower, and by-name steps back in listing 2
    File(1, "a1");
    Both("m");
    File(2, "z2");
    File(1, "sub/b1");
    Both("sub/n", "1");
    File(2, "sub/y2");
    File(2, "sub/deeper/c2");
    Both("sub/deeper/o");
    File(1, "sub/deeper/p", "1");
    File(2, "sub/deeper/p", "22");
    File(1, "zz/d1");
    File(2, "zz/d2");
    const Messages expected = {Heading(),
                               "a1" + kOnly + L1,
                               "z2" + kOnly + L2,
                               "",
                               "Vergleiche /sub mit /sub",
                               "b1" + kOnly + L1 + "sub/",
                               "y2" + kOnly + L2 + "sub/",
                               "",
                               "Vergleiche /sub/deeper mit /sub/deeper",
                               "c2" + kOnly + L2 + "sub/deeper/",
                               kSize + ": p",
                               "",
                               "Vergleiche /zz mit /zz",
                               "d1" + kOnly + L1 + "zz/",
                               "d2" + kOnly + L2 + "zz/"};
    EXPECT_EQ(Compare(), expected);
}

// The words of every difference code, as the list and the report show them.
TEST(DirTexts, EveryDifferenceCodeHasItsWords) {
    for (const usertext::CodeText& c : usertext::Differences)
        EXPECT_EQ(dirtext::DifferenceText(static_cast<FileDifference>(c.code)), c.text) << c.code;
    // Code 0 stands for equal files and has no words; codes without an entry give an empty string
    // as well.
    for (int code : {0, 8, 10})
        EXPECT_EQ(dirtext::DifferenceText(static_cast<FileDifference>(code)), "") << code;
}
