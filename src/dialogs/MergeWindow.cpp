/*
 * Builds the block transfer dialog and turns its input into a request in Main() that names a block
 * of one file and a target line in the other. The form has two mirrored halves, one per source
 * file, and SelectSource lets only one of them take input. Activation clears the request and the
 * input. Confirm then passes the selected half to ValidateAndStoreMerge, which writes the request
 * only after its last check has passed; a refusal leaves the dialog open.
 */
#include "dialogs/MergeWindow.h"

#include "dialogs/DialogParts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "dialogs/DialogHost.h"
#include "dialogs/MainWindowState.h"
#include "engine/FuncBox.h"
#include "platform/core/IntParse.h"
#include "platform/qt/FormControls.h"
#include "platform/qt/Guard.h"
#include "platform/qt/PaneLabel.h"
#include "platform/qt/UserInteraction.h"

namespace {

QLabel* Text(QWidget* parent, const char* text, int x, int y, int w) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(x, y, w, 22);
    return l;
}

// A number field of up to seven digits; a blank stands for no digit.
QLineEdit* NumberField(QWidget* parent, const char* name, int x, int y) {
    auto* f = new QLineEdit(parent);
    f->setObjectName(QString::fromLatin1(name));
    // The pattern also matches an empty field, so missing input is caught later by FieldNumber.
    // The field owns the validator and deletes it with itself.
    f->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,7}")), f));
    f->setGeometry(x, y, 64, 22);
    return f;
}

// The field's number: trailing blanks are the mask's empty places; anything else is no number.
std::optional<int32_t> FieldNumber(const std::string& text) {
    // "12  " is cut to "12" and gives 12, while an empty or wholly blank field ends here without a
    // number.
    const size_t end = text.find_last_not_of(' ');
    if (end == std::string::npos) return std::nullopt;
    const std::string digits = text.substr(0, end + 1);
    // A blank before or between digits survives the cut and is refused here: " 12" and "1 2" are
    // not numbers.
    if (digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return intparse::ToInt(digits);
}

} // namespace

