/*
 * Shows a GridState in a scroll area, turns keys, mouse and scroll bar into moves of the top and
 * current row, and edits one cell at a time in a line editor laid over it. Cell texts come from
 * callbacks while painting. Changes of the top row go through the state first, then the editor's
 * place and a repaint, and only then the callback. An edit runs from StartEdit to CommitEdit or
 * UndoEdit, whose callbacks may refuse to end it, so callers look at IsEditing again afterwards;
 * CloseEditor ends it without asking.
 */
#include "platform/qt/GridView.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <limits>

#include "platform/qt/Colors.h"
#include "platform/qt/GridAccessible.h"
#include "platform/qt/TextCodec.h"

namespace kvgrid {

namespace {

Qt::Alignment ToQt(HAlign a) {
    switch (a) {
    case HAlign::Right:
        return Qt::AlignRight;
    case HAlign::Center:
        return Qt::AlignHCenter;
    case HAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

// The shadow lines are drawn last and so own the two corners they share with the light ones,
// bottom left and top right.
void DrawRaisedFrame(QPainter& p, const QRect& r, const QPalette& pal) {
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(pal.color(QPalette::Shadow));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

} // namespace

GridView::GridView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // reached by Tab too, so that the keyboard alone gets into the rows
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole viewport itself, so a fill by Qt beforehand would be wasted work.
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(1);
    UpdateScrollBar();
    InstallGridAccessibility();
}

GridView::~GridView() = default;

// To be called after the state was changed from outside. An edit whose row or column is gone is
// closed without its end or undo callback, as there is no cell left to report; this comes before
// PlaceEditor, which would ask for the missing column.
void GridView::StateChanged() {
    if (IsEditing() && (editRow_ > state_.Rows() || editCol_ > state_.Cols())) CloseEditor();
    UpdateScrollBar();
    PlaceEditor();
    viewport()->update();
}

void GridView::SetTopRow(int64_t row) {
    const int64_t old = state_.TopRow();
    if (!state_.SetTopRow(row)) return;
    UpdateScrollBar();
    PlaceEditor();
    viewport()->update();
    // Told last, so that a handler finds scroll bar, editor and state in agreement. Setting the
    // row that is already on top returns earlier and tells nobody.
    if (onTopLeftChanged) onTopLeftChanged(old, state_.TopRow());
}

void GridView::RepaintNow() {
    viewport()->repaint();
}

int GridView::WholeVisibleRows() const {
    return state_.WholeRowsIn(viewport()->height());
}

void GridView::UpdateScrollBar() {
    const int64_t whole = WholeVisibleRows();
    // With 100 rows, 20 of them fitting, the range ends at 80, which puts rows 81 to 100 on
    // screen. Row 95 may still be set on top from code; the range then grows to 94, since the bar
    // would otherwise clamp the value and no longer match the state.
    const int64_t maxTop = std::max({state_.Rows() - whole, state_.TopRow() - 1, int64_t{0}});
    constexpr int64_t kLimit = std::numeric_limits<int>::max();
    QScrollBar* sb = verticalScrollBar();
    // setRange and setValue can come back through scrollContentsBy. The flag keeps that from being
    // taken for the user's scrolling, which would set the top row again from a half-updated or
    // limited bar value.
    syncingScrollBar_ = true;
    sb->setRange(0, static_cast<int>(std::min(maxTop, kLimit)));
    sb->setPageStep(static_cast<int>(std::max<int64_t>(whole, 1)));
    sb->setValue(static_cast<int>(std::min(state_.TopRow() - 1, kLimit)));
    syncingScrollBar_ = false;
}

// The bar counts from 0 and rows from 1, so value 9 puts row 10 on top. The base class is not
// called: nothing is shifted on screen, the rows are painted anew from the new top row.
void GridView::scrollContentsBy(int, int) {
    if (syncingScrollBar_) return;
    const int64_t old = state_.TopRow();
    if (!state_.SetTopRow(int64_t{verticalScrollBar()->value()} + 1)) return;
    PlaceEditor();
    viewport()->update();
    if (onTopLeftChanged) onTopLeftChanged(old, state_.TopRow());
}

void GridView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The number of whole rows follows the viewport's height, so range and page step change with
    // it; the editor is cut at the viewport's edge, which has moved as well.
    UpdateScrollBar();
    PlaceEditor();
}

// Hidden columns take no room: with a row bar of 12, columns 64 wide and column 2 hidden, column 3
// starts at 76. The column may be at most one past the last, as Col throws beyond the count.
int GridView::ColLeft(int col) const {
    int x = state_.rowBarWidth;
    for (int c = 1; c < col; ++c)
        if (state_.Col(c).visible) x += state_.Col(c).width;
    return x;
}

QRect GridView::CellRect(int col, int64_t row) const {
    const int64_t offset = row - state_.TopRow();
    const int64_t y = state_.headingHeight + offset * state_.defaultRowHeight;
    // A row far from the top one can lie billions of pixels away, so the place is worked out in 64
    // bits and held to about a million either way before it becomes an int. Such a rectangle still
    // lies far outside the viewport, on the correct side.
    const int yClamped = static_cast<int>(std::clamp<int64_t>(y, -(1 << 20), 1 << 20));
    return QRect(ColLeft(col), yClamped, state_.Col(col).width, state_.defaultRowHeight);
}

// Returns 0 for the heading and for the space below the last row. With a heading of 20, rows of 14
// and row 1 on top, y = 47 gives 27 / 14 = 1, thus row 2.
int64_t GridView::RowAt(int y) const {
    if (y < state_.headingHeight || state_.defaultRowHeight <= 0) return 0;
    const int64_t row = state_.TopRow() + (y - state_.headingHeight) / state_.defaultRowHeight;
    return row <= state_.Rows() ? row : 0;
}

// Returns 0 on the row bar and to the right of the last visible column. With a bar of 12 and
// columns of 64, x = 75 is still column 1 and x = 76 is column 2.
int GridView::ColAt(int x) const {
    int left = state_.rowBarWidth;
    if (x < left) return 0;
    for (int c = 1; c <= state_.Cols(); ++c) {
        if (!state_.Col(c).visible) continue;
        if (x < left + state_.Col(c).width) return c;
        left += state_.Col(c).width;
    }
    return 0;
}

// Takes the column last set by SetCurrentCell if it still exists and is visible, then the editable
// one, then the last visible one; 0 means that no column is visible. The check is needed here
// because SetCurrentCell stores its column unchecked.
int GridView::FocusCol() const {
    if (currentCol_ >= 1 && currentCol_ <= state_.Cols() && state_.Col(currentCol_).visible)
        return currentCol_;
    if (const int editable = EditableCol()) return editable;
    for (int c = state_.Cols(); c >= 1; --c)
        if (state_.Col(c).visible) return c;
    return 0;
}

bool GridView::ShownText(int col, int64_t row, QString& text) const {
    text.clear();
    if (!onCellLoaded || col < 1 || col > state_.Cols() || row < 1 || row > state_.Rows()) return false;
    // The handler may have put something into the text before it reports failure, so the text is
    // emptied again: false goes with an empty text.
    if (!onCellLoaded(col, row, text)) {
        text.clear();
        return false;
    }
    // a cell never shows more characters than it has pixels
    const int width = state_.Col(col).width;
    if (text.size() > width) text.truncate(std::max(width, 0));
    return true;
}

// The leftmost visible column that is not read-only, or 0. Callers may pass the 0 on to StartEdit,
// which refuses it.
int GridView::EditableCol() const {
    for (int c = 1; c <= state_.Cols(); ++c)
        if (state_.Col(c).visible && !state_.Col(c).readOnly) return c;
    return 0;
}

// Builds each distinct font once, since painting asks for one per cell. The font's colour is not
// part of the key, as a QFont has none; callers set it through the pen.
const QFont& GridView::FontFor(const Font& font) {
    const QString key = QString::fromStdString(font.name) + QLatin1Char('|') +
                        QString::number(font.pointSize) + QLatin1Char('|') +
                        QString::number(font.pixelHeight) + QLatin1String(font.bold ? "|b" : "|");
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it.value();
    QFont f(QString::fromStdString(font.name));
    if (font.pixelHeight > 0)
        f.setPixelSize(font.pixelHeight);
    else
        f.setPointSize(std::max(font.pointSize, 1));
    f.setBold(font.bold);
    return fonts_.insert(key, f).value();
}

void GridView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QPalette& pal = palette();
    const QRect area = viewport()->rect();
    const int hh = state_.headingHeight;
    const int rh = state_.defaultRowHeight;
    const int cols = state_.Cols();
    p.fillRect(area, pal.color(QPalette::Window));

