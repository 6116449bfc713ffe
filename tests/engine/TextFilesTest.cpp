#include <gtest/gtest.h>
#include <tuple>

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/TextSplit.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

class TextFiles : public EngineTest {};

// The lines by the reading rules, written as plainly as they read.
std::vector<std::string> ReferenceLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line += c;
            open = true;
        }
    }
    if (open) lines.push_back(line);
    return lines;
}

// The lines of a pane, each of which must lie within the pane's bytes.
std::vector<std::string> PaneLines(const FilePane& pane, int64_t count) {
    const std::string_view bytes = pane.Buffer();
    std::vector<std::string> lines;
    for (int64_t i = 0; i < count; ++i) {
        const std::string_view t = pane.Text(i);
        EXPECT_TRUE(t.data() >= bytes.data() && t.data() + t.size() <= bytes.data() + bytes.size());
        lines.emplace_back(t);
    }
    return lines;
}

unsigned Next(unsigned& seed) {
    seed = seed * 1103515245 + 12345;
    return seed >> 16;
}

// Bytes where line ends, NULs and pairs of them are common, so that they fall on every kind of edge.
std::string DenseBytes(unsigned& seed, size_t n) {
    static const char kBytes[] = {'\r', '\n', '\0', 'a', 'b', '\t', '\x1b', '\xE4'};
    std::string bytes;
    for (size_t i = 0; i < n; ++i)
        bytes += kBytes[Next(seed) % sizeof kBytes];
    return bytes;
}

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
            got.emplace_back(Engine().FileData[Pane::One].Text(i));
        EXPECT_EQ(got, c.lines) << testing::PrintToString(c.bytes);
        EXPECT_EQ(Engine().FileLoaded[Pane::One], n > 0 ? 1 : 0);
        EXPECT_EQ(Engine().LastLineIndex[Pane::One], n - 1);
    }
}

TEST_F(TextFiles, SplittingPieceByPieceAsTheyArriveGivesTheSameLinesAndVerdict) {
    // Reads may stop anywhere: between CR and LF, between two NULs, inside a block of 128 bytes.
    unsigned seed = 3;
    for (int round = 0; round < 300; ++round) {
        const std::string bytes = DenseBytes(seed, Next(seed) % 700);
        FilePane whole;
        textread::LineSplitter all(whole);
        all.Scan(bytes.data(), bytes.size(), true);
        whole.SetBuffer(memory::ByteBuffer(bytes));
        EXPECT_EQ(PaneLines(whole, all.Count()), ReferenceLines(bytes)) << "round " << round;

        FilePane pieces;
        textread::LineSplitter split(pieces);
        size_t filled = 0;
        while (filled < bytes.size() && !split.NotText()) {
            filled = std::min(bytes.size(), filled + Next(seed) % 9);
            split.Scan(bytes.data(), filled, false);
        }
        split.Scan(bytes.data(), filled, true);
        EXPECT_EQ(split.Text(), all.Text()) << "round " << round;
        if (!all.Text()) continue; // the reader gives up on a file that cannot be text
        EXPECT_EQ(split.Count(), all.Count()) << "round " << round;
        EXPECT_EQ(split.Longest(), all.Longest()) << "round " << round;
        pieces.SetBuffer(memory::ByteBuffer(bytes));
        EXPECT_EQ(PaneLines(pieces, split.Count()), PaneLines(whole, all.Count())) << "round " << round;
    }
}

