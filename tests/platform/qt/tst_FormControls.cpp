// The form library's own controls as the keyboard reaches them: Tab enters a radio group at its
// checked button.
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/qt/FormControls.h"

class TestFormControls : public QObject {
    Q_OBJECT
private slots:
    void tabEntersARadioGroupAtItsCheckedButton_data() {
        QTest::addColumn<int>("checked"); // -1: none is
        QTest::addColumn<int>("focused");
        QTest::newRow("the last one checked") << 2 << 2;
        QTest::newRow("the middle one") << 1 << 1;
        QTest::newRow("none checked: the first") << -1 << 0;
    }
    void tabEntersARadioGroupAtItsCheckedButton() {
        QFETCH(int, checked);
        QFETCH(int, focused);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new QLineEdit(&window);
        auto* group = new kvui::RadioGroup(
            " Bei Doppelklick ", {"Laden mit Korvane", "Laden mit Notepad", "Nichts tun"}, 1, &window);
        auto* after = new QLineEdit(&window);
        layout->addWidget(before);
        layout->addWidget(group);
        layout->addWidget(after);
        group->SetItemIndex(0);
        group->SetItemIndex(checked);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), group->Button(focused));
        // one Tab stop for the whole group: the next Tab leaves it
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
        QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), group->Button(focused));
    }

    void theArrowsStillMoveThroughTheGroup() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* group = new kvui::RadioGroup(" Gruppe ", {"eins", "zwei", "drei"}, 1, &window);
        layout->addWidget(group);
        int clicks = 0;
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
        QCOMPARE(group->Button(0)->focusPolicy() & Qt::TabFocus, 0);
    }
};

QTEST_MAIN(TestFormControls)
#include "tst_FormControls.moc"
