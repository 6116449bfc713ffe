#pragma once
// "Gehe zu Zeile": one row number per pane; each grid of the page shown is scrolled so that its row
// stands at the top. While the dialog is open the two grids move independently.
#include <functional>
#include <optional>

#include "engine/ScrollGuard.h"
#include "platform/qt/FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kvgrid {
class GridView;
}

class TfmF5 final : public kvui::FormBase {
    Q_OBJECT
public:
    // gridOf gives the grid of a pane (1 or 2) on the page shown.
    TfmF5(QWidget* owner, std::function<kvgrid::GridView*(int pane)> gridOf);

    QLabel* lbl1 = nullptr;
    QLabel* lbl2 = nullptr;
    QLineEdit* txtGoTo1 = nullptr;
    QLineEdit* txtGoTo2 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOKClick();
    void btnCancelClick();

    // The top row an entry asks for in a grid of rows rows: 1 for what is no whole number or below 1,
    // the last row for a number beyond it (also one too large to hold).
    static int64_t RowOfEntry(const QString& text, int64_t rows);

protected:
    void FormActivate() override;
    void FormClose() override;
    // Esc is the cancel button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<kvgrid::GridView*(int pane)> gridOf_;
    // Synchronised scrolling is off from the activation until the dialog closes.
    std::optional<AutoscrollOff> still_;
};
