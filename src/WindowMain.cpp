// The window half of kv41, loaded only when the program opens its window: a batch run never pays
// for loading the window libraries.
#include <string>
#include <vector>

#include "dialogs/MainWindowState.h"
#include "engine/FuncBox.h"
#include "mainwindow/FilePage.h"
#include "mainwindow/MainWindow.h"
#include "platform/core/FileAccess.h"
#include "platform/qt/ApplicationName.h"
#include "platform/qt/Guard.h"
#include "platform/qt/Splash.h"
#include "platform/qt/Translations.h"

extern "C" __attribute__((visibility("default"))) int kv41_run_window(int argc, char** argv) {
    // Qt gets the program name only: a file name must never be taken for one of its options; its
    // settings come from the environment (QT_QPA_PLATFORM and the like)
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    kvguard::GuardedApplication app(qtArgc, qtArgv);
    // before the first window (the splash): its window class comes from these names
    kvaccess::NameApplication(QString::fromUtf8(mwtext::WindowClass), QString::fromUtf8(mwtext::ApplicationTitle));
    // before the first dialog: Qt's dialogs speak German like the rest of the program
    kvlang::InstallQtTranslations();
    kvsplash::Splash splash;
    splash.Show();
    TFunctionBox engine;
    FunctionBox = &engine;
    // only the first two parameters count
    const std::string cwd = fileaccess::CurrentDirectory();
    std::vector<std::string> params;
    for (int i = 1; i < argc && i <= 2; ++i)
        params.push_back(fileaccess::MakeAbsolute(argv[i], cwd));
    int rc = 0;
    {
        TfmTrelitm window(StartupConfig{fileaccess::ProgramDirectory(), 3});
        window.SetQuitOnClose(true);
        // a file too large for the memory left ends its load with the error box, as a command does
        kvguard::Run([&] { window.OpenCommandLine(params); });
        splash.Close();
        window.show();
        kvguard::Run([&] { window.Files().NameLeftOldVersions(); });
        rc = app.exec();
    }
    FunctionBox = nullptr;
    return rc;
}
