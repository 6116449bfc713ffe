// Where "KV.INI" lives: in the program directory while the user may write it, else in the user's
// configuration folder, with the program directory's file as everyone's default until then.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

constexpr uid_t kNobody = 65534;

std::string Ini(int fileAction) {
    return "[Settings]\r\nFileAction=" + std::to_string(fileAction) + "\r\n";
}

// A program directory, a home folder and a configuration folder below one temporary folder that an
// unprivileged user can reach.
class SettingsLocation : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ::chmod(tmp_.Path().c_str(), 0755);
        for (const char* d : {"prog", "home", "cfg"})
            Own(tmp_.MakeDir(d));
    }

    std::string Path(const std::string& rel) const { return tmp_.File(rel); }

    // Starts a case afresh: the program directory's file and a user's file (relative, or nullptr).
    void Files(const char* programDirFile, const char* userFile) {
        ::chmod(Prog().c_str(), 0777);
        ::unlink(Path("prog/KV.INI").c_str());
        std::filesystem::remove_all(Path("cfg/kv41"));
        std::filesystem::remove_all(Path("home/.config"));
        if (programDirFile) tmp_.Write("prog/KV.INI", programDirFile);
        if (userFile) tmp_.Write(userFile, Ini(3));
    }
    std::string Prog() const { return Path("prog/"); }

    // A folder or file the unprivileged child may write.
    static void Own(const std::string& path) {
        ::chmod(path.c_str(), 0777);
        if (::geteuid() == 0 && ::chown(path.c_str(), kNobody, kNobody) != 0) std::perror(path.c_str());
    }

    // Runs body in a child with HOME and XDG_CONFIG_HOME as given (nullptr: unset). With a read-only
    // program directory the child loses the right to write it: as root it becomes nobody, for whom
    // the directory's mode holds. Returns the child's result, 0 when all its checks held.
    int InChild(bool programDirWritable, const char* xdg, const std::function<int()>& body) {
        ::chmod(Prog().c_str(), programDirWritable ? 0777 : 0555);
        const std::string home = Path("home");
        const std::string xdgValue = xdg == nullptr ? "" : xdg[0] == '/' ? xdg : Path(xdg);
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid < 0) return -1;
        if (pid == 0) {
            ::setenv("HOME", home.c_str(), 1);
            if (xdg == nullptr)
                ::unsetenv("XDG_CONFIG_HOME");
            else if (xdg[0] == '.')
                ::setenv("XDG_CONFIG_HOME", xdg, 1); // relative: stands for nothing
            else
                ::setenv("XDG_CONFIG_HOME", xdgValue.c_str(), 1);
            if (!programDirWritable && ::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
                ::_exit(200);
            Engine().ProgramDir = Prog();
            ::_exit(body());
        }
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

    // 0 when the value is as expected, else the check's number (with the values on stderr).
    static int Check(int number, const std::string& got, const std::string& expected) {
        if (got == expected) return 0;
        std::fprintf(stderr, "check %d: got \"%s\", expected \"%s\"\n", number, got.c_str(),
                     expected.c_str());
        return number;
    }

    TempDir tmp_;
};

