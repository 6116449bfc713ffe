/*
 * Edits one line of each file side by side through a window of kWindow characters, with a ruler
 * above and difference marks below. The full lines live in InlEdit().EditLineText; the line edits
 * hold just the part from WindowOffset on, shown as cells and turned back into bytes after each
 * key or mouse release. OnLineEdited merges that part into the stored line, moves the window and
 * redraws both lines through ShowLineWindow. Main() says which lines to load, FormActivate loads
 * them, and nothing reaches the file panes until btnAcceptClick. Offsets count characters from 1,
 * whereas ByteOffset turns them into byte positions for the encoding.
 */
#include "dialogs/InlineEditor.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>
#include <limits>

#include "dialogs/DialogHost.h"
#include "dialogs/MainWindowState.h"
#include "engine/FuncBox.h"
#include "platform/qt/Guard.h"
#include "platform/qt/PaneLabel.h"
#include "platform/qt/TextCodec.h"

namespace inledit {

// Each block is exactly ten signs wide, the number taking the place of its last ones, so the final
// digit of a number stands in the column it names. For n = 23 the result is
// "....+...10....+...20...", and at 100 the filler shrinks to seven signs. Zero or a negative
// length gives an empty ruler.
std::string BuildRuler(int64_t n) {
    std::string ruler;
    if (n <= 0) return ruler;
    ruler.reserve(static_cast<size_t>(n) + 10);
    for (int64_t k = 10; k <= n; k += 10) {
        const std::string number = std::to_string(k);
        ruler.append(std::string_view("....+...").substr(0, 10 - std::min<size_t>(number.size(), 10)));
        ruler.append(number);
    }
    ruler.append(std::string_view("....+....").substr(0, static_cast<size_t>(n % 10)));
    return ruler;
}

// Replaces the kWindow characters from offset on by windowText, which may be longer or shorter
// than what it replaces, so typing and deleting change the length of the line. With kWindow + 5
// characters stored and offset 3, the first two and the last three are kept. The offset must still
// be the one windowText was shown at.
std::string ComposeWindow(std::string_view stored, int64_t offset, std::string_view windowText,
                          textenc::Encoding enc) {
    const size_t first = static_cast<size_t>(std::max<int64_t>(offset - 1, 0));
    const size_t left = textenc::ByteOffset(stored, enc, first);
    const size_t rightFrom = textenc::ByteOffset(stored, enc, first + static_cast<size_t>(kWindow));
    std::string line(stored.substr(0, left));
    line.append(windowText);
    if (rightFrom < stored.size()) line.append(stored.substr(rightFrom));
    return line;
}

// Finds the new window start after a key or mouse release, from the caret within the window and
// the length of the whole line. End shows the last full window: a line of kWindow + 20 characters
// gives offset 21. Otherwise the window moves by one character when the caret stands at an edge.
int64_t AdjustedOffset(int key, int64_t caret, int64_t length, int64_t offset) {
    if (key == kKeyHome) return 1;
    if (key == kKeyEnd) return std::max<int64_t>(1, length - (kWindow - 1));
    // At the right edge the window stops once the last character is in view. With kWindow + 4
    // characters, offset 4 still moves on to 5, but offset 5 stays; without this case it would run
    // on past the end of the line.
    if (caret == kWindow && length - (kWindow - 1) <= offset)
        return std::max<int64_t>(1, length - (kWindow - 1));
    if (caret >= kWindow) return offset + 1;
    if (caret == 0 && offset > 1) return offset - 1;
    return offset;
}

// Rounds to the nearest whole number and a tie to the even one: 5/2 gives 2 and 7/2 gives 4. den
// must be positive.
int64_t RoundHalfEven(int64_t num, int64_t den) {
    int64_t q = num / den;
    int64_t r = num % den;
    // C++ division truncates towards zero, so a negative remainder is made positive and the
    // quotient lowered to the floor. For -5/2, q goes from -2 to -3 with remainder 1, and the tie
    // then rounds to -2.
    if (r < 0) {
        r += den;
        --q;
    }
    if (2 * r > den || (2 * r == den && (q & 1) != 0)) ++q;
    return q;
}

// A scroll range of 0 gives 0 percent instead of a division by zero.
int64_t ScrollPercent(int64_t position, int64_t maximum) {
    return maximum > 0 ? RoundHalfEven(position * 100, maximum) : 0;
}

// Goes through whole percents, so a long line moves in jumps. Position 50 of 200 is 25 percent; if
// longer - (kWindow - 1) is 41, that is 10.25 and the offset becomes 10. At 100 percent the last
// full window is shown, and lines shorter than the window are held at 1.
int64_t ScrollOffset(int64_t position, int64_t maximum, int64_t longer) {
    const int64_t pct = ScrollPercent(position, maximum);
    return std::max<int64_t>(1, RoundHalfEven(pct * (longer - (kWindow - 1)), 100));
}

std::string Marks(std::string_view shown1, textenc::Encoding enc1, std::string_view shown2,
                  textenc::Encoding enc2) {
    std::string marks;
    TFunctionBox::MarkDifferences(shown1, enc1, shown2, enc2, marks);
    return marks;
}

namespace {
// Control bytes show as the control pictures; a byte whose character has no visible sign of its own
// (the five the code page leaves unassigned, the soft hyphen) as a sign of the private area. Both go
// back as their byte.
constexpr char16_t kControlPictures = 0x2400;
// Delete has its own picture, since 0x7F lies outside the run of 32 that is reached by adding the
// byte to kControlPictures.
constexpr char16_t kDeletePicture = 0x2421;
// Added to the byte value, so 0xAD shows as U+E0AD and the way back is a plain subtraction.
constexpr char16_t kPrivate = 0xE000;
} // namespace

// Gives every control byte a visible cell, because a line edit could not show it usefully.
// BytesFromCells is the counterpart and has to be changed together with it.
QString CellsFromBytes(std::string_view bytes, textenc::Encoding enc) {
    // Pure ASCII in UTF-8 takes the single-byte path below, as its bytes are the same in both
    // encodings.
    if (enc == textenc::Encoding::Utf8 && !textenc::IsAscii(bytes)) {
        // the characters as they are; only the control bytes show as their pictures
        QString cells = kvtextcodec::FromText(bytes, enc);
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const char16_t c = cells.at(i).unicode();
            if (c < 0x20)
                cells[i] = QChar(static_cast<char16_t>(kControlPictures + c));
            else if (c == 0x7F)
                cells[i] = QChar(kDeletePicture);
        }
        return cells;
    }
    QString cells = kvtextcodec::FromCp1252(bytes);
    // The code page gives one UTF-16 unit per byte, so the same index serves cells and bytes.
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[static_cast<size_t>(i)]);
        if (b < 0x20)
            cells[i] = QChar(static_cast<char16_t>(kControlPictures + b));
        else if (b == 0x7F)
            cells[i] = QChar(kDeletePicture);
        else if (!cells.at(i).isPrint())
            cells[i] = QChar(static_cast<char16_t>(kPrivate + b));
    }
    return cells;
}

