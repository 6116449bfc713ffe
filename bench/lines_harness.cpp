// Measures the line commands inside the main window, on the offscreen platform, from the command to
// the ready state, with the scripted service answering the dialogs.
//   lines_harness transfer LINES BLOCK copy|move insert|overwrite
//       two panes of LINES lines; BLOCK lines from a quarter of file 1 go to the middle of file 2;
//       prints the seconds of the transfer
//   lines_harness key LINES
//       Ctrl+Ins and Ctrl+Del on line 1 of a pane of LINES lines; prints the best seconds of each of 20
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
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
#include "dialogs/MainWindowState.h"
#include "dialogs/MergeWindow.h"
#include "engine/FuncBox.h"
#include "mainwindow/MainWindow.h"
#include "platform/qt/GridView.h"
#include "platform/qt/ScriptedUserInteraction.h"

namespace {

using harness::Seconds;

std::string WriteLines(const QTemporaryDir& dir, const char* name, int64_t lines) {
    const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
    std::ofstream out(path, std::ios::binary);
    std::string buf;
    for (int64_t i = 1; i <= lines; ++i) {
        buf += name;
        buf += " line " + std::to_string(i) + " abcdefghijklmnopqrstuvwxyz\r\n";
        if (buf.size() > (1 << 20)) {
            out << buf;
            buf.clear();
        }
    }
    out << buf;
    return path;
}

struct Session {
    QTemporaryDir dir;
    kvui::ScriptedUserInteraction ui;
    std::unique_ptr<TfmTrelitm> window;

    explicit Session(int64_t lines) {
        // no comparison when the files come in: only the command is measured
        std::ofstream(dir.filePath(QStringLiteral("KV.INI")).toStdString())
            << "[Settings]\r\nCompTrigger=1\r\n";
        const std::string a = WriteLines(dir, "one", lines);
        const std::string b = WriteLines(dir, "two", lines);
        window = std::make_unique<TfmTrelitm>(StartupConfig{dir.path().toStdString() + "/", 0});
        window->show();
        QApplication::processEvents();
        window->OpenCommandLine({a, b});
        QApplication::processEvents();
    }
};

int Transfer(int64_t lines, int64_t block, bool move, bool overwrite) {
    Session s(lines);
    const int64_t from = lines / 4, target = lines / 2;
    s.ui.NextModal([&](kvui::FormBase& form) {
        auto& d = static_cast<TfmMerge&>(form);
        d.txtFrom1->setText(QString::number(from));
        d.txtTo1->setText(QString::number(from + block - 1));
        d.txtTarget1->setText(QString::number(target));
        d.chkOv1->setChecked(overwrite);
        d.chkDel1->setChecked(move);
        d.cmdAction->click();
    });
    const auto start = std::chrono::steady_clock::now();
    Probe(*s.window).m223->trigger();
    const double seconds = Seconds(start);
    const EngineState& e = Engine();
    const int64_t expected2 = overwrite ? lines : lines + block;
    const int64_t expected1 = move ? lines - block : lines;
    if (Main().StatusState != 1 || e.LastLineIndex[Pane::Two] + 1 != expected2 ||
        e.LastLineIndex[Pane::One] + 1 != expected1) {
        std::fprintf(stderr, "lines_harness: the block did not arrive\n");
        return 1;
    }
    // the first line of the block stands where it was to go
    const std::string first = "one line " + std::to_string(from) + " ";
    if (e.FileData[Pane::Two].Text(overwrite ? target - 1 : target).substr(0, first.size()) != first) {
        std::fprintf(stderr, "lines_harness: the block is not where it belongs\n");
        return 1;
    }
    std::printf("%.6f\n", seconds);
    return 0;
}

int Keys(int64_t lines) {
    Session s(lines);
    kvgrid::GridView* grid = Probe(*s.window).grdFile1;
    grid->setFocus();
    grid->State().SetCurrentDataRow(1);
    double ins = 1e9, del = 1e9;
    for (int i = 0; i < 20; ++i) {
        for (Qt::Key key : {Qt::Key_Insert, Qt::Key_Delete}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
            const auto start = std::chrono::steady_clock::now();
            QApplication::sendEvent(grid, &press);
            const double t = Seconds(start);
            (key == Qt::Key_Insert ? ins : del) = std::min(key == Qt::Key_Insert ? ins : del, t);
        }
    }
    if (Engine().LastLineIndex[Pane::One] + 1 != lines || Engine().FileEdited[Pane::One] != 1) {
        std::fprintf(stderr, "lines_harness: the keys did not work\n");
        return 1;
    }
    std::printf("%.6f %.6f\n", ins, del);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 6 && std::strcmp(argv[1], "transfer") == 0)
        return Transfer(std::stoll(argv[2]), std::stoll(argv[3]), std::strcmp(argv[4], "move") == 0,
                        std::strcmp(argv[5], "overwrite") == 0);
    if (argc == 3 && std::strcmp(argv[1], "key") == 0) return Keys(std::stoll(argv[2]));
    std::fprintf(stderr,
                 "usage: lines_harness transfer LINES BLOCK copy|move insert|overwrite | key LINES\n");
    return 2;
}
