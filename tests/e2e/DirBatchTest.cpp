// The batch comparison of two directory trees, run as users run it: kv41 DIR1/ DIR2/ REPORT.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "support/Process.h"
#include "support/TempDir.h"
#include "support/TreeBuilder.h"
#include "support/UserTexts.h"

namespace fs = std::filesystem;

namespace {

// Runs the built program as a separate process on two generated trees and compares the report it
// writes, mostly as a whole text. A test builds the trees and settings first, then runs the
// program, then reads the report. An existing report is left as it is, so whoever runs the program
// twice in one test must delete the report in between. Table cases share one routine that also
// proves that the trees stay unchanged.
constexpr int64_t kTime = 1600000000;
const std::string kNoDiff = usertext::NoDifferences;
const std::string kOnly = usertext::OnlyIn;
// The numbers 1 to 3 stand for a single kind of difference; the combinations 4 to 7 are spelled
// out in the test of the three options.
const std::string kSize = usertext::Difference(1);
const std::string kDate = usertext::Difference(2);
const std::string kAttr = usertext::Difference(3);

// Its own program directory (so that its KV.INI is the test's), two trees and a work directory.
class DirBatch : public ::testing::Test {
public:
    void SetUp() override {
        // Opens the way for a run under another user, who must pass through this directory and,
        // with 0777 below, create the report in the work directory.
        treebuilder::Chmod(tmp_.Path(), 0755);
        prog_ = tmp_.MakeDir("prog");
        work_ = tmp_.MakeDir("work");
        treebuilder::Chmod(work_, 0777);
        exe_ = prog_ + "/kv41";
        fs::copy_file(KV41_BIN, exe_);
        // The final "/" belongs to the value: the program refuses a directory given without it,
        // and file names are appended directly.
        t1_ = tmp_.MakeDir("trees/one") + "/";
        t2_ = tmp_.MakeDir("trees/two") + "/";
    }
    void Ini(const std::string& content) { tmp_.Write("prog/KV.INI", content); }
    // Empty trees, no settings and no report again.
    void Reset() {
        // The trees are made again under the same paths, so t1_ and t2_ stay valid. A missing
        // KV.INI or report does no harm, as the result of unlink is ignored.
        fs::remove_all(tmp_.File("trees"));
        ::unlink(tmp_.File("prog/KV.INI").c_str());
        ::unlink(ReportPath().c_str());
        tmp_.MakeDir("trees/one");
        tmp_.MakeDir("trees/two");
    }
    // A file of tree 1 or 2 with a fixed time, so that only what a case changes differs.
    std::string File(int tree, const std::string& rel, const std::string& bytes = "x",
                     int64_t mtime = kTime) {
        const std::string path =
            tmp_.Write(std::string(tree == 1 ? "trees/one/" : "trees/two/") + rel, bytes);
        // Has to come after the write, which itself sets the time to now.
        treebuilder::SetMtime(path, mtime);
        return path;
    }
    // Makes a pair equal in name, size and time, which the report passes over in silence.
    void Both(const std::string& rel, const std::string& bytes = "x") {
        File(1, rel, bytes);
        File(2, rel, bytes);
    }
    std::string Tree(int tree) const { return tree == 1 ? t1_ : t2_; }
    // asUser stays at -1 for a run as the current user; a test can pass the id of another one.
    ProcessResult Run(const std::string& a, const std::string& b, int asUser = -1) {
        return RunProcess({exe_, a, b, ReportPath()}, work_, 120, asUser);
    }
    ProcessResult Run() { return Run(t1_, t2_); }
    std::string ReportPath() const { return work_ + "/report.txt"; }
    std::string Report() const { return TempDir::Read(ReportPath()); }
    // The report of the two trees with this mask and these messages after the first heading.
    std::string Expected(const std::vector<std::string>& lines, const std::string& mask = "*.*") const {
        std::string s =
            "Korvane DateienVergleich V4.1\r\nVergleiche " + t1_ + mask + " mit " + t2_ + mask + "\r\n";
        for (const std::string& l : lines)
            s += l + "\r\n";
        return s;
    }
    // Covers the common parent of both trees; taken before and after a run, the two results must
    // be equal.
    std::string Snapshot() const { return treebuilder::Snapshot(tmp_.File("trees")); }

