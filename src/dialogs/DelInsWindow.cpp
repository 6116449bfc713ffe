/*
 * Builds the form once with fixed positions, two rows of check box, count and text for each of the
 * two files, and refits it at each activation for inserting or deleting. Activation first empties
 * the request in the main window's variables and then shows the rows that apply. Either action
 * button goes through Confirm, which copies the ticked rows into those variables and closes with
 * accept; the two buttons differ only in the recompare flag. Cancelling writes nothing, so the
 * emptied request stays. The clicked line is not stored here but read from the owner's grid
 * whenever it is needed.
 */
#include "dialogs/DelInsWindow.h"

#include "dialogs/DialogParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "dialogs/DialogHost.h"
#include "dialogs/MainWindowState.h"
#include "engine/FuncBox.h"
#include "platform/qt/GridView.h"
#include "platform/qt/Guard.h"
#include "platform/qt/PaneLabel.h"
#include "platform/qt/UserInteraction.h"

// Rows lie 28 pixels apart below a start of 32 for file 1 and 122 for file 2, so the second row of
// file 2 is at 122 + 28 = 150. Texts, captions and visibility are not final here; FormActivate
// sets them for the mode.
TfmInsDelWindow::TfmInsDelWindow(DialogHost& owner)
    : kvui::FormBase(owner.HostWidget(), "fmInsDelWindow"), owner_(owner) {
    SetFixedClientSize(476, 249);
    lblFile1 = dlgparts::FileNameLabel(this, QStringLiteral("lblFile1"), 8, 460);
    lblFile2 = dlgparts::FileNameLabel(this, QStringLiteral("lblFile2"), 98, 460);
    QStringList counts;
    // The entries must run from 1 without a gap: the collecting methods take the count as the
    // current index + 1, so index 0 means one line and index 127 means 128.
    for (int i = 1; i <= 128; ++i)
        counts << QString::number(i);
    for (const Pane pane : kPanes) {
        const int n = Number(pane);
        const int top = n == 1 ? 32 : 122;
        for (int row = 1; row <= 2; ++row) {
            const int y = top + (row - 1) * 28;
            const QString suffix = QStringLiteral("File%1Line%2").arg(n).arg(row);
            auto* chk = new QCheckBox(this);
            chk->setObjectName(QStringLiteral("chk") + suffix);
            chk->setGeometry(24, y, 90, 22);
            auto* cmb = new QComboBox(this);
            cmb->setObjectName(QStringLiteral("cmb") + suffix);
            cmb->addItems(counts);
            cmb->setEditable(false);
            cmb->setMaxVisibleItems(10);
            cmb->setGeometry(120, y, 64, 22);
            auto* text = new QLabel(this);
            text->setObjectName(QStringLiteral("lblFile%1Text%2").arg(n).arg(row));
            text->setTextFormat(Qt::PlainText);
            text->setGeometry(194, y, 270, 22);
            // the count is spoken by the text beside it (a combo box's own name is its entry)
            text->setBuddy(cmb);
            (row == 1 ? chkLine1 : chkLine2)[pane] = chk;
            (row == 1 ? cmbLine1 : cmbLine2)[pane] = cmb;
            (row == 1 ? lblText1 : lblText2)[pane] = text;
        }
    }
    dlgparts::SeparatorBar(this, 90, 460);
    dlgparts::SeparatorBar(this, 182, 460);
    // The button pointer is taken by reference because the lambda creates the button and stores it
    // in the member passed in.
    auto button = [this](QPushButton*& b, const char* name, const char* caption, int x) {
        b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, 200, 120, 30);
    };
    button(cmdAction, "cmdAction", "Einfügen", 38);
    button(cmdActionScan, "cmdActionScan", "&Vergleich", 178);
    button(cmdCancel, "cmdCancel", "&Abbruch", 318);
    // Enter therefore carries out the request without a new comparison.
    cmdAction->setDefault(true);
    connect(cmdAction, &QPushButton::clicked, this, kvguard::Guarded([this] { cmdActionClick(); }));
    connect(cmdActionScan, &QPushButton::clicked, this, kvguard::Guarded([this] { cmdActionScanClick(); }));
    connect(cmdCancel, &QPushButton::clicked, this, kvguard::Guarded([this] { cmdCancelClick(); }));
}

int64_t TfmInsDelWindow::ClickedLine(Pane pane) const {
    return owner_.FileGridOf(pane).State().CurrentDataRow();
}

// LastLineIndex counts from 0, so the number of lines is one more. With a last index of 9 the file
// has 10 lines: a count of 9 gives true, a count of 10 gives false.
bool TfmInsDelWindow::CountBelowLineCount(int64_t count, Pane pane) {
    return count < Engine().LastLineIndex[pane] + 1;
}

// A zero count stands for nothing requested. The collecting methods write only the ticked rows and
// rely on this reset for the others; without it, values of an earlier request would remain.
void TfmInsDelWindow::ClearInsDelRequest() {
    MainWindowState& m = Main();
    m.InsertBefore = m.InsertAfter = m.InsertRow = m.DeleteCount = m.DeleteRow = {};
    m.RecompareAfter = 0;
}

