/*
 * Runs copies and moves of real files in a temporary folder and checks the result code together
 * with what is left on disk. The parameterised tests go through Transfer, so one body states the
 * rules that both operations share, and GetParam decides whether the source should still be there.
 * Names lists the target folder afterwards to reveal leftovers, and StatOf compares time and mode.
 * The plain tests at the end cover behaviour that belongs to only one of the two operations.
 */
#include "platform/core/FileTransfer.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include "support/TempDir.h"
#include "support/TreeBuilder.h"

namespace {

using filetransfer::Faults;
using filetransfer::Result;

// The names in a folder, to see that no temporary copy was left behind.
std::vector<std::string> Names(const std::string& dir) {
    // readdir gives no fixed order, so the names are sorted before they are compared. A folder
    // that cannot be opened gives an empty list.
    std::vector<std::string> out;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") out.push_back(n);
    }
    ::closedir(d);
    std::sort(out.begin(), out.end());
    return out;
}

struct Stat {
    int64_t mtime = 0;
    long mtimeNs = 0;
    mode_t mode = 0;
};
Stat StatOf(const std::string& path) {
    struct stat st {};
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
    // stand in a function that returns one.
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    // The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky,
    // so the mode compares directly with a value such as 0640.
    return {st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_mode & 07777};
}

enum class Op { Copy, Move };
Result Transfer(Op op, const std::string& src, const std::string& dst, bool replace, const Faults& f = {}) {
    return op == Op::Copy ? filetransfer::CopyFile(src, dst, replace, f)
                          : filetransfer::MoveFile(src, dst, replace, f);
}

class FileTransferTest : public ::testing::TestWithParam<Op> {};

TEST_P(FileTransferTest, IntoAnEmptyPlaceKeepsTimeModeAndBytes) {
    TempDir t;
    // The length is given because the text holds a zero byte; without it the string would end
    // after "x".
    const std::string src = t.Write("a/f.txt", std::string("x\0y\r\n", 5));
    t.MakeDir("b");
    treebuilder::Chmod(src, 0640);
    // Half a second on top of the whole ones shows a transfer that restores the time in full
    // seconds only.
    treebuilder::SetMtime(src, 1700000000, 500000000);
    // Taken before the transfer, since a move leaves no source to ask.
    const Stat before = StatOf(src);
    const std::string dst = t.File("b/f.txt");
    ASSERT_EQ(Transfer(GetParam(), src, dst, false), Result::Ok);
    EXPECT_EQ(TempDir::Read(dst), std::string("x\0y\r\n", 5));
    const Stat after = StatOf(dst);
    EXPECT_EQ(after.mtime, before.mtime);
    EXPECT_EQ(after.mtimeNs, before.mtimeNs);
    EXPECT_EQ(after.mode, 0640u);
    EXPECT_EQ(TempDir::Exists(src), GetParam() == Op::Copy);
    EXPECT_EQ(Names(t.File("b")), std::vector<std::string>{"f.txt"});
}

TEST_P(FileTransferTest, OntoItselfIsRefusedAndNothingChanges) {
    TempDir t;
    const std::string src = t.Write("a/f.txt", "keep");
    t.MakeDir("link");
    ::rmdir(t.File("link").c_str());
    treebuilder::MakeSymlink(t.File("a"), t.File("link"));
    // A hard link has another path but the same inode, so comparing names or resolved paths would
    // not find it out.
    ASSERT_EQ(::link(src.c_str(), t.File("a/hard.txt").c_str()), 0);
    // the same name, the same file through a linked folder, and a second hard link of it
    for (const std::string& dst : {src, t.File("link/f.txt"), t.File("a/hard.txt")}) {
        for (bool replace : {false, true}) {
            // SameFile comes before the question of replacing: the answer is the same with replace
            // off, although the target exists.
            EXPECT_EQ(Transfer(GetParam(), src, dst, replace), Result::SameFile) << dst;
            EXPECT_EQ(TempDir::Read(src), "keep");
        }
    }
    EXPECT_EQ(Names(t.File("a")), (std::vector<std::string>{"f.txt", "hard.txt"}));
}

TEST_P(FileTransferTest, AnExistingTargetIsReplacedOnlyWhenAsked) {
    TempDir t;
    const std::string src = t.Write("a/f.txt", "new");
    const std::string dst = t.Write("b/f.txt", "old");
    // The refused attempt must leave the source in place as well, as the next call uses it again.
    EXPECT_EQ(Transfer(GetParam(), src, dst, false), Result::TargetExists);
    EXPECT_EQ(TempDir::Read(dst), "old");
    ASSERT_EQ(Transfer(GetParam(), src, dst, true), Result::Ok);
    EXPECT_EQ(TempDir::Read(dst), "new");
    EXPECT_EQ(TempDir::Exists(src), GetParam() == Op::Copy);
    EXPECT_EQ(Names(t.File("b")), std::vector<std::string>{"f.txt"});
}