TfmMerge::TfmMerge(DialogHost& owner) : kvui::FormBase(owner.HostWidget(), "fmMerge"), owner_(owner) {
    SetFixedClientSize(477, 247);
    // The second half repeats the first 92 pixels lower (98 against 6), and the separator bars at
    // 90 and 182 lie 84 below each half's top. A change to one half's height has to move all of
    // these.
    for (int n = 1; n <= 2; ++n) {
        const int top = n == 1 ? 6 : 98;
        (n == 1 ? lblFile1 : lblFile2) =
            dlgparts::FileNameLabel(this, QStringLiteral("lblFile%1").arg(n), top, 461);
        // Both radio buttons have the form as parent, so Qt treats them as one exclusive group
        // although they stand in different halves.
        auto* rb = new QRadioButton(this);
        rb->setObjectName(QStringLiteral("rb%1").arg(n));
        rb->setGeometry(12, top + 26, 20, 22);
        Text(this, "Einfügen Zeile", 36, top + 26, 96);
        QLineEdit* from = NumberField(this, n == 1 ? "txtFrom1" : "txtFrom2", 134, top + 26);
        Text(this, "bis", 206, top + 26, 24);
        QLineEdit* to = NumberField(this, n == 1 ? "txtTo1" : "txtTo2", 232, top + 26);
        auto* ov = new QCheckBox(QString::fromUtf8("Überschreiben"), this);
        ov->setObjectName(QStringLiteral("chkOv%1").arg(n));
        ov->setGeometry(316, top + 26, 150, 22);
        Text(this, "nach", 36, top + 54, 40);
        QLineEdit* target = NumberField(this, n == 1 ? "txtTarget1" : "txtTarget2", 80, top + 54);
        Text(this, "in der gegenüberliegenden Datei", 152, top + 54, 210);
        auto* del = new QCheckBox(QString::fromUtf8("Versetzen"), this);
        del->setObjectName(QStringLiteral("chkDel%1").arg(n));
        del->setGeometry(372, top + 54, 100, 22);
        // the two halves look alike: a screen reader hears which file each control is for
        const QString file = QStringLiteral("Datei %1: ").arg(n);
        rb->setAccessibleName(file + QStringLiteral("Block aus dieser Datei"));
        from->setAccessibleName(file + QStringLiteral("Einfügen Zeile"));
        to->setAccessibleName(file + QStringLiteral("bis"));
        target->setAccessibleName(file + QStringLiteral("nach Zeile in der gegenüberliegenden Datei"));
        ov->setAccessibleName(file + ov->text());
        del->setAccessibleName(file + del->text());
        (n == 1 ? rb1 : rb2) = rb;
        (n == 1 ? txtFrom1 : txtFrom2) = from;
        (n == 1 ? txtTo1 : txtTo2) = to;
        (n == 1 ? txtTarget1 : txtTarget2) = target;
        (n == 1 ? chkOv1 : chkOv2) = ov;
        (n == 1 ? chkDel1 : chkDel2) = del;
    }
    kvui::TabEntersAtChecked({rb1, rb2});
    for (int y : {90, 182})
        dlgparts::SeparatorBar(this, y, 461);
    // The pointer is taken by reference, so the call fills the form's own member, which the
    // connections below rely on.
    auto button = [this](QPushButton*& b, const char* name, const char* caption, const char* hint, int x) {
        b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromUtf8(hint));
        b->setGeometry(x, 200, 120, 30);
    };
    button(cmdAction, "cmdAction", "Ausführen", "Übertragen der Zeilen wie eingegeben", 38);
    button(cmdActionScan, "cmdActionScan", "&Vergleich",
           "Übertragen der Zeilen wie eingegeben, anschliessend Neuvergleich", 178);
    button(cmdCancel, "cmdCancel", "&Abbruch", "Abbruch; keine Zeilen übertragen", 318);
    cmdAction->setDefault(true);
    // The handlers hang on clicked, which setChecked does not emit, so SelectSource can set the
    // buttons without setting these off.
    connect(rb1, &QRadioButton::clicked, this, kvguard::Guarded([this] { rb1Click(); }));
    connect(rb2, &QRadioButton::clicked, this, kvguard::Guarded([this] { rb2Click(); }));
    connect(cmdAction, &QPushButton::clicked, this, kvguard::Guarded([this] { cmdActionClick(); }));
    connect(cmdActionScan, &QPushButton::clicked, this, kvguard::Guarded([this] { cmdActionScanClick(); }));
    connect(cmdCancel, &QPushButton::clicked, this, kvguard::Guarded([this] { cmdCancelClick(); }));
}

void TfmMerge::FormActivate() {
    ResetMerge();
    lblFile1->setText(QString::fromStdString(owner_.FileLabelOf(Pane::One).Shown()));
    lblFile2->setText(QString::fromStdString(owner_.FileLabelOf(Pane::Two).Shown()));
}

// A first line of 0 means no request, so after this there is nothing to transfer until an input
// has been accepted. File 1 becomes the source again.
void TfmMerge::ResetMerge() {
    MainWindowState& m = Main();
    m.MergeFromLine = m.MergeToLine = m.MergeTargetLine = 0;
    m.MergeSourcePane = 0;
    m.MergeOverwrite = m.MergeMove = 0;
    SelectSource1();
}

// Switches input to the half of the given source, 1 or 2. The numbers of both halves are cleared,
// so line numbers typed for one file can't be taken for the other's.
void TfmMerge::SelectSource(int source) {
    const bool one = source == 1;
    for (QLineEdit* f : {txtFrom1, txtTo1, txtTarget1}) {
        f->setEnabled(one);
        f->clear();
    }
    for (QLineEdit* f : {txtFrom2, txtTo2, txtTarget2}) {
        f->setEnabled(!one);
        f->clear();
    }
    QCheckBox* onBoxes[2] = {one ? chkOv1 : chkOv2, one ? chkDel1 : chkDel2};
    QCheckBox* offBoxes[2] = {one ? chkOv2 : chkOv1, one ? chkDel2 : chkDel1};
    for (QCheckBox* b : onBoxes) {
        b->setEnabled(true);
        b->setChecked(false);
    }
    // These boxes may keep a tick while disabled. It has no effect, because Confirm reads only the
    // selected half, and it is cleared once this half is chosen again.
    for (QCheckBox* b : offBoxes)
        b->setEnabled(false);
    // Qt ignores unchecking the checked button of an exclusive group, but checking the other one
    // releases it. The pair therefore ends up right whichever button was on before.
    rb1->setChecked(one);
    rb2->setChecked(!one);
}

