/*
 * Turns the window's size and the stack and toolbar options into pixel positions. ArrangePage
 * gives the full boxes of a page, and SizeGrid then trims a grid to whole rows, using the same
 * fractions for width and height. ArrangeToolbar works from the panel's width alone. Products with
 * a fraction are rounded by Nearest.
 */
#include "mainwindow/Layout.h"

#include <cfenv>
#include <cmath>

namespace layout {

int Nearest(double x) {
    // nearbyint honours the rounding mode; the default mode rounds halves to even
    const int saved = std::fegetround();
    // The caller's rounding mode is put back afterwards. 2.5 gives 2 and 3.5 gives 4.
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(x);
    std::fesetround(saved);
    return static_cast<int>(r);
}

PagePlacement ArrangePage(int W, int H, bool stack, bool toolbar) {
    auto w = [W](double f) { return Nearest(f * W); };
    auto h = [H](double f) { return Nearest(f * H); };
    PagePlacement p;
    const int left1 = w(0.0123);
    const int labelHeight = h(0.023);
    const int gridHeight = h(stack ? (toolbar ? 0.2407 : 0.2513) : (toolbar ? 0.5044 : 0.5267));
    const int msgLabelTop = h(toolbar ? 0.5735 : 0.5988);
    const int msgListTop = h(toolbar ? 0.6035 : 0.6302);
    const int fullWidth = w(0.9188);
    if (stack) {
        p.label1 = {left1, 0, fullWidth, labelHeight};
        p.grid1 = {left1, h(0.0301), fullWidth, gridHeight};
        p.label2 = {left1, h(toolbar ? 0.2867 : 0.2868), fullWidth, labelHeight};
        p.grid2 = {left1, h(toolbar ? 0.3168 : 0.3169), fullWidth, gridHeight};
    } else {
        const int half = w(0.4594);
        const int left2 = w(0.484);
        p.label1 = {left1, 0, half, labelHeight};
        p.grid1 = {left1, h(0.0301), half, gridHeight};
        p.label2 = {left2, 0, half, labelHeight};
        p.grid2 = {left2, p.grid1.top, half, gridHeight};
    }
    p.msgLabel = {left1, msgLabelTop, fullWidth, labelHeight};
    p.msgList = {left1, msgListTop, fullWidth, h(0.2124)};
    return p;
}

// A height smaller than heading and frame gives 0, not a negative count.
int64_t WholeRows(int gridHeight) {
    const int n = (gridHeight - kGridChrome) / kRowHeight;
    return n < 0 ? 0 : n;
}

GridSizing SizeGrid(int W, int H, bool stack, bool toolbar, int64_t rows, bool fitRows, int col1Width,
                    int col2Width) {
    GridSizing g;
    g.width = Nearest(W * (stack ? 0.9188 : 0.4594));
    g.contentWidth = g.width - col1Width - col2Width;
    // These fractions must stay equal to those in ArrangePage. At height 680, side by side without
    // toolbar, 358 pixels hold 23 rows, so the grid becomes 346 high; with 10 rows and fitRows it
    // is 164.
    const double f = stack ? (toolbar ? 0.2407 : 0.2513) : (toolbar ? 0.5044 : 0.5267);
    const int64_t n = WholeRows(Nearest(H * f));
    g.height = static_cast<int>(n) * kRowHeight + kGridChrome;
    if (!fitRows) {
        g.rows = n;
        return g;
    }
    g.rows = rows;
    if (rows < n) g.height = static_cast<int>(rows) * kRowHeight + kGridChrome;
    return g;
}

ToolbarPlacement ArrangeToolbar(int panelWidth) {
    ToolbarPlacement t;
    t.buttonWidth = Nearest(0.0388 * panelWidth);
    for (int i = 0; i < 8; ++i)
        t.left[static_cast<size_t>(i)] = i * t.buttonWidth;
    // Seven buttons only; the eighth is placed from the seventh.
    for (int i = 0; i < 7; ++i)
        t.right[static_cast<size_t>(i)] = panelWidth - (i + 1) * t.buttonWidth;
    // ToolN2 stands one button width left of Tool7
    t.right[7] = t.right[6] - t.buttonWidth;
    return t;
}

} // namespace layout