    TempDir tmp_;
    std::string prog_, work_, exe_, t1_, t2_;
};

// One row of a table. build fills the trees, while lines is a function because the expected text
// contains paths that exist only once the fixture is set up. A null mask stands for "*.*".
struct TreeCase {
    const char* what;
    const char* ini;
    std::function<void(DirBatch&)> build;
    std::function<std::vector<std::string>(const DirBatch&)> lines;
    const char* mask;
};

class DirBatchCases : public DirBatch {
public:
    // The order matters: the snapshot is taken after build, so it holds what the case made, and
    // before the run, so any change by the program shows. Expects an empty trees directory and no
    // report, which SetUp gives to the first case and Reset to later ones.
    void Check(const TreeCase& c) {
        SCOPED_TRACE(c.what);
        Ini(c.ini);
        c.build(*this);
        const std::string before = Snapshot();
        const ProcessResult r = Run();
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(Report(), Expected(c.lines(*this), c.mask ? c.mask : "*.*"));
        EXPECT_EQ(Snapshot(), before) << "the trees are not changed";
    }
};

// The report names a directory by its full path with a final "/", so a rel that is not empty has
// to end in one.
std::string Dir(const DirBatch& b, int tree, const std::string& rel = "") {
    return b.Tree(tree) + rel;
}

} // namespace

TEST_F(DirBatchCases, ByNameFindsMissingFilesAndEachKindOfDifference) {
    Check({"by name, nested", "",
           [](DirBatch& b) {
               b.Both("same");
               b.File(1, "only1");
               b.File(2, "A");
               b.File(1, "size", "1");
               b.File(2, "size", "12");
               b.File(1, "date", "x", kTime);
               b.File(2, "date", "x", kTime + 60);
               b.Both("attr");
               treebuilder::Chmod(b.Tree(2) + "attr", 0444);
               b.Both("sub/f");
               b.File(2, "sub/inner/g");
               b.File(1, "sub/inner/h");
           },
           [](const DirBatch& b) {
               // Lines come in name order, and the equal pair "same" has none. Sub-directories
               // follow, each after a blank line and a heading of its own. /sub has a heading with
               // nothing below it: the "no differences" text appears only when the whole report
               // has found none.
               return std::vector<std::string>{
                   "A" + kOnly + Dir(b, 2),
                   kAttr + ": attr",
                   kDate + ": date",
                   "only1" + kOnly + Dir(b, 1),
                   kSize + ": size",
                   "",
                   "Vergleiche /sub mit /sub",
                   "",
                   "Vergleiche /sub/inner mit /sub/inner",
                   "g" + kOnly + Dir(b, 2, "sub/inner/"),
                   "h" + kOnly + Dir(b, 1, "sub/inner/"),
               };
           },
           nullptr});
}

TEST_F(DirBatchCases, ByPositionPairsFilesInOrder) {
    Check({"by position", "[DirCompareSettings]\r\nFileName=0\r\n",
           [](DirBatch& b) {
               // Pairs by place, not by name: a with a differs in size (1 byte against 2), b with
               // c is equal in size and time and so stays silent, and d has no partner left.
               b.File(1, "a", "1");
               b.File(2, "a", "22");
               b.File(1, "b");
               b.File(2, "c");
               b.File(2, "d");
           },
           [](const DirBatch& b) {
               return std::vector<std::string>{"Zeile 2 a mit a:" + kSize, "d" + kOnly + Dir(b, 2)};
           },
           nullptr});
}

