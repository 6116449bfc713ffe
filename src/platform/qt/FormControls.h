#pragma once
// Controls of the form library that Qt has no exact match for: the radio group (a framed group of
// radio buttons with one selected item index, or none), the numeric field of up to seven digits
// with its leave event, the read-only sample field that shows two colour values, and the bytes a
// text field was filled from.
#include <QGroupBox>
#include <QLineEdit>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ColorValue.h"

class QButtonGroup;
class QRadioButton;

namespace kvui {

// Tab enters a set of exclusive radio buttons at the checked one (the first when none is), and from
// then on whenever another becomes checked; the arrow keys still move between all of them.
void TabEntersAtChecked(const std::vector<QRadioButton*>& buttons);

class RadioGroup final : public QGroupBox {
    Q_OBJECT
public:
    // Items in UTF-8, laid out top to bottom in the given number of columns.
    RadioGroup(const char* title, const std::vector<const char*>& items, int columns, QWidget* parent);

    // The selected item from 0, or -1 when none is.
    int ItemIndex() const;
    // An index outside the items selects none.
    void SetItemIndex(int index);
    QRadioButton* Button(int index) const;

    // Runs whenever another item becomes the selected one, by the user or by SetItemIndex.
    std::function<void()> onClick;

private:
    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
};

// A field for up to seven digits (blanks stand for empty places). Typing keeps to that; a text the
// program writes (a negative or longer number) is shown as it is and can be shortened. The text is
// read without trailing blanks.
class NumericEdit final : public QLineEdit {
    Q_OBJECT
public:
    explicit NumericEdit(QWidget* parent);
    std::string Text() const;
    void SetText(const std::string& text);

    // Runs when the focus moves from this field to another control of the same window (Tab, Backtab,
    // the mouse, a shortcut), not when a message box or another window takes the focus, and not on
    // Return.
    std::function<void()> onExit;
    // The form's cancel button: the focus moving there runs no onExit, the form is left as it is.
    const QWidget* cancel = nullptr;

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

// A read-only field showing "ABC" in a text colour on a fill colour. Both are kept as the colour
// values they were given (system colours too) and turned into screen colours only for display.
class ColourSample final : public QLineEdit {
    Q_OBJECT
public:
    explicit ColourSample(QWidget* parent);
    TColor FontColour() const { return font_; }
    TColor FillColour() const { return fill_; }
    void SetFontColour(TColor c);
    void SetFillColour(TColor c);

protected:
    void changeEvent(QEvent* event) override;

private:
    void ApplyColours();
    TColor font_ = 0;
    TColor fill_ = clWindow;
};

// The bytes a text field was filled from, as UTF-8 text: taken back as they were while the field still
// shows that text, so that bytes that are no UTF-8 survive a confirmation without an edit.
class KeptBytes {
public:
    void Fill(QLineEdit* field, const std::string& bytes);
    std::string Taken(const QLineEdit* field) const;

private:
    std::string bytes_;
    QString shown_;
};

} // namespace kvui
