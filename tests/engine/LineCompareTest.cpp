/*
 * Checks the comparison of two texts line by line, from a single pair of lines up to whole runs
 * and the messages, colours and flags they leave behind. A typical test fills panes 1 and 2 with
 * Load, connects the fake window with Attach, sets fields of Engine().Opt and then calls a static
 * method of TFunctionBox. The options are engine state shared by the calls of a test, so they have
 * to be set before the run that should see them. Results are read on two sides: messages, row
 * colours and commands from the window, flags and normalised texts from the engine. Row numbers in
 * messages and grids count from 1, whereas indexes into a pane's data count from 0.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "support/UserTexts.h"

namespace {

class LineCompare : public EngineTest {
protected:
    std::vector<std::string> Messages() const { return window.FileMessages(); }
    // Text for a difference between rows that carry the same number in both files, so one number
    // is enough.
    static std::string Unequal(int r) {
        return "Zeile " + std::to_string(r) +
               " ist(sind) ungleich. Doppelklicken um die Differenzen im Detail anzuzeigen.";
    }
    // Text for paired rows whose numbers differ, which happens once header lines are skipped in
    // one file only. r1 belongs to file 1 and r2 to file 2.
    static std::string Unequal(int r1, int r2) {
        return "Zeilen " + std::to_string(r1) + " / " + std::to_string(r2) +
               " ist(sind) ungleich. Doppelklicken um die Differenzen im Detail anzuzeigen.";
    }
};

struct LinesCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table must not capture anything; they reach
    // the options through the parameter.
    void (*setup)(Options&);
    const char* a;
    const char* b;
    // Result of CompareLines: 0 for equal lines, 1 for different ones.
    int expected;
};

TEST_F(LineCompare, NormalisationOptions) {
    // Some literals are split because a hex escape takes in every hex digit that follows it: the b
    // and c after \xE4 would otherwise become part of the escape.
    const LinesCase cases[] = {
        {"trailing blanks ignored by default", [](Options&) {}, "abc", "abc\t  ", 0},
        {"leading blanks count by default", [](Options&) {}, " abc", "abc", 1},
        {"case folds umlauts", [](Options&) {},
         "\xE4"
         "bc",
         "\xC4"
         "BC",
         0},
        {"sharp s stays one letter", [](Options&) {},
         "Stra\xDF"
         "e",
         "STRASSE", 1},
        {"match case", [](Options& o) { o.MatchCase = 1; }, "abc", "ABC", 1},
        {"lead blanks incl. control characters", [](Options& o) { o.IgnoreLeadBlanks = 1; }, "\x01\t abc",
         "abc", 0},
        {"a byte above 127 is no blank", [](Options& o) { o.IgnoreLeadBlanks = 1; },
         "\xE9"
         "abc",
         "abc", 1},
        {"all blanks", [](Options& o) { o.IgnoreAllBlanks = 1; }, "a b\tc", "abc", 0},
        {"all blanks keep a form feed", [](Options& o) { o.IgnoreAllBlanks = 1; }, "a\fb", "ab", 1},
        {"comment marker cuts", [](Options& o) { o.CommentCharacters = ";"; }, "x=1 ;a", "x=1 ;b", 0},
        {"line starting with the marker", [](Options& o) { o.CommentCharacters = ";"; }, ";abc", "", 0},
        {"letter marker, any case", [](Options& o) { o.CommentCharacters = "REM"; }, "a rem x", "a REM y", 0},
        {"blank marker cuts nothing", [](Options& o) { o.CommentCharacters = "   "; }, "a b", "a c", 1},
        {"trailing blanks off", [](Options& o) { o.IgnoreTrailBlanks = 0; }, "abc", "abc ", 1},
    };
    for (const LinesCase& c : cases) {
        // Started afresh for each row, so that an option set by one case, such as MatchCase, does
        // not decide the next.
        SetUp();
        c.setup(Engine().Opt);
        // The last two arguments are row indexes into the panes. No file is loaded here, so -1 is
        // passed and the lines stand on their own.
        EXPECT_EQ(TFunctionBox::CompareLines(c.a, c.b, -1, -1), c.expected) << c.what;
    }
}

TEST_F(LineCompare, NormalisedTextsAreKeptInTheirOwnCase) {
    Load(1, {"  Abc  ;x"});
    Load(2, {"abc"});
    Engine().Opt.IgnoreLeadBlanks = 1;
    Engine().Opt.CommentCharacters = ";";
    // With real row indexes the normalised text of each line is also stored in its pane, where
    // Norm returns it.
    EXPECT_EQ(TFunctionBox::CompareLines(Engine().FileData[Pane::One].Text(0),
                                         Engine().FileData[Pane::Two].Text(0), 0, 0),
              0);
    // The marker cuts ";x", then the blanks on both sides go: "  Abc  ;x" becomes "Abc". Case is
    // ignored for the result 0, yet the stored text keeps its capital A.
    EXPECT_EQ(Engine().FileData[Pane::One].Norm(0), "Abc");
    EXPECT_EQ(Engine().FileData[Pane::Two].Norm(0), "abc");
}

TEST_F(LineCompare, HeaderBlocks) {
    Options& o = Engine().Opt;
    o.RepHeadLines = 60;
    o.HeadStart = 1;
    o.HeadEnd = 3;
    for (int64_t l : {1, 2, 3, 61, 63, 121})
        EXPECT_TRUE(TFunctionBox::IsSkippedHeaderLine(l, 5)) << l;
    for (int64_t l : {0, 4, 60, 64, 120})
        EXPECT_FALSE(TFunctionBox::IsSkippedHeaderLine(l, 1)) << l;
    // Now the second argument decides: 2 lies within 1 to 3, 10 does not.
    o.ReferFile = 2;
    EXPECT_TRUE(TFunctionBox::IsSkippedHeaderLine(10, 2));
    EXPECT_FALSE(TFunctionBox::IsSkippedHeaderLine(2, 10));
    o.HeadStart = 0;
    EXPECT_FALSE(TFunctionBox::IsSkippedHeaderLine(10, 2));
}

TEST_F(LineCompare, IdenticalFilesGiveTheClosingTextOnly) {
    Load(1, {"a", "b"});
    Load(2, {"a", "b"});
    Attach();
    TFunctionBox::CompareFiles();
    EXPECT_EQ(Messages(), (std::vector<std::string>{usertext::NoDifferences}));
    EXPECT_TRUE(window.colours.empty());
    EXPECT_TRUE(window.topRows.empty());
    EXPECT_FALSE(window.commands[DiffCommand::SaveFileDiffs]);
    EXPECT_FALSE(window.commands[DiffCommand::PrintFileDiffs]);
    EXPECT_EQ(Engine().FilesCompared, 1);
    EXPECT_EQ(Engine().FilesCompareCurrent, 1);
    EXPECT_EQ(window.statuses.back(), std::make_pair(StatusState::Ready, StatusCode::Ready));
}

TEST_F(LineCompare, MissingRowsOfTheShorterFile) {
    std::vector<std::string> ten, twelve;
    for (int i = 1; i <= 12; ++i)
        (i <= 10 ? ten : twelve).push_back("line " + std::to_string(i));
    std::vector<std::string> f2 = ten;
    f2.insert(f2.end(), twelve.begin(), twelve.end());
    Load(1, ten);
    Load(2, f2);
    Attach();
    TFunctionBox::CompareFiles();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Zeile 11 in Datei 1  existiert nicht",
                                                    "Zeile 12 in Datei 1  existiert nicht"}));
    EXPECT_EQ(window.RowsOfKind(GridId::File2, kUnequal), (std::vector<int64_t>{11, 12}));
    EXPECT_TRUE(window.RowsOfKind(GridId::File1, kUnequal).empty());
    // 0 stands for a pane without a differing row. Otherwise the value is a row number counted
    // from 1, and only that pane is scrolled to it.
    EXPECT_EQ(Engine().FirstDiffRow[Pane::One], 0);
    EXPECT_EQ(Engine().FirstDiffRow[Pane::Two], 11);
    EXPECT_EQ(window.topRows, (std::vector<std::pair<GridId, int64_t>>{{GridId::File2, 11}}));
    EXPECT_TRUE(window.commands[DiffCommand::SaveFileDiffs]);
    EXPECT_EQ(Engine().Opt.Autoscroll, 1); // restored after the grids moved

    window = FakeWindow{};
    Attach();
    // The same files now count as equal: rows 11 and 12 lie past the end of file 1 and are not
    // reported when SkipBoth is 0.
    Engine().Opt.SkipBoth = 0;
    TFunctionBox::CompareFiles();
    EXPECT_EQ(Messages(), (std::vector<std::string>{usertext::NoDifferences}));
}

TEST_F(LineCompare, OutsideTheLineRanges) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 20; ++i)
        lines.push_back("row " + std::to_string(i));
    Load(1, lines);
    Load(2, lines);
    Attach();
    Options& o = Engine().Opt;
    // The line ranges take effect only with AllLines at 0. Range 1 holds four rows and range 2
    // six, so rows 9 and 10 of file 2 have no partner. Those rows do exist in file 1, hence the
    // text about the range and not the one about missing lines.
    o.AllLines = 0;
    o.AutoInsertLines = 0;
    o.FromLine1 = 5;
    o.ToLin1 = 8;
    o.FromLine2 = 5;
    o.ToLin2 = 10;
    TFunctionBox::CompareFiles();
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Zeile 9 in Datei 1  ausserhalb der eingegebenen Suchbereiches",
                                        "Zeile 10 in Datei 1  ausserhalb der eingegebenen Suchbereiches"}));
    EXPECT_EQ(window.RowsOfKind(GridId::File2, kUnequal), (std::vector<int64_t>{9, 10}));
}

TEST_F(LineCompare, OneAndTwoNumberMessages) {
    Load(1, {"a", "b", "c", "d", "e", "f", "G7", "h", "i"});
    Load(2, {"a", "b", "c", "d", "e", "f", "x7", "h", "i"});
    Attach();
    TFunctionBox::CompareFiles();
    EXPECT_EQ(Messages(), (std::vector<std::string>{Unequal(7)}));
    EXPECT_EQ(window.RowsOfKind(GridId::File1, kUnequal), (std::vector<int64_t>{7}));
    EXPECT_EQ(window.RowsOfKind(GridId::File2, kUnequal), (std::vector<int64_t>{7}));
}

TEST_F(LineCompare, HeaderSkippingOnlyInTheReferenceFile) {
    Load(1, {"H", "H", "a", "b", "c", "H", "H", "d", "e"});
    Load(2, {"a", "b", "c", "x", "e"});
    Attach();
    Options& o = Engine().Opt;
    // Rows 1, 2, 6 and 7 of file 1 are headers. Its remaining rows 3, 4, 5, 8, 9 meet rows 1 to 5
    // of file 2, so "d" in row 8 is compared with "x" in row 4.
    o.RepHeadLines = 5;
    o.HeadStart = 1;
    o.HeadEnd = 2;
    o.SkipBoth = 0;
    o.AutoInsertLines = 0;
    TFunctionBox::CompareFiles();
    EXPECT_EQ(Messages(), (std::vector<std::string>{Unequal(8, 4)}));
    EXPECT_EQ(window.RowsOfKind(GridId::File1, kNotCompared), (std::vector<int64_t>{1, 2, 6, 7}));
    EXPECT_TRUE(window.RowsOfKind(GridId::File2, kNotCompared).empty());
}

TEST_F(LineCompare, HeaderSkippingInBothFiles) {
    Load(1, {"H", "a", "b", "H", "c"});
    Load(2, {"X", "a", "z", "Y", "c"});
    Attach();
    Options& o = Engine().Opt;
    // Row 1 of every three is skipped on both sides. H against X and H against Y therefore stay
    // silent, and the row numbers remain in step, which leaves b against z in row 3.
    o.RepHeadLines = 3;
    o.HeadStart = 1;
    o.HeadEnd = 1;
    o.AutoInsertLines = 0;
    TFunctionBox::CompareFiles();
    EXPECT_EQ(Messages(), (std::vector<std::string>{Unequal(3)}));
    EXPECT_EQ(window.RowsOfKind(GridId::File1, kNotCompared), (std::vector<int64_t>{1, 4}));
    EXPECT_EQ(window.RowsOfKind(GridId::File2, kNotCompared), (std::vector<int64_t>{1, 4}));
}

TEST_F(LineCompare, TrailingPlaceholderInAHeaderBlockEnds) {
    // The last row of the reference file is a placeholder while its header counter stands in a block.
    Load(1, {"H", "a", "b"});
    Load(2, {"H", "a", "b", "c", "d", "e", "f"});
    // Index 2 is row 3, the first row of the header block 3 to 4.
    Engine().FileData[Pane::One].SetPlaceholder(2, true);
    Engine().FileData[Pane::One].SetText(2, "");
    Attach();
    Options& o = Engine().Opt;
    o.RepHeadLines = 4;
    o.HeadStart = 3;
    o.HeadEnd = 4;
    o.SkipBoth = 0;
    o.AutoInsertLines = 0;
    // The arguments come in pairs, file 1 before file 2: first lines, last lines, first columns,
    // last columns. Both last lines, 10, lie beyond the ends of the files.
    TFunctionBox::CompareRange(1, 1, 10, 10, 1, 1, 100, 100);
    // Has to stop the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), usertext::NoDifferences); // the walk ended

    SetUp();
    window = FakeWindow{};
    Load(1, {"H", "a", "b"});
    Load(2, {"H", "a", "b", "c", "d", "e", "f"});
    Engine().FileData[Pane::One].SetPlaceholder(2, true);
    Attach();
    Engine().Opt.RepHeadLines = 4;
    Engine().Opt.HeadStart = 3;
    Engine().Opt.HeadEnd = 4;
    TFunctionBox::CompareRange(1, 1, 3, 7, 1, 1, 100, 100);
    // With both files skipped, rows of file 2 past file 1's end are still reported once the block ends.
    EXPECT_NE(std::find(Messages().begin(), Messages().end(), "Zeile 6 in Datei 1  existiert nicht"),
              Messages().end());
}

TEST_F(LineCompare, RowsMissingInBothFilesAreNoDifference) {
    Load(1, {"a", "b"});
    Load(2, {"a", "b"});
    Attach();
    Engine().Opt.AllLines = 0;
    Engine().Opt.FromLine1 = Engine().Opt.FromLine2 = 1;
    // Rows 3 to 20 are inside both ranges but exist in neither file, so they pair up without a
    // message.
    Engine().Opt.ToLin1 = Engine().Opt.ToLin2 = 20;
    TFunctionBox::CompareFiles();
    EXPECT_EQ(Messages(), (std::vector<std::string>{usertext::NoDifferences}));
}

TEST_F(LineCompare, RangesBelowOneStartAtOne) {
    Load(1, {"a", "b", "c"});
    Load(2, {"a", "X", "c"});
    Attach();
    Options& o = Engine().Opt;
    o.AllLines = 0;
    // Both starts are raised to 1. Were they used as they stand, the rows would be paired with an
    // offset; the single number in the message shows that row 2 met row 2.
    o.FromLine1 = 0;
    o.FromLine2 = -5;
    o.ToLin1 = o.ToLin2 = 3;
    o.AllPositions = 0;
    o.FromPos1 = o.FromPos2 = 0;
    o.ToPos1 = o.ToPos2 = 10;
    TFunctionBox::CompareFiles();
    EXPECT_EQ(Messages(), (std::vector<std::string>{Unequal(2)}));
    EXPECT_EQ(o.FromLine1, 0); // the option itself is kept as it was read
}

TEST_F(LineCompare, ColumnWindow) {
    Load(1, {"abcdef", "ab"});
    Load(2, {"xxcdeZ", "a"});
    Attach();
    Options& o = Engine().Opt;
    o.AllPositions = 0;
    // Columns count from 1 and include both ends: "abcdef" and "xxcdeZ" both give "cde". In the
    // second row "ab" and "a" end before column 3, so nothing is left to compare and they are
    // equal too.
    o.FromPos1 = o.FromPos2 = 3;
    o.ToPos1 = o.ToPos2 = 5;
    TFunctionBox::CompareFiles();
    EXPECT_EQ(Messages(), (std::vector<std::string>{usertext::NoDifferences}));
}

// One text in the encodings a file can have: a file of UTF-8 bytes is UTF-8, any other Windows-1252.
struct TextPair {
    const char* what;
    std::string a, b;           // line 1 of file 1 and of file 2
    bool equalWithCase;         // match case
    bool equalWithoutCase;      // case ignored
    const char* marker = "";    // comment marker
    int fromPos = 1, toPos = 0; // column range, when toPos > 0
};

TEST_F(LineCompare, LinesCompareAsTextWhateverTheirEncoding) {
    // The encoding is decided for a whole text: in the case with a trailing \xFF that byte rules
    // out UTF-8, so the \xC3\xA4 before it counts as two letters and differs from the one letter
    // in file 1.
    const TextPair cases[] = {
        {"ASCII", "Apfel", "apfel", false, true},
        {"UTF-8 against the same text in Windows-1252", "\xC3\x84pfel \xC3\xBC\x62\x65r Stra\xC3\x9F\x65",
         "\xC4pfel \xFC\x62\x65r Stra\xDF\x65", true, true},
        {"UTF-8 lower case against Windows-1252 upper case", "\xC3\xA4pfel", "\xC4PFEL", false, true},
        {"sharp s stays", "Stra\xC3\x9F\x65", "STRASSE", false, false},
        {"UTF-8 letters beyond Latin-1 fold", "\xC5\xA1\xC5\xBE\xC5\x93\xC3\xBF\xC3\xA9",
         "\xC5\xA0\xC5\xBD\xC5\x92\xC5\xB8\xC3\x89", false, true},
        {"the same beyond Latin-1 in Windows-1252", "\xC5\xA1\xC5\xBE\xC5\x93\xC3\xBF\xC3\xA9",
         "\x8A\x8E\x8C\x9F\xC9", false, true},
        {"letters whose bytes fold in Windows-1252 but are other letters", "\xC3\x9A", "\xC3\x8A", false,
         false},
        {"a 4-byte character", "a\xF0\x9F\x98\x80", "A\xF0\x9F\x98\x80", false, true},
        {"invalid UTF-8 is Windows-1252", "a\x80", "a\xE2\x82\xAC", true, true},
        {"Windows-1252 bytes that look like UTF-8", "\xC3\xA4", "\xC3\xA4\xFF", false, false},
        {"a section marker in both kinds",
         "x=1 \xC2\xA7"
         "a",
         "x=1 \xA7"
         "b",
         true, true, "\xC2\xA7"},
        {"a marker that folds",
         "x \xC3\xA4"
         "a",
         "x \xC4"
         "b",
         false, true, "\xC3\xA4"},
        {"a marker Windows-1252 cannot hold", "x \xE2\x86\x92 a", "x \xE2\x86\x92 b", true, true,
         "\xE2\x86\x92"},
        {"a column range counts characters", "\xC3\xA4\xC3\xB6\xC3\xBC-x", "\xE4\xF6\xFC-y", true, true, "",
         1, 3},
        {"a column range never cuts a character", "\xC3\xA4\xF0\x9F\x98\x80z", "x\xF0\x9F\x98\x80z", true,
         true, "", 2, 3},
    };
    for (const TextPair& c : cases) {
        for (const bool matchCase : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (matchCase ? ", match case" : ", case ignored"));
            SetUp();
            Load(1, {c.a, "gleich"});
            Load(2, {c.b, "gleich"});
            Attach();
            Options& o = Engine().Opt;
            o.MatchCase = matchCase ? 1 : 0;
            o.CommentCharacters = c.marker;
            // Columns are counted in characters after decoding. In the case with range 1 to 3 the
            // three letters take six bytes in file 1 and three in file 2, and the differing x and
            // y in column 5 stay outside.
            if (c.toPos > 0) {
                o.AllPositions = 0;
                o.FromPos1 = o.FromPos2 = c.fromPos;
                o.ToPos1 = o.ToPos2 = c.toPos;
            }
            TFunctionBox::CompareFiles();
            const bool equal = matchCase ? c.equalWithCase : c.equalWithoutCase;
            EXPECT_EQ(Messages(), equal ? std::vector<std::string>{usertext::NoDifferences}
                                        : std::vector<std::string>{Unequal(1)});
        }
    }
}

TEST_F(LineCompare, CommentMarkerIsUpperCasedWhenCaseIsIgnored) {
    Load(1, {"a rem x"});
    Load(2, {"a REM y"});
    Attach();
    Engine().Opt.CommentCharacters = "rem";
    TFunctionBox::CompareFiles();
    // The run writes the folded marker back into the option, in contrast to FromLine1, which keeps
    // the value it was given.
    EXPECT_EQ(Engine().Opt.CommentCharacters, "REM");
    EXPECT_EQ(Messages(), (std::vector<std::string>{usertext::NoDifferences}));
}

TEST_F(LineCompare, ClearMarksRemovesOnlyEmptyPlaceholders) {
    Load(1, {"a", "", "", "b", "typed"});
    FilePane& fp = Engine().FileData[Pane::One];
    // Indexes 1 and 2 are empty placeholders and will go. Index 4 is a placeholder too, but holds
    // text, so it must survive.
    for (int64_t i : {1, 2, 4})
        fp.SetPlaceholder(i, true);
    // Gives the row a stored normalised text, so that its clearing can be seen below.
    fp.SetNorm(0, "A");
    Load(2, {"a"});
    Attach();
    window.grids[0].SetCurrentDataRow(5);
    int64_t to1 = 5, to2 = 1;
    // The first two arguments are the last lines of the ranges, passed by reference and lowered by
    // the number of rows removed: 5 becomes 3 for file 1, while file 2 loses none.
    TFunctionBox::ClearMarks(to1, to2, true);
    EXPECT_EQ(Lines(1), (std::vector<std::string>{"a", "b", "\xA7typed"}));
    EXPECT_EQ(to1, 3);
    EXPECT_EQ(to2, 1);
    EXPECT_EQ(window.grids[0].Rows(), 3);
    // The current row moves along with the removed rows, from 5 to 3, and stays within the
    // shortened grid.
    EXPECT_EQ(window.grids[0].CurrentDataRow(), 3);
    EXPECT_EQ(fp.Norm(0), "");
    EXPECT_EQ(Engine().FileEdited[Pane::One], 0);
    EXPECT_EQ(Engine().FilesCompared, 0);

    Load(1, {"a", ""});
    Engine().FileData[Pane::One].SetPlaceholder(1, true);
    // With false as the third argument the empty placeholder stays, so the last index is still 1.
    TFunctionBox::ClearMarks(to1, to2, false);
    EXPECT_EQ(Engine().LastLineIndex[Pane::One], 1);
}

TEST_F(LineCompare, ClearMarksOnTheDirectoryPage) {
    Attach();
    // This flag makes ClearMarks work on the directory comparison: its messages and its save
    // command are reset in place of those of the files.
    Engine().DirPageActive = 1;
    Engine().DirsCompared = 1;
    Engine().DirsCompareCurrent = 0;
    window.messages[1] = {"old"};
    window.commands[DiffCommand::SaveDirDiffs] = true;
    int64_t a = 0, b = 0;
    TFunctionBox::ClearMarks(a, b, false);
    EXPECT_TRUE(window.messages[1].empty());
    EXPECT_FALSE(window.commands[DiffCommand::SaveDirDiffs]);
    EXPECT_EQ(Engine().DirsCompared, 0);
    EXPECT_EQ(Engine().DirsCompareCurrent, 1);
}

TEST_F(LineCompare, BatchStoresOneMessagePerDifferenceAndNoClosingText) {
    Load(1, {"a", "b", "c"});
    Load(2, {"a", "x", "y"});
    // Attach is not called, so the messages are collected in the engine's own FileMessages.
    Engine().Opt.AutoInsertLines = 0;
    TFunctionBox::CompareRange(1, 1, 3, 3, 1, 1, 10, 10);
    EXPECT_EQ(Engine().FileMessages.Texts(), (std::vector<std::string>{Unequal(2), Unequal(3)}));
    Load(2, {"a", "b", "c"});
    // A new run replaces the stored messages: the two from before are gone. The closing text
    // appears only because this run found no difference.
    TFunctionBox::CompareRange(1, 1, 3, 3, 1, 1, 10, 10);
    EXPECT_EQ(Engine().FileMessages.Texts(), (std::vector<std::string>{usertext::NoDifferences}));
    EXPECT_TRUE(window.statuses.empty()); // no window was touched
}

} // namespace