TEST_F(DirBatch, EachCombinationOfTheThreeOptionsComparesOnlyWhatItNames) {
    // Four pairs: s differs only in size, d only in time, a only in attributes, and all in
    // everything. Each option thus has one file that it alone can report.
    File(1, "s", "1");
    File(2, "s", "22");
    File(1, "d", "x", kTime);
    File(2, "d", "x", kTime + 10);
    File(1, "a");
    File(2, "a");
    treebuilder::Chmod(Tree(2) + "a", 0444);
    File(1, "all", "1", kTime);
    File(2, "all", "22", kTime + 10);
    treebuilder::Chmod(Tree(2) + "all", 0444);
    // Indexed by the code worked out below. The literals are split after \x9F because a hex escape
    // takes in all hex digits that follow, and the "e" of "Größe" is one.
    const std::string all[8] = {
        "",
        kSize,
        kDate,
        kAttr,
        "Gr\xC3\xB6\xC3\x9F"
        "e und Datum/Zeit letzte \xC3\x84nderung sind ungleich",
        "Gr\xC3\xB6\xC3\x9F"
        "e und Attribute sind ungleich",
        "Datum/Zeit letzte \xC3\x84nderung und Attribute sind ungleich",
        "Gr\xC3\xB6\xC3\x9F"
        "e, Datum/Zeit letzte \xC3\x84nderung und Attribute sind ungleich",
    };
    for (int size = 0; size <= 1; ++size)
        for (int date = 0; date <= 1; ++date)
            for (int attr = 0; attr <= 1; ++attr) {
                SCOPED_TRACE(std::to_string(size) + std::to_string(date) + std::to_string(attr));
                Ini("[DirCompareSettings]\r\nFileSize=" + std::to_string(size) + "\r\nFileModified=" +
                    std::to_string(date) + "\r\nFileAttributes=" + std::to_string(attr) + "\r\n");
                ::unlink(ReportPath().c_str());
                // Works only because the report of the round before was just deleted; otherwise
                // the old text would be read again.
                ASSERT_EQ(Run().exitCode, 0);
                // The largest combination is tested first, since size && date also holds when all
                // three are set. With size 1, date 0, attr 1 the code is 5, and the report has the
                // lines for a, all and s.
                const int code = size && date && attr ? 7
                                 : date && attr       ? 6
                                 : size && attr       ? 5
                                 : size && date       ? 4
                                 : attr               ? 3
                                 : date               ? 2
                                 : size               ? 1
                                                      : 0;
                std::vector<std::string> lines;
                if (attr) lines.push_back(kAttr + ": a");
                if (code) lines.push_back(all[code] + ": all");
                if (date) lines.push_back(kDate + ": d");
                if (size) lines.push_back(kSize + ": s");
                // With all three options off the files still differ on disk, yet the report says
                // there are no differences.
                if (lines.empty()) lines.push_back(kNoDiff);
                EXPECT_EQ(Report(), Expected(lines));
            }
}

TEST_F(DirBatchCases, DirectoriesOnOneSideEmptyDirectoriesAndMasks) {
    const TreeCase cases[] = {
        {"a directory only in tree 2", "",
         [](DirBatch& b) {
             // An equal pair, there only so that both trees have /sub; it adds a heading but no
             // message.
             b.Both("sub/f");
             b.File(2, "zzz/g");
         },
         [](const DirBatch& b) {
             return std::vector<std::string>{"", "Vergleiche /sub mit /sub",
                                             "Kein vergleichbares Verzeichnis gefunden f\xC3\xBCr " +
                                                 Dir(b, 2, "zzz/")};
         },
         nullptr},
        {"empty trees", "", [](DirBatch&) {},
         [](const DirBatch&) { return std::vector<std::string>{kNoDiff}; }, nullptr},
        {"empty sub-directories on both sides", "",
         [](DirBatch& b) {
             b.tmp_.MakeDir("trees/one/empty");
             b.tmp_.MakeDir("trees/two/empty");
         },
         [](const DirBatch&) {
             return std::vector<std::string>{"", "Vergleiche /empty mit /empty", kNoDiff};
         },
         nullptr},
        {"a mask from the settings: directories come as header rows", "[Settings]\r\nSearchpath=*.txt\r\n",
         [](DirBatch& b) {
             // The mask hides the size difference of b.dat. sub exists in tree 1 alone, so one
             // message for the directory stands in place of its files, and c.txt is not named
             // although it matches.
             b.Both("a.txt");
             b.File(1, "b.dat", "1");
             b.File(2, "b.dat", "22");
             b.File(1, "sub/c.txt");
             b.File(1, "sub/d.dat");
         },
         [](const DirBatch& b) {
             // The files of sub come under a row of their own; tree 2 has no directory to pair it with.
             return std::vector<std::string>{"Kein vergleichbares Verzeichnis gefunden f\xC3\xBCr " +
                                             Dir(b, 1, "sub/")};
         },
         "*.txt"},
        {"without sub-folders", "[Settings]\r\nSubfolders=0\r\n",
         [](DirBatch& b) {
             // sub exists on both sides and still gets its heading, but the unpaired files in it
             // are not looked at.
             b.Both("a");
             b.File(1, "sub/only1");
             b.File(2, "sub/only2");
         },
         [](const DirBatch&) {
             return std::vector<std::string>{"", "Vergleiche /sub mit /sub", kNoDiff};
         },
         nullptr},
        {"hidden entries left out", "[Settings]\r\nHidden=0\r\n",
         [](DirBatch& b) {
             b.Both("a");
             b.File(1, ".only1");
         },
         [](const DirBatch&) { return std::vector<std::string>{kNoDiff}; }, nullptr},
    };
    for (const TreeCase& c : cases) {
        // SetUp runs once for the test, not for each case, so files, settings and report of the
        // case before have to go.
        Reset();
        Check(c);
    }
}

