// Measures find and replace in the main window, on the offscreen platform.
//   find_harness replace FILE SEARCH REPLACE SAVED   loads FILE into file pane 1, presses "Alle ersetzen"
//                                                    and saves the pane to SAVED; prints the seconds
//                                                    from the click to the count message, the growth
//                                                    of the peak resident memory over the loaded state
//                                                    in KB, and the count
//   find_harness find FILE SEARCH [i|w]              presses "&Finden" once, ignoring case (i) or for
//                                                    whole words (w); prints the seconds from the click
//                                                    to the hit and its row
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "../tests/support/WindowProbe.h"
#include "HarnessMeasure.h"
#include "dialogs/FndRepl.h"
#include "dialogs/MainWindowState.h"
#include "engine/FuncBox.h"
#include "mainwindow/FilePage.h"
#include "mainwindow/MainWindow.h"
#include "platform/qt/ScriptedUserInteraction.h"

namespace {

using harness::Seconds;

long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::strlen(key)));
    return -1;
}

// Resets the peak to the current resident size, so that the peak of what follows can be read.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

int Run(int argc, char** argv) {
    const bool replace = std::strcmp(argv[1], "replace") == 0;
    QTemporaryDir programDir;
    kvui::ScriptedUserInteraction ui; // nothing may wait for a person
    TfmTrelitm window(StartupConfig{programDir.path().toStdString() + "/", 0});
    window.show();
    QApplication::processEvents();
    window.OpenCommandLine({argv[2]});
    if (Engine().FileLoaded[Pane::One] != 1) {
        std::fprintf(stderr, "find_harness: the file was not loaded\n");
        return 1;
    }
    Probe(window).m207->trigger();
    TFndRpl& fw = *Probe(window).FndRpl;
    fw.FndValue->setText(QString::fromUtf8(argv[3]));
    QApplication::processEvents();
    if (replace) {
        fw.RplValue->setText(QString::fromUtf8(argv[4]));
        fw.MCBox->setChecked(true); // case counts, as for sed
        ResetPeak();
        const long base = StatusKb("VmRSS:");
        const auto start = std::chrono::steady_clock::now();
        fw.btnRplA->click();
        const double seconds = Seconds(start);
        const long growth = StatusKb("VmHWM:") - base;
        const std::vector<std::string> texts = ui.MessageTexts();
        window.Files().SaveFile(argv[5], 1, false, false);
        std::printf("%.4f %ld %s\n", seconds, growth, texts.empty() ? "?" : texts.back().c_str());
        return 0;
    }
    const char option = argc > 4 ? argv[4][0] : ' ';
    fw.MCBox->setChecked(option != 'i');
    fw.WWBox->setChecked(option == 'w');
    const auto start = std::chrono::steady_clock::now();
    fw.btnFind->click();
    const double seconds = Seconds(start);
    std::printf("%.4f %lld\n", seconds, static_cast<long long>(Engine().LastMatchRow));
    return Engine().SearchDone == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if ((argc == 6 && std::strcmp(argv[1], "replace") == 0) ||
        ((argc == 4 || argc == 5) && std::strcmp(argv[1], "find") == 0))
        return Run(argc, argv);
    std::fprintf(stderr, "usage: find_harness replace FILE SEARCH REPLACE SAVED | find FILE SEARCH [i|w]\n");
    return 2;
}
