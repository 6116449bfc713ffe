#pragma once
// The directory selection dialog: the directory to list in a pane, with the pane's wildcard mask and
// its four search criteria. It always starts from pane 1's mask and criteria, whichever pane it is
// shown for, and writes its result for the pane DirDialogPane names only when left with OK.
#include "dialogs/DirLists.h"
#include "platform/qt/FormBase.h"
#include "platform/qt/FormControls.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfmDirSel final : public kvui::FormBase {
    Q_OBJECT
public:
    explicit TfmDirSel(QWidget* owner);

    void DriveComboBoxDropDown();
    void DriveComboBoxChange();
    void DirectoryListBoxChange();
    void OkBitBtnClick();
    void HelpBitBtnClick();

    QLabel* lblSrchMask = nullptr;
    QLineEdit* edtMask = nullptr;
    QLabel* lblSrchCrit = nullptr;
    QCheckBox* chkSubDir = nullptr;
    QCheckBox* chkReadOnly = nullptr;
    QCheckBox* chkHidden = nullptr;
    QCheckBox* chkSysFiles = nullptr;
    QLabel* DrivesLabel = nullptr;
    kvdirs::DriveList* DriveComboBox = nullptr;
    QLabel* DirectoriesLabel = nullptr;
    kvdirs::DirectoryList* DirectoryListBox = nullptr;
    QLabel* DirLabel = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblShowDir = nullptr;
    QPushButton* OkBitBtn = nullptr;
    QPushButton* CancelBitBtn = nullptr;
    QPushButton* HelpBitBtn = nullptr;

protected:
    void FormActivate() override;

private:
    bool shownBefore_ = false;
    kvui::KeptBytes mask_;
};
