#pragma once
// The two-line editor: one line of file 1 above the corresponding line of file 2, in a window of 42
// characters that scrolls over both together, a ruler above them and a "*" under every column in
// which the shown parts differ. Edits stay in the editor until "Speichern" writes them back.
//
// Offsets, lengths, the window and the marks count characters of each line's file encoding. One
// character cell per character of the line: a tab or another control byte shows as one visible sign
// and goes back as that byte, so the ruler and the marks stay in their columns.
#include <QLineEdit>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Pane.h"
#include "platform/core/TextEncoding.h"
#include "platform/qt/FormBase.h"

class QLabel;
class QPushButton;
class QScrollBar;
class QStatusBar;
class DialogHost;

namespace inledit {

// The width of the window in characters.
inline constexpr int64_t kWindow = 42;
// The two keys that move the window on their own (their virtual-key codes).
inline constexpr int kKeyEnd = 35;
inline constexpr int kKeyHome = 36;

// The ruler of n characters: "....+...10....+...20" and so on, cut to n.
std::string BuildRuler(int64_t n);
// The whole line once the window of `stored` that starts at `offset` (1-based) is replaced by
// `windowText`, whatever its length.
std::string ComposeWindow(std::string_view stored, int64_t offset, std::string_view windowText,
                          textenc::Encoding enc = textenc::Encoding::Cp1252);
// The window's offset after a key (its virtual-key code, 0 for a click) with the caret at `caret`
// inside the window, for a line of `length` characters.
int64_t AdjustedOffset(int key, int64_t caret, int64_t length, int64_t offset);
// num / den rounded to the nearest integer, halves to the even one; den > 0.
int64_t RoundHalfEven(int64_t num, int64_t den);
// The scroll bar's position as a percentage of its maximum, and the window offset it stands for
// over a longer line of `longer` characters.
int64_t ScrollPercent(int64_t position, int64_t maximum);
int64_t ScrollOffset(int64_t position, int64_t maximum, int64_t longer);
// The marks under the two shown windows; a line with nothing in the window counts as empty.
std::string Marks(std::string_view shown1, textenc::Encoding enc1, std::string_view shown2,
                  textenc::Encoding enc2);

// Bytes to the signs of the edit and back, one sign per character.
QString CellsFromBytes(std::string_view bytes, textenc::Encoding enc = textenc::Encoding::Cp1252);
std::string BytesFromCells(const QString& cells, textenc::Encoding enc = textenc::Encoding::Cp1252);

} // namespace inledit

// The editor's own variables, per line: the line of file 1 and that of file 2.
struct InlineEditorState {
    PerPane<std::string> EditLineText{};
    PerPane<int64_t> WindowOffset{{1, 1}};
    PerPane<int64_t> EditSelStart{};
    PerPane<int64_t> EditSelLength{};
};
InlineEditorState& InlEdit();
void ResetInlineEditorState();

// A line edit that reports its keys and mouse buttons as the editor needs them.
class EditorLine final : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    std::function<void()> onKeyDown;
    std::function<void(int key)> onKeyUp; // the virtual-key code of Home and End, else 0 or Qt's key
    std::function<void(const QPoint& pos)> onMouseDown;
    std::function<void()> onMouseUp;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};

class TInlEditForm final : public kvui::FormBase {
    Q_OBJECT
public:
    explicit TInlEditForm(DialogHost& owner);

    void ResetEditor();
    void ShowLineWindow(QLineEdit* edit, int line, int64_t offset);
    std::string ComposeLine(const std::string& editText, int line, bool fromSource) const;
    void AdjustWindowOffset(QLineEdit* edit, int line, int key);
    void OnLineEdited(QLineEdit* edit, QLineEdit* otherEdit, int line, int otherLine, int key);
    static std::string BuildRuler(int64_t n) { return inledit::BuildRuler(n); }
    void SetScrollBarRange(int64_t max, int64_t position);

    void btnCancelClick();
    void btnAcceptClick();
    void btnRefreshClick();
    void btnCopy12Click() { CopyLine(1, 2); }
    void btnCopy21Click() { CopyLine(2, 1); }
    void scrTxtScroll(int position);

    QLabel* lblCountBar = nullptr;
    EditorLine* txtLine1 = nullptr;
    EditorLine* txtLine2 = nullptr;
    QLabel* lblAstBar = nullptr;
    QScrollBar* scrTxt = nullptr;
    QPushButton* btnCopy12 = nullptr;
    QPushButton* btnCopy21 = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnAccept = nullptr;
    QStatusBar* stsFileLine = nullptr;
    std::array<QLabel*, 2> stsPanels{};

protected:
    void FormActivate() override;
    void FormClose() override { ResetEditor(); }

private:
    EditorLine* EditOf(int line) const { return line == 1 ? txtLine1 : txtLine2; }
    // The part of a line that its window shows; empty when the window lies past its end.
    static std::string_view Shown(int line);
    // The encoding of the file a line of the editor belongs to, and a line's length in it.
    static textenc::Encoding EncodingOf(int line);
    static int64_t CharsOf(int line);
    int64_t LongerLength() const;
    void LoadLine(int line);
    void ShowFileLine(int line);
    void CopyLine(int from, int to);
    void LiftLimit(QLineEdit* edit);
    void WireLine(EditorLine* edit, int line);

    DialogHost& owner_;
};
