// The names the program goes by: screen readers hear the application by its full name, while the
// window class stays the one the desktop entry names, so the desktop still ties the windows to it.
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include "dialogs/MainWindowState.h"
#include "platform/qt/ApplicationName.h"

class TestApplicationName : public QObject {
    Q_OBJECT
private slots:
    void theBusHearsTheFullNameAndTheWindowClassStays() {
        kvaccess::NameApplication(QString::fromUtf8(mwtext::WindowClass), QString::fromUtf8(mwtext::ApplicationTitle));
        QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
        QVERIFY(app);
        QCOMPARE(app->role(), QAccessible::Application);
        QCOMPARE(app->text(QAccessible::Name), QStringLiteral("Korvane DateienVergleich"));
        // the window class comes from the application name
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("kv41"));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("kv41"));

        QFile entry(QStringLiteral(KV41_DESKTOP_ENTRY));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^StartupWMClass=(.*)$"), QRegularExpression::MultilineOption)
                .match(QString::fromUtf8(entry.readAll()));
        QVERIFY(m.hasMatch());
        QCOMPARE(m.captured(1).trimmed(), QCoreApplication::applicationName());

        // the application still has its windows as children
        QWidget window;
        window.setWindowTitle(QString::fromUtf8(mwtext::WindowTitle));
        window.show();
        bool found = false;
        for (int i = 0; i < app->childCount(); ++i)
            if (QAccessibleInterface* child = app->child(i); child && child->object() == &window) found = true;
        QVERIFY(found);
    }
};

QTEST_MAIN(TestApplicationName)
#include "tst_ApplicationName.moc"
