#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/AtomicSave.h"
#include "platform/core/FilePlacing.h"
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

// Sets an environment variable for the time of a test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

size_t EntriesIn(const std::string& dir) {
    return static_cast<size_t>(
        std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()));
}

// Runs body in a child process that is killed by SIGKILL once body has called the given signal
// function; true when it was killed there.
bool KilledAtSignal(const std::function<void(const std::function<void()>& signal)>& body) {
    int pipefd[2];
    if (::pipe(pipefd) != 0) return false;
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        ::close(pipefd[0]);
        body([&] {
            const char c = 1;
            if (::write(pipefd[1], &c, 1) != 1) ::_exit(3);
            for (;;)
                ::pause();
        });
        ::_exit(2);
    }
    ::close(pipefd[1]);
    char c = 0;
    const bool reached = ::read(pipefd[0], &c, 1) == 1;
    ::close(pipefd[0]);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return reached && WIFSIGNALED(status);
}

TEST(AtomicSave, ARewriteInPlaceKilledHalfWayLeavesTheOldContentInTheCache) {
    TempDir t;
    const std::string path = t.Write("a.txt", std::string(300000, 'o'));
    const std::string other = t.File("b.txt");
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
    const std::string cache = t.MakeDir("cache");
    ScopedEnv env("XDG_CACHE_HOME", cache);
    const FileId before = IdOf(path);
    ASSERT_TRUE(KilledAtSignal([&](const std::function<void()>& signal) {
        kvsave::ReplaceOptions options;
        options.midRewrite = signal;
        kvsave::ReplaceFile(path, kvsave::Bytes(std::string(200000, 'n')), options);
    }));
    // a file with two names is rewritten in place, and so was half way
    EXPECT_EQ(IdOf(path), before);
    const std::string half = TempDir::Read(path);
    EXPECT_EQ(half.substr(0, 100000), std::string(100000, 'n'));
    EXPECT_EQ(half.substr(100000), std::string(200000, 'o'));
    struct stat st {};
    ASSERT_EQ(::stat((cache + "/kv41").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // the next start names where the old content lies, once
    const std::vector<kvsave::LeftOldVersion> left = kvsave::LeftOldVersions();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].original, path);
    EXPECT_EQ(TempDir::Read(left[0].copy), std::string(300000, 'o'));
    kvsave::ForgetLeftOldVersion(left[0]);
    EXPECT_TRUE(kvsave::LeftOldVersions().empty());
    EXPECT_TRUE(TempDir::Exists(left[0].copy));

    // a save that completes keeps every name on one file and leaves nothing in the cache
    const std::string kept = left[0].copy;
    ::unlink(kept.c_str());
    EXPECT_TRUE(kvsave::ReplaceFile(path, kvsave::Bytes("new\r\n")));
    EXPECT_EQ(TempDir::Read(other), "new\r\n");
    EXPECT_EQ(IdOf(path).inode, before.inode);
    EXPECT_EQ(EntriesIn(cache + "/kv41"), 0u);
}

TEST(AtomicSave, AKilledSaveLeavesNoFileBehindAndLongNamesWork) {
    TempDir t;
    // names up to the longest a name may be
    for (const size_t length : {size_t{243}, size_t{250}, size_t{255}}) {
        const std::string name = std::string(length - 4, 'r') + ".txt";
        const std::string path = t.File(name);
        EXPECT_TRUE(kvsave::CreateNewFile(path, kvsave::Bytes("created\r\n"))) << length;
        EXPECT_TRUE(kvsave::ReplaceFile(path, kvsave::Bytes("replaced\r\n"))) << length;
        EXPECT_EQ(TempDir::Read(path), "replaced\r\n");
        EXPECT_TRUE(kvsave::ClearForNewFile(path)) << length;
    }
    EXPECT_EQ(EntriesIn(t.Path()), 0u);

    // killed while the new content is written, a save and a new file leave no trace
    const std::string path = t.Write("k.txt", "old\r\n");
    for (const bool replace : {true, false}) {
        const std::string target = replace ? path : t.File("new.txt");
        ASSERT_TRUE(KilledAtSignal([&](const std::function<void()>& signal) {
            const kvsave::Writer writer = [&](const kvsave::Sink& sink) {
                sink(std::string(1 << 21, 'x'));
                signal();
                return true;
            };
            if (replace)
                kvsave::ReplaceFile(target, writer);
            else
                kvsave::CreateNewFile(target, writer);
        }));
    }
    EXPECT_EQ(TempDir::Read(path), "old\r\n");
    EXPECT_EQ(EntriesIn(t.Path()), 1u);
}