TEST_F(DirBatch, UnusableParametersLeaveAnEmptyReport) {
    Both("a");
    struct Case {
        std::string a, b;
    };
    // Each parameter is tried with a missing final "/" and with a directory that does not exist;
    // apart from the first case, the other one is usable.
    const Case cases[] = {
        {t1_.substr(0, t1_.size() - 1), t2_.substr(0, t2_.size() - 1)}, // no final "/"
        {t1_, t2_.substr(0, t2_.size() - 1)},
        {tmp_.File("missing") + "/", t2_},
        {t1_, tmp_.File("missing") + "/"},
    };
    for (const Case& c : cases) {
        ::unlink(ReportPath().c_str());
        // The report was deleted just before, so the file found afterwards comes from this run: it
        // is created even though the program ends with an error.
        const ProcessResult r = Run(c.a, c.b);
        EXPECT_NE(r.exitCode, 0) << c.a << " " << c.b;
        EXPECT_TRUE(TempDir::Exists(ReportPath()));
        EXPECT_EQ(Report(), "") << c.a << " " << c.b;
    }
}

TEST_F(DirBatch, AnExistingReportStaysAsItIs) {
    Both("a");
    tmp_.Write("work/report.txt", "old");
    // The trees are usable here, so only the existing file can keep the report from being written.
    Run();
    EXPECT_EQ(Report(), "old");
}

TEST_F(DirBatch, RelativeTreesAreTakenInTheWorkingDirectory) {
    File(1, "a", "1");
    File(2, "a", "22");
    // The working directory is the parent of trees and work, so all three relative names lead to
    // the fixture's own paths. Expected still uses t1_ and t2_: the heading shows full paths.
    const ProcessResult r =
        RunProcess({exe_, "trees/one/", "trees/two/", "work/report.txt"}, tmp_.Path(), 60);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Report(), Expected({kSize + ": a"}));
}

// Trees no one would make on purpose: each is compared without a crash or a hang, and nothing on the
// disk changes.
TEST_F(DirBatch, HostileTreesAreComparedSafely) {
    // A link to an ancestor, a FIFO and a socket in both trees.
    for (int tree = 1; tree <= 2; ++tree) {
        // A link's target is resolved from the directory it lies in, so "up" leads to the
        // directory holding both trees and "self" back into its own tree. Following either would
        // never come to an end.
        treebuilder::MakeSymlink("..", Tree(tree) + "up");
        treebuilder::MakeSymlink(".", Tree(tree) + "self");
        treebuilder::MakeFifo(Tree(tree) + "fifo");
        treebuilder::MakeSocket(Tree(tree) + "sock");
        // Without a common time the two sides could differ by date.
        for (const char* p : {"fifo", "sock"})
            treebuilder::SetMtime(Tree(tree) + p, kTime);
    }
    // Names that could pass for separators or fields: every one pairs with itself.
    const std::vector<std::string> names = {"a*b",    "q?",       "\xC2\xA7", "\xA7", "back\\slash",
                                            "  lead", "\xFF\xFE", " *x",      "x  *"};
    // \xA7 alone and \xFF\xFE are not valid UTF-8, so names have to be matched as plain bytes. The
    // leading and trailing spaces must survive too.
    for (const std::string& n : names)
        Both("w/" + n);
    // The first of two files without a partner; its line break appears unchanged in the report.
    File(1, "w/new\nline");
    // A path of 4,000 bytes and a tree 200 levels deep.
    std::string longDir;
    // 19 names of 200 letters, each with its "/", make 3819 bytes below the tree. A single name
    // stays under the usual limit of 255 bytes.
    for (int i = 0; i < 19; ++i)
        longDir += std::string(200, static_cast<char>('a' + i)) + "/";
    Both(longDir + "end");
    File(1, longDir + "only1");
    std::string deep;
    for (int i = 0; i < 200; ++i)
        deep += "d/";
    Both(deep + "bottom");
    // A sparse file of 5 GiB against a small one.
    treebuilder::MakeSparse(Tree(1) + "big", int64_t{5} << 30);
    // With equal times only the size differs; otherwise the report would give a combined message
    // and the search for ": big" below would miss it.
    treebuilder::SetMtime(Tree(1) + "big", kTime);
    File(2, "big");

    const std::string before = Snapshot();
    const ProcessResult r = Run();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Snapshot(), before);
    const std::string report = Report();
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    ASSERT_EQ(report.rfind("Korvane DateienVergleich V4.1\r\n", 0), 0u);
    // The line ends on both sides make the search match a whole line, not part of a longer one.
    EXPECT_NE(report.find("\r\n" + kSize + ": big\r\n"), std::string::npos);
    EXPECT_NE(report.find("\r\nonly1" + kOnly + Tree(1) + longDir + "\r\n"), std::string::npos)
        << "the long path is kept whole";
    EXPECT_NE(report.find("\r\nnew\nline" + kOnly + Tree(1) + "w/\r\n"), std::string::npos);
    EXPECT_EQ(report.find("Fehler"), std::string::npos);
    // Nothing else differs: no odd name lost its partner, and the links were not followed.
    size_t only = 0;
    // The two expected hits are only1 at the end of the long path and the name with the line
    // break.
    for (size_t p = report.find(kOnly); p != std::string::npos; p = report.find(kOnly, p + 1))
        ++only;
    EXPECT_EQ(only, 2u) << report;
    EXPECT_EQ(report.find("/up/"), std::string::npos);
}

