/*
 * Shows and edits one line of text that may be very long, laying out just a window of it that
 * starts near first_. The text is either stored in text_ or reached through a pair of length and
 * slice callbacks; text() fetches it whole and drops the pair, which edits and word moves bring
 * about. cursor_ and anchor_ bound the selection and are equal when there is none. Typing, pasting
 * and input methods go through Replace, which also records the undo step, and the cursor keys
 * through MoveCursor. Both lead to Changed, which scrolls to the cursor, restarts its blinking and
 * repaints.
 */
#include "platform/qt/SingleLineEditor.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace kvgrid {

namespace {

constexpr int Margin = 2; // between the edge and the text, as a frameless line edit keeps

bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Each CR and each LF becomes a blank of its own, so the length stays the same: a pasted "a\r\nb"
// gives a, two blanks and b.
QString OneLine(QString text) {
    for (QChar& c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
    return text;
}

// What a screen reader learns of the editor: an editable text field with its name and its text. Of a
// very long line it hears the part around the cursor, as much as a person would listen to.
class AccessibleEditor final : public QAccessibleWidget {
public:
    explicit AccessibleEditor(SingleLineEditor* editor) : QAccessibleWidget(editor, QAccessible::EditableText) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Value) return QAccessibleWidget::text(t);
        const auto* e = static_cast<const SingleLineEditor*>(widget());
        constexpr int kHeard = 2000;
        if (e->textLength() <= kHeard) return e->textSlice(0, e->textLength());
        // Centred on the cursor but kept inside the text: with 10000 characters and the cursor at
        // 9500, 8500 is clamped to 8000, so the last 2000 are heard.
        const int from = std::clamp(e->cursorPosition() - kHeard / 2, 0, e->textLength() - kHeard);
        return e->textSlice(from, kHeard);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.focusable = true;
        return s;
    }
};

// Qt offers the factory class names along with the object; nullptr for any other class leaves that
// object to the other factories.
QAccessibleInterface* AccessibleEditorFactory(const QString& key, QObject* object) {
    if (key == QLatin1String("kvgrid::SingleLineEditor") && object && object->isWidgetType())
        return new AccessibleEditor(static_cast<SingleLineEditor*>(object));
    return nullptr;
}

} // namespace

SingleLineEditor::SingleLineEditor(QWidget* parent) : QWidget(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(AccessibleEditorFactory);
        return true;
    }();
    (void)factoryInstalled;
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

SingleLineEditor::~SingleLineEditor() = default;

// ---- the text, the cursor and the selection ----------------------------------------------------------

void SingleLineEditor::setText(const QString& text) {
    // The callbacks have to go first: while they are set, Size and Slice ask them and not text_.
    // This also empties the undo history.
    setLazyText({}, {});
    text_ = text;
    cursor_ = anchor_ = Size();
    Changed();
}

void SingleLineEditor::setLazyText(std::function<int()> length, std::function<QString(int, int)> slice) {
    text_.clear();
    lazyLength_ = std::move(length);
    lazySlice_ = std::move(slice);
    undo_.clear();
    redo_.clear();
    first_ = 0;
    cursor_ = anchor_ = Size();
    Changed();
}

// Turns a lazy text into a stored one on the first call, so it changes state although it is const.
// From then on the callbacks are gone and text_ is what Size and Slice read. Costly for a long
// line, so painting and cursor placement use Slice instead.
const QString& SingleLineEditor::text() const {
    if (lazySlice_) {
        text_ = lazySlice_(0, lazyLength_());
        lazyLength_ = {};
        lazySlice_ = {};
    }
    return text_;
}

int SingleLineEditor::Size() const {
    return lazyLength_ ? std::max(0, lazyLength_()) : static_cast<int>(text_.size());
}

// Both ends are clamped, so callers may ask past the end: of 10 characters, from 8 with a count of
// 5 gives 2.
QString SingleLineEditor::Slice(int from, int count) const {
    from = std::clamp(from, 0, Size());
    count = std::clamp(count, 0, Size() - from);
    return lazySlice_ ? lazySlice_(from, count) : text_.mid(from, count);
}

void SingleLineEditor::setCursorPosition(int pos) {
    MoveCursor(pos, false);
}

void SingleLineEditor::setSelection(int start, int length) {
    const int size = Size();
    anchor_ = std::clamp(start, 0, size);
    cursor_ = std::clamp(start + length, 0, size);
    Changed();
}