// Sets one file's two rows back to unticked and a count of 1, then shows those that apply: both
// for inserting, the upper one for deleting, none when the file is not loaded.
void TfmInsDelWindow::ShowFileRows(Pane pane, bool loaded, bool insert) {
    const Pane n = pane;
    const QString r = QString::number(ClickedLine(pane));
    // The pane values serve here as row numbers: One is the upper row, Two the lower. The file
    // itself is n.
    for (const Pane row : kPanes) {
        QCheckBox* chk = (row == Pane::One ? chkLine1 : chkLine2)[n];
        QComboBox* cmb = (row == Pane::One ? cmbLine1 : cmbLine2)[n];
        QLabel* text = (row == Pane::One ? lblText1 : lblText2)[n];
        const bool shown = loaded && (insert || row == Pane::One);
        // Hidden rows are reset as well. The collecting methods look at the tick and not at the
        // visibility, so a tick left on a hidden row would enter the request.
        chk->setChecked(false);
        cmb->setCurrentIndex(0);
        chk->setVisible(shown);
        cmb->setVisible(shown);
        text->setVisible(shown);
        if (!shown) continue;
        const QString action = QString::fromUtf8(insert ? "Einfügen" : "Löschen");
        chk->setText(action);
        if (!insert)
            text->setText(QStringLiteral("Zeilen nach angeklickter Zeile (inklusive) ") + r);
        else if (row == Pane::One)
            text->setText(QStringLiteral("Zeilen bevor angeklickte Zeile ") + r);
        else
            text->setText(QStringLiteral("Zeilen nach angeklickter Zeile ") + r);
        // a screen reader hears which file and which lines the box and the count are for
        const QString file = QStringLiteral("Datei %1: ").arg(Number(pane));
        chk->setAccessibleName(action + QStringLiteral(" in ") + file + text->text());
        text->setAccessibleName(file + text->text());
    }
}

// The mode is read from the main window's variables, so InsDelMode must be set before the dialog
// is activated; Confirm reads it again to choose what to collect.
void TfmInsDelWindow::FormActivate() {
    const EngineState& e = Engine();
    ClearInsDelRequest();
    const bool insert = Main().InsDelMode == LineRequest::Insert;
    if (insert) {
        cmdAction->setText(QString::fromUtf8("Einfügen"));
        cmdAction->setToolTip(QString::fromUtf8("Einfügen der Zeilen wie eingegeben"));
        cmdActionScan->setToolTip(
            QString::fromUtf8("Einfügen der Zeilen wie eingegeben, anschliessend Neuvergleich"));
        cmdCancel->setToolTip(QString::fromUtf8("Abbruch; keine Zeilen einfügen"));
    } else {
        cmdAction->setText(QString::fromUtf8("Löschen"));
        cmdAction->setToolTip(QString::fromUtf8("Löschen der Zeilen wie eingegeben"));
        cmdActionScan->setToolTip(
            QString::fromUtf8("Löschen der Zeilen wie eingegeben, anschliessend Neuvergleich"));
        cmdCancel->setToolTip(QString::fromUtf8("Abbruch; keine Zeilen löschen"));
    }
    for (const Pane pane : kPanes)
        ShowFileRows(pane, e.FileLoaded[pane] == 1, insert);
    lblFile1->setText(QString::fromStdString(owner_.FileLabelOf(Pane::One).Shown()));
    lblFile2->setText(QString::fromStdString(owner_.FileLabelOf(Pane::Two).Shown()));
}

void TfmInsDelWindow::CollectInsertRequest() {
    MainWindowState& m = Main();
    for (const Pane n : kPanes) {
        if (chkLine1[n]->isChecked()) {
            m.InsertBefore[n] = cmbLine1[n]->currentIndex() + 1;
            m.InsertRow[n] = ClickedLine(n);
        }
        if (chkLine2[n]->isChecked()) {
            m.InsertAfter[n] = cmbLine2[n]->currentIndex() + 1;
            m.InsertRow[n] = ClickedLine(n);
        }
    }
}

void TfmInsDelWindow::CollectDeleteRequest() {
    MainWindowState& m = Main();
    for (const Pane n : kPanes) {
        if (!chkLine1[n]->isChecked()) continue;
        m.DeleteCount[n] = cmbLine1[n]->currentIndex() + 1;
        m.DeleteRow[n] = ClickedLine(n);
    }
}

void TfmInsDelWindow::Confirm(int recompare) {
    MainWindowState& m = Main();
    if (m.InsDelMode == LineRequest::Insert) {
        CollectInsertRequest();
    } else {
        for (const Pane n : kPanes) {
            if (chkLine1[n]->isChecked() && ClickedLine(n) == 1 &&
                !CountBelowLineCount(cmbLine1[n]->currentIndex() + 1, n)) {
                kvui::Ui().Message(
                    "Löschen der ganzen Datei nicht möglich; bitte im Verzeichnis Vergleich durchführen",
                    kvui::Icon::Stop, kvui::Buttons::Ok);
                return;
            }
        }
        CollectDeleteRequest();
    }
    m.RecompareAfter = static_cast<Flag>(recompare);
    accept();
}
