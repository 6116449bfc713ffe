// The eleven numeric fields of the page "Dateien vergleichen": the two ranges with their switch
// "Alle"/"Wählen", the cleaning of a field when it is left, file 2's derived "bis" values, and the
// validator that runs before the entries are taken over. The arithmetic is 64-bit: the fields may
// hold the 32-bit limits that "KV.INI" allows.
#include <QComboBox>

#include "dialogs/MainWindowState.h"
#include "dialogs/Pref.h"
#include "dialogs/PrefFields.h"
#include "engine/FuncBox.h"
#include "platform/qt/FormControls.h"
#include "platform/qt/UserInteraction.h"

namespace {

constexpr const char* kNumericOnly = "Nur numerische Werte können akzeptiert werden";

int64_t LineCount(int pane) {
    return Engine().LastLineIndex[PaneOf(pane)] + 1;
}

int64_t LongestLine(int pane) {
    return Engine().MaxLineLength[PaneOf(pane)];
}

void SetNumber(kvui::NumericEdit* field, int64_t value) {
    field->SetText(std::to_string(value));
}

int64_t ValueOr(const kvui::NumericEdit* field, int64_t fallback) {
    const std::optional<int32_t> v = prefields::IntegerOf(field->Text());
    return v ? *v : fallback;
}

// The numeric message, between the waiting and the ready state of the status line.
void TellNumericOnly() {
    WindowServices& w = Engine().Win();
    w.ShowStatus(StatusState::Waiting, StatusCode::AnswerMessage);
    kvui::Ui().Message(kNumericOnly, kvui::Icon::Stop, kvui::Buttons::Ok);
    w.ShowStatus(StatusState::Ready, StatusCode::Ready);
}

// "Alle": the whole files' ranges, disabled; "Wählen": the three fields open for input.
void SetRange(const kvui::RadioGroup* group, const std::array<kvui::NumericEdit*, 4>& fields, int64_t end1,
              int64_t end2) {
    if (group->ItemIndex() == 0) {
        const int64_t values[4] = {1, end1, 1, end2};
        for (size_t i = 0; i < 4; ++i) {
            SetNumber(fields[i], values[i]);
            fields[i]->setEnabled(false);
        }
        return;
    }
    for (size_t i = 0; i < 3; ++i)
        fields[i]->setEnabled(true);
    fields[3]->setEnabled(false);
}

enum class FieldKind { Line, Position, Skip };

// The working values of one range in the validator, limited to the loaded files when a comparison
// is about to start. False, with the message, when a "von" lies after its "bis".
bool CheckRange(const kvui::RadioGroup* group, const std::array<kvui::NumericEdit*, 4>& fields,
                std::array<int64_t, 4> v, int64_t count1, int64_t count2, const char* message) {
    if (group->ItemIndex() == 0 || Main().PrefMode == PrefPurpose::Settings) return true;
    int64_t& from1 = v[0];
    int64_t& from2 = v[1];
    int64_t& to1 = v[2];
    int64_t& to2 = v[3];
    if (from1 < 1) from1 = 1;
    if (from2 < 1) from2 = 1;
    if (from1 > count1) from1 = count1;
    if (from2 > count2) from2 = count2;
    if (to1 > count1) to1 = count1;
    to2 = to1 - from1 + from2;
    if (to2 > count2) to2 = count2;
    SetNumber(fields[0], from1);
    SetNumber(fields[1], to1);
    SetNumber(fields[2], from2);
    SetNumber(fields[3], to2);
    if (from1 > to1 || from2 > to2) {
        kvui::Ui().Message(message, kvui::Icon::Exclamation, kvui::Buttons::Ok);
        return false;
    }
    return true;
}

} // namespace

void TfmPref::SetLineRangeControls() {
    SetRange(rgLines, {txFile1LineFrom, txFile1LineTo, txFile2LineFrom, txFile2LineTo}, LineCount(1),
             LineCount(2));
}

void TfmPref::SetPositionRangeControls() {
    SetRange(rgPos, {txFile1PosFrom, txFile1PosTo, txFile2PosFrom, txFile2PosTo}, LongestLine(1),
             LongestLine(2));
}

void TfmPref::rgLinesClick() {
    SetLineRangeControls();
}

void TfmPref::rgPosClick() {
    SetPositionRangeControls();
}

