#pragma once
// The target directory dialog: the directory into which a pane's file is moved or copied. Left with
// OK, it writes TargetDir for the pane DirDialogPane names; otherwise nothing.
#include "dialogs/DirLists.h"
#include "platform/qt/FormBase.h"

class QLabel;
class QPushButton;

class TfmTgtDir final : public kvui::FormBase {
    Q_OBJECT
public:
    explicit TfmTgtDir(QWidget* owner);

    void DriveComboBox1DropDown();
    void DriveComboBox1Change();
    void dirLBChange();
    void cmdOKClick();

    kvdirs::DriveList* DriveComboBox1 = nullptr;
    kvdirs::DirectoryList* dirLB = nullptr;
    QLabel* TgtDirLabel = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