TEST_F(TextFiles, ReadsFilesLargerThanOneReadWithPairsOnEveryPowerOfTwo) {
    // A CR LF and then a NUL between two lines of text straddle every offset 2^k for 4 KiB .. 4 MiB,
    // wherever the reader's pieces end.
    std::string bytes;
    for (size_t edge = 4096; edge <= (size_t{1} << 22); edge *= 2) {
        bytes.append(edge - 1 - bytes.size(), 'x');
        bytes += "\r\nab\0c\n";
    }
    bytes += "tail";
    TempDir t;
    const std::string f = t.Write("big.txt", bytes);
    TextFileLoad load;
    ASSERT_EQ(TFunctionBox::ReadTextFile(f, load), FileKind::Text);
    EXPECT_EQ(PaneLines(load.lines, load.count), ReferenceLines(bytes));
    EXPECT_EQ(load.lines.Buffer(), bytes);

    // The same with a NUL pair far behind the first read: not text.
    bytes[(size_t{3} << 20) + 5] = '\0';
    bytes[(size_t{3} << 20) + 6] = '\0';
    EXPECT_EQ(TFunctionBox::ReadTextFile(t.Write("binary.bin", bytes), load), FileKind::NotText);
    EXPECT_EQ(load.count, 0);
}

TEST_F(TextFiles, LargeFilesWhoseLinesChangeLengthAfterTheFirstRead) {
    // The room for the lines is estimated from the first piece read: files where the rest is made
    // of much longer or much shorter lines, large enough for the room to be prepared by several
    // threads, read to the same lines as a plain split.
    const std::string shortLines = [] {
        std::string s;
        for (int i = 0; s.size() < (size_t{1} << 19); ++i)
            s += std::to_string(i % 10) + "\n";
        return s;
    }();
    const std::string longLine = std::string(200, 'L') + "\r\n";
    std::string longThenShort, shortThenLong = shortLines;
    while (longThenShort.size() < (size_t{1} << 19))
        longThenShort += longLine;
    while (shortThenLong.size() < (size_t{20} << 20))
        shortThenLong += longLine;
    while (longThenShort.size() < (size_t{20} << 20))
        longThenShort += shortLines;
    TempDir t;
    for (const std::string* bytes : {&shortThenLong, &longThenShort}) {
        TextFileLoad load;
        ASSERT_EQ(TFunctionBox::ReadTextFile(t.Write("big.txt", *bytes), load), FileKind::Text);
        EXPECT_EQ(load.lines.Buffer(), *bytes);
        EXPECT_TRUE(PaneLines(load.lines, load.count) == ReferenceLines(*bytes));
    }
}

TEST_F(TextFiles, FilesThatGrowOrShrinkWhileReadAreReadToTheirRealEnd) {
    // The size measured before the read is a hint only. Each case opens a file, measures it, changes
    // it at a chosen point of the read (before it, or after the first piece) and reads it: the lines
    // are those of the bytes the file has at the end, none lost to the growing buffer.
    const std::string lines = [] {
        std::string s;
        // large enough to be read by several threads
        for (int i = 0; s.size() < (size_t{9} << 20); ++i)
            s += "Zeile " + std::to_string(i) + "\n";
        return s;
    }();
    const std::string tail = "angehängt\r\nnoch eine";
    struct Case {
        const char* what;
        size_t initial;  // bytes of lines in the file when it is measured
        bool beforeRead; // the change comes before the first read, else after the first piece
        long finalSize;  // the file is cut to this size, or (when negative) tail is appended
    };
    const Case cases[] = {
        {"grows between the size check and the read", 100, true, -1},
        {"grows from empty before the read", 0, true, -1},
        {"grows while it is read", lines.size(), false, -1},
        {"small file grows while it is read", 10, false, -1},
        {"shrinks before the read", lines.size(), true, 1000},
        {"shrinks to nothing before the read", lines.size(), true, 0},
    };
    TempDir t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string start = lines.substr(0, c.initial);
        const std::string path = t.Write("changing.txt", start);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        struct stat st {};
        ASSERT_EQ(::fstat(fd, &st), 0);
        std::string expected = start;
        bool changed = false;
        const auto change = [&] {
            if (changed) return;
            changed = true;
            if (c.finalSize < 0) {
                std::ofstream(path, std::ios::binary | std::ios::app) << tail;
                expected += tail;
            } else {
                ASSERT_EQ(::truncate(path.c_str(), c.finalSize), 0);
                expected.resize(static_cast<size_t>(c.finalSize));
            }
        };
        if (c.beforeRead) change();
        TextFileLoad load;
        const FileKind kind = TFunctionBox::ReadOpenTextFile(fd, static_cast<size_t>(st.st_size), load,
                                                             [&](size_t) { change(); });
        ::close(fd);
        ASSERT_EQ(kind, FileKind::Text);
        EXPECT_TRUE(changed);
        EXPECT_EQ(load.lines.Buffer(), expected);
        EXPECT_TRUE(PaneLines(load.lines, load.count) == ReferenceLines(expected));
    }
}

