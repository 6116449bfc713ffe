// Measures the directory page of the main window for the directory-page benchmark, offscreen.
//   dirpage_harness list DIR1 DIR2   lists and compares both as `kv41 DIR1/ DIR2/` starts them; prints
//                                    the seconds from the first listing to the ready state, the peak
//                                    resident memory in KB before the listing (the idle window) and
//                                    after it, and the number of messages
//   dirpage_harness paint SMALL LARGE ROUNDS
//                                    lists SMALL and LARGE into pane 1 in turn, ROUNDS times; after each
//                                    listing paints one full page of grdDir1 and jumps to its last row
//                                    (Ctrl+End) and paints that page; prints per listing the best seconds
//                                    of each and the row count
#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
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

using harness::PeakKb;
using harness::Seconds;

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
    std::printf("%.4f %ld %ld %zu\n", seconds, idle, PeakKb(), Probe(window).lstMsgD->Items().Size());
    return 0;
}

// One listing of dir in pane 1, then the best of many paints of a page and of jumps to the last row.
bool PaintOnce(TfmTrelitm& window, const std::string& dir, double& page, double& jump, int64_t& rows) {
    Engine().DirPath[Pane::One] = dir;
    window.Dirs().ListDirectory(Probe(window).grdDir1, Probe(window).lblDir1, 1, dir,
                                window.Dirs().fcHandler1);
    kvgrid::GridView& view = *Probe(window).grdDir1;
    rows = view.State().Rows();
    if (Engine().Dir.DirLoaded[Pane::One] != 1 || rows < 3) return false;
    QApplication::processEvents();
    page = harness::BestOf(
        100,
        [&] {
            view.SetTopRow(1);
            view.RepaintNow();
        },
        [&] { return view.State().TopRow() == 1; }, "dirpage_harness: the page did not start at row 1");
    jump = harness::BestOf(
        100,
        [&] {
            view.SetTopRow(1);
            view.SelectRow(1);
            QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
            QApplication::sendEvent(&view, &end);
            view.RepaintNow();
        },
        [&] { return view.State().CurrentDataRow() == rows; },
        "dirpage_harness: the jump missed the last row");
    return view.State().CurrentDataRow() == rows;
}

// Alternates the small and the large listing round by round; one line per round and listing.
int Paint(const char* small, const char* large, int rounds) {
    QTemporaryDir programDir;
    kvui::ScriptedUserInteraction ui;
    TfmTrelitm window(StartupConfig{programDir.path().toStdString() + "/", 0});
    window.show();
    QApplication::processEvents();
    for (int r = 0; r < rounds; ++r) {
        for (const char* dir : {small, large}) {
            double page = 0, jump = 0;
            int64_t rows = 0;
            std::string d = dir;
            while (d.size() > 1 && d.back() == '/')
                d.pop_back();
            if (!PaintOnce(window, d, page, jump, rows)) {
                std::fprintf(stderr, "dirpage_harness: %s was not listed, or the jump missed its last row\n",
                             dir);
                return 1;
            }
            std::printf("%s %.6f %.6f %lld\n", dir == small ? "small" : "large", page, jump,
                        static_cast<long long>(rows));
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "list") == 0) return List(argv[2], argv[3]);
    if (argc == 5 && std::strcmp(argv[1], "paint") == 0) return Paint(argv[2], argv[3], std::stoi(argv[4]));
    std::fprintf(stderr, "usage: dirpage_harness list DIR1 DIR2 | paint SMALL LARGE ROUNDS\n");
    return 2;
}
