// The inline two-line editor: its pure rules by tables, then the form on the window's panes.
#include <QAccessible>
#include <QLabel>
#include <QListView>
#include <QScrollBar>

#include "../mainwindow/LineFixture.h"

namespace {

// Returns std::string so that a label can be compared in QCOMPARE with literals and with the
// result of inledit::BuildRuler, which is a std::string too.
std::string Text(const QLabel* l) {
    return l->text().toStdString();
}

// Opens the editor as a double click on a line of a grid does.
void OpenLine(WindowFixture& f, int pane, int64_t row) {
    // The grid's handler is called directly, without a mouse event, so a row that has no cell to
    // click, such as 0 or 100, can be passed as well. Pane 1 means the grid of file 1, and every
    // other value means that of file 2.
    if (pane == 1)
        Probe(*f.w).grdFile1->onDblClickCell(3, row);
    else
        Probe(*f.w).grdFile2->onDblClickCell(3, row);
}

// A difference message in the list, selected, and a double click on it.
void DoubleClickMessage(WindowFixture& f, const std::string& text) {
    // The list is emptied first so that the new message is row 0, the row that index(0, 0) picks
    // below.
    Probe(*f.w).lstMsgF->Model().Clear();
    f.w->AppendMessage(MessageList::Files, text);
    Probe(*f.w).lstMsgF->Model().Publish();
    const QModelIndex i = Probe(*f.w).lstMsgF->model()->index(0, 0);
    Probe(*f.w).lstMsgF->setCurrentIndex(i);
    // visualRect gives viewport coordinates, so the double click has to go to the viewport and not
    // to the list widget itself.
    const QPoint at = Probe(*f.w).lstMsgF->visualRect(i).center();
    QTest::mouseDClick(Probe(*f.w).lstMsgF->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Sends real key events, so the edit's own key handling runs, which setText would bypass. The
// caret is placed once, and each typed character then moves it on. toLatin1 turns a character
// outside Latin-1 into 0, so the text has to stay within Latin-1.
void Type(QLineEdit* edit, int cursor, const QString& text) {
    edit->setFocus();
    edit->setCursorPosition(cursor);
    for (QChar c : text)
        QTest::keyClick(edit, c.toLatin1());
}

// A mouse click that puts the caret before character `index` of the edit's text.
void ClickAt(QLineEdit* edit, int index) {
    const int y = edit->height() / 2;
    // Tries the pixels from left to right and asks the edit itself which caret position each one
    // gives, so no font width is assumed. The first hit is clicked. If none fits, QFAIL records
    // the failure and returns from this helper, not from the test that called it.
    for (int x = 0; x < edit->width(); ++x) {
        if (edit->cursorPositionAt(QPoint(x, y)) != index) continue;
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        return;
    }
    QFAIL("no place in the edit for that caret position");
}

} // namespace

// The first five slots call the inledit functions directly with tables of values. The others start
// a WindowFixture on small files, open the editor through a grid or a message, and then check both
// the widgets and the state behind Main(), Engine() and InlEdit(). That state is reached through
// global functions, so table-driven window tests build a new fixture for each case.
class TestInlineEditor : public QObject {
    Q_OBJECT
private slots:
    void rulerHasItsLengthAndItsMarks() {
        struct Case {
            int64_t n;
            std::string expected; // empty: only the shape is checked
        };
        const Case cases[] = {{0, ""},   {5, "....+"}, {10, "....+...10"}, {25, "....+...10....+...20....+"},
                              {105, ""}, {110, ""},    {1000, ""}};
        for (const Case& c : cases) {
            const std::string r = inledit::BuildRuler(c.n);
            QCOMPARE(static_cast<int64_t>(r.size()), c.n);
            if (!c.expected.empty()) QCOMPARE(r, c.expected);
            // A number ends exactly on the column it names: for k = 10 the text "10" is at indexes
            // 8 and 9. This also covers the lengths that have no expected string in the table.
            for (int64_t k = 10; k <= c.n; k += 10) {
                const std::string number = std::to_string(k);
                QCOMPARE(r.substr(static_cast<size_t>(k) - number.size(), number.size()), number);
                // The plus sits at index k - 6, which is 4 for k = 10. A number of up to five
                // digits fills indexes k - 5 to k - 1 and leaves it visible; a sixth digit would
                // cover it.
                if (number.size() <= 5) QCOMPARE(r[static_cast<size_t>(k - 10 + 4)], '+');
            }
        }
        // From 100 on the number takes one more dot away, and from 1000 on another. With length
        // 105 the last block is cut after its plus, without a number.
        QCOMPARE(inledit::BuildRuler(110).substr(90), std::string("....+..100....+..110"));
        QCOMPARE(inledit::BuildRuler(105).substr(90), std::string("....+..100....+"));
        QCOMPARE(inledit::BuildRuler(1000).substr(990), std::string("....+.1000"));
    }

    // The offset counts from 1 and the window is 42 characters wide. Whatever the length of the
    // new window text, the stored characters from offset to offset + 41 are replaced and the rest
    // stays.
    void composeReplacesExactlyTheWindow() {
        // With offset 11 the window covers exactly the 42 letters w, indexes 10 to 51. The a's
        // before and the z's after it must survive each edit, even when 1 or 43 characters take
        // the place of the 42.
        const std::string line60 = std::string(10, 'a') + std::string(42, 'w') + std::string(8, 'z');
        struct Case {
            std::string stored;
            int64_t offset;
            std::string window, expected;
        };
        const Case cases[] = {
            {"abc", 1, "abXc", "abXc"}, // short line, insert
            {"abc", 1, "", ""},         // all deleted
            {line60, 11, std::string(42, 'W'),
             std::string(10, 'a') + std::string(42, 'W') + std::string(8, 'z')},
            {line60, 11, "W", std::string(10, 'a') + "W" + std::string(8, 'z')}, // window shrunk to one
            {line60, 11, std::string(43, 'W'),
             std::string(10, 'a') + std::string(43, 'W') + std::string(8, 'z')},
            {line60, 19, std::string(42, 'w'),
             line60.substr(0, 18) + std::string(42, 'w')}, // window reaches the end
        };
        for (const Case& c : cases)
            QCOMPARE(inledit::ComposeWindow(c.stored, c.offset, c.window), c.expected);
    }

    // The last useful offset is length - 41, where the window ends on the last character: 100 - 41
    // = 59. On a line of 20 characters that would be -21, so the result is held at 1. A caret at
    // 42 or beyond moves the window one to the right, up to that limit; a caret at 0 moves it one
    // to the left, down to 1.
    void windowOffsetFollowsTheRules() {
        struct Case {
            const char* rule;
            int key;
            int64_t caret, length, offset, expected;
        };
        const Case cases[] = {
            {"Home", inledit::kKeyHome, 10, 100, 50, 1},
            {"End", inledit::kKeyEnd, 0, 100, 1, 59},
            {"End on a short line", inledit::kKeyEnd, 3, 20, 1, 1},
            {"right edge at the end of the line", 0, 42, 100, 59, 59},
            {"right edge, window reaches past the end", 0, 42, 100, 70, 59},
            {"right edge, more to come", 0, 42, 100, 10, 11},
            {"typed past the edge", 'X', 43, 101, 10, 11},
            {"left edge", 0, 0, 100, 5, 4},
            {"left edge at the start", 0, 0, 100, 1, 1},
            {"inside", 0, 20, 100, 5, 5},
        };
        // The name of the rule is the failure message, as the bare numbers would not tell which
        // row failed.
        for (const Case& c : cases)
            QVERIFY2(inledit::AdjustedOffset(c.key, c.caret, c.length, c.offset) == c.expected, c.rule);
    }

    // There are two roundings, one after the other: position to whole percent, then percent of
    // (longer - 41) to an offset. The order shows in the result: position 3 of 200 is 1.5 %,
    // rounded to 2 %, and 2 % of 159 gives 3, whereas 1.5 % of 159 is 2.385 and would give 2.
    void scrollPositionMapsToAnOffsetWithHalvesToEven() {
        struct Case {
            int64_t position, maximum, longer, percent, offset;
        };
        const Case cases[] = {
            {5, 200, 200, 2, 3},                            // 2.5 % rounds to 2; 2 % of 159 is 3.18
            {23, 46, 46, 50, 2},                            // 50 % of 5 is 2.5, rounds to 2
            {3, 200, 200, 2, 3},                            // 1.5 % rounds to 2
            {0, 200, 200, 0, 1},                            // never below 1
            {200, 200, 200, 100, 159}, {7, 200, 150, 4, 4}, // 3.5 % rounds to 4; 4 % of 109 is 4.36
        };
        for (const Case& c : cases) {
            QCOMPARE(inledit::ScrollPercent(c.position, c.maximum), c.percent);
            QCOMPARE(inledit::ScrollOffset(c.position, c.maximum, c.longer), c.offset);
        }
        // Each pair is a numerator over 10 and its result. 15 and 25 both give 2 because 1.5 and
        // 2.5 go to the even neighbour. Negative halves behave the same way, -15 giving -2, while
        // 16 is no half and rounds as usual.
        const std::pair<int64_t, int64_t> halves[] = {{5, 0},  {15, 2},   {25, 2}, {35, 4},
                                                      {-5, 0}, {-15, -2}, {16, 2}};
        for (auto [num, q] : halves)
            QCOMPARE(inledit::RoundHalfEven(num, 10), q);
    }

    // The editor changes lines as text but stores bytes, so every byte value needs a cell of its
    // own that maps back to it. Otherwise an edit at one place could alter bytes elsewhere in the
    // line.
    void bytesAreOneCellEachAndGoBackUnchanged() {
        std::string all;
        for (int b = 0; b < 256; ++b)
            all += static_cast<char>(b);
        const QString cells = inledit::CellsFromBytes(all);
        QCOMPARE(cells.size(), qsizetype{256});
        // Bytes without a printable character may use code points from U+E000 up, where the
        // private use area begins; a raw control character in the cell text would fail here.
        for (QChar c : cells)
            QVERIFY(c.isPrint() || c.unicode() >= 0xE000);
        QCOMPARE(inledit::BytesFromCells(cells), all);
        // a sign the code page cannot hold becomes "?"
        QCOMPARE(inledit::BytesFromCells(QStringLiteral("a\u20ACb\u0101")), std::string("a\x80"
                                                                                        "b?"));
    }

    void aShortLineShowsWholeWithItsRuler() {
        WindowFixture f;
        const std::string line25 = "abcdefghijklmnopqrstuvwxy";
        f.Start({f.Write("one.txt", line25 + "\r\n"), f.Write("two.txt", "x\r\n")});
        OpenLine(f, 1, 1);
        TInlEditForm* ed = Probe(*f.w).InlEditForm;
        QVERIFY(ed->isVisible());
        QCOMPARE(ed->txtLine1->text().toStdString(), line25);
        QCOMPARE(Text(ed->lblCountBar), std::string("....+...10....+...20....+"));
        // 25 characters fit into the window of 42, so there is nothing to scroll.
        QVERIFY(ed->scrTxt->isHidden());
        // A double click in a grid loads one side. The field of the other side and the copy button
        // need a second line, so they stay off.
        QVERIFY(!ed->txtLine2->isEnabled());
        QVERIFY(!ed->btnCopy12->isEnabled());
        QCOMPARE(ed->stsPanels[0]->text().toStdString(), "Zeile 1 von " + Probe(*f.w).lblFile1->Shown());
        QCOMPARE(Main().InlEditActive, Flag{1});
        QCOMPARE(ed->windowTitle(), QStringLiteral("Korvane DateienVergleich Version 4.1"));
        QVERIFY(ed->windowFlags() & Qt::WindowStaysOnTopHint);
    }

    void everyControlIsNamedOnce() {
        WindowFixture f;
        f.Start({f.Write("one.txt", "abc\r\n"), f.Write("two.txt", "abd\r\n")});
        OpenLine(f, 1, 1);
        TInlEditForm* ed = Probe(*f.w).InlEditForm;
        QVERIFY(ed->isVisible());
        // what a screen reader hears of each control the keyboard reaches
        QStringList names;
        // Tests the TabFocus bit, which StrongFocus contains as well. isVisibleTo(ed) leaves out
        // controls that are hidden in the form, such as the scroll bar when the line is short.
        for (QWidget* w : ed->findChildren<QWidget*>())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(ed))
                names << QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
        QVERIFY(names.contains(QStringLiteral("Zeile von Datei 1")));
        QVERIFY(names.contains(QStringLiteral("Zeile von Datei 2")));
        for (const QString& n : names) {
            // A blank name would leave a control unannounced, and a repeated one would make two
            // controls sound alike. The first message lists all names, since an empty one could
            // not identify itself.
            QVERIFY2(!n.trimmed().isEmpty(), qPrintable(names.join(QStringLiteral(" | "))));
            QVERIFY2(names.count(n) == 1, qPrintable(n));
        }
    }

    void marksFromTheMomentBothLinesAreThere() {
        WindowFixture f;
        f.Start({f.Write("one.txt", "x\r\nabcdefgh\r\n"), f.Write("two.txt", "abcdefXh\r\nabcdef\r\n")});
        OpenLine(f, 1, 2);
        TInlEditForm* ed = Probe(*f.w).InlEditForm;
        QCOMPARE(Text(ed->lblAstBar), std::string());
        OpenLine(f, 2, 1);
        QCOMPARE(ed->txtLine1->text(), QStringLiteral("abcdefgh"));
        QCOMPARE(ed->txtLine2->text(), QStringLiteral("abcdefXh"));
        // The lines differ at index 6, g against X, so the star comes after six blanks. The bar is
        // as long as the lines, hence the blank at its end.
        QCOMPARE(Text(ed->lblAstBar), std::string("      * "));
        QVERIFY(ed->btnCopy12->isEnabled());
        // another line of file 2: that side is reloaded, file 1's line stays
        OpenLine(f, 2, 2);
        QCOMPARE(ed->txtLine2->text(), QStringLiteral("abcdef"));
        QCOMPARE(ed->txtLine1->text(), QStringLiteral("abcdefgh"));
        // "abcdef" is two characters shorter than "abcdefgh", and the positions it lacks count as
        // differences.
        QCOMPARE(Text(ed->lblAstBar), std::string("      **"));
    }

    void typingAtTheRightEdgeMovesTheWindow() {
        WindowFixture f;
        std::string line60;
        for (int i = 0; i < 60; ++i)
            line60 += static_cast<char>('a' + i % 26);
        f.Start({f.Write("one.txt", line60 + "\r\n"), f.Write("two.txt", line60 + "\r\n")});
        // The two files are equal, so the message is put into the list by hand. It opens both
        // lines at once, which the check on the second offset needs.
        DoubleClickMessage(
            f, "Zeile 1 ist(sind) ungleich. Doppelklicken um die Differenzen im Detail anzuzeigen.");
        TInlEditForm* ed = Probe(*f.w).InlEditForm;
        QVERIFY(ed->isVisible());
        QVERIFY(!ed->scrTxt->isHidden());
        Type(ed->txtLine1, 42, QStringLiteral("Z"));
        // Caret 42 is behind the last visible character and the offset is 1, so the Z goes in at
        // index 42 of the stored line.
        const std::string expected = line60.substr(0, 42) + "Z" + line60.substr(42);
        QCOMPARE(InlEdit().EditLineText[Pane::One], expected);
        QCOMPARE(InlEdit().WindowOffset[Pane::One], int64_t{2});
        QCOMPARE(InlEdit().WindowOffset[Pane::Two], int64_t{2}); // the other line follows
        QCOMPARE(ed->txtLine1->cursorPosition(), 42);
        // With offset 2 the window shows indexes 1 to 42 of the new line. The Z is its last
        // character, and the caret stays at 42, right behind it.
        QCOMPARE(ed->txtLine1->text().toStdString(), expected.substr(1, 42));
        // The ruler is built for the longer line, 61 characters since the insertion, and cut to
        // the same window as the text.
        QCOMPARE(Text(ed->lblCountBar), inledit::BuildRuler(61).substr(1, 42));
        QCOMPARE(ed->txtLine1->maxLength(), 42);
        QVERIFY(ed->btnAccept->isEnabled());
        QTest::keyClick(ed->txtLine1, Qt::Key_End);
        // The line has 61 characters now, so End gives offset 20, and the 42 characters from index
        // 19 to the end fill the window.
        QCOMPARE(InlEdit().WindowOffset[Pane::One], int64_t{61 - 41});
        QCOMPARE(ed->txtLine1->text().toStdString(), expected.substr(19));
        QTest::keyClick(ed->txtLine1, Qt::Key_Home);
        QCOMPARE(InlEdit().WindowOffset[Pane::One], int64_t{1});
        QCOMPARE(ed->txtLine1->text().toStdString(), expected.substr(0, 42));
    }

    // Saving sends the edit back to the pane, so the saved text tells where the characters really
    // landed. A caret that was reset after a key would put the next one in a wrong place, which is
    // why most cases use several keys.
    void editsLandWhereTheUserPutTheCaret() {
        struct Case {
            const char* name;
            std::function<void(QLineEdit*)> act;
            std::string saved;
        };
        const Case cases[] = {
            {"click, Backspace, type",
             [](QLineEdit* e) {
                 // The caret stands behind "s1", so Backspace removes the 1 and X takes its place.
                 ClickAt(e, 2);
                 QTest::keyClick(e, Qt::Key_Backspace);
                 QTest::keyClick(e, 'X');
             },
             "sX line 2"},
            {"Home, Right, type",
             [](QLineEdit* e) {
                 ClickAt(e, 5);
                 QTest::keyClick(e, Qt::Key_Home);
                 QTest::keyClick(e, Qt::Key_Right);
                 QTest::keyClick(e, 'Y');
                 // The second character must land behind the first: a caret thrown back after the
                 // Y would give "sZY1".
                 QTest::keyClick(e, 'Z');
             },
             "sYZ1 line 2"},
            {"a selection made with the keys is replaced by the typed character",
             [](QLineEdit* e) {
                 // Index 6 is before the e of "line". Two steps to the left with Shift select
                 // indexes 4 and 5, "in", which Q then replaces.
                 ClickAt(e, 6);
                 QTest::keyClick(e, Qt::Key_Left, Qt::ShiftModifier);
                 QTest::keyClick(e, Qt::Key_Left, Qt::ShiftModifier);
                 QCOMPARE(e->selectedText(), QStringLiteral("in"));
                 QTest::keyClick(e, 'Q');
             },
             "s1 lQe 2"},
        };
        for (const Case& c : cases) {
            WindowFixture f;
            f.Start({f.Write("one.txt", "s1 line 1\r\ns1 line 2\r\n"), f.Write("two.txt", "x\r\n")});
            OpenLine(f, 1, 2);
            TInlEditForm* ed = Probe(*f.w).InlEditForm;
            QVERIFY2(ed->txtLine1->text() == QStringLiteral("s1 line 2"), c.name);
            c.act(ed->txtLine1);
            ed->btnAccept->click();
            // PaneText joins the lines of a pane with commas, so this also checks that the line
            // above the edited one is unchanged.
            QVERIFY2(PaneText(1) == "s1 line 1," + c.saved,
                     (std::string(c.name) + ": " + PaneText(1)).c_str());
        }
        // on a long line the typed character lands at the caret, not at the window's right edge
        WindowFixture f;
        const std::string long1(4804, 'a');
        f.Start({f.Write("one.txt", long1 + "\r\n"), f.Write("two.txt", "x\r\n")});
        OpenLine(f, 1, 1);
        TInlEditForm* ed = Probe(*f.w).InlEditForm;
        ClickAt(ed->txtLine1, 3);
        QTest::keyClick(ed->txtLine1, 'Q');
        QCOMPARE(ed->txtLine1->cursorPosition(), 4);
        // The offset is 1, so index 3 in the field is index 3 in the stored line too. The new
        // caret, 4, is at neither edge, and the window has no reason to move.
        QCOMPARE(InlEdit().EditLineText[Pane::One].find('Q'), size_t{3});
        QCOMPARE(ed->txtLine1->maxLength(), 42);
    }

    void scrollingMovesBothLinesAndEmptiesTheShortOne() {
        WindowFixture f;
        const std::string long1(200, 'a');
        const std::string short2 = " bc";
        f.Start({f.Write("one.txt", long1 + "\r\n"), f.Write("two.txt", short2 + "\r\n")});
        DoubleClickMessage(
            f, "Zeile 1 ist(sind) ungleich. Doppelklicken um die Differenzen im Detail anzuzeigen.");
        TInlEditForm* ed = Probe(*f.w).InlEditForm;
        // The range of the scroll bar is the length of the longer line, not the number of possible
        // offsets; the step from position to offset goes through percent.
        QCOMPARE(ed->scrTxt->maximum(), 200);
        ed->scrTxt->setSliderPosition(5); // 2.5 % rounds to 2, offset 3
        QCOMPARE(InlEdit().WindowOffset[Pane::One], int64_t{3});
        QCOMPARE(InlEdit().WindowOffset[Pane::Two], int64_t{3});
        // Offset 3 is the last character of " bc", so one letter is left in the field.
        QCOMPARE(ed->txtLine2->text(), QStringLiteral("c"));
        ed->scrTxt->setSliderPosition(100);
        // 100 of 200 is 50 %, and half of 159 is 79.5, which rounds to the even 80. Both lines
        // take this offset although the short one has just 3 characters.
        QCOMPARE(InlEdit().WindowOffset[Pane::Two], int64_t{80});
        // past its end the short line shows a blank and cannot be edited; it counts as empty for the marks
        QCOMPARE(ed->txtLine2->text(), QStringLiteral(" "));
        QVERIFY(!ed->txtLine2->isEnabled());
        QCOMPARE(Text(ed->lblAstBar), std::string(42, '*'));
        QCOMPARE(Text(ed->lblCountBar), inledit::BuildRuler(200).substr(79, 42));
        // a position the editor sets itself is no scroll
        ed->SetScrollBarRange(200, 0);
        // Taken as a scroll, position 0 would lead to offset 1, so the unchanged 80 shows that it
        // was not.
        QCOMPARE(InlEdit().WindowOffset[Pane::One], int64_t{80});
    }

    void aUtf8AndAWindows1252LineShowTheSameLettersAndCopyInTheirOwnEncoding() {
        WindowFixture f;
        // 54 characters, 60 bytes in UTF-8: the window shows the first 42 characters of both
        const QString text = QStringLiteral("\u00C4pfel \u00FCber Stra\u00DFe ").repeated(3);
        const std::string utf8 = text.toStdString();
        std::string cp;
        // The cast is enough here because each letter of the text is below U+0100 and has the same
        // value as its Windows-1252 byte.
        for (QChar c : text)
            cp += static_cast<char>(c.unicode());
        f.Start({f.Write("one.txt", utf8 + "\n"), f.Write("two.txt", cp + "\r\n")});
        OpenLine(f, 1, 1);
        OpenLine(f, 2, 1);
        TInlEditForm* ed = Probe(*f.w).InlEditForm;
        QCOMPARE(ed->txtLine1->text(), text.left(42));
        QCOMPARE(ed->txtLine2->text(), text.left(42));
        // Compared as bytes the lines would differ from the first letter on; blanks throughout
        // mean that the characters are compared.
        QCOMPARE(Text(ed->lblAstBar), std::string(42, ' '));
        QCOMPARE(Text(ed->lblCountBar), inledit::BuildRuler(42));
        // Offsets count characters, not bytes. Character 1 is the two bytes C3 84, characters 2 to
        // 43 give way to X, and the remaining 11 of the 54 take 12 bytes, as one of them is a
        // two-byte letter.
        QCOMPARE(inledit::ComposeWindow(utf8, 2, "X", textenc::Encoding::Utf8),
                 "\xC3\x84X" + utf8.substr(utf8.size() - 12));
        // The text crosses from one encoding to the other in both directions before the save. Each
        // file must then hold its own bytes again, not those of its partner.
        ed->btnCopy21->click();
        ed->btnCopy12->click();
        ed->btnAccept->click();
        QCOMPARE(std::string(Engine().FileData[Pane::One].Text(0)), utf8);
        QCOMPARE(std::string(Engine().FileData[Pane::Two].Text(0)), cp);
    }

    void copySaveRefreshAndCancel() {
        // The fields after act are the state expected once the editor has closed. A save marks
        // both files as edited, even if just one line changed, and sets current to 0; without a
        // save everything stays as it was.
        struct Case {
            const char* name;
            std::function<void(TInlEditForm*)> act;
            std::string line1, line2;
            Flag edited1, edited2, current;
        };
        const Case cases[] = {
            {.name = "copy 1->2 and save",
             .act =
                 [](TInlEditForm* ed) {
                     ed->btnCopy12->click();
                     ed->btnAccept->click();
                 },
             .line1 = "eins",
             .line2 = "eins",
             .edited1 = 1,
             .edited2 = 1,
             .current = 0},
            {.name = "edit, start again, save stays off",
             .act =
                 [](TInlEditForm* ed) {
                     // Caret 4 is the end of "zwei". The edit turns the save button on, so the
                     // later check that it is off proves that starting again did it.
                     Type(ed->txtLine2, 4, QStringLiteral("X"));
                     QVERIFY(ed->btnAccept->isEnabled());
                     ed->btnRefresh->click();
                     QCOMPARE(ed->txtLine2->text(), QStringLiteral("zwei"));
                     QVERIFY(!ed->btnAccept->isEnabled());
                     QVERIFY(!ed->btnRefresh->isEnabled());
                     ed->btnAccept->click(); // disabled: nothing
                     QVERIFY(ed->isVisible());
                     ed->btnCancel->click();
                 },
             .line1 = "eins",
             .line2 = "zwei",
             .edited1 = 0,
             .edited2 = 0,
             .current = 1},
            {.name = "edit and cancel",
             .act =
                 [](TInlEditForm* ed) {
                     Type(ed->txtLine1, 0, QStringLiteral("Q"));
                     ed->btnCancel->click();
                 },
             .line1 = "eins",
             .line2 = "zwei",
             .edited1 = 0,
             .edited2 = 0,
             .current = 1},
            {.name = "edit and Escape",
             .act =
                 [](TInlEditForm* ed) {
                     Type(ed->txtLine1, 0, QStringLiteral("Q"));
                     QTest::keyClick(ed->txtLine1, Qt::Key_Escape);
                 },
             .line1 = "eins",
             .line2 = "zwei",
             .edited1 = 0,
             .edited2 = 0,
             .current = 1},
            {.name = "edit and Enter",
             .act =
                 [](TInlEditForm* ed) {
                     Type(ed->txtLine1, 4, QStringLiteral("Q"));
                     QTest::keyClick(ed->txtLine1, Qt::Key_Return);
                 },
             .line1 = "einsQ",
             .line2 = "zwei",
             .edited1 = 1,
             .edited2 = 1,
             .current = 0},
        };
        for (const Case& c : cases) {
            WindowFixture f;
            f.Start({f.Write("one.txt", "eins\r\n"), f.Write("two.txt", "zwei\r\n")});
            FilePane& fp2 = Engine().FileData[Pane::Two];
            // Copied into a string before the action, so that the later check compares with the
            // old text and not with whatever the pane holds by then.
            const std::string norm2(fp2.Norm(0));
            DoubleClickMessage(
                f, "Zeile 1 ist(sind) ungleich. Doppelklicken um die Differenzen im Detail anzuzeigen.");
            TInlEditForm* ed = Probe(*f.w).InlEditForm;
            c.act(ed);
            const EngineState& e = Engine();
            QVERIFY2(PaneText(1) == c.line1, c.name);
            QVERIFY2(PaneText(2) == c.line2, c.name);
            QVERIFY2(e.FileEdited[Pane::One] == c.edited1 && e.FileEdited[Pane::Two] == c.edited2, c.name);
            QVERIFY2(e.FilesCompareCurrent == c.current, c.name);
            QVERIFY2(!ed->isVisible(), c.name);
            // Closing resets both values, however the editor was left; 255 in InlEditSide stands
            // for no side.
            QVERIFY2(Main().InlEditActive == 0 && Main().InlEditSide == 255, c.name);
            // the normalised text of the last comparison stays with the line
            QVERIFY2(std::string(fp2.Norm(0)) == norm2, c.name);
            // The stored length has to follow the new text, unlike the normalised text above.
            QVERIFY2(e.FileData[Pane::Two].Length(0) == static_cast<int64_t>(c.line2.size()), c.name);
            if (c.current == 0) QVERIFY2(f.Status() == "Bereit - mit F9 den Vergleich aktualisieren", c.name);
        }
    }

    void aTabbedLineIsWrittenBackByteForByte() {
        WindowFixture f;
        // The literal is split after \x01 because the c that follows is a hexadecimal digit and
        // would be read as part of the escape.
        f.Start({f.Write("one.txt", "a\tb\x01"
                                    "c\xE4\r\n"),
                 f.Write("two.txt", "x\r\n")});
        OpenLine(f, 1, 1);
        TInlEditForm* ed = Probe(*f.w).InlEditForm;
        // Six bytes give six cells: the tab is one cell and is not expanded, so ruler and caret
        // positions match the bytes.
        QCOMPARE(ed->txtLine1->text().size(), qsizetype{6});
        QCOMPARE(Text(ed->lblCountBar), std::string("....+."));
        Type(ed->txtLine1, 6, QStringLiteral("Z"));
        ed->btnAccept->click();
        QCOMPARE(Engine().FileData[Pane::One].Text(0), std::string_view("a\tb\x01"
                                                                        "c\xE4Z"));
        // The longest line of the pane grew from 6 to 7 with the added Z, and the save has to
        // carry that into the maximum.
        QCOMPARE(Engine().MaxLineLength[Pane::One], int64_t{7});
    }

    void messageDoubleClicksOpenOnlyOnLinesThatExist() {
        struct Case {
            const char* message;
            bool opens;
            int64_t line1, line2;
        };
        // Both files have 6 lines, so 4 / 6 reaches the last line, while 7 is past the end and 0
        // is before the first. One bad number is enough to keep the editor closed. A message with
        // a single number uses it for both files.
        const Case cases[] = {
            {"Zeile 7 in Datei 1  existiert nicht", false, 0, 0},
            {"Zeilen 4 / 6 ist(sind) ungleich. Doppelklicken um die Differenzen im Detail anzuzeigen.", true,
             4, 6},
            {"Zeile 3 ist(sind) ungleich. Doppelklicken um die Differenzen im Detail anzuzeigen.", true, 3,
             3},
            {"Zeilen 4 / 7 ist(sind) ungleich. Doppelklicken um die Differenzen im Detail anzuzeigen.", false,
             4, 7},
            {"Zeilen 0 / 2 ist(sind) ungleich. Doppelklicken um die Differenzen im Detail anzuzeigen.", false,
             0, 2},
        };
        for (const Case& c : cases) {
            WindowFixture f;
            StartNumbered(f, 6, 6);
            DoubleClickMessage(f, c.message);
            TInlEditForm* ed = Probe(*f.w).InlEditForm;
            QVERIFY2(ed->isVisible() == c.opens, c.message);
            if (!c.opens) continue;
            // The lines of file 1 begin with L and those of file 2 with M, so swapped sides would
            // show up.
            QCOMPARE(ed->txtLine1->text().toStdString(), "L" + std::to_string(c.line1));
            QCOMPARE(ed->txtLine2->text().toStdString(), "M" + std::to_string(c.line2));
        }
        // line 6 of file 2 deleted since the comparison: the same message opens nothing
        WindowFixture f;
        StartNumbered(f, 6, 6);
        TFunctionBox::DeleteLines(f.w->Grid(GridId::File2), 6, 1, 2, false);
        DoubleClickMessage(f, cases[1].message);
        QVERIFY(!Probe(*f.w).InlEditForm->isVisible());
    }

    void emptyLinesAreNotOpenedFromTheGrid() {
        WindowFixture f;
        f.Start({f.Write("one.txt", "a\r\n\r\nb\r\n"), f.Write("two.txt", "x\r\n")});
        // Row 2 is the empty line; 0, 4 and 100 lie outside the three lines of the file. None of
        // them may open the editor.
        for (int64_t row : {2, 0, 4, 100})
            OpenLine(f, 1, row);
        QVERIFY(!Probe(*f.w).InlEditForm->isVisible());
        // a real double click on a line
        kvgrid::GridView* g = Probe(*f.w).grdFile1;
        // This click passes through the viewport, unlike OpenLine, so it also covers the way from
        // the mouse event to the handler.
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->CellRect(3, 3).center());
        QVERIFY(Probe(*f.w).InlEditForm->isVisible());
        QCOMPARE(Probe(*f.w).InlEditForm->txtLine1->text(), QStringLiteral("b"));
    }