std::string BytesFromCells(const QString& cells, textenc::Encoding enc) {
    if (enc == textenc::Encoding::Utf8) {
        QString text = cells;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text.at(i).unicode();
            if (c >= kControlPictures && c < kControlPictures + 0x20)
                text[i] = QChar(static_cast<char16_t>(c - kControlPictures));
            else if (c == kDeletePicture)
                text[i] = QChar(char16_t{0x7F});
        }
        return kvtextcodec::ToText(text, enc);
    }
    // The code page has no place for the pictures and private signs, so the conversion cannot
    // bring them back. Their bytes are written over its result afterwards, read from the original
    // cells.
    std::string bytes = kvtextcodec::ToCp1252(cells);
    // ToCp1252 gives one byte per sign except for a surrogate pair, which stays one '?'
    size_t out = 0;
    // Two indexes are needed because a surrogate pair takes two cells but one byte. For a pair
    // followed by the picture of a tab, i goes from 0 to 2 while out goes from 0 to 1, so the tab
    // lands on the right byte.
    for (qsizetype i = 0; i < cells.size() && out < bytes.size(); ++i, ++out) {
        const char16_t c = cells.at(i).unicode();
        if (c >= kControlPictures && c < kControlPictures + 0x20)
            bytes[out] = static_cast<char>(c - kControlPictures);
        else if (c == kDeletePicture)
            bytes[out] = '\x7F';
        else if (c >= kPrivate && c <= kPrivate + 0xFF)
            bytes[out] = static_cast<char>(c - kPrivate);
        else if (cells.at(i).isHighSurrogate() && i + 1 < cells.size())
            ++i;
    }
    return bytes;
}

} // namespace inledit