void SingleLineEditor::selectAll() {
    anchor_ = 0;
    cursor_ = Size();
    Changed();
}

void SingleLineEditor::deselect() {
    anchor_ = cursor_;
    Changed();
}

QString SingleLineEditor::selectedText() const {
    const int from = std::min(anchor_, cursor_);
    return Slice(from, std::abs(cursor_ - anchor_));
}

void SingleLineEditor::home(bool mark) {
    MoveCursor(0, mark);
}

void SingleLineEditor::end(bool mark) {
    MoveCursor(Size(), mark);
}

void SingleLineEditor::insert(const QString& text) {
    Replace(text, false);
}

// Accepts positions outside the text and clamps them, which lets callers pass cursor_ + 1 or
// cursor_ - 1 unchecked. With mark the anchor stays and the selection grows or shrinks; without it
// the selection ends.
void SingleLineEditor::MoveCursor(int pos, bool mark) {
    cursor_ = std::clamp(pos, 0, Size());
    if (!mark) anchor_ = cursor_;
    Changed();
}

// Puts the text in place of the selection, or at the cursor when there is none. Replacing nothing
// with nothing returns early, leaving no undo step and no signal. textEdited is emitted here just
// for the user's changes, so insert stays silent although it can be undone.
void SingleLineEditor::Replace(const QString& typed, bool byUser) {
    const QString text = OneLine(typed);
    const int from = std::min(anchor_, cursor_);
    const int length = std::abs(cursor_ - anchor_);
    if (length == 0 && text.isEmpty()) return;
    (void)this->text(); // an edit needs the whole text
    Edit edit{from, text_.mid(from, length), text};
    Apply(from, length, text);
    // The undone steps fit the text as it was before this edit and no longer match it.
    redo_.clear();
    // a run of typed characters is undone at once
    if (!undo_.empty() && edit.removed.isEmpty() && undo_.back().pos + undo_.back().inserted.size() == from)
        undo_.back().inserted += text;
    else
        undo_.push_back(std::move(edit));
    if (byUser) emit textEdited(text_);
}

void SingleLineEditor::Apply(int pos, int removeLength, const QString& text) {
    text_.replace(pos, removeLength, text);
    cursor_ = anchor_ = pos + static_cast<int>(text.size());
    Changed();
}

// A step is reversed by putting removed back in place of inserted. Typing a and then b at 3 was
// merged into one step with pos 3 and inserted ab, because 3 + 1 is where b went in, so both
// vanish at once.
void SingleLineEditor::Undo() {
    if (undo_.empty()) return;
    Edit edit = std::move(undo_.back());
    undo_.pop_back();
    Apply(edit.pos, static_cast<int>(edit.inserted.size()), edit.removed);
    redo_.push_back(std::move(edit));
    emit textEdited(text_);
}

void SingleLineEditor::Redo() {
    if (redo_.empty()) return;
    Edit edit = std::move(redo_.back());
    redo_.pop_back();
    Apply(edit.pos, static_cast<int>(edit.removed.size()), edit.inserted);
    undo_.push_back(std::move(edit));
    emit textEdited(text_);
}

// Skips what is not a word character and then the word before it: in "foo bar  " from 9 it gives
// 4.
int SingleLineEditor::WordStartBefore(int pos) const {
    const QString& t = text();
    while (pos > 0 && !IsWordChar(t.at(pos - 1)))
        --pos;
    while (pos > 0 && IsWordChar(t.at(pos - 1)))
        --pos;
    return pos;
}

// Goes past the rest of the word and the gap after it: in "foo  bar" from 1 it gives 5.
int SingleLineEditor::NextWordStart(int pos) const {
    const QString& t = text();
    const int size = static_cast<int>(t.size());
    while (pos < size && IsWordChar(t.at(pos)))
        ++pos;
    while (pos < size && !IsWordChar(t.at(pos)))
        ++pos;
    return pos;
}

// ---- layout of the visible part ----------------------------------------------------------------------

int SingleLineEditor::TextLeft() const {
    return Margin;
}

int SingleLineEditor::TextWidth() const {
    return std::max(1, width() - 2 * Margin);
}