    void comparisonsAndMarkRemovalCloseTheEditorFirst() {
        // file 2 lacks line 4 of file 1: a comparison inserts a placeholder above line 10 of file 2
        struct Case {
            const char* name;
            std::function<void(WindowFixture&)> step;
        };
        const Case cases[] = {
            {"F9 in a grid", [](WindowFixture& f) { QTest::keyClick(Probe(*f.w).grdFile1, Qt::Key_F9); }},
            {"F9 in the window",
             [](WindowFixture& f) {
                 Probe(*f.w).lblFile1->setFocus();
                 QTest::keyClick(f.w.get(), Qt::Key_F9);
             }},
            {"F9 in the message list",
             [](WindowFixture& f) { QTest::keyClick(Probe(*f.w).lstMsgF, Qt::Key_F9); }},
            {"Tool9", [](WindowFixture& f) { Probe(*f.w).Tool9->click(); }},
        };
        std::string two = Numbered("L", 12);
        // The four characters are L, 4 and the line end, so the whole line goes and no empty one
        // is left.
        two.erase(two.find("L4\r\n"), 4);
        for (const Case& c : cases) {
            WindowFixture f;
            f.Settings("[Settings]\r\nCompTrigger=1\r\n");
            f.Start({f.Write("one.txt", Numbered("L", 12)), f.Write("two.txt", two)});
            // Set to 0 by hand, so that the 1 found after the step shows that a comparison ran.
            Engine().FilesCompareCurrent = 0;
            f.w->SetOn(Probe(*f.w).m309, true);
            f.w->SetOn(Probe(*f.w).Tool9, true);
            OpenLine(f, 2, 10);
            TInlEditForm* ed = Probe(*f.w).InlEditForm;
            QCOMPARE(ed->txtLine2->text(), QStringLiteral("L11"));
            Type(ed->txtLine2, 3, QStringLiteral("X"));
            c.step(f);
            QVERIFY2(!ed->isVisible() && Main().InlEditActive == 0, c.name);
            QVERIFY2(Engine().FilesCompareCurrent == 1, c.name);
            // The expected text has L11 without the typed X: the editor is closed and its unsaved
            // edit dropped.
            QVERIFY2(PaneText(2) == J12(), (std::string(c.name) + ": " + PaneText(2)).c_str());
        }
        // the mark removal takes the placeholder out again
        WindowFixture f;
        f.Start({f.Write("one.txt", Numbered("L", 12)), f.Write("two.txt", two)});
        // Here the start itself has compared the files, as no CompTrigger setting is written, so
        // the placeholder is in place before the editor opens.
        QCOMPARE(PaneText(2), J12());
        OpenLine(f, 2, 10);
        Probe(*f.w).m403->trigger();
        QVERIFY(!Probe(*f.w).InlEditForm->isVisible());
        QCOMPARE(PaneText(2), std::string("L1,L2,L3,L5,L6,L7,L8,L9,L10,L11,L12"));
    }

    void saveAfterThePaneShrankWritesNothing() {
        WindowFixture f;
        StartNumbered(f, 12, 12);
        OpenLine(f, 1, 10);
        TInlEditForm* ed = Probe(*f.w).InlEditForm;
        Type(ed->txtLine1, 0, QStringLiteral("X"));
        // lines taken away behind the editor's back
        TFunctionBox::DeleteLines(f.w->Grid(GridId::File1), 5, 20, 1, false);
        ed->btnAccept->click();
        QCOMPARE(PaneText(1), std::string("L1,L2,L3,L4"));
        QCOMPARE(Engine().FileData[Pane::One].Count(), int64_t{4});
        QVERIFY(!ed->isVisible());
    }

private:
    // File 2 after the comparison, as PaneText gives it: § is the placeholder for the missing L4,
    // which puts the lines after it level with those of file 1.
    static std::string J12() { return "L1,L2,L3,§,L5,L6,L7,L8,L9,L10,L11,L12"; }
};

// Widgets need an application object, which this macro creates before running the slots. The class
// with Q_OBJECT is defined in a .cpp, so the moc output has to be included after it.
QTEST_MAIN(TestInlineEditor)
#include "support/WindowProbe.h"
#include "tst_InlineEditor.moc"