// Deeper than a path may be long: both trees are compared to their bottom.
TEST_F(DirBatch, TreesDeeperThanAPathMayBeLongAreComparedWhole) {
    // Each level takes at least a one-letter name and a "/", so 2600 levels need 5200 bytes or
    // more, beyond the 4096 of PATH_MAX on Linux. The files at the bottom have 1 and 2 bytes, so
    // their message proves that the descent reached the end on both sides.
    constexpr int kLevels = 2600;
    treebuilder::MakeChain(Tree(1), kLevels, "bottom", "x", kTime);
    treebuilder::MakeChain(Tree(2), kLevels, "bottom", "yy", kTime);
    const ProcessResult r = Run();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string report = Report();
    EXPECT_NE(report.find("\r\n" + kSize + ": bottom\r\n"), std::string::npos) << report.substr(0, 400);
    EXPECT_EQ(report.find(kNoDiff), std::string::npos);
}

TEST_F(DirBatch, AnUnreadableSubDirectoryIsListedButNotEntered) {
    // Negative when there is no other user to switch to; the run then uses the current one.
    const int uid = UnprivilegedUid();
    Both("closed/secret");
    Both("open/f");
    // Everything except closed in tree 1 is opened to the other user, so that this one directory
    // is the only obstacle.
    for (const std::string& d :
         {tmp_.File("trees"), Tree(1), Tree(2), Tree(2) + "closed", Tree(2) + "open", Tree(1) + "open"})
        treebuilder::Chmod(d, 0755);
    // Searchable but not readable: for the owner, and (with no rights for others) for anyone else.
    treebuilder::Chmod(Tree(1) + "closed", 0300);
    // Some users, such as root, can read a directory whatever its mode. With nobody to switch to,
    // the case cannot be produced and is skipped.
    if (uid < 0 && ::access((Tree(1) + "closed").c_str(), R_OK) == 0)
        GTEST_SKIP() << "this user can read any directory, and no other user is at hand";
    const std::string before = Snapshot();
    const ProcessResult r = Run(t1_, t2_, uid);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // named on standard error; the report stays as it was
    EXPECT_EQ(r.err, "kv41: Verzeichnis " + Tree(1) + "closed/ kann nicht gelesen werden\n");
    EXPECT_EQ(Snapshot(), before);
    // secret exists in both trees, but the directory in tree 1 gives no entries, so the file
    // counts as found only in tree 2. The comparison then goes on with /open, and the exit code is
    // still 0.
    EXPECT_EQ(Report(), Expected({"", "Vergleiche /closed mit /closed",
                                  "secret" + kOnly + Tree(2) + "closed/", "", "Vergleiche /open mit /open"}));
}