namespace {

// A field is left: reduced to its digits (the fallback and the numeric message when it has none),
// then file 2's "bis" follows a range field.
void LeaveField(TfmPref& f, kvui::NumericEdit* field, FieldKind kind) {
    PrefFormState& st = PrefState();
    if (st.NormaliseGuard == 1) {
        std::string digits = prefields::DigitsOf(field->Text());
        if (digits.empty()) {
            digits.assign(1, kind == FieldKind::Skip ? '0' : '1');
            TellNumericOnly();
        }
        st.NormaliseGuard = 0;
        field->SetText(digits);
    }
    if (kind == FieldKind::Line) f.ComputeFile2LineTo();
    if (kind == FieldKind::Position) f.ComputeFile2PosTo();
    st.NormaliseGuard = 1;
}

} // namespace

void TfmPref::txFile1LineFromExit() {
    LeaveField(*this, txFile1LineFrom, FieldKind::Line);
}

void TfmPref::txFile1LineToExit() {
    LeaveField(*this, txFile1LineTo, FieldKind::Line);
}

void TfmPref::txFile2LineFromExit() {
    LeaveField(*this, txFile2LineFrom, FieldKind::Line);
}

void TfmPref::txFile1PosFromExit() {
    LeaveField(*this, txFile1PosFrom, FieldKind::Position);
}

void TfmPref::txFile2PosFromExit() {
    LeaveField(*this, txFile2PosFrom, FieldKind::Position);
}

void TfmPref::txFile1PosToExit() {
    LeaveField(*this, txFile1PosTo, FieldKind::Position);
}

void TfmPref::txRepHeadFromExit() {
    LeaveField(*this, txRepHeadFrom, FieldKind::Skip);
}

void TfmPref::txRepHeadToExit() {
    LeaveField(*this, txRepHeadTo, FieldKind::Skip);
}

void TfmPref::txRepHeadTotLinesExit() {
    LeaveField(*this, txRepHeadTotLines, FieldKind::Skip);
}

void TfmPref::ComputeFile2LineTo() {
    const int64_t from1 = ValueOr(txFile1LineFrom, 1);
    const int64_t from2 = ValueOr(txFile2LineFrom, 1);
    const int64_t to1 = ValueOr(txFile1LineTo, LineCount(1));
    int64_t to2 = to1 - from1 + from2;
    if (to2 > LineCount(2)) to2 = LineCount(2);
    SetNumber(txFile2LineTo, to2);
}

void TfmPref::ComputeFile2PosTo() {
    const int64_t from1 = ValueOr(txFile1PosFrom, 1);
    const int64_t from2 = ValueOr(txFile2PosFrom, 1);
    const int64_t to1 = ValueOr(txFile1PosTo, LongestLine(1));
    SetNumber(txFile2PosTo, to1 - from1 + from2);
}

bool TfmPref::ValidateSettings() {
    const std::array<kvui::NumericEdit*, 8> order = {txFile1LineFrom, txFile2LineFrom, txFile1LineTo,
                                                     txFile2LineTo,   txFile1PosFrom,  txFile2PosFrom,
                                                     txFile1PosTo,    txFile2PosTo};
    std::array<int64_t, 8> v{};
    for (size_t i = 0; i < order.size(); ++i) {
        const std::optional<int32_t> x = prefields::IntegerOf(order[i]->Text());
        if (!x) {
            TellNumericOnly();
            return false;
        }
        v[i] = *x;
    }
    if (!CheckRange(rgLines, {txFile1LineFrom, txFile1LineTo, txFile2LineFrom, txFile2LineTo},
                    {v[0], v[1], v[2], v[3]}, LineCount(1), LineCount(2),
                    "Von-Zeile kann nicht grösser sein als Bis-Zeile"))
        return false;
    if (!CheckRange(rgPos, {txFile1PosFrom, txFile1PosTo, txFile2PosFrom, txFile2PosTo},
                    {v[4], v[5], v[6], v[7]}, LongestLine(1), LongestLine(2),
                    "Von-Position kann nicht grösser sein als Bis-Position"))
        return false;

    // the skip block: a field without an integer counts as 0
    const std::array<kvui::NumericEdit*, 3> skip = {txRepHeadFrom, txRepHeadTo, txRepHeadTotLines};
    std::array<int64_t, 3> abc{};
    for (size_t i = 0; i < 3; ++i) {
        const int64_t x = ValueOr(skip[i], 0);
        abc[i] = x < 0 ? -x : x;
    }
    const auto [a, b, c] = abc;
    const EngineState& e = Engine();
    if ((a > 0 || b > 0 || c > 0) && !(0 < a && a <= b && b < c) && e.FileLoaded[Pane::One] != 0 &&
        e.FileLoaded[Pane::Two] != 0) {
        kvui::Ui().Message("Ungültige Angaben wie Zeilen übersprungen werden", kvui::Icon::Exclamation,
                           kvui::Buttons::Ok);
        for (size_t i = 0; i < 3; ++i)
            SetNumber(skip[i], abc[i]);
        return false;
    }
    return true;
}