    // heading: in the same colours in every state, also while the grid is disabled (the window busy),
    // whose palette would draw the heading's text in a grey on a grey
    QPalette headPal = pal;
    headPal.setCurrentColorGroup(QPalette::Active);
    const QColor headBack = kvcolor::ToQColor(state_.headingColor, headPal);
    const QRect corner(0, 0, state_.rowBarWidth, hh);
    p.fillRect(corner, headBack);
    DrawRaisedFrame(p, corner.adjusted(0, 0, -1, -1), headPal);
    for (int c = 1; c <= cols; ++c) {
        const Column& col = state_.Col(c);
        if (!col.visible) continue;
        const QRect r(ColLeft(c), 0, col.width, hh);
        if (r.left() >= area.width()) break;
        p.fillRect(r, headBack);
        DrawRaisedFrame(p, r.adjusted(0, 0, -1, -1), headPal);
        p.setFont(FontFor(col.headingFont));
        p.setPen(kvcolor::ToQColor(col.headingFont.color, headPal));
        p.drawText(r.adjusted(3, 0, -3, 0), ToQt(col.headingAlign) | Qt::AlignVCenter | Qt::TextSingleLine,
                   QString::fromStdString(col.heading));
    }
    if (rh <= 0) return;

    // rows: every cell of a row is loaded before any of them is painted, so that what the loading
    // decides about the row's styles holds for all of its cells
    const QColor lines = kvcolor::ToQColor(state_.lineColor, pal);
    const QColor fixedLines = kvcolor::ToQColor(state_.fixedLineColor, pal);
    const QColor gridBack = kvcolor::ToQColor(state_.color, pal);
    const QColor fixedBack = pal.color(QPalette::Button);
    // Both are indexed by column number from 1, so entry 0 stays unused. They are shared by all
    // rows, which is why every entry is reset before a row is loaded.
    std::vector<QString> values(static_cast<size_t>(cols) + 1);
    std::vector<char> assigned(static_cast<size_t>(cols) + 1);
    int y = hh;
    for (int64_t row = state_.TopRow(); row <= state_.Rows() && y < area.height(); ++row, y += rh) {
        const QRect bar(0, y, state_.rowBarWidth, rh);
        p.fillRect(bar, fixedBack);
        DrawRaisedFrame(p, bar.adjusted(0, 0, -1, -1), pal);
        // For a row of 14 that starts at y = 20 the middle is 27, and the triangle runs from (3,
        // 24) and (3, 30) to its tip at (6, 27).
        if (row == state_.CurrentDataRow()) {
            const int cy = y + rh / 2;
            const QPoint tri[3] = {QPoint(3, cy - 3), QPoint(3, cy + 3), QPoint(6, cy)};
            p.setPen(Qt::NoPen);
            p.setBrush(pal.color(QPalette::ButtonText));
            p.drawPolygon(tri, 3);
            p.setBrush(Qt::NoBrush);
        }
        for (int c = 1; c <= cols; ++c) {
            values[static_cast<size_t>(c)].clear();
            assigned[static_cast<size_t>(c)] = 0;
            // Cells that start beyond the right edge are not asked for, as the painting loop below
            // stops at the same edge.
            if (!state_.Col(c).visible || ColLeft(c) >= area.width() || !onCellLoaded) continue;
            ++cellLoads_;
            assigned[static_cast<size_t>(c)] = ShownText(c, row, values[static_cast<size_t>(c)]) ? 1 : 0;
        }
        for (int c = 1; c <= cols; ++c) {
            const Column& col = state_.Col(c);
            if (!col.visible) continue;
            const QRect r(ColLeft(c), y, col.width, rh);
            if (r.left() >= area.width()) break;
            const bool fixed = c <= state_.fixedColCount;
            // Resolved after the row's loading, never before it. A colour from cell, column or row
            // also wins over the button colour of a fixed column.
            const ResolvedStyle rs = state_.Resolve(c, row);
            const QColor back = rs.ownBack ? kvcolor::ToQColor(rs.back, pal) : (fixed ? fixedBack : gridBack);
            p.fillRect(r, back.isValid() ? back : gridBack);
            if (assigned[static_cast<size_t>(c)]) {
                const QString& text = values[static_cast<size_t>(c)];
                p.setFont(FontFor(rs.font));
                const QColor fg = kvcolor::ToQColor(rs.font.color, pal);
                p.setPen(fg.isValid() ? fg : pal.color(QPalette::Text));
                p.drawText(r.adjusted(2, 0, -2, 0), ToQt(col.align) | Qt::AlignVCenter | Qt::TextSingleLine,
                           text);
            }
            const QColor& lc = fixed ? fixedLines : lines;
            if (lc.isValid()) {
                p.setPen(lc);
                p.drawLine(r.topRight(), r.bottomRight());
                p.drawLine(r.bottomLeft(), r.bottomRight());
            }
        }
    }
}

// ---- current row and keys ----------------------------------------------------------------------------

void GridView::EnsureVisible(int64_t row) {
    // Counts as one row at least, even if the viewport is too low for a whole one. With 20 whole
    // rows and row 1 on top, row 21 is the first out of sight and puts row 2 on top, which makes
    // it the last whole row.
    const int64_t whole = std::max(WholeVisibleRows(), 1);
    if (row < state_.TopRow())
        SetTopRow(row);
    else if (row >= state_.TopRow() + whole)
        SetTopRow(row - whole + 1);
}

void GridView::MoveCurrentRow(int64_t row) {
    if (state_.Rows() <= 0) return;
    row = std::clamp<int64_t>(row, 1, state_.Rows());
    const int64_t old = state_.CurrentDataRow();
    // Done before the comparison with the old row, so that moving to the row that is current
    // already still scrolls it back into view. Since rows are clamped, Up on the first row ends
    // here too.
    EnsureVisible(row);
    if (row == old) return;
    // The state changes before the callback, so a handler that asks for the current row gets the
    // new one.
    state_.SetCurrentDataRow(row);
    viewport()->update();
    if (onRowChanged) onRowChanged(old, row);
    AnnounceCurrentRow(this);
}

void GridView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // a screen reader hears where in the table the keyboard is, not only that the table has it
    AnnounceCurrentRow(this);
}