TEST_P(FileTransferTest, ATargetThatIsNoRegularFileCannotBeReplaced) {
    TempDir t;
    const std::string src = t.Write("a/f.txt", "new");
    t.MakeDir("b/f.txt");
    // The file inside makes the folder non-empty, and its text shows afterwards that nothing was
    // cleared away.
    t.Write("b/f.txt/inside", "kept");
    treebuilder::MakeFifo(t.File("b/fifo"));
    // Nothing here creates "elsewhere", so the link dangles: stat would report no target at all,
    // and only a look at the link itself finds the name taken.
    treebuilder::MakeSymlink(t.File("elsewhere"), t.File("b/link"));
    for (const char* name : {"b/f.txt", "b/fifo", "b/link"}) {
        EXPECT_EQ(Transfer(GetParam(), src, t.File(name), true), Result::CannotReplace) << name;
        EXPECT_EQ(TempDir::Read(src), "new");
    }
    EXPECT_EQ(TempDir::Read(t.File("b/f.txt/inside")), "kept");
}

TEST_P(FileTransferTest, AFailureAfterTheQuestionLeavesSourceAndOldTargetWhole) {
    TempDir t;
    const std::string src = t.Write("a/f.txt", "new");
    const std::string dst = t.Write("b/f.txt", "old");
    // a move within one file system writes nothing, so only its rename can fail
    std::vector<Faults> faults{Faults{false, true}};
    // The first flag makes the writing fail, the second the rename; a copy has to survive both.
    if (GetParam() == Op::Copy) faults.push_back(Faults{true, false});
    for (const Faults& f : faults) {
        EXPECT_EQ(Transfer(GetParam(), src, dst, true, f), Result::Failed);
        EXPECT_EQ(TempDir::Read(src), "new");
        EXPECT_EQ(TempDir::Read(dst), "old");
        // A temporary copy that outlived the failure would show up as a second name.
        EXPECT_EQ(Names(t.File("b")), std::vector<std::string>{"f.txt"});
    }
}

// The generated suffix ends the test name, as in
// Both/FileTransferTest.OntoItselfIsRefusedAndNothingChanges/Move.
INSTANTIATE_TEST_SUITE_P(Both, FileTransferTest, ::testing::Values(Op::Copy, Op::Move),
                         [](const auto& info) { return info.param == Op::Copy ? "Copy" : "Move"; });

TEST(FileTransfer, ACopyNeverOpensAFifoAndLeavesNothing) {
    TempDir t;
    treebuilder::MakeFifo(t.File("fifo"));
    t.MakeDir("b");
    // Opening a FIFO for reading normally blocks until a writer comes, so a copy that tried it
    // would hang here instead of failing.
    EXPECT_EQ(filetransfer::CopyFile(t.File("fifo"), t.File("b/fifo"), false), Result::Failed);
    EXPECT_TRUE(Names(t.File("b")).empty());
}

TEST(FileTransfer, AMoveOfALinkMovesTheLink) {
    TempDir t;
    const std::string target = t.Write("target.txt", "t");
    treebuilder::MakeSymlink(target, t.File("l"));
    ASSERT_EQ(filetransfer::MoveFile(t.File("l"), t.File("m"), false), Result::Ok);
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and report a regular file.
    ASSERT_EQ(::lstat(t.File("m").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(TempDir::Read(target), "t");
}

TEST(FileTransfer, ACopyIntoAFolderThatRefusesWritingFails) {
    // Root is not held back by permission bits, so the copy has to run as another user, and only
    // root can switch to one.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to drop to an unprivileged user";
    TempDir t;
    const std::string src = t.Write("a/f.txt", "x");
    treebuilder::Chmod(t.File("a"), 0755);
    treebuilder::Chmod(src, 0644);
    t.MakeDir("b");
    // Mode 0555 lets the folder be entered and listed, but no name can be created in it.
    treebuilder::Chmod(t.File("b"), 0555);
    treebuilder::Chmod(t.Path(), 0755);
    const std::string dst = t.File("b/f.txt");
    // The outcome travels back as a number: 0 only if the copy failed and left no target.
    const int rc = treebuilder::RunAsNobody(
        [&] { return filetransfer::CopyFile(src, dst, false) == Result::Failed && !TempDir::Exists(dst) ? 0 : 1; });
    EXPECT_EQ(rc, 0);
}

} // namespace
