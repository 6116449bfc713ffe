/*
 * Checks integer parsing with a table, and IniFile against real files in a temporary folder. The
 * ini tests mostly write raw bytes, open an IniFile on them, then look at the values it returns or
 * the bytes it leaves on disk. WriteString reaches the file at once, while SetString waits for
 * Save. Either way the lines come out with CR LF, so the expected bytes differ from an LF input
 * even on untouched lines.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/IniFile.h"
#include "platform/core/IntParse.h"
#include "support/TempDir.h"
#include "support/TreeBuilder.h"

namespace {

// Decimal text must fit int32_t, but hex digits may fill all 32 bits and are then read as two's
// complement: $80000005 is 2147483653, and less 4294967296 that gives -2147483643. Leading blanks
// pass, trailing ones do not.
TEST(IntParse, Table) {
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"0", 0},
        {"  42", 42},
        {"-7", -7},
        {"+7", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"$FF", 255},
        {"0x0000FF", 255},
        {"0XfF", 255},
        {"$80000005", -2147483643},
        {"$123456789", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"12a", std::nullopt},
        {"1 ", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"red", std::nullopt},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(intparse::ToInt(text), value) << "'" << text << "'";
}

TEST(IniFile, NamesWithoutRegardToCaseAndTrimmedValues) {
    TempDir t;
    t.Write("a.ini", "[Settings]\r\n  toolbar  =  0  \r\nQuoted=\"x y\"\r\n[colors]\nC=1\n");
    const IniFile ini(t.File("a.ini"));
    EXPECT_EQ(ini.ReadInteger("SETTINGS", "Toolbar", 5), 0);
    EXPECT_EQ(ini.ReadString("Settings", "quoted", ""), "x y");
    EXPECT_EQ(ini.ReadInteger("Colors", "c", 5), 1);
    EXPECT_EQ(ini.ReadInteger("Colors", "missing", 5), 5);
}

TEST(IniFile, SectionValuesLeaveOutEmptyValues) {
    TempDir t;
    t.Write("a.ini", "[S]\na=1\nb=\nc = 3\n; d=4\n[T]\ne=5\n");
    const IniFile ini(t.File("a.ini"));
    EXPECT_EQ(ini.ReadSectionValues("s"), (std::vector<std::string>{"a=1", "c=3"}));
}

TEST(IniFile, WriteReplacesInPlaceOrAppendsToTheSection) {
    TempDir t;
    t.Write("a.ini", "top\n[A]\nx=1\n\n[B]\ny=2\n");
    IniFile ini(t.File("a.ini"));
    EXPECT_TRUE(ini.WriteString("a", "X", "9"));
    EXPECT_TRUE(ini.WriteString("A", "z", "3"));
    EXPECT_TRUE(ini.WriteString("C", "w", ""));
    // z lands after the last key of A, before the blank line that parts it from B; X=9 takes the
    // place of x=1 along with the new spelling.
    EXPECT_EQ(TempDir::Read(t.File("a.ini")), "top\r\n[A]\r\nX=9\r\nz=3\r\n\r\n[B]\r\ny=2\r\n[C]\r\nw=\r\n");
    const IniFile again(t.File("a.ini"));
    // The fallback is not empty, so this tells a key stored without a value from a missing one.
    EXPECT_EQ(again.ReadString("c", "w", "default"), "");
}

TEST(IniFile, TextIsUtf8AfterAByteOrderMarkAndOldWindows1252LinesAreRead) {
    // the first section after a byte-order mark is kept, so a write finds it rather than adding one;
    // a line of Windows-1252 bytes reads as its text and is written back as UTF-8 with CR LF
    TempDir t;
    t.Write("a.ini", "\xEF\xBB\xBF[Settings]\r\nx=1\r\n[FileCompareSettings]\r\nCommentCharacters=\xA7\r\n"
                     "Other=\xC3\xBC\r\n");
    IniFile ini(t.File("a.ini"));
    EXPECT_EQ(ini.ReadInteger("Settings", "x", 5), 1);
    EXPECT_EQ(ini.ReadString("FileCompareSettings", "CommentCharacters", ""), "\xC2\xA7");
    EXPECT_EQ(ini.ReadString("FileCompareSettings", "Other", ""), "\xC3\xBC");
    EXPECT_TRUE(ini.WriteString("Settings", "x", "2"));
    // The byte-order mark is not written back.
    EXPECT_EQ(
        TempDir::Read(t.File("a.ini")),
        "[Settings]\r\nx=2\r\n[FileCompareSettings]\r\nCommentCharacters=\xC2\xA7\r\nOther=\xC3\xBC\r\n");
}

TEST(IniFile, AFailedWriteReportsFalse) {
    TempDir t;
    IniFile ini(t.File("missing/a.ini"));
    EXPECT_FALSE(ini.WriteString("A", "x", "1"));
}

TEST(IniFile, ChangesInMemoryReachTheDiskWithSave) {
    TempDir t;
    t.Write("a.ini", "[A]\nx=1\n");
    IniFile ini(t.File("a.ini"));
    ini.SetString("A", "x", "2");
    ini.SetString("B", "y", "3");
    EXPECT_EQ(TempDir::Read(t.File("a.ini")), "[A]\nx=1\n");
    EXPECT_TRUE(ini.Save());
    EXPECT_EQ(TempDir::Read(t.File("a.ini")), "[A]\r\nx=2\r\n[B]\r\ny=3\r\n");
}

// A file that exists but cannot be read is not replaced by one holding only the keys written.
TEST(IniFile, AnUnreadableFileIsNotReplaced) {
    TempDir t;
    ::chmod(t.Path().c_str(), 0777);
    const std::string path = t.Write("a.ini", "[A]\r\nforeign=1\r\n");
    ::chmod(path.c_str(), 0222);
    // The IniFile is built inside the lambda so that its read also runs as the unprivileged user;
    // root would read the file despite mode 0222.
    auto attempt = [&path] {
        IniFile ini(path);
        return ini.WriteString("A", "x", "1") ? 1 : 0;
    };
    const int rc = ::geteuid() == 0 ? treebuilder::RunAsNobody(attempt) : attempt();
    // attempt returns only 0 or 1, so a negative rc comes from RunAsNobody itself.
    if (rc < 0) GTEST_SKIP() << "cannot drop to an unprivileged user";
    EXPECT_EQ(rc, 0);
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(TempDir::Read(path), "[A]\r\nforeign=1\r\n");
}

} // namespace
