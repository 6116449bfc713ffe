// The grid's line editor: the editing keys, the clipboard, the mouse and undo, on short lines and on a
// line far longer than the editor is wide.
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QSignalSpy>
#include <QtTest>

#include "platform/qt/SingleLineEditor.h"

using kvgrid::SingleLineEditor;

namespace {

// "ab und " a hundred thousand times: 700,000 characters, the last hit "und" at 699,996
QString LongLine() {
    QString s;
    // 100,000 times 7 characters, so the string is allocated once.
    s.reserve(700000);
    for (int i = 0; i < 100000; ++i)
        s += QStringLiteral("ab und ");
    return s;
}

// The editor is a child of the top widget, which deletes it. The top member must stay declared
// first, because the editor's initializer already uses its address.
struct Window {
    QWidget top;
    SingleLineEditor* edit = new SingleLineEditor(&top);
    Window() {
        top.resize(320, 40);
        edit->setGeometry(10, 10, 300, 20);
        top.show();
        // Only after show, so that the editor really receives the keys and paints its cursor.
        edit->setFocus();
    }
    // In the editor's own coordinates, so it can be compared directly with edit->rect().
    QRect CursorRect() const { return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect(); }
};

} // namespace

// Keys and mouse clicks are sent to a real editor 300 pixels wide, and its text, cursor and
// selection are read back. On the long line the cursor rectangle stands in for the scroll
// position: if it lies inside the editor, the text around the cursor is in view.
class TestSingleLineEditor : public QObject {
    Q_OBJECT
private slots:
    void editingKeys_data() {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("newCursor");
        QTest::addColumn<QString>("selected");
        // on "eins zwei_3 drei"
        const int none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
        // Positions to read the rows by: "eins" starts at 0, "zwei_3" at 5, "drei" at 12, and the
        // end is 16.
        const QString same = QStringLiteral("eins zwei_3 drei");
        QTest::newRow("backspace") << 4 << 4 << int(Qt::Key_Backspace) << none << "ein zwei_3 drei" << 3
                                   << "";
        QTest::newRow("backspace at 0") << 0 << 0 << int(Qt::Key_Backspace) << none << same << 0 << "";
        QTest::newRow("delete") << 4 << 4 << int(Qt::Key_Delete) << none << "einszwei_3 drei" << 4 << "";
        QTest::newRow("delete at end") << 16 << 16 << int(Qt::Key_Delete) << none << same << 16 << "";
        QTest::newRow("delete selection")
            << 5 << 11 << int(Qt::Key_Delete) << none << "eins  drei" << 5 << "";
        QTest::newRow("typing over selection")
            << 11 << 5 << int(Qt::Key_X) << none << "eins x drei" << 6 << "";
        QTest::newRow("shift home") << 7 << 7 << int(Qt::Key_Home) << shift << same << 0 << "eins zw";
        QTest::newRow("shift end") << 7 << 7 << int(Qt::Key_End) << shift << same << 16 << "ei_3 drei";
        // With a selection, an arrow key without Shift goes to the edge of the selection on its
        // side and not one character on: from 5 to 9, Left gives 5, not 8.
        QTest::newRow("left collapses") << 5 << 9 << int(Qt::Key_Left) << none << same << 5 << "";
        QTest::newRow("right collapses") << 9 << 5 << int(Qt::Key_Right) << none << same << 9 << "";
        QTest::newRow("shift right") << 2 << 2 << int(Qt::Key_Right) << shift << same << 3 << "n";
        QTest::newRow("ctrl right") << 1 << 1 << int(Qt::Key_Right) << ctrl << same << 5 << "";
        // The underscore and the digit belong to the word, so one step goes from 5 past "zwei_3"
        // and the space to 12.
        QTest::newRow("ctrl right over _") << 5 << 5 << int(Qt::Key_Right) << ctrl << same << 12 << "";
        QTest::newRow("ctrl left") << 14 << 14 << int(Qt::Key_Left) << ctrl << same << 12 << "";
        QTest::newRow("ctrl shift left")
            << 11 << 11 << int(Qt::Key_Left) << (ctrl | shift) << same << 5 << "zwei_3";
        QTest::newRow("ctrl backspace")
            << 11 << 11 << int(Qt::Key_Backspace) << ctrl << "eins  drei" << 5 << "";
        QTest::newRow("select all") << 3 << 3 << int(Qt::Key_A) << ctrl << same << 16 << same;
    }
    void editingKeys() {
        QFETCH(int, anchor);
        QFETCH(int, cursor);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(int, newCursor);
        QFETCH(QString, selected);
        Window w;
        w.edit->setText(QStringLiteral("eins zwei_3 drei"));
        // A negative length puts the cursor before the anchor: anchor 11 and cursor 5 give a
        // length of -6. This way the rows can test selections made in either direction.
        w.edit->setSelection(anchor, cursor - anchor);
        QTest::keyClick(w.edit, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
        QCOMPARE(w.edit->text(), text);
        QCOMPARE(w.edit->cursorPosition(), newCursor);
        QCOMPARE(w.edit->selectedText(), selected);
    }

    void editsAreSignalledAndUndoneInSteps() {
        Window w;
        w.edit->setText(QStringLiteral("ab"));
        QSignalSpy edited(w.edit, &SingleLineEditor::textEdited);
        w.edit->insert(QStringLiteral("c")); // by the program: no signal
        QCOMPARE(edited.count(), 0);
        QTest::keyClicks(w.edit, QStringLiteral("de"));
        QTest::keyClick(w.edit, Qt::Key_Home);
        QTest::keyClick(w.edit, Qt::Key_Delete);
        QCOMPARE(w.edit->text(), QStringLiteral("bcde"));
        // Three signals for d, e and Delete; neither the program's insert nor the Home key adds
        // one.
        QCOMPARE(edited.count(), 3);
        QCOMPARE(edited.last().at(0).toString(), QStringLiteral("bcde"));
        // The Delete is a step of its own, so the first undo only brings the a back.
        QTest::keyClick(w.edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.edit->text(), QStringLiteral("abcde"));
        // the typed run, and the program's insert before it, go in one step
        QTest::keyClick(w.edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.edit->text(), QStringLiteral("ab"));
        // Redo also takes the joined step as a whole, from "ab" straight to "abcde".
        QTest::keyClick(w.edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.edit->text(), QStringLiteral("abcde"));
        // a new text starts without undo
        w.edit->setText(QStringLiteral("neu"));
        QTest::keyClick(w.edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.edit->text(), QStringLiteral("neu"));
    }

    void clipboardKeepsTheLineOneLine() {
        Window w;
        w.edit->setText(QStringLiteral("a\tb\x20AC"));
        w.edit->selectAll();
        QTest::keyClick(w.edit, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a\tb\x20AC"));
        QApplication::clipboard()->setText(QStringLiteral("x\r\ny\nz"));
        w.edit->end(false);
        QTest::keyClick(w.edit, Qt::Key_V, Qt::ControlModifier);
        // Each CR and each LF is replaced by a space of its own, so CR LF leaves two spaces and a
        // single LF one. The tab already in the text is kept.
        QCOMPARE(w.edit->text(), QStringLiteral("a\tb\x20AC"
                                                "x  y z"));
        w.edit->setSelection(0, 2);
        QTest::keyClick(w.edit, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a\t"));
        QCOMPARE(w.edit->text(), QStringLiteral("b\x20AC"
                                                "x  y z"));
    }

    void editingKeysAreNotTakenByTheWindowsShortcuts() {
        Window w;
        int fired = 0;
        QAction del(&w.top);
        // The window has an action on the same key. Qt first asks the focused widget whether it
        // wants the key for itself; without a yes from the editor the action would fire and the
        // text stay as it is.
        del.setShortcut(Qt::Key_Delete);
        w.top.addAction(&del);
        connect(&del, &QAction::triggered, [&fired] { ++fired; });
        w.edit->setText(QStringLiteral("abc"));
        w.edit->home(false);
        QTest::keyClick(w.edit, Qt::Key_Delete);
        QCOMPARE(w.edit->text(), QStringLiteral("bc"));
        QCOMPARE(fired, 0);
    }

    void aLongLineShowsTheSelectedHitAndKeepsEveryCharacter() {
        Window w;
        const QString line = LongLine() + QStringLiteral("\x20AC\x00E4\x0001");
        w.edit->setText(line);
        w.edit->setSelection(699996, 3);
        QCOMPARE(w.edit->selectedText(), QStringLiteral("und"));
        QCOMPARE(w.edit->selectionStart(), 699996);
        // the end of the hit is in view, and painting shows it
        QVERIFY(w.edit->rect().contains(w.CursorRect()));
        // Grabbing forces a paint while the line is scrolled to its far end.
        QVERIFY(!w.edit->grab().isNull());
        QCOMPARE(w.edit->text(), line);
        QTest::keyClicks(w.edit, QStringLiteral("UND"));
        // Three letters typed over three selected ones: the first replaces the selection and the
        // others follow it, so the length is unchanged.
        QCOMPARE(w.edit->text().size(), line.size());
        // From 699,993 on there are the last "ab und " and the three characters added behind it,
        // which must come through unharmed.
        QCOMPARE(w.edit->text().mid(699993), QStringLiteral("ab UND \x20AC\x00E4\x0001"));
        QVERIFY(w.edit->rect().contains(w.CursorRect()));
        // back to the start and to the end again: the cursor is always in view
        QTest::keyClick(w.edit, Qt::Key_Home);
        QCOMPARE(w.edit->cursorPosition(), 0);
        QCOMPARE(w.CursorRect().left(), 2); // the margin before the first character
        QTest::keyClick(w.edit, Qt::Key_End);
        QVERIFY(w.edit->rect().contains(w.CursorRect()));
        // One undo takes back both the replaced selection and the three typed letters. The Home
        // and End keys in between changed no text and so add no step.
        QTest::keyClick(w.edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.edit->text(), line);
    }

    void aLazyTextIsReadAsFarAsShownUntilTheFirstChange() {
        Window w;
        QString source = LongLine();
        int widest = 0; // the most characters read at once
        // The editor is given two functions in place of a text: one for the length, one to read a
        // stretch of it. Both refer to locals of this test, which therefore have to live as long
        // as the editor may call them.
        w.edit->setLazyText([&source] { return static_cast<int>(source.size()); },
                            [&](int from, int count) {
                                widest = std::max(widest, count);
                                return source.mid(from, count);
                            });
        w.edit->setSelection(699996, 3);
        // The length comes from the source's first function and needs no reading of the text.
        // text() is avoided up to the check of widest, as it would fetch all 700,000 characters.
        QCOMPARE(w.edit->textLength(), 700000);
        QCOMPARE(w.edit->selectedText(), QStringLiteral("und"));
        QVERIFY(!w.edit->grab().isNull());
        QVERIFY(w.edit->rect().contains(w.CursorRect()));
        QVERIFY2(widest < 5000, qPrintable(QString::number(widest)));
        // until the first change the editor reads what the source holds now
        source.replace(699996, 3, QStringLiteral("UND"));
        QCOMPARE(w.edit->selectedText(), QStringLiteral("UND"));
        QTest::keyClicks(w.edit, QStringLiteral("x"));
        // Typing x replaces the selected word, and the space at 699,999 stays behind it. Worked
        // out here, before the source is overwritten below.
        const QString changed = source.left(699996) + QStringLiteral("x ");
        QCOMPARE(w.edit->text(), changed);
        // from then on the text is the editor's own
        source = QStringLiteral("fremd");
        QCOMPARE(w.edit->text(), changed);
        QTest::keyClick(w.edit, Qt::Key_Z, Qt::ControlModifier);
        // Undo restores the text as it was at the moment of the first change, with "UND", and not
        // what the source holds by now.
        QCOMPARE(w.edit->text(), LongLine().replace(699996, 3, QStringLiteral("UND")));
        // a plain text given afterwards replaces the lazy one
        w.edit->setText(QStringLiteral("kurz"));
        QCOMPARE(w.edit->text(), QStringLiteral("kurz"));
    }

    void aClickPlacesTheCursorUnderIt() {
        Window w;
        const QString line = LongLine();
        w.edit->setText(line);
        w.edit->end(false);
        // scrolled to the end: a click near the left edge lands in the last few hundred characters
        const int width = w.edit->width();
        QTest::mouseClick(w.edit, Qt::LeftButton, {}, QPoint(3, 10));
        const int pos = w.edit->cursorPosition();
        // A character is at least a pixel wide, so fewer characters than the editor has pixels can
        // lie between the click and the end. A position further to the front would mean the click
        // was reckoned without the scrolling.
        QVERIFY2(pos > line.size() - width && pos < line.size(), qPrintable(QString::number(pos)));
        // where the click put the cursor, its rectangle lies under the click
        QVERIFY(std::abs(w.CursorRect().left() - 3) <= QFontMetrics(w.edit->font()).maxWidth());
        // a shift click selects from there to the click
        QTest::mouseClick(w.edit, Qt::LeftButton, Qt::ShiftModifier, QPoint(width - 3, 10));
        QVERIFY(w.edit->hasSelectedText());
        QCOMPARE(w.edit->selectionStart(), pos);
        // The anchor stays where the first click put the cursor, and only the cursor moves on to
        // the second.
        QCOMPARE(w.edit->selectedText(), line.mid(pos, w.edit->cursorPosition() - pos));
        // a double click selects the word under it
        w.edit->setText(QStringLiteral("eins zwei"));
        w.edit->home(false);
        // The margin of 2 pixels plus the width of "eins zw" gives a point in the middle of the
        // second word, whatever the font.
        const int x = 2 + QFontMetrics(w.edit->font()).horizontalAdvance(QStringLiteral("eins zw"));
        QTest::mouseDClick(w.edit, Qt::LeftButton, {}, QPoint(x, 10));
        QCOMPARE(w.edit->selectedText(), QStringLiteral("zwei"));
    }

    // A screen reader finds an editable text field with its name and hears its text; of a very long
    // line the part around the cursor.
    void aScreenReaderHearsTheField() {
        SingleLineEditor e;
        e.setAccessibleName(QStringLiteral("Inhalt"));
        e.setText(QStringLiteral("Hund Katze"));
        // Qt owns the interface, so it is not deleted here. It is asked again after the text has
        // changed and must then give the new text.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&e);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::EditableText);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Inhalt"));
        QCOMPARE(a->text(QAccessible::Value), QStringLiteral("Hund Katze"));
        QVERIFY(a->state().editable);

        QString line;
        for (int i = 0; i < 100000; ++i)
            line += QStringLiteral("ab und ");
        e.setText(line);
        e.setCursorPosition(350000);
        const QString heard = a->text(QAccessible::Value);
        QCOMPARE(heard.size(), 2000);
        // 1,000 characters on each side of the cursor at 350,000, so from 349,000 up to 351,000.
        QCOMPARE(heard, line.mid(349000, 2000));
    }
};

QTEST_MAIN(TestSingleLineEditor)
#include "tst_SingleLineEditor.moc"
