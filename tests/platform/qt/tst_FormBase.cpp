// The dialog form base: activation once per showing, FormClose on every way out, and the modal run
// of the scripted service on the real form.
#include <QPushButton>
#include <QtTest>

#include "platform/qt/FormBase.h"
#include "platform/qt/Help.h"
#include "platform/qt/ScriptedUserInteraction.h"

namespace {

// Counts the calls of the two hooks over the life of the form, so the numbers in the tests add up
// from one showing to the next.
class CountingForm final : public kvui::FormBase {
public:
    CountingForm() : FormBase(nullptr, "fmCounting") {
        // The form is the parent and deletes the button.
        ok = new QPushButton(QStringLiteral("&OK"), this);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        SetFixedClientSize(200, 100);
    }
    QPushButton* ok;
    int activations = 0;
    int closes = 0;

protected:
    void FormActivate() override { ++activations; }
    void FormClose() override { ++closes; }
};

} // namespace

// Each private slot runs as a test of its own, with a fresh form and a fresh service where it
// needs them.
class TestFormBase : public QObject {
    Q_OBJECT
private slots:
    void scriptedModalRunsOnTheRealForm() {
        kvui::ScriptedUserInteraction ui;
        CountingForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Korvane DateienVergleich Version 4.1"));
        // The step is queued first and runs inside the next ShowModal, on the form being shown.
        // The cast holds because no other kind of form is shown here.
        ui.NextModal([](kvui::FormBase& f) { static_cast<CountingForm&>(f).ok->click(); });
        QCOMPARE(form.ShowModal(), int(QDialog::Accepted));
        QCOMPARE(form.activations, 1);
        QCOMPARE(form.closes, 1);
        QVERIFY(!form.isVisible());

        // a step that leaves the form open: rejected, closed once more
        ui.NextModal([](kvui::FormBase&) {});
        QCOMPARE(form.ShowModal(), int(QDialog::Rejected));
        QCOMPARE(form.activations, 2);
        QCOMPARE(form.closes, 2);

        // no step: cancelled without being shown
        QCOMPARE(form.ShowModal(), int(QDialog::Rejected));
        QCOMPARE(form.activations, 2);
        // With the queue empty, the showing is noted as unexpected under the form's name, so a
        // forgotten step does not pass unnoticed.
        QVERIFY(ui.AnyUnexpected());
        QCOMPARE(ui.Records().back().text, std::string("fmCounting"));
    }

    // Escape reaches a QDialog as reject(), close() as a close event; both ways must end in
    // exactly one FormClose.
    void closeButtonAndEscapeCloseOnce() {
        CountingForm form;
        form.ShowModeless();
        QCOMPARE(form.activations, 1);
        form.ShowModeless(); // already open: raised, activated again
        QCOMPARE(form.activations, 2);
        form.close();
        QCOMPARE(form.closes, 1);
        QVERIFY(!form.isVisible());
        form.ShowModeless();
        QTest::keyClick(&form, Qt::Key_Escape);
        QCOMPARE(form.closes, 2);
        QVERIFY(!form.isVisible());
    }

    void helpChecksTheDocumentFirst() {
        kvui::ScriptedUserInteraction ui;
        QTemporaryDir dir;
        // Only the path is formed here. The file does not exist until it is written further down,
        // and the same path then succeeds.
        const std::string missing = dir.filePath(QStringLiteral("kv.html")).toStdString();
        QVERIFY(!kvui::ShowHelp(missing, 7));
        QCOMPARE(ui.MessageTexts(), std::vector<std::string>{missing + " ist zur Zeit nicht verfügbar"});
        QCOMPARE(ui.Records().back().icon, kvui::Icon::Exclamation);
        QVERIFY(!kvui::ShowHelp(missing, 7, false));
        // With false as third argument the call still fails but shows no message, so the count
        // stays at one.
        QCOMPARE(ui.Records().size(), size_t(1));

        QFile f(QString::fromStdString(missing));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
        f.close();
        QVERIFY(kvui::ShowHelp(missing, 13));
        QCOMPARE(ui.Records().back().kind, kvui::ScriptedUserInteraction::Record::Help);
        QCOMPARE(ui.Records().back().text, missing);
        QCOMPARE(ui.Records().back().typeIndex, 13);
    }

    void editorProgramComesFromTheSettingOrPath() {
        qputenv("KV_EDITOR", "/opt/my editor");
        // The setting comes back whole, blank included, and is not split into a program and
        // arguments.
        QCOMPARE(kvui::QtUserInteraction::EditorProgram(), std::string("/opt/my editor"));
        QTemporaryDir dir;
        const QString stub = dir.filePath(QStringLiteral("mousepad"));
        QFile f(stub);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        // The search through PATH accepts only executable files, so the stub needs the bit.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qunsetenv("KV_EDITOR");
        // The environment belongs to the whole process, so the old PATH is kept and put back.
        // Meanwhile no editor installed on the machine can be found in place of the stub.
        const QByteArray oldPath = qgetenv("PATH");
        // a relative entry (the working directory) is never searched
        qputenv("PATH", ".:" + dir.path().toLocal8Bit());
        QCOMPARE(QString::fromStdString(kvui::QtUserInteraction::EditorProgram()), stub);
        qputenv("PATH", oldPath);
    }
};

// Widgets need a QApplication, which this macro creates. The moc output is included because the
// class with Q_OBJECT stands in a source file.
QTEST_MAIN(TestFormBase)
#include "tst_FormBase.moc"
