// The form library's own controls as the keyboard reaches them: Tab enters a radio group at its
// checked button.
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <vector>
#include <QtTest>

#include "platform/qt/FormControls.h"

// Sends real Tab, Shift+Tab and arrow keys to small windows and checks which widget ends up with
// the focus. The data-driven test puts a radio group between two line edits and walks in, out and
// back in. It does so for a ready-made RadioGroup and for loose buttons handed to
// TabEntersAtChecked, and both must behave alike. The other test moves the check with an arrow key
// and looks at which button then takes Tab. Both wait for the window to be active, since key focus
// depends on it.
class TestFormControls : public QObject {
    Q_OBJECT
private slots:
    void tabEntersARadioGroupAtItsCheckedButton_data() {
        QTest::addColumn<int>("checked"); // -1: none is
        QTest::addColumn<int>("focused");
        QTest::addColumn<bool>("plain"); // buttons of a plain group box, not of a RadioGroup
        for (bool plain : {false, true}) {
            const char* kind = plain ? "plain buttons, " : "";
            QTest::addRow("%sthe last one checked", kind) << 2 << 2 << plain;
            QTest::addRow("%sthe middle one", kind) << 1 << 1 << plain;
            QTest::addRow("%snone checked: the first", kind) << -1 << 0 << plain;
        }
    }
    void tabEntersARadioGroupAtItsCheckedButton() {
        QFETCH(int, checked);
        QFETCH(int, focused);
        QFETCH(bool, plain);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new QLineEdit(&window);
        std::vector<QRadioButton*> buttons;
        QGroupBox* group = nullptr;
        if (plain) {
            group = new QGroupBox(QStringLiteral(" Wo "), &window);
            auto* inner = new QVBoxLayout(group);
            for (const char* text : {"Datei 1", "Datei 2", "Beide Dateien"}) {
                buttons.push_back(new QRadioButton(QString::fromUtf8(text), group));
                inner->addWidget(buttons.back());
            }
            // Handed over while no button is checked, so the Tab stop has to follow a check that
            // changes later; with checked at -1 it stays on the first button.
            kvui::TabEntersAtChecked(buttons);
            // checked after the call, as the user checks one
            if (checked >= 0) buttons[static_cast<size_t>(checked)]->setChecked(true);
        } else {
            auto* rg = new kvui::RadioGroup(
                " Bei Doppelklick ", {"Laden mit Korvane", "Laden mit Notepad", "Nichts tun"}, 1, &window);
            for (int i = 0; i < 3; ++i)
                buttons.push_back(rg->Button(i));
            // Checking the first button beforehand makes the -1 case clear a real selection, and
            // makes the others move the Tab stop away from button 0.
            rg->SetItemIndex(0);
            rg->SetItemIndex(checked);
            group = rg;
        }
        // Qt's default Tab order follows the order in which widgets are created, so this edit has
        // to be made after the group. The layout calls below only set the positions.
        auto* after = new QLineEdit(&window);
        layout->addWidget(before);
        layout->addWidget(group);
        layout->addWidget(after);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), buttons[static_cast<size_t>(focused)]);
        // one Tab stop for the whole group: the next Tab leaves it
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
        // Going backwards must also land on the checked button: with the middle one checked that
        // is button 1, not button 2, which lies nearest to this edit.
        QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), buttons[static_cast<size_t>(focused)]);
    }

    void theArrowsStillMoveThroughTheGroup() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* group = new kvui::RadioGroup(" Gruppe ", {"eins", "zwei", "drei"}, 1, &window);
        layout->addWidget(group);
        int clicks = 0;
        // Set before SetItemIndex(0), so a click reported by that call counts towards the two
        // demanded below.
        group->onClick = [&] { ++clicks; };
        group->SetItemIndex(0);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        group->Button(0)->setFocus();
        QTest::keyClick(group->Button(0), Qt::Key_Down);
        QCOMPARE(group->ItemIndex(), 1);
        QCOMPARE(QApplication::focusWidget(), group->Button(1));
        QVERIFY(clicks >= 2);
        // and Tab comes back to the button now checked
        QCOMPARE(group->Button(1)->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        // Only the Tab bit is compared, so the button may still accept focus by other means.
        QCOMPARE(group->Button(0)->focusPolicy() & Qt::TabFocus, 0);
    }
};

QTEST_MAIN(TestFormControls)
#include "tst_FormControls.moc"
