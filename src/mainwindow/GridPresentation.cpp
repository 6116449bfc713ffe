// How the grids show the tables: the values of their cells, the comparison marks and the highlight of
// the current row, their columns, row counts and sizes, and the placement of all controls.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QToolButton>

#include "dialogs/MainWindowState.h"
#include "engine/FuncBox.h"
#include "mainwindow/Layout.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MessageList.h"
#include "platform/qt/Colors.h"
#include "platform/qt/PaneLabel.h"
#include "platform/qt/TextCodec.h"

namespace {

// A cell never shows more than this many characters of a line; a grid is never that wide.
constexpr size_t kMaxShownChars = 8192;

// Both colours must match the options' pair for that kind, so a row marked before the options
// changed no longer matches any kind. The kind is used as an index unchecked; callers pass
// kUnequal or kNotCompared.
bool HasColours(const kvgrid::Style& row, const Options& o, int kind) {
    return row.color == o.CurBackColors[static_cast<size_t>(kind)] &&
           row.font.color == o.CurTextColors[static_cast<size_t>(kind)];
}

} // namespace

// The numbers 0 to 3 index GridTextColor and GridBackColor as well as rows_, so this order must
// stay the one in which BuildForm fills rows_. A pointer that is none of the first three counts as
// grdDir2.
int TfmTrelitm::GridIndex(const kvgrid::GridView* grid) const {
    if (grid == grdFile1) return 0;
    if (grid == grdFile2) return 1;
    if (grid == grdDir1) return 2;
    return 3;
}

// Grid rows count from 1 and table rows from 0, hence row - 1 throughout. With LastLineIndex 4 the
// grid rows 1 to 5 hold lines and row 6 is empty filling. Row 0, the "no current row" value, is
// refused.
bool TfmTrelitm::IsContentRow(const kvgrid::GridView* grid, int64_t row) const {
    const EngineState& e = Engine();
    const int g = GridIndex(grid);
    if (g <= 1) return row >= 1 && row - 1 <= e.LastLineIndex[PaneOf(g + 1)];
    // of a listing only the file rows: never its head, directory or total rows
    const int pane = g - 1;
    // The test against Rows() stands before Kind(), so the table is not asked about a row beyond
    // its end.
    return row >= 1 && row - 1 <= e.Dir.LastDirRowIndex[PaneOf(pane)] && row - 1 < e.Dir.DirData.Rows() &&
           e.Dir.DirData.Kind(PaneOf(pane), row - 1) == kDirRowFile;
}

// Lays the colours of one kind over a cell, a row's style or a column. The row counts from 1. Cell
// and Row hand their indexes on unchecked; Column ignores a column outside 1 to Cols().
void TfmTrelitm::SetGridColour(kvgrid::GridView* grid, int col, int64_t row, ColourMode mode,
                               ColourKind kind) {
    EngineState& e = Engine();
    const Options& o = e.Opt;
    const auto g = static_cast<size_t>(GridIndex(grid));
    kvgrid::GridState& st = grid->State();
    // a row that becomes marked while it carries the highlight returns to the mark's colours later
    if ((kind == kUnequal || kind == kNotCompared) && row == st.CurrentDataRow()) {
        // Only the remembered pair changes here. MarkCurrentRow paints it back with kSavedColours
        // when the current row moves on; without this the row would return to the colours it had
        // before it was marked.
        e.GridTextColor[g] = o.CurTextColors[static_cast<size_t>(kind)];
        e.GridBackColor[g] = o.CurBackColors[static_cast<size_t>(kind)];
    }
    TColor text = 0, back = clNone;
    // kSavedColours is tested before the range check because it names the pair remembered for this
    // grid and not an entry of the option tables.
    if (kind == kSavedColours) {
        text = e.GridTextColor[g];
        back = e.GridBackColor[g];
    } else if (kind >= 0 && kind < kColourKinds) {
        text = o.CurTextColors[static_cast<size_t>(kind)];
        back = o.CurBackColors[static_cast<size_t>(kind)];
    } else {
        // An unknown kind leaves every style as it was.
        return;
    }
    auto apply = [&](kvgrid::Style& s) {
        // The grid's font comes first and the bold flag and colours are laid over it; in the other
        // order the copy could overwrite them. Bold is set for every kind, so a style that was
        // bold as a directory loses it when reused.
        st.CopyGridFont(s);
        s.font.bold = kind == kDirectories;
        s.font.color = text;
        s.color = back;
    };
    switch (mode) {
    case ColourMode::Cell:
        apply(st.CellStyleRef(col, row));
        break;
    case ColourMode::Row:
        // no highlight of the cell may hide the row's style
        st.DropCellStyle(col, row);
        {
            kvgrid::Style style;
            apply(style);
            st.SetRowStyle(row, style);
        }
        break;
    case ColourMode::Column:
        if (col >= 1 && col <= st.Cols()) apply(st.ColStyleRef(col));
        break;
    }
}

