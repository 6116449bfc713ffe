#pragma once
// The grid as screen readers see it: a table of the grid's rows and its visible columns, whose cells
// are made only when asked for (a grid of millions of lines has as many cells as a short one has
// until someone reads them). A cell's text is what the grid shows in it, its description the row's
// mark; the current row is the selected one, and its cell in the column being worked in the focused.
#include <QAccessible>
#include <cstdint>

namespace kvgrid {

class GridView;

// Makes every GridView an accessible table; called once by the first grid.
void InstallGridAccessibility();

// Tells the accessibility bus that the grid's current row moved (focus and selection), so that a
// screen reader speaks the new line. Costs nothing while no screen reader listens.
void AnnounceCurrentRow(GridView* view);

// The number of cell interfaces alive for the grid (for the tests).
int LiveCellCount(GridView* view);

} // namespace kvgrid