// One state for the whole program, created at the first call. ResetInlineEditorState assigns to
// it, so references obtained earlier stay valid.
InlineEditorState& InlEdit() {
    static InlineEditorState state;
    return state;
}

void ResetInlineEditorState() {
    InlEdit() = InlineEditorState{};
}

// ---- the line edits --------------------------------------------------------------------------------------

void EditorLine::keyPressEvent(QKeyEvent* event) {
    // The callback has to run before the key is handled: it lifts the length limit, without which
    // a full window would refuse the typed character.
    if (onKeyDown) onKeyDown();
    QLineEdit::keyPressEvent(event);
}

void EditorLine::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    // A disabled or hidden edit reports nothing, which keeps the placeholder blank of an empty
    // window from being taken for an edit.
    if (!onKeyUp || !isEnabled() || !isVisible()) return;
    int key = event->key();
    if (key == Qt::Key_Home) key = inledit::kKeyHome;
    if (key == Qt::Key_End) key = inledit::kKeyEnd;
    // a modifier on its own, Enter and Escape are no edit
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) return;
    onKeyUp(key);
}

void EditorLine::mousePressEvent(QMouseEvent* event) {
    // Called before the base class has moved the caret, so the handler works out the caret place
    // from the click position itself.
    if (onMouseDown) onMouseDown(event->position().toPoint());
    QLineEdit::mousePressEvent(event);
}

void EditorLine::mouseReleaseEvent(QMouseEvent* event) {
    // The base class goes first here, so the handler sees the finished caret and selection.
    QLineEdit::mouseReleaseEvent(event);
    if (onMouseUp && isEnabled()) onMouseUp();
}

void EditorLine::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // no selection on entry
    deselect();
}

// ---- the form --------------------------------------------------------------------------------------------

