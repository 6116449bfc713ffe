/*
 * Lets the user pick a target directory from a drive box and a directory list that are kept in
 * step through their callbacks. A change in either list runs a handler here, and the drive index
 * lives in the engine state, outside the dialog. Only OK writes the chosen directory to the
 * engine; Cancel leaves TargetDir as it was.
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
    SetFixedClientSize(300, 300);
    DriveComboBox1 = new kvdirs::DriveList(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->setGeometry(12, 12, 276, 24);
    dirLB = new kvdirs::DirectoryList(this);
    dirLB->setObjectName(QStringLiteral("dirLB"));
    dirLB->setGeometry(12, 44, 276, 200);
    TgtDirLabel = new QLabel(this);
    TgtDirLabel->setObjectName(QStringLiteral("TgtDirLabel"));
    // Plain text keeps a directory name that contains markup characters from being rendered as
    // rich text.
    TgtDirLabel->setTextFormat(Qt::PlainText);
    TgtDirLabel->setVisible(false);
    QStyle* style = QApplication::style();
    cmdOK = new QPushButton(style->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(12, 258, 130, 28);
    cmdOK->setAutoDefault(false);
    cmdOK->setDefault(true);
    cmdCancel =
        new QPushButton(style->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("&Abbruch"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(158, 258, 130, 28);
    // With auto-default off, focus on this button does not take Enter away from OK.
    cmdCancel->setAutoDefault(false);

    DriveComboBox1->onDropDown = [this] { DriveComboBox1DropDown(); };
    DriveComboBox1->onChange = [this] { DriveComboBox1Change(); };
    dirLB->onChange = [this] { dirLBChange(); };
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });

    // Comes after the callbacks are set, so a change reported from here on finds its handler.
    dirLB->StartAt(fileaccess::CurrentDirectory());
}

void TfmTgtDir::DriveComboBox1DropDown() {
    kvdirs::KeepDriveIndex(*DriveComboBox1, Engine().TgtDirDriveIndex);
}

void TfmTgtDir::DriveComboBox1Change() {
    kvdirs::ChangeDrive(*DriveComboBox1, *dirLB, Engine().TgtDirDriveIndex);
}

void TfmTgtDir::dirLBChange() {
    // Decoded for display only; cmdOKClick stores what Directory() returns, undecoded.
    TgtDirLabel->setText(QFile::decodeName(dirLB->Directory().c_str()));
    DriveComboBox1->ShowVolumeOf(dirLB->Directory());
}

void TfmTgtDir::cmdOKClick() {
    EngineState& e = Engine();
    // Any pane value other than 2 selects entry 1, so 0 also writes TargetDir[1].
    e.TargetDir[e.DirDialogPane == 2 ? 2 : 1] = dirLB->Directory();
    accept();
}