TEST_F(SettingsLocation, PathInForceAndTheFileRead) {
    // FileAction tells which file was read: 2 the program directory's, 3 the user's, 4 none
    struct Case {
        const char* what;
        bool programDirWritable;
        const char* xdg;      // nullptr: unset; otherwise relative to the temporary folder
        bool programDirFile;  // prog/KV.INI holds FileAction=2
        const char* userFile; // a file holding FileAction=3, relative to the temporary folder
        const char* path;     // IniPath(), relative to the temporary folder
        int fileAction;
    };
    const Case cases[] = {
        {.what = "writable program directory: its own file",
         .programDirWritable = true,
         .xdg = "cfg",
         .programDirFile = true,
         .userFile = "cfg/kv41/KV.INI",
         .path = "prog/KV.INI",
         .fileAction = 2},
        {.what = "writable program directory without a file",
         .programDirWritable = true,
         .xdg = "cfg",
         .programDirFile = false,
         .userFile = "cfg/kv41/KV.INI",
         .path = "prog/KV.INI",
         .fileAction = 4},
        {.what = "read-only, no user file: the program directory's file",
         .programDirWritable = false,
         .xdg = "cfg",
         .programDirFile = true,
         .userFile = nullptr,
         .path = "cfg/kv41/KV.INI",
         .fileAction = 2},
        {.what = "read-only, the user's file wins",
         .programDirWritable = false,
         .xdg = "cfg",
         .programDirFile = true,
         .userFile = "cfg/kv41/KV.INI",
         .path = "cfg/kv41/KV.INI",
         .fileAction = 3},
        {.what = "read-only, only the user's file",
         .programDirWritable = false,
         .xdg = "cfg",
         .programDirFile = false,
         .userFile = "cfg/kv41/KV.INI",
         .path = "cfg/kv41/KV.INI",
         .fileAction = 3},
        {.what = "read-only, neither file",
         .programDirWritable = false,
         .xdg = "cfg",
         .programDirFile = false,
         .userFile = nullptr,
         .path = "cfg/kv41/KV.INI",
         .fileAction = 4},
        {.what = "XDG_CONFIG_HOME unset: the home folder",
         .programDirWritable = false,
         .xdg = nullptr,
         .programDirFile = true,
         .userFile = "home/.config/kv41/KV.INI",
         .path = "home/.config/kv41/KV.INI",
         .fileAction = 3},
        {.what = "XDG_CONFIG_HOME relative: as unset",
         .programDirWritable = false,
         .xdg = "./cfg",
         .programDirFile = false,
         .userFile = "home/.config/kv41/KV.INI",
         .path = "home/.config/kv41/KV.INI",
         .fileAction = 3},
        {.what = "a file elsewhere does not count",
         .programDirWritable = false,
         .xdg = nullptr,
         .programDirFile = true,
         .userFile = "cfg/kv41/KV.INI",
         .path = "home/.config/kv41/KV.INI",
         .fileAction = 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Files(c.programDirFile ? Ini(2).c_str() : nullptr, c.userFile);
        const std::string expectedPath = Path(c.path);
        const int rc = InChild(c.programDirWritable, c.xdg, [&] {
            TFunctionBox::LoadSettings(Engine().ProgramDir);
            if (int r = Check(1, TFunctionBox::IniPath(), expectedPath)) return r;
            return Check(2, std::to_string(Engine().Opt.FileAction), std::to_string(c.fileAction));
        });
        EXPECT_EQ(rc, 0);
    }
}

TEST_F(SettingsLocation, PermanentWritesTheUsersOwnFile) {
    const std::string shared = tmp_.Write("prog/KV.INI", Ini(2));
    const std::string user = Path("cfg/kv41/KV.INI");
    const int rc = InChild(false, "cfg", [&] {
        TFunctionBox::LoadSettings(Engine().ProgramDir);
        if (int r = Check(1, std::to_string(Engine().Opt.FileAction), "2")) return r;
        Engine().Opt.FileAction = 1;
        TFunctionBox::SaveSettings(TFunctionBox::IniPath());
        Engine().Opt.FileAction = 4;
        TFunctionBox::LoadSettings(Engine().ProgramDir);
        return Check(2, std::to_string(Engine().Opt.FileAction), "1");
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(TempDir::Read(shared), Ini(2)); // everyone's default stays as it was
    EXPECT_NE(TempDir::Read(user).find("FileAction=1\r\n"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(Path("cfg/kv41").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u); // made on the first write, for the user alone
}

TEST_F(SettingsLocation, TheExitWritesDefaultsOnlyWhenNeitherFileExists) {
    struct Case {
        const char* what;
        bool programDirWritable;
        bool programDirFile, userFile;
        const char* written; // the file that holds the defaults afterwards, or nullptr for none
    };
    const Case cases[] = {
        {"writable program directory, no file", true, false, false, "prog/KV.INI"},
        {"writable program directory, its file exists", true, true, false, nullptr},
        {"read-only, neither file", false, false, false, "cfg/kv41/KV.INI"},
        {"read-only, the program directory's file serves", false, true, false, nullptr},
        {"read-only, the user's file exists", false, false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Files(c.programDirFile ? Ini(2).c_str() : nullptr, c.userFile ? "cfg/kv41/KV.INI" : nullptr);
        const int rc = InChild(c.programDirWritable, "cfg", [] {
            TFunctionBox::LoadSettings(Engine().ProgramDir);
            if (TFunctionBox::NoSettingsFile()) TFunctionBox::WriteDefaultIni(TFunctionBox::IniPath());
            return 0;
        });
        EXPECT_EQ(rc, 0);
        for (const char* f : {"prog/KV.INI", "cfg/kv41/KV.INI"}) {
            const std::string text = TempDir::Exists(Path(f)) ? TempDir::Read(Path(f)) : "";
            const bool wasThere = std::string(f) == "prog/KV.INI" ? c.programDirFile : c.userFile;
            if (c.written != nullptr && std::string(f) == c.written)
                EXPECT_NE(text.find("[DirCompareSettings]\r\n"), std::string::npos) << f;
            else
                EXPECT_EQ(text, wasThere ? Ini(std::string(f) == "prog/KV.INI" ? 2 : 3) : "") << f;
        }
    }
}

TEST_F(SettingsLocation, AConfigurationFolderThatCannotBeMadeWritesNothing) {
    // a regular file where the folder should be: no user, root included, can make a folder below it
    const std::string blocker = tmp_.Write("blocker", "x");
    Own(blocker);
    const int rc = InChild(false, "blocker", [&] {
        if (int r = Check(1, TFunctionBox::IniPath(), blocker + "/kv41/KV.INI")) return r;
        TFunctionBox::SaveSettings(TFunctionBox::IniPath());
        if (TFunctionBox::NoSettingsFile()) TFunctionBox::WriteDefaultIni(TFunctionBox::IniPath());
        return Check(2, TFunctionBox::CheckFileAccess(TFunctionBox::IniPath()) == 1 ? "missing" : "there",
                     "missing");
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(TempDir::Read(blocker), "x");
    EXPECT_FALSE(TempDir::Exists(Path("prog/KV.INI")));
}

} // namespace
