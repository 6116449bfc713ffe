#include <gtest/gtest.h>
#include <tuple>

#include <sys/stat.h>
#include <unistd.h>

#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

class TextFiles : public EngineTest {};

TEST_F(TextFiles, LineSplitter) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n", {""}},
        {"\r\n\n\r", {"", "", ""}},
        {"a\tb\r", {"a\tb"}},
        {std::string("a\0b\nc", 5), {std::string("a\0b", 3), "c"}}, // a NUL is a byte of its line
        {"x\ry\rz", {"x", "y", "z"}},
    };
    for (const Case& c : cases) {
        const int64_t n = TFunctionBox::StoreFileText(c.bytes, 1);
        EXPECT_EQ(n, static_cast<int64_t>(c.lines.size()));
        std::vector<std::string> got;
        for (int64_t i = 0; i < n; ++i)
            got.emplace_back(Engine().FileData[0].Text(i));
        EXPECT_EQ(got, c.lines) << testing::PrintToString(c.bytes);
        EXPECT_EQ(Engine().FileLoaded[1], n > 0 ? 1 : 0);
        EXPECT_EQ(Engine().LastLineIndex[1], n - 1);
    }
}

TEST_F(TextFiles, LoadKeepsEverythingAfterANulByte) {
    TempDir t;
    const char raw[] = "one\r\ntwo\0three\r\nfour\r\n";
    const std::string bytes(raw, sizeof raw - 1);
    const std::string f = t.Write("nul.txt", bytes);
    ASSERT_TRUE(TFunctionBox::LoadFileBatch(f, 1));
    ASSERT_EQ(Engine().LastLineIndex[1], 2);
    EXPECT_EQ(Engine().FileData[0].Text(1), std::string("two\0three", 9));
    EXPECT_EQ(Engine().FileData[0].Text(2), "four");
    EXPECT_EQ(Engine().MaxLineLength[1], 9);
}

TEST_F(TextFiles, DetectFileKind) {
    TempDir t;
    const std::string printable128 = std::string(127, 'a') + "\n";
    struct Case {
        const char* what;
        std::string bytes;
        int kind;
    };
    const Case cases[] = {
        {"empty", "", 0},
        {"exactly one block of text", printable128, 0},
        {"form feed and code 3", "a\fb\x03\n", 0},
        {"escape without CR LF",
         "a\x1b"
         "b\n",
         1},
        {"escape with CR LF",
         "a\x1b"
         "b\r\n",
         0},
        {"CR LF first, binary later", "ab\r\n" + std::string(124, 'x') + std::string("\x01\x02\0\0", 4), 0},
        {"NUL pair with CR LF", std::string("a\0\0b\r\n", 6), 1},
        {"clean first block, escape in the last", printable128 + "\x1b", 1},
        {"escape first, clean last", "\x1b" + std::string(127, 'a') + "abc", 0},
        {"stale bytes of the first block are not searched", "ab\n" + std::string(125, 'a') + "\x1b\r", 1},
        {"a single NUL is a control character", std::string("a\0b\n", 4), 1},
        {"high bytes are text", "\xE4\xF6\xFC\n", 0},
    };
    for (const Case& c : cases) {
        const std::string f = t.Write("f.bin", c.bytes);
        EXPECT_EQ(TFunctionBox::DetectFileKind(f), c.kind) << c.what;
        // The one-read loader reaches the same verdict on the bytes it read.
        std::string bytes;
        EXPECT_EQ(TFunctionBox::ReadTextFile(f, bytes), c.kind) << c.what;
        if (c.kind == 0) {
            EXPECT_EQ(bytes, c.bytes) << c.what;
        }
    }
}

TEST_F(TextFiles, BothVerdictsAgreeOnMixedBlocks) {
    // Bytes that can decide (NUL, CR) scattered over many blocks, sometimes as pairs across a block edge.
    TempDir t;
    unsigned seed = 1;
    for (int round = 0; round < 200; ++round) {
        std::string bytes;
        const int n = 1 + static_cast<int>((seed = seed * 1103515245 + 12345) % 1500);
        for (int i = 0; i < n; ++i) {
            seed = seed * 1103515245 + 12345;
            const unsigned r = (seed >> 16) % (8 + 10 * static_cast<unsigned>(round)); // dense to sparse
            bytes += r == 0   ? '\0'
                     : r == 1 ? '\r'
                     : r == 2 ? '\n'
                     : r == 3 ? '\x1b'
                              : static_cast<char>('a' + r % 26);
        }
        const std::string f = t.Write("mixed.bin", bytes);
        std::string read;
        ASSERT_EQ(TFunctionBox::ReadTextFile(f, read), TFunctionBox::DetectFileKind(f)) << "round " << round;
    }
}

TEST_F(TextFiles, UnreadableFilesGiveTwoAndOneMessage) {
    TempDir t;
    Attach();
    EXPECT_EQ(TFunctionBox::DetectFileKind(t.File("missing.txt")), 2);
    const std::string fifo = t.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(TFunctionBox::DetectFileKind(fifo), 2); // returns at once instead of waiting for a writer
    EXPECT_EQ(TFunctionBox::DetectFileKind(t.Path()), 2);
    ASSERT_EQ(window.boxes.size(), 3u);
    EXPECT_EQ(window.boxes[0], t.File("missing.txt") + " ist zur Zeit nicht verf\xC3\xBC"
                                                       "gbar");
    // a name that is no UTF-8 is shown as the windows show it
    EXPECT_EQ(TFunctionBox::DetectFileKind(t.File("m\xFCll.txt")), 2);
    EXPECT_EQ(window.boxes.back(), t.File("m\xEF\xBF\xBDll.txt") + " ist zur Zeit nicht verf\xC3\xBC"
                                                                   "gbar");
}

TEST_F(TextFiles, ExpandTabs) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\tb", "a   b"}, {"\x03\x7f\xff", "\x03\x7f\xff"}, {"a\x1b", ""},        {"\x0b", ""},
        {"", ""},          {std::string("a\0", 2), ""},      {"\r\n\f", "\r\n\f"},
    };
    for (const auto& [in, out] : cases) {
        std::string r = "stale";
        TFunctionBox::ExpandTabs(in, r);
        EXPECT_EQ(r, out) << testing::PrintToString(in);
    }
    // with a limit: the first characters of the expansion, and a control beyond the limit still counts
    const std::tuple<std::string, size_t, std::string> limited[] = {
        {"a	b", 2, "a "}, {"a	b", 4, "a   "},   {"abc", 3, "abc"},
        {"abc", 2, ""},      {"		", 5, "     "},
    };
    for (const auto& [in, limit, out] : limited) {
        std::string r = "stale";
        TFunctionBox::ExpandTabs(in, r, limit);
        EXPECT_EQ(r, out) << testing::PrintToString(in) << " limit " << limit;
    }
}

TEST_F(TextFiles, FindBytes) {
    const unsigned char crlf[] = {13, 10};
    const unsigned char buf[] = {'a', 'b', 13, 10};
    EXPECT_EQ(TFunctionBox::FindBytes(crlf, 2, buf, 4), 3);
    EXPECT_EQ(TFunctionBox::FindBytes(crlf, 2, buf, 3), 0); // the LF lies beyond the valid bytes
    EXPECT_EQ(TFunctionBox::FindBytes(crlf, 2, buf, 1), 0);
    EXPECT_EQ(TFunctionBox::FindBytes(crlf, 2, buf, 0), 0);
}

} // namespace
