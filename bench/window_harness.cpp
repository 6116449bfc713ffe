// Measures the main window for the window benchmark, on the offscreen platform.
//   window_harness load FILE1 FILE2   loads and compares the pair as the command line does; prints the
//                                     seconds from the start of the load to the ready state and the
//                                     process's peak resident memory in KB
//   window_harness paint ROWS         paints one full page of a grid of ROWS rows, and jumps to its last
//                                     row (Ctrl+End) and paints that page; prints the seconds of each, the
//                                     best of many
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
#include "mainwindow/MainWindow.h"
#include "mainwindow/MessageList.h"
#include "platform/qt/GridView.h"
#include "platform/qt/ScriptedUserInteraction.h"

namespace {

using harness::PeakKb;
using harness::Seconds;

int Load(const char* file1, const char* file2) {
    QTemporaryDir programDir;
    kvui::ScriptedUserInteraction ui; // nothing may wait for a person
    TfmTrelitm window(StartupConfig{programDir.path().toStdString() + "/", 0});
    window.show();
    QApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    window.OpenCommandLine({file1, file2});
    const double seconds = Seconds(start);
    if (Main().StatusState != 1 || Engine().FilesCompared != 1) {
        std::fprintf(stderr, "window_harness: the pair was not compared\n");
        return 1;
    }
    QApplication::processEvents(); // the list and grids as the user sees them afterwards
    std::printf("%.4f %ld %zu\n", seconds, PeakKb(), Probe(window).lstMsgF->Items().Size());
    return 0;
}

int Paint(int64_t rows) {
    kvgrid::GridView view;
    kvgrid::GridState& st = view.State();
    st.SetCols(3);
    st.Col(1).width = 50;
    st.Col(2).width = 50;
    st.Col(3).width = 700;
    st.SetRows(rows);
    view.resize(830, 4 + 20 + 40 * 14);
    // as the file grid answers: the number, the length and a line of text for every cell asked for
    view.onCellLoaded = [](int col, int64_t row, QString& v) {
        if (col == 1)
            v = QString::number(row);
        else if (col == 2)
            v = QStringLiteral("48");
        else
            v = QStringLiteral("%1 abcdefghijkl mnopqrstuvwxyz;ABCDEFGHIJK")
                    .arg(row, 8, 10, QLatin1Char('0'));
        return true;
    };
    view.StateChanged();
    view.show();
    QApplication::processEvents();
    const double page = harness::BestOf(
        300,
        [&] {
            view.SetTopRow(1);
            view.RepaintNow();
        },
        [&] { return view.State().TopRow() == 1; }, "window_harness: the page did not start at row 1");
    // Ctrl+End makes the last row current and scrolls it into view: a full page ending with it
    const double jump = harness::BestOf(
        300,
        [&] {
            view.SetTopRow(1);
            view.State().SetCurrentDataRow(1);
            QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
            QApplication::sendEvent(&view, &end);
            view.RepaintNow();
        },
        [&] { return view.State().TopRow() == rows - view.WholeVisibleRows() + 1; },
        "window_harness: the last row is not in view");
    // the best of 300 paints each
    std::printf("%.6f %.6f\n", page, jump);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "load") == 0) return Load(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "paint") == 0) return Paint(std::stoll(argv[2]));
    std::fprintf(stderr, "usage: window_harness load FILE1 FILE2 | paint ROWS\n");
    return 2;
}
