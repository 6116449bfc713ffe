/*
 * Checks how the options travel between memory and "KV.INI": reading with defaults and
 * corrections, writing into an existing file, and failing without damage. The reading tests write
 * a small file into a temporary folder, load it and look at the engine's options. The round-trip
 * tests change options, save them, reset the engine with SetUp() and load again, so that a value
 * can only have come from the file. The tests of failed saves compare the old file byte for byte;
 * two of them may need a child process or another user to provoke the failure.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

#include "platform/core/IniFile.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "support/TreeBuilder.h"

namespace {

class Settings : public EngineTest {
protected:
    // Replaces the whole file, so a test sees just the keys it passes in. LoadSettings takes the
    // folder with its closing slash, not the file's path.
    void LoadIni(const std::string& content) {
        dir_.Write("KV.INI", content);
        TFunctionBox::LoadSettings(dir_.Path() + "/");
    }
    // Refers to the engine's own options, not to a copy. Tests keep this reference across SetUp(),
    // so resetting must refill the same object; a test that needs the old values has to copy them
    // first.
    Options& O() { return Engine().Opt; }
    TempDir dir_;
};

// FileAction and ScrollSyncBusy are first set to values that differ from the expected ones, which
// shows that loading sets them even when there is no file.
TEST_F(Settings, MissingFileGivesTheDefaults) {
    Engine().Opt.FileAction = 0;
    Engine().ScrollSyncBusy = 1;
    TFunctionBox::LoadSettings(dir_.Path() + "/");
    EXPECT_EQ(O().FileAction, 4);
    EXPECT_EQ(O().IgnoreTrailBlanks, 1);
    EXPECT_EQ(O().AutoInsertLines, 1);
    EXPECT_EQ(O().ReferFile, 1);
    EXPECT_EQ(O().DirMask[Pane::Two], "*.*");
    EXPECT_EQ(O().CurTextColors[3], 8388863);
    EXPECT_EQ(O().CurBackColors[0], -2147483643);
    EXPECT_EQ(Engine().GridBackColor[3], clWindow);
    EXPECT_EQ(Engine().ScrollSyncBusy, 0);
    EXPECT_FALSE(TempDir::Exists(dir_.File("KV.INI"))); // reading creates nothing
}

// Each row sets one of the two member pointers and leaves the other null, because numbers and
// flags have different types.
TEST_F(Settings, ValuesAndTheirCorrections) {
    struct Case {
        const char* line; // in [Settings] unless it names its section
        int16_t Options::*field16;
        Flag Options::*flag;
        int expected;
    };
    // Numbers are cut to 16 bits before their range is checked: 65537 becomes 1, which ActiveTag
    // accepts, and 65536 becomes 0, which FileAction accepts, while -1 and 5 fall back to 4. Both
    // 0x and $ introduce hexadecimal. For a flag, 2, a text and a number beyond 32 bits all end as
    // 1. Key names match in any case, with blanks around the equals sign ignored.
    const Case cases[] = {
        {"ActiveTag=2", &Options::ActiveTag, nullptr, 0},
        {"ActiveTag=65537", &Options::ActiveTag, nullptr, 1},
        {"ActiveTag=abc", &Options::ActiveTag, nullptr, 0},
        {"FileAction=-1", &Options::FileAction, nullptr, 4},
        {"FileAction=5", &Options::FileAction, nullptr, 4},
        {"FileAction=65536", &Options::FileAction, nullptr, 0},
        {"FileAction=0x3", &Options::FileAction, nullptr, 3},
        {"FileAction=$2", &Options::FileAction, nullptr, 2},
        {"Toolbar=abc", nullptr, &Options::Toolbar, 1},
        {"Toolbar=2", nullptr, &Options::Toolbar, 1},
        {"Toolbar=  0", nullptr, &Options::Toolbar, 0},
        {"Toolbar=99999999999", nullptr, &Options::Toolbar, 1},
        {"Autoscroll=0", nullptr, &Options::Autoscroll, 0},
        {"autoscroll = 0 ", nullptr, &Options::Autoscroll, 0},
    };
    for (const Case& c : cases) {
        // The options are not reset between rows, so a row must get its result from the load
        // itself: Toolbar is 0 after "Toolbar=  0", and the next row still has to bring it back to
        // 1.
        LoadIni(std::string("[Settings]\r\n") + c.line + "\r\n");
        int got = c.flag ? O().*c.flag : O().*c.field16;
        EXPECT_EQ(got, c.expected) << c.line;
    }
}

// Unlike FileAction, these numbers pass without a range check, so 3 and -5 survive. A key that is
// present but empty gives an empty text and not the default "*.*", and unquoted blanks alone also
// read as empty. The single Searchpath and Hidden keys serve both panes.
TEST_F(Settings, FileCompareValuesStayAsRead) {
    LoadIni("[FileCompareSettings]\nReferFile=3\nFromLine1=-5\nCommentCharacters=   \nAutoInsert Lines=0\n"
            "MatchCase=1\n[Settings]\nSearchpath=\nHidden=0\n");
    EXPECT_EQ(O().ReferFile, 3);
    EXPECT_EQ(O().FromLine1, -5);
    EXPECT_EQ(O().CommentCharacters, "");
    EXPECT_EQ(O().AutoInsertLines, 0);
    EXPECT_EQ(O().MatchCase, 1);
    EXPECT_EQ(O().DirMask[Pane::One], "");
    EXPECT_EQ(O().DirMask[Pane::Two], "");
    EXPECT_EQ(O().IncludeHidden[Pane::Two], 0);
}

// Colours are assigned by their order in the section; the key names do not matter. The empty
// Color2 takes no slot, so Color3=1 lands in slot 1, X and Y fill slots 5 and 6, and Z=7 finds
// none of the seven left. Likewise Backcolor5 goes to slot 0 because it comes first.
TEST_F(Settings, ColoursByPosition) {
    LoadIni("[Colors]\nColor0=0x0000FF\nColor2=\nColor3=1\nColor4=2\nColor5=3\nColor6=4\nX=5\nY=6\nZ=7\n"
            "[Backcolors]\nBackcolor5=-2147483643\nBackcolor0=7\n");
    EXPECT_EQ(O().CurTextColors, (std::array<TColor, 7>{255, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(O().CurBackColors[0], -2147483643);
    EXPECT_EQ(O().CurBackColors[1], 7);
    EXPECT_EQ(O().CurBackColors[2], clWindow);
}

// Colours read before the bad one stay, here the 5 in slot 0. Everything after it keeps its
// default, including the later sections: MatchCase stays 0 and DirFileSize stays 1 although the
// file says otherwise.
TEST_F(Settings, AColourThatIsNoNumberEndsTheReading) {
    LoadIni("[Colors]\nColor0=5\nColor1=red\nColor2=6\n[Backcolors]\nBackcolor0=9\n"
            "[FileCompareSettings]\nMatchCase=1\n[DirCompareSettings]\nFileSize=0\n");
    EXPECT_EQ(O().CurTextColors[0], 5);
    EXPECT_EQ(O().CurTextColors[1], 0);
    EXPECT_EQ(O().CurTextColors[2], 0);
    EXPECT_EQ(O().CurBackColors[0], clWindow);
    EXPECT_EQ(O().MatchCase, 0);
    EXPECT_EQ(O().DirFileSize, 1);
}

TEST_F(Settings, SaveAndLoadRoundTrip) {
    Options& o = O();
    o.Toolbar = 0;
    o.ActiveTag = 1;
    o.FileAction = 2;
    o.DirMask[Pane::One] = "*.cpp";
    o.DirMask[Pane::Two] = "*.h"; // only pane 1's mask is stored
    o.IncludeSystem[Pane::One] = 0;
    o.CurTextColors[6] = 123456;
    o.CurBackColors[3] = clWindow;
    o.FromLine1 = -5;
    o.CommentCharacters = "//";
    o.AutoInsertLines = 0;
    o.DirFileName = 0;
    // Has to be a copy, since o refers to the live options that SetUp() resets below.
    const Options saved = o;
    TFunctionBox::SaveSettings(dir_.File("KV.INI"));
    SetUp();
    TFunctionBox::LoadSettings(dir_.Path() + "/");
    EXPECT_EQ(o.Toolbar, 0);
    EXPECT_EQ(o.ActiveTag, 1);
    EXPECT_EQ(o.FileAction, 2);
    // Pane 2's own "*.h" is gone after the load, as both panes receive the one stored mask.
    EXPECT_EQ(o.DirMask[Pane::Two], "*.cpp");
    EXPECT_EQ(o.IncludeSystem[Pane::Two], 0);
    EXPECT_EQ(o.CurTextColors, saved.CurTextColors);
    EXPECT_EQ(o.CurBackColors, saved.CurBackColors);
    EXPECT_EQ(o.FromLine1, -5);
    EXPECT_EQ(o.CommentCharacters, "//");
    EXPECT_EQ(o.AutoInsertLines, 0);
    EXPECT_EQ(o.DirFileName, 0);
    const std::string text = TempDir::Read(dir_.File("KV.INI"));
    EXPECT_NE(text.find("[Settings]\r\nToolbar=0\r\nAutoscroll=1\r\n"), std::string::npos);
    EXPECT_NE(text.find("Color0=0\r\nColor1=0"), std::string::npos);
    EXPECT_NE(text.find("Backcolor0=-2147483643\r\n"), std::string::npos);
    EXPECT_NE(text.find("AutoInsert Lines=0\r\n"), std::string::npos);
}

// MatchCase and the first colour are changed beforehand to show that the defaults are written and
// not the options in force.
TEST_F(Settings, DefaultsFileLeavesTheListingKeysOut) {
    O().MatchCase = 1;
    O().CurTextColors[0] = 99;
    TFunctionBox::WriteDefaultIni(dir_.File("KV.INI"));
    const IniFile ini(dir_.File("KV.INI"));
    for (const char* key : {"Searchpath", "Subfolders", "Read-only", "Hidden", "System"})
        EXPECT_FALSE(ini.Find("Settings", key)) << key;
    EXPECT_FALSE(ini.Find("FileCompareSettings", "AutoInsert Lines"));
    // The fallbacks -1 and "x" differ from the expected values, so a missing key cannot pass for a
    // stored 0 or a stored empty text.
    EXPECT_EQ(ini.ReadInteger("FileCompareSettings", "MatchCase", -1), 0);
    EXPECT_EQ(ini.ReadInteger("Colors", "Color0", -1), 0);
    EXPECT_EQ(ini.ReadString("FileCompareSettings", "CommentCharacters", "x"), "");
    SetUp();
    TFunctionBox::LoadSettings(dir_.Path() + "/");
    EXPECT_EQ(O().AutoInsertLines, 1);
    EXPECT_EQ(O().DirMask[Pane::One], "*.*");
}

TEST_F(Settings, WritingKeepsForeignLinesAndReplacesInPlace) {
    dir_.Write("KV.INI", "; my notes\n[Settings]\nToolbar=1\nMine=keep\n\n[Other]\nx=1\n");
    O().Toolbar = 0;
    TFunctionBox::SaveSettings(dir_.File("KV.INI"));
    const std::string text = TempDir::Read(dir_.File("KV.INI"));
    // Searching backwards from position 0 can only match at the very start, so this tests a
    // prefix. It pins three rules: line ends become CRLF, a known key is replaced where it stands,
    // and a new key such as Autoscroll follows the section's last entry, before the blank line.
    EXPECT_EQ(text.rfind("; my notes\r\n[Settings]\r\nToolbar=0\r\nMine=keep\r\nAutoscroll=1\r\n", 0), 0u)
        << text;
    EXPECT_NE(text.find("[Other]\r\nx=1\r\n"), std::string::npos);
}

TEST_F(Settings, AnUnwritableFileIsSilent) {
    EXPECT_FALSE(TFunctionBox::SaveSettings(dir_.File("missing/KV.INI")));
    TFunctionBox::WriteDefaultIni(dir_.File("missing/KV.INI"));
    EXPECT_FALSE(TempDir::Exists(dir_.File("missing")));
}

// Every option away from its default, texts that reading would change among them: the file read
// back gives the same options, and the lines of the file that no routine writes stay.
TEST_F(Settings, EveryOptionReadsBackAsSaved) {
    dir_.Write("KV.INI", "; kept\r\n[Settings]\r\nMine=1\r\n[Other]\r\nx=\"y\"\r\n");
    Options& o = O();
    o.Toolbar = 0;
    o.Autoscroll = 0;
    o.Stack = 0;
    o.ActiveTag = 1;
    o.FileAction = 3;
    o.CompTrigger = 1;
    // The outer blanks would be lost on reading if the text were written without quotes. Both
    // panes get the same mask because only one is stored.
    o.DirMask[Pane::One] = o.DirMask[Pane::Two] = " *.txt ";
    o.IncludeSubfolders[Pane::One] = o.IncludeSubfolders[Pane::Two] = 0;
    o.IncludeReadOnly[Pane::One] = o.IncludeReadOnly[Pane::Two] = 0;
    o.IncludeHidden[Pane::One] = o.IncludeHidden[Pane::Two] = 0;
    o.IncludeSystem[Pane::One] = o.IncludeSystem[Pane::Two] = 0;
    for (int k = 0; k < kColourKinds; ++k) {
        o.CurTextColors[k] = 1000 + k;
        o.CurBackColors[k] = k == 3 ? clWindow : -7 - k;
    }
    o.AllLines = 0;
    o.FromLine1 = INT32_MIN;
    o.ToLin1 = INT32_MAX;
    o.FromLine2 = 3;
    o.ToLin2 = 4;
    o.AllPositions = 0;
    o.FromPos1 = 5;
    o.ToPos1 = 6;
    o.FromPos2 = 7;
    o.ToPos2 = 8;
    o.RepHeadLines = 10;
    o.HeadStart = 2;
    o.HeadEnd = 3;
    o.ReferFile = 2;
    o.SkipBoth = 0;
    o.IgnoreAllBlanks = 1;
    o.IgnoreLeadBlanks = 1;
    o.IgnoreTrailBlanks = 0;
    o.MatchCase = 1;
    o.AutoInsertLines = 0;
    o.SaveFileSettings = 1;
    o.DirFileAttributes = 0;
    o.DirFileModified = 0;
    o.DirFileName = 0;
    o.DirFileSize = 0;
    o.SaveDirSettings = 1;
    // Texts that a careless writer would alter: multi-byte characters, outer blanks, a leading
    // tab, and quotes that are paired, single, inside the text or the whole of it.
    const char* markers[] = {"\xC3\xBC//", "\xC2\xA7", "\"rem\"", "'x'", "  ; ",
                             "\t#",        "\"",       "a\"b\"",  "\"\""};
    // Each round saves over the file of the round before and starts from the options just loaded,
    // so repeated saving must neither shift values nor disturb the foreign lines checked after the
    // loop.
    for (const char* marker : markers) {
        o.CommentCharacters = marker;
        const Options saved = o;
        ASSERT_TRUE(TFunctionBox::SaveSettings(dir_.File("KV.INI")));
        SetUp();
        TFunctionBox::LoadSettings(dir_.Path() + "/");
        EXPECT_EQ(o.CommentCharacters, saved.CommentCharacters);
        EXPECT_EQ(o.DirMask, saved.DirMask);
        EXPECT_EQ(o.CurTextColors, saved.CurTextColors);
        EXPECT_EQ(o.CurBackColors, saved.CurBackColors);
        EXPECT_EQ(o.Toolbar, 0);
        EXPECT_EQ(o.Autoscroll, 0);
        EXPECT_EQ(o.Stack, 0);
        EXPECT_EQ(o.ActiveTag, 1);
        EXPECT_EQ(o.FileAction, 3);
        EXPECT_EQ(o.CompTrigger, 1);
        EXPECT_EQ(o.IncludeSubfolders[Pane::Two] + o.IncludeReadOnly[Pane::Two] + o.IncludeHidden[Pane::Two] +
                      o.IncludeSystem[Pane::Two],
                  0);
        // the two comparison sections field by field
        Options a, b;
        // The target comes first. Both copies go into the same object, the second adding the
        // directory options to the file options. A new option in either section has to be added to
        // both std::tie lists below to be compared.
        CopyFileCompareOptions(a, o);
        CopyFileCompareOptions(b, saved);
        CopyDirCompareOptions(a, o);
        CopyDirCompareOptions(b, saved);
        EXPECT_EQ(
            std::tie(a.AllLines, a.FromLine1, a.ToLin1, a.FromLine2, a.ToLin2, a.AllPositions, a.FromPos1,
                     a.ToPos1, a.FromPos2, a.ToPos2, a.RepHeadLines, a.HeadStart, a.HeadEnd),
            std::tie(b.AllLines, b.FromLine1, b.ToLin1, b.FromLine2, b.ToLin2, b.AllPositions, b.FromPos1,
                     b.ToPos1, b.FromPos2, b.ToPos2, b.RepHeadLines, b.HeadStart, b.HeadEnd));
        EXPECT_EQ(
            std::tie(a.ReferFile, a.SkipBoth, a.CommentCharacters, a.IgnoreAllBlanks, a.IgnoreLeadBlanks,
                     a.IgnoreTrailBlanks, a.MatchCase, a.AutoInsertLines, a.SaveFileSettings),
            std::tie(b.ReferFile, b.SkipBoth, b.CommentCharacters, b.IgnoreAllBlanks, b.IgnoreLeadBlanks,
                     b.IgnoreTrailBlanks, b.MatchCase, b.AutoInsertLines, b.SaveFileSettings));
        EXPECT_EQ(
            std::tie(a.DirFileAttributes, a.DirFileModified, a.DirFileName, a.DirFileSize, a.SaveDirSettings),
            std::tie(b.DirFileAttributes, b.DirFileModified, b.DirFileName, b.DirFileSize,
                     b.SaveDirSettings));
    }
    const std::string text = TempDir::Read(dir_.File("KV.INI"));
    EXPECT_EQ(text.rfind("; kept\r\n[Settings]\r\nMine=1\r\nToolbar=0\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("[Other]\r\nx=\"y\"\r\n"), std::string::npos);
    // a text that reads back unchanged is written as it is
    EXPECT_NE(text.find("\r\nFromLine1=-2147483648\r\n"), std::string::npos);
    // The quotes protect the outer blanks, whereas the foreign x="y" above keeps its quotes
    // because that line is never rewritten.
    EXPECT_NE(text.find("\r\nSearchpath=\" *.txt \"\r\n"), std::string::npos);
}

TEST_F(Settings, AFailedSaveLeavesTheOldFileWhole) {
    // a directory in the place of the file
    const std::string asDir = dir_.MakeDir("d/KV.INI");
    EXPECT_FALSE(TFunctionBox::SaveSettings(asDir));

    // a file size limit that the new file exceeds; root is bound by it too
    std::string old = "; mine\r\n[Settings]\r\nToolbar=1\r\n";
    const std::string path = dir_.Write("KV.INI", old);
    // Set before the fork so that the child inherits it; 4000 characters push the new file well
    // past the limit of 256 bytes, while the old one fits easily.
    O().CommentCharacters = std::string(4000, 'x');
    // The limit is set in a child because it holds for the whole process and would also bind the
    // tests that follow.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the
        // process. The child exits with 0 when the save reports failure, 1 when it claims success
        // and 2 when the limit could not be set; _exit keeps it from running the parent's test
        // shutdown.
        const rlimit limit{256, 256};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        ::_exit(TFunctionBox::SaveSettings(path) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(TempDir::Read(path), old);
    // nothing left beside it
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()),
                            std::filesystem::directory_iterator()),
              2);
}

// A settings file that may be written in a folder that may not: it is not rewritten in place (a
// failure halfway would cut it short), the save fails and the file stays as it was.
TEST_F(Settings, NoRewriteInPlaceInALockedFolder) {
    const std::string dir = dir_.MakeDir("locked");
    const std::string old = "[Settings]\r\nToolbar=1\r\n";
    // The file must be written before the folder loses its write permission. The outer folder is
    // opened to 0755 so that an unprivileged user can reach the file at all.
    const std::string path = dir_.Write("locked/KV.INI", old);
    ::chmod(path.c_str(), 0666);
    ::chmod(dir.c_str(), 0555);
    ::chmod(dir_.Path().c_str(), 0755);
    O().Toolbar = 0;
    auto attempt = [&path] { return TFunctionBox::SaveSettings(path) ? 1 : 0; };
    // Root is not held back by permission bits, so the attempt then runs as an unprivileged user;
    // otherwise the current user will do. A result of 1 would mean that the save claimed success.
    const int rc = ::geteuid() == 0 ? treebuilder::RunAsNobody(attempt) : attempt();
    ::chmod(dir.c_str(), 0755);
    // Comes after the folder is unlocked again, so that skipping does not leave it read-only.
    if (rc < 0) GTEST_SKIP() << "cannot drop to an unprivileged user";
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(TempDir::Read(path), old);
}

} // namespace
