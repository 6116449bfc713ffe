// Measures the binary comparison window and printing for the printing benchmark, on the offscreen
// platform.
//   printing_harness binary FILE1 FILE2   compares the pair in the binary comparison window; prints the
//                                         seconds from the button to the result, the process's peak
//                                         resident memory in KB and the result text
//   printing_harness pdf FILE OUT.pdf     loads FILE into pane 1 and prints it into a PDF; prints the
//                                         seconds of the job, the peak resident memory in KB and the
//                                         number of lines printed
#include <QApplication>
#include <QLabel>
#include <QPrinter>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "dialogs/binfo.h"
#include "engine/FuncBox.h"
#include "HarnessMeasure.h"
#include "dialogs/MainWindowState.h"
#include "mainwindow/PagePrinter.h"
#include "mainwindow/MainWindow.h"
#include "platform/qt/QtPrintSink.h"
#include "platform/qt/ScriptedUserInteraction.h"

namespace {

using harness::PeakKb;
using harness::Seconds;

int Binary(const char* file1, const char* file2) {
    kvui::ScriptedUserInteraction ui;
    TfmBinForm form(nullptr);
    form.show();
    QApplication::processEvents();
    form.txtF1->setText(QString::fromLocal8Bit(file1));
    form.txtF2->setText(QString::fromLocal8Bit(file2));
    const auto start = std::chrono::steady_clock::now();
    form.btnComp1Click();
    const double seconds = Seconds(start);
    if (!ui.MessageTexts().empty()) {
        std::fprintf(stderr, "printing_harness: %s\n", ui.MessageTexts().front().c_str());
        return 1;
    }
    std::printf("%.4f %ld %s\n", seconds, PeakKb(), form.stsPanels[1]->text().toStdString().c_str());
    return 0;
}

int Pdf(const char* file, const char* out) {
    QTemporaryDir programDir;
    kvui::ScriptedUserInteraction ui;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(out));
    kvprint::QtPrintSink sink(printer);
    ui.printSink = &sink;
    TfmTrelitm window(StartupConfig{programDir.path().toStdString() + "/", 0});
    window.show();
    QApplication::processEvents();
    window.OpenCommandLine({file});
    if (Engine().FileLoaded[Pane::One] != 1) {
        std::fprintf(stderr, "printing_harness: %s was not loaded\n", file);
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    window.Printer().PrintDocument(file, PrintedDocument::File1);
    const double seconds = Seconds(start);
    if (!ui.MessageTexts().empty()) {
        std::fprintf(stderr, "printing_harness: %s\n", ui.MessageTexts().front().c_str());
        return 1;
    }
    std::printf("%.4f %ld %lld\n", seconds, PeakKb(),
                static_cast<long long>(Engine().LastLineIndex[Pane::One] + 1));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "binary") == 0) return Binary(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "pdf") == 0) return Pdf(argv[2], argv[3]);
    std::fprintf(stderr, "usage: printing_harness binary FILE1 FILE2 | pdf FILE OUT.pdf\n");
    return 2;
}