// A generous estimate of the characters in view: 100 pixels of text and a narrowest width of 4
// give 2 * 25 + 8 = 58. It bounds what is laid out, so the cost of painting does not grow with a
// line longer than that.
int SingleLineEditor::Capacity() const {
    const QFontMetrics fm(font());
    const int narrowest = std::max(
        1, std::min({fm.horizontalAdvance(QLatin1Char('i')), fm.horizontalAdvance(QLatin1Char('.')),
                     fm.horizontalAdvance(QLatin1Char('\'')), fm.horizontalAdvance(QLatin1Char('l'))}));
    return 2 * (TextWidth() / narrowest) + 8;
}

void SingleLineEditor::LayOut(QTextLayout& layout, int from, int count) const {
    layout.setText(Slice(from, count));
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setPosition(QPointF(0, 0));
    layout.endLayout();
}

// A point past the right edge can still give a character beyond it, as the layout holds more than
// fits; a drag there thus scrolls on.
int SingleLineEditor::PositionAt(int x) const {
    QTextLayout layout;
    LayOut(layout, first_, Capacity());
    const QTextLine line = layout.lineAt(0);
    if (!line.isValid()) return first_;
    return first_ + line.xToCursor(x - TextLeft());
}

// Moves first_ so that the cursor is in view, then pulls it back if room is left at the right. Has
// to run after a change of the cursor, the text or the width, since painting relies on first_ as
// it stands.
void SingleLineEditor::ScrollToCursor() {
    const int width = TextWidth();
    const int capacity = Capacity();
    first_ = std::min(first_, Size());
    if (cursor_ < first_) first_ = cursor_;
    // the cursor beyond the right edge: the first visible character so that the cursor is just in view
    QTextLayout layout;
    const int from = std::max(first_, cursor_ - capacity);
    LayOut(layout, from, cursor_ - from);
    const QTextLine line = layout.lineAt(0);
    const qreal cursorX = line.isValid() ? line.cursorToX(cursor_ - from) : 0;
    if (from > first_ || cursorX > width - 1) {
        // With characters 10 wide, a width of 100 and the cursor at 15, cursorX is 150 and 150 -
        // 99 = 51 hits position 5. From there the cursor would be at 100, so the loop goes on to
        // 6, where it is at 90.
        int pos = line.isValid() ? line.xToCursor(cursorX - (width - 1)) : 0;
        while (pos < cursor_ - from && cursorX - line.cursorToX(pos) > width - 1)
            ++pos;
        first_ = from + pos;
    }
    // no empty room at the right while text lies to the left (after a delete at the end)
    if (first_ > 0) {
        const int size = Size();
        const int start = std::max(0, size - capacity);
        // A window that begins at or before start has at least capacity characters after it, which
        // counts as filling the width, so there is no gap to close.
        if (start < first_) {
            QTextLayout tail;
            LayOut(tail, start, size - start);
            const QTextLine t = tail.lineAt(0);
            if (t.isValid()) {
                const qreal endX = t.cursorToX(size - start);
                int pos = first_ - start;
                // Goes back while the text up to its end still fits: 20 characters 10 wide in 100
                // pixels with first_ at 15 end with first_ at 11, since from 10 on they would need
                // 100.
                while (pos > 0 && endX - t.cursorToX(pos - 1) <= width - 1)
                    --pos;
                first_ = start + pos;
            }
        }
    }
}

void SingleLineEditor::Changed() {
    ScrollToCursor();
    RestartBlink();
    update();
}

void SingleLineEditor::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ScrollToCursor();
}

void SingleLineEditor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QTextLayout layout;
    const int count = Capacity();
    LayOut(layout, first_, count);
    const QTextLine line = layout.lineAt(0);
    if (!line.isValid()) return;
    QList<QTextLayout::FormatRange> selections;
    // The selection is cut to the laid out window and then counted from first_, as the format
    // ranges refer to the layout's own text.
    const int selFrom = std::max(std::min(anchor_, cursor_), first_);
    const int selTo = std::min(std::max(anchor_, cursor_), first_ + count);
    if (selFrom < selTo) {
        QTextLayout::FormatRange range;
        range.start = selFrom - first_;
        range.length = selTo - selFrom;
        range.format.setBackground(palette().brush(QPalette::Highlight));
        range.format.setForeground(palette().brush(QPalette::HighlightedText));
        selections.append(range);
    }
    const QPointF origin(TextLeft(), (height() - line.height()) / 2);
    p.setPen(palette().color(QPalette::Text));
    p.setClipRect(rect());
    layout.draw(&p, origin, selections);
    if (hasFocus() && cursorShown_ && cursor_ >= first_ && cursor_ <= first_ + count)
        layout.drawCursor(&p, origin, cursor_ - first_);
}

