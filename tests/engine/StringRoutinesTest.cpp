/*
 * Checks text search, substrings, TAB stripping and Windows-1252 conversion, mostly by running
 * tables of inputs through the static functions and comparing the results. The search is also
 * compared, on pseudo-random texts, with a plain position-by-position search written in the test.
 * That reference folds case through cp1252::ToUpper, so its answers rest on the mapping that the
 * upper-case table checks separately. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "engine/FuncBox.h"
#include "platform/core/Cp1252.h"

namespace {

// Positions count from 1, and 0 means no hit. With fromEnd the last hit is wanted, still counted
// from the start: "abc" in "xabcabc" gives 5 instead of 2.
struct FindCase {
    const char* pattern;
    const char* text;
    int fromEnd, ignoreCase, wholeWord;
    int expected;
};

TEST(FindPos, Table) {
    const FindCase cases[] = {
        {"abc", "xabcabc", 0, 0, 0, 2},
        {"abc", "xabcabc", 1, 0, 0, 5},
        {" abc ", "xabc", 0, 0, 0, 2}, // the pattern is trimmed
        {"abcdef", "abc", 0, 0, 0, 0}, // longer than the text
        {"\xC4"
         "BC",
         "x\xE4"
         "bc",
         0, 1, 0, 2}, // umlauts fold
        {"\xC4"
         "BC",
         "x\xE4"
         "bc",
         0, 0, 0, 0},
        {"", "", 0, 0, 0, 1},
        {"  ", "", 1, 0, 0, 1},
        {"", "abc", 0, 0, 0, 0},
        {"", "abc", 1, 0, 0, 0},
        {"\xE9", "x\xE9", 0, 0, 0, 2}, // a byte above 127 is not trimmed as a control character
        {"SS",
         "stra\xDF"
         "e",
         0, 1, 0, 0}, // the sharp s stays one letter
        // whole words: only the blank separates them
        {"foo", "foobar foo", 0, 0, 1, 8},
        {"foo", "foo bar", 0, 0, 1, 1},
        {"foo", "bar foo", 0, 0, 1, 5},
        {"foo", "x foo ", 0, 0, 1, 3},
        {"foo", " foo", 0, 0, 1, 2},
        {"foo", "\tfoo", 0, 0, 1, 2},
        {"foo", "food", 0, 0, 1, 0},
        {"foo", "a,foo", 0, 0, 1, 0},
        {"FOO", "a foo b", 0, 1, 1, 3},
        {"ab", "aAaAb", 0, 1, 0, 4}, // many first characters of either case before the hit
        {"\xFFx",
         "y\x9F"
         "x",
         0, 1, 0, 2}, // y diaeresis folds to its capital outside Latin-1
        {"Ab", "ab, AB ab", 0, 1, 1, 5},
        {"ab", "abab ab", 0, 0, 1, 6},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(TFunctionBox::FindPos(c.pattern, c.text, c.fromEnd, c.ignoreCase, c.wholeWord), c.expected)
            << "pattern '" << c.pattern << "' in '" << c.text << "'";
}

// The search without regard to case and the whole-word search jump from candidate to candidate;
// they find what comparing at every position finds.
TEST(FindPos, AgreesWithComparingAtEveryPosition) {
    // A small alphabet makes hits and near misses frequent. It holds both cases of three letters,
    // plus the blank that trimming and word limits depend on.
    const char alphabet[] = {'a', 'A', 'b', ' ', '\xE4', '\xC4', '\xFF', '\x9F'};
    auto reference = [](std::string_view p, std::string_view t, bool fold, bool whole) {
        // Without the cast, a byte such as 0xE4 would be negative where char is signed and would
        // be trimmed like a blank.
        while (!p.empty() && static_cast<unsigned char>(p.front()) <= 32)
            p.remove_prefix(1);
        while (!p.empty() && static_cast<unsigned char>(p.back()) <= 32)
            p.remove_suffix(1);
        auto up = [&](char c) {
            return fold ? cp1252::ToUpper(static_cast<unsigned char>(c)) : static_cast<unsigned char>(c);
        };
        // Adding on the left avoids subtracting unsigned sizes, which would wrap for a pattern
        // longer than the text.
        for (size_t i = 0; i + p.size() <= t.size(); ++i) {
            bool same = true;
            for (size_t k = 0; k < p.size() && same; ++k)
                same = up(t[i + k]) == up(p[k]);
            if (!same) continue;
            // A hit inside a word does not end the search. For "ab" in "abab ab", offsets 0 and 2
            // each touch a letter, so offset 5 is taken and 6 returned.
            if (whole &&
                !((i == 0 || t[i - 1] == ' ') && (i + p.size() == t.size() || t[i + p.size()] == ' ')))
                continue;
            return static_cast<int>(i) + 1;
        }
        return 0;
    };
    uint32_t seed = 12345;
    // The fixed seed repeats the same cases in every run. The upper bits are used because the low
    // bits of such a generator repeat after short periods.
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int round = 0; round < 20000; ++round) {
        std::string p, t;
        for (size_t k = 1 + next() % 3; k > 0; --k)
            p += alphabet[next() % 8];
        // Lengths run from 0 to 13, so empty texts and texts shorter than the pattern occur too.
        for (size_t k = next() % 14; k > 0; --k)
            t += alphabet[next() % 8];
        // A pattern of blanks alone trims to nothing, which the reference would find at position
        // 1, while the table expects 0 in a text that is not empty.
        if (p.find_first_not_of(' ') == std::string::npos) continue;
        const bool fold = next() % 2, whole = next() % 2;
        // the whole-word search of a short text compares it trimmed as a whole, its own rule
        if (whole && t.size() < p.size() + 2) continue;
        ASSERT_EQ(TFunctionBox::FindPos(p, t, false, fold, whole), reference(p, t, fold, whole))
            << "'" << p << "' in '" << t << "' fold " << fold << " whole " << whole;
    }
}

// A failed call sets error to 1 and gives back the whole text. For 'M' start counts from 1: start
// 5 with count 3 would end at 7, past the six characters. 'L' and 'R' succeed with start 0.
struct SubCase {
    const char* s;
    char mode;
    int64_t start, count;
    int error;
    const char* result;
};

TEST(SubStr, Table) {
    const SubCase cases[] = {
        {"abcdef", 'M', 2, 3, 0, "bcd"},
        {"abcdef", 'L', 0, 2, 0, "ab"},
        {"abcdef", 'l', 0, 2, 0, "ab"},
        {"abcdef", 'R', 0, 2, 0, "ef"},
        {"abcdef", 'M', 5, 3, 1, "abcdef"},
        {"abcdef", 'M', 2, 0, 1, "abcdef"},
        {"abcdef", 'R', 0, 7, 1, "abcdef"},
        {"abcdef", 'x', 2, 3, 0, "bcd"},
        {"abcdef", 'M', 0, 2, 1, "abcdef"},
        {"abc", 'M', INT64_MAX - 1, 5, 1, "abc"}, // no overflow into a valid range
    };
    for (const SubCase& c : cases) {
        // No case expects -1, so a call that leaves error unset fails the test.
        int error = -1;
        std::string result;
        TFunctionBox::SubStr(c.s, c.mode, c.start, c.count, error, result);
        EXPECT_EQ(error, c.error) << c.s << " " << c.mode << c.start << "," << c.count;
        EXPECT_EQ(result, c.result) << c.s << " " << c.mode << c.start << "," << c.count;
    }
}

TEST(Cp1252, UpperCaseFoldsLettersButNotTheSharpS) {
    // Lower and upper case are not a fixed distance apart: 0xE4 goes down by 0x20, 0x9A by 0x10
    // and 0xFF by 0x60. The division sign 0xF7 must stay, though 0x20 below it lies the
    // multiplication sign.
    const std::pair<unsigned char, unsigned char> cases[] = {
        {'a', 'A'},   {0xE4, 0xC4}, {0xFF, 0x9F}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E},
        {0xDF, 0xDF}, {0xF7, 0xF7}, {0xB5, 0xB5}, {'1', '1'},   {0xC4, 0xC4},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(cp1252::ToUpper(in), out) << int(in);
}

TEST(Cp1252, EveryByteSurvivesTheWayThroughUnicode) {
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b) {
        unsigned char back = 0;
        ASSERT_TRUE(cp1252::FromUnicode(cp1252::ToUnicode(static_cast<unsigned char>(b)), back)) << b;
        EXPECT_EQ(back, b);
    }
    EXPECT_EQ(cp1252::ToUtf8("\x80\xE4"), "\xE2\x82\xAC\xC3\xA4");                // euro sign, a umlaut
    // The three bytes of the unmappable character become a single question mark, not one for each
    // byte.
    EXPECT_EQ(cp1252::FromUtf8("\xE2\x82\xAC\xC3\xA4\xE4\xB8\x80"), "\x80\xE4?"); // no CJK in 1252
}

TEST(StripTabs, BothEnds) {
    EXPECT_EQ(TFunctionBox::StripLeadingTabs("\t\tab\t"), "ab\t");
    EXPECT_EQ(TFunctionBox::StripTrailingTabs("\tab\t\t"), "\tab");
    EXPECT_EQ(TFunctionBox::StripLeadingTabs("\t\t"), "");
    EXPECT_EQ(TFunctionBox::StripTrailingTabs("\t\t"), "");
    EXPECT_EQ(TFunctionBox::StripLeadingTabs(" \tab"), " \tab"); // only TABs, and only at that end
    EXPECT_EQ(TFunctionBox::StripTrailingTabs("ab\t "), "ab\t ");
}

} // namespace
