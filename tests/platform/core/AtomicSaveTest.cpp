#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/AtomicSave.h"
#include "support/TempDir.h"

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(AtomicSave, AFailedWriteLeavesTheOldFileWhole) {
    TempDir t;
    const std::string path = t.Write("a.txt", "old content\r\n");
    ::chmod(path.c_str(), 0640);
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

TEST(AtomicSave, ReplacesTheTargetOfALinkAndKeepsItsMode) {
    TempDir t;
    const std::string target = t.Write("real.txt", "old");
    const std::string link = t.File("link.txt");
    ::chmod(target.c_str(), 0604);
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    EXPECT_TRUE(kvsave::ReplaceFile(link, [](const kvsave::Sink& sink) { return sink("new\r\n"); }));
    EXPECT_EQ(TempDir::Read(target), "new\r\n");
    EXPECT_EQ(ModeOf(target), mode_t{0604});
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // a directory, or a file in a missing directory, cannot be replaced
    EXPECT_FALSE(kvsave::ReplaceFile(t.Path(), [](const kvsave::Sink&) { return true; }));
    EXPECT_FALSE(kvsave::ReplaceFile(t.File("no/such"), [](const kvsave::Sink&) { return true; }));
}

} // namespace
