/*
 * These tests save files through kvsave in temporary directories and then look at what is on disk:
 * content, permission bits, inode, link count and the number of entries left behind. The content
 * comes from a writer that pushes pieces into a sink and returns whether it succeeded; a false
 * return must leave the old state untouched. Cases that hang on permissions run as an ordinary
 * user, because root passes the checks they are about. They are skipped where that switch is not
 * possible.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/AtomicSave.h"
#include "support/TempDir.h"
#include "support/TreeBuilder.h"

namespace {

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky. The
// zeroed structure makes a failed stat read as mode 0, which matches none of the modes expected
// here.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(AtomicSave, AFailedWriteLeavesTheOldFileWhole) {
    TempDir t;
    const std::string path = t.Write("a.txt", "old content\r\n");
    ::chmod(path.c_str(), 0640);
    // The writer fails after it has already delivered some bytes, the harder case: "partial" must
    // not reach the file.
    const bool ok = kvsave::ReplaceFile(path, [](const kvsave::Sink& sink) {
        sink("partial");
        return false;
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(TempDir::Read(path), "old content\r\n");
    EXPECT_EQ(ModeOf(path), mode_t{0640});
    // no temporary file is left beside it
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(t.Path()), std::filesystem::directory_iterator()),
        1);
}

// Saving through a link must write to the file behind it. Renaming a new file over the link's own
// name would turn the link into a regular file and leave real.txt old.
TEST(AtomicSave, ReplacesTheTargetOfALinkAndKeepsItsMode) {
    TempDir t;
    const std::string target = t.Write("real.txt", "old");
    const std::string link = t.File("link.txt");
    ::chmod(target.c_str(), 0604);
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    EXPECT_TRUE(kvsave::ReplaceFile(link, [](const kvsave::Sink& sink) { return sink("new\r\n"); }));
    EXPECT_EQ(TempDir::Read(target), "new\r\n");
    // 0604 is an unusual mode, so it is unlikely to come out right by default; it has to be
    // carried over from the old file.
    EXPECT_EQ(ModeOf(target), mode_t{0604});
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // a directory, or a file in a missing directory, cannot be replaced
    EXPECT_FALSE(kvsave::ReplaceFile(t.Path(), [](const kvsave::Sink&) { return true; }));
    EXPECT_FALSE(kvsave::ReplaceFile(t.File("no/such"), [](const kvsave::Sink&) { return true; }));
}

} // namespace

namespace {

// Tells a rewrite in place from a replacement: a new file renamed over the old one has another
// inode, and its link count starts again at 1.
struct FileId {
    ino_t inode = 0;
    mode_t mode = 0;
    nlink_t links = 0;
    bool operator==(const FileId&) const = default;
};

FileId IdOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return {st.st_ino, st.st_mode & 07777, st.st_nlink};
}

// Runs body with the rights of an ordinary user: as nobody when the tests run as root, else as the
// user running them. Its exit code; -1 when those rights cannot be had.
int AsOrdinaryUser(const std::function<int()>& body) {
    return ::geteuid() == 0 ? treebuilder::RunAsNobody(body) : body();
}

// The result is 1 or 0 as an int because it travels as an exit code; a negative value stays free
// for the case that the user could not be switched.
int Saved(const std::string& path, const std::string& content) {
    return kvsave::ReplaceFile(path, kvsave::Bytes(content)) ? 1 : 0;
}

TEST(AtomicSave, AWriteProtectedFileIsNotReplacedEvenWhereTheFolderAllowsIt) {
    TempDir t;
    // With 0777 the ordinary user could rename a new file over the old one. So the refusal has to
    // come from the file's own 0444, which a rename does not look at.
    treebuilder::Chmod(t.Path(), 0777);
    const std::string path = t.Write("ro.txt", "protected\r\n");
    treebuilder::Chmod(path, 0444);
    const FileId before = IdOf(path);
    const int rc = AsOrdinaryUser([&] { return Saved(path, "new\r\n"); });
    if (rc < 0) GTEST_SKIP() << "cannot switch to an unprivileged user here";
    EXPECT_EQ(rc, 0) << "the save went through";
    EXPECT_EQ(TempDir::Read(path), "protected\r\n");
    EXPECT_EQ(IdOf(path), before);
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(t.Path()), std::filesystem::directory_iterator()),
        1);
}

TEST(AtomicSave, AWritableFileInALockedFolderIsRewrittenInPlace) {
    TempDir t;
    treebuilder::Chmod(t.Path(), 0755);
    const std::string dir = t.MakeDir("locked");
    // The old content is 29 bytes and the new one 7, so a rewrite that did not cut the file would
    // leave the old tail behind "short".
    const std::string path = t.Write("locked/a.txt", "a rather longer old content\r\n");
    // A second hard link shows whether the same inode is written: b.txt must show the new text as
    // well, and the link count must stay 2.
    ASSERT_EQ(::link(path.c_str(), t.File("locked/b.txt").c_str()), 0);
    // Under root the file belongs to root and the save runs as nobody, who needs the write bit for
    // others; otherwise the runner owns the file and 0644 is enough.
    treebuilder::Chmod(path, ::geteuid() == 0 ? 0666 : 0644);
    // Locked last, since the files above could not be created in a folder with 0555.
    treebuilder::Chmod(dir, 0555);
    const FileId before = IdOf(path);

    int rc = AsOrdinaryUser([&] { return Saved(path, "short\r\n"); });
    if (rc < 0) GTEST_SKIP() << "cannot switch to an unprivileged user here";
    EXPECT_EQ(rc, 1) << "the save failed";
    EXPECT_EQ(TempDir::Read(path), "short\r\n");
    EXPECT_EQ(TempDir::Read(t.File("locked/b.txt")), "short\r\n");
    EXPECT_EQ(IdOf(path), before);

    // a writer that fails changes nothing; nor does a save that may only replace whole files
    rc = AsOrdinaryUser([&] {
        const bool failed = !kvsave::ReplaceFile(path, [](const kvsave::Sink& sink) {
            sink("part");
            return false;
        });
        const bool refused = !kvsave::ReplaceFile(path, kvsave::Bytes("whole\r\n"), {false});
        // Here 0 means that both saves were refused, the reverse of Saved, where 1 means success.
        return failed && refused ? 0 : 1;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(TempDir::Read(path), "short\r\n");
}

TEST(AtomicSave, ANewFileNeverReplacesOne) {
    TempDir t;
    const std::string path = t.File("report.txt");
    EXPECT_TRUE(kvsave::CreateNewFile(path, kvsave::Bytes("first\r\n")));
    EXPECT_EQ(TempDir::Read(path), "first\r\n");
    EXPECT_FALSE(kvsave::CreateNewFile(path, kvsave::Bytes("second\r\n")));
    EXPECT_EQ(TempDir::Read(path), "first\r\n");
    // a file that appears under the name while the new one is written is kept
    const std::string other = t.File("other.txt");
    EXPECT_FALSE(kvsave::CreateNewFile(other, [&](const kvsave::Sink& sink) {
        // The writer itself puts the rival file there, so a check made only before writing would
        // miss it. The name has to be claimed at the end without overwriting.
        t.Write("other.txt", "theirs");
        return sink("ours");
    }));
    EXPECT_EQ(TempDir::Read(other), "theirs");
    // a failed writer leaves no file at all
    EXPECT_FALSE(kvsave::CreateNewFile(t.File("none.txt"), [](const kvsave::Sink& sink) {
        sink("half");
        return false;
    }));
    // Just report.txt and other.txt remain; a third entry would be a temporary file left by one of
    // the refused calls.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(t.Path()), std::filesystem::directory_iterator()),
        2);
}

TEST(AtomicSave, ANameIsClearedForANewFileOnlyWhenItMayBe) {
    TempDir t;
    treebuilder::Chmod(t.Path(), 0777);
    const std::string unreadable = t.Write("unreadable.txt", "old");
    // Mode 0222 can be written but not read: the right to replace a file hangs on writing, so this
    // one may be cleared.
    treebuilder::Chmod(unreadable, 0222);
    const std::string locked = t.Write("locked.txt", "keep");
    treebuilder::Chmod(locked, 0444);
    treebuilder::MakeSymlink(t.File("nowhere"), t.File("dangling.txt"));
    t.MakeDir("dir.txt");
    // cleared is the expected return value, stays whether something is still found under the name
    // afterwards. Both are needed: in the missing folder nothing is cleared, yet nothing is there
    // either.
    struct Case {
        std::string name;
        bool cleared;
        bool stays;
    };
    const Case cases[] = {
        {"free.txt", true, false},     {"unreadable.txt", true, false}, {"locked.txt", false, true},
        {"dangling.txt", false, true}, {"dir.txt", false, true},        {"missing/report.txt", false, false},
    };
    for (const Case& c : cases) {
        const std::string path = t.File(c.name);
        const int rc = AsOrdinaryUser([&] { return kvsave::ClearForNewFile(path) ? 1 : 0; });
        if (rc < 0) GTEST_SKIP() << "cannot switch to an unprivileged user here";
        EXPECT_EQ(rc == 1, c.cleared) << c.name;
        struct stat st {};
        // lstat looks at the link itself; stat would follow dangling.txt to nothing and report it
        // as gone.
        EXPECT_EQ(::lstat(path.c_str(), &st) == 0, c.stays) << c.name;
    }
    EXPECT_EQ(TempDir::Read(locked), "keep");
}

} // namespace