// Moves the highlight in column 3 from oldRow to newRow. Each grid remembers one pair of colours,
// those under its highlight, so the old row must be painted back before the new row's colours are
// stored over them.
void TfmTrelitm::MarkCurrentRow(kvgrid::GridView* grid, int64_t oldRow, int64_t newRow, bool enabled) {
    if (!enabled) return;
    EngineState& e = Engine();
    const auto g = static_cast<size_t>(GridIndex(grid));
    kvgrid::GridState& st = grid->State();
    // An old row of 0 means there was no current row, so no remembered colours belong to it; all
    // cell styles are dropped instead, and with them any stray highlight.
    if (oldRow == 0) st.ResetCellStyles();
    if (oldRow >= 1 && IsContentRow(grid, oldRow))
        SetGridColour(grid, 3, oldRow, ColourMode::Cell, kSavedColours);
    if (IsContentRow(grid, newRow)) {
        // The text colour to restore later comes from the cell's own style, failing that from the
        // row's mark, failing that from the pane's table colour. Even grid indexes (0 and 2)
        // belong to pane one, odd ones to pane two.
        const kvgrid::Style* cell = st.CellStyle(3, newRow);
        const kvgrid::Style* row = st.RowStyle(newRow);
        if (cell && !cell->parentFont)
            e.GridTextColor[g] = cell->font.color;
        else if (row && !row->parentFont)
            e.GridTextColor[g] = row->font.color;
        else
            e.GridTextColor[g] = e.Opt.CurTextColors[g % 2 == 0 ? kTable1 : kTable2];
        // Read before the next call paints the highlight; afterwards the cell would yield the
        // highlight's own colours.
        e.GridBackColor[g] = cell ? cell->color : clNone;
        SetGridColour(grid, 3, newRow, ColourMode::Cell, kCurrentRow);
    }
    // The current row moves even to a row without content, such as an empty one or a directory
    // heading, which just gets no highlight. 0 is accepted and means no current row.
    if (newRow >= 0 && newRow <= st.Rows()) st.SetCurrentDataRow(newRow);
    grid->viewport()->update();
}

// Gives the text of one cell and, as a side effect, sets the colours of column 3 for the row being
// loaded. Returns false, with value and colours untouched, when no file is loaded or the row lies
// past its last line.
bool TfmTrelitm::FileCellLoaded(int pane, int col, int64_t row, QString& value) {
    const EngineState& e = Engine();
    if (e.FileLoaded[PaneOf(pane)] != 1) return false;
    const FilePane& fp = e.FileData[PaneOf(pane)];
    const int64_t i = row - 1;
    if (i < 0 || i > e.LastLineIndex[PaneOf(pane)] || i >= fp.Count()) return false;
    switch (col) {
    case 1:
        value = QString::number(i + 1);
        break;
    case 2:
        value = QString::number(fp.Chars(i));
        break;
    case 3: {
        std::string shown;
        // Tabs become blanks for display alone; the stored line keeps them. The limit also keeps a
        // huge line from being expanded in full for a single cell.
        TFunctionBox::ExpandTabs(fp.Text(i), shown, kMaxShownChars);
        value = kvtextcodec::FromText(shown, fp.Encoding());
        break;
    }
    default:
        value = kvtextcodec::FromText(fp.Norm(i), fp.Encoding());
        break;
    }

    // the content column is painted in the colours decided for this row
    kvgrid::GridView* grid = pane == 1 ? grdFile1 : grdFile2;
    // Column 3 has one style for all rows, so it is set anew with each load, whichever column is
    // asked for. A row without a font of its own must set the plain table colours too, or it would
    // inherit those of the row loaded before.
    const ColourKind table = pane == 1 ? kTable1 : kTable2;
    const kvgrid::Style* rs = grid->State().RowStyle(row);
    if (!rs || rs->parentFont)
        SetGridColour(grid, 3, row, ColourMode::Column, table);
    else if (HasColours(*rs, e.Opt, kUnequal))
        SetGridColour(grid, 3, row, ColourMode::Column, kUnequal);
    else if (HasColours(*rs, e.Opt, kNotCompared))
        SetGridColour(grid, 3, row, ColourMode::Column, kNotCompared);
    else
        grid->State().ColStyleRef(3) = *rs; // marked in colours since changed: the row's own
    return true;
}

