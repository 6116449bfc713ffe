#pragma once
// The target directory dialog: the directory into which a pane's file is moved or copied. Left with
// OK, it writes TargetDir for the pane DirDialogPane names; otherwise nothing. The directory OK takes
// is the one highlighted in the list (a single click chooses it), its whole path shown below the list.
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
    // The directory OK takes.
    std::string Chosen() const { return dirLB->Chosen(); }

    kvdirs::DriveList* DriveComboBox1 = nullptr;
    kvdirs::DirectoryList* dirLB = nullptr;
    QLabel* TgtDirLabel = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void FormActivate() override { ShowChosen(); }

private:
    void ShowChosen();
};
