/*
 * Lets the user pick a directory through a drive list and a directory list and stores the choice
 * in the engine state when OK is pressed. A change of drive is passed on to the directory list,
 * and a change in that list goes back to the drive list and to the label with the chosen path. The
 * label and OK both ask Chosen, so what is shown is what is stored. The drive index lives in the
 * engine state and so outlasts the dialog.
 */
#include "dialogs/TgtDirDlg.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "engine/EngineState.h"
#include "platform/core/FileAccess.h"

TfmTgtDir::TfmTgtDir(QWidget* owner) : FormBase(owner, "fmTgtDir") {
    SetFixedClientSize(300, 344);
    DriveComboBox1 = new kvdirs::DriveList(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->setGeometry(12, 12, 276, 24);
    dirLB = new kvdirs::DirectoryList(this);
    dirLB->setObjectName(QStringLiteral("dirLB"));
    dirLB->setGeometry(12, 44, 276, 200);
    dirLB->setAccessibleName(QStringLiteral("Verzeichnisse"));
    TgtDirLabel = new QLabel(this);
    TgtDirLabel->setObjectName(QStringLiteral("TgtDirLabel"));
    TgtDirLabel->setTextFormat(Qt::PlainText);
    TgtDirLabel->setWordWrap(true);
    TgtDirLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TgtDirLabel->setGeometry(12, 250, 276, 44);
    QStyle* style = QApplication::style();
    cmdOK = new QPushButton(style->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(12, 302, 130, 28);
    // The auto-default is off for both buttons, so OK stays the default even while the focus is on
    // "&Abbruch".
    cmdOK->setAutoDefault(false);
    cmdOK->setDefault(true);
    cmdCancel =
        new QPushButton(style->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("&Abbruch"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(158, 302, 130, 28);
    cmdCancel->setAutoDefault(false);

    DriveComboBox1->onDropDown = [this] { DriveComboBox1DropDown(); };
    DriveComboBox1->onChange = [this] { DriveComboBox1Change(); };
    dirLB->onChange = [this] { dirLBChange(); };
    dirLB->onChosen = [this] { ShowChosen(); };
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });

    // Comes after the handlers are connected, so that a change reported while the list moves to
    // the current directory reaches the label and the drive list.
    dirLB->StartAt(fileaccess::CurrentDirectory());
}

void TfmTgtDir::DriveComboBox1DropDown() {
    kvdirs::KeepDriveIndex(*DriveComboBox1, Engine().TgtDirDriveIndex);
}

void TfmTgtDir::DriveComboBox1Change() {
    kvdirs::ChangeDrive(*DriveComboBox1, *dirLB, Engine().TgtDirDriveIndex);
}

// The drive list follows the directory that is open, whereas the label shows the one chosen in it;
// the two may differ.
void TfmTgtDir::dirLBChange() {
    ShowChosen();
    DriveComboBox1->ShowVolumeOf(dirLB->Directory());
}

void TfmTgtDir::ShowChosen() {
    const QString path = QFile::decodeName(Chosen().c_str());
    // a long path wraps after its separators rather than being cut
    QString wrapped = path;
    // The zero-width space lets the label break the line there without showing a character. The
    // tooltip below gets the path without these marks.
    wrapped.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    TgtDirLabel->setText(wrapped);
    TgtDirLabel->setToolTip(path);
}

// The pane is looked up at the moment of the click, so DirDialogPane has to be set by then and
// stay unchanged while the dialog is open.
void TfmTgtDir::cmdOKClick() {
    EngineState& e = Engine();
    e.TargetDir[PaneOf(e.DirDialogPane)] = Chosen();
    accept();
}
