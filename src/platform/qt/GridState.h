#pragma once
// The state of a virtual grid without any painting: row and column counts, top row, current data
// row, browse and edit modes, and the styles of rows, columns and cells.
//
// The grid keeps no cell values; the view asks for them while painting. Row and cell styles are
// stored sparsely, so styling and resetting cost what was styled, not how many rows the grid has.
// Rows and columns are numbered from 1, as the user sees them.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/ColorValue.h"

namespace kvgrid {

// NoColor: an element has no colour of its own.
using Color = TColor;
constexpr Color NoColor = clNone;
constexpr Color ColorWindowText = static_cast<Color>(0x80000008u);
constexpr Color ColorBtnShadow = static_cast<Color>(0x80000010u);
constexpr Color ColorWhite = 0xFFFFFF;
constexpr Color ColorYellow = 0x00FFFF;

enum class GridMode { Browse, Edit };
enum class HAlign { Left, Right, Center };
enum class SelectMode { None, Single, Multi };

struct Font {
    std::string name = "Courier New";
    int pointSize = 8;
    int pixelHeight = 0; // when set, the height in pixels wins over the point size
    bool bold = false;
    Color color = ColorWindowText;
    bool operator==(const Font&) const = default;
};

// The style of a row, a column or a cell: a background and, unless parentFont, a font of its own.
struct Style {
    Color color = NoColor;
    bool parentFont = true;
    Font font;
    bool operator==(const Style&) const = default;
};

struct Column {
    std::string heading; // UTF-8
    int width = 64;
    bool visible = true;
    bool readOnly = false;
    HAlign align = HAlign::Left;
    HAlign headingAlign = HAlign::Left;
    Font headingFont;
    Style style;
};

// What a cell is painted with once cell, column, row and grid have been consulted in that order.
struct ResolvedStyle {
    Color back = NoColor;
    bool ownBack = false; // false: no element has a colour, back is the grid's
    Font font;
};

class GridState {
public:
    GridState();

    int64_t Rows() const { return rows_; }
    // Keeps the top row and the current row within the new count.
    void SetRows(int64_t rows);

    int Cols() const { return static_cast<int>(cols_.size()); }
    // New columns get the default column; existing ones keep their settings.
    void SetCols(int cols);
    Column& Col(int dataCol) { return cols_.at(static_cast<size_t>(dataCol - 1)); }
    const Column& Col(int dataCol) const { return cols_.at(static_cast<size_t>(dataCol - 1)); }

    int64_t TopRow() const { return top_; }
    // Any row from 1 to the row count can be on top. Returns true when the top row changed.
    bool SetTopRow(int64_t row);

    // 0 when there is none.
    int64_t CurrentDataRow() const { return current_; }
    // Rows outside 0..Rows are ignored.
    void SetCurrentDataRow(int64_t row);

    GridMode Mode() const { return mode_; }
    void SetMode(GridMode mode) { mode_ = mode; }

    // ---- styles -----------------------------------------------------------------------------------------
    const Style* RowStyle(int64_t row) const;
    // Gives the row the style; rows below 0 have none.
    void SetRowStyle(int64_t row, const Style& style);
    const Style* CellStyle(int col, int64_t row) const;
    Style& CellStyleRef(int col, int64_t row) { return cellStyles_[CellKey(col, row)]; }
    // The cell has no style of its own any more: no colour, the parent's font.
    void DropCellStyle(int col, int64_t row) { cellStyles_.erase(CellKey(col, row)); }
    Style& ColStyleRef(int col) { return Col(col).style; }

    void ResetRowStyles();
    void ResetCellStyles() { cellStyles_.clear(); }
    size_t StyledRowCount() const { return styledRows_; }
    size_t StyledCellCount() const { return cellStyles_.size(); }

    // Drops the element's own font and gives it a fresh copy of the grid's font.
    void CopyGridFont(Style& style) const {
        style.parentFont = false;
        style.font = font;
    }

    // A cell is drawn with its own style over its column's over its row's over the grid's.
    ResolvedStyle Resolve(int col, int64_t row) const;

    // ---- layout -----------------------------------------------------------------------------------------
    Font font;
    Color color = ColorWhite;
    Color lineColor = ColorYellow;
    Color fixedLineColor = NoColor;
    Color headingColor = ColorBtnShadow;
    int headingHeight = 20;
    int rowBarWidth = 12;
    int defaultRowHeight = 14;
    int fixedColCount = 0;
    SelectMode colSelectMode = SelectMode::None;
    SelectMode rowSelectMode = SelectMode::None;

    // Rows that fit wholly into a client area of the given height below the heading.
    int WholeRowsIn(int clientHeight) const;

private:
    static uint64_t CellKey(int col, int64_t row) {
        return (static_cast<uint64_t>(row) << 8) | static_cast<uint64_t>(col & 0xFF);
    }

    int64_t rows_ = 0;
    int64_t top_ = 1;
    int64_t current_ = 0;
    GridMode mode_ = GridMode::Browse;
    std::vector<Column> cols_;
    // Row styles. A comparison marks millions of rows with a few distinct styles, so a row holds only
    // the number of its style in rowStyleTable_ (0: none), in pages of kRowPage rows that exist only
    // where a row has a style: a few marked rows of a large grid cost a page each.
    static constexpr int kRowPageBits = 12;
    static constexpr int64_t kRowPage = int64_t{1} << kRowPageBits;
    std::vector<std::unique_ptr<uint32_t[]>> rowPages_;
    std::deque<Style> rowStyleTable_; // a deque: a style once given keeps its address
    size_t lastRowStyle_ = 0;         // the table's entry found last, tried first
    size_t styledRows_ = 0;
    std::unordered_map<uint64_t, Style> cellStyles_;
};

} // namespace kvgrid
