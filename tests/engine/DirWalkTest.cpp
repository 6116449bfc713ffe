/*
 * Checks the recursive directory walk of TKpFileMaster on a small tree that is built anew for each
 * test. List() runs the walk to its end on the caller's thread, hands the entries to OnFileFound
 * and fires BeforeList and AfterList around it. Handlers and pumped window messages can therefore
 * call back into the same walker while it is busy, and several tests do just that. The fixture's
 * handler gathers paths in found and full records in packs; tests that need another handler, mask
 * or error policy set it before calling List().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <sys/resource.h>
#include <string>
#include <vector>

#include "engine/FuncBox.h"
#include "engine/KpFlMstr.h"
#include "support/PumpWindow.h"
#include "support/TempDir.h"
#include "support/TreeBuilder.h"

namespace {

class DirWalk : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngineState();
        t.Write("a.txt", "aaaa");
        t.Write("a.tar.gz", "");
        t.Write("Makefile", "all:\n");
        t.Write(".hid", "");
        t.Write("sub/c.txt", "c");
        t.Write("sub/deep/d.txt", "dd");
        t.Write(".hdir/e.txt", "");
        t.Write("v1./g.txt", "");
        // The link points to the directory that contains it, so a walk that followed links would
        // go round in circles here.
        treebuilder::MakeSymlink(".", t.File("loop"));
        treebuilder::MakeFifo(t.File("p"));
        walker.SetSearchPath(t.Path());
        walker.SearchAttributes = {aDirectory, aAnyFile};
        // Directory names end in a slash, so joining RelPath and Name gives a path in which
        // directories can be told from files.
        walker.OnFileFound = [this](TKpFileMaster&, const TKpFileInfoPack& fip) {
            found.push_back(fip.RelPath + fip.Name);
            packs.push_back(fip);
        };
    }
    void TearDown() override { ResetEngineState(); }

    // Throws when the entry was not reported, so a missing entry fails the test instead of being
    // compared as an empty record. The reference points into packs and is valid only until another
    // entry is added.
    const TKpFileInfoPack& Pack(const std::string& relName) const {
        for (const TKpFileInfoPack& p : packs)
            if (p.RelPath + p.Name == relName) return p;
        throw std::runtime_error("not reported: " + relName);
    }

    TempDir t;
    TKpFileMaster walker;
    std::vector<std::string> found;
    std::vector<TKpFileInfoPack> packs;
};

} // namespace

TEST_F(DirWalk, ReportsContentsBeforeTheirDirectoryAndNeverWalksHiddenDirectoriesOrLinks) {
    EXPECT_TRUE(walker.List());
    // In each directory the subdirectories are walked first and its own entries are reported
    // afterwards, in name order without regard to case. That is why "sub/deep/" follows
    // "sub/c.txt", and "sub/" comes near the end. ".hdir/" and "loop/" are reported as entries,
    // but nothing inside them is.
    const std::vector<std::string> expected = {
        "sub/deep/d.txt", "sub/c.txt", "sub/deep/", "v1./g.txt", ".hdir/", ".hid", "a.tar.gz",
        "a.txt",          "loop/",     "Makefile",  "p",         "sub/",   "v1./"};
    EXPECT_EQ(found, expected);
    EXPECT_FALSE(walker.Busy());
}

TEST_F(DirWalk, FillsEveryFieldOfTheEntryRecord) {
    treebuilder::ScopedTimeZone tz("UTC0");
    // File times count in steps of two seconds, so the odd second 27 is expected back as 26.
    treebuilder::SetMtime(t.File("sub/deep/d.txt"), 1700000007); // 14.11.2023 22:13:27
    // A sparse file has the size without taking up the 5 GiB on disk.
    treebuilder::MakeSparse(t.File("big"), (int64_t{5} << 30) + 1);
    ASSERT_TRUE(walker.List());
    const std::string root = t.Path() + "/";

    const TKpFileInfoPack& d = Pack("sub/deep/d.txt");
    EXPECT_EQ(d.FullName, root + "sub/deep/d.txt");
    EXPECT_EQ(d.Drive, "");
    EXPECT_EQ(d.Path, root + "sub/deep/");
    EXPECT_EQ(d.Name, "d.txt");
    EXPECT_EQ(d.Ext, ".txt");
    // There are no drives here, so the path without drive only loses its leading slash.
    EXPECT_EQ(d.PathNoDrive, root.substr(1) + "sub/deep/");
    EXPECT_EQ(d.RelPath, "sub/deep/");
    EXPECT_EQ(d.DateText, "14.11.2023 22:13:26");
    EXPECT_EQ(LocalFileTimeOf(d), 1700000006);
    EXPECT_EQ(d.Size, 2);
    EXPECT_EQ(d.Attr, TKpAttributes{});

    const TKpFileInfoPack& sub = Pack("sub/");
    EXPECT_EQ(sub.Name, "sub/");
    EXPECT_EQ(sub.FullName, root + "sub/");
    // A name without a dot has the extension ".", and for a directory the closing slash stays
    // behind it.
    EXPECT_EQ(sub.Ext, "./");
    EXPECT_EQ(sub.RelPath, "");
    EXPECT_EQ(sub.Size, 0);
    EXPECT_TRUE(sub.Attr.Has(aDirectory));

    // Only the part from the last dot counts. A name that begins with its only dot is all
    // extension, as ".hid" shows.
    EXPECT_EQ(Pack("a.tar.gz").Ext, ".gz");
    EXPECT_EQ(Pack("Makefile").Ext, ".");
    EXPECT_EQ(Pack(".hid").Ext, ".hid");
    EXPECT_TRUE(Pack(".hid").Attr.Has(aHidden));
    EXPECT_TRUE(Pack("p").Attr.Has(aSysFile));
    EXPECT_EQ(Pack("big").Size, (int64_t{5} << 30) + 1) << "sizes are not cut to 32 bits";
    EXPECT_EQ(Pack("v1./").Name, "v1./");
    EXPECT_FALSE(Pack("a.txt").Attr.Has(aArchive));
}

TEST_F(DirWalk, MaskAndAttributesSelectTheReportedEntriesButNotTheWalkedDirectories) {
    struct Case {
        const char* mask;
        TKpAttributes attrs;
        bool recurse;
        std::vector<std::string> expected;
    };
    // The first case finds files below sub although "sub/" itself does not match "*.txt". Masks
    // ignore case, and "*.*" also matches names without a dot. aAnyFile does not include
    // directories, while plain files such as a.txt are reported even when only other attributes
    // are asked for.
    const Case cases[] = {
        {"*.txt", {aAnyFile, aDirectory}, true, {"sub/deep/d.txt", "sub/c.txt", "v1./g.txt", "a.txt"}},
        {"*.TXT", {aAnyFile, aDirectory}, false, {"a.txt"}},
        {"*.*",
         {aAnyFile},
         false,
         {".hid", "a.tar.gz", "a.txt", "Makefile", "p"}}, // no aDirectory: no directories
        {"*.*",
         {aDirectory, aReadOnly},
         false,
         {"a.tar.gz", "a.txt", "loop/", "Makefile", "sub/", "v1./"}}, // hidden and system need their bits
        {"sub/*", {aAnyFile, aDirectory}, true, {}},                  // a mask never reaches into a directory
        {"../*", {aAnyFile, aDirectory}, true, {}},
    };
    for (const Case& c : cases) {
        // The walker is reused, so found is emptied and all three settings are given anew for each
        // case.
        found.clear();
        walker.SearchMask = c.mask;
        walker.SearchAttributes = c.attrs;
        walker.RecurseSubDirs = c.recurse;
        EXPECT_TRUE(walker.List());
        EXPECT_EQ(found, c.expected) << c.mask;
    }
}

TEST_F(DirWalk, ListDuringAWalkStopsItAndReturnsFalse) {
    int before = 0, after = 0;
    bool nested = true;
    walker.BeforeList = [&before](TKpFileMaster&) { ++before; };
    walker.AfterList = [&after](TKpFileMaster&) { ++after; };
    walker.OnFileFound = [&](TKpFileMaster& s, const TKpFileInfoPack& fip) {
        found.push_back(fip.Name);
        // Only the first entry starts the inner List(). That call stops the running walk and gives
        // up itself, instead of starting over.
        if (found.size() == 1) nested = s.List();
    };
    EXPECT_TRUE(walker.List());
    EXPECT_FALSE(nested);
    EXPECT_EQ(found.size(), 1u) << "the stopped walk reports nothing more";
    // BeforeList fires for the refused inner call too, AfterList only for the outer one. The outer
    // List() still returns true although it was cut short.
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(walker.Busy());

    // The next walk runs whole again.
    found.clear();
    walker.OnFileFound = [this](TKpFileMaster&, const TKpFileInfoPack& fip) { found.push_back(fip.Name); };
    EXPECT_TRUE(walker.List());
    EXPECT_EQ(found.size(), 13u);
}

TEST_F(DirWalk, StopListingEndsTheWalkAtItsNextCheck) {
    walker.OnFileFound = [this](TKpFileMaster& s, const TKpFileInfoPack& fip) {
        found.push_back(fip.Name);
        s.StopListing();
    };
    // Being stopped is not a failure, so the result is still true.
    EXPECT_TRUE(walker.List());
    EXPECT_EQ(found.size(), 1u);
    EXPECT_FALSE(walker.Busy());
}

TEST_F(DirWalk, LetsPendingMessagesRunOncePerDirectoryAndOnlyWhenAsked) {
    PumpWindow window;
    Engine().Window = &window;
    EXPECT_TRUE(walker.List());
    // .hdir and loop are not walked and so do not pump.
    EXPECT_EQ(window.pumps, 4) << "the root, sub, sub/deep and v1.";

    window.pumps = 0;
    walker.ProcessMessages = false;
    EXPECT_TRUE(walker.List());
    EXPECT_EQ(window.pumps, 0);

    // A message that starts another walk of the same component stops the running one.
    window.pumps = 0;
    walker.ProcessMessages = true;
    found.clear();
    bool nested = true;
    window.pump = [&] {
        // The second pump comes on entering a subdirectory. Contents are reported after the
        // subdirectories, so nothing has been found by then. Testing for exactly 2 also keeps
        // later pumps from calling List() again.
        if (window.pumps == 2) nested = walker.List();
    };
    EXPECT_TRUE(walker.List());
    EXPECT_FALSE(nested);
    EXPECT_TRUE(found.empty()) << "stopped before its first entry";
    EXPECT_FALSE(walker.Busy());
}

TEST_F(DirWalk, AppliesTheErrorPolicyToAFailingHandler) {
    struct Case {
        TKpForExceptions policy;
        bool raises;
        size_t boxes;
    };
    // Only oeRaiseException lets the handler's exception out of List(). The other two policies end
    // the walk and return true, with or without a message box.
    const Case cases[] = {{oeRaiseException, true, 0}, {oeShowDialog, false, 1}, {oeDoNothing, false, 0}};
    for (const Case& c : cases) {
        // A new window for each case lets the count of boxes start at zero. The engine's pointer
        // is cleared at the end of the round, before the window goes out of scope.
        PumpWindow window;
        Engine().Window = &window;
        int after = 0;
        walker.ForExceptions = c.policy;
        walker.AfterList = [&after](TKpFileMaster&) { ++after; };
        walker.OnFileFound = [](TKpFileMaster&, const TKpFileInfoPack&) {
            throw std::runtime_error("kaputt");
        };
        if (c.raises) {
            try {
                walker.List();
                ADD_FAILURE() << "no exception";
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "kaputt");
            }
        } else {
            EXPECT_TRUE(walker.List());
        }
        EXPECT_FALSE(walker.Busy()) << "a failed walk never leaves the component busy";
        EXPECT_EQ(after, 0) << "AfterList is not fired after a failure";
        ASSERT_EQ(window.fake.boxes.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(window.fake.boxes[0], "kaputt");
        }
        Engine().Window = nullptr;
    }
}

TEST_F(DirWalk, SearchPathGetsItsSlashAndRefusesAnEmptyValue) {
    walker.SetSearchPath("/x");
    EXPECT_EQ(walker.SearchPath(), "/x/");
    // An empty path goes through the same error policy as a failing walk: it throws by default and
    // is silently ignored with oeDoNothing. The old path stays in both cases.
    EXPECT_THROW(walker.SetSearchPath(""), std::runtime_error);
    EXPECT_EQ(walker.SearchPath(), "/x/");
    walker.ForExceptions = oeDoNothing;
    walker.SetSearchPath("");
    EXPECT_EQ(walker.SearchPath(), "/x/");
    EXPECT_EQ(TKpFileMaster().SearchPath(), "/");
}

// Deeper than a path may be long, and deeper than the descriptors a process may hold: the walk goes
// down by open directories, holding only a few of them.
TEST_F(DirWalk, WalksATreeOfAnyDepthWhole) {
    // Each level adds the two characters "d/", so the path grows to over 5200 characters, beyond
    // the 4096 that Linux accepts in one call.
    constexpr int kLevels = 2600;
    treebuilder::MakeChain(t.File("sub"), kLevels, "bottom", "xyz", 1600000000);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // right after the walk.
    const rlimit few{std::min<rlim_t>(old.rlim_cur, 200), old.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    walker.List();
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &old), 0);
    std::string rel = "sub/";
    for (int i = 0; i < kLevels; ++i)
        rel += "d/";
    EXPECT_EQ(Pack(rel + "bottom").Size, 3);
    EXPECT_EQ(Pack(rel + "bottom").FullName, t.Path() + "/" + rel + "bottom");
    EXPECT_TRUE(walker.UnreadDirectories().empty());
    // the siblings that come after the deep chain are still found
    EXPECT_EQ(found.back(), "v1./");
    EXPECT_EQ(std::count(found.begin(), found.end(), "sub/c.txt"), 1);
}

TEST_F(DirWalk, NamesEveryDirectoryItCouldNotRead) {
    t.Write("shut/inner/f", "");
    treebuilder::Chmod(t.Path(), 0755);
    for (const char* d : {"sub", "sub/deep", "v1.", "shut/inner"})
        treebuilder::Chmod(t.File(d), 0755);
    // With mode 0311 others may pass through the directory but not read its names. The walk has to
    // report "shut/" as an entry, list it as unread and find nothing below it.
    treebuilder::Chmod(t.File("shut"), 0311);
    // Needs an ordinary user, since root reads directories whatever their mode. The callback does
    // all the checks and returns 0 when they hold; a negative code means the change of user was
    // not possible.
    const int code = treebuilder::RunAsNobody([&] {
        walker.List();
        const std::vector<std::string> expected = {t.File("shut/")};
        return walker.UnreadDirectories() == expected &&
                       std::find(found.begin(), found.end(), "shut/") != found.end() &&
                       std::find(found.begin(), found.end(), "shut/inner/f") == found.end()
                   ? 0
                   : 1;
    });
    if (code < 0) GTEST_SKIP() << "no way to take the rights of an ordinary user";
    EXPECT_EQ(code, 0);
    treebuilder::Chmod(t.File("shut"), 0755);
}

TEST_F(DirWalk, AMissingRootYieldsNoEntriesAndNoFailure) {
    int after = 0;
    walker.AfterList = [&after](TKpFileMaster&) { ++after; };
    walker.SetSearchPath(t.File("missing"));
    // A missing root counts as an empty walk that ran to its end, so AfterList fires as well.
    EXPECT_TRUE(walker.List());
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(after, 1);
}

TEST_F(DirWalk, GetFileInfoGivesTheLastEntryAfterTheWalk) {
    ASSERT_TRUE(walker.List());
    TKpFileInfoPack fip;
    walker.GetFileInfo(fip);
    // The record is kept after the walk is over and holds the entry reported last.
    EXPECT_EQ(fip.Name, "v1./");
}
