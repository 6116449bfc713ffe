#pragma once
// A main window on the offscreen platform, in a temporary program directory, with the scripted
// user-interaction service answering every box and dialog.
#include <QDir>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <memory>

#include "dialogs/InlineEditor.h"
#include "dialogs/MainWindowState.h"
#include "dialogs/Pref.h"
#include "engine/FuncBox.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MessageList.h"
#include "platform/qt/PaneLabel.h"
#include "platform/qt/ScriptedUserInteraction.h"
#include "support/WindowProbe.h"

struct WindowFixture {
    QTemporaryDir dir;
    kvui::ScriptedUserInteraction ui;
    std::unique_ptr<TfmTrelitm> w;

    WindowFixture() {
        ResetAll();
        QDir().mkpath(dir.filePath(QStringLiteral("prog")));
    }
    ~WindowFixture() {
        w.reset();
        ResetAll();
    }
    // Every state the window's parts keep between windows, so that no test inherits another's.
    static void ResetAll() {
        ResetEngineState();
        ResetMainState();
        ResetInlineEditorState();
        ResetPrefState();
    }

    std::string ProgramDir() const { return dir.filePath(QStringLiteral("prog")).toStdString() + "/"; }
    std::string Path(const std::string& name) const {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string p = Path(name);
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Settings(const std::string& ini) const { Write("prog/KV.INI", ini); }

    // Creates the window as the program does, shows it and opens the parameters.
    void Start(const std::vector<std::string>& params = {}) {
        w = std::make_unique<TfmTrelitm>(StartupConfig{ProgramDir(), 0});
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->OpenCommandLine(params);
    }

    std::string Status() const { return Probe(*w).stsPanels[1]->text().toStdString(); }
    std::vector<std::string> Messages() const { return Probe(*w).lstMsgF->Items().Texts(); }
    static bool On(const QObject* item) { return TfmTrelitm::IsOn(item); }
};

// Two small files that differ in line 2 and in the length: file 2 has a sixth line.
inline const char* kFileA = "a\r\nb\r\nc\r\nd\r\ne\r\n";
inline const char* kFileB = "a\r\nx\r\nc\r\nd\r\ne\r\nf\r\n";
inline const char* kUnequal2 =
    "Zeile 2 ist(sind) ungleich. Doppelklicken um die Differenzen im Detail anzuzeigen.";
inline const char* kMissing6 = "Zeile 6 in Datei 1  existiert nicht";
