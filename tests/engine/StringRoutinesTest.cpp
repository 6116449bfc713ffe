#include <gtest/gtest.h>

#include "engine/FuncBox.h"
#include "platform/core/Cp1252.h"

namespace {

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
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(TFunctionBox::FindPos(c.pattern, c.text, c.fromEnd, c.ignoreCase, c.wholeWord), c.expected)
            << "pattern '" << c.pattern << "' in '" << c.text << "'";
}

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
        int error = -1;
        std::string result;
        TFunctionBox::SubStr(c.s, c.mode, c.start, c.count, error, result);
        EXPECT_EQ(error, c.error) << c.s << " " << c.mode << c.start << "," << c.count;
        EXPECT_EQ(result, c.result) << c.s << " " << c.mode << c.start << "," << c.count;
    }
}

TEST(Cp1252, UpperCaseFoldsLettersButNotTheSharpS) {
    const std::pair<unsigned char, unsigned char> cases[] = {
        {'a', 'A'},   {0xE4, 0xC4}, {0xFF, 0x9F}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E},
        {0xDF, 0xDF}, {0xF7, 0xF7}, {0xB5, 0xB5}, {'1', '1'},   {0xC4, 0xC4},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(cp1252::ToUpper(in), out) << int(in);
}

TEST(Cp1252, EveryByteSurvivesTheWayThroughUnicode) {
    for (int b = 0; b < 256; ++b) {
        unsigned char back = 0;
        ASSERT_TRUE(cp1252::FromUnicode(cp1252::ToUnicode(static_cast<unsigned char>(b)), back)) << b;
        EXPECT_EQ(back, b);
    }
    EXPECT_EQ(cp1252::ToUtf8("\x80\xE4"), "\xE2\x82\xAC\xC3\xA4");                // euro sign, a umlaut
    EXPECT_EQ(cp1252::FromUtf8("\xE2\x82\xAC\xC3\xA4\xE4\xB8\x80"), "\x80\xE4?"); // no CJK in 1252
}

TEST(StripTabs, BothEnds) {
    std::string r;
    TFunctionBox::StripLeadingTabs("\t\tab\t", r);
    EXPECT_EQ(r, "ab\t");
    TFunctionBox::StripTrailingTabs("\tab\t\t", r);
    EXPECT_EQ(r, "\tab");
    TFunctionBox::StripLeadingTabs("\t\t", r);
    EXPECT_EQ(r, "");
}

} // namespace