TEST_F(TextFiles, TheReadDecidesTheEncodingAndTheLineEnd) {
    // A character of several bytes that falls across the end of a read piece is judged whole.
    const size_t kPiece = size_t{1} << 18; // the reader's piece
    const std::string fill(kPiece - 3, 'x');
    struct Case {
        const char* what;
        std::string bytes;
        textenc::Encoding enc;
        bool crLf;
    };
    const Case cases[] = {
        {"ASCII with LF", "a\nb\r\n", textenc::Encoding::Utf8, false},
        {"UTF-8 with CR LF", "\xC3\xA4\r\nb\n", textenc::Encoding::Utf8, true},
        {"Windows-1252", "\xE4\n", textenc::Encoding::Cp1252, false},
        {"one line without an end", "\xC3\xA4", textenc::Encoding::Utf8, false},
        {"a lone CR", "a\rb", textenc::Encoding::Utf8, true},
        {"UTF-8 across two pieces", "a\n" + fill + "\xE2\x82\xAC\n", textenc::Encoding::Utf8, false},
        {"invalid only at the very end", "a\n" + fill + "\n\xE2\x82", textenc::Encoding::Cp1252, false},
        {"invalid just before a piece ends", "a\n" + fill.substr(1) + "\xFF" + fill,
         textenc::Encoding::Cp1252, false},
    };
    TempDir t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextFileLoad load;
        ASSERT_EQ(TFunctionBox::ReadTextFile(t.Write("f.txt", c.bytes), load), FileKind::Text);
        EXPECT_EQ(load.lines.Encoding(), c.enc);
        EXPECT_EQ(load.lines.CrLf(), c.crLf);
        EXPECT_EQ(TFunctionBox::StoreFileText(c.bytes, 1), load.count);
        EXPECT_EQ(Engine().FileData[Pane::One].Encoding(), c.enc);
        EXPECT_EQ(Engine().FileData[Pane::One].CrLf(), c.crLf);
    }
}

TEST_F(TextFiles, AProcFileIsReadWhollyThoughItsSizeSaysZero) {
    const std::string version = TempDir::Read("/proc/version");
    ASSERT_FALSE(version.empty());
    TextFileLoad load;
    ASSERT_EQ(TFunctionBox::ReadTextFile("/proc/version", load), FileKind::Text);
    EXPECT_EQ(load.lines.Buffer(), version);
    EXPECT_TRUE(PaneLines(load.lines, load.count) == ReferenceLines(version));
}

std::vector<std::string> WithLine(std::vector<std::string> lines, const std::string& last) {
    lines.push_back(last);
    return lines;
}

std::string Repeated(const std::string& s, size_t times) {
    std::string r;
    for (size_t i = 0; i < times; ++i)
        r += s;
    return r;
}