// The directory counterpart of FileCellLoaded, with the same bounds and the same recolouring of
// column 3. Grid columns count from 1 and table columns from 0, so grid column 3 reads table
// column 2.
bool TfmTrelitm::DirCellLoaded(int pane, int col, int64_t row, QString& value) {
    const EngineState& e = Engine();
    if (e.Dir.DirLoaded[PaneOf(pane)] != 1) return false;
    const DirTable& table = e.Dir.DirData;
    const int64_t i = row - 1;
    if (i < 0 || i > e.Dir.LastDirRowIndex[PaneOf(pane)] || i >= table.Rows()) return false;
    // names are shown as the file system spells them, as they are stored
    value = QFile::decodeName(table.Cell(PaneOf(pane), col - 1, i).c_str());

    // Rows other than files take the directory colours before their style is looked at. A file row
    // with a font of its own is shown as unequal without comparing its colours, unlike in the file
    // grids.
    kvgrid::GridView* grid = pane == 1 ? grdDir1 : grdDir2;
    const kvgrid::Style* rs = grid->State().RowStyle(row);
    if (table.Kind(PaneOf(pane), i) != kDirRowFile)
        SetGridColour(grid, 3, row, ColourMode::Column, kDirectories);
    else if (!rs || rs->parentFont)
        SetGridColour(grid, 3, row, ColourMode::Column, pane == 1 ? kTable1 : kTable2);
    else
        SetGridColour(grid, 3, row, ColourMode::Column, kUnequal);
    return true;
}

// Puts a row's marks into words, so that they do not depend on seeing colours. A marked
// placeholder line gives "ungleich, Platzhalter"; a plain line, or a row past the end, gives an
// empty text.
QString TfmTrelitm::FileRowMark(int pane, int64_t row) const {
    const EngineState& e = Engine();
    if (e.FileLoaded[PaneOf(pane)] != 1) return {};
    const FilePane& fp = e.FileData[PaneOf(pane)];
    const int64_t i = row - 1;
    if (i < 0 || i > e.LastLineIndex[PaneOf(pane)] || i >= fp.Count()) return {};
    QStringList words;
    // the marks are the row's colours, as the grid paints them
    const kvgrid::Style* rs = (pane == 1 ? grdFile1 : grdFile2)->State().RowStyle(row);
    if (rs && !rs->parentFont) {
        if (HasColours(*rs, e.Opt, kUnequal))
            words << QStringLiteral("ungleich");
        else if (HasColours(*rs, e.Opt, kNotCompared))
            words << QStringLiteral("nicht verglichen");
    }
    if (fp.Placeholder(i)) words << QStringLiteral("Platzhalter");
    return words.join(QStringLiteral(", "));
}

// Names the kind of a listing row, as in "Datei, ungleich" for a file that differs. An unused row
// and one outside the listing give an empty text.
QString TfmTrelitm::DirRowMark(int pane, int64_t row) const {
    const EngineState& e = Engine();
    if (e.Dir.DirLoaded[PaneOf(pane)] != 1) return {};
    const DirTable& table = e.Dir.DirData;
    const int64_t i = row - 1;
    if (i < 0 || i > e.Dir.LastDirRowIndex[PaneOf(pane)] || i >= table.Rows()) return {};
    QString kind;
    switch (table.Style(PaneOf(pane), i)) {
    case DirTable::RowStyle::Head:
        kind = QStringLiteral("Pfad");
        break;
    case DirTable::RowStyle::Directory:
    case DirTable::RowStyle::Header:
        kind = QStringLiteral("Verzeichnis");
        break;
    case DirTable::RowStyle::File:
        kind = QStringLiteral("Datei");
        break;
    case DirTable::RowStyle::Total:
        kind = QStringLiteral("Summe");
        break;
    case DirTable::RowStyle::Unused:
        return {};
    }
    // a file row in colours of its own is one that differs, as the grid paints it
    const kvgrid::Style* rs = (pane == 1 ? grdDir1 : grdDir2)->State().RowStyle(row);
    if (table.Kind(PaneOf(pane), i) == kDirRowFile && rs && !rs->parentFont)
        kind += QStringLiteral(", ungleich");
    return kind;
}

