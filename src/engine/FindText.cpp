// Find and replace over the page shown: the file lines on the file page, the names of the directory
// table (UTF-8) on the directory page. The search and replace texts come as UTF-8 and are searched
// and written in each pane's encoding. One step finds, or replaces, the next hit and shows it in its
// grid, selected by characters; "Alle ersetzen" replaces every hit and rewrites each line once.
#include <algorithm>
#include <vector>

#include "engine/FuncBox.h"
#include "engine/Pane.h"
#include "platform/core/NameOrder.h"

namespace {

// The search text as it is searched: without the blanks and control characters at its ends, as
// FindPos trims it.
std::string_view Trimmed(std::string_view s) {
    auto trimmed = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!s.empty() && trimmed(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && trimmed(s.back()))
        s.remove_suffix(1);
    return s;
}

// The rows of the page shown, numbered from 1 as the grids number them.
struct Page {
    bool dir;

    int64_t LastRow(int pane) const {
        const EngineState& e = Engine();
        if (pane != 1 && pane != 2) return 0;
        if (dir) return std::min(e.Dir.LastDirRowIndex[PaneOf(pane)] + 1, e.Dir.DirData.Rows());
        return std::min(e.LastLineIndex[PaneOf(pane)] + 1, e.FileData[PaneOf(pane)].Count());
    }
    std::string_view Line(int pane, int64_t row) const {
        const EngineState& e = Engine();
        if (dir) return e.Dir.DirData.Name(PaneOf(pane), row - 1);
        return e.FileData[PaneOf(pane)].Text(row - 1);
    }
    GridId Grid(int pane) const { return dir ? DirGrid(pane) : FileGrid(pane); }
    textenc::Encoding Encoding(int pane) const {
        return dir ? textenc::Encoding::Utf8 : Engine().FileData[PaneOf(pane)].Encoding();
    }
};

// The search and replace texts in the encoding of one pane. held is false when the pane's characters
// cannot hold the search text, so that no row can contain it (never a "?" that would match a question
// mark); in the replacement such a character becomes "?", as typed text does.
struct PaneTexts {
    std::string search, replace;
    bool held;
};
PaneTexts ForPane(const Page& page, int pane, const std::string& search, const std::string& replace,
                  bool held) {
    const textenc::Encoding enc = page.Encoding(pane);
    if (enc == textenc::Encoding::Utf8) return {search, replace, held};
    PaneTexts t{textenc::FromUtf8(search, enc), textenc::FromUtf8(replace, enc), held};
    t.held = held && textenc::ToUtf8(t.search, enc) == search;
    return t;
}

// The search of one step or one "Alle ersetzen": where in a line the next hit lies.
class Matcher {
public:
    Matcher(bool dirPage, textenc::Encoding enc, const std::string& searchText, bool ignoreCase,
            bool wholeWord, bool held)
        : dir_(dirPage), text_(searchText), pattern_(Trimmed(searchText)), ignoreCase_(ignoreCase),
          wholeWord_(wholeWord), held_(held && !pattern_.empty()) {
        // in a UTF-8 line a letter of several bytes folds as a character: line and text are searched
        // in their folded forms, which keep every character's byte length and so the hit's columns
        foldUtf8_ = !dir_ && ignoreCase_ && enc == textenc::Encoding::Utf8;
        if (foldUtf8_) {
            folded_ = text_;
            textenc::UpperCaseInPlace(folded_, enc);
        }
        if (!dir_) return;
        for (size_t i = 0; i < pattern_.size();)
            chars_.push_back(FoldIf(nameorder::NextChar(pattern_, i)));
    }

    // The length of a hit in bytes.
    int64_t Length() const { return static_cast<int64_t>(pattern_.size()); }

    // The 1-based column of the first hit in line at or after scanCol; 0 when there is none.
    // boundaryBefore: the character before scanCol is a blank or the line's start (for whole words,
    // where the line is being rewritten and its old text is no longer what stands there).
    int64_t Find(std::string_view line, int64_t scanCol, bool boundaryBefore) const {
        if (!held_ || scanCol < 1 || scanCol > static_cast<int64_t>(line.size())) return 0;
        return dir_ ? FindInName(line, static_cast<size_t>(scanCol - 1))
                    : FindInLine(line, scanCol, boundaryBefore);
    }

private:
    char32_t FoldIf(char32_t c) const { return ignoreCase_ ? nameorder::Fold(c) : c; }

    int64_t FindInLine(std::string_view line, int64_t scanCol, bool boundary) const {
        if (foldUtf8_ && !(textenc::IsAscii(line) && textenc::IsAscii(text_))) {
            std::string folded(line);
            textenc::UpperCaseInPlace(folded, textenc::Encoding::Utf8);
            return FindInLine(folded, folded_, 0, scanCol, boundary);
        }
        return FindInLine(line, text_, ignoreCase_, scanCol, boundary);
    }

