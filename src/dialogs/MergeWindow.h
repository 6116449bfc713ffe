#pragma once
// The text-block transfer dialog: which file gives the block, which of its lines, and the line of the
// other file after which it goes in or from which on it overwrites, copied or moved. The request is
// checked against the panes as they are and left in the main window's variables.
#include <array>
#include <string>

#include "platform/qt/FormBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class DialogHost;

class TfmMerge final : public kvui::FormBase {
    Q_OBJECT
public:
    explicit TfmMerge(DialogHost& owner);

    void ResetMerge();
    void SelectSource1() { SelectSource(1); }
    void SelectSource2() { SelectSource(2); }
    void rb1Click() { SelectSource1(); }
    void rb2Click() { SelectSource2(); }
    void cmdActionClick() { Confirm(0); }
    void cmdActionScanClick() { Confirm(1); }
    void cmdCancelClick() { reject(); }
    // Checks the entries of the source side (1 or 2) in order; the first that fails shows its message
    // and gives false. Otherwise the request is stored.
    bool ValidateAndStoreMerge(const QCheckBox* overwriteBox, const QCheckBox* moveBox,
                               const std::string& fromText, const std::string& toText,
                               const std::string& targetText, int source);

    QLabel *lblFile1 = nullptr, *lblFile2 = nullptr;
    QRadioButton *rb1 = nullptr, *rb2 = nullptr;
    QLineEdit *txtFrom1 = nullptr, *txtTo1 = nullptr, *txtTarget1 = nullptr;
    QLineEdit *txtFrom2 = nullptr, *txtTo2 = nullptr, *txtTarget2 = nullptr;
    QCheckBox *chkOv1 = nullptr, *chkDel1 = nullptr, *chkOv2 = nullptr, *chkDel2 = nullptr;
    QPushButton* cmdAction = nullptr;
    QPushButton* cmdActionScan = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void FormActivate() override;

private:
    void SelectSource(int source);
    void Confirm(int recompare);
    bool Refuse(const char* message);

    DialogHost& owner_;
};