namespace {

constexpr int kUnlimited = std::numeric_limits<int>::max();

// Where the caret stands and what is selected, the direction of the selection included.
struct CaretPlace {
    int cursor = 0;
    // -1 is what QLineEdit reports when nothing is selected.
    int selStart = -1;
    int selLength = 0;
};

CaretPlace CaretOf(const QLineEdit* edit) {
    return {edit->cursorPosition(), edit->selectionStart(), edit->selectionLength()};
}

// Puts back a saved caret after the text was set again. A selection that no longer fits the text
// is dropped and the caret is limited to the end of the text.
void PutCaret(QLineEdit* edit, const CaretPlace& c) {
    const int size = static_cast<int>(edit->text().size());
    // A negative length makes QLineEdit select to the left. A selection of 4 from 3 with the caret
    // at 3 is set as (7, -4), which leaves the caret at 3 again.
    if (c.selStart >= 0 && c.selLength > 0 && c.selStart + c.selLength <= size) {
        // the caret stays at the end of the selection it stood at
        if (c.cursor == c.selStart)
            edit->setSelection(c.selStart + c.selLength, -c.selLength);
        else
            edit->setSelection(c.selStart, c.selLength);
    } else {
        edit->setCursorPosition(std::min(c.cursor, size));
    }
}

// QLineEdit::setMaxLength sets the text again, which drops the selection and puts the caret at the
// end: the caret and the selection are put back where the user had them.
void SetLengthLimit(QLineEdit* edit, int limit) {
    if (edit->maxLength() == limit) return;
    const CaretPlace caret = CaretOf(edit);
    edit->setMaxLength(limit);
    PutCaret(edit, caret);
}

QFont EditorFont() {
    QFont f(QStringLiteral("Courier"));
    f.setStyleHint(QFont::TypeWriter);
    // Ruler, both lines and marks are aligned by column alone, so all of them need this one font
    // with equal character widths.
    f.setFixedPitch(true);
    f.setBold(true);
    f.setPixelSize(20);
    return f;
}

QLabel* BarLabel(QWidget* parent, const char* name, const QColor& colour, const QFont& font) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, const char* hint) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromUtf8(hint));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TInlEditForm::TInlEditForm(DialogHost& owner)
    : kvui::FormBase(owner.HostWidget(), "InlEditForm"), owner_(owner) {
    // modeless and above the main window; a fixed border with the minimise button
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setModal(false);
    const QFont font = EditorFont();
    const QFontMetrics fm(font);
    const int charWidth = fm.horizontalAdvance(QLatin1Char('0'));
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // a line edit keeps two pixels between its frame and its text
    const int textInset = frame + 2;
    const int margin = 12;
    // Wide enough for kWindow characters of the fixed-pitch font plus the insets on both sides.
    const int editWidth = static_cast<int>(inledit::kWindow) * charWidth + 2 * textInset + 4;
    const int barHeight = fm.height() + 2;
    const int editHeight = fm.height() + 2 * textInset + 2;

    lblCountBar = BarLabel(this, "lblCountBar", QColor(0x00, 0xFF, 0xFF), font);
    txtLine1 = new EditorLine(this);
    txtLine2 = new EditorLine(this);
    lblAstBar = BarLabel(this, "lblAstBar", QColor(0xFF, 0x00, 0x00), font);
    txtLine1->setObjectName(QStringLiteral("txtLine1"));
    txtLine2->setObjectName(QStringLiteral("txtLine2"));
    txtLine1->setAccessibleName(QStringLiteral("Zeile von Datei 1"));
    txtLine2->setAccessibleName(QStringLiteral("Zeile von Datei 2"));
    int y = margin;
    // Shifted by the text inset, so the ruler's first sign stands above the first character of the
    // edits. The mark bar below is placed the same way.
    lblCountBar->setGeometry(margin + textInset, y, editWidth - textInset, barHeight);
    y += barHeight;
    for (EditorLine* e : {txtLine1, txtLine2}) {
        e->setFont(font);
        e->setGeometry(margin, y, editWidth, editHeight);
        y += editHeight + 2;
    }
    lblAstBar->setGeometry(margin + textInset, y, editWidth - textInset, barHeight);
    y += barHeight + 2;
    scrTxt = new QScrollBar(Qt::Horizontal, this);
    scrTxt->setObjectName(QStringLiteral("scrTxt"));
    scrTxt->setGeometry(margin, y, editWidth, 18);
    y += 18 + 10;

    btnCopy12 = Button(this, "btnCopy12", "Kopieren 1->2", "Zeile von Datei 1 in Zeile von Datei 2 kopieren");
    btnCopy21 = Button(this, "btnCopy21", "Kopieren 2->1", "Zeile von Datei 2 in Zeile von Datei 1 kopieren");
    btnRefresh =
        Button(this, "btnRefresh", "Von Vorne", "In diesem Fenster vorgenommene Änderungen anullieren");
    btnCancel = Button(this, "btnCancel", "&Abbruch", "Abbrechen, Änderungen nicht sichern");
    btnAccept = Button(this, "btnAccept", "Speichern", "Änderungen speichern und Fenster schließen");
    btnAccept->setDefault(true);
    const std::array<QPushButton*, 5> buttons{btnCopy12, btnCopy21, btnRefresh, btnCancel, btnAccept};
    const int gap = 6;
    // Five buttons share the width with the four gaps between them: 700 pixels would give (700 -
    // 24) / 5 = 135 each.
    const int buttonWidth = (editWidth - 4 * gap) / 5;
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setGeometry(margin + static_cast<int>(i) * (buttonWidth + gap), y, buttonWidth, 28);
    y += 28 + margin;

    stsFileLine = new QStatusBar(this);
    stsFileLine->setObjectName(QStringLiteral("stsFileLine"));
    stsFileLine->setSizeGripEnabled(false);
    const int width = editWidth + 2 * margin;
    for (size_t i = 0; i < 2; ++i) {
        auto* panel = new QLabel(stsFileLine);
        panel->setTextFormat(Qt::PlainText);
        panel->setFixedWidth(width / 2 - 8);
        stsFileLine->addWidget(panel, 1);
        stsPanels[i] = panel;
    }
    stsFileLine->setGeometry(0, y, width, 22);
    SetFixedClientSize(width, y + 22);

    WireLine(txtLine1, 1);
    WireLine(txtLine2, 2);
    connect(btnCancel, &QPushButton::clicked, this, kvguard::Guarded([this] { btnCancelClick(); }));
    connect(btnAccept, &QPushButton::clicked, this, kvguard::Guarded([this] { btnAcceptClick(); }));
    connect(btnRefresh, &QPushButton::clicked, this, kvguard::Guarded([this] { btnRefreshClick(); }));
    connect(btnCopy12, &QPushButton::clicked, this, kvguard::Guarded([this] { btnCopy12Click(); }));
    connect(btnCopy21, &QPushButton::clicked, this, kvguard::Guarded([this] { btnCopy21Click(); }));
    // the user's own moves of the scroll bar, never a position the editor sets
    connect(scrTxt, &QScrollBar::actionTriggered, this,
            kvguard::Guarded([this](int) { scrTxtScroll(scrTxt->sliderPosition()); }));
    // Comes last because it touches the edits, buttons, bars, status panels and scroll bar, which
    // all have to exist by then.
    ResetEditor();
}

