#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/core/Memory.h"

namespace {

TEST(ByteBuffer, KeepsItsBytesWhenItGrowsAndCopiesDeeply) {
    memory::ByteBuffer b;
    EXPECT_EQ(b.View(), "");
    EXPECT_NE(b.Data(), nullptr); // an empty buffer still reads as a text

    b.Reserve(3);
    std::string("abc").copy(b.Data(), 3);
    b.SetSize(3);
    b.Reserve(1 << 20); // the valid bytes move along
    EXPECT_EQ(b.View(), "abc");
    b.SetSize(b.Capacity() + 5); // never beyond the room
    EXPECT_EQ(b.Size(), b.Capacity());
    b.SetSize(3);

    memory::ByteBuffer copy(b);
    copy.Data()[0] = 'X';
    EXPECT_EQ(b.View(), "abc");
    EXPECT_EQ(copy.View(), "Xbc");

    memory::ByteBuffer moved(std::move(copy));
    EXPECT_EQ(moved.View(), "Xbc");
    EXPECT_EQ(copy.View(), ""); // NOLINT: a moved-from buffer is empty and usable
    copy = moved;
    moved = memory::ByteBuffer(std::string_view("fresh"));
    EXPECT_EQ(copy.View(), "Xbc");
    EXPECT_EQ(moved.View(), "fresh");
    moved.Release();
    EXPECT_EQ(moved.View(), "");
}

} // namespace
