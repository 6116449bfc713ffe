// Qt's own dialogs in German, their titles, and the cursor over the service's boxes and dialogs.
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "platform/core/FileAccess.h"
#include "platform/qt/Translations.h"
#include "platform/qt/UserInteraction.h"

namespace {

// Returns -1 when no override cursor is set; 0 would not do, as it is the value of
// Qt::ArrowCursor.
int CursorShape() {
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? static_cast<int>(c->shape()) : -1;
}

} // namespace

class TestGermanDialogs : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other slots, so the dialogs are built with the translations already
    // installed.
    void initTestCase() { QVERIFY(kvlang::InstallQtTranslations()); }

    // The rows feed the slot of the same name without _data, which runs once for each and fetches
    // the values by column name.
    void fileDialogsSpeakGermanUnderTheirOwnTitles_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("accept");
        QTest::newRow("save") << true << QStringLiteral("Speichern unter") << QStringLiteral("Speichern");
        QTest::newRow("open") << false << QStringLiteral("Öffnen") << QStringLiteral("Öffnen");
    }
    void fileDialogsSpeakGermanUnderTheirOwnTitles() {
        QFETCH(bool, save);
        QFETCH(QString, title);
        QFETCH(QString, accept);
        QVERIFY(kvlang::InstallQtTranslations()); // a second call changes nothing
        kvui::FileDialogRequest request{kvui::ParseFilter("Text Dateien|*.txt|Alle Dateien|*.*"), 1,
                                        "/tmp/File-Discrepancies.txt"};
        // Made without a parent, so the unique_ptr is the only owner.
        std::unique_ptr<QFileDialog> dialog(kvui::QtUserInteraction::MakeFileDialog(request, save, nullptr));
        // A native dialog has no Qt child widgets to search for buttons and labels. The option has
        // to be set before the dialog is shown.
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
        dialog->show();
        QCOMPARE(dialog->windowTitle(), title);
        auto* box = dialog->findChild<QDialogButtonBox*>();
        QVERIFY(box);
        // The texts carry "&" before the shortcut letter; it is removed so that they compare as
        // plain words.
        QStringList buttons;
        for (QAbstractButton* b : box->buttons())
            buttons << b->text().remove(QLatin1Char('&'));
        QVERIFY2(buttons.contains(accept), qPrintable(buttons.join(QLatin1Char('|'))));
        QVERIFY2(buttons.contains(QStringLiteral("Abbrechen")), qPrintable(buttons.join(QLatin1Char('|'))));
        QStringList labels;
        for (QLabel* l : dialog->findChildren<QLabel*>())
            labels << l->text().remove(QLatin1Char('&'));
        QVERIFY2(labels.contains(QStringLiteral("Dateiname:")), qPrintable(labels.join(QLatin1Char('|'))));
        dialog->hide();
    }

    // The expected text comes from Qt itself, so a message and a window show a broken name alike.
    // Among the names are a Latin-1 byte, a sequence cut short, a surrogate, an overlong slash and
    // a value beyond Unicode.
    void namesInMessagesAreDecodedAsTheWindowsDecodeThem() {
        const char* const names[] = {"/tmp/bericht.txt",     "/tmp/b\xC3\xA4richt.txt", "/tmp/b\xE4richt.txt",
                                     "/tmp/\xF0\x9F\x98",    "/tmp/\xED\xA0\x80x",      "/tmp/\xC0\xAF",
                                     "/tmp/\xF4\x90\x80\x80"};
        for (const char* raw : names)
            QCOMPARE(QString::fromStdString(fileaccess::DisplayName(raw)), QFile::decodeName(raw));
    }

    void aScopeTakesTheBusyCursorAwayOnlyWhileItLives() {
        {
            kvui::NormalCursorScope normal;
            // Without a busy cursor the scope adds no override of its own.
            QCOMPARE(CursorShape(), -1);
        }
        QCOMPARE(CursorShape(), -1);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        {
            kvui::NormalCursorScope normal;
            QCOMPARE(CursorShape(), int{Qt::ArrowCursor});
        }
        // The wait cursor must return by itself when the scope ends.
        QCOMPARE(CursorShape(), int{Qt::WaitCursor});
        // the busy state ends while the box is open: nothing of it is left afterwards
        {
            kvui::NormalCursorScope normal;
            // Override cursors form a stack, and this call takes one off while the scope is alive.
            // The scope must cope with that and not bring the wait cursor back.
            QGuiApplication::restoreOverrideCursor();
        }
        QCOMPARE(CursorShape(), -1);
    }
};

QTEST_MAIN(TestGermanDialogs)
#include "tst_GermanDialogs.moc"