// Connects the events of one edit to the editor. line is 1 or 2 and doubles as the pane number, so
// 3 - line is the other one. Press handlers lift the length limit, and release handlers pass the
// result to OnLineEdited, the mouse with key 0 since only Home and End have a meaning of their own
// there.
void TInlEditForm::WireLine(EditorLine* edit, int line) {
    const int otherLine = 3 - line;
    edit->onKeyDown = [this, edit] { LiftLimit(edit); };
    edit->onKeyUp = [this, edit, line, otherLine](int key) {
        kvguard::Run([&] { OnLineEdited(edit, EditOf(otherLine), line, otherLine, key); });
    };
    edit->onMouseDown = [this, edit, line](const QPoint& pos) {
        kvguard::Run([&] {
            InlineEditorState& st = InlEdit();
            st.EditSelStart[PaneOf(line)] = edit->cursorPositionAt(pos);
            // The bar shows the caret's place in the whole line, counted from 0: at offset 11, a
            // click before the fifth cell gives 10 + 4 = 14.
            SetScrollBarRange(LongerLength(),
                              st.WindowOffset[PaneOf(line)] - 1 + st.EditSelStart[PaneOf(line)]);
            LiftLimit(edit);
        });
    };
    edit->onMouseUp = [this, edit, line, otherLine] {
        kvguard::Run([&] { OnLineEdited(edit, EditOf(otherLine), line, otherLine, 0); });
    };
}

void TInlEditForm::LiftLimit(QLineEdit* edit) {
    SetLengthLimit(edit, kUnlimited);
}

textenc::Encoding TInlEditForm::EncodingOf(int line) {
    return Engine().FileData[PaneOf(line)].Encoding();
}

int64_t TInlEditForm::CharsOf(int line) {
    return static_cast<int64_t>(textenc::CharCount(InlEdit().EditLineText[PaneOf(line)], EncodingOf(line)));
}

// Returns the bytes of the characters visible in the window. The view points into EditLineText and
// is invalid once that string is changed.
std::string_view TInlEditForm::Shown(int line) {
    const InlineEditorState& st = InlEdit();
    const std::string_view text = st.EditLineText[PaneOf(line)];
    const int64_t from = st.WindowOffset[PaneOf(line)] - 1;
    if (from < 0) return {};
    const textenc::Encoding enc = EncodingOf(line);
    const size_t begin = textenc::ByteOffset(text, enc, static_cast<size_t>(from));
    const size_t end = textenc::ByteOffset(text, enc, static_cast<size_t>(from + inledit::kWindow));
    return text.substr(begin, end - begin);
}

int64_t TInlEditForm::LongerLength() const {
    return std::max(CharsOf(1), CharsOf(2));
}

// Brings the editor back to holding no line. The value 255 for InlEditSide matches none of the
// cases in FormActivate, so an activation loads nothing until a side is set. With InlEditActive at
// 0, the early return there cannot apply to lines of an earlier session.
void TInlEditForm::ResetEditor() {
    MainWindowState& m = Main();
    InlineEditorState& st = InlEdit();
    m.InlEditSide = 255;
    m.InlEditActive = 0;
    m.InlEditLinePresent = {};
    m.InlEditLine = {};
    for (const Pane p : kPanes) {
        st.WindowOffset[p] = 1;
        st.EditLineText[p].clear();
    }
    for (QLineEdit* e : {static_cast<QLineEdit*>(txtLine1), static_cast<QLineEdit*>(txtLine2)}) {
        e->clear();
        e->setEnabled(false);
    }
    for (QPushButton* b : {btnAccept, btnCopy12, btnCopy21, btnRefresh})
        b->setEnabled(false);
    lblAstBar->clear();
    lblCountBar->clear();
    for (QLabel* panel : stsPanels)
        panel->clear();
    scrTxt->hide();
}

