// kv41: compares two text files or two directory trees side by side.
// With exactly three parameters (path 1, path 2, report file) it compares without any window.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <unistd.h>

#include "engine/FuncBox.h"
#include "platform/core/FileAccess.h"
#include "platform/core/FilePlacing.h"

#ifdef KV41_GUI
#include <dlfcn.h>
#endif

namespace {

// A batch run that is told to stop leaves no half report behind and says why it ended.
void EndBatchBySignal(int) {
    if (const char* temp = fileplacing::PendingTempName()) ::unlink(temp);
    static const char kText[] = "kv41: abgebrochen, es wurde kein Bericht geschrieben\n";
    [[maybe_unused]] const ssize_t n = ::write(2, kText, sizeof kText - 1);
    ::_exit(1);
}

int RunBatchComparison(char** argv) {
    struct sigaction action {};
    action.sa_handler = EndBatchBySignal;
    ::sigemptyset(&action.sa_mask);
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
    // Relative parameters are taken against the working directory, so that a bare report name can
    // never stand for a file elsewhere.
    const std::string cwd = fileaccess::CurrentDirectory();
    Engine().ProgramDir = fileaccess::ProgramDirectory();
    bool written = false;
    try {
        written = TFunctionBox::RunBatch(fileaccess::MakeAbsolute(argv[1], cwd),
                                         fileaccess::MakeAbsolute(argv[2], cwd),
                                         fileaccess::MakeAbsolute(argv[3], cwd));
    } catch (const std::bad_alloc&) {
        // what was being made went as the exception passed; no report is better than half of one
        std::fputs("kv41: nicht gen\xC3\xBCgend Arbeitsspeicher, es wurde kein Bericht geschrieben\n",
                   stderr);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "kv41: %s, es wurde kein Bericht geschrieben\n", ex.what());
    }
    // The report is written and closed. The tables of a large comparison are left to the system,
    // which takes the whole address space back at once as the process ends: running their
    // destructors first would only give the same pages back one region at a time.
    std::fflush(nullptr);
    std::_Exit(written ? 0 : 1);
}

#ifdef KV41_GUI
// The window lives in a module beside the program file, so that a batch run starts without it.
int RunWindow(int argc, char** argv) {
    const std::string module = fileaccess::ProgramDirectory() + "kv41_window.so";
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        std::fprintf(stderr, "kv41: das Fenster kann nicht geladen werden: %s\n", ::dlerror());
        return 2;
    }
    using Entry = int (*)(int, char**);
    auto run = reinterpret_cast<Entry>(::dlsym(handle, "kv41_run_window"));
    if (run == nullptr) {
        std::fprintf(stderr, "kv41: %s enth\xC3\xA4lt kein Fenster\n", module.c_str());
        return 2;
    }
    return run(argc, argv);
}
#endif

} // namespace

int main(int argc, char** argv) {
    // A file-size limit makes a write fail as a full disk does, rather than ending the program
    // with its files half written.
    std::signal(SIGXFSZ, SIG_IGN);
    // Decided on the raw count, before any window object exists: a batch run needs no display.
    if (argc == 4) return RunBatchComparison(argv);
#ifdef KV41_GUI
    return RunWindow(argc, argv);
#else
    std::fputs("kv41: ohne Fenster gebaut; Aufruf: kv41 DATEI1 DATEI2 BERICHT\n", stderr);
    return 2;
#endif
}
