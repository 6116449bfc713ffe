/*
 * Keeps the counts, positions and sparse styles from which a virtual grid is drawn, and touches no
 * widget. The row setters clamp or ignore what is out of range, so the top row is at least 1 even
 * in an empty grid. Row styles take two steps, a page of numbers and a table of distinct styles;
 * Resolve merges them with the column and cell styles for painting.
 */
#include "platform/qt/GridState.h"

#include <algorithm>

namespace kvgrid {

GridState::GridState() {
    SetCols(4);
}

void GridState::SetRows(int64_t rows) {
    rows_ = std::max<int64_t>(rows, 0);
    top_ = std::clamp<int64_t>(top_, 1, std::max<int64_t>(rows_, 1));
    if (current_ > rows_) current_ = rows_;
}

void GridState::SetCols(int cols) {
    cols_.resize(static_cast<size_t>(std::max(cols, 0)));
}

bool GridState::SetTopRow(int64_t row) {
    const int64_t top = std::clamp<int64_t>(row, 1, std::max<int64_t>(rows_, 1));
    if (top == top_) return false;
    top_ = top;
    return true;
}

void GridState::SetCurrentDataRow(int64_t row) {
    if (row < 0 || row > rows_) return;
    current_ = row;
}

// Row 5000 is place 904 of page 1 (5000 >> 12 is 1, 5000 - 4096 is 904). The number stored there
// is the table index plus one, so the zeros of a new page mean no style.
const Style* GridState::RowStyle(int64_t row) const {
    if (row < 0) return nullptr;
    const auto page = static_cast<size_t>(row >> kRowPageBits);
    if (page >= rowPages_.size() || !rowPages_[page]) return nullptr;
    const uint32_t number = rowPages_[page][static_cast<size_t>(row & (kRowPage - 1))];
    return number == 0 ? nullptr : &rowStyleTable_[number - 1];
}

void GridState::SetRowStyle(int64_t row, const Style& style) {
    if (row < 0) return;
    if (lastRowStyle_ >= rowStyleTable_.size() || !(rowStyleTable_[lastRowStyle_] == style)) {
        const auto found = std::find(rowStyleTable_.begin(), rowStyleTable_.end(), style);
        if (found == rowStyleTable_.end()) rowStyleTable_.push_back(style);
        lastRowStyle_ = found == rowStyleTable_.end() ? rowStyleTable_.size() - 1
                                                      : static_cast<size_t>(found - rowStyleTable_.begin());
    }
    const auto page = static_cast<size_t>(row >> kRowPageBits);
    if (page >= rowPages_.size()) rowPages_.resize(page + 1);
    if (!rowPages_[page]) rowPages_[page] = std::make_unique<uint32_t[]>(static_cast<size_t>(kRowPage));
    uint32_t& number = rowPages_[page][static_cast<size_t>(row & (kRowPage - 1))];
    if (number == 0) ++styledRows_;
    number = static_cast<uint32_t>(lastRowStyle_ + 1);
}

void GridState::ResetRowStyles() {
    rowPages_.clear();
    rowStyleTable_.clear();
    lastRowStyle_ = 0;
    styledRows_ = 0;
}

const Style* GridState::CellStyle(int col, int64_t row) const {
    auto it = cellStyles_.find(CellKey(col, row));
    return it == cellStyles_.end() ? nullptr : &it->second;
}

ResolvedStyle GridState::Resolve(int col, int64_t row) const {
    const Style* layers[3] = {CellStyle(col, row), col >= 1 && col <= Cols() ? &Col(col).style : nullptr,
                              RowStyle(row)};
    ResolvedStyle out;
    out.back = color;
    out.font = font;
    bool backFound = false;
    bool fontFound = false;
    // Background and font are looked for separately: a cell that has just a colour of its own
    // still takes its font from the column or the row.
    for (const Style* s : layers) {
        if (!s) continue;
        if (!backFound && s->color != NoColor) {
            out.back = s->color;
            out.ownBack = backFound = true;
        }
        if (!fontFound && !s->parentFont) {
            out.font = s->font;
            fontFound = true;
        }
    }
    return out;
}

int GridState::WholeRowsIn(int clientHeight) const {
    if (defaultRowHeight <= 0) return 0;
    // A height of 300 with a heading of 20 and rows of 14 gives 280 / 14 = 20 rows; a height below
    // the heading's gives 0.
    return std::max(0, (clientHeight - headingHeight) / defaultRowHeight);
}

} // namespace kvgrid
