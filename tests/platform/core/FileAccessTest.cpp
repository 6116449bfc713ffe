#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "platform/core/FileAccess.h"
#include "support/TempDir.h"

namespace {

TEST(FileWriter, WritesManyPiecesByteForByteAndReportsFailures) {
    TempDir t;
    std::string expected;
    {
        fileaccess::FileWriter out(t.File("big.txt"));
        for (int i = 0; i < 20000; ++i) {
            const std::string piece = std::to_string(i) + (i % 7 == 0 ? std::string(300, 'x') : "") + "\r\n";
            out.Append(piece);
            expected += piece;
        }
        ASSERT_TRUE(out.Close());
    }
    EXPECT_GT(expected.size(), size_t{1} << 17); // several pieces went out on the way
    EXPECT_EQ(TempDir::Read(t.File("big.txt")), expected);

    // A file that cannot be created, and one whose writes fail once it is open.
    fileaccess::FileWriter missing(t.File("no/such/dir.txt"));
    missing.Append("abc");
    EXPECT_FALSE(missing.Close());
    if (::access("/dev/full", W_OK) == 0) {
        fileaccess::FileWriter full("/dev/full");
        full.Append(expected);
        EXPECT_FALSE(full.Close());
    }
}

} // namespace
