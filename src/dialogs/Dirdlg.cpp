/*
 * Lets the user pick a directory, a file mask and search criteria for one pane. The directory list
 * leads: whenever its directory changes, the path labels and the drive list follow, and a chosen
 * drive acts by moving the directory list. Activation loads the mask and criteria from the
 * engine's options, and OK writes them back together with the directory. The drive index to fall
 * back on is kept in the engine state between the opening of the drive list and the choice.
 */
#include "dialogs/Dirdlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "dialogs/MainWindowState.h"
#include "engine/EngineState.h"
#include "platform/core/FileAccess.h"
#include "platform/qt/Help.h"

namespace {

// Plain text matters for the labels that show a path: a directory name containing markup
// characters appears as it is.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, QRect at) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(at);
    return l;
}

// The tick set here lasts only until FormActivate loads the options.
QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* text, int top) {
    auto* c = new QCheckBox(QString::fromUtf8(text), parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(true);
    c->setGeometry(16, top, 200, 22);
    return c;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, QStyle::StandardPixmap icon,
                        int left) {
    auto* b = new QPushButton(QApplication::style()->standardIcon(icon), QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // then take Enter away from OK.
    b->setAutoDefault(false);
    b->setGeometry(left, 292, 100, 28);
    return b;
}

} // namespace

TfmDirSel::TfmDirSel(QWidget* owner) : FormBase(owner, "fmDirSel") {
    SetFixedClientSize(450, 332);
    lblSrchMask = MakeLabel(this, "lblSrchMask", "Such-Maske", {16, 10, 180, 18});
    edtMask = new QLineEdit(QStringLiteral("*.*"), this);
    edtMask->setObjectName(QStringLiteral("edtMask"));
    edtMask->setGeometry(16, 30, 190, 24);
    lblSrchCrit = MakeLabel(this, "lblSrchCrit", "Such-Kriterien", {16, 70, 180, 18});
    chkSubDir = MakeCheck(this, "chkSubDir", "Unterverzeichnissen", 92);
    chkReadOnly = MakeCheck(this, "chkReadOnly", "Schreibgeschützten Dateien", 118);
    chkHidden = MakeCheck(this, "chkHidden", "Versteckten Dateien", 144);
    chkSysFiles = MakeCheck(this, "chkSysFiles", "System-Dateien", 170);

    DrivesLabel = MakeLabel(this, "DrivesLabel", "Laufwerk", {226, 10, 200, 18});
    DriveComboBox = new kvdirs::DriveList(this);
    DriveComboBox->setObjectName(QStringLiteral("DriveComboBox"));
    DriveComboBox->setGeometry(226, 30, 208, 24);
    DirectoriesLabel = MakeLabel(this, "DirectoriesLabel", "Verzeichnisse", {226, 62, 200, 18});
    DirectoryListBox = new kvdirs::DirectoryList(this);
    DirectoryListBox->setObjectName(QStringLiteral("DirectoryListBox"));
    DirectoryListBox->setGeometry(226, 82, 208, 168);
    // each field is spoken by the label above it
    lblSrchMask->setBuddy(edtMask);
    DrivesLabel->setBuddy(DriveComboBox);
    DirectoriesLabel->setBuddy(DirectoryListBox);
    DirectoryListBox->setAccessibleName(DirectoriesLabel->text()); // a list takes no name from its label
    // Never visible; it only carries the text of the current directory.
    DirLabel = MakeLabel(this, "DirLabel", "", {0, 0, 0, 0});
    DirLabel->setVisible(false);
    Label1 = MakeLabel(this, "Label1", "Anzeigen von:", {16, 260, 90, 20});
    lblShowDir = MakeLabel(this, "lblShowDir", "", {108, 260, 326, 20});

    OkBitBtn = MakeButton(this, "OkBitBtn", "&OK", QStyle::SP_DialogOkButton, 16);
    OkBitBtn->setDefault(true);
    CancelBitBtn = MakeButton(this, "CancelBitBtn", "&Abbruch", QStyle::SP_DialogCancelButton, 175);
    HelpBitBtn = MakeButton(this, "HelpBitBtn", "&Hilfe", QStyle::SP_MessageBoxQuestion, 334);

    // The callbacks must be in place before StartAt below, whose first fill reports through
    // onChange.
    DriveComboBox->onDropDown = [this] { DriveComboBoxDropDown(); };
    DriveComboBox->onChange = [this] { DriveComboBoxChange(); };
    DirectoryListBox->onChange = [this] { DirectoryListBoxChange(); };
    connect(OkBitBtn, &QPushButton::clicked, this, [this] { OkBitBtnClick(); });
    connect(CancelBitBtn, &QPushButton::clicked, this, [this] { reject(); });
    connect(HelpBitBtn, &QPushButton::clicked, this, [this] { HelpBitBtnClick(); });

    // This first fill also sets the path labels and selects the drive, by way of
    // DirectoryListBoxChange. If the current directory cannot be read, the list starts at the
    // root.
    DirectoryListBox->StartAt(fileaccess::CurrentDirectory());
}

// Runs at each activation and discards mask and criteria changes that were not confirmed with OK.
// The directory is not reset, so the list stays where the user left it.
void TfmDirSel::FormActivate() {
    // pane 1's mask and criteria, whichever pane the dialog is for
    const Options& o = Engine().Opt;
    mask_.Fill(edtMask, o.DirMask[Pane::One]);
    chkSubDir->setChecked(o.IncludeSubfolders[Pane::One] == 1);
    chkReadOnly->setChecked(o.IncludeReadOnly[Pane::One] == 1);
    chkHidden->setChecked(o.IncludeHidden[Pane::One] == 1);
    chkSysFiles->setChecked(o.IncludeSystem[Pane::One] == 1);
    // Only the first activation moves the focus to the mask; later ones leave it where it was.
    if (!shownBefore_) {
        shownBefore_ = true;
        edtMask->setFocus(Qt::OtherFocusReason);
    }
}

// Remembers the entry selected before the choice, for DriveComboBoxChange to restore if the new
// drive's root cannot be read.
void TfmDirSel::DriveComboBoxDropDown() {
    kvdirs::KeepDriveIndex(*DriveComboBox, Engine().DirSelDriveIndex);
}

// On success the labels are updated from within this call, since moving the directory list runs
// DirectoryListBoxChange. On failure the directory list has not moved and its labels still hold.
void TfmDirSel::DriveComboBoxChange() {
    kvdirs::ChangeDrive(*DriveComboBox, *DirectoryListBox, Engine().DirSelDriveIndex);
}

void TfmDirSel::DirectoryListBoxChange() {
    const QString shown = QFile::decodeName(DirectoryListBox->Directory().c_str());
    DirLabel->setText(shown);
    lblShowDir->setText(shown);
    // Entering a directory may cross into another mounted volume, so the drive is worked out anew
    // each time. The selection is made without signals and so does not come back as a drive
    // change.
    DriveComboBox->ShowVolumeOf(DirectoryListBox->Directory());
}

void TfmDirSel::OkBitBtnClick() {
    EngineState& e = Engine();
    Options& o = e.Opt;
    // Any value other than 2 means pane 1, which keeps the pane index valid.
    const int p = e.DirDialogPane == 2 ? 2 : 1;
    o.IncludeSubfolders[PaneOf(p)] = chkSubDir->isChecked() ? 1 : 0;
    o.IncludeReadOnly[PaneOf(p)] = chkReadOnly->isChecked() ? 1 : 0;
    o.IncludeHidden[PaneOf(p)] = chkHidden->isChecked() ? 1 : 0;
    o.IncludeSystem[PaneOf(p)] = chkSysFiles->isChecked() ? 1 : 0;
    // This is the directory opened in the list, not the one merely highlighted: a sub-directory
    // has to be entered by double click or Enter before OK takes it.
    e.DirPath[PaneOf(p)] = DirectoryListBox->Directory();
    o.DirMask[PaneOf(p)] = mask_.Taken(edtMask);
    accept();
}

void TfmDirSel::HelpBitBtnClick() {
    kvui::ShowHelp(Main().HelpFile, 7);
}
