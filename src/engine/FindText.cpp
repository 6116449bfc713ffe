// Find and replace over the page shown: the file lines (Windows-1252) on the file page, the names of
// the directory table (UTF-8) on the directory page. One step finds, or replaces, the next hit and
// shows it in its grid; "Alle ersetzen" replaces every hit and rewrites each line once.
#include <algorithm>
#include <vector>

#include "engine/FuncBox.h"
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
        if (dir) return std::min(e.Dir.LastDirRowIndex[pane] + 1, e.Dir.DirData.Rows());
        return std::min(e.LastLineIndex[pane] + 1, e.FileData[pane - 1].Count());
    }
    std::string_view Line(int pane, int64_t row) const {
        const EngineState& e = Engine();
        if (dir) return e.Dir.DirData.Name(pane - 1, row - 1);
        return e.FileData[pane - 1].Text(row - 1);
    }
    GridId Grid(int pane) const { return dir ? DirGrid(pane) : FileGrid(pane); }
};

// The search of one step or one "Alle ersetzen": where in a line the next hit lies.
class Matcher {
public:
    Matcher(bool dirPage, const std::string& searchText, int ignoreCase, int wholeWord, bool held)
        : dir_(dirPage), text_(searchText), pattern_(Trimmed(searchText)), ignoreCase_(ignoreCase),
          wholeWord_(wholeWord), held_(held && !pattern_.empty()) {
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
    char32_t FoldIf(char32_t c) const { return ignoreCase_ == 1 ? nameorder::Fold(c) : c; }

    int64_t FindInLine(std::string_view line, int64_t scanCol, bool boundary) const {
        for (int64_t c = scanCol; c <= static_cast<int64_t>(line.size()); ++c) {
            const int p = TFunctionBox::FindPos(text_, line.substr(static_cast<size_t>(c - 1)), 0,
                                                ignoreCase_, wholeWord_);
            if (p == 0) return 0;
            // FindPos sees only the rest of the line, whose first character always begins a word
            if (wholeWord_ != 1 || p > 1 || boundary) return c + p - 1;
            boundary = line[static_cast<size_t>(c - 1)] == ' ';
        }
        return 0;
    }

    // Names compare character by character, case folded as the name order folds it; a hit begins
    // and ends on whole characters.
    int64_t FindInName(std::string_view name, size_t from) const {
        for (size_t i = from; i < name.size(); nameorder::NextChar(name, i)) {
            if (wholeWord_ == 1 && i > 0 && name[i - 1] != ' ') continue;
            size_t j = i;
            size_t k = 0;
            while (k < chars_.size() && j < name.size() && FoldIf(nameorder::NextChar(name, j)) == chars_[k])
                ++k;
            if (k < chars_.size()) continue;
            if (wholeWord_ == 1 && j < name.size() && name[j] != ' ') continue;
            return static_cast<int64_t>(i) + 1;
        }
        return 0;
    }

    bool dir_;
    const std::string& text_;
    std::string_view pattern_;
    int ignoreCase_;
    int wholeWord_;
    bool held_;
    std::vector<char32_t> chars_;
};

bool BoundaryBefore(std::string_view line, int64_t col) {
    return col <= 1 ||
           (col - 2 < static_cast<int64_t>(line.size()) && line[static_cast<size_t>(col - 2)] == ' ');
}

// A rewritten line goes into the table as an edit of the pane.
void StoreLine(int pane, int64_t row, const std::string& text) {
    EngineState& e = Engine();
    e.FileData[pane - 1].SetText(row - 1, text);
    e.MaxLineLength[pane] = std::max(e.MaxLineLength[pane], static_cast<int64_t>(text.size()));
    e.FileEdited[pane] = 1;
    e.FilesCompareCurrent = 0;
}

// The hit made current and selected in its grid, at the top, with the focus.
void ShowHit(GridId grid, int64_t row, int64_t pos, int64_t length) {
    WindowServices& w = Engine().Win();
    w.SetCurrentCell(grid, 3, row);
    w.SelectCellText(grid, pos - 1, length);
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

void TFunctionBox::FindText(const std::string& searchText, const std::string& replaceText, char mode,
                            int ignoreCase, int wholeWord, char scope, int64_t row, int64_t col, int pane) {
    EngineState& e = Engine();
    WindowServices& w = e.Win();
    w.ShowStatus(StatusState::Busy, 8);
    const Page page{e.DirPageActive != 0};
    const Matcher m(page.dir, searchText, ignoreCase, wholeWord, e.SearchTextHeld == 1);
    // the directory table is never rewritten: there a replace step is a find step
    const bool replacing = !page.dir && (mode == 'R' || mode == 'A');
    const int64_t lenS = m.Length();
    const int64_t lenR = static_cast<int64_t>(replaceText.size());
    for (;;) {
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
                text += replaceText;
                if (pos - 1 + lenS < static_cast<int64_t>(line.size()))
                    text += line.substr(static_cast<size_t>(pos - 1 + lenS));
                StoreLine(pane, r, text);
                w.RepaintGrid(page.Grid(pane));
            }
            ShowHit(page.Grid(pane), r, pos, replacing ? lenR : lenS);
            e.LastMatchPane = pane;
            e.LastMatchRow = r;
            e.HitStartCol = scanCol;
            e.NextCol = pos + (replacing ? lenR : lenS);
            e.SearchDone = 0;
            w.ShowStatus(StatusState::Ready, 0);
            return;
        }
        if (scope != 'B' || pane != 1) break;
        pane = 2;
        row = 1;
        col = 1;
    }
    w.ShowStatus(StatusState::Waiting, 4);
    if (mode != 'A') w.ShowMessage("Such-Text im gewählten Bereich nicht gefunden", MessageIcon::Exclamation);
    EndSearch(e);
    w.ShowStatus(StatusState::Ready, 0);
}

int64_t TFunctionBox::ReplaceAllText(const std::string& searchText, const std::string& replaceText,
                                     int ignoreCase, int wholeWord, char scope, int64_t row, int64_t col,
                                     int pane) {
    EngineState& e = Engine();
    WindowServices& w = e.Win();
    w.ShowStatus(StatusState::Busy, 8);
    const Page page{e.DirPageActive != 0};
    const Matcher m(page.dir, searchText, ignoreCase, wholeWord, e.SearchTextHeld == 1);
    const bool replacing = !page.dir;
    const int64_t lenS = m.Length();
    int64_t count = 0;
    int lastPane = 0;
    int64_t lastRow = 0, lastPos = 0;
    bool rewritten[3] = {false, false, false};
    std::string out;
    for (;;) {
        const int64_t last = page.LastRow(pane);
        for (int64_t r = std::max<int64_t>(row, 1); r <= last; ++r, col = 1) {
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
                    out += replaceText;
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
                rewritten[pane] = true;
            }
            count += hits;
            lastPane = pane;
            lastRow = r;
            lastPos = hitPos;
        }
        if (scope != 'B' || pane != 1) break;
        pane = 2;
        row = 1;
        col = 1;
    }
    // the buffer of a long line is not held while the grids repaint and the hit's editor opens
    std::string().swap(out);
    for (int p = 1; p <= 2; ++p)
        if (rewritten[p]) w.RepaintGrid(page.Grid(p));
    if (count > 0)
        ShowHit(page.Grid(lastPane), lastRow, lastPos,
                replacing ? static_cast<int64_t>(replaceText.size()) : lenS);
    EndSearch(e);
    w.ShowStatus(StatusState::Ready, 0);
    return count;
}
