/*
 * Checks the date texts, the rounding of Unix seconds to even local seconds, and the day count
 * with its way back.
 */
#include <gtest/gtest.h>

#include "platform/core/FileDates.h"
#include "support/TreeBuilder.h"

using filedates::DateText;
using filedates::LocalFileTime;

TEST(FileDates, FormatsTheFixedTextAndLeavesTheTimeOutAtMidnight) {
    EXPECT_EQ(DateText(0), "01.01.1970");
    EXPECT_EQ(DateText(13 * 3600 + 45 * 60 + 6), "01.01.1970 13:45:06");
    EXPECT_EQ(DateText(-2), "31.12.1969 23:59:58");
    EXPECT_EQ(DateText(951782400), "29.02.2000");
    EXPECT_EQ(DateText(4102444799 - 1), "31.12.2099 23:59:58");
    EXPECT_EQ(DateText(-62135596800), "01.01.0001");
}

TEST(FileDates, TruncatesToEvenSecondsOfTheLocalTime) {
    {
        treebuilder::ScopedTimeZone tz("UTC0");
        EXPECT_EQ(LocalFileTime(7), 6);
        EXPECT_EQ(LocalFileTime(6), 6);
        // Before 1970 the rounding goes down, not towards zero: -1 becomes -2.
        EXPECT_EQ(LocalFileTime(-1), -2);
    }
    {
        treebuilder::ScopedTimeZone tz("CET-1");
        EXPECT_EQ(LocalFileTime(0), 3600);
        // 82800 is 23:00 UTC; one hour more makes 86400, midnight of the second day, so the text
        // has no time.
        EXPECT_EQ(DateText(LocalFileTime(82800)), "02.01.1970");
    }
    {
        // An offset of one second: the even second is one of the local clock, not of UTC.
        treebuilder::ScopedTimeZone tz("ODD-00:00:01");
        EXPECT_EQ(LocalFileTime(10), 10);
        EXPECT_EQ(LocalFileTime(11), 12);
    }
}

TEST(FileDates, DateTimeCountsDaysSince1899AndComesBackExactly) {
    EXPECT_DOUBLE_EQ(filedates::ToDateTime(0), 25569.0);
    EXPECT_DOUBLE_EQ(filedates::ToDateTime(43200), 25569.5);
    // Two seconds are 2/86400 of a day, which a double holds only roughly, so the way back has to
    // round to the second.
    for (int64_t t : {int64_t{0}, int64_t{2}, int64_t{1700000000}, int64_t{-86402}, int64_t{253402300798}})
        EXPECT_EQ(filedates::FromDateTime(filedates::ToDateTime(t)), t);
}
