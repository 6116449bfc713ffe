/*
 * Holds a grid's position and styles and answers what to paint. Row changes keep the top row
 * between 1 and the row count, or at 1 for an empty table, while the current row may be 0. Style
 * lookups return null for an unstyled element, which Resolve skips.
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

const Style* GridState::RowStyle(int64_t row) const {
    auto it = rowStyles_.find(row);
    return it == rowStyles_.end() ? nullptr : &it->second;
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
    // Colour and font are looked for separately: a cell with only a colour over a column with only
    // a font yields the cell's colour in the column's font.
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
    // A height of 100, a heading of 20 and rows of 14 give 80 / 14 = 5 whole rows.
    return std::max(0, (clientHeight - headingHeight) / defaultRowHeight);
}

} // namespace kvgrid