// Returns a grid to its empty state: editor closed, columns set up afresh, rows fitted to the
// height, no current row. Row styles are not touched here, so a caller that wants the comparison
// marks gone must call ResetGridStyles, as ResetPageGrids does.
void TfmTrelitm::ResetGrid(kvgrid::GridView* grid, GridKind kind) {
    grid->CloseEditor();
    kvgrid::GridState& st = grid->State();
    st.SetCols(4);
    st.colSelectMode = kvgrid::SelectMode::None;
    st.headingColor = kvgrid::ColorBtnShadow;
    st.headingHeight = 20;
    st.rowBarWidth = 12;
    st.defaultRowHeight = layout::kRowHeight;
    st.fixedColCount = 2;
    st.fixedLineColor = kvgrid::NoColor;
    st.SetMode(kvgrid::GridMode::Browse);
    st.font = kvgrid::Font{"Courier New", 8, 0, false, kvgrid::ColorWindowText};
    // The three visible columns start alike and are then adjusted one by one below; column 1 keeps
    // the heading "Zeile", and column 3 alone becomes editable.
    for (int c = 1; c <= 3; ++c) {
        kvgrid::Column& col = st.Col(c);
        col.readOnly = true;
        col.width = 50;
        col.heading = "Zeile";
        col.headingFont = kvgrid::Font{"MS Sans Serif", 8, 11, true, kvgrid::ColorWindowText};
        col.headingAlign = kvgrid::HAlign::Right;
    }
    kvgrid::Column& c1 = st.Col(1);
    st.CopyGridFont(c1.style);
    c1.style.font.bold = true;
    c1.align = kvgrid::HAlign::Right;
    // Decided by the object name given in BuildPage, not by the kind passed in. Renaming a file
    // grid there would give it the headings of a directory grid and take away its multiple
    // selection.
    const bool fileGrid =
        grid->objectName() == QLatin1String("grdFile1") || grid->objectName() == QLatin1String("grdFile2");
    kvgrid::Column& c2 = st.Col(2);
    c2.heading = fileGrid ? "Länge" : "Größe";
    c2.align = kvgrid::HAlign::Right;
    if (fileGrid) st.rowSelectMode = kvgrid::SelectMode::Multi;
    kvgrid::Column& c3 = st.Col(3);
    c3.headingAlign = kvgrid::HAlign::Left;
    c3.readOnly = false;
    c3.heading = fileGrid ? "Inhalt" : "Name";
    st.Col(4).visible = false;
    // Placement comes before the row count, which is computed from the grid's height: a height of
    // 304 gives (304 - 24) / 14 = 20 rows.
    ArrangeControls();
    st.SetRows(layout::WholeRows(grid->height()));
    // an empty grid starts at the top, without a current row or its highlight, whatever it showed
    // before; set on the state, so that no scroll echo reaches the partner grid
    st.SetTopRow(1);
    st.SetCurrentDataRow(0);
    st.ResetCellStyles();
    // Disarms a pending rename, also when it is a file grid that is being reset.
    Main().RenameMode = 0;
    // ArrangeControls has sized the grid by its loaded flag, which may still be set at this point.
    // Passing false gives the empty rows regardless.
    SizeGrid(grid, false);
    if (kind == GridKind::Dir) grid->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->StateChanged();
}

// A provisional row count for both grids of a page; ResetGrid replaces it with the number that
// fits the window.
void TfmTrelitm::ResetGridRows(GridKind kind) {
    const int64_t rows = Engine().Opt.Stack == 1 ? 8 : 19;
    for (kvgrid::GridView* g :
         kind == GridKind::File ? std::array{grdFile1, grdFile2} : std::array{grdDir1, grdDir2}) {
        g->State().SetRows(rows);
        g->StateChanged();
    }
}

// Styles go first, because ResetGrid clears cell styles but no row styles; marks of the last
// comparison would otherwise show up on the empty rows.
void TfmTrelitm::ResetPageGrids(GridKind kind) {
    const bool files = kind == GridKind::File;
    for (const Pane p : kPanes)
        ResetGridStyles(files ? FileGrid(p) : DirGrid(p));
    ResetGridRows(kind);
    for (const Pane p : kPanes)
        ResetGrid(files ? FileGridView(p) : DirGridView(p), kind);
}

