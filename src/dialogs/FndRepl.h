#pragma once
// "Suchen/überschreiben": the modeless find and replace window above the main window. It checks the
// entries, decides whether a step goes on with the search under way or starts a new one, keeps the
// start point of the next step and runs the steps of the find engine.
#include <QString>
#include <cstdint>
#include <functional>

#include "engine/FindModes.h"
#include "platform/qt/FormBase.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFndRpl final : public kvui::FormBase {
    Q_OBJECT
public:
    explicit TFndRpl(QWidget* owner);

    QLabel* Label1 = nullptr;
    QLineEdit* FndValue = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* RplValue = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* MCBox = nullptr;
    QCheckBox* WWBox = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* F1Only = nullptr;
    QRadioButton* F2Only = nullptr;
    QRadioButton* Both = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnRpl = nullptr;
    QPushButton* btnRplA = nullptr;
    QPushButton* btnClose = nullptr;

    // The options and pane choice of the current step.
    int FindIgnoreCase = 0;
    int FindWholeWord = 0;
    SearchPanes FindScope = SearchPanes::One;
    int FindStartPane = 1;
    // The pane choice of the search under way.
    SearchPanes FindPrevScope = SearchPanes::One;
    int FindPrevStartPane = 1;
    // Where the next step begins.
    int64_t FindRow = 1;
    int64_t FindCol = 1;
    int FindPane = 1;

    // Checks and prepares one step of the mode; false (with its message, nothing
    // changed) when the entries do not allow it.
    bool ValidateSearch(FindMode mode);
    void FormShow();
    void btnFindClick();
    void btnRplClick();
    void btnRplAClick();
    void btnCloseClick();

    // The main window runs each step as it runs its own commands; without it a step runs at once.
    std::function<void(const std::function<void()>&)> runCommand;
    // F3 in this window: the main window's repeat of the last step.
    std::function<void()> onFindNext;

    static constexpr const char* FindCaption = "&Finden";

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Run(const std::function<void()>& step);
    // Sets the caption of btnFind back once the search has ended.
    void CaptionAfterStep();
};
