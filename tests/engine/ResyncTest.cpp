#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "support/EngineFixture.h"

namespace {

class Resync : public EngineTest {
protected:
    // Re-aligns all lines of both panes; returns the new range ends.
    std::pair<int64_t, int64_t> Run() {
        PlainRowContainer g1, g2;
        g1.SetRows(Engine().LastLineIndex[Pane::One] + 1);
        g2.SetRows(Engine().LastLineIndex[Pane::Two] + 1);
        int64_t to1 = Engine().LastLineIndex[Pane::One] + 1, to2 = Engine().LastLineIndex[Pane::Two] + 1;
        TFunctionBox::ResyncLines(g1, g2, 1, 1, to1, to2);
        EXPECT_EQ(g1.Rows(), Engine().LastLineIndex[Pane::One] + 1);
        EXPECT_EQ(g2.Rows(), Engine().LastLineIndex[Pane::Two] + 1);
        return {to1, to2};
    }
    static std::vector<std::string> Letters(const char* s) {
        std::vector<std::string> r;
        for (; *s; ++s)
            r.emplace_back(1, *s);
        return r;
    }
    static std::string Long(char c, char tail = 'z') { return std::string(32, c) + std::string(8, tail); }
};

TEST_F(Resync, OneExtraLineInFileTwo) {
    Load(1, Letters("ABCD"));
    Load(2, Letters("AXBCD"));
    auto [to1, to2] = Run();
    EXPECT_EQ(Lines(1), (std::vector<std::string>{"A", "\xA7", "B", "C", "D"}));
    EXPECT_EQ(to1, 5);
    EXPECT_EQ(to2, 5);
    TFunctionBox::CompareRange(1, 1, to1, to2, 1, 1, 10, 10);
    EXPECT_EQ(Engine().FileMessages.Texts(),
              (std::vector<std::string>{
                  "Zeile 2 ist(sind) ungleich. Doppelklicken um die Differenzen im Detail anzuzeigen."}));
}

// The placeholder before "B" moves "E" to row 6. With the end left at 5 the loop would stop before
// comparing "E" with "Y", and the second placeholder would be missing.
TEST_F(Resync, LaterInsertionsAreReachedBecauseTheRangeGrows) {
    Load(1, Letters("ABCDE"));
    Load(2, Letters("AXBCDYE"));
    Run();
    EXPECT_EQ(Lines(1), (std::vector<std::string>{"A", "\xA7", "B", "C", "D", "\xA7", "E"}));
}

TEST_F(Resync, TheShorterDistanceWinsAndATieGoesToFileTwo) {
    // File 1's line 2 lies 3 rows further down in file 2; file 2's line 2 lies 5 rows down in file 1.
    Load(1, {"a", "P", "k1", "k2", "k3", "k4", "Q"});
    Load(2, {"a", "Q", "m1", "m2", "P"});
    Run();
    EXPECT_EQ(Lines(1),
              (std::vector<std::string>{"a", "\xA7", "\xA7", "\xA7", "P", "k1", "k2", "k3", "k4", "Q"}));
    EXPECT_EQ(Lines(2), (std::vector<std::string>{"a", "Q", "m1", "m2", "P"}));

    // Both distances are 4 here: "P" and "Q" each lie in row 6 of the other file, seen from row 2.
    Load(1, {"a", "P", "k1", "k2", "k3", "Q"});
    Load(2, {"a", "Q", "m1", "m2", "m3", "P"});
    Run();
    EXPECT_EQ(Lines(2),
              (std::vector<std::string>{"a", "\xA7", "\xA7", "\xA7", "\xA7", "Q", "m1", "m2", "m3", "P"}));
}

TEST_F(Resync, LookAheadStopsAfterTwentyRows) {
    std::vector<std::string> f2 = {"a"};
    // Twenty fillers put "b" at index 21, distance 20 from index 1. The search tries distances 0
    // to 19, so removing one filler brings it just within reach.
    for (int i = 0; i < 20; ++i)
        f2.push_back("filler " + std::to_string(i));
    f2.push_back("b");
    Load(1, {"a", "b"});
    Load(2, f2);
    EXPECT_EQ(TFunctionBox::LookAhead(2, "b", 1, 1), 0); // b is 20 rows past the start row
    f2.erase(f2.begin() + 1);
    Load(2, f2);
    EXPECT_EQ(TFunctionBox::LookAhead(2, "b", 1, 1), 19);
}

TEST_F(Resync, SimilarLongLines) {
    // 40 characters, the last 8 changed: the first 32 agree, so they count as similar at distance 0.
    Load(1, {"a", Long('x', 'p'), "b"});
    Load(2, {"a", Long('x', 'q'), "b"});
    Run();
    EXPECT_EQ(Lines(1).size(), 3u);
    EXPECT_EQ(Lines(2).size(), 3u);
    // The same long line two rows further down, with a changed tail: two placeholders.
    Load(1, {"a", Long('x', 'p'), "b"});
    Load(2, {"a", "n1", "n2", Long('x', 'q'), "b"});
    Run();
    EXPECT_EQ(Lines(1), (std::vector<std::string>{"a", "\xA7", "\xA7", Long('x', 'p'), "b"}));
    // Lines of 19 characters are matched only exactly; from 20 on a common start is enough.
    Load(2, {"q", std::string(18, 'y') + "2"});
    EXPECT_EQ(TFunctionBox::LookAhead(2, std::string(18, 'y') + "1", 0, 0), 0);
    Load(2, {"q", std::string(19, 'y') + "2"});
    // At 20 characters the part to share is 20 * 80 / 100 = 16, and the 19 equal leading
    // characters cover it.
    EXPECT_EQ(TFunctionBox::LookAhead(2, std::string(19, 'y') + "1", 0, 0), 1);
}

// Two long lines count as similar when their first or their last four fifths of the shorter line
// (rounded down) agree. Each case sits at that edge: one character fewer in common and they are not.
TEST_F(Resync, SimilarAtFourFifthsOfTheShorterLine) {
    const std::string x32(32, 'x'), x31(31, 'x'), x24(24, 'x'), x23(23, 'x');
    struct Case {
        const char* name;
        std::string text, line;
        int64_t distance;
    } cases[] = {
        // 40 and 40 characters: 32 must agree
        {"first 32 of 40 agree", x32 + "pppppppp", x32 + "qqqqqqqq", 1},
        {"first 31 of 40 agree", x31 + "ppppppppp", x31 + "qqqqqqqqq", 0},
        {"last 32 of 40 agree", "pppppppp" + x32, "qqqqqqqq" + x32, 1},
        {"last 31 of 40 agree", "ppppppppp" + x31, "qqqqqqqqq" + x31, 0},
        // 50 against 30 characters: the shorter line sets 24
        {"first 24 of 50 and 30 agree", x24 + std::string(26, 'p'), x24 + "qqqqqq", 1},
        {"first 23 of 50 and 30 agree", x23 + std::string(27, 'p'), x23 + "qqqqqqq", 0},
        {"last 24 of 30 and 50 agree", "qqqqqq" + x24, std::string(26, 'p') + x24, 1},
        {"last 23 of 30 and 50 agree", "qqqqqqq" + x23, std::string(27, 'p') + x23, 0},
    };
    for (const Case& c : cases) {
        Load(2, {"q", c.line});
        EXPECT_EQ(TFunctionBox::LookAhead(2, c.text, 0, 0), c.distance) << c.name;
    }
    // the same edge through the re-alignment: a similar line one row down gets one placeholder
    Load(1, {"a", x32 + "pppppppp", "b"});
    Load(2, {"a", "n", x32 + "qqqqqqqq", "b"});
    Run();
    EXPECT_EQ(Lines(1), (std::vector<std::string>{"a", "\xA7", x32 + "pppppppp", "b"}));
    Load(1, {"a", x31 + "ppppppppp", "b"});
    Load(2, {"a", "n", x31 + "qqqqqqqqq", "b"});
    Run();
    // not similar: the two stay side by side, and only "b" one row down in file 2 gets its placeholder
    EXPECT_EQ(Lines(1), (std::vector<std::string>{"a", x31 + "ppppppppp", "\xA7", "b"}));
    EXPECT_EQ(Lines(2), (std::vector<std::string>{"a", "n", x31 + "qqqqqqqqq", "b"}));
}

TEST_F(Resync, EmptyLinesAreNotSearchedFor) {
    Load(1, {"a", "", "c"});
    Load(2, {"a", "c", "", "c"});
    Run();
    // Only file 2's "c" is searched for in file 1, where it lies one row down.
    EXPECT_EQ(Lines(2), (std::vector<std::string>{"a", "\xA7", "c", "", "c"}));
    EXPECT_EQ(Lines(1), (std::vector<std::string>{"a", "", "c"}));
}

TEST_F(Resync, NoMatchAcrossAHeaderBlock) {
    Options& o = Engine().Opt;
    o.RepHeadLines = 10;
    o.HeadStart = 5;
    o.HeadEnd = 5;
    Load(1, {"a", "B", "c", "d", "e", "f"});
    Load(2, {"a", "x", "y", "z", "w", "B"});
    // B lies 4 rows further down in file 2, but row 5 of the reference file is a header line.
    EXPECT_EQ(TFunctionBox::LookAhead(2, "B", 1, 1), 0);
    // From row 2 the match lies in row 6, so a header in row 7 is not crossed and the distance
    // counts again.
    o.HeadStart = o.HeadEnd = 7;
    EXPECT_EQ(TFunctionBox::LookAhead(2, "B", 1, 1), 4);
}

// The literal one-insertion-at-a-time algorithm, to check the one-pass version against.
std::vector<std::string> ReferenceResync(std::vector<std::string> f1, std::vector<std::string> f2,
                                         std::vector<std::string>& out2) {
    std::vector<bool> p1(f1.size()), p2(f2.size());
    // A row past the end reads as an empty line, which the loop below never searches for.
    auto text = [](const std::vector<std::string>& f, int64_t e) {
        return e < static_cast<int64_t>(f.size()) ? f[e] : std::string();
    };
    auto similar = [](const std::string& t, const std::string& s) {
        if (s == t) return true;
        if (s.size() < 20 || t.size() < 20) return false;
        // The shorter line sets the length that must agree, at the start or at the end. For 25
        // characters that is 20.
        size_t m = std::min(t.size() * 80 / 100, s.size() * 80 / 100);
        return t.compare(0, m, s, 0, m) == 0 || t.compare(t.size() - m, m, s, s.size() - m, m) == 0;
    };
    auto look = [&](const std::vector<std::string>& f, const std::string& t, int64_t index) {
        for (int count = 0, d = 0; index < static_cast<int64_t>(f.size()) && count < 20;
             ++count, ++d, ++index)
            if (similar(t, f[index])) return d;
        return 0;
    };
    int64_t r1 = 1, r2 = 1, e1 = f1.size(), e2 = f2.size();
    while (r1 <= e1 && r2 <= e2) {
        std::string l1 = text(f1, r1 - 1), l2 = text(f2, r2 - 1);
        int d1 = 0, d2 = 0, a1 = 0, a2 = 0;
        // When neither search finds anything, both distances stay 0 and the differing lines remain
        // paired in one row.
        if (l1 != l2) {
            if (!l1.empty()) d2 = look(f2, l1, r2 - 1);
            if (!l2.empty()) d1 = look(f1, l2, r1 - 1);
            // The losing distance is set to 0 so that step below equals the number of inserted
            // rows. With d2 = 3 and d1 = 5, keeping d1 would skip two rows too many. Equal
            // distances fall through to the next branch, which fills file 2.
            if (d2 > 0 && d1 > 0 && d2 < d1) {
                a1 = d2;
                d1 = 0;
            } else if (d2 > 0 && d1 > 0) {
                a2 = d1;
                d2 = 0;
            } else if (d2 > 0)
                a1 = d2;
            else if (d1 > 0)
                a2 = d1;
            f1.insert(f1.begin() + r1 - 1, a1, "\xA7");
            f2.insert(f2.begin() + r2 - 1, a2, "\xA7");
        }
        // Skips the placeholders and the matched pair after them; without a match this moves on by
        // one row.
        int step = std::max(d1, d2);
        r1 += step + 1;
        r2 += step + 1;
        e1 += a1;
        e2 += a2;
    }
    out2 = f2;
    return f1;
}

TEST_F(Resync, OnePassEqualsInsertingOneRunAtATime) {
    std::mt19937 rng(42);
    // Besides short words: long lines that share their start or their end, or both, or only their
    // first or last eight characters, and short ones that begin alike.
    const char* words[] = {"alpha",
                           "beta",
                           "gamma",
                           "delta",
                           "",
                           "alpha",
                           "0123456789012345678901234",
                           "01234567890123456789012ZZ",
                           "ZZ23456789012345678901234",
                           "01234567ZZZZZZZZZZZZZ1234",
                           "01234567ZZZZZZZZZZZZ01234",
                           "0123456",
                           "01234567",
                           "0123"};
    const size_t kinds = std::size(words);
    for (int round = 0; round < 340; ++round) {
        std::vector<std::string> f1, f2;
        // the last rounds with long files, whose searches move far
        const int most = round < 300 ? 40 : 9000;
        int n1 = rng() % most, n2 = rng() % most;
        for (int i = 0; i < n1; ++i)
            f1.push_back(words[rng() % kinds]);
        for (int i = 0; i < n2; ++i)
            f2.push_back(words[rng() % kinds]);
        SetUp();
        Load(1, f1);
        Load(2, f2);
        if (f1.empty() || f2.empty()) continue;
        Run();
        std::vector<std::string> want2;
        std::vector<std::string> want1 = ReferenceResync(f1, f2, want2);
        ASSERT_EQ(Lines(1), want1) << "round " << round;
        ASSERT_EQ(Lines(2), want2) << "round " << round;
    }
}

} // namespace
