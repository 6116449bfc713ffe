// Measures what a screen reader costs the main window, on the offscreen platform: reading the
// visible cells of grid 1 (text, mark and state of every shown cell) through the accessibility
// interface, at nine pages spread over the whole file, as a reader jumping through the file does.
// Each page is painted before it is read, as a shown page is; its first visit makes its cells, later
// visits find them kept.
//   a11y_harness read FILE1 FILE2 ROUNDS   loads and compares the pair as the command line does,
//                                          then visits the nine pages ROUNDS times; prints the best
//                                          and the median seconds of one page on its first visit,
//                                          the same on later visits, and the cells read per page
#include <QAccessible>
#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "../tests/support/WindowProbe.h"
#include "HarnessMeasure.h"
#include "dialogs/MainWindowState.h"
#include "engine/FuncBox.h"
#include "mainwindow/MainWindow.h"
#include "platform/qt/ScriptedUserInteraction.h"

namespace {

int Read(const char* file1, const char* file2, int rounds) {
    QTemporaryDir programDir;
    kvui::ScriptedUserInteraction ui; // nothing may wait for a person
    TfmTrelitm window(StartupConfig{programDir.path().toStdString() + "/", 0});
    window.show();
    QApplication::processEvents();
    window.OpenCommandLine({file1, file2});
    QApplication::processEvents();
    if (Engine().FileLoaded[Pane::One] != 1 || Engine().FileLoaded[Pane::Two] != 1 ||
        Engine().FilesCompared != 1) {
        std::fprintf(stderr, "a11y_harness: the pair was not loaded and compared\n");
        return 1;
    }
    kvgrid::GridView* grid = Probe(window).grdFile1;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid);
    QAccessibleTableInterface* table = iface ? iface->tableInterface() : nullptr;
    if (!table) {
        std::fprintf(stderr, "a11y_harness: grid 1 is no accessible table\n");
        return 1;
    }
    const int64_t rows = grid->State().Rows();
    const int page = std::max(grid->WholeVisibleRows(), 1);
    const int cols = table->columnCount();
    constexpr int kPages = 9;
    if (rows < int64_t{kPages} * page) {
        std::fprintf(stderr, "a11y_harness: the grid has too few rows for %d pages\n", kPages);
        return 1;
    }
    std::vector<double> fresh, kept;
    int cellsPerPage = 0;
    for (int round = 0; round < rounds; ++round)
        for (int k = 0; k < kPages; ++k) {
            const int64_t top = 1 + k * ((rows - page) / (kPages - 1));
            grid->SetTopRow(top);
            // the reader reads what is on the screen: the page has been painted
            grid->RepaintNow();
            const auto start = std::chrono::steady_clock::now();
            int cells = 0, texts = 0;
            for (int r = 0; r < page; ++r)
                for (int c = 0; c < cols; ++c) {
                    QAccessibleInterface* cell = table->cellAt(static_cast<int>(top - 1 + r), c);
                    if (!cell) continue;
                    ++cells;
                    if (!cell->text(QAccessible::Name).isEmpty()) ++texts;
                    (void)cell->text(QAccessible::Description);
                    (void)cell->state();
                }
            (round == 0 ? fresh : kept).push_back(harness::Seconds(start));
            // every shown cell was made and read: numbers, lengths and contents are never all empty
            if (cells != page * cols || texts < cells / 2) {
                std::fprintf(stderr, "a11y_harness: the page at %lld read %d cells, %d with text\n",
                             static_cast<long long>(top), cells, texts);
                return 1;
            }
            cellsPerPage = cells;
        }
    std::sort(fresh.begin(), fresh.end());
    std::sort(kept.begin(), kept.end());
    if (kept.empty()) kept = fresh;
    std::printf("%.7f %.7f %.7f %.7f %d\n", fresh.front(), fresh[fresh.size() / 2], kept.front(),
                kept[kept.size() / 2], cellsPerPage);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "read") == 0) return Read(argv[2], argv[3], std::atoi(argv[4]));
    std::fprintf(stderr, "usage: a11y_harness read FILE1 FILE2 ROUNDS\n");
    return 2;
}