// Returns false in every case, so that a check can show its message and fail in one statement. The
// status returns to ready once the message call is back.
bool TfmMerge::Refuse(const char* message) {
    owner_.ShowStatus(StatusState::Waiting, StatusCode::AnswerMessage);
    kvui::Ui().Message(message, kvui::Icon::Stop, kvui::Buttons::Ok);
    owner_.ShowStatus(StatusState::Ready, StatusCode::Ready);
    return false;
}

// The checks build on each other, so their order matters. A refused input leaves the request
// fields as they were.
bool TfmMerge::ValidateAndStoreMerge(const QCheckBox* overwriteBox, const QCheckBox* moveBox,
                                     const std::string& fromText, const std::string& toText,
                                     const std::string& targetText, int source) {
    const EngineState& e = Engine();
    // Maps 1 to 2 and 2 to 1.
    const int target = 3 - source;
    // The index of the last line counts from 0 while the user's line numbers count from 1, so the
    // sum is both the line count and the highest valid number.
    const int64_t linesS = e.LastLineIndex[PaneOf(source)] + 1;
    const int64_t linesT = e.LastLineIndex[PaneOf(target)] + 1;
    const std::optional<int32_t> from = FieldNumber(fromText);
    // Each field is read only if the one before it held a number. A value in the last one
    // therefore proves all three, and the single test below makes every later dereference valid.
    const std::optional<int32_t> to = from ? FieldNumber(toText) : std::nullopt;
    const std::optional<int32_t> at = to ? FieldNumber(targetText) : std::nullopt;
    if (!at) return Refuse("Nur numerische Werte können akzeptiert werden");
    if (*to < *from) return Refuse("Von-Zeile kann nicht grösser sein als Bis-Zeile");
    // a block from line 0 names no line of the file
    if (*to > linesS || *from < 1) return Refuse("Die eingegebenen Werte befinden sich nicht in der Datei");
    // overwriting from line 0 would write a line that does not exist
    if (*at > linesT || (overwriteBox->isChecked() && *at < 1))
        return Refuse("Die eingegebenen Werte befinden sich nicht in der Ziel-Datei");
    // Moving must leave at least one line in the source. With 10 lines, moving 1 to 10 is refused
    // and 1 to 9 passes; copying all 10 is allowed.
    if (moveBox->isChecked() && linesS <= int64_t{*to} - *from + 1)
        return Refuse("Löschen der ganzen Datei nicht möglich; bitte im Verzeichnis Vergleich durchführen");
    MainWindowState& m = Main();
    m.MergeFromLine = *from;
    m.MergeToLine = *to;
    m.MergeTargetLine = *at;
    // The dialog counts files from 1, the request from 0.
    m.MergeSourcePane = source - 1;
    m.MergeOverwrite = overwriteBox->isChecked() ? 1 : 0;
    m.MergeMove = moveBox->isChecked() ? 1 : 0;
    return true;
}

// Only the half whose radio button is checked is read, and its number goes along as the source.
// The wish to compare again is stored only with a valid request, just before the dialog closes as
// accepted.
void TfmMerge::Confirm(int recompare) {
    const bool ok =
        rb1->isChecked()
            ? ValidateAndStoreMerge(chkOv1, chkDel1, txtFrom1->text().toStdString(),
                                    txtTo1->text().toStdString(), txtTarget1->text().toStdString(), 1)
            : ValidateAndStoreMerge(chkOv2, chkDel2, txtFrom2->text().toStdString(),
                                    txtTo2->text().toStdString(), txtTarget2->text().toStdString(), 2);
    if (!ok) return;
    Main().RecompareAfter = static_cast<Flag>(recompare);
    accept();
}