    int64_t FindInLine(std::string_view line, std::string_view text, bool ignoreCase, int64_t scanCol,
                       bool boundary) const {
        for (int64_t c = scanCol; c <= static_cast<int64_t>(line.size()); ++c) {
            const int p = TFunctionBox::FindPos(text, line.substr(static_cast<size_t>(c - 1)), false,
                                                ignoreCase, wholeWord_);
            if (p == 0) return 0;
            // FindPos sees only the rest of the line, whose first character always begins a word
            if (!wholeWord_ || p > 1 || boundary) return c + p - 1;
            boundary = line[static_cast<size_t>(c - 1)] == ' ';
        }
        return 0;
    }

    // Names compare character by character, case folded as the name order folds it; a hit begins
    // and ends on whole characters.
    int64_t FindInName(std::string_view name, size_t from) const {
        for (size_t i = from; i < name.size(); nameorder::NextChar(name, i)) {
            if (wholeWord_ && i > 0 && name[i - 1] != ' ') continue;
            size_t j = i;
            size_t k = 0;
            while (k < chars_.size() && j < name.size() && FoldIf(nameorder::NextChar(name, j)) == chars_[k])
                ++k;
            if (k < chars_.size()) continue;
            if (wholeWord_ && j < name.size() && name[j] != ' ') continue;
            return static_cast<int64_t>(i) + 1;
        }
        return 0;
    }

    bool dir_;
    const std::string& text_;
    std::string_view pattern_;
    bool ignoreCase_;
    bool wholeWord_;
    bool held_;
    bool foldUtf8_ = false;
    std::string folded_;
    std::vector<char32_t> chars_;
};

bool BoundaryBefore(std::string_view line, int64_t col) {
    return col <= 1 ||
           (col - 2 < static_cast<int64_t>(line.size()) && line[static_cast<size_t>(col - 2)] == ' ');
}

// A rewritten line goes into the table as an edit of the pane.
void StoreLine(int pane, int64_t row, const std::string& text) {
    EngineState& e = Engine();
    e.FileData[PaneOf(pane)].SetText(row - 1, text);
    e.MaxLineLength[PaneOf(pane)] =
        std::max(e.MaxLineLength[PaneOf(pane)], static_cast<int64_t>(text.size()));
    e.FileEdited[PaneOf(pane)] = 1;
    e.FilesCompareCurrent = 0;
}

// The hit of `length` bytes at byte column pos made current and selected in its grid by characters,
// at the top, with the focus.
void ShowHit(const Page& page, int pane, int64_t row, int64_t pos, int64_t length) {
    WindowServices& w = Engine().Win();
    const GridId grid = page.Grid(pane);
    const std::string_view line = page.Line(pane, row);
    const textenc::Encoding enc = page.Encoding(pane);
    const size_t from = std::min(static_cast<size_t>(pos - 1), line.size());
    const std::string_view hit = line.substr(from, static_cast<size_t>(length));
    w.SetCurrentCell(grid, 3, row);
    w.SelectCellText(grid, static_cast<int64_t>(textenc::CharIndex(line, enc, from)),
                     static_cast<int64_t>(textenc::CharCount(hit, enc)));
    w.SetTopRow(grid, row);
    w.FocusGrid(grid);
}

void EndSearch(EngineState& e) {
    e.LastMatchPane = 0;
    e.LastMatchRow = 0;
    e.NextCol = 1;
    e.HitStartCol = 1;
    e.SearchDone = 1;
}

} // namespace

