// The memory counts taken from the texts of /proc.
#include <gtest/gtest.h>

#include "platform/core/MemoryStatus.h"

namespace {

constexpr const char* kMeminfo = "MemTotal:       16384000 kB\n"
                                 "MemFree:         1000000 kB\n"
                                 "MemAvailable:    8192000 kB\n"
                                 "Buffers:          200000 kB\n"
                                 "SwapTotal:       2097152 kB\n"
                                 "SwapFree:        1048576 kB\n";
constexpr const char* kStatus =
    "Name:\tkv41\nVmPeak:\t  300000 kB\nVmSize:\t  262144 kB\nVmRSS:\t 50000 kB\n";

TEST(MemoryStatus, CountsFromProcTexts) {
    memstatus::MemoryCounts c;
    ASSERT_TRUE(memstatus::CountsFromProc(kMeminfo, kStatus, c));
    EXPECT_EQ(c.totalPhys, uint64_t{16384000} * 1024);
    EXPECT_EQ(c.availPhys, uint64_t{8192000} * 1024);
    // the page file is memory and swap together
    EXPECT_EQ(c.totalPageFile, uint64_t{16384000 + 2097152} * 1024);
    EXPECT_EQ(c.availPageFile, uint64_t{8192000 + 1048576} * 1024);
    EXPECT_EQ(c.totalVirtual, uint64_t{1} << 47);
    EXPECT_EQ(c.availVirtual, (uint64_t{1} << 47) - uint64_t{262144} * 1024);
}

TEST(MemoryStatus, OldKernelsAndBrokenTexts) {
    memstatus::MemoryCounts c;
    // without MemAvailable the free memory stands for it; without swap lines there is no swap
    ASSERT_TRUE(memstatus::CountsFromProc("MemTotal: 1024 kB\nMemFree: 512 kB\n", "", c));
    EXPECT_EQ(c.availPhys, uint64_t{512} * 1024);
    EXPECT_EQ(c.totalPageFile, uint64_t{1024} * 1024);
    EXPECT_EQ(c.availVirtual, 0u);
    EXPECT_FALSE(memstatus::CountsFromProc("", "", c));
    EXPECT_FALSE(memstatus::CountsFromProc("MemTotal: many kB\nMemAvailable: 1 kB\n", "", c));
    // a key that only begins like the one looked for is another key
    EXPECT_FALSE(memstatus::CountsFromProc("MemTotalX: 5 kB\nMemAvailable: 1 kB\n", "", c));
    EXPECT_EQ(c.totalPhys, 0u);
}

TEST(MemoryStatus, TheReaderOfThisMachine) {
    memstatus::MemoryCounts c;
    ASSERT_TRUE(memstatus::ProcMemoryReader().Read(c));
    EXPECT_GT(c.totalPhys, 0u);
    EXPECT_LE(c.availPhys, c.totalPageFile);
    EXPECT_GT(c.availVirtual, 0u);
}

} // namespace
