// The line building of the printed directory documents: fields padded to their columns, widths in
// printed characters.
#include <gtest/gtest.h>

#include "engine/FuncBox.h"
#include "platform/core/PrintSink.h"

namespace {

std::string B(size_t n) {
    return std::string(n, ' ');
}

struct PadCase {
    const char* s;
    int64_t width;
    char align;
    const char* expected;
};

TEST(PrintLayout, PadFieldPadsTrimsAndLeavesLongTextsAlone) {
    const PadCase cases[] = {
        {"abc", 6, 'L', "abc   "},
        {"  abc", 6, 'l', "abc   "},  // leading blanks go, the letter counts in either case
        {"abc  ", 7, 'L', "abc    "}, // trailing blanks stay on the left
        {" 12 ", 5, 'R', "   12"},
        {"ab", 7, 'C', "  ab   "},        // the odd blank after
        {"ab", 3, 'c', "ab "},            // (3 - 2) div 2 = 0 before
        {"abcdefgh", 4, 'L', "abcdefgh"}, // never cut
        {"  ab", 4, 'R', "  ab"},         // as long as the width: unchanged
        {"", 3, 'L', "   "},
        {"", 0, 'R', ""},
        {"", -2, 'C', ""},
        {"abc", 5, 'X', ""},
        {"\xC3\xA4\xC3\xB6", 4, 'L', "\xC3\xA4\xC3\xB6  "}, // "äö": two characters, four bytes
        {"Gr\xC3\xB6sse", 8, 'R', "  Gr\xC3\xB6sse"},
    };
    for (const PadCase& c : cases) {
        std::string r = "old";
        TFunctionBox::PadField(c.s, c.width, c.align, r);
        EXPECT_EQ(r, c.expected) << '"' << c.s << "\" " << c.width << ' ' << c.align;
    }
}

const std::array<int64_t, 6> kStops100{48, 50, 58, 60, 88, 90};

TEST(PrintLayout, DirLineAtOneHundredCharacters) {
    std::string line;
    TFunctionBox::PrintDirLine("/sub/a.txt", "12", "01.02.2024 10:00:00", "RH", kStops100, 100, line);
    EXPECT_EQ(line, "/sub/a.txt" + B(38) + B(2) + B(6) + "12" + B(2) + "01.02.2024 10:00:00" + B(9) + B(2) +
                        "RH" + B(8));
    EXPECT_EQ(line.size(), 100u);
    // the size in columns 51 to 58, the date from column 61, the attributes from column 91
    EXPECT_EQ(line.substr(56, 2), "12");
    EXPECT_EQ(line.substr(60, 10), "01.02.2024");
    EXPECT_EQ(line.substr(90, 2), "RH");
}

TEST(PrintLayout, ALongNamePushesTheOtherFieldsBeforeTheCut) {
    const std::string name(60, 'n');
    std::string line;
    TFunctionBox::PrintDirLine(name, "7", "01.02.2024", "R", kStops100, 100, line);
    // 60 + 2 + 8 + 2 + 28 = 100: the attributes fall off the end
    EXPECT_EQ(line, name + B(2) + B(7) + "7" + B(2) + "01.02.2024" + B(18));
}

TEST(PrintLayout, UmlautsCountAsOneCharacterAndAreNeverSplit) {
    const std::string name = "Gr\xC3\xBC\xC3\x9F"
                             "e.txt"; // "Grüße.txt", 9 characters
    std::string line;
    TFunctionBox::PrintDirLine(name, "1", "", "", kStops100, 100, line);
    EXPECT_EQ(kvprint::PrintedChars(line), 100);
    EXPECT_EQ(line.substr(0, 11 + 39), name + B(39));
    // a cut that would fall inside a character keeps it whole or leaves it out
    const std::array<int64_t, 6> narrow{2, 2, 2, 2, 2, 2};
    TFunctionBox::PrintDirLine("\xC3\xA4\xC3\xA4\xC3\xA4", "", "", "", narrow, 2, line);
    EXPECT_EQ(line, "\xC3\xA4\xC3\xA4");
}

TEST(PrintLayout, CutToCharsCountsCharacters) {
    EXPECT_EQ(kvprint::CutToChars("abc", 0), "");
    EXPECT_EQ(kvprint::CutToChars("abc", 5), "abc");
    EXPECT_EQ(kvprint::CutToChars("a\xC3\xA4"
                                  "b",
                                  2),
              "a\xC3\xA4");
    EXPECT_EQ(kvprint::PrintedChars("\xE2\x82\xAC"
                                    "1"),
              2); // "€1"
}

} // namespace
