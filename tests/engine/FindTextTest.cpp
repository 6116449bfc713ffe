// Find and replace steps on the file table and the directory table, with the fake window recording
// what each step shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

// The message that ends a Find or Replace search. A search in ReplaceAll mode ends without it.
const char* kNotFound = "Such-Text im gewählten Bereich nicht gefunden";

// Where a step left the search.
struct State {
    // 1 or 2 for the pane of the last hit, 0 once the search has run out.
    int pane;
    // Row and columns count from 1. nextCol is where the next scan begins, just behind the hit or
    // the inserted text. hitStartCol is where the scan of the row began, which need not be where
    // the hit lies: in "ab ab" the second hit is at column 4, but its hitStartCol is 3.
    int64_t row, nextCol, hitStartCol;
    int done;
    bool operator==(const State&) const = default;
};
// gtest uses this operator to print a State when a comparison fails, so the message names the
// fields.
std::ostream& operator<<(std::ostream& os, const State& s) {
    return os << "{pane " << s.pane << ", row " << s.row << ", next " << s.nextCol << ", hitStart "
              << s.hitStartCol << ", done " << s.done << "}";
}

// Every test starts with the fake window attached. What a step shows is read from the lists the
// window fills, and where it left the search from the engine state.
class FindTextTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Attach();
    }
    // A fresh engine and window for the next case of a table.
    void Fresh() {
        // Replaces the window by an empty one, so that boxes and selections of the case before
        // cannot satisfy the checks of the next.
        window = FakeWindow{};
        SetUp();
    }
    static State Now() {
        const EngineState& e = Engine();
        return {e.LastMatchPane, e.LastMatchRow, e.NextCol, e.HitStartCol, e.SearchDone};
    }
    // One step as the find window makes it: on from the last hit, or from the top of the start pane.
    static void Step(const std::string& text, FindMode mode, SearchPanes scope = SearchPanes::One,
                     int ignoreCase = 0, int whole = 0, const std::string& replace = "X") {
        const EngineState& e = Engine();
        // A search over both panes starts in pane 1; only a search of file 2 alone starts in pane
        // 2.
        const int startPane = scope == SearchPanes::Two ? 2 : 1;
        // After the end LastMatchPane and LastMatchRow are 0, which is no place to go on from, so
        // a finished search starts again at row 1, column 1.
        if (e.SearchDone == 1)
            TFunctionBox::FindText(text, replace, mode, ignoreCase, whole, scope, 1, 1, startPane);
        else
            TFunctionBox::FindText(text, replace, mode, ignoreCase, whole, scope, e.LastMatchRow, e.NextCol,
                                   e.LastMatchPane);
    }
    // "Alle ersetzen" as separate steps in mode A, counting the hits.
    static int64_t ReplaceBySteps(const std::string& text, const std::string& replace, SearchPanes scope,
                                  int ignoreCase, int whole) {
        EngineState& e = Engine();
        // Position and pane are kept here and handed to each call, so the loop starts at the top
        // whatever an earlier search left in the engine.
        int64_t row = 1, col = 1, count = 0;
        int pane = scope == SearchPanes::Two ? 2 : 1;
        for (;;) {
            TFunctionBox::FindText(text, replace, FindMode::ReplaceAll, ignoreCase, whole, scope, row, col,
                                   pane);
            // The call that reports the end has found nothing, so it returns before the count goes
            // up: three hits take four calls.
            if (e.SearchDone == 1) return count;
            ++count;
            // NextCol already lies behind the inserted text. That is what lets the loop end when
            // the replacement contains the search text, as with "a" replaced by "aa".
            row = e.LastMatchRow, col = e.NextCol, pane = e.LastMatchPane;
        }
    }
    // Needs at least one recorded selection, since back() on an empty vector is undefined. Callers
    // use it after a step that had a hit.
    FakeWindow::Selection LastSelection() const { return window.selections.back(); }
};

