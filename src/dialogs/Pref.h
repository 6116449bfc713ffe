#pragma once
// The preferences form: the options on four pages ("Einstellungen", "Farben", "Dateien vergleichen",
// "Verzeichnisse vergleichen"), and the start of the file and the directory comparison. The form
// edits a copy of the options held in its controls: PrefsToControls fills them each time the form is
// shown, ControlsToPrefs takes them back when the user confirms. Why the form is open is the main
// window's PrefMode: edit the settings, compare the files or compare the directories.
//
// Pref.cpp builds the form and holds the buttons' handlers, PrefTransfer.cpp the transfer between
// options and controls, PrefRanges.cpp the numeric fields of the file-comparison page and the
// validator.
#include <QPushButton>
#include <array>
#include <cstdint>
#include <string>

#include "engine/Options.h"
#include "platform/qt/FormBase.h"
#include "platform/qt/FormControls.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class DialogHost;

namespace kvui {
class ColourSample;
class NumericEdit;
class RadioGroup;
} // namespace kvui

// The form module's variables.
struct PrefFormState {
    // The options of the two comparison sections as they were before a comparison from the form
    // (only the fields of "FileCompareSettings" and of "DirCompareSettings" are used).
    Options FileCompareBackup;
    Options DirCompareBackup;
    // 1 lets the leave handlers of the numeric fields reduce a field to its digits.
    Flag NormaliseGuard = 0;
};
PrefFormState& PrefState();
void ResetPrefState();

// The form library's colour dialog: it opens on the colour chosen last.
struct ColourDialog {
    TColor Color = 0;
    // True when the user chose a colour (then in Color).
    bool Execute();
};

class TfmPref final : public kvui::FormBase {
    Q_OBJECT
public:
    explicit TfmPref(DialogHost& owner);

    // ---- handlers ---------------------------------------------------------------------------------
    void FormActivate() override;
    void cmdOKClick();
    void cmdDefaultClick();
    void cmdCancelClick();
    void cmdHelpClick();
    void cbIgnAllBlanksClick();
    // The colour buttons: row 1..7 (colour kind row - 1), column 1 the text colour, 2 the background.
    void cmdChgClick(int row, int column);
    void cmdChg11Click() { cmdChgClick(1, 1); }
    void cmdChg12Click() { cmdChgClick(1, 2); }
    void cmdChg21Click() { cmdChgClick(2, 1); }
    void cmdChg22Click() { cmdChgClick(2, 2); }
    void cmdChg31Click() { cmdChgClick(3, 1); }
    void cmdChg32Click() { cmdChgClick(3, 2); }
    void cmdChg41Click() { cmdChgClick(4, 1); }
    void cmdChg42Click() { cmdChgClick(4, 2); }
    void cmdChg51Click() { cmdChgClick(5, 1); }
    void cmdChg52Click() { cmdChgClick(5, 2); }
    void cmdChg61Click() { cmdChgClick(6, 1); }
    void cmdChg62Click() { cmdChgClick(6, 2); }
    void cmdChg71Click() { cmdChgClick(7, 1); }
    void cmdChg72Click() { cmdChgClick(7, 2); }

    // ---- range fields and validation (PrefRanges.cpp) ---------------------------------------------
    void SetLineRangeControls();
    void SetPositionRangeControls();
    void rgLinesClick();
    void rgPosClick();
    void txFile1LineFromExit();
    void txFile1LineToExit();
    void txFile2LineFromExit();
    void txFile1PosFromExit();
    void txFile2PosFromExit();
    void txFile1PosToExit();
    void txRepHeadFromExit();
    void txRepHeadToExit();
    void txRepHeadTotLinesExit();
    void ComputeFile2LineTo();
    void ComputeFile2PosTo();
    bool ValidateSettings();

    // ---- the backups of the comparison options ----------------------------------------------------
    static void SaveFileCompareBackup();
    static void SaveDirCompareBackup();
    static void RestoreFileCompareBackup();
    static void RestoreDirCompareBackup();

    // ---- components -------------------------------------------------------------------------------
    QTabWidget* pcOptions = nullptr;
    QWidget* tsPref = nullptr;
    QWidget* tsColors = nullptr;
    QWidget* tsFileComp = nullptr;
    QWidget* tsDirComp = nullptr;

    QCheckBox* cbSynchScroll = nullptr;
    QCheckBox* cbToolbar = nullptr;
    kvui::RadioGroup* rgDisplay = nullptr;
    kvui::RadioGroup* rgFileAction = nullptr;
    kvui::RadioGroup* rgStartup = nullptr;
    kvui::RadioGroup* rgCompTime = nullptr;
    QLineEdit* txSearchPath = nullptr;
    QCheckBox* cbSubfolders = nullptr;
    QCheckBox* cbReadOnlyFiles = nullptr;
    QCheckBox* cbHiddenFiles = nullptr;
    QCheckBox* cbSysFiles = nullptr;

    // txLine[r - 1][0] is txLine<r>1 (current colours), [1] txLine<r>2 (defaults); cmdChg alike.
    std::array<std::array<kvui::ColourSample*, 2>, kColourKinds> txLine{};
    std::array<std::array<QPushButton*, 2>, kColourKinds> cmdChg{};

    kvui::RadioGroup* rgLines = nullptr;
    kvui::NumericEdit* txFile1LineFrom = nullptr;
    kvui::NumericEdit* txFile1LineTo = nullptr;
    kvui::NumericEdit* txFile2LineFrom = nullptr;
    kvui::NumericEdit* txFile2LineTo = nullptr;
    kvui::RadioGroup* rgPos = nullptr;
    kvui::NumericEdit* txFile1PosFrom = nullptr;
    kvui::NumericEdit* txFile1PosTo = nullptr;
    kvui::NumericEdit* txFile2PosFrom = nullptr;
    kvui::NumericEdit* txFile2PosTo = nullptr;
    kvui::NumericEdit* txRepHeadFrom = nullptr;
    kvui::NumericEdit* txRepHeadTo = nullptr;
    kvui::NumericEdit* txRepHeadTotLines = nullptr;
    QComboBox* ComboF = nullptr;
    QCheckBox* cbFSkip = nullptr;
    QLineEdit* txComment = nullptr;
    QCheckBox* cbMatchCase = nullptr;
    QCheckBox* cbAutoIns = nullptr;
    QCheckBox* cbSaveSettings = nullptr;
    QCheckBox* cbIgnLeadBlanks = nullptr;
    QCheckBox* cbIgnTrailBlanks = nullptr;
    QCheckBox* cbIgnAllBlanks = nullptr;

    QCheckBox* cbDirFName = nullptr;
    QCheckBox* cbDirFSize = nullptr;
    QCheckBox* cbDirFMod = nullptr;
    QCheckBox* cbDirFAttr = nullptr;
    QCheckBox* cbDirSettSave = nullptr;

    QPushButton* cmdOK = nullptr;
    QPushButton* cmdDefault = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
    ColourDialog dlgColor;

    DialogHost& Owner() { return owner_; }

    // The directory mask's bytes: a mask that is not UTF-8 survives a confirmation in which the field
    // was not changed.
    kvui::KeptBytes searchMask;

private:
    void BuildSettingsPage();
    void BuildColoursPage();
    void BuildFileComparePage();
    void BuildDirComparePage();
    void ConnectHandlers();

    DialogHost& owner_;
};

// The transfer between the options and the form's controls (PrefTransfer.cpp).
void PrefsToControls(TfmPref& form);
void ControlsToPrefs(TfmPref& form);