static bool IsModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

void GridView::keyPressEvent(QKeyEvent* event) {
    // a modifier on its own, which the editor passes on, is part of typing
    if (IsModifierKey(event->key())) return;
    // any other key that reaches the grid ends an open edit first, so that whatever the key starts
    // works on the table as the user left it
    if (IsEditing()) CommitEdit();
    if (onKeyDown) onKeyDown(event);
    // Read after onKeyDown, so that a handler that moved the current row has its move counted.
    const int64_t cur = state_.CurrentDataRow();
    const int64_t page = std::max(WholeVisibleRows(), 1);
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Up:
        MoveCurrentRow(cur - 1);
        return;
    case Qt::Key_Down:
        MoveCurrentRow(cur + 1);
        return;
    case Qt::Key_PageUp:
        MoveCurrentRow(cur - page);
        return;
    case Qt::Key_PageDown:
        MoveCurrentRow(cur + page);
        return;
    // Without Ctrl, Home and End do nothing here, but they are still used up and do not reach the
    // base class.
    case Qt::Key_Home:
        if (ctrl) MoveCurrentRow(1);
        return;
    case Qt::Key_End:
        if (ctrl) MoveCurrentRow(state_.Rows());
        return;
    case Qt::Key_F9:
        // the grid's own key: it never reaches the window, whatever the handler made of it
        return;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        StartEdit(EditableCol(), cur);
        return;
    default:
        break;
    }
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // A printable character opens the editor and goes into it as its first input. Ctrl, Alt and
    // Meta combinations are left to the base class, since they are commands and not text.
    if (plain && !text.isEmpty() && text.at(0).isPrint()) {
        StartEdit(EditableCol(), cur, text);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void GridView::mousePressEvent(QMouseEvent* event) {
    // Must be read before setFocus, which would make it true. It lets the first click into the
    // grid just bring the focus, while a click on the current row's editable cell, with the focus
    // already here, opens the editor.
    const bool hadFocus = hasFocus() || (editor_ && editor_->hasFocus());
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) return;
    const QPoint pos = event->position().toPoint();
    const int64_t row = RowAt(pos.y());
    const int col = ColAt(pos.x());
    if (row == 0) return;
    if (IsEditing() && (row != editRow_ || col != editCol_)) {
        CommitEdit();
        // The end callback may have refused, and then the edit keeps its cell and the click goes
        // no further.
        if (IsEditing()) return;
    }
    if (row != state_.CurrentDataRow()) {
        MoveCurrentRow(row);
        return;
    }
    if (hadFocus && !IsEditing() && col != 0 && col == EditableCol() && StartEdit(col, row))
        editStartedByPress_ = true;
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const int64_t row = RowAt(pos.y());
    const int col = ColAt(pos.x());
    // the first click of a double click may have opened the editor; a double click means something else
    if (IsEditing() && editStartedByPress_ && !editChanged_) CloseEditor();
    if (row != 0 && col != 0 && onDblClickCell) onDblClickCell(col, row);
}

