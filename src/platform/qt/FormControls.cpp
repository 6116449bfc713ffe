/*
 * Builds form controls on top of Qt widgets and reports changes through callbacks that the form
 * sets. The radio group maps item indexes to button ids and keeps one button as the Tab stop; the
 * numeric field filters typing through a validator and decides on each loss of focus whether the
 * user really left it. The sample field recomputes its palette from two stored colour values, and
 * the kept bytes pair a field's original content with the text it was shown as.
 */
#include "platform/qt/FormControls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QRadioButton>
#include <QValidator>

#include "platform/qt/Colors.h"

namespace kvui {

RadioGroup::RadioGroup(const char* title, const std::vector<const char*>& items, int columns, QWidget* parent)
    : QGroupBox(QString::fromUtf8(title), parent), group_(new QButtonGroup(this)) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setVerticalSpacing(2);
    // Rounded up, so that the last column takes the shortfall: 5 items in 2 columns give (5 + 1) /
    // 2 = 3 per column, and item 3 lands in row 0 of column 1. The number of columns must be above
    // zero.
    const int perColumn =
        static_cast<int>((items.size() + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns));
    for (size_t i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(items[i]), this);
        group_->addButton(b, static_cast<int>(i));
        grid->addWidget(b, static_cast<int>(i) % perColumn, static_cast<int>(i) / perColumn);
        buttons_.push_back(b);
    }
    // A change toggles two buttons, the old one off and the new one on; only the second counts, so
    // onClick runs once.
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked && onClick) onClick();
    });
    TabEntersAtChecked(buttons_);
}

void TabEntersAtChecked(const std::vector<QRadioButton*>& buttons) {
    // the arrow keys go by the buttons' exclusiveness, not by their focus policy
    auto apply = [buttons] {
        QRadioButton* checked = nullptr;
        for (QRadioButton* b : buttons)
            if (b->isChecked()) checked = b;
        // With none checked the first button stays a Tab stop, or the keyboard could not reach the
        // group.
        if (!checked && !buttons.empty()) checked = buttons.front();
        for (QRadioButton* b : buttons)
            b->setFocusPolicy(b == checked ? Qt::StrongFocus : Qt::ClickFocus);
    };
    for (QRadioButton* b : buttons)
        QObject::connect(b, &QAbstractButton::toggled, b, apply);
    apply();
}

int RadioGroup::ItemIndex() const {
    return group_->checkedId();
}

void RadioGroup::SetItemIndex(int index) {
    if (index >= 0 && index < static_cast<int>(buttons_.size())) {
        buttons_[static_cast<size_t>(index)]->setChecked(true);
        return;
    }
    // an exclusive group never lets its last checked button go
    group_->setExclusive(false);
    // These toggles all report unchecked, so clearing the selection runs no onClick.
    for (QRadioButton* b : buttons_)
        b->setChecked(false);
    group_->setExclusive(true);
}

QRadioButton* RadioGroup::Button(int index) const {
    return buttons_.at(static_cast<size_t>(index));
}

namespace {

// Up to seven digits or blanks; a text the program wrote that is no such text may still be made
// shorter, so that the user can mend it by deleting.
class DigitsValidator final : public QValidator {
public:
    explicit DigitsValidator(QLineEdit* edit) : QValidator(edit) {
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) { last_ = t; });
    }
    State validate(QString& input, int&) const override {
        bool digitsOnly = true, programForm = true;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            const bool digit = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(' ');
            if (!digit) digitsOnly = false;
            if (!digit && !(i == 0 && c == QLatin1Char('-'))) programForm = false;
        }
        // With "-12345" shown, last_ still holds that text while a deletion is checked: "-1234" is
        // shorter and passes as Intermediate, whereas "-123456" is Invalid.
        if (digitsOnly && input.size() <= 7) return Acceptable;
        if (programForm && input.size() < last_.size()) return Intermediate;
        return Invalid;
    }

private:
    QString last_;
};

} // namespace

NumericEdit::NumericEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new DigitsValidator(this));
}

std::string NumericEdit::Text() const {
    QString t = text();
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t.toStdString();
}

void NumericEdit::SetText(const std::string& text) {
    setText(QString::fromStdString(text));
}

void NumericEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        break;
    default:
        return; // a window or a popup took the focus
    }
    // The focus widget is already the new one here; null means that no control of ours took the
    // focus.
    const QWidget* next = QApplication::focusWidget();
    if (!next || next == this || next == cancel || next->window() != window()) return;
    if (onExit) onExit();
}

ColourSample::ColourSample(QWidget* parent) : QLineEdit(QStringLiteral("ABC"), parent) {
    setReadOnly(true);
    ApplyColours();
}

void ColourSample::SetFontColour(TColor c) {
    font_ = c;
    ApplyColours();
}

void ColourSample::SetFillColour(TColor c) {
    fill_ = c;
    ApplyColours();
}

void ColourSample::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // Reacting to PaletteChange instead would loop, since ApplyColours sets the palette itself.
    if (event->type() == QEvent::ApplicationPaletteChange) ApplyColours();
}

void ColourSample::ApplyColours() {
    // System colours are looked up in the application's palette, because the field's own already
    // holds the sample's colours.
    const QPalette base = QApplication::palette();
    QPalette p = palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Text, kvcolor::ToQColor(font_, base));
        p.setColor(g, QPalette::Base, kvcolor::ToQColor(fill_, base));
    }
    setPalette(p);
}

void KeptBytes::Fill(QLineEdit* field, const std::string& bytes) {
    bytes_ = bytes;
    shown_ = QString::fromUtf8(bytes);
    field->setText(shown_);
}

// An untouched field with the lone byte 0xE9 shows a replacement character yet gives 0xE9 back;
// after an edit the whole text is encoded anew.
std::string KeptBytes::Taken(const QLineEdit* field) const {
    const QString text = field->text();
    return text == shown_ ? bytes_ : text.toUtf8().toStdString();
}

} // namespace kvui