void TFunctionBox::FindText(const std::string& searchText, const std::string& replaceText, FindMode mode,
                            bool ignoreCase, bool wholeWord, SearchPanes scope, int64_t row, int64_t col,
                            int pane) {
    EngineState& e = Engine();
    WindowServices& w = e.Win();
    w.ShowStatus(StatusState::Busy, StatusCode::Searching);
    const Page page{e.DirPageActive != 0};
    // the directory table is never rewritten: there a replace step is a find step
    const bool replacing = !page.dir && (mode == FindMode::Replace || mode == FindMode::ReplaceAll);
    for (;;) {
        const PaneTexts t = ForPane(page, pane, searchText, replaceText, e.SearchTextHeld == 1);
        const Matcher m(page.dir, page.Encoding(pane), t.search, ignoreCase, wholeWord, t.held);
        const int64_t lenS = m.Length();
        const int64_t lenR = static_cast<int64_t>(t.replace.size());
        const int64_t last = page.LastRow(pane);
        for (int64_t r = std::max<int64_t>(row, 1); r <= last; ++r, col = 1) {
            // the hit's column counts from where the scan of its row began
            const int64_t scanCol = std::max<int64_t>(col, 1);
            const std::string_view line = page.Line(pane, r);
            const int64_t pos = m.Find(line, scanCol, BoundaryBefore(line, scanCol));
            if (pos == 0) {
                e.NextCol = 1;
                e.HitStartCol = 1;
                continue;
            }
            if (replacing) {
                std::string text(line.substr(0, static_cast<size_t>(pos - 1)));
                text += t.replace;
                if (pos - 1 + lenS < static_cast<int64_t>(line.size()))
                    text += line.substr(static_cast<size_t>(pos - 1 + lenS));
                StoreLine(pane, r, text);
                w.RepaintGrid(page.Grid(pane));
            }
            ShowHit(page, pane, r, pos, replacing ? lenR : lenS);
            e.LastMatchPane = pane;
            e.LastMatchRow = r;
            e.HitStartCol = scanCol;
            e.NextCol = pos + (replacing ? lenR : lenS);
            e.SearchDone = 0;
            w.ShowStatus(StatusState::Ready, StatusCode::Ready);
            return;
        }
        if (scope != SearchPanes::Both || pane != 1) break;
        pane = 2;
        row = 1;
        col = 1;
    }
    w.ShowStatus(StatusState::Waiting, StatusCode::AnswerMessage);
    if (mode != FindMode::ReplaceAll)
        w.ShowMessage("Such-Text im gewählten Bereich nicht gefunden", MessageIcon::Exclamation);
    EndSearch(e);
    w.ShowStatus(StatusState::Ready, StatusCode::Ready);
}

int64_t TFunctionBox::ReplaceAllText(const std::string& searchText, const std::string& replaceText,
                                     bool ignoreCase, bool wholeWord, SearchPanes scope, int64_t row,
                                     int64_t col, int pane) {
    EngineState& e = Engine();
    WindowServices& w = e.Win();
    w.ShowStatus(StatusState::Busy, StatusCode::Searching);
    const Page page{e.DirPageActive != 0};
    const bool replacing = !page.dir;
    int64_t count = 0;
    int lastPane = 0;
    int64_t lastRow = 0, lastPos = 0, lastLength = 0;
    PerPane<bool> rewritten{};
    std::string out;
    for (;;) {
        const PaneTexts t = ForPane(page, pane, searchText, replaceText, e.SearchTextHeld == 1);
        const Matcher m(page.dir, page.Encoding(pane), t.search, ignoreCase, wholeWord, t.held);
        const int64_t lenS = m.Length();
        for (int64_t last = page.LastRow(pane), r = std::max<int64_t>(row, 1); r <= last; ++r, col = 1) {
            const std::string_view line = page.Line(pane, r);
            int64_t c = std::max<int64_t>(col, 1);
            bool boundary = BoundaryBefore(line, c);
            // the new line is built as the steps would leave it: each hit's replacement, then the
            // scan goes on after the hit in the old text, which is what follows the replacement
            out.clear();
            size_t copied = 0;
            int64_t hits = 0;
            int64_t hitPos = 0;
            for (int64_t pos; (pos = m.Find(line, c, boundary)) != 0; c = pos + lenS) {
                ++hits;
                if (replacing) {
                    out.append(line.substr(copied, static_cast<size_t>(pos - 1) - copied));
                    hitPos = static_cast<int64_t>(out.size()) + 1;
                    out += t.replace;
                    copied = static_cast<size_t>(pos - 1 + lenS);
                    boundary = out.empty() || out.back() == ' ';
                } else {
                    hitPos = pos;
                }
            }
            if (hits == 0) continue;
            if (replacing) {
                if (copied < line.size()) out.append(line.substr(copied));
                StoreLine(pane, r, out);
                rewritten[PaneOf(pane)] = true;
            }
            count += hits;
            lastPane = pane;
            lastRow = r;
            lastPos = hitPos;
            lastLength = replacing ? static_cast<int64_t>(t.replace.size()) : lenS;
        }
        if (scope != SearchPanes::Both || pane != 1) break;
        pane = 2;
        row = 1;
        col = 1;
    }
    // the buffer of a long line is not held while the grids repaint and the hit's editor opens
    std::string().swap(out);
    for (const Pane p : kPanes)
        if (rewritten[p]) w.RepaintGrid(page.Grid(Number(p)));
    if (count > 0) ShowHit(page, lastPane, lastRow, lastPos, lastLength);
    EndSearch(e);
    w.ShowStatus(StatusState::Ready, StatusCode::Ready);
    return count;
}
