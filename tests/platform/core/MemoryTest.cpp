#include <gtest/gtest.h>

#include <cstring>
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

TEST(Prefault, WritesOnlyWholePagesInsideTheRange) {
    // Ranges that start and end inside a page, of one thread's share and of several: the bytes around
    // them keep their values, whatever the page size.
    for (const size_t n : {size_t{3} << 20, size_t{40} << 20}) {
        memory::ByteBuffer b;
        b.Reserve(n);
        std::memset(b.Data(), 'x', n);
        const size_t from = 4097 + 5, length = n - 2 * from - 3;
        memory::Prefault(b.Data() + from, length);
        const std::string_view all(b.Data(), n);
        EXPECT_EQ(all.substr(0, from).find_first_not_of('x'), std::string_view::npos) << n;
        EXPECT_EQ(all.substr(from + length).find_first_not_of('x'), std::string_view::npos) << n;
    }
    memory::Prefault(nullptr, size_t{1} << 30); // nothing to do
}

} // namespace