// The lines a batch pair begins with byte for byte are counted but not held, where they can only be
// equal: same encoding or ASCII, every line compared with its partner, no header lines.
TEST_F(TextFiles, APairHoldsTheLinesFromWhereItsFilesDiffer) {
    TempDir t;
    struct Case {
        const char* what;
        std::string bytes1, bytes2;
        void (*options)(Options&);
        int64_t unheld;
        std::vector<std::string> pane1, pane2;
    };
    const auto none = [](Options&) {};
    const std::vector<std::string> umlauts(200000, "\xC3\xA4");
    const Case cases[] = {
        {"a change in line 3", "p\nq\nr\ns\n", "p\nq\nX\ns\n", none, 2, {"r", "s"}, {"X", "s"}},
        {"one file longer", "p\nq\n", "p\nq\nr\n", none, 2, {}, {"r"}},
        {"a CR that ends one file and is a CR LF in the other", "p\nq\r", "p\nq\r\n", none, 1, {"q"}, {"q"}},
        {"equal files without a final line end", "p\nq", "p\nq", none, 2, {}, {}},
        {"UTF-8 against Windows-1252: only ASCII lines go", "k\n\xC3\xA4\nm\n", "k\n\xC3\xA4\nm\n\xE4\n", none, 1,
         {"\xC3\xA4", "m"}, {"\xC3\xA4", "m", "\xE4"}},
        // a difference near the start is found before the encodings are known: ASCII lines go
        {"both UTF-8, a difference near the start", "k\n\xC3\xA4\nm\n", "k\n\xC3\xA4\nn\n", none, 1,
         {"\xC3\xA4", "m"}, {"\xC3\xA4", "n"}},
        {"both UTF-8, alike over more than the first piece read", Repeated("\xC3\xA4\n", 200000) + "m\n",
         Repeated("\xC3\xA4\n", 200000) + "n\n", none, 200000, {"m"}, {"n"}},
        {"alike over more than the first piece read, then UTF-8 against Windows-1252",
         "k\n" + Repeated("\xC3\xA4\n", 200000), "k\n" + Repeated("\xC3\xA4\n", 200000) + "\xE4\n", none, 1,
         umlauts, WithLine(umlauts, "\xE4")},
        {"different from the first byte", "p\n", "q\n", none, 0, {"p"}, {"q"}},
        {"header lines", "p\nq\n", "p\nr\n",
         [](Options& o) {
             o.RepHeadLines = 5;
             o.HeadStart = 1;
             o.HeadEnd = 1;
         },
         0, {"p", "q"}, {"p", "r"}},
        {"a range of lines", "p\nq\n", "p\nr\n", [](Options& o) { o.AllLines = 0; }, 0, {"p", "q"}, {"p", "r"}},
        {"other columns in each file", "pq\nr\n", "pq\ns\n",
         [](Options& o) {
             o.AllPositions = 0;
             o.FromPos1 = 1;
             o.ToPos1 = 1;
             o.FromPos2 = 2;
             o.ToPos2 = 2;
         },
         0, {"pq", "r"}, {"pq", "s"}},
        {"the same columns in both", "pq\nr\n", "pq\ns\n",
         [](Options& o) {
             o.AllPositions = 0;
             o.FromPos1 = o.FromPos2 = 2;
             o.ToPos1 = o.ToPos2 = 5;
         },
         1, {"r"}, {"s"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Options saved = Engine().Opt;
        c.options(Engine().Opt);
        ASSERT_EQ(TFunctionBox::LoadFilePairBatch(t.Write("1.txt", c.bytes1), t.Write("2.txt", c.bytes2)), 0);
        Engine().Opt = saved;
        EXPECT_EQ(Engine().UnheldLeadLines, c.unheld);
        EXPECT_EQ(Lines(1), c.pane1);
        EXPECT_EQ(Lines(2), c.pane2);
    }
    // any other load holds all its lines
    Load(1, {"a"});
    EXPECT_EQ(Engine().UnheldLeadLines, 0);
}

TEST_F(TextFiles, PairLoadWritesThePanesAsTwoLoadsInTurn) {
    TempDir t;
    const std::string one = t.Write("one.txt", "a\r\nb\r\n");
    const std::string two = t.Write("two.txt", "x\ny\nz");
    const std::string binary = t.Write("bin.dat", std::string("\0\0\0\0", 4));
    const std::string missing = t.File("missing.txt");
    struct Case {
        const char* what;
        std::string path1, path2;
        int failed;
        std::vector<std::string> pane1, pane2; // after the load, from panes holding "old"
        size_t boxes;
    };
    const std::vector<std::string> old{"old"};
    const Case cases[] = {
        {.what = "both text",
         .path1 = one,
         .path2 = two,
         .failed = 0,
         .pane1 = {"a", "b"},
         .pane2 = {"x", "y", "z"},
         .boxes = 0},
        {.what = "file 1 missing: nothing loaded, its message only",
         .path1 = missing,
         .path2 = missing,
         .failed = 1,
         .pane1 = old,
         .pane2 = old,
         .boxes = 1},
        {.what = "file 1 not text: the second is not looked at",
         .path1 = binary,
         .path2 = missing,
         .failed = 1,
         .pane1 = old,
         .pane2 = old,
         .boxes = 0},
        {.what = "file 2 not text: file 1 is in",
         .path1 = one,
         .path2 = binary,
         .failed = 2,
         .pane1 = {"a", "b"},
         .pane2 = old,
         .boxes = 0},
        {.what = "file 2 missing",
         .path1 = two,
         .path2 = missing,
         .failed = 2,
         .pane1 = {"x", "y", "z"},
         .pane2 = old,
         .boxes = 1},
        {.what = "the same file twice: its lines are counted, not held",
         .path1 = two,
         .path2 = two,
         .failed = 0,
         .pane1 = {},
         .pane2 = {},
         .boxes = 0},
    };
    for (const Case& c : cases) {
        Load(1, old);
        Load(2, old);
        window.boxes.clear();
        Attach();
        EXPECT_EQ(TFunctionBox::LoadFilePairBatch(c.path1, c.path2), c.failed) << c.what;
        EXPECT_EQ(Lines(1), c.pane1) << c.what;
        EXPECT_EQ(Lines(2), c.pane2) << c.what;
        EXPECT_EQ(Engine().MaxLineLength[Pane::One], static_cast<int64_t>(c.pane1 == old ? 3 : 1)) << c.what;
        ASSERT_EQ(window.boxes.size(), c.boxes) << c.what;
        if (c.boxes > 0) {
            EXPECT_EQ(window.boxes[0], missing + " ist zur Zeit nicht verf\xC3\xBC"
                                                 "gbar")
                << c.what;
        }
    }
}

TEST_F(TextFiles, ReadAheadGivesWhatReadTextFileGives) {
    TempDir t;
    const std::string text = t.Write("t.txt", "one\r\ntwo");
    const std::string binary = t.Write("b.dat", std::string("\0\0", 2));
    const std::string missing = t.File("missing.txt");
    Attach();
    struct Case {
        std::string path;
        FileKind kind;
        std::vector<std::string> lines;
    };
    for (const Case& c : {Case{text, FileKind::Text, {"one", "two"}}, Case{binary, FileKind::NotText, {}},
                          Case{missing, FileKind::Unreadable, {}}}) {
        window.boxes.clear();
        TextFileReadAhead ahead(c.path);
        EXPECT_EQ(ahead.FileName(), c.path);
        TextFileLoad load;
        EXPECT_EQ(ahead.Take(load), c.kind) << c.path;
        EXPECT_EQ(PaneLines(load.lines, load.count), c.lines) << c.path;
        EXPECT_EQ(window.boxes.size(), c.kind == FileKind::Unreadable ? 1u : 0u)
            << c.path; // the message comes with Take
    }
    window.boxes.clear();
    {
        TextFileReadAhead quiet(missing);
        TextFileLoad load;
        EXPECT_EQ(quiet.TakeQuietly(load), FileKind::Unreadable);
        TextFileReadAhead dropped(text); // never taken: waited for and discarded
    }
    EXPECT_TRUE(window.boxes.empty());
}

TEST_F(TextFiles, LoadKeepsEverythingAfterANulByte) {
    TempDir t;
    const char raw[] = "one\r\ntwo\0three\r\nfour\r\n";
    const std::string bytes(raw, sizeof raw - 1);
    const std::string f = t.Write("nul.txt", bytes);
    ASSERT_TRUE(TFunctionBox::LoadFileBatch(f, 1));
    ASSERT_EQ(Engine().LastLineIndex[Pane::One], 2);
    EXPECT_EQ(Engine().FileData[Pane::One].Text(1), std::string("two\0three", 9));
    EXPECT_EQ(Engine().FileData[Pane::One].Text(2), "four");
    EXPECT_EQ(Engine().MaxLineLength[Pane::One], 9);
}

TEST_F(TextFiles, DetectFileKind) {
    TempDir t;
    const std::string printable128 = std::string(127, 'a') + "\n";
    struct Case {
        const char* what;
        std::string bytes;
        FileKind kind;
    };
    const Case cases[] = {
        {"empty", "", FileKind::Text},
        {"exactly one block of text", printable128, FileKind::Text},
        {"form feed and code 3", "a\fb\x03\n", FileKind::Text},
        {"escape without CR LF",
         "a\x1b"
         "b\n",
         FileKind::NotText},
        {"escape with CR LF",
         "a\x1b"
         "b\r\n",
         FileKind::Text},
        {"CR LF first, binary later", "ab\r\n" + std::string(124, 'x') + std::string("\x01\x02\0\0", 4),
         FileKind::Text},
        {"NUL pair with CR LF", std::string("a\0\0b\r\n", 6), FileKind::NotText},
        {"clean first block, escape in the last", printable128 + "\x1b", FileKind::NotText},
        {"escape first, clean last", "\x1b" + std::string(127, 'a') + "abc", FileKind::Text},
        {"stale bytes of the first block are not searched", "ab\n" + std::string(125, 'a') + "\x1b\r",
         FileKind::NotText},
        {"a single NUL is a control character", std::string("a\0b\n", 4), FileKind::NotText},
        {"high bytes are text", "\xE4\xF6\xFC\n", FileKind::Text},
    };
    for (const Case& c : cases) {
        const std::string f = t.Write("f.bin", c.bytes);
        EXPECT_EQ(TFunctionBox::DetectFileKind(f), c.kind) << c.what;
        // The one-read loader reaches the same verdict on the bytes it read.
        TextFileLoad load;
        EXPECT_EQ(TFunctionBox::ReadTextFile(f, load), c.kind) << c.what;
        if (c.kind == FileKind::Text && load.count > 0) {
            EXPECT_EQ(load.lines.Buffer(), c.bytes) << c.what;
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
        TextFileLoad read;
        ASSERT_EQ(TFunctionBox::ReadTextFile(f, read), TFunctionBox::DetectFileKind(f)) << "round " << round;
    }
}

TEST_F(TextFiles, UnreadableFilesGiveTwoAndOneMessage) {
    TempDir t;
    Attach();
    EXPECT_EQ(TFunctionBox::DetectFileKind(t.File("missing.txt")), FileKind::Unreadable);
    const std::string fifo = t.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(TFunctionBox::DetectFileKind(fifo),
              FileKind::Unreadable); // returns at once instead of waiting for a writer
    EXPECT_EQ(TFunctionBox::DetectFileKind(t.Path()), FileKind::Unreadable);
    ASSERT_EQ(window.boxes.size(), 3u);
    EXPECT_EQ(window.boxes[0], t.File("missing.txt") + " ist zur Zeit nicht verf\xC3\xBC"
                                                       "gbar");
    // a name that is no UTF-8 is shown as the windows show it
    EXPECT_EQ(TFunctionBox::DetectFileKind(t.File("m\xFCll.txt")), FileKind::Unreadable);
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
        {"a	b", 2, "a "}, {"a	b", 4, "a   "},         {"abc", 3, "abc"},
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
    // the first of several starts, past a first byte that does not go on with the pattern
    const unsigned char crs[] = {13, 13, 'x', 13, 13, 10, 13, 10};
    EXPECT_EQ(TFunctionBox::FindBytes(crlf, 2, crs, 8), 5);
    const unsigned char nuls[] = {0, 'a', 0, 0};
    const unsigned char nulPair[] = {0, 0};
    EXPECT_EQ(TFunctionBox::FindBytes(nulPair, 2, nuls, 4), 3);
    // a single byte is never found at the last valid position
    const unsigned char cr[] = {13};
    EXPECT_EQ(TFunctionBox::FindBytes(cr, 1, buf, 3), 0);
    EXPECT_EQ(TFunctionBox::FindBytes(cr, 1, buf, 4), 3);
}

} // namespace
