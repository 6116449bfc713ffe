/*
 * Directory entries of many kinds are created on disk, read back through dirreader and checked for
 * type, size, link flag and readability; a table test does the same for the attribute bits that
 * fileattr derives from a mode and a name. Failure is reported through a flag, with an empty
 * result beside it. Readability depends on who asks, so those checks run as nobody against files
 * of the user running the tests. They are skipped when that switch cannot be made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/core/DirReader.h"
#include "platform/core/FileAttributes.h"
#include "support/TempDir.h"
#include "support/TreeBuilder.h"

using dirreader::EntryType;

namespace {

// Turns the list into a map so that tests can ask by name, whatever order the directory delivers.
// ok is overwritten by each call, so it must be checked before the next one.
std::map<std::string, dirreader::EntryInfo> Read(const std::string& dir, bool noFollow, bool& ok) {
    std::vector<dirreader::Entry> entries;
    ok = dirreader::ReadDirectory(dir, noFollow, entries);
    std::map<std::string, dirreader::EntryInfo> m;
    for (const auto& e : entries)
        m[e.name] = e.info;
    return m;
}

} // namespace

TEST(DirReader, DescribesWhatEachEntryPointsTo) {
    TempDir t;
    t.Write("file", "12345");
    t.MakeDir("dir");
    // A name that ends in a dot must not be taken for "." or ".." and dropped.
    t.MakeDir("v1.");
    treebuilder::MakeSymlink("dir", t.File("linkdir"));
    treebuilder::MakeSymlink("file", t.File("linkfile"));
    treebuilder::MakeSymlink("nowhere", t.File("dangling"));
    treebuilder::MakeFifo(t.File("fifo"));
    treebuilder::MakeSocket(t.File("sock"));
    // 5 << 30 is 5368709120 bytes, more than 32 bits can hold, so a truncated size shows up. The
    // file is sparse and takes up hardly any disk space.
    treebuilder::MakeSparse(t.File("big"), int64_t{5} << 30);

    bool ok = false;
    const auto m = Read(t.Path(), false, ok);
    ASSERT_TRUE(ok);
    // Nine entries were made above, the dangling link among them: it must be listed although its
    // target does not exist.
    EXPECT_EQ(m.size(), 9u) << "only . and .. are left out";
    EXPECT_EQ(m.count("."), 0u);
    EXPECT_EQ(m.count(".."), 0u);

    EXPECT_EQ(m.at("file").type, EntryType::Regular);
    EXPECT_EQ(m.at("file").size, 5);
    EXPECT_FALSE(m.at("file").isLink);
    EXPECT_EQ(m.at("dir").type, EntryType::Directory);
    EXPECT_EQ(m.at("dir").size, 0) << "a directory has no size";
    EXPECT_EQ(m.at("v1.").type, EntryType::Directory);
    EXPECT_EQ(m.at("linkdir").type, EntryType::Directory);
    EXPECT_TRUE(m.at("linkdir").isLink);
    EXPECT_EQ(m.at("linkfile").type, EntryType::Regular);
    EXPECT_EQ(m.at("linkfile").size, 5);
    EXPECT_TRUE(m.at("linkfile").isLink);
    // With no target to describe, the type falls back to Other, and the mode is that of the link.
    EXPECT_EQ(m.at("dangling").type, EntryType::Other);
    EXPECT_TRUE(S_ISLNK(m.at("dangling").mode)) << "a link to nothing is described by itself";
    EXPECT_EQ(m.at("fifo").type, EntryType::Other);
    EXPECT_EQ(m.at("sock").type, EntryType::Other);
    EXPECT_EQ(m.at("big").size, int64_t{5} << 30);
}

TEST(DirReader, NeverEntersALinkWhenAskedNotTo) {
    TempDir t;
    t.Write("dir/inner", "x");
    treebuilder::MakeSymlink("dir", t.File("link"));
    bool ok = false;
    // The slash at the end matters: it makes the system resolve the link to its directory, so
    // refusing links only at the last path component would not be enough. Without noFollow the one
    // entry is "inner".
    EXPECT_EQ(Read(t.File("link") + "/", false, ok).size(), 1u);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(Read(t.File("link") + "/", true, ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Read(t.File("missing"), false, ok).empty());
    EXPECT_FALSE(ok);
    // A regular file is not a directory, so reading it has to fail and not give an empty listing
    // with ok set.
    EXPECT_TRUE(Read(t.File("dir/inner"), false, ok).empty());
    EXPECT_FALSE(ok);
}

TEST(DirReader, AnUnreadableDirectoryYieldsNothing) {
    TempDir t;
    t.Write("closed/secret", "x");
    // nobody must be able to pass through the temporary directory; otherwise the read would fail
    // there and not at the closed folder.
    treebuilder::Chmod(t.Path(), 0755);
    treebuilder::Chmod(t.File("closed"), 0700);
    const std::string closed = t.File("closed");
    const int rc = treebuilder::RunAsNobody([&closed] {
        std::vector<dirreader::Entry> entries;
        const bool ok = dirreader::ReadDirectory(closed, false, entries);
        // Returns 1 if the read claimed success or delivered anything, so 0 stands for a clean
        // refusal.
        return ok || !entries.empty() ? 1 : 0;
    });
    if (rc < 0) GTEST_SKIP() << "cannot switch to an unprivileged user here";
    EXPECT_EQ(rc, 0);
}

TEST(FileAttributes, SynthesisesReadOnlyHiddenAndSystem) {
    struct Case {
        mode_t mode;
        const char* name;
        uint8_t bits;
        const char* letters;
    };
    // Each row gives a mode, a name, the bits and the letters. S_IFREG | 0444 with the name ".a"
    // gets read-only from the missing owner write bit and hidden from the leading dot, hence "RH".
    // Directories carry a bit but no letter, so 0755 gives an empty string. Mode 0466 is still
    // read-only although group and others may write.
    const Case cases[] = {
        {S_IFREG | 0644, "a", 0, ""},
        {S_IFREG | 0444, "a", fileattr::kReadOnly, "R"},
        {S_IFREG | 0444, ".a", fileattr::kReadOnly | fileattr::kHidden, "RH"},
        {S_IFDIR | 0755, "d", fileattr::kDirectory, ""},
        {S_IFDIR | 0555, ".d", fileattr::kDirectory | fileattr::kReadOnly | fileattr::kHidden, "RH"},
        {S_IFIFO | 0644, "p", fileattr::kSysFile, "S"},
        {S_IFSOCK | 0755, "s", fileattr::kSysFile, "S"},
        {S_IFCHR | 0666, "c", fileattr::kSysFile, "S"},
        {S_IFLNK | 0777, "l", fileattr::kSysFile, "S"},
        {S_IFREG | 0466, "a", fileattr::kReadOnly, "R"}, // only the owner's right counts
    };
    for (const Case& c : cases) {
        const uint8_t bits = fileattr::FromMode(c.mode, c.name);
        EXPECT_EQ(bits, c.bits) << c.name << " " << std::oct << c.mode;
        EXPECT_EQ(fileattr::Letters(bits), c.letters);
    }
    // With all bits set the letters come in the fixed order R, H, S, A, and the directory bit adds
    // none.
    EXPECT_EQ(fileattr::Letters(fileattr::kAllBits), "RHSA");
}

TEST(DirReader, ReadabilityFollowsTheRightsOfThisProcess) {
    TempDir t;
    t.Write("mine", "x");
    t.Write("open", "x");
    treebuilder::MakeSymlink("nowhere", t.File("dangling"));
    treebuilder::Chmod(t.Path(), 0755);
    // Both files belong to the user running the tests; only the bits for others differ, 0 against
    // 4, and those decide for nobody.
    treebuilder::Chmod(t.File("mine"), 0600);
    treebuilder::Chmod(t.File("open"), 0644);
    const std::string dir = t.Path();
    // A user who owns neither file reads only the one that others may read.
    const int rc = treebuilder::RunAsNobody([&dir] {
        bool ok = false;
        const auto m = Read(dir, false, ok);
        dirreader::EntryInfo described;
        // Describing a file needs no right to read it, only to search its folder, so the call must
        // succeed and report readable as false.
        const bool viaPath = dirreader::Describe(dir + "/mine", described);
        return ok && !m.at("mine").readable && m.at("open").readable && !m.at("dangling").readable &&
                       viaPath && !described.readable
                   ? 0
                   : 1;
    });
    if (rc < 0) GTEST_SKIP() << "cannot switch to an unprivileged user here";
    EXPECT_EQ(rc, 0);
    // Root passes the read check whatever the mode says, so the same file with 0600 must now count
    // as readable.
    if (::geteuid() == 0) {
        bool ok = false;
        EXPECT_TRUE(Read(dir, false, ok).at("mine").readable) << "the superuser reads everything";
    }
}
