// Measures the directory page of the main window for the directory-page benchmark, offscreen.
//   dirpage_harness list DIR1 DIR2   lists and compares both as `kv41 DIR1/ DIR2/` starts them; prints
//                                    the seconds from the first listing to the ready state, the peak
//                                    resident memory in KB before the listing (the idle window) and
//                                    after it, and the number of messages
//   dirpage_harness paint DIR        lists DIR into pane 1, then paints one full page of grdDir1 and
//                                    jumps to its last row (Ctrl+End) and paints that page; prints the
//                                    seconds of each, the best of many
#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/FuncBox.h"
#include "mainwindow/MainState.h"
#include "mainwindow/MessageList.h"
#include "mainwindow/trelitm.h"
#include "platform/qt/GridView.h"
#include "platform/qt/ScriptedUserInteraction.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long PeakKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

std::string WithSlash(std::string p) {
    if (p.empty() || p.back() != '/') p.push_back('/');
    return p;
}

int List(const char* dir1, const char* dir2) {
    QTemporaryDir programDir;
    kvui::ScriptedUserInteraction ui; // nothing may wait for a person
    TfmTrelitm window(StartupConfig{programDir.path().toStdString() + "/", 0});
    window.show();
    QApplication::processEvents();
    const long idle = PeakKb();
    const auto start = std::chrono::steady_clock::now();
    window.OpenCommandLine({WithSlash(dir1), WithSlash(dir2)});
    const double seconds = Seconds(start);
    if (Main().StatusState != 1 || Engine().DirsCompared != 1) {
        std::fprintf(stderr, "dirpage_harness: the directories were not compared\n");
        return 1;
    }
    QApplication::processEvents(); // the list and grids as the user sees them afterwards
    std::printf("%.4f %ld %ld %zu\n", seconds, idle, PeakKb(), window.lstMsgD->Items().size());
    return 0;
}

int Paint(const char* dir) {
    QTemporaryDir programDir;
    kvui::ScriptedUserInteraction ui;
    TfmTrelitm window(StartupConfig{programDir.path().toStdString() + "/", 0});
    window.show();
    QApplication::processEvents();
    const std::string path = WithSlash(dir);
    Engine().DirPath[1] = path.substr(0, path.size() - 1);
    window.ListDirectory(window.grdDir1, window.lblDir1, 1, Engine().DirPath[1], window.fcHandler1);
    kvgrid::GridView& view = *window.grdDir1;
    const int64_t rows = view.State().Rows();
    if (Engine().Dir.DirLoaded[1] != 1 || rows < 3) {
        std::fprintf(stderr, "dirpage_harness: nothing listed\n");
        return 1;
    }
    QApplication::processEvents();
    auto best = [&](auto&& step) {
        double b = 1e9;
        for (int i = 0; i < 300; ++i) {
            const auto start = std::chrono::steady_clock::now();
            step();
            b = std::min(b, Seconds(start));
        }
        return b;
    };
    const double page = best([&] {
        view.SetTopRow(1);
        view.RepaintNow();
    });
    const double jump = best([&] {
        view.SetTopRow(1);
        view.SelectRow(1);
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(&view, &end);
        view.RepaintNow();
    });
    if (view.State().CurrentDataRow() != rows) {
        std::fprintf(stderr, "dirpage_harness: the last row is not current\n");
        return 1;
    }
    std::printf("%.6f %.6f %lld\n", page, jump, static_cast<long long>(rows));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "list") == 0) return List(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "paint") == 0) return Paint(argv[2]);
    std::fprintf(stderr, "usage: dirpage_harness list DIR1 DIR2 | paint DIR\n");
    return 2;
}
