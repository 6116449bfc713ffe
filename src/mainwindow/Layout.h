#pragma once
// The arithmetic of the window layout: every control of a page at a fixed fraction of the window's
// size, in the stacked or the side-by-side arrangement, the grids fitted to whole rows, and the
// toolbar buttons. Pure functions, so the figures can be checked without a window.
#include <array>
#include <cstdint>

namespace layout {

// x rounded to the nearest integer, a half to the even neighbour.
int Nearest(double x);

struct Box {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Box&) const = default;
};

// The controls of one page, relative to the page.
struct PagePlacement {
    Box label1, grid1, label2, grid2, msgLabel, msgList;
    bool operator==(const PagePlacement&) const = default;
};

PagePlacement ArrangePage(int windowWidth, int windowHeight, bool stack, bool toolbar);

// A grid's heading takes 20 pixels and its frame 4; every row 14.
inline constexpr int kGridChrome = 24;
inline constexpr int kRowHeight = 14;
// The rows that fit wholly into a grid of the given outer height.
int64_t WholeRows(int gridHeight);

struct GridSizing {
    int width = 0, height = 0;
    int64_t rows = 0; // the row count afterwards
    int contentWidth = 0;
    bool operator==(const GridSizing&) const = default;
};

// A grid sized to the window: with fitRows false it shows as many empty rows as fit; with fitRows
// true its row count stays, and a grid with fewer rows than fit becomes as short as its rows.
GridSizing SizeGrid(int windowWidth, int windowHeight, bool stack, bool toolbar, int64_t rows, bool fitRows,
                    int col1Width, int col2Width);

// The toolbar buttons, in the order Tool1, Tool2, Tool3, Tool4, Tool5, Tool6, Tool6A, ToolN1 (the
// left group) and Tool12, Tool11, Tool10, Tool9A, Tool9, Tool8, Tool7, ToolN2 (the right group,
// from the right edge leftwards): their left edges, all buttons being of the width returned.
struct ToolbarPlacement {
    int buttonWidth = 0;
    std::array<int, 8> left{};
    std::array<int, 8> right{};
};
ToolbarPlacement ArrangeToolbar(int panelWidth);

} // namespace layout