// Builds a full line from one of two sources. With fromSource it reads the line InlEditLine names
// from the file pane and ignores editText; without it, editText is merged into the stored line at
// the current window.
std::string TInlEditForm::ComposeLine(const std::string& editText, int line, bool fromSource) const {
    const InlineEditorState& st = InlEdit();
    const size_t p = static_cast<size_t>(line);
    if (!fromSource)
        return inledit::ComposeWindow(st.EditLineText[PaneOf(line)], st.WindowOffset[PaneOf(line)], editText,
                                      EncodingOf(line));
    const EngineState& e = Engine();
    const int64_t i = Main().InlEditLine[PaneOf(line)] - 1;
    const FilePane& fp = e.FileData[PaneOf(p)];
    // only a line the pane has
    if (e.FileLoaded[PaneOf(p)] != 1 || i < 0 || i > e.LastLineIndex[PaneOf(p)] || i >= fp.Count()) return {};
    return std::string(fp.Text(i));
}

// Shows one line from offset on and refreshes all that depends on it: copy buttons, marks and
// ruler. It also marks the line as present and the editor as active. The full text must already be
// in EditLineText. The caret ends up at 0, so callers that need it elsewhere save and restore it.
void TInlEditForm::ShowLineWindow(QLineEdit* edit, int line, int64_t offset) {
    MainWindowState& m = Main();
    InlineEditorState& st = InlEdit();
    const size_t l = static_cast<size_t>(line);
    m.InlEditActive = 1;
    st.WindowOffset[PaneOf(line)] = offset;
    m.InlEditLinePresent[PaneOf(line)] = 1;
    edit->setEnabled(true);
    std::array<int64_t, 3> rest{};
    for (size_t p = 1; p <= 2; ++p)
        rest[p] = CharsOf(static_cast<int>(p)) - offset + 1;
    // the whole window text goes in before the limit is set again, which would cut it
    LiftLimit(edit);
    int64_t rulerLength = 0;
    // The blank is for display only and never enters EditLineText. An empty line is shown this way
    // too, since it has 0 characters left at offset 1.
    if (rest[l] <= 0) {
        edit->setText(QStringLiteral(" "));
        edit->setEnabled(false);
    } else {
        edit->setText(inledit::CellsFromBytes(Shown(line), EncodingOf(line)));
        edit->setCursorPosition(0);
        rulerLength = std::min(inledit::kWindow, rest[l]);
    }
    SetLengthLimit(edit, static_cast<int>(inledit::kWindow));
    // Comparing and copying need both lines, so this block depends on the present flags and not on
    // which line is being redrawn.
    if (m.InlEditLinePresent[Pane::One] == 1 && m.InlEditLinePresent[Pane::Two] == 1) {
        btnCopy12->setEnabled(true);
        btnCopy21->setEnabled(true);
        lblAstBar->setText(QString::fromLatin1(inledit::Marks(Shown(1), EncodingOf(1), Shown(2), EncodingOf(2))));
        // With both lines shown, the ruler reaches as far as the longer of the two visible parts.
        rulerLength = std::clamp<int64_t>(std::max(rest[1], rest[2]), 0, inledit::kWindow);
    } else {
        btnCopy12->setEnabled(false);
        btnCopy21->setEnabled(false);
        lblAstBar->clear();
    }
    // The ruler is built for the whole line and then cut at the offset, so its numbers are columns
    // of the line, not of the window: at offset 11 it starts with "....+...20".
    const std::string ruler = inledit::BuildRuler(LongerLength());
    const size_t from = static_cast<size_t>(std::max<int64_t>(offset - 1, 0));
    lblCountBar->setText(from < ruler.size()
                             ? QString::fromLatin1(ruler.substr(from, static_cast<size_t>(rulerLength)))
                             : QString());
}

// Needs EditLineText to hold the edited text already, as the length of the line decides how far
// the window may move.
void TInlEditForm::AdjustWindowOffset(QLineEdit* edit, int line, int key) {
    InlineEditorState& st = InlEdit();
    // the caret counts characters, the edit UTF-16 units
    const int64_t caret = edit->text().left(edit->cursorPosition()).toUcs4().size();
    st.WindowOffset[PaneOf(line)] =
        inledit::AdjustedOffset(key, caret, CharsOf(line), st.WindowOffset[PaneOf(line)]);
}

