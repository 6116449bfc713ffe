/*
 * Checks the table a directory listing is turned into: BuildDirData sorts the entries of a
 * ListingList into rows of text cells for one pane, and the tests read those rows back through the
 * shared Engine().Dir. Some tests fill the list by hand to control sizes, dates and names exactly,
 * while others let ListDirectoryBatch walk a temporary tree and so cover masks, permissions and
 * nested listings too. Both panes and the options sit in one global state, so the fixture resets
 * it around each test and loads the defaults before anything is listed. A test that needs other
 * options changes them after SetUp.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/FuncBox.h"
#include "platform/core/FileAttributes.h"
#include "platform/core/FileDates.h"
#include "support/PumpWindow.h"
#include "support/TempDir.h"
#include "support/TreeBuilder.h"
#include "support/UserTexts.h"

namespace {

using Row = std::array<std::string, 6>;

class DirTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngineState();
        TFunctionBox::SetGeneralDefaults();
        TFunctionBox::SetDirCompareDefaults();
        TFunctionBox::ResetDirState();
    }
    void TearDown() override { ResetEngineState(); }

    // Reads the pane's rows including the head row 0 and the total row at LastDirRowIndex, hence
    // the <= in the loop. A negative last index gives an empty result.
    static std::vector<Row> Rows(int pane) {
        std::vector<Row> rows;
        const DirState& d = Engine().Dir;
        for (int64_t r = 0; r <= d.LastDirRowIndex[PaneOf(pane)]; ++r) {
            Row row;
            for (int c = 0; c < 6; ++c)
                row[static_cast<size_t>(c)] = d.DirData.Cell(PaneOf(pane), c, r);
            rows.push_back(row);
        }
        return rows;
    }
    // Leaves out the head and the total row, so element i of the result is table row i + 1.
    static std::vector<std::string> Names(int pane) {
        std::vector<std::string> names;
        const DirState& d = Engine().Dir;
        for (int64_t r = 1; r < d.LastDirRowIndex[PaneOf(pane)]; ++r)
            names.emplace_back(d.DirData.Name(PaneOf(pane), r));
        return names;
    }
    static std::string EntryDir(Pane pane, int64_t row) {
        std::string dir;
        TFunctionBox::GetEntryDirectory(pane, row, dir);
        return dir;
    }
    // Converts a Unix time to local file time first, as is needed for dates read from the disk.
    // Entries added by hand already carry the file time, so the tests pass those values straight
    // to DateText.
    static std::string Date(int64_t unixSeconds) {
        return filedates::DateText(filedates::LocalFileTime(unixSeconds));
    }

    // Fixes the time zone for the whole life of the fixture, so that the expected date texts do
    // not depend on the machine.
    treebuilder::ScopedTimeZone tz{"UTC0"};
    TempDir t;
};

} // namespace

TEST_F(DirTableTest, BuildsHeadDirectoryFileHeaderAndTotalRows) {
    t.MakeDir("sub/deep");
    // No entry for sub/deep is added to the list below, so its row can only get a date from the
    // directory on disk. It therefore has to exist under L with a known time.
    treebuilder::SetMtime(t.File("sub/deep"), 1600000000);
    const std::string L = t.Path() + "/";
    ListingList list;
    // Given in walk order, which is not the listing's order.
    list.AddFile("sub/deep/", "c.txt", 1024, 1000000004, 0);
    list.AddFile("sub/", "b.txt", 2048, 1000000002, fileattr::kReadOnly);
    list.AddDirectory("", "sub/", 1000000000, fileattr::kDirectory);
    list.AddFile("", "a.txt", 10, 1000000006, 0);

    // The count covers the rows between head and total: three files, the entry "sub/" and the
    // header row made for sub/deep. With 5 of them the total row has index 6 and the table 7 rows.
    EXPECT_EQ(TFunctionBox::BuildDirData(list, Pane::One, L), 5);
    const std::string total = usertext::TotalRow;
    // The cells are row number, kilobytes, name, row kind, date and attributes. The kind is 0 for
    // the head and for directories, 1 for files and 2 for the total, so the "2" in the last row is
    // not a count. A directory with its own entry is shown without a closing slash, a header row
    // keeps it. The total is 1 + 3 + 2 = 6.
    const std::vector<Row> expected = {
        {"1", "0", L, "0", " ", ""},
        {"2", "1", "a.txt", "1", filedates::DateText(1000000006), " "},
        {"3", "0", "/sub", "0", filedates::DateText(1000000000), " "},
        {"4", "3", "b.txt", "1", filedates::DateText(1000000002), "R"},
        {"5", "0", "/sub/deep/", "0", Date(1600000000), " "}, // no entry of its own: a header row
        {"6", "2", "c.txt", "1", filedates::DateText(1000000004), " "},
        {"7", "6", total, "2", "KB", ""},
    };
    EXPECT_EQ(Rows(1), expected);
    EXPECT_EQ(Engine().Dir.LastDirRowIndex[Pane::One], 6);
    EXPECT_EQ(Engine().Dir.DirData.Rows(), 7);

    // A file row gives the directory that holds the file, a directory row the directory itself.
    // The total row gives the directory of the last group, here sub/deep.
    EXPECT_EQ(EntryDir(Pane::One, 0), L);
    EXPECT_EQ(EntryDir(Pane::One, 1), L);
    EXPECT_EQ(EntryDir(Pane::One, 2), L + "sub/");
    EXPECT_EQ(EntryDir(Pane::One, 3), L + "sub/");
    EXPECT_EQ(EntryDir(Pane::One, 4), L + "sub/deep/");
    EXPECT_EQ(EntryDir(Pane::One, 5), L + "sub/deep/");
    EXPECT_EQ(EntryDir(Pane::One, 6), L + "sub/deep/");
}

TEST_F(DirTableTest, KilobytesAreSizeDiv1024PlusOneAndTheTotalSumsThem) {
    ListingList list;
    // A size of 0 stays 0; anything else is divided by 1024, rounded down, and gets 1 added, so
    // 1023 gives 1 but 1024 already gives 2. The last two sizes do not fit in 32 bits: 5 GiB + 1
    // byte is 5242880 + 1 = 5242881.
    const int64_t sizes[] = {0, 1, 1023, 1024, 1025, int64_t{3} << 30, (int64_t{5} << 30) + 1};
    // These names sort in the order in which they are added, which keeps entry i in row i + 1 for
    // the checks below.
    const char* names[] = {"a0", "a1", "a2", "a3", "a4", "a5", "a6"};
    for (int i = 0; i < 7; ++i)
        list.AddFile("", names[i], sizes[i], 0, 0);
    ASSERT_EQ(TFunctionBox::BuildDirData(list, Pane::One, "/x/"), 7);
    const std::vector<std::string> kb = {"0", "1", "1", "2", "2", "3145729", "5242881"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Engine().Dir.DirData.Cell(Pane::One, 1, i + 1), kb[static_cast<size_t>(i)]) << sizes[i];
    // The total adds up the rounded cells, not the bytes: 6 + 3145729 + 5242881 = 8388616.
    EXPECT_EQ(Engine().Dir.DirData.Cell(Pane::One, 1, 8),
              std::to_string(0 + 1 + 1 + 2 + 2 + 3145729 + 5242881));
}

TEST_F(DirTableTest, OrdersFilesFirstThenDirectoriesDepthFirstWithTheOneNameOrder) {
    ListingList list;
    // Covers the tie rules of the name order: case is ignored at first, so "a" comes before
    // "Makefile", a name comes before its own extensions, and names that differ only in case put
    // the capital first.
    for (const char* f :
         {"\xC3\xA4pfel", "Makefile (copy)", "a b", "_x", "Makefile", " lead", "(old)", "a", "\xC3\x84pfel"})
        list.AddFile("", f, 1, 0, 0);
    list.AddFile("sub/", "y", 1, 0, 0);
    list.AddDirectory("", "sub/", 0, fileattr::kDirectory);
    list.AddFile("Sub/", "x", 1, 0, 0);
    list.AddDirectory("", "Sub/", 0, fileattr::kDirectory);
    list.AddFile("a b/", "z", 1, 0, 0);
    list.AddDirectory("", "a b/", 0, fileattr::kDirectory);
    // Neither "a/" nor "a/inner/" has an entry. Only a/inner holds a file, so it gets a header row
    // and "a" gets none. It must come before "/a b" because directory names are compared part by
    // part; as plain bytes the space would sort before the slash.
    list.AddFile("a/inner/", "f", 1, 0, 0);
    list.AddDirectory("", ".git/", 0, fileattr::kDirectory | fileattr::kHidden);
    TFunctionBox::BuildDirData(list, Pane::One, "/t/");
    const std::vector<std::string> expected = {" lead",
                                               "(old)",
                                               "_x",
                                               "a",
                                               "a b",
                                               "Makefile",
                                               "Makefile (copy)",
                                               "\xC3\x84pfel",
                                               "\xC3\xA4pfel",
                                               "/.git",
                                               "/a/inner/",
                                               "f",
                                               "/a b",
                                               "z",
                                               "/Sub",
                                               "x",
                                               "/sub",
                                               "y"};
    // Names drops the head row, so "x" at index 15 is row 16 and "y" at index 17 is row 18 in the
    // checks that follow.
    EXPECT_EQ(Names(1), expected);
    // "Sub" and "sub" are two directories, each with its own file.
    EXPECT_EQ(EntryDir(Pane::One, 16), "/t/Sub/");
    EXPECT_EQ(EntryDir(Pane::One, 18), "/t/sub/");
}

TEST_F(DirTableTest, EveryRowNamesExactlyTheEntryItCameFrom) {
    // Wildcards, a backslash, a line break, runs of blanks and bytes that are not valid UTF-8 have
    // to come back from the table unchanged. Each name is listed twice, in the root and in d/, so
    // equal names in different directories must both keep a row.
    const std::vector<std::string> names = {"a*b",         "?q",        "\xC2\xA7",     "\xA7",
                                            "back\\slash", "new\nline", "  two blanks", "\xFF\xFE",
                                            " *x",         "x  *",      "\\  *"};
    ListingList list;
    for (const std::string& n : names) {
        list.AddFile("", n, 5, 0, 0);
        list.AddFile("d/", n, 5, 0, 0);
    }
    list.AddDirectory("", "d/", 0, fileattr::kDirectory);
    const int64_t n = TFunctionBox::BuildDirData(list, Pane::One, "/t/");
    // 11 names in two directories plus the entry for d/ make 23 rows.
    ASSERT_EQ(n, 2 * static_cast<int64_t>(names.size()) + 1);
    const DirTable& table = Engine().Dir.DirData;
    int files = 0;
    // Rows 1 to n leave out the head row 0 and the total row n + 1.
    for (int64_t r = 1; r <= n; ++r) {
        if (table.Kind(Pane::One, r) == kDirRowDirectory) {
            EXPECT_EQ(table.Name(Pane::One, r), "/d");
            continue;
        }
        ++files;
        EXPECT_NE(std::find(names.begin(), names.end(), std::string(table.Name(Pane::One, r))), names.end())
            << table.Name(Pane::One, r);
        EXPECT_EQ(table.Cell(Pane::One, 1, r), "1");
    }
    EXPECT_EQ(files, 2 * static_cast<int>(names.size()));
}

TEST_F(DirTableTest, BothPanesKeepTheRowsOfTheLongerListing) {
    auto listing = [](int count) {
        ListingList list;
        for (int i = 0; i < count; ++i)
            list.AddFile("", "f" + std::to_string(i), 1, 0, 0);
        return list;
    };
    struct Step {
        Pane pane;
        int entries;
        int64_t rows;
    };
    constexpr Pane One = Pane::One, Two = Pane::Two;
    // The panes share one row count: the larger number of entries of the two, plus head and total.
    // When pane One drops to 2 entries, pane Two still holds 6, so the table stays at 8 rows.
    const Step steps[] = {{One, 5, 7}, {Two, 3, 7},  {Two, 6, 8}, {One, 2, 8},
                          {Two, 7, 9}, {One, 8, 10}, {Two, 0, 10}};
    for (const Step& s : steps) {
        ListingList list = listing(s.entries);
        TFunctionBox::BuildDirData(list, s.pane, "/p/");
        const DirState& d = Engine().Dir;
        EXPECT_EQ(d.DirData.Rows(), s.rows) << "pane " << Number(s.pane) << " with " << s.entries;
        for (const Pane pane : kPanes) {
            const int64_t last = d.LastDirRowIndex[pane];
            // After the first step pane Two has not been listed yet and has no rows to look at.
            if (last < 0) continue;
            ASSERT_LT(last, d.DirData.Rows());
            EXPECT_EQ(d.DirData.Kind(pane, last), kDirRowTotal);
            EXPECT_EQ(d.DirData.Name(pane, 0), "/p/");
        }
    }
}

TEST_F(DirTableTest, TheIncludeFlagsDropReadOnlyHiddenAndSystemEntries) {
    struct Case {
        TKpAttributes attr;
        Flag ro, hidden, system;
        bool listed;
    };
    // Each attribute an entry carries needs its own flag, and one missing flag is enough to drop
    // it: a file that is both read-only and hidden fails with IncludeHidden off although
    // IncludeReadOnly is on. Flags for attributes the entry lacks have no effect.
    const Case cases[] = {
        {{}, 0, 0, 0, true},
        {{aReadOnly}, 0, 1, 1, false},
        {{aReadOnly}, 1, 0, 0, true},
        {{aHidden}, 1, 0, 1, false},
        {{aSysFile}, 1, 1, 0, false},
        {{aReadOnly, aHidden}, 1, 1, 0, true},
        {{aReadOnly, aHidden}, 1, 0, 1, false},
        {{aDirectory, aHidden}, 1, 0, 1, false}, // directories too
        {{aDirectory}, 0, 0, 0, true},
    };
    Options& o = Engine().Opt;
    for (const Case& c : cases) {
        o.IncludeReadOnly[Pane::One] = c.ro;
        o.IncludeHidden[Pane::One] = c.hidden;
        o.IncludeSystem[Pane::One] = c.system;
        TKpFileInfoPack fip;
        // Directory names carry a closing slash in the entry record.
        fip.Name = c.attr.Has(aDirectory) ? "e/" : "e";
        fip.Attr = c.attr;
        ListingList list;
        EXPECT_EQ(TFunctionBox::AddListingEntry(list, fip, 1), c.listed);
        EXPECT_EQ(list.Count(), c.listed ? 1 : 0);
    }
}

TEST_F(DirTableTest, ABatchListingWithoutEntriesHoldsTheHeadAndTheTotalRow) {
    // A directory that does not exist is not an error for a batch listing: it succeeds, counts as
    // loaded and gives a total of 0.
    EXPECT_TRUE(TFunctionBox::ListDirectoryBatch(t.File("missing") + "/", Pane::One));
    const std::string L = t.File("missing") + "/";
    const std::vector<Row> expected = {{"1", "0", L, "0", " ", ""},
                                       {"2", "0", usertext::TotalRow, "2", "KB", ""}};
    EXPECT_EQ(Rows(1), expected);
    EXPECT_EQ(Engine().Dir.LastDirRowIndex[Pane::One], 1);
    EXPECT_EQ(Engine().Dir.DirLoaded[Pane::One], 1);
    // The collected entries are let go once their rows are in the table.
    EXPECT_TRUE(Engine().Dir.fcFinalList.empty());
}

TEST_F(DirTableTest, DirectoriesThatTheMaskLeavesOutGetHeaderRows) {
    t.Write("top.txt", "x");
    t.Write("skip.dat", "x");
    t.Write("ro/in.txt", "x");
    t.Write("plain/deeper/in.txt", "x");
    t.Write("nothing/x.dat", "x");
    // Set after the files are written, because creating a file in a directory changes the
    // directory's own time.
    treebuilder::SetMtime(t.File("plain/deeper"), 1500000000);
    treebuilder::Chmod(t.File("ro"), 0555);
    // The mask applies to directory entries too, so "ro/" and "plain/deeper/" fail it and return
    // only as header rows for the files they hold. "plain" and "nothing" hold no matching file
    // directly and get no row at all.
    Engine().Opt.DirMask[Pane::One] = "*.txt";
    TFunctionBox::ListDirectoryBatch(t.Path() + "/", Pane::One);
    const std::vector<std::string> expected = {"top.txt", "/plain/deeper/", "in.txt", "/ro/", "in.txt"};
    EXPECT_EQ(Names(1), expected);
    const DirTable& d = Engine().Dir.DirData;
    EXPECT_EQ(d.Cell(Pane::One, 1, 2), "0");
    EXPECT_EQ(d.Cell(Pane::One, 5, 2), " ");
    EXPECT_EQ(d.Cell(Pane::One, 4, 2), Date(1500000000));
    EXPECT_EQ(d.Cell(Pane::One, 4, 4), "") << "a read-only directory has no date of its own";
    // Gives back the write permission, without which an ordinary user could not delete the file
    // inside.
    treebuilder::Chmod(t.File("ro"), 0755);
}

TEST_F(DirTableTest, GetDirDateGivesADateOnlyForAPlainDirectory) {
    t.MakeDir("plain");
    t.MakeDir(".hidden");
    t.MakeDir("ro");
    t.Write("file", "x");
    treebuilder::MakeSymlink("plain", t.File("link"));
    // The link and its target get the same time, so the expected date holds whichever of the two
    // the time is read from.
    for (const char* d : {"plain", ".hidden", "ro", "link"})
        treebuilder::SetMtime(t.File(d), 1400000000);
    treebuilder::Chmod(t.File("ro"), 0555);
    struct Case {
        const char* rel;
        bool dated;
    };
    for (const Case& c : {Case{"plain", true}, Case{".hidden", false}, Case{"ro", false}, Case{"file", false},
                          Case{"missing", false}, Case{"link", true}}) {
        int64_t local = -1;
        const bool dated = TFunctionBox::GetDirDate(t.File(c.rel), local);
        EXPECT_EQ(dated, c.dated) << c.rel;
        // local is read only when a date was reported; otherwise it may still hold the -1 from
        // above.
        EXPECT_EQ(dated ? filedates::DateText(local) : "", c.dated ? Date(1400000000) : "") << c.rel;
    }
    treebuilder::Chmod(t.File("ro"), 0755);
}

TEST_F(DirTableTest, AListingStartedDuringAnotherOwnsItsOwnList) {
    t.Write("one/a", "x");
    t.Write("one/b/c", "x");
    t.Write("two/d", "x");
    PumpWindow window;
    Engine().Window = &window;
    bool nested = false;
    // Runs while the outer listing is walking. The inner listing can pump messages as well, so
    // nested keeps it from starting yet another one.
    window.pump = [&] {
        if (nested) return;
        nested = true;
        EXPECT_TRUE(TFunctionBox::ListDirectoryBatch(t.File("two") + "/", Pane::Two));
    };
    EXPECT_TRUE(TFunctionBox::ListDirectoryBatch(t.File("one") + "/", Pane::One));
    EXPECT_TRUE(nested);
    const DirState& d = Engine().Dir;
    // Each pane holds a well-formed listing of its own path; the stopped walks listed what they had.
    for (int pane = 1; pane <= 2; ++pane) {
        ASSERT_GE(d.LastDirRowIndex[PaneOf(pane)], 1);
        EXPECT_EQ(d.DirData.Kind(PaneOf(pane), d.LastDirRowIndex[PaneOf(pane)]), kDirRowTotal);
        EXPECT_EQ(d.DirLoaded[PaneOf(pane)], 1);
    }
    EXPECT_EQ(d.DirData.Name(Pane::One, 0), t.File("one") + "/");
    EXPECT_EQ(d.DirData.Name(Pane::Two, 0), t.File("two") + "/");
    EXPECT_FALSE(d.fcBatchHandler.Busy());
    EXPECT_FALSE(d.fcBatchHandler.OnFileFound) << "no handler of a finished listing is left behind";
    // window is a local object, so the engine must drop its pointer before the object goes away.
    Engine().Window = nullptr;
}
