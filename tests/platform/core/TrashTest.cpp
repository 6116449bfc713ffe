/*
 * Moves real files and folders to the trash and checks what arrives there, what the info file
 * records and what is left behind. DataHome points XDG_DATA_HOME at a temporary folder, so the
 * home trash is made inside it and not in the user's own. Each test sets this up before its first
 * MoveToTrash and then looks at the disk directly through Exists, Mode and TempDir::Read. The last
 * test needs a second file system, where the trash lies at that file system's top instead.
 */
#include "platform/core/Trash.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "support/TempDir.h"

namespace {

// XDG_DATA_HOME set for one test and put back afterwards.
class DataHome {
public:
    // The old value is copied into a string before setenv, because the pointer from getenv may not
    // outlive the change.
    explicit DataHome(const std::string& value) {
        if (const char* v = std::getenv("XDG_DATA_HOME")) old_ = v;
        ::setenv("XDG_DATA_HOME", value.c_str(), 1);
    }
    // An empty old_ stands for a variable that was not set, so it is removed rather than set to an
    // empty text.
    ~DataHome() {
        if (old_.empty())
            ::unsetenv("XDG_DATA_HOME");
        else
            ::setenv("XDG_DATA_HOME", old_.c_str(), 1);
    }
    // A copy would restore the environment a second time, at the end of its own life.
    DataHome(const DataHome&) = delete;
    DataHome& operator=(const DataHome&) = delete;

private:
    std::string old_;
};

// lstat does not follow links, so a symbolic link counts as existing even when its target is gone.
bool Exists(const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

// Gives the permission bits alone, or -1 when stat fails, which no real mode can equal.
int Mode(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

} // namespace

TEST(Trash, EntriesGoToTheHomeTrashWithTheirInfo) {
    TempDir home, work;
    DataHome env(home.Path());
    struct Case {
        const char* what;
        std::string name;    // made in the work folder
        std::string trashed; // its name in Trash/files
        std::string escaped; // its Path= in the info file
    };
    // The order matters: the second weg.txt gets the name weg.2.txt only because the first already
    // lies in the trash. Its Path= still names the original file.
    const Case cases[] = {
        {"a plain file", "weg.txt", "weg.txt", "/weg.txt"},
        {"the same name again", "weg.txt", "weg.2.txt", "/weg.txt"},
        {"a name that is no valid UTF-8", "a\xFF b.txt", "a\xFF b.txt", "/a%FF%20b.txt"},
        {"umlauts", "\xC3\xA4rger", "\xC3\xA4rger", "/%C3%A4rger"},
        {"a folder", "sub/", "sub", "/sub"},
    };
    for (const Case& c : cases) {
        std::string path;
        // A trailing slash marks a folder; it is cut off for MakeDir, and a file is put inside to
        // show that the content moves along.
        if (c.name.back() == '/') {
            path = work.MakeDir(c.name.substr(0, c.name.size() - 1));
            work.Write(c.name + "inner.txt", "x");
        } else {
            path = work.Write(c.name, "inhalt");
        }
        ASSERT_TRUE(kvtrash::MoveToTrash(path)) << c.what;
        EXPECT_FALSE(Exists(path)) << c.what;
        EXPECT_TRUE(Exists(home.File("Trash/files/" + c.trashed))) << c.what;
        const std::string info = TempDir::Read(home.File("Trash/info/" + c.trashed + ".trashinfo"));
        // rfind with position 0 can match only at the start, so this is a prefix test that leaves
        // the changing date open.
        EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + work.Path() + c.escaped + "\nDeletionDate=", 0), 0u)
            << c.what << ": " << info;
    }
    EXPECT_EQ(TempDir::Read(home.File("Trash/files/weg.2.txt")), "inhalt");
    EXPECT_TRUE(Exists(home.File("Trash/files/sub/inner.txt")));
    ::unlink(home.File("Trash/files/a\xFF b.txt").c_str()); // the temp folder cannot take it away itself
    ::unlink(home.File("Trash/info/a\xFF b.txt.trashinfo").c_str());
}

TEST(Trash, WhatCannotBeTrashedIsReportedAndLeftAlone) {
    TempDir home, work;
    DataHome env(home.Path());
    EXPECT_FALSE(kvtrash::MoveToTrash(work.File("missing.txt")));
    EXPECT_FALSE(kvtrash::MoveToTrash(""));
    EXPECT_FALSE(kvtrash::MoveToTrash(work.File("nofolder/x.txt")));
    // a file where the trash folder should be: no trash can be made, the file stays
    work.Write("stays.txt", "x");
    home.Write("Trash", "no folder");
    EXPECT_FALSE(kvtrash::MoveToTrash(work.File("stays.txt")));
    EXPECT_TRUE(Exists(work.File("stays.txt")));
}

TEST(Trash, AMissingDataFolderIsMadeWhereItBelongs) {
    TempDir home, work;
    // a new account: not even ~/.local/share exists yet
    DataHome env(home.File("new/.local/share"));
    const std::string file = work.Write("weg.txt", "x");
    // The test moves into the work folder so that any folder wrongly made by a relative path would
    // show up there. The result is kept in moved and checked only after the way back, since a
    // failed ASSERT in between would leave later tests in the wrong folder.
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(::chdir(work.Path().c_str()), 0);
    const bool moved = kvtrash::MoveToTrash(file);
    ASSERT_EQ(::chdir(cwd), 0);
    EXPECT_TRUE(moved);
    EXPECT_TRUE(Exists(home.File("new/.local/share/Trash/files/weg.txt")));
    EXPECT_EQ(Mode(home.File("new/.local/share/Trash")), 0700);
    // nothing made in the working folder
    EXPECT_FALSE(Exists(work.File("files")));
    EXPECT_FALSE(Exists(work.File("info")));
    EXPECT_FALSE(Exists(work.File("weg.txt")));
}

TEST(Trash, AnotherFileSystemUsesItsOwnTopTrash) {
    TempDir home;
    DataHome env(home.Path());
    struct stat a {
    }, b{};
    // Different st_dev values mean different file systems; with equal ones the home trash would
    // serve and the test would prove nothing.
    if (::stat(home.Path().c_str(), &a) != 0 || ::stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system at hand";
    char tmpl[] = "/dev/shm/kv41-trash-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    // mkdtemp has replaced the X characters in tmpl itself, so the real path is read from there.
    const std::string dir = tmpl;
    const std::string name = dir.substr(dir.rfind('/') + 1);
    const std::string file = dir + "/weg.txt";
    std::fclose(std::fopen(file.c_str(), "w"));
    const std::string trash = "/dev/shm/.Trash-" + std::to_string(::getuid());
    // Must be asked before MoveToTrash, which may create this folder.
    const bool hadTrash = Exists(trash);
    ASSERT_TRUE(kvtrash::MoveToTrash(file));
    EXPECT_FALSE(Exists(file));
    // the topdir trash records the path relative to the file system's top folder
    const std::string info = TempDir::Read(trash + "/info/weg.txt.trashinfo");
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + name + "/weg.txt\n", 0), 0u) << info;
    EXPECT_FALSE(Exists(home.File("Trash/files/weg.txt")));
    ::unlink((trash + "/files/weg.txt").c_str());
    ::unlink((trash + "/info/weg.txt.trashinfo").c_str());
    ::rmdir(dir.c_str());
    // A trash that was there before is kept. rmdir removes only empty folders, so entries of
    // others would survive in any case.
    if (!hadTrash) {
        ::rmdir((trash + "/files").c_str());
        ::rmdir((trash + "/info").c_str());
        ::rmdir(trash.c_str());
    }
}