void SingleLineEditor::RestartBlink() {
    cursorShown_ = true;
    // The flash time is a whole cycle, so half of it passes between two changes: 1000 ms toggle
    // every 500. At 0 or below the cursor stays on without blinking.
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        blink_.start(flash / 2, this);
    else
        blink_.stop();
}

void SingleLineEditor::timerEvent(QTimerEvent* event) {
    if (event->timerId() != blink_.timerId()) return QWidget::timerEvent(event);
    cursorShown_ = !cursorShown_;
    update();
}

void SingleLineEditor::focusInEvent(QFocusEvent* event) {
    RestartBlink();
    update();
    QWidget::focusInEvent(event);
}

void SingleLineEditor::focusOutEvent(QFocusEvent* event) {
    blink_.stop();
    update();
    QWidget::focusOutEvent(event);
}

// ---- keys, input methods and the mouse ---------------------------------------------------------------

namespace {

const QKeySequence::StandardKey EditKeys[] = {
    QKeySequence::SelectAll,
    QKeySequence::Copy,
    QKeySequence::Cut,
    QKeySequence::Paste,
    QKeySequence::Undo,
    QKeySequence::Redo,
    QKeySequence::MoveToNextChar,
    QKeySequence::MoveToPreviousChar,
    QKeySequence::SelectNextChar,
    QKeySequence::SelectPreviousChar,
    QKeySequence::MoveToNextWord,
    QKeySequence::MoveToPreviousWord,
    QKeySequence::SelectNextWord,
    QKeySequence::SelectPreviousWord,
    QKeySequence::MoveToStartOfLine,
    QKeySequence::MoveToEndOfLine,
    QKeySequence::SelectStartOfLine,
    QKeySequence::SelectEndOfLine,
    QKeySequence::MoveToStartOfBlock,
    QKeySequence::MoveToEndOfBlock,
    QKeySequence::SelectStartOfBlock,
    QKeySequence::SelectEndOfBlock,
    QKeySequence::Delete,
    QKeySequence::DeleteStartOfWord,
    QKeySequence::DeleteEndOfWord,
    QKeySequence::Backspace,
};

bool IsTyping(const QKeyEvent* event) {
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

bool SingleLineEditor::event(QEvent* event) {
    // the editing keys belong to the editor, not to menu shortcuts
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool plainKey = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                              (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete);
        if (IsTyping(key) || plainKey || std::any_of(std::begin(EditKeys), std::end(EditKeys), [key](auto k) {
                return key->matches(k);
            })) {
            // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press, even
            // when a menu shortcut uses it.
            key->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

// Carries out the key and returns false when it is not an editing key. The order counts: the word
// deletions come before Delete and Backspace, whose test of the bare key would also catch them
// with Ctrl held.
bool SingleLineEditor::HandleEditKey(QKeyEvent* e) {
    const int from = std::min(anchor_, cursor_);
    const int to = std::max(anchor_, cursor_);
    const int size = Size();
    if (e->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (e->matches(QKeySequence::Copy)) {
        if (hasSelectedText()) QApplication::clipboard()->setText(selectedText());
    } else if (e->matches(QKeySequence::Cut)) {
        if (hasSelectedText()) {
            QApplication::clipboard()->setText(selectedText());
            Replace({}, true);
        }
    } else if (e->matches(QKeySequence::Paste)) {
        Replace(QApplication::clipboard()->text(), true);
    } else if (e->matches(QKeySequence::Undo)) {
        Undo();
    } else if (e->matches(QKeySequence::Redo)) {
        Redo();
    } else if (e->matches(QKeySequence::MoveToNextChar)) {
        MoveCursor(hasSelectedText() ? to : cursor_ + 1, false);
    } else if (e->matches(QKeySequence::MoveToPreviousChar)) {
        MoveCursor(hasSelectedText() ? from : cursor_ - 1, false);
    } else if (e->matches(QKeySequence::SelectNextChar)) {
        MoveCursor(cursor_ + 1, true);
    } else if (e->matches(QKeySequence::SelectPreviousChar)) {
        MoveCursor(cursor_ - 1, true);
    } else if (e->matches(QKeySequence::MoveToNextWord)) {
        MoveCursor(NextWordStart(cursor_), false);
    } else if (e->matches(QKeySequence::MoveToPreviousWord)) {
        MoveCursor(WordStartBefore(cursor_), false);
    } else if (e->matches(QKeySequence::SelectNextWord)) {
        MoveCursor(NextWordStart(cursor_), true);
    } else if (e->matches(QKeySequence::SelectPreviousWord)) {
        MoveCursor(WordStartBefore(cursor_), true);
    } else if (e->matches(QKeySequence::MoveToStartOfLine) || e->matches(QKeySequence::MoveToStartOfBlock)) {
        home(false);
    } else if (e->matches(QKeySequence::MoveToEndOfLine) || e->matches(QKeySequence::MoveToEndOfBlock)) {
        end(false);
    } else if (e->matches(QKeySequence::SelectStartOfLine) || e->matches(QKeySequence::SelectStartOfBlock)) {
        home(true);
    } else if (e->matches(QKeySequence::SelectEndOfLine) || e->matches(QKeySequence::SelectEndOfBlock)) {
        end(true);
    } else if (e->matches(QKeySequence::DeleteStartOfWord)) {
        // The range to delete is made the selection, as that is what Replace removes. At the start
        // of the text it stays empty and Replace does nothing.
        if (!hasSelectedText()) anchor_ = WordStartBefore(cursor_);
        Replace({}, true);
    } else if (e->matches(QKeySequence::DeleteEndOfWord)) {
        if (!hasSelectedText()) anchor_ = NextWordStart(cursor_);
        Replace({}, true);
    } else if (e->matches(QKeySequence::Delete) || e->key() == Qt::Key_Delete) {
        if (!hasSelectedText()) anchor_ = std::min(cursor_ + 1, size);
        Replace({}, true);
    } else if (e->matches(QKeySequence::Backspace) || e->key() == Qt::Key_Backspace) {
        if (!hasSelectedText()) anchor_ = std::max(cursor_ - 1, 0);
        Replace({}, true);
    } else if (IsTyping(e)) {
        Replace(e->text(), true);
    } else {
        return false;
    }
    return true;
}

void SingleLineEditor::keyPressEvent(QKeyEvent* event) {
    if (HandleEditKey(event))
        event->accept();
    else
        event->ignore(); // the grid and the window see the rest
}

void SingleLineEditor::inputMethodEvent(QInputMethodEvent* event) {
    // Goes through Replace, so composed text takes the place of the selection and can be undone
    // like a keystroke.
    if (!event->commitString().isEmpty()) Replace(event->commitString(), true);
    event->accept();
}

QVariant SingleLineEditor::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled:
        return true;
    // Tells the input method where the cursor is on the widget, so that its window can open beside
    // it.
    case Qt::ImCursorRectangle: {
        QTextLayout layout;
        LayOut(layout, first_, std::max(0, cursor_ - first_));
        const QTextLine line = layout.lineAt(0);
        const qreal x = line.isValid() ? line.cursorToX(cursor_ - first_) : 0;
        const int h = QFontMetrics(font()).height();
        return QRect(TextLeft() + qRound(x), (height() - h) / 2, 1, h);
    }
    case Qt::ImFont:
        return font();
    case Qt::ImCurrentSelection:
        return selectedText();
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void SingleLineEditor::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    MoveCursor(PositionAt(event->position().toPoint().x()), event->modifiers() & Qt::ShiftModifier);
}

void SingleLineEditor::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    const int x = event->position().toPoint().x();
    // dragging past the left edge scrolls back a character at a time
    MoveCursor(x < 0 ? std::min(cursor_, first_) - 1 : PositionAt(x), true);
}

// Extends both ways from the clicked place over word characters and leaves the cursor at the
// word's end. Between two characters that are no word characters both ends stay put, so nothing is
// selected.
void SingleLineEditor::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
    int from = PositionAt(event->position().toPoint().x());
    int to = from;
    const QString& t = text();
    const int size = static_cast<int>(t.size());
    while (from > 0 && IsWordChar(t.at(from - 1)))
        --from;
    while (to < size && IsWordChar(t.at(to)))
        ++to;
    setSelection(from, to - from);
}

} // namespace kvgrid