void GridView::SetCurrentCell(int col, int64_t row) {
    // An edit in another cell is ended before the current cell moves, so that its callback still
    // sees the old current row.
    if (IsEditing() && (editRow_ != row || editCol_ != col)) CommitEdit();
    currentCol_ = col;
    MoveCurrentRow(row);
}

// ---- in-place editing --------------------------------------------------------------------------------

void GridView::SelectEditorText(int64_t start, int64_t length) {
    const int64_t row = state_.CurrentDataRow();
    // Without a column set by SetCurrentCell the editable one is meant. If an edit is open in some
    // other cell, nothing is selected.
    const int col = currentCol_ != 0 ? currentCol_ : EditableCol();
    if (!IsEditing() && !StartEdit(col, row)) return;
    if (editRow_ != row || editCol_ != col) return;
    // start and length count characters; the editor counts UTF-16 units, two for a character
    // beyond the first plane
    const QString text = editor_->text();
    // In a text of a, a character beyond the first plane and b, start 1 and length 1 give from = 1
    // and to = 3, thus two units selected. The walk stops at the end of the text, so a count that
    // is too large selects up to there.
    auto unitAfter = [&](int64_t from, int64_t chars) {
        int64_t at = from;
        for (; chars > 0 && at < text.size(); --chars)
            at += text.at(static_cast<qsizetype>(at)).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        return at;
    };
    const int64_t from = unitAfter(0, std::max<int64_t>(start, 0));
    const int64_t to = unitAfter(from, std::max<int64_t>(length, 0));
    editor_->setSelection(static_cast<int>(from), static_cast<int>(to - from));
}

