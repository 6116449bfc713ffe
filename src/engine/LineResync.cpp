// Re-alignment of the two files with placeholder lines before the comparison walk.
//
// The walk only moves forward and never looks at a row it has passed, and every placeholder goes in
// just before the current row. So the insertions can be collected and applied in one pass at the
// end: until then a row of the re-aligned file is the original line shifted by the number of
// placeholders inserted so far. That keeps the whole re-alignment linear in the number of lines.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/FuncBox.h"

namespace {

constexpr int kLookAheadRows = 20;
constexpr int kSimilarMinLength = 20;

// Two pieces of equal length are equal. Their first and last eight bytes, compared first, rule out
// most rows of a search without a call, also where the lines begin alike (numbered lines).
bool SamePiece(const char* a, const char* b, size_t n) {
    if (n < 8) return n == 0 || (a[0] == b[0] && std::memcmp(a, b, n) == 0);
    uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (x != y) return false;
    std::memcpy(&x, a + n - 8, 8);
    std::memcpy(&y, b + n - 8, 8);
    return x == y && std::memcmp(a, b, n) == 0;
}

bool Similar(std::string_view text, std::string_view s) {
    if (s.size() == text.size() && SamePiece(s.data(), text.data(), s.size())) return true;
    if (s.size() < kSimilarMinLength || text.size() < kSimilarMinLength) return false;
    const size_t a = text.size() * 80 / 100;
    const size_t b = s.size() * 80 / 100;
    const size_t m = std::min(a, b);
    if (SamePiece(text.data(), s.data(), m)) return true;
    return SamePiece(text.data() + text.size() - m, s.data() + s.size() - m, m);
}

// What a search needs to know of a line before it compares the line itself: its length and a
// hash of its first and one of its last eight bytes (fewer in a shorter line, the rest zero). Two
// lines can be similar only when both are long enough and their first or their last eight bytes
// agree, or when the two are equal; so a search tests these keys first, four rows at a time, and
// compares the texts only where they pass.
struct LineKey {
    uint32_t first;
    uint32_t last;
    int32_t length; // at most INT32_MAX
};

uint32_t Hash8(uint64_t x) {
    return static_cast<uint32_t>((x * 0x9E3779B97F4A7C15ULL) >> 32);
}

LineKey KeyOf(std::string_view s) {
    uint64_t first = 0, last = 0;
    if (s.size() >= 8) {
        std::memcpy(&first, s.data(), 8);
        std::memcpy(&last, s.data() + s.size() - 8, 8);
    } else if (!s.empty()) {
        std::memcpy(&first, s.data(), s.size());
        last = first;
    }
    return {Hash8(first), Hash8(last), static_cast<int32_t>(std::min<size_t>(s.size(), INT32_MAX))};
}

using Lanes = uint32_t __attribute__((vector_size(16)));
using SignedLanes = int32_t __attribute__((vector_size(16)));

Lanes Load4(const uint32_t* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

struct ShiftedPane {
    const FilePane& pane;
    int64_t lastIndex; // of the re-aligned file
    int64_t shift = 0; // placeholders inserted so far, all in front of the rows still to be read
    std::vector<FilePane::Run> runs;
    // The keys of the original lines keyBase on, one array for each part of the key; the searches
    // move forward only, so this window moves forward with them and holds a few thousand lines.
    std::vector<uint32_t> firsts = {}, lasts = {}, lengths = {};
    int64_t keyBase = 0;

    std::string_view Text(int64_t entry) const {
        if (entry < 0 || entry > lastIndex) return {};
        return pane.Text(entry - shift);
    }
    void Insert(int64_t beforeEntry, int64_t count) {
        runs.push_back({beforeEntry - shift, count});
        shift += count;
        lastIndex += count;
    }
    // Makes the keys of the rows entry .. entry + count - 1, which all lie within the file, held;
    // the place of the first in the arrays.
    size_t HoldKeys(int64_t entry, int64_t count) {
        constexpr int64_t kAhead = 4096;
        const int64_t from = entry - shift;
        const int64_t held = static_cast<int64_t>(firsts.size());
        if (from < keyBase || from + count > keyBase + held) {
            const int64_t keep = from < keyBase || from > keyBase + held ? 0 : keyBase + held - from;
            for (std::vector<uint32_t>* v : {&firsts, &lasts, &lengths})
                v->erase(v->begin(), v->end() - keep);
            keyBase = from;
            const int64_t end = std::min(lastIndex - shift + 1, from + std::max(count, kAhead));
            for (int64_t i = keyBase + keep; i < end; ++i) {
                const LineKey k = KeyOf(pane.Text(i));
                firsts.push_back(k.first);
                lasts.push_back(k.last);
                lengths.push_back(static_cast<uint32_t>(k.length));
            }
        }
        return static_cast<size_t>(from - keyBase);
    }
};

namespace {

int SearchAhead(ShiftedPane& file, int pane, std::string_view text, int64_t otherIndex, int64_t index,
                const Options& o) {
    // The rows searched: at most 20, none past the end of the file and none from the first skipped
    // header line on.
    int64_t rows = std::min<int64_t>(kLookAheadRows, file.lastIndex - index + 1);
    const int64_t head1 = (pane == 1 ? index : otherIndex) + 1;
    const int64_t head2 = (pane == 1 ? otherIndex : index) + 1;
    for (int64_t d = 0; d < rows; ++d)
        if (TFunctionBox::IsSkippedHeaderLine(head1 + d, head2 + d, o)) rows = d;
    if (rows <= 0) return 0;
    const size_t at = file.HoldKeys(index, rows);
    const uint32_t* firsts = file.firsts.data() + at;
    const uint32_t* lasts = file.lasts.data() + at;
    const uint32_t* lengths = file.lengths.data() + at;
    const LineKey probe = KeyOf(text);
    const bool longProbe = probe.length >= kSimilarMinLength;
    // whether the key of row d lets it be similar
    const auto passes = [&](int d) {
        if (longProbe)
            return static_cast<int32_t>(lengths[d]) >= kSimilarMinLength &&
                   (firsts[d] == probe.first || lasts[d] == probe.last);
        return static_cast<int32_t>(lengths[d]) == probe.length && firsts[d] == probe.first &&
               lasts[d] == probe.last;
    };
    const int n = static_cast<int>(rows);
    int d = 0;
    for (; d + 4 <= n; d += 4) {
        const Lanes f = Load4(firsts + d), l = Load4(lasts + d);
        const SignedLanes len = reinterpret_cast<SignedLanes>(Load4(lengths + d));
        const SignedLanes pass =
            longProbe ? (len >= kSimilarMinLength) & ((f == probe.first) | (l == probe.last))
                      : (len == probe.length) & (f == probe.first) & (l == probe.last);
        uint64_t halves[2];
        std::memcpy(halves, &pass, sizeof halves);
        if ((halves[0] | halves[1]) == 0) continue;
        for (int j = d; j < d + 4; ++j)
            if (passes(j) && Similar(text, file.Text(index + j))) return j;
    }
    for (; d < n; ++d)
        if (passes(d) && Similar(text, file.Text(index + d))) return d;
    return 0;
}

} // namespace

int TFunctionBox::LookAhead(int pane, std::string_view text, int64_t otherIndex, int64_t index,
                            ShiftedPane* searched) {
    EngineState& e = Engine();
    if (pane != 1 && pane != 2) return 0;
    if (searched != nullptr) return SearchAhead(*searched, pane, text, otherIndex, index, e.Opt);
    ShiftedPane table{e.FileData[PaneOf(pane)], e.LastLineIndex[PaneOf(pane)], 0, {}};
    return SearchAhead(table, pane, text, otherIndex, index, e.Opt);
}

void TFunctionBox::ResyncLines(RowContainer& grid1, RowContainer& grid2, int64_t from1, int64_t from2,
                               int64_t& to1, int64_t& to2) {
    EngineState& e = Engine();
    // Rows below 1 do not exist; a range bound below 1 is taken as 1.
    for (int64_t* bound : {&from1, &from2, &to1, &to2})
        *bound = std::max<int64_t>(*bound, 1);
    e.FileData[Pane::One].Resize(e.LastLineIndex[Pane::One] + 1);
    e.FileData[Pane::Two].Resize(e.LastLineIndex[Pane::Two] + 1);
    ShiftedPane f1{e.FileData[Pane::One], e.LastLineIndex[Pane::One], 0, {}};
    ShiftedPane f2{e.FileData[Pane::Two], e.LastLineIndex[Pane::Two], 0, {}};
    const Options& o = e.Opt;

    int64_t row1 = from1, row2 = from2;
    int64_t end1 = to1, end2 = to2;
    // Once either file has no row left, nothing can be found any more: an empty text is not searched
    // for and no search looks past the end of a file. So the walk ends there, however far the ranges
    // reach.
    while (row1 <= end1 && row2 <= end2 && row1 - 1 <= f1.lastIndex && row2 - 1 <= f2.lastIndex) {
        const std::string_view l1 = f1.Text(row1 - 1);
        const std::string_view l2 = f2.Text(row2 - 1);
        int d1 = 0, d2 = 0;
        int64_t added1 = 0, added2 = 0;
        if (l1 != l2 && !IsSkippedHeaderLine(row1, row2, o)) {
            if (!l1.empty()) d2 = LookAhead(2, l1, row1 - 1, row2 - 1, &f2);
            if (!l2.empty()) d1 = LookAhead(1, l2, row2 - 1, row1 - 1, &f1);
            if (d2 > 0 && d1 > 0 && d2 < d1) {
                f1.Insert(row1 - 1, d2);
                added1 = d2;
                d1 = 0;
            } else if (d2 > 0 && d1 > 0) { // a tie goes to file 2
                f2.Insert(row2 - 1, d1);
                added2 = d1;
                d2 = 0;
            } else if (d2 > 0) {
                f1.Insert(row1 - 1, d2);
                added1 = d2;
            } else if (d1 > 0) {
                f2.Insert(row2 - 1, d1);
                added2 = d1;
            }
        }
        const int64_t step = std::max(d1, d2);
        row1 += step + 1;
        row2 += step + 1;
        end1 += added1;
        end2 += added2;
    }

    // The same end state as inserting each run as it was found.
    const int64_t m = std::max(end1 - from1, end2 - from2);
    int pane = 1;
    for (ShiftedPane* f : {&f1, &f2}) {
        if (f->shift > 0) {
            e.FileData[PaneOf(pane)].InsertRuns(f->runs, true);
            e.LastLineIndex[PaneOf(pane)] += f->shift;
            RowContainer& grid = pane == 1 ? grid1 : grid2;
            grid.SetRows(grid.Rows() + f->shift);
        }
        ++pane;
    }
    to1 = std::min(from1 + m, e.LastLineIndex[Pane::One] + 1);
    to2 = std::min(from2 + m, e.LastLineIndex[Pane::Two] + 1);

    WindowServices& w = e.Win();
    if (!e.BatchMode()) {
        w.SizeGrid(GridId::File1, true);
        w.RepaintGrid(GridId::File1);
        w.SizeGrid(GridId::File2, true);
        w.RepaintGrid(GridId::File2);
    }
}
