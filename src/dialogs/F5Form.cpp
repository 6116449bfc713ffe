/*
 * Lets the user type a target row for each pane and scrolls both grids there on OK. Activation
 * switches synchronised scrolling off and fills the fields of loaded panes with the current top
 * row. OK turns both entries into valid rows through RowOfEntry and hands them to the grids, while
 * cancelling leaves the grids alone. The guard in still_ has to last until the form closes, so
 * that setting one grid's row does not carry the other along.
 */
#include "dialogs/F5Form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/EngineState.h"
#include "engine/Pane.h"
#include "platform/core/IntParse.h"
#include "platform/qt/GridView.h"
#include "platform/qt/Guard.h"

namespace {

// The loaded flag is read from the directory or the file page, whichever is shown, so that it
// belongs to the same page as the grid that gridOf_ gives.
Flag PaneHoldsData(int pane) {
    const EngineState& e = Engine();
    return e.DirPageActive != 0 ? e.Dir.DirLoaded[PaneOf(pane)] : e.FileLoaded[PaneOf(pane)];
}

} // namespace

TfmF5::TfmF5(QWidget* owner, std::function<kvgrid::GridView*(int pane)> gridOf)
    : FormBase(owner, "fmF5"), gridOf_(std::move(gridOf)) {
    setWindowTitle(QStringLiteral("Gehe zu Zeile"));
    // no system menu: the title bar has no buttons
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    lbl1 = new QLabel(QStringLiteral("Datei 1 - Gehe Zu Zeile"), this);
    lbl2 = new QLabel(QStringLiteral("Datei 2 - Gehe Zu Zeile"), this);
    txtGoTo1 = new QLineEdit(this);
    txtGoTo2 = new QLineEdit(this);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnCancel = new QPushButton(QStringLiteral("&Abbruch"), this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl2->setObjectName(QStringLiteral("lbl2"));
    txtGoTo1->setObjectName(QStringLiteral("txtGoTo1"));
    txtGoTo2->setObjectName(QStringLiteral("txtGoTo2"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QLabel* l : {lbl1, lbl2})
        l->setTextFormat(Qt::PlainText);
    lbl1->setBuddy(txtGoTo1);
    lbl2->setBuddy(txtGoTo2);
    txtGoTo1->setEnabled(false);
    txtGoTo2->setEnabled(false);
    btnOK->setDefault(true);
    btnCancel->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->addWidget(lbl1, 0, 0);
    fields->addWidget(txtGoTo1, 0, 1);
    fields->addWidget(lbl2, 1, 0);
    fields->addWidget(txtGoTo2, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addStretch(1);
    column->addLayout(buttons);
    SetFixedClientSize(300, 120);

    connect(btnOK, &QPushButton::clicked, this, kvguard::Guarded([this] { btnOKClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, kvguard::Guarded([this] { btnCancelClick(); }));
}

void TfmF5::FormActivate() {
    // once per showing: a second activation must not save the switched-off setting as the user's
    if (still_) return;
    still_.emplace();
    const PerPane<QLineEdit*> edits{{txtGoTo1, txtGoTo2}};
    for (int pane = 1; pane <= 2; ++pane) {
        if (PaneHoldsData(pane) != 1) continue;
        edits[PaneOf(pane)]->setEnabled(true);
        edits[PaneOf(pane)]->setText(QString::number(gridOf_(pane)->State().TopRow()));
    }
}

// An entry that parses as a 32-bit number is used directly. Otherwise a plain run of digits, after
// leading blanks and one optional plus sign, counts as too large. In a grid of 500 rows
// "99999999999" gives 500, while "abc" and "-7" both give 1.
int64_t TfmF5::RowOfEntry(const QString& text, int64_t rows) {
    const std::string s = text.toStdString();
    int64_t n = 1;
    if (const std::optional<int32_t> v = intparse::ToInt(s)) {
        n = *v;
    } else {
        // a row number too large to hold still asks for a row beyond the last one
        size_t i = s.find_first_not_of(' ');
        if (i != std::string::npos && s[i] == '+') ++i;
        const bool digits = i < s.size() && s.find_first_not_of("0123456789", i) == std::string::npos;
        if (digits) n = rows;
    }
    // With no rows at all the upper bound is raised to 1, so the result never drops to 0.
    if (n < 1) return 1;
    return std::min(n, std::max<int64_t>(rows, 1));
}

void TfmF5::btnOKClick() {
    const PerPane<QLineEdit*> edits{{txtGoTo1, txtGoTo2}};
    // Both panes are scrolled, even one whose field stayed disabled: its empty text gives row 1.
    // gridOf_ therefore has to return a grid for either pane.
    for (int pane = 1; pane <= 2; ++pane) {
        kvgrid::GridView* grid = gridOf_(pane);
        grid->SetTopRow(RowOfEntry(edits[PaneOf(pane)]->text(), grid->State().Rows()));
    }
    txtGoTo1->setEnabled(false);
    txtGoTo2->setEnabled(false);
    accept();
}

void TfmF5::btnCancelClick() {
    txtGoTo1->setEnabled(false);
    txtGoTo2->setEnabled(false);
    reject();
}

void TfmF5::FormClose() {
    still_.reset();
}

void TfmF5::keyPressEvent(QKeyEvent* event) {
    // Plain Esc takes the same path as the button, which also disables the fields; with a modifier
    // held the key goes to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        kvguard::Run([this] { btnCancelClick(); });
        return;
    }
    FormBase::keyPressEvent(event);
}