TEST(AtomicSave, AStaleTemporaryOfALaterSaveIsRemoved) {
    TempDir t;
    const std::string path = t.Write("s.txt", "old\r\n");
    // as a run that died left it on a file system that needs a name for every file
    const std::string stale = t.File(fileplacing::TempPrefixFor(path) + "a1b2c3");
    const std::string othersPrefix = t.File(fileplacing::TempPrefixFor(t.File("other.txt")) + "a1b2c3");
    t.Write(std::filesystem::path(stale).filename().string(), "half");
    t.Write(std::filesystem::path(othersPrefix).filename().string(), "theirs");
    // one that a living run holds stays
    const std::string held = t.File(fileplacing::TempPrefixFor(path) + "zzzzzz");
    t.Write(std::filesystem::path(held).filename().string(), "in use");
    const int fd = ::open(held.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::flock(fd, LOCK_EX);
        for (;;)
            ::pause();
    }
    ::close(fd);
    // wait until the holder has its lock
    for (;;) {
        const int probe = ::open(held.c_str(), O_RDONLY);
        const bool locked = ::flock(probe, LOCK_EX | LOCK_NB) != 0;
        ::close(probe);
        if (locked) break;
        ::sched_yield();
    }
    EXPECT_TRUE(kvsave::ReplaceFile(path, kvsave::Bytes("new\r\n")));
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_FALSE(TempDir::Exists(stale));
    EXPECT_TRUE(TempDir::Exists(othersPrefix));
    EXPECT_TRUE(TempDir::Exists(held));
    // the bounded name never exceeds what a name may be
    EXPECT_LE(fileplacing::TempPrefixFor(std::string(255, 'q')).size() + 6, 80u);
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
    const std::string path = t.Write("locked/a.txt", "a rather longer old content\r\n");
    ASSERT_EQ(::link(path.c_str(), t.File("locked/b.txt").c_str()), 0);
    treebuilder::Chmod(path, ::geteuid() == 0 ? 0666 : 0644);
    treebuilder::Chmod(dir, 0555);
    const FileId before = IdOf(path);
    const std::string cache = t.MakeDir("cache");
    treebuilder::Chmod(cache, 0777);
    ScopedEnv env("XDG_CACHE_HOME", cache);

    int rc = AsOrdinaryUser([&] { return Saved(path, "short\r\n"); });
    if (rc < 0) GTEST_SKIP() << "cannot switch to an unprivileged user here";
    EXPECT_EQ(rc, 1) << "the save failed";
    EXPECT_EQ(TempDir::Read(path), "short\r\n");
    EXPECT_EQ(TempDir::Read(t.File("locked/b.txt")), "short\r\n");
    EXPECT_EQ(IdOf(path), before);
    // the old content was kept only while the new one was not yet on the disk
    EXPECT_TRUE(std::filesystem::is_empty(cache + "/kv41"));

    // a writer that fails changes nothing; nor does a save that may only replace whole files
    rc = AsOrdinaryUser([&] {
        const bool failed = !kvsave::ReplaceFile(path, [](const kvsave::Sink& sink) {
            sink("part");
            return false;
        });
        const bool refused = !kvsave::ReplaceFile(path, kvsave::Bytes("whole\r\n"), kvsave::WholeOnly());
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

namespace {

// Small pieces around pieces larger than the write buffer keep their order, whatever comes first.
TEST(AtomicSave, LargePiecesBetweenSmallOnesComeOutInOrder) {
    TempDir t;
    const std::string big1(3 << 20, 'a'), big2((1 << 20) + 7, 'b');
    // pieces that fill the buffer several times over before a large one comes
    const std::string mid1(200000, 'c'), mid2(300001, 'd'), mid3(99999, 'e');
    const std::vector<std::string_view> pieces[] = {
        {"head\r\n", big1, "\r\n", big2, "tail"},
        {big1, big2},
        {big2, "x", big1, ""},
        {mid1, mid2, mid3, mid1, mid2, mid3, big2, mid3, mid1, mid2, big1, "end"},
    };
    int k = 0;
    for (const auto& list : pieces) {
        const std::string path = t.File("r" + std::to_string(k++) + ".txt");
        std::string expected;
        for (std::string_view p : list)
            expected.append(p);
        ASSERT_TRUE(kvsave::CreateNewFile(path, [&](const kvsave::Sink& sink) {
            for (std::string_view p : list)
                if (!sink(p)) return false;
            return true;
        }));
        EXPECT_TRUE(TempDir::Read(path) == expected) << path;
    }
}

} // namespace