// Takes over what the user did in one edit. The order matters: the text is merged at the old
// offset, then the window is moved, and only then are the lines redrawn. Moving the window first
// would put the text back at the wrong place in the line.
void TInlEditForm::OnLineEdited(QLineEdit* edit, QLineEdit* otherEdit, int line, int otherLine, int key) {
    MainWindowState& m = Main();
    InlineEditorState& st = InlEdit();
    // a key released after the editor was closed belongs to no line
    if (m.InlEditLinePresent[PaneOf(line)] != 1) return;
    const std::string old = st.EditLineText[PaneOf(line)];
    st.EditLineText[PaneOf(line)] =
        ComposeLine(inledit::BytesFromCells(edit->text(), EncodingOf(line)), line, false);
    // Saved before ShowLineWindow sets the text again and moves the caret to 0.
    const CaretPlace caret = CaretOf(edit);
    const bool selection = caret.selStart >= 0 && caret.selLength > 0;
    st.EditSelStart[PaneOf(line)] = selection ? caret.selStart : caret.cursor;
    st.EditSelLength[PaneOf(line)] = selection ? caret.selLength : 0;
    AdjustWindowOffset(edit, line, key);
    ShowLineWindow(edit, line, st.WindowOffset[PaneOf(line)]);
    // The other line follows to the same offset, so that equal columns stay below each other and
    // the marks fit both.
    if (m.InlEditLine[PaneOf(otherLine)] > 0)
        ShowLineWindow(otherEdit, otherLine, st.WindowOffset[PaneOf(line)]);
    PutCaret(edit, caret);
    SetScrollBarRange(LongerLength(), st.WindowOffset[PaneOf(line)] - 1 + st.EditSelStart[PaneOf(line)]);
    SetLengthLimit(edit, static_cast<int>(inledit::kWindow));
    // Moving the caret or scrolling also comes through here; only a real change of the text
    // enables saving and undoing.
    if (st.EditLineText[PaneOf(line)] != old) {
        btnRefresh->setEnabled(true);
        btnAccept->setEnabled(true);
    }
}

// max is the length of the longer line and position the caret place in it. The range is set first
// because setValue limits the value to the current one. The bar reacts to actionTriggered, which
// setValue does not emit, so setting it here does not scroll the window.
void TInlEditForm::SetScrollBarRange(int64_t max, int64_t position) {
    const int top = static_cast<int>(std::min<int64_t>(max, std::numeric_limits<int>::max()));
    scrTxt->show();
    scrTxt->setRange(0, top);
    scrTxt->setValue(static_cast<int>(std::clamp<int64_t>(position, 0, top)));
    scrTxt->setSingleStep(1);
    scrTxt->setPageStep(10);
    // Lines that fit into the window need no scrolling.
    if (max <= inledit::kWindow)
        scrTxt->hide();
    else
        scrTxt->update();
}

// position is the slider position, since Qt updates the value of the bar only after
// actionTriggered. The range is left alone, so the bar stays where the user put it.
void TInlEditForm::scrTxtScroll(int position) {
    const MainWindowState& m = Main();
    const int64_t offset = inledit::ScrollOffset(position, scrTxt->maximum(), LongerLength());
    for (int p = 1; p <= 2; ++p) {
        if (m.InlEditLinePresent[PaneOf(p)] != 1) continue;
        InlEdit().WindowOffset[PaneOf(p)] = offset;
        ShowLineWindow(EditOf(p), p, offset);
    }
}

void TInlEditForm::ShowFileLine(int line) {
    const PaneLabel* label = &owner_.FileLabelOf(PaneOf(line));
    stsPanels[static_cast<size_t>(line - 1)]->setText(
        QStringLiteral("Zeile %1 von ").arg(Main().InlEditLine[PaneOf(line)]) +
        QString::fromStdString(label->Shown()));
}

// Reads the line from the file pane again, which drops its edits, and shows it from the first
// character.
void TInlEditForm::LoadLine(int line) {
    InlEdit().EditLineText[PaneOf(line)] = ComposeLine({}, line, true);
    ShowLineWindow(EditOf(line), line, 1);
}

