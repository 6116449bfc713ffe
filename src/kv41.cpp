// kv41: compares two text files or two directory trees side by side.
// With exactly three parameters (path 1, path 2, report file) it compares without any window.
#include <cstdio>
#include <string>

#include "engine/FuncBox.h"
#include "platform/core/FileAccess.h"

#ifdef KV41_GUI
#include <vector>

#include "mainwindow/MainState.h"
#include "mainwindow/trelitm.h"
#include "platform/qt/Guard.h"
#include "platform/qt/Splash.h"
#endif

namespace {

int RunBatchComparison(char** argv) {
    // Relative parameters are taken against the working directory, so that a bare report name can
    // never stand for a file elsewhere.
    const std::string cwd = fileaccess::CurrentDirectory();
    Engine().ProgramDir = fileaccess::ProgramDirectory();
    const bool written =
        TFunctionBox::RunBatch(fileaccess::MakeAbsolute(argv[1], cwd), fileaccess::MakeAbsolute(argv[2], cwd),
                               fileaccess::MakeAbsolute(argv[3], cwd));
    return written ? 0 : 1;
}

#ifdef KV41_GUI
int RunWindow(int argc, char** argv) {
    kvguard::GuardedApplication app(argc, argv);
    kvsplash::Splash splash;
    splash.Show();
    QApplication::setApplicationName(QString::fromUtf8(mwtext::ApplicationTitle));
    TFunctionBox engine;
    FunctionBox = &engine;
    // only the first two parameters count; Qt has taken its own options out of argv by now
    const std::string cwd = fileaccess::CurrentDirectory();
    std::vector<std::string> params;
    for (int i = 1; i < argc && i <= 2; ++i)
        params.push_back(fileaccess::MakeAbsolute(argv[i], cwd));
    int rc = 0;
    {
        TfmTrelitm window(StartupConfig{fileaccess::ProgramDirectory(), 3});
        window.SetQuitOnClose(true);
        window.OpenCommandLine(params);
        splash.Close();
        window.show();
        rc = app.exec();
    }
    FunctionBox = nullptr;
    return rc;
}
#endif

} // namespace

int main(int argc, char** argv) {
    // Decided on the raw count, before any window object exists: a batch run needs no display.
    if (argc == 4) return RunBatchComparison(argv);
#ifdef KV41_GUI
    return RunWindow(argc, argv);
#else
    std::fputs("kv41: ohne Fenster gebaut; Aufruf: kv41 DATEI1 DATEI2 BERICHT\n", stderr);
    return 2;
#endif
}
