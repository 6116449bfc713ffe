#pragma once
// The grid's in-place editor: one line of text with a cursor and a selection, typing, the usual
// editing and moving keys, the clipboard, the mouse and its own undo. Unlike a line edit it lays out
// only the characters that can be seen (from the first visible one to the right edge), so opening it
// on a line of a million characters costs what a short line costs. The text has no length limit.
// Lines hold no line breaks: pasted CR and LF become spaces.
//
// The text can also be given lazily, as its length and a reader of slices: the editor then reads only
// what it shows, and takes the whole text at the first edit or the first call of text().
#include <QBasicTimer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QTextLayout;

namespace kvgrid {

class SingleLineEditor : public QWidget {
    Q_OBJECT
public:
    explicit SingleLineEditor(QWidget* parent = nullptr);
    ~SingleLineEditor() override;

    // Replaces the text without a textEdited signal; the cursor goes to the end, the undo is cleared.
    void setText(const QString& text);
    // The same for a text that is read when it is needed: length() characters, slice(from, count) of them.
    void setLazyText(std::function<int()> length, std::function<QString(int from, int count)> slice);
    const QString& text() const;
    // The length of the text, without reading a lazy text.
    int textLength() const { return Size(); }
    // Characters from on, without reading more of a lazy text than they are.
    QString textSlice(int from, int count) const { return Slice(from, count); }

    int cursorPosition() const { return cursor_; }
    void setCursorPosition(int pos);
    // Selects from start on; the cursor stands at the end of the selection, which is scrolled into view.
    void setSelection(int start, int length);
    void selectAll();
    void deselect();
    bool hasSelectedText() const { return anchor_ != cursor_; }
    QString selectedText() const;
    int selectionStart() const { return hasSelectedText() ? std::min(anchor_, cursor_) : -1; }
    void home(bool mark);
    void end(bool mark);
    // Puts text in place of the selection, as typing does, but without a textEdited signal.
    void insert(const QString& text);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    // Only edits by the user: typing, deleting, cut, paste and undo.
    void textEdited(const QString& text);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    struct Edit {
        int pos;
        QString removed;
        QString inserted;
    };

    int Size() const;
    QString Slice(int from, int count) const;
    // How many characters from first_ on can be seen at most, with room to spare.
    int Capacity() const;
    // Lays out count characters from `from` on; the layout's positions are relative to `from`.
    void LayOut(QTextLayout& layout, int from, int count) const;
    int TextLeft() const;
    int TextWidth() const;
    // The character position under a viewport x.
    int PositionAt(int x) const;
    void MoveCursor(int pos, bool mark);
    // Replaces the selection by text; a user edit is recorded for undo and signalled.
    void Replace(const QString& text, bool byUser);
    void Apply(int pos, int removeLength, const QString& text);
    void Undo();
    void Redo();
    bool HandleEditKey(QKeyEvent* event);
    int WordStartBefore(int pos) const;
    int NextWordStart(int pos) const;
    void ScrollToCursor();
    void RestartBlink();
    void Changed();

    mutable QString text_;
    // while set, the text is not read yet
    mutable std::function<int()> lazyLength_;
    mutable std::function<QString(int, int)> lazySlice_;
    int cursor_ = 0;
    int anchor_ = 0;
    int first_ = 0; // the first visible character
    std::vector<Edit> undo_;
    std::vector<Edit> redo_;
    QBasicTimer blink_;
    bool cursorShown_ = true;
};

} // namespace kvgrid
