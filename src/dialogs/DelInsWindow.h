#pragma once
// The insert and delete lines dialog: how many empty lines go before and after the clicked line of
// each file, or how many lines go from it on. It changes no line itself; it leaves the request in the
// main window's variables, which the main window carries out.
#include <array>
#include <cstdint>

#include "engine/Pane.h"
#include "platform/qt/FormBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class DialogHost;

class TfmInsDelWindow final : public kvui::FormBase {
    Q_OBJECT
public:
    explicit TfmInsDelWindow(DialogHost& owner);

    void cmdActionClick() { Confirm(0); }
    void cmdActionScanClick() { Confirm(1); }
    void cmdCancelClick() { reject(); }
    void ClearInsDelRequest();
    void CollectInsertRequest();
    void CollectDeleteRequest();
    // True when count is less than the number of lines of the pane.
    static bool CountBelowLineCount(int64_t count, Pane pane);

    QLabel *lblFile1 = nullptr, *lblFile2 = nullptr;
    // Per file: the upper row of controls (before the clicked line, or the lines to delete) and the
    // lower row (after the clicked line).
    PerPane<QCheckBox*> chkLine1{}, chkLine2{};
    PerPane<QComboBox*> cmbLine1{}, cmbLine2{};
    PerPane<QLabel*> lblText1{}, lblText2{};
    QPushButton* cmdAction = nullptr;
    QPushButton* cmdActionScan = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void FormActivate() override;

private:
    void Confirm(int recompare);
    // The clicked line of a file: the current data row of its grid.
    int64_t ClickedLine(Pane pane) const;
    void ShowFileRows(Pane pane, bool loaded, bool insert);

    DialogHost& owner_;
};