void GridView::TakeFocus() {
    if (IsEditing() && editor_)
        editor_->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

QString GridView::EditValue() const {
    return editor_ && IsEditing() ? editor_->text() : QString();
}

// Returns true only if the editor was opened. Mode, range and column are checked before
// onStartCellEdit, so the handler is asked only about cells that can be edited, and its refusal
// leaves everything as it was.
bool GridView::StartEdit(int col, int64_t row, const QString& typed) {
    if (IsEditing() || state_.Mode() != GridMode::Edit) return false;
    if (col < 1 || col > state_.Cols() || row < 1 || row > state_.Rows()) return false;
    const Column& c = state_.Col(col);
    if (c.readOnly || !c.visible) return false;
    bool cancel = false;
    if (onStartCellEdit) onStartCellEdit(col, row, cancel);
    if (cancel) return false;
    QString text;
    if (onCellEditBytes) {
        // read when shown or changed
    } else if (onCellEditText) {
        text = onCellEditText(col, row);
    } else if (onCellLoaded) {
        onCellLoaded(col, row, text);
    }
    // Made at the first edit and then reused. As a child of the viewport it shares the coordinates
    // of CellRect and is deleted along with it.
    if (!editor_) {
        editor_ = new SingleLineEditor(viewport());
        editor_->installEventFilter(this);
        // Tab from an open editor goes on to the control after the grid
        setTabOrder(this, editor_);
        connect(editor_, &SingleLineEditor::textEdited, this, [this] {
            if (!IsEditing() || suppressEditSignal_) return;
            editChanged_ = true;
            if (onCellEdit) onCellEdit(editCol_, editRow_, true);
        });
    }
    // The cell is noted before EnsureVisible and PlaceEditor, because the editor is placed from
    // these fields and not at all while no edit is open.
    editCol_ = col;
    editRow_ = row;
    editChanged_ = false;
    editStartedByPress_ = false;
    EnsureVisible(row);
    editor_->setFont(FontFor(state_.Resolve(col, row).font));
    // a screen reader names the field after its column
    editor_->setAccessibleName(QString::fromStdString(state_.Col(col).heading));
    const textenc::Encoding enc =
        onCellEditEncoding ? onCellEditEncoding(col, row) : textenc::Encoding::Cp1252;
    // UTF-8 text that is pure ASCII has one byte a character and can be read piecewise like
    // Cp1252. A two-byte letter such as é would come out as two wrong characters there. Without an
    // encoding handler Cp1252 is assumed.
    if (onCellEditBytes && enc == textenc::Encoding::Utf8 && !textenc::IsAscii(onCellEditBytes(col, row))) {
        // characters of several bytes: the line is decoded whole, as its pieces would not fall on
        // character bounds
        editor_->setText(kvtextcodec::FromText(onCellEditBytes(col, row), enc));
    } else if (onCellEditBytes) {
        // one byte a character: read as far as it is shown
        auto bytes = [this, col, row] { return onCellEditBytes(col, row); };
        // The functions outlive this call, so they hold the cell's numbers by value and ask the
        // handler again at each read. The length is cut to what an int holds.
        editor_->setLazyText([bytes] { return static_cast<int>(std::min<size_t>(bytes().size(), INT_MAX)); },
                             [bytes](int from, int count) {
                                 const std::string_view b = bytes();
                                 // substr throws if it starts beyond the end, so the start is
                                 // limited to the current size, which may have changed since the
                                 // length was asked for.
                                 const size_t at = std::min(static_cast<size_t>(from), b.size());
                                 return kvtextcodec::FromCp1252(b.substr(at, static_cast<size_t>(count)));
                             });
    } else {
        editor_->setText(text);
    }
    PlaceEditor();
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
    if (!typed.isEmpty()) {
        // The typed text is reported once, by the call below, and not a second time through the
        // editor's signal. It goes in after the cell's own text, which setText would otherwise put
        // over it.
        suppressEditSignal_ = true;
        editor_->insert(typed);
        suppressEditSignal_ = false;
        editChanged_ = true;
        if (onCellEdit) onCellEdit(editCol_, editRow_, true);
    }
    return true;
}

// The callback runs while the cell's numbers and the editor's text are still in place, so the
// handler can fetch the new text with EditValue. If it cancels, the edit stays open.
void GridView::CommitEdit() {
    if (!IsEditing()) return;
    bool cancel = false;
    if (onEndCellEdit) onEndCellEdit(editCol_, editRow_, cancel);
    if (cancel) return;
    CloseEditor();
}

void GridView::UndoEdit() {
    if (!IsEditing()) return;
    bool cancel = false;
    if (onUndoCellEdit) onUndoCellEdit(editCol_, editRow_, true, cancel);
    if (cancel) return;
    CloseEditor();
}

void GridView::CloseEditor() {
    if (!IsEditing()) return;
    // Cleared before the focus moves: setFocus takes the focus from the editor, and the event
    // filter would answer that with CommitEdit if the edit still counted as open.
    editCol_ = 0;
    editRow_ = 0;
    if (editor_) {
        const bool focused = editor_->hasFocus();
        // The focus goes back to the grid only if the editor had it. If the user has moved on to
        // another control, closing must not pull the focus back.
        if (focused) setFocus(Qt::OtherFocusReason);
        editor_->hide();
    }
    viewport()->update();
}

void GridView::PlaceEditor() {
    if (!IsEditing() || !editor_) return;
    // a cell wider than the viewport gets an editor that ends at the viewport's edge, so that the
    // editor's cursor and selection are never scrolled into the part that is cut off
    QRect r = CellRect(editCol_, editRow_).adjusted(1, 0, -1, -1);
    // The right and bottom pixels are left to the cell's grid lines. A column that starts at 12
    // and is 2000 wide, in a viewport of 500, gets an editor from 13 to 499.
    r.setLeft(std::max(r.left(), 0));
    r.setRight(std::min(r.right(), viewport()->width() - 1));
    editor_->setGeometry(r);
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor_ || !IsEditing()) return QAbstractScrollArea::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // keys of the grid's own that the editor would otherwise take or drop: the edit ends first
        if (editorPassesKey && editorPassesKey(*key)) {
            keyPressEvent(key);
            // handled here: an ignored key would travel on to the grid a second time
            key->accept();
            return true;
        }
        switch (key->key()) {
        case Qt::Key_Escape:
            UndoEdit();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            CommitEdit();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            CommitEdit();
            // The key moves the row only if the edit has really ended; after a refusal it is
            // dropped, and the user stays in the cell.
            if (!IsEditing()) keyPressEvent(key);
            return true;
        default:
            break;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // a menu, the menu bar opened from the keyboard or one of our own message boxes taking the
        // focus does not end the edit
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // With any other reason the edit is committed, as when Tab or a click moves on. The event
        // still goes to the editor, which has to take note of its lost focus.
        if (reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason &&
            reason != Qt::ActiveWindowFocusReason)
            CommitEdit();
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

} // namespace kvgrid
