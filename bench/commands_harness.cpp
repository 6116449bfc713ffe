// Measures the commands of the main window inside one process, on the offscreen platform.
//   commands_harness files FILE1 FILE2   loads and compares the pair as the command line does, edits one
//                                        line in grid 1 with real keys, presses F9 there, then removes the
//                                        marks ("Markierungen entfernen"); prints the seconds of the load
//                                        and compare, of the F9 and of the mark removal
//   commands_harness pages FILE1 FILE2 [DIR1 DIR2]
//                                        with the pair loaded (and the two trees listed), switches to the
//                                        directory page and back; prints the seconds, the best of many
#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "../tests/support/WindowProbe.h"
#include "HarnessMeasure.h"
#include "dialogs/MainWindowState.h"
#include "engine/FuncBox.h"
#include "mainwindow/DirPage.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MessageList.h"
#include "platform/qt/GridView.h"
#include "platform/qt/ScriptedUserInteraction.h"

namespace {

using Clock = std::chrono::steady_clock;
using harness::Seconds;

int Files(const char* file1, const char* file2) {
    QTemporaryDir programDir;
    kvui::ScriptedUserInteraction ui; // nothing may wait for a person
    TfmTrelitm window(StartupConfig{programDir.path().toStdString() + "/", 0});
    window.show();
    QApplication::processEvents();
    auto start = Clock::now();
    window.OpenCommandLine({file1, file2});
    const double load = Seconds(start);
    QApplication::processEvents();
    if (Engine().FilesCompared != 1) {
        std::fprintf(stderr, "commands_harness: the pair was not compared\n");
        return 1;
    }
    // one edit in the current line of grid 1, typed as the user types it
    kvgrid::GridView* g = Probe(window).grdFile1;
    g->setFocus();
    QTest::keyClick(g, Qt::Key_F2);
    QTest::keyClick(g, Qt::Key_X);
    QTest::keyClick(g, Qt::Key_Return);
    QApplication::processEvents();
    if (Engine().FilesCompareCurrent != 0) {
        std::fprintf(stderr, "commands_harness: the edit did not make the comparison stale\n");
        return 1;
    }
    start = Clock::now();
    QTest::keyClick(g, Qt::Key_F9);
    const double f9 = Seconds(start);
    if (Engine().FilesCompareCurrent != 1) {
        std::fprintf(stderr, "commands_harness: F9 did not compare\n");
        return 1;
    }
    QApplication::processEvents();
    start = Clock::now();
    Probe(window).m403->trigger();
    const double marks = Seconds(start);
    std::printf("%.4f %.4f %.4f\n", load, f9, marks);
    return 0;
}

int Pages(char** argv, bool dirs) {
    QTemporaryDir programDir;
    kvui::ScriptedUserInteraction ui;
    TfmTrelitm window(StartupConfig{programDir.path().toStdString() + "/", 0});
    window.show();
    QApplication::processEvents();
    window.OpenCommandLine({argv[2], argv[3]});
    harness::Require(Engine().FilesCompared == 1, "commands_harness: the pair was not loaded and compared");
    if (dirs) {
        // the trees listed into the directory page as the listing command lists them
        for (int pane = 1; pane <= 2; ++pane) {
            Engine().DirPath[PaneOf(pane)] = argv[3 + pane];
            window.Dirs().ListDirectory(pane == 1 ? Probe(window).grdDir1 : Probe(window).grdDir2,
                                        pane == 1 ? Probe(window).lblDir1 : Probe(window).lblDir2, pane,
                                        argv[3 + pane],
                                        pane == 1 ? window.Dirs().fcHandler1 : window.Dirs().fcHandler2);
        }
        if (Engine().Dir.DirLoaded[Pane::One] != 1 || Engine().Dir.DirLoaded[Pane::Two] != 1) {
            std::fprintf(stderr, "commands_harness: the trees were not listed\n");
            return 1;
        }
    }
    QApplication::processEvents();
    const double best = harness::BestOf(
        50,
        [&] {
            Probe(window).pcMain->setCurrentIndex(1);
            Probe(window).pcMain->setCurrentIndex(0);
            QApplication::processEvents();
        },
        [&] { return Probe(window).pcMain->currentIndex() == 0; },
        "commands_harness: the file page did not come back");
    // the best of 50 switches, and the rows of file 1 so that the benchmark sees the pair was there
    std::printf("%.6f %lld\n", best, static_cast<long long>(Engine().LastLineIndex[Pane::One] + 1));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "files") == 0) return Files(argv[2], argv[3]);
    if ((argc == 4 || argc == 6) && std::strcmp(argv[1], "pages") == 0) return Pages(argv, argc == 6);
    std::fprintf(stderr, "usage: commands_harness files FILE1 FILE2 | pages FILE1 FILE2 [DIR1 DIR2]\n");
    return 2;
}