void TInlEditForm::FormActivate() {
    MainWindowState& m = Main();
    InlineEditorState& st = InlEdit();
    // activated again on the lines it holds: text, caret and window stay
    if (m.InlEditActive == 1 && m.InlEditLine == m.InlEditLoadedLine) return;
    st.EditSelStart[Pane::One] = st.EditSelStart[Pane::Two] = 0;
    int focusLine = 0;
    // Side 0 loads both lines; 1 or 2 loads that line alone.
    if (m.InlEditSide == 0) {
        st.EditLineText[Pane::One] = ComposeLine({}, 1, true);
        st.EditLineText[Pane::Two] = ComposeLine({}, 2, true);
        ShowLineWindow(txtLine1, 1, 1);
        ShowLineWindow(txtLine2, 2, 1);
        ShowFileLine(1);
        ShowFileLine(2);
        // Set after loading, because the range depends on the lengths of both lines.
        SetScrollBarRange(LongerLength(), 0);
        focusLine = 1;
    } else if (m.InlEditSide == 1 || m.InlEditSide == 2) {
        const int line = m.InlEditSide;
        const int other = 3 - line;
        LoadLine(line);
        // the other file's line stays as the editor holds it, edits and all
        if (m.InlEditLinePresent[PaneOf(other)] == 1) ShowLineWindow(EditOf(other), other, 1);
        SetScrollBarRange(LongerLength(), 0);
        ShowFileLine(line);
        focusLine = line;
    }
    // A line without text is disabled by ShowLineWindow and cannot take the focus.
    if (focusLine != 0 && EditOf(focusLine)->isEnabled()) {
        EditOf(focusLine)->setFocus(Qt::OtherFocusReason);
        EditOf(focusLine)->deselect();
    }
    // Remembers which lines the texts came from: the early return above compares against it, and
    // btnAcceptClick writes back to these lines even if InlEditLine has changed since.
    m.InlEditLoadedLine = m.InlEditLine;
}

void TInlEditForm::btnCancelClick() {
    reject();
}

// Writes each present line back into its file pane, changed or not, marks the pane as edited and
// repaints its grid.
void TInlEditForm::btnAcceptClick() {
    EngineState& e = Engine();
    const MainWindowState& m = Main();
    const InlineEditorState& st = InlEdit();
    for (size_t p = 1; p <= 2; ++p) {
        const Pane pane = PaneOf(static_cast<int>(p));
        if (m.InlEditLinePresent[pane] != 1) continue;
        FilePane& fp = e.FileData[PaneOf(p)];
        const int64_t i = m.InlEditLoadedLine[pane] - 1;
        // only into a line that the loaded pane still has
        if (e.FileLoaded[PaneOf(p)] != 1 || i < 0 || i > e.LastLineIndex[PaneOf(p)] || i >= fp.Count())
            continue;
        fp.ReplaceText(i, st.EditLineText[pane]);
        // The maximum only grows here: with 80 so far, a line cut to 60 leaves it at 80.
        e.MaxLineLength[PaneOf(p)] = std::max(e.MaxLineLength[PaneOf(p)], fp.Length(i));
        e.FileEdited[PaneOf(p)] = 1;
        owner_.RepaintGrid(p == 1 ? GridId::File1 : GridId::File2);
    }
    // The comparison was made with the old text, so its result no longer counts as current.
    e.FilesCompareCurrent = 0;
    owner_.ShowStatus(StatusState::Ready, StatusCode::Ready);
    accept();
}

void TInlEditForm::btnRefreshClick() {
    const MainWindowState& m = Main();
    for (int p = 1; p <= 2; ++p) {
        if (m.InlEditLinePresent[PaneOf(p)] != 1) continue;
        LoadLine(p);
    }
    // Waits until both lines are loaded, as the longer one sets the range. With the file texts
    // back, there is nothing left to undo or save.
    SetScrollBarRange(LongerLength(), 0);
    btnRefresh->setEnabled(false);
    btnAccept->setEnabled(false);
}

// Overwrites the stored line of to; the file pane itself stays as it is until saving. Between
// different encodings the text goes through UTF-8, so the byte 0xE4 of a single-byte line becomes
// 0xC3 0xA4 in a UTF-8 one. Both windows go back to the first character.
void TInlEditForm::CopyLine(int from, int to) {
    InlineEditorState& st = InlEdit();
    // the text goes over in the encoding of the file it goes into
    const std::string& text = st.EditLineText[PaneOf(from)];
    st.EditLineText[PaneOf(to)] =
        EncodingOf(from) == EncodingOf(to)
            ? text
            : textenc::FromUtf8(textenc::ToUtf8(text, EncodingOf(from)), EncodingOf(to));
    ShowLineWindow(txtLine1, 1, 1);
    ShowLineWindow(txtLine2, 2, 1);
    SetScrollBarRange(CharsOf(from), 0);
    btnRefresh->setEnabled(true);
    btnAccept->setEnabled(true);
}
