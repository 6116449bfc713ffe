// Measures the preferences form for the preferences benchmark, on the offscreen platform. The pair is
// loaded as the command line loads it, with comparing on loading switched off, so that the measured
// step is the only comparison.
//   prefs_harness compare FILE1 FILE2 form    "&Vergleich" in the file-comparison mode, with
//                                              "Eingaben sichern" off
//   prefs_harness compare FILE1 FILE2 tool9   the toolbar's comparison on the same pair
//       each prints the seconds of the step, the process's peak resident memory in KB and the
//       number of messages
//   prefs_harness alternate FILE1 FILE2 N     both steps in turn, N times each, on the one loaded pair;
//                                              prints a line "form SECONDS" or "tool9 SECONDS" per step
//   prefs_harness open FILE1 FILE2            opens the form in the file-comparison mode and closes
//                                              it again; prints the best seconds of many
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "../tests/support/WindowProbe.h"
#include "HarnessMeasure.h"
#include "dialogs/MainWindowState.h"
#include "dialogs/Pref.h"
#include "engine/FuncBox.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MessageList.h"
#include "platform/qt/ScriptedUserInteraction.h"

namespace {

using harness::PeakKb;
using harness::Seconds;

int Run(const char* what, const char* file1, const char* file2, const char* how) {
    QTemporaryDir programDir;
    std::ofstream(programDir.filePath(QStringLiteral("KV.INI")).toStdString(), std::ios::binary)
        << "[Settings]\r\nCompTrigger=1\r\n";
    kvui::ScriptedUserInteraction ui; // nothing may wait for a person
    TfmTrelitm window(StartupConfig{programDir.path().toStdString() + "/", 0});
    window.show();
    QApplication::processEvents();
    window.OpenCommandLine({file1, file2});
    QApplication::processEvents();
    if (Engine().FileLoaded[Pane::One] != 1 || Engine().FileLoaded[Pane::Two] != 1 ||
        Engine().FilesCompared != 0) {
        std::fprintf(stderr, "prefs_harness: the pair was not loaded as expected\n");
        return 1;
    }
    if (std::strcmp(what, "open") == 0) {
        double best = 1e9;
        for (int i = 0; i < 200; ++i) {
            ui.NextModal([](kvui::FormBase&) {});
            const auto start = std::chrono::steady_clock::now();
            window.m309Click();
            best = std::min(best, Seconds(start));
        }
        std::printf("%.6f\n", best);
        return 0;
    }
    auto step = [&](bool form) {
        if (form) ui.NextModal([](kvui::FormBase& f) { static_cast<TfmPref&>(f).cmdOK->click(); });
        const auto start = std::chrono::steady_clock::now();
        if (form)
            window.m309Click();
        else
            Probe(window).Tool9->click();
        return Seconds(start);
    };
    if (std::strcmp(what, "alternate") == 0) {
        const int n = std::atoi(how);
        for (int i = 0; i < n; ++i)
            for (bool form : {true, false})
                std::printf("%s %.4f\n", form ? "form" : "tool9", step(form));
        return Engine().FilesCompared == 1 ? 0 : 1;
    }
    const double seconds = step(std::strcmp(how, "form") == 0);
    if (Engine().FilesCompared != 1) {
        std::fprintf(stderr, "prefs_harness: the pair was not compared\n");
        return 1;
    }
    std::printf("%.4f %ld %zu\n", seconds, PeakKb(), Probe(window).lstMsgF->Items().Size());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "compare") == 0) return Run("compare", argv[2], argv[3], argv[4]);
    if (argc == 5 && std::strcmp(argv[1], "alternate") == 0)
        return Run("alternate", argv[2], argv[3], argv[4]);
    if (argc == 4 && std::strcmp(argv[1], "open") == 0) return Run("open", argv[2], argv[3], "");
    std::fprintf(
        stderr,
        "usage: prefs_harness compare FILE1 FILE2 form|tool9 | alternate FILE1 FILE2 N | open FILE1 FILE2\n");
    return 2;
}