// The size comes from the window, not from the grid's present size, so repeated calls do not
// shrink it step by step. Column 3 gets the width that columns 1 and 2 leave.
void TfmTrelitm::SizeGrid(kvgrid::GridView* grid, bool fitRows) {
    const Options& o = Engine().Opt;
    kvgrid::GridState& st = grid->State();
    const layout::GridSizing s = layout::SizeGrid(width(), height(), o.Stack == 1, o.Toolbar == 1, st.Rows(),
                                                  fitRows, st.Col(1).width, st.Col(2).width);
    grid->resize(s.width, s.height);
    st.Col(3).width = s.contentWidth;
    st.SetRows(s.rows);
    grid->StateChanged();
}

void TfmTrelitm::SetMessageListColours() {
    const Options& o = Engine().Opt;
    const QPalette base = QApplication::palette();
    for (MessageListView* list : {lstMsgF, lstMsgD}) {
        QPalette p = list->palette();
        p.setColor(QPalette::Text, kvcolor::ToQColor(o.CurTextColors[kMessages], base));
        p.setColor(QPalette::Base, kvcolor::ToQColor(o.CurBackColors[kMessages], base));
        list->setPalette(p);
    }
}

// Places the controls of both pages, including the hidden one, so a page switch needs no new
// layout. It runs on each resize and from ResetGrid.
void TfmTrelitm::ArrangeControls() {
    const Options& o = Engine().Opt;
    const bool toolbar = o.Toolbar == 1;
    pnlTools->setVisible(toolbar);
    const layout::PagePlacement p = layout::ArrangePage(width(), height(), o.Stack == 1, toolbar);
    auto place = [](QWidget* w, const layout::Box& b) { w->setGeometry(b.left, b.top, b.width, b.height); };
    for (int page = 0; page < 2; ++page) {
        const bool files = page == 0;
        place(files ? static_cast<QWidget*>(lblFile1) : lblDir1, p.label1);
        place(files ? grdFile1 : grdDir1, p.grid1);
        place(files ? static_cast<QWidget*>(lblFile2) : lblDir2, p.label2);
        place(files ? grdFile2 : grdDir2, p.grid2);
        place(files ? lblMsgF : lblMsgD, p.msgLabel);
        place(files ? lstMsgF : lstMsgD, p.msgList);
    }
    const EngineState& e = Engine();
    // Must follow the placement above, which gives the grids their full boxes; this trims them to
    // whole rows. A loaded grid keeps its row count, an empty one is filled with blank rows.
    SizeGrid(grdFile1, e.FileLoaded[Pane::One] == 1);
    SizeGrid(grdFile2, e.FileLoaded[Pane::Two] == 1);
    SizeGrid(grdDir1, e.Dir.DirLoaded[Pane::One] == 1);
    SizeGrid(grdDir2, e.Dir.DirLoaded[Pane::Two] == 1);
    if (toolbar) ArrangeToolbar();
}

void TfmTrelitm::ArrangeToolbar() {
    // the panel spans the window
    const layout::ToolbarPlacement t = layout::ArrangeToolbar(width());
    const int h = pnlTools->height();
    // Both arrays must keep the order in which layout::ArrangeToolbar returns the edges: the left
    // group from the left edge, the right group from the right edge inwards.
    const std::array<QToolButton*, 8> left{Tool1, Tool2, Tool3, Tool4, Tool5, Tool6, Tool6A, ToolN1};
    const std::array<QToolButton*, 8> right{Tool12, Tool11, Tool10, Tool9A, Tool9, Tool8, Tool7, ToolN2};
    for (size_t i = 0; i < 8; ++i) {
        left[i]->setGeometry(t.left[i], 0, t.buttonWidth, h);
        right[i]->setGeometry(t.right[i], 0, t.buttonWidth, h);
    }
    if (auto* caption = pnlTools->findChild<QLabel*>(QStringLiteral("lblToolsCaption"))) {
        // The caption fills the gap between ToolN1 and ToolN2. At width 900 a button is 35 wide,
        // so it runs from 280 to 620; where the groups meet, its width stops at 0.
        const int from = t.left[7] + t.buttonWidth;
        caption->setGeometry(from, 0, std::max(0, t.right[7] - from), h);
    }
}