// Each case makes one step per expected hit, then one more that must run out, then another that
// must begin again at the top. What the user sees is checked at each hit: current cell, selection,
// top row, focus and status.
TEST_F(FindTextTest, StepsThroughTheHitsAndEndsWithOneMessage) {
    struct Hit {
        int pane;
        // row counts from 1, while start counts from 0, both in characters. "xabc" in row 2 gives
        // {1, 2, 1, 3}.
        int64_t row, start, length;
    };
    struct Case {
        const char* name;
        // The bytes decide the encoding: \xE4 alone is "ä" in Windows-1252, \xC3\xA4 is "ä" in
        // UTF-8. Literals are split after such an escape when a letter from a to f follows,
        // because a hex escape takes in every hex digit behind it; "\xE4bc" would be read as one
        // number. Writing b and e as \x62 and \x65 serves the same end.
        std::vector<std::string> file1, file2;
        // In UTF-8 whatever the file uses. "Straße" is found in file 1 as UTF-8 and in file 2 as
        // Windows-1252, both times at character 5 with length 6, although it takes seven bytes in
        // one and six in the other.
        std::string text;
        SearchPanes scope;
        // With whole set, only a blank or the end of the line bounds a word. "foo" is therefore
        // found in "bar foo" and in "foo", but neither in "food" nor in "a,foo", as a comma does
        // not separate words.
        int ignoreCase, whole;
        // Positions are characters, not bytes. In "äö xäbc" the hit is at 4 although its byte
        // offset is 6, and a four-byte character ahead of " ab" counts as one, which puts "ab" at
        // 2. An empty list means that the very first step has to run out.
        std::vector<Hit> hits;
    };
    // Two cases are about what must not match. A text that Windows-1252 cannot hold must not be
    // turned into "?" and then found in "a?b". Blanks around the search text are dropped, so " foo
    // " is found inside "afoo bar" at 1 with length 3.
    const std::vector<Case> cases = {
        {.name = "two hits in a line, then the next row",
         .file1 = {"abc abc", "xabc", "none"},
         .file2 = {"abc"},
         .text = "abc",
         .scope = SearchPanes::One,
         .ignoreCase = 0,
         .whole = 0,
         .hits = {{1, 1, 0, 3}, {1, 1, 4, 3}, {1, 2, 1, 3}}},
        {.name = "both panes, the text only in file 2",
         .file1 = {"nothing", "here"},
         .file2 = {"q abc"},
         .text = "abc",
         .scope = SearchPanes::Both,
         .ignoreCase = 0,
         .whole = 0,
         .hits = {{2, 1, 2, 3}}},
        {.name = "file 2 alone",
         .file1 = {"abc"},
         .file2 = {"x", "abc"},
         .text = "abc",
         .scope = SearchPanes::Two,
         .ignoreCase = 0,
         .whole = 0,
         .hits = {{2, 2, 0, 3}}},
        // the text comes as UTF-8 and is searched in each file's encoding; the hit counts characters
        {.name = "umlauts fold when case is ignored",
         .file1 = {"x\xE4"
                   "bc"},
         .file2 = {},
         .text = "\xC3\x84"
                 "BC",
         .scope = SearchPanes::One,
         .ignoreCase = 1,
         .whole = 0,
         .hits = {{1, 1, 1, 3}}},
        {.name = "case counts otherwise",
         .file1 = {"x\xE4"
                   "bc"},
         .file2 = {},
         .text = "\xC3\x84"
                 "BC",
         .scope = SearchPanes::One,
         .ignoreCase = 0,
         .whole = 0,
         .hits = {}},
        {.name = "a UTF-8 file: umlauts fold as characters, the hit counts characters",
         .file1 = {"\xC3\xA4\xC3\xB6 x\xC3\xA4"
                   "bc"},
         .file2 = {},
         .text = "\xC3\x84"
                 "BC",
         .scope = SearchPanes::One,
         .ignoreCase = 1,
         .whole = 0,
         .hits = {{1, 1, 4, 3}}},
        {.name = "a UTF-8 file and case counting",
         .file1 = {"\xC3\xA4\xC3\xB6 x\xC3\xA4"
                   "bc"},
         .file2 = {},
         .text = "\xC3\xA4"
                 "bc",
         .scope = SearchPanes::One,
         .ignoreCase = 0,
         .whole = 0,
         .hits = {{1, 1, 4, 3}}},
        {.name = "both files: the same text in either encoding",
         .file1 = {"\xC3\x9C\x62\x65r Stra\xC3\x9F\x65"},
         .file2 = {"\xDC\x62\x65r Stra\xDF\x65"},
         .text = "stra\xC3\x9F\x65",
         .scope = SearchPanes::Both,
         .ignoreCase = 1,
         .whole = 0,
         .hits = {{1, 1, 5, 6}, {2, 1, 5, 6}}},
        {.name = "a character beyond the first plane is one character",
         .file1 = {"\xF0\x9F\x98\x80 ab"},
         .file2 = {},
         .text = "ab",
         .scope = SearchPanes::One,
         .ignoreCase = 0,
         .whole = 0,
         .hits = {{1, 1, 2, 2}}},
        {.name = "a Windows-1252 file cannot hold the text",
         .file1 = {"a?b"},
         .file2 = {},
         .text = "\xC5\x82",
         .scope = SearchPanes::One,
         .ignoreCase = 0,
         .whole = 0,
         .hits = {}},
        {.name = "whole words: inside a word, after a comma, at the ends",
         .file1 = {"food", "bar foo", "a,foo", "foo"},
         .file2 = {},
         .text = "foo",
         .scope = SearchPanes::One,
         .ignoreCase = 0,
         .whole = 1,
         .hits = {{1, 2, 4, 3}, {1, 4, 0, 3}}},
        {.name = "the blanks at the ends of the text are not searched",
         .file1 = {"afoo bar"},
         .file2 = {},
         .text = " foo ",
         .scope = SearchPanes::One,
         .ignoreCase = 0,
         .whole = 0,
         .hits = {{1, 1, 1, 3}}},
        {.name = "empty lines and the end of a line hold nothing",
         .file1 = {"", "ab", ""},
         .file2 = {},
         .text = "ab",
         .scope = SearchPanes::One,
         .ignoreCase = 0,
         .whole = 0,
         .hits = {{1, 2, 0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Load(1, c.file1);
        // An empty file2 stands for a second pane that is not loaded, which differs from a loaded
        // file without lines.
        if (!c.file2.empty()) Load(2, c.file2);
        Attach();
        for (const Hit& h : c.hits) {
            Step(c.text, FindMode::Find, c.scope, c.ignoreCase, c.whole);
            // Stops the test when a step found nothing, because the checks that follow read the
            // last entries of lists that could then be empty.
            ASSERT_EQ(Engine().SearchDone, 0);
            const GridId g = FileGrid(h.pane);
            EXPECT_EQ(window.currentCells.back(), (FakeWindow::Cell{g, 3, h.row}));
            EXPECT_EQ(LastSelection(), (FakeWindow::Selection{g, h.start, h.length}));
            EXPECT_EQ(window.topRows.back(), std::make_pair(g, h.row));
            EXPECT_EQ(window.focused.back(), g);
            EXPECT_EQ(window.statuses.back(), std::make_pair(StatusState::Ready, StatusCode::Ready));
        }
        // Checked before the extra step, so that the one message afterwards is known to come from
        // running out.
        EXPECT_TRUE(window.boxes.empty());
        Step(c.text, FindMode::Find, c.scope, c.ignoreCase, c.whole);
        EXPECT_EQ(window.boxes, std::vector<std::string>{kNotFound});
        // The end state: no pane, no row, both columns back at 1 and the search marked as done.
        EXPECT_EQ(Now(), (State{0, 0, 1, 1, 1}));
        // no wrap-around: the step after the end starts at the top again
        if (!c.hits.empty()) {
            // Step sees SearchDone at 1 and passes row 1, column 1 again, so this call finds the
            // first hit once more.
            Step(c.text, FindMode::Find, c.scope, c.ignoreCase, c.whole);
            EXPECT_EQ(Engine().LastMatchRow, c.hits.front().row);
        }
        EXPECT_EQ(Lines(1), c.file1) << "finding changes nothing";
        EXPECT_EQ(Engine().FileEdited[Pane::One], 0);
    }
}

// Traces the columns. In "ab ab" the first hit covers columns 1 and 2, so the next scan begins at
// 3; the second covers 4 and 5, which gives 6. The empty row 2 is passed over, and "xab" is
// scanned from column 1 again with its hit ending at 3. The last state is the step that runs out.
TEST_F(FindTextTest, TheFindStateAfterEachStep) {
    Load(1, {"ab ab", "", "xab"});
    Attach();
    const std::vector<State> expected = {{1, 1, 3, 1, 0}, {1, 1, 6, 3, 0}, {1, 3, 4, 1, 0}, {0, 0, 1, 1, 1}};
    for (const State& s : expected) {
        Step("ab", FindMode::Find);
        EXPECT_EQ(Now(), s);
    }
    // The first status of the search is the busy one; the test before this one checks that each
    // step returns to ready.
    EXPECT_EQ(window.statuses.front(), std::make_pair(StatusState::Busy, StatusCode::Searching));
}

TEST_F(FindTextTest, ReplacingRewritesTheLineAndSelectsTheInsertedText) {
    Load(1, {"ab", "x ab ab"});
    Attach();
    // Set to 1 so that the reset to 0 can be seen: once a line is replaced, the comparison no
    // longer fits the text.
    Engine().FilesCompareCurrent = 1;
    Step("ab", FindMode::Replace, SearchPanes::One, 0, 0, "LONGER");
    EXPECT_EQ(Lines(1), (std::vector<std::string>{"LONGER", "x ab ab"}));
    EXPECT_EQ(Engine().FileData[Pane::One].LengthText(0), "6");
    // Still 7, from "x ab ab" in row 2; the replaced line is only 6 long.
    EXPECT_EQ(Engine().MaxLineLength[Pane::One], 7);
    EXPECT_EQ(LastSelection(), (FakeWindow::Selection{GridId::File1, 0, 6}));
    EXPECT_EQ(Now(), (State{1, 1, 7, 1, 0}));
    EXPECT_EQ(Engine().FileEdited[Pane::One], 1);
    EXPECT_EQ(Engine().FilesCompareCurrent, 0);
    Step("ab", FindMode::Replace, SearchPanes::One, 0, 0, "LONGER");
    Step("ab", FindMode::Replace, SearchPanes::One, 0, 0, "LONGER");
    EXPECT_EQ(Lines(1), (std::vector<std::string>{"LONGER", "x LONGER LONGER"}));
    // The two steps in row 2 turn "x ab ab" into "x LONGER LONGER", 1 + 1 + 6 + 1 + 6 = 15
    // characters. The second insertion starts at 9, not at the old position 5, since the first one
    // made the line longer.
    EXPECT_EQ(Engine().MaxLineLength[Pane::One], 15) << "the longest line follows the replacements";
    EXPECT_EQ(LastSelection(), (FakeWindow::Selection{GridId::File1, 9, 6}));
    // In Replace mode running out is reported by the message, unlike in ReplaceAll mode.
    Step("ab", FindMode::Replace, SearchPanes::One, 0, 0, "LONGER");
    EXPECT_EQ(window.boxes, std::vector<std::string>{kNotFound});
}

// Search text and replacement arrive as UTF-8, and the replacement is converted to the encoding of
// the line it goes into. The "ü" of "grün" becomes two bytes in a UTF-8 file and \xFC in a
// Windows-1252 file.
TEST_F(FindTextTest, AReplacementIsWrittenInTheEncodingOfItsFile) {
    struct Case {
        const char* what;
        std::string line, replace, after;
        // Counted in characters of the line after the replacement: "grün" has length 4 in both
        // encodings, though it takes five bytes in UTF-8. A letter the file cannot hold is written
        // as "?", length 1. This differs from the search, where such a text finds nothing.
        int64_t start, length;
    };
    const Case cases[] = {
        {"UTF-8", "\xC3\xA4 ab", "gr\xC3\xBCn", "\xC3\xA4 gr\xC3\xBCn", 2, 4},
        {"Windows-1252", "\xE4 ab", "gr\xC3\xBCn", "\xE4 gr\xFCn", 2, 4},
        {"Windows-1252 cannot hold it", "\xE4 ab", "\xC5\x82", "\xE4 ?", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Load(1, {c.line});
        Attach();
        // "AB" has to match "ab" here, so ignoring case is switched on.
        Step("AB", FindMode::Replace, SearchPanes::One, 1, 0, c.replace);
        EXPECT_EQ(Lines(1), std::vector<std::string>{c.after});
        EXPECT_EQ(LastSelection(), (FakeWindow::Selection{GridId::File1, c.start, c.length}));
    }
}

TEST_F(FindTextTest, ReplaceAllStepsNeverSearchTheInsertedTextAndEndWithoutAMessage) {
    Load(1, {"aaa"});
    Attach();
    // Replacing "a" by "aa" in "aaa" gives "aaaa" with the next scan at column 3, then "aaaaa" at
    // 5, then "aaaaaa" at 7, which is past the end. Scanning the inserted text as well would find
    // an "a" without end.
    EXPECT_EQ(ReplaceBySteps("a", "aa", SearchPanes::One, 0, 0), 3);
    EXPECT_EQ(Lines(1), std::vector<std::string>{"aaaaaa"});
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_EQ(Now(), (State{0, 0, 1, 1, 1}));
}

// "Alle ersetzen" in one pass leaves what the single steps leave: table, find state, count and the
// grid at the last hit.
TEST_F(FindTextTest, ReplaceAllInOnePassLeavesWhatTheStepsLeave) {
    struct Case {
        const char* name;
        std::vector<std::string> file1, file2;
        std::string text, replace;
        SearchPanes scope;
        int ignoreCase, whole;
    };
    // The cases vary what could make one pass differ from single steps: a replacement that
    // contains the search text, one that is longer or shorter, the change from pane 1 to pane 2,
    // an empty line in between, blanks to be dropped and a search without a hit.
    const std::vector<Case> cases = {
        {.name = "a letter by itself twice",
         .file1 = {"aaa", "bab"},
         .file2 = {},
         .text = "a",
         .replace = "aa",
         .scope = SearchPanes::One,
         .ignoreCase = 0,
         .whole = 0},
        {.name = "whole words, ignoring case",
         .file1 = {"Ab ab abab", "x AB", "ab"},
         .file2 = {"ab"},
         .text = "ab",
         .replace = "Z",
         .scope = SearchPanes::Both,
         .ignoreCase = 1,
         .whole = 1},
        {.name = "both panes",
         .file1 = {"und und"},
         .file2 = {"Hund", "", "rund und"},
         .text = "und",
         .replace = "UND",
         .scope = SearchPanes::Both,
         .ignoreCase = 0,
         .whole = 0},
        {.name = "file 2 only",
         .file1 = {"x"},
         .file2 = {"x y x"},
         .text = "x",
         .replace = "yy",
         .scope = SearchPanes::Two,
         .ignoreCase = 0,
         .whole = 0},
        {.name = "blanks at the ends of the text",
         .file1 = {"afoo bar foo"},
         .file2 = {},
         .text = " foo",
         .replace = "X",
         .scope = SearchPanes::One,
         .ignoreCase = 0,
         .whole = 0},
        {.name = "no hit",
         .file1 = {"abc"},
         .file2 = {"abc"},
         .text = "zz",
         .replace = "y",
         .scope = SearchPanes::Both,
         .ignoreCase = 0,
         .whole = 0},
        {.name = "a replacement shorter than the text",
         .file1 = {"abcabc abc"},
         .file2 = {},
         .text = "abc",
         .replace = "-",
         .scope = SearchPanes::One,
         .ignoreCase = 0,
         .whole = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything a caller could notice afterwards. The longest line of each pane is part of
        // it, because replacements can make the longest line grow or shrink.
        struct Outcome {
            std::vector<std::string> lines1, lines2;
            State state;
            int64_t count, max1, max2;
            FakeWindow::Selection selection;
            int64_t top;
        };
        // Both ways start from a fresh engine and window with the same files loaded, so neither
        // sees the result of the other.
        auto run = [&](bool onePass) {
            Fresh();
            Load(1, c.file1);
            if (!c.file2.empty()) Load(2, c.file2);
            Attach();
            const int pane = c.scope == SearchPanes::Two ? 2 : 1;
            const int64_t count = onePass ? TFunctionBox::ReplaceAllText(c.text, c.replace, c.ignoreCase,
                                                                         c.whole, c.scope, 1, 1, pane)
                                          : ReplaceBySteps(c.text, c.replace, c.scope, c.ignoreCase, c.whole);
            // Holds for both ways and also when nothing was found: replacing everything shows no
            // box of its own and leaves the report to the returned count.
            EXPECT_TRUE(window.boxes.empty());
            Outcome o{Lines(1),
                      Lines(2),
                      Now(),
                      count,
                      Engine().MaxLineLength[Pane::One],
                      Engine().MaxLineLength[Pane::Two],
                      window.selections.empty() ? FakeWindow::Selection{GridId::Dir1, -1, -1}
                                                : window.selections.back(),
                      window.topRows.empty() ? 0 : window.topRows.back().second};
            return o;
        };
        const Outcome steps = run(false);
        // Has to run second: the window check at the end reads the recordings of the last run, and
        // single steps would have moved the grid at each hit.
        const Outcome once = run(true);
        EXPECT_EQ(once.lines1, steps.lines1);
        EXPECT_EQ(once.lines2, steps.lines2);
        EXPECT_EQ(once.state, steps.state);
        EXPECT_EQ(once.count, steps.count);
        EXPECT_EQ(once.max1, steps.max1);
        EXPECT_EQ(once.max2, steps.max2);
        EXPECT_EQ(once.selection, steps.selection);
        EXPECT_EQ(once.top, steps.top);
        // At most one, since a search without a hit moves no cell.
        EXPECT_LE(window.currentCells.size(), 1u) << "the grid is shown once, at the end";
    }
}

// Fixed results for the one-pass replacement, so that it is not only compared with the single
// steps, which could be wrong in the same way.
TEST_F(FindTextTest, ReplaceAllResults) {
    struct Case {
        std::vector<std::string> lines;
        std::string text, replace;
        int ignoreCase, whole;
        std::vector<std::string> expected;
        int64_t count;
    };
    // Without whole words "Hund" also contains "und" and becomes "HUND", three replacements in
    // all; with whole words it stays and two are left. " foo" loses its blank and matches within
    // "afoo", which gives "aX bar". In "abab ab" only the word that stands alone is replaced.
    const std::vector<Case> cases = {
        {.lines = {"Hund und Katze", "und"},
         .text = "und",
         .replace = "UND",
         .ignoreCase = 0,
         .whole = 0,
         .expected = {"HUND UND Katze", "UND"},
         .count = 3},
        {.lines = {"Hund und Katze", "und"},
         .text = "und",
         .replace = "UND",
         .ignoreCase = 0,
         .whole = 1,
         .expected = {"Hund UND Katze", "UND"},
         .count = 2},
        {.lines = {"UND und"},
         .text = "und",
         .replace = "x",
         .ignoreCase = 1,
         .whole = 0,
         .expected = {"x x"},
         .count = 2},
        {.lines = {"afoo bar"},
         .text = " foo",
         .replace = "X",
         .ignoreCase = 0,
         .whole = 0,
         .expected = {"aX bar"},
         .count = 1},
        {.lines = {"abab ab"},
         .text = "ab",
         .replace = "X",
         .ignoreCase = 0,
         .whole = 1,
         .expected = {"abab X"},
         .count = 1},
    };
    for (const Case& c : cases) {
        Fresh();
        Load(1, c.lines);
        Attach();
        EXPECT_EQ(
            TFunctionBox::ReplaceAllText(c.text, c.replace, c.ignoreCase, c.whole, SearchPanes::One, 1, 1, 1),
            c.count);
        EXPECT_EQ(Lines(1), c.expected) << c.text;
    }
}

// A hit's column counts from where the scan of its row began, never from a column an earlier step
// left behind.
TEST_F(FindTextTest, ReplacingTheFoundHitAfterTheTextChangedHitsTheRightColumn) {
    Load(1, {"Hund Katze", "Hund"});
    Attach();
    EngineState& e = Engine();
    Step("Hund", FindMode::Find);
    Step("Hund", FindMode::Find);
    // The second hit is in row 2: scanned from column 1, with "Hund" ending at 4, so the next
    // column is 5.
    ASSERT_EQ(Now(), (State{1, 2, 5, 1, 0}));
    // the find window's "&Ersetzen" after "&Finden": the find step again, as a replace step, from
    // where it began (row 1, column 5), with another text now
    e.NextCol = e.HitStartCol;
    TFunctionBox::FindText("Katze", "Maus", FindMode::Replace, false, false, SearchPanes::One, 1, 5, 1);
    EXPECT_EQ(Lines(1), (std::vector<std::string>{"Hund Maus", "Hund"}));
    // The scan of row 1 began at column 5, on the blank, and this is kept although "Katze" begins
    // at column 6. "Maus" then takes columns 6 to 9, so the next scan begins at 10, and the
    // selection counted from 0 starts at 5.
    EXPECT_EQ(e.HitStartCol, 5);
    EXPECT_EQ(e.NextCol, 10);
    EXPECT_EQ(LastSelection(), (FakeWindow::Selection{GridId::File1, 5, 4}));
}

TEST_F(FindTextTest, BothPanesGoOnInFile2FromItsFirstColumn) {
    Load(1, {"q", "r"});
    Load(2, {"ab foo"});
    Attach();
    EngineState& e = Engine();
    // A column left over from file 1, equal to the one passed below, must not be taken into file
    // 2.
    e.NextCol = 4;
    // the rows of file 1 were deleted below the step's start: nothing of file 1 is left to scan
    TFunctionBox::FindText("foo", "X", FindMode::Replace, false, false, SearchPanes::Both, 5, 4, 1);
    EXPECT_EQ(Lines(2), std::vector<std::string>{"ab X"});
    // "foo" begins at column 4 of file 2, so a scan that wrongly kept column 4 would find it too.
    // The 1 for hitStartCol is what shows that the row was scanned from its first column. "X" is
    // written at 4, hence 5 as the next column.
    EXPECT_EQ(Now(), (State{2, 1, 5, 1, 0}));
}

// The selection covers "foo" without the blank that was typed: start 1, length 3. The next column
// is 5, right behind it. A replacement likewise takes exactly these three characters, so the "a"
// in front and the blank behind stay.
TEST_F(FindTextTest, TheHitCoversTheTrimmedTextOnly) {
    Load(1, {"afoo bar"});
    Attach();
    Step(" foo", FindMode::Find);
    EXPECT_EQ(LastSelection(), (FakeWindow::Selection{GridId::File1, 1, 3}));
    EXPECT_EQ(Engine().NextCol, 5);
    Fresh();
    Load(1, {"afoo bar"});
    Attach();
    Step(" foo", FindMode::Replace, SearchPanes::One, 0, 0, "X");
    EXPECT_EQ(Lines(1), std::vector<std::string>{"aX bar"});
}

TEST_F(FindTextTest, AWholeWordAtTheScanColumnMustBeginAWord) {
    Load(1, {"abab ab"});
    Attach();
    // Column 3 is the second "ab" of "abab". A blank follows it, but a "b" stands in front, and
    // the start of the scan does not count as the start of a word. The hit is therefore the last
    // "ab", at 5 counted from 0.
    TFunctionBox::FindText("ab", "", FindMode::Find, false, true, SearchPanes::One, 1, 3, 1);
    EXPECT_EQ(Engine().LastMatchRow, 1);
    EXPECT_EQ(LastSelection(), (FakeWindow::Selection{GridId::File1, 5, 2}));
    // after a blank the word counts at the scan column
    TFunctionBox::FindText("ab", "", FindMode::Find, false, true, SearchPanes::One, 1, 6, 1);
    EXPECT_EQ(LastSelection(), (FakeWindow::Selection{GridId::File1, 5, 2}));
    // and in the one-pass replacement the same
    EXPECT_EQ(TFunctionBox::ReplaceAllText("ab", "X", false, true, SearchPanes::One, 1, 3, 1), 1);
    // "abab" must come through untouched, although the pass starts in the middle of it.
    EXPECT_EQ(Lines(1), std::vector<std::string>{"abab X"});
}

TEST_F(FindTextTest, ATextThePageCannotHoldFindsNothing) {
    Load(1, {"a?b"});
    Attach();
    // Set by hand to the state in which the search text cannot be held. Both ways of searching
    // must then find nothing, even though a "?" really stands in the line.
    Engine().SearchTextHeld = 0;
    Step("?", FindMode::Find);
    EXPECT_EQ(window.boxes, std::vector<std::string>{kNotFound});
    EXPECT_EQ(TFunctionBox::ReplaceAllText("?", "x", false, false, SearchPanes::One, 1, 1, 1), 0);
    EXPECT_EQ(Lines(1), std::vector<std::string>{"a?b"});
}

// With DirPageActive set, the same calls search the directory table instead of the file table. Its
// first row holds the path and its last the totals, and both can be hit like a name.
TEST_F(FindTextTest, TheDirectoryPageSearchesTheNamesWithHeadAndTotalRows) {
    TempDir t;
    t.Write("one/Straße.txt", "x");
    t.Write("one/ÄRGER.txt", "x");
    t.Write("two/plain", "x");
    ASSERT_TRUE(TFunctionBox::ListDirectoryBatch(t.Path() + "/one/", Pane::One));
    ASSERT_TRUE(TFunctionBox::ListDirectoryBatch(t.Path() + "/two/", Pane::Two));
    EngineState& e = Engine();
    e.DirPageActive = 1;
    const DirTable& d = e.Dir.DirData;
    // Turns a name into its row counted from 1, one more than its index in the table; 0 means that
    // the name is not listed. The lambda has no declared return type, so the 0 has to be int64_t
    // like r + 1.
    auto rowOf = [&](int pane, const std::string& name) {
        for (int64_t r = 0; r <= e.Dir.LastDirRowIndex[PaneOf(pane)]; ++r)
            if (d.Name(PaneOf(pane), r) == name) return r + 1;
        return int64_t{0};
    };
    struct Case {
        const char* text;
        int ignoreCase;
        // 0 means that no hit is expected; the message is then checked and the remaining fields
        // are not used.
        int pane;
        int64_t row;
        int64_t start;
    };
    // Read from the table, so the test does not depend on how the totals are worded. The cases
    // keep a pointer into this string, so it has to outlive them.
    const std::string total(d.Name(Pane::One, e.Dir.LastDirRowIndex[Pane::One]));
    // Names are searched in UTF-8 and positions count characters, so "ße." starts at 4 in
    // "Straße.txt". Ignoring case folds "ä" and "Ä", but "STRASSE" does not find "Straße", as "ß"
    // is not treated as "ss".
    const std::vector<Case> cases = {
        {"ärger", 1, 1, rowOf(1, "ÄRGER.txt"), 0},
        {"ärger", 0, 0, 0, 0},
        {"STRASSE", 1, 0, 0, 0},
        {"ße.", 0, 1, rowOf(1, "Straße.txt"), 4},
        {t.Path().c_str(), 0, 1, 1, 0},
        {total.c_str(), 0, 1, e.Dir.LastDirRowIndex[Pane::One] + 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Emptied for each case, so that the comparison with a single message does not see those
        // of earlier cases.
        window.boxes.clear();
        TFunctionBox::FindText(c.text, "", FindMode::Find, c.ignoreCase, false, SearchPanes::One, 1, 1, 1);
        if (c.pane == 0) {
            EXPECT_EQ(window.boxes, std::vector<std::string>{kNotFound});
            continue;
        }
        EXPECT_EQ(Now().row, c.row);
        EXPECT_EQ(window.currentCells.back(), (FakeWindow::Cell{GridId::Dir1, 3, c.row}));
        EXPECT_EQ(window.topRows.back(), std::make_pair(GridId::Dir1, c.row));
        EXPECT_EQ(LastSelection().start, c.start);
    }
    // a name is found in pane 2 after pane 1, and a replace mode changes no name
    const std::string before(d.Name(Pane::Two, rowOf(2, "plain") - 1));
    // Pane 1 lists no "plain", so the search moves on to pane 2. Replace mode acts like Find here:
    // the state is that of a normal hit, with 6 as the column behind the five characters, and the
    // name stays.
    TFunctionBox::FindText("plain", "other", FindMode::Replace, false, false, SearchPanes::Both, 1, 1, 1);
    EXPECT_EQ(Now(), (State{2, rowOf(2, "plain"), 6, 1, 0}));
    EXPECT_EQ(std::string(d.Name(Pane::Two, rowOf(2, "plain") - 1)), before);
    // The count still says 1, the hit that was found, although no name was changed. The lookup of
    // "other" and the edit flags below confirm that nothing was written.
    EXPECT_EQ(TFunctionBox::ReplaceAllText("plain", "other", false, false, SearchPanes::Both, 1, 1, 1), 1);
    EXPECT_EQ(rowOf(2, "other"), 0);
    EXPECT_EQ(e.FileEdited[Pane::One] + e.FileEdited[Pane::Two], 0);
}

// A dot does not end a word, only a blank or the end of the name does. "plan.txt" is thus a whole
// word in "mein plan.txt", at 5 behind "mein ", while "plan" is none there because ".txt" follows,
// and none in "plane" either.
TEST_F(FindTextTest, WholeWordsInNamesAreSplitByBlanks) {
    TempDir t;
    t.Write("mein plan.txt", "x");
    t.Write("plane", "x");
    ASSERT_TRUE(TFunctionBox::ListDirectoryBatch(t.Path() + "/", Pane::One));
    Engine().DirPageActive = 1;
    TFunctionBox::FindText("plan.txt", "", FindMode::Find, false, true, SearchPanes::One, 1, 1, 1);
    ASSERT_EQ(Engine().SearchDone, 0);
    // LastMatchRow counts from 1 and the table from 0, hence the minus one.
    EXPECT_EQ(Engine().Dir.DirData.Name(Pane::One, Engine().LastMatchRow - 1), "mein plan.txt");
    EXPECT_EQ(LastSelection().start, 5);
    TFunctionBox::FindText("plan", "", FindMode::Find, false, true, SearchPanes::One, 1, 1, 1);
    EXPECT_EQ(window.boxes, std::vector<std::string>{kNotFound});
}

} // namespace
