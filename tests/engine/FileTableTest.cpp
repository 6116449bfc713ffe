/*
 * Checks how the engine inserts, deletes, copies and stores the lines of a file, and how it
 * classifies paths, against state that Engine() shares between calls. Calls to TFunctionBox take
 * data rows counted from 1 and a pane number, change the pane's FilePane and the engine's
 * counters, and keep the grid passed in step; FilePane itself counts lines from 0. The storage
 * tests work on a FilePane alone and compare StorageBytes() with the size of the live text. Tests
 * without the fixture that touch the engine call ResetEngineState() first and last, so that
 * nothing carries over.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/FuncBox.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

class FileTable : public EngineTest {};

// Three loaded lines plus two inserted ones give LastLineIndex 4 and five grid rows. The old first
// line moves from index 0 to 2, and index 4 now reads number 5, so numbers follow the position and
// not the line as loaded.
TEST_F(FileTable, InsertBeforeFirstLineRenumbersAndMarksPlaceholders) {
    Load(1, {"a", "b", "c"});
    Load(2, {"x"});
    PlainRowContainer grid;
    grid.SetRows(3);
    // The arguments after the grid are the row, whether to insert before it, the count, the pane
    // and whether the insertion is automatic. The last one decides two things checked here: the
    // new lines become placeholders, and FileEdited stays 0.
    TFunctionBox::InsertLines(grid, 1, true, 2, 1, true);
    EXPECT_EQ(Lines(1), (std::vector<std::string>{"\xA7", "\xA7", "a", "b", "c"}));
    const FilePane& fp = Engine().FileData[Pane::One];
    EXPECT_EQ(fp.NumberText(4), "5");
    // A placeholder reads back as the one-byte mark through Lines(), yet its length counts as 0.
    EXPECT_EQ(fp.LengthText(0), "0");
    EXPECT_EQ(Engine().LastLineIndex[Pane::One], 4);
    EXPECT_EQ(grid.Rows(), 5);
    EXPECT_EQ(Engine().FileEdited[Pane::One], 0); // automatic insertions are no edit
    EXPECT_EQ(Lines(2), (std::vector<std::string>{"x"}));

    // The same call by hand: row 2 is index 1, the new line is plain empty text instead of a mark,
    // and the pane now counts as edited.
    TFunctionBox::InsertLines(grid, 2, true, 1, 1, false);
    EXPECT_EQ(Engine().FileEdited[Pane::One], 1);
    EXPECT_EQ(Lines(1)[1], "");
}

// The target row is limited by the lines in the table, not by the grid, which is left without
// SetRows here. Before row 10 of three lines lands at the end just as after row 3 does, and after
// row 0 is the valid way to the top.
TEST_F(FileTable, InsertPastTheEndAppends) {
    struct Case {
        int64_t at;
        int before;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {3, 0, {"a", "b", "c", ""}},
        {10, 1, {"a", "b", "c", ""}},
        {0, 0, {"", "a", "b", "c"}},
        {2, 0, {"a", "b", "", "c"}},
    };
    for (const Case& c : cases) {
        // Loaded again for each case, as the insertion of the case before has changed the table.
        Load(1, {"a", "b", "c"});
        PlainRowContainer grid;
        TFunctionBox::InsertLines(grid, c.at, c.before, 1, 1, false);
        EXPECT_EQ(Lines(1), c.expected) << "at " << c.at << " before " << c.before;
    }
}

// Ten lines from row 2 of five are cut down to the four that exist. The current row 4 is gone with
// them, so it falls back to row 1, the last one left. Deleting that line too must leave the empty
// state: LastLineIndex -1, and 0 for both the row count and the current row.
TEST_F(FileTable, DeleteClampsTheCountAndTheCurrentRow) {
    Load(1, {"1", "2", "3", "4", "5"});
    PlainRowContainer grid;
    grid.SetRows(5);
    grid.SetCurrentDataRow(4);
    TFunctionBox::DeleteLines(grid, 2, 10, 1, false);
    EXPECT_EQ(Lines(1), (std::vector<std::string>{"1"}));
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.CurrentDataRow(), 1);
    EXPECT_EQ(Engine().FileEdited[Pane::One], 1);

    TFunctionBox::DeleteLines(grid, 1, 1, 1, false);
    EXPECT_EQ(Engine().LastLineIndex[Pane::One], -1);
    EXPECT_EQ(grid.Rows(), 0);
    EXPECT_EQ(grid.CurrentDataRow(), 0);
}

TEST_F(FileTable, DeletedLinesTakeTheirValuesAlong) {
    Load(1, {"a", "b", "c"});
    Engine().FileData[Pane::One].SetNorm(2, "C");
    Engine().FileData[Pane::One].SetPlaceholder(2, true);
    PlainRowContainer grid;
    TFunctionBox::DeleteLines(grid, 1, 1, 1, true);
    EXPECT_EQ(Engine().FileData[Pane::One].Norm(1), "C");
    EXPECT_TRUE(Engine().FileData[Pane::One].Placeholder(1));
    EXPECT_EQ(Engine().FileData[Pane::One].NumberText(1), "2");
    EXPECT_EQ(Engine().FileEdited[Pane::One], 0);
}

// A refused request must leave table, row count, current row and edit flag as they were, even
// though each call is made as a manual edit. The limits differ by direction: after row 0 is
// allowed elsewhere in these tests, while before row 0 and after row -1 are refused.
TEST_F(FileTable, OutOfRangeRequestsChangeNothing) {
    Load(1, {"a", "b"});
    PlainRowContainer grid;
    grid.SetRows(2);
    grid.SetCurrentDataRow(2);
    struct Op {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; the grid comes
        // in as the argument.
        void (*run)(RowContainer&);
    };
    const Op ops[] = {
        {"insert before row 0", [](RowContainer& g) { TFunctionBox::InsertLines(g, 0, true, 1, 1, false); }},
        {"insert count 0", [](RowContainer& g) { TFunctionBox::InsertLines(g, 1, true, 0, 1, false); }},
        {"insert count -3", [](RowContainer& g) { TFunctionBox::InsertLines(g, 1, true, -3, 1, false); }},
        {"insert after row -1",
         [](RowContainer& g) { TFunctionBox::InsertLines(g, -1, false, 1, 1, false); }},
        {"insert into pane 3", [](RowContainer& g) { TFunctionBox::InsertLines(g, 1, true, 1, 3, false); }},
        {"delete from row 0", [](RowContainer& g) { TFunctionBox::DeleteLines(g, 0, 1, 1, false); }},
        {"delete past the end", [](RowContainer& g) { TFunctionBox::DeleteLines(g, 4, 1, 1, false); }},
        {"delete count 0", [](RowContainer& g) { TFunctionBox::DeleteLines(g, 1, 0, 1, false); }},
    };
    // All requests run on the same table without a reload, so a change made by one would also show
    // in the checks of those after it.
    for (const Op& op : ops) {
        op.run(grid);
        EXPECT_EQ(Lines(1), (std::vector<std::string>{"a", "b"})) << op.what;
        EXPECT_EQ(Engine().LastLineIndex[Pane::One], 1) << op.what;
        EXPECT_EQ(grid.Rows(), 2) << op.what;
        EXPECT_EQ(grid.CurrentDataRow(), 2) << op.what;
        EXPECT_EQ(Engine().FileEdited[Pane::One], 0) << op.what;
    }
}

// FilesCompareCurrent starts at 0 so that its change to 1 can be seen. FilesCompared starts at 1
// and has to stay there, which shows that the two flags are handled apart. An emptied pane has
// LastLineIndex -1, because 0 would mean one line.
TEST_F(FileTable, ResetFileStateKeepsTheTableAndTheComparedFlag) {
    Load(1, {"a"});
    Engine().FilesCompared = 1;
    Engine().FilesCompareCurrent = 0;
    TFunctionBox::ResetFileState();
    EXPECT_EQ(Engine().LastLineIndex[Pane::One], -1);
    EXPECT_EQ(Engine().FileLoaded[Pane::One], 0);
    EXPECT_EQ(Engine().MaxLineLength[Pane::One], 0);
    EXPECT_EQ(Engine().FilesCompareCurrent, 1);
    EXPECT_EQ(Engine().FilesCompared, 1);
}

// The result is 0 for a regular file that can be read and 1 for the other paths listed here, among
// them directories, devices and missing names. A file without write permission still gives 0, so
// reading is what counts.
TEST(CheckFileAccess, TellsFilesFromEverythingElse) {
    TempDir t;
    const std::string file = t.Write("data/x.txt", "abc");
    const std::string readOnly = t.Write("data/ro.txt", "abc");
    ::chmod(readOnly.c_str(), 0444);
    const std::string star = t.Write("data/a*b?.txt", "abc");
    // Opening a FIFO for reading normally blocks until a writer comes, so a check that simply
    // opened the path would hang here. mkfifo needs a name that is still free.
    const std::string fifo = t.File("data/fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("nowhere", t.File("data/dangling").c_str()), 0);
    // Gives the pattern "a*b?.tx?" below a second file it would match if wildcards were expanded.
    t.Write("data/aXbY.txt", "abc");

    const std::pair<std::string, int> cases[] = {
        {"report.txt", 1},
        {t.File("data/"), 1},
        {t.File("data"), 1},
        {file, 0},
        {readOnly, 0},
        {star, 0},
        {t.File("data/a*b?.tx?"), 1}, // no wildcard expansion: this name does not exist
        {t.File("data/*"), 1},
        {fifo, 1},
        {t.File("data/dangling"), 1},
        {"/dev/zero", 1},
        {t.File("missing/x.txt"), 1},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(TFunctionBox::CheckFileAccess(path), expected) << path;
}

// A file that exists but may not be read gives 2, as opposed to 1 for no file at all. The
// temporary directory is opened to other users first; otherwise the child, once it has changed its
// user, could fail on the directory instead of on the file.
TEST(CheckFileAccess, UnreadableFileIsTwo) {
    TempDir t;
    ::chmod(t.Path().c_str(), 0755);
    const std::string file = t.Write("secret.txt", "abc");
    ::chmod(file.c_str(), 0);
    // Root opens any file, so the check runs in a child that has given its rights up.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because a process that has given up root can no longer change it.
        // Exit code 99 keeps a failed change of user apart from the results of the check. _exit
        // ends the child without running destructors or exit handlers, so the test objects it
        // copied from the parent, such as t, are not torn down twice.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
        ::_exit(TFunctionBox::CheckFileAccess(file));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WEXITSTATUS means something only after a normal exit, so a child killed by a signal has to
    // stop the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

// The answer is true only for an existing directory written with a final "/". DirPath is a side
// effect that can happen on false as well: dir + "/x.txt" names a file, yet pane 2 is set to dir.
TEST(IsDirectoryParam, SetsTheDirectoryEvenWhenANameFollows) {
    ResetEngineState();
    TempDir t;
    const std::string dir = t.MakeDir("data");
    EXPECT_TRUE(TFunctionBox::IsDirectoryParam(dir + "/", 1));
    EXPECT_EQ(Engine().DirPath[Pane::One], dir);
    EXPECT_FALSE(TFunctionBox::IsDirectoryParam(dir + "/x.txt", 2));
    EXPECT_EQ(Engine().DirPath[Pane::Two], dir);
    // A marker that has to be gone at the end. Without its final "/", dir is read as the name
    // "data" inside the temporary directory, so DirPath becomes t.Path(). The call with "/" comes
    // after it and must leave that value standing.
    Engine().DirPath[Pane::One] = "unchanged";
    EXPECT_FALSE(TFunctionBox::IsDirectoryParam(t.File("missing/"), 1));
    EXPECT_FALSE(TFunctionBox::IsDirectoryParam(dir, 1)); // no final "/"
    EXPECT_FALSE(TFunctionBox::IsDirectoryParam("/", 1));
    EXPECT_EQ(Engine().DirPath[Pane::One], t.Path()); // "dir" without "/" named the temp dir as its directory
    ResetEngineState();
}

// Without a window the deletion reports false; with one the result is what the window returns.
// Engine().Window points at the local w, so the state is reset before w goes out of scope.
TEST(Shell, TrashAndOpenGoThroughTheWindow) {
    ResetEngineState();
    EXPECT_FALSE(TFunctionBox::DeleteToRecycleBin("/tmp/x")); // no desktop, no trash, nothing deleted
    FakeWindow w;
    Engine().Window = &w;
    w.trashResult = false;
    EXPECT_FALSE(TFunctionBox::DeleteToRecycleBin("/tmp/x"));
    w.trashResult = true;
    EXPECT_TRUE(TFunctionBox::DeleteToRecycleBin("/tmp/x"));
    w.openResult = false;
    TFunctionBox::OpenWithShell("https://www.example.com");
    // Exactly one box shows that the refused deletion above stayed silent and only the failed
    // opening reported itself. It also has to hold before boxes[0] may be read.
    ASSERT_EQ(w.boxes.size(), 1u);
    EXPECT_EQ(w.boxes[0], "Verbindung zu https://www.example.com konnte nicht erstellt werden");
    ResetEngineState();
}

} // namespace

namespace {

// A normalised text can be a part of the line, the whole line or a string of its own, and Norm()
// must read all three back alike. The ranges are offset and length into the assigned text: {8, 3}
// is "xyz", just behind the newline at offset 7.
TEST(FilePaneNorms, EveryKindReadsBackAndSurvivesManyComparisons) {
    FilePane fp;
    fp.Assign("  abc  \nxyz\n", {{0, 7}, {8, 3}});
    for (int round = 0; round < 3000; ++round) {
        std::string_view t0 = fp.Text(0);
        fp.SetNorm(0, t0.substr(2, 3));             // a part of the text
        fp.SetNorm(1, fp.Text(1));                  // the text itself
        fp.SetNorm(1, "X" + std::to_string(round)); // a text of its own
    }
    EXPECT_EQ(fp.Norm(0), "abc");
    EXPECT_EQ(fp.Norm(1), "X2999");
    // SetText drops the normalised text, whereas ReplaceText keeps it, as a later test shows.
    fp.SetText(0, "new");
    EXPECT_EQ(fp.Norm(0), ""); // a new text has no normalised text yet
    fp.ClearAllNorms();
    EXPECT_EQ(fp.Norm(1), "");
    EXPECT_EQ(fp.Text(1), "xyz");
}

} // namespace

namespace {

// A pane of many short lines with one long line in the middle.
FilePane LongLinePane(size_t longLength, std::string& file) {
    file.clear();
    std::vector<FilePane::Range> lines;
    for (int i = 0; i < 1000; ++i) {
        const std::string text = i == 500 ? std::string(longLength, 'x') : "line " + std::to_string(i);
        lines.push_back({file.size(), static_cast<uint32_t>(text.size())});
        file += text + "\n";
    }
    FilePane fp;
    fp.Assign(file, lines);
    return fp;
}

// Each case makes 1000 edits to a line of about 1 MB. If every edit left a full copy behind, the
// pane would grow to about 1 GB; the limit below comes to roughly 8 MB.
TEST(FilePaneStorage, EditingALongLineAgainAndAgainCostsItsLengthOnce) {
    // keystrokes as the cell edit and the two-line editor store them: a character typed at the end,
    // in the middle, one taken away; and edits of two lines in turn, so neither stays last
    struct Case {
        const char* what;
        int line2; // a second line edited in turn, -1 none
        int mode;  // 0 append, 1 insert in the middle, 2 remove a character
    };
    const Case cases[] = {{"typing at the end", -1, 0},
                          {"typing in the middle", -1, 1},
                          {"deleting", -1, 2},
                          {"two lines in turn", 10, 1}};
    const size_t kLong = 1 << 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file;
        FilePane fp = LongLinePane(kLong, file);
        std::string text(fp.Text(500));
        std::string other(fp.Text(10));
        for (int k = 0; k < 1000; ++k) {
            if (c.mode == 0) text.push_back('a');
            if (c.mode == 1) text.insert(text.size() / 2, 1, 'b');
            if (c.mode == 2) text.pop_back();
            fp.SetText(500, text);
            if (c.line2 >= 0) {
                other.push_back('c');
                // The second line goes through ReplaceText and the long one through SetText, so
                // both ways of storing a text are held to the same limit.
                fp.ReplaceText(c.line2, other);
            }
        }
        EXPECT_EQ(fp.Text(500), text);
        if (c.line2 >= 0) {
            EXPECT_EQ(fp.Text(c.line2), other);
        }
        EXPECT_EQ(fp.Text(499), "line 499");
        EXPECT_EQ(fp.Text(501), "line 501");
        // the file, once more the line, and slack
        EXPECT_LT(fp.StorageBytes(), 4 * (file.size() + text.size()));
    }
}

TEST(FilePaneStorage, DeletedAndOverwrittenLinesGiveTheirTextsBack) {
    std::string file;
    FilePane fp = LongLinePane(16, file);
    const std::string big(64 * 1024, 'y');
    // lines written, then deleted, then written again, round after round
    for (int round = 0; round < 200; ++round) {
        fp.InsertEmpty(100, 4, false);
        for (int64_t i = 100; i < 104; ++i)
            fp.SetText(i, big + std::to_string(round));
        fp.Erase(100, 4);
        FilePane src;
        src.Assign(big + "src", {{0, static_cast<uint32_t>(big.size() + 3)}});
        fp.CopyLineFrom(src, 0, 200);
    }
    EXPECT_EQ(fp.Count(), 1000);
    EXPECT_EQ(fp.Text(100), "line 100");
    EXPECT_EQ(fp.Text(200), big + "src");
    EXPECT_LT(fp.StorageBytes(), 4 * (file.size() + 5 * big.size()));
}

// The normalised text may be stored as a part of the very line being replaced. ReplaceText must
// therefore keep the old characters readable for Norm(), here "abc" out of "  abc  ", while Text()
// and Length() already give the new line.
TEST(FilePaneStorage, ReplaceTextKeepsTheNormalisedTextAndTheMark) {
    FilePane fp;
    fp.Assign("  abc  \nxyz\nq\n", {{0, 7}, {8, 3}, {12, 1}});
    fp.SetNorm(0, fp.Text(0).substr(2, 3)); // a part of the text
    fp.SetNorm(1, fp.Text(1));              // the text itself
    fp.SetNorm(2, "Q");                     // a text of its own
    fp.SetPlaceholder(1, true);
    fp.ReplaceText(0, "new zero");
    fp.ReplaceText(1, "new one");
    fp.ReplaceText(2, "new two");
    EXPECT_EQ(fp.Text(0), "new zero");
    EXPECT_EQ(fp.Length(0), 8);
    EXPECT_EQ(fp.Norm(0), "abc");
    EXPECT_EQ(fp.Norm(1), "xyz");
    EXPECT_TRUE(fp.Placeholder(1));
    EXPECT_EQ(fp.Norm(2), "Q");
    // a text taken from the pane's own arena
    fp.ReplaceText(2, fp.Text(0));
    // The argument was a view into the storage that the call itself writes to, so the characters
    // must survive any move or growth of that storage during the call.
    EXPECT_EQ(fp.Text(2), "new zero");
}

} // namespace

namespace {

TEST(FilePaneStorage, ABlockCopiesTextsNormsAndMarks) {
    FilePane src;
    src.Assign("  abc  \nxyz\n\nq\n", {{0, 7}, {8, 3}, {12, 0}, {13, 1}});
    src.SetNorm(0, src.Text(0).substr(2, 3)); // a part of the text
    src.SetNorm(1, src.Text(1));              // the text itself
    src.SetPlaceholder(2, true);
    src.SetNorm(3, "Q"); // a text of its own
    FilePane dst;
    dst.Assign("1\n2\n3\n4\n5\n6\n", {{0, 1}, {2, 1}, {4, 1}, {6, 1}, {8, 1}, {10, 1}});
    dst.SetPlaceholder(1, true);
    dst.CopyLineFrom(src, 0, 1, 4);
    const std::vector<std::string> texts{"1", "  abc  ", "xyz", "", "q", "6"};
    const std::vector<std::string> norms{"", "abc", "xyz", "", "Q", ""};
    const std::vector<bool> marks{false, false, false, true, false, false};
    for (int64_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dst.Text(i), texts[static_cast<size_t>(i)]);
        EXPECT_EQ(dst.Length(i), static_cast<int64_t>(texts[static_cast<size_t>(i)].size()));
        EXPECT_EQ(dst.Norm(i), norms[static_cast<size_t>(i)]);
        EXPECT_EQ(dst.Placeholder(i), marks[static_cast<size_t>(i)]);
    }
    // within one pane, down and up over itself
    dst.CopyLineFrom(dst, 1, 2, 3);
    EXPECT_EQ(dst.Text(2), "  abc  ");
    EXPECT_EQ(dst.Text(3), "xyz");
    EXPECT_EQ(dst.Text(4), "");
    dst.CopyLineFrom(dst, 2, 0, 3);
    EXPECT_EQ(dst.Text(0), "  abc  ");
    EXPECT_EQ(dst.Text(1), "xyz");
    EXPECT_EQ(dst.Text(2), "");
}

} // namespace
