// kv41: compares two text files or two directory trees side by side.
// With exactly three parameters (path 1, path 2, report file) it compares without any window.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/FuncBox.h"
#include "platform/core/CommandLine.h"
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

int RunBatchComparison(const std::vector<std::string>& params) {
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
        written = TFunctionBox::RunBatch(fileaccess::MakeAbsolute(params[0], cwd),
                                         fileaccess::MakeAbsolute(params[1], cwd),
                                         fileaccess::MakeAbsolute(params[2], cwd));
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
// The window lives in a module beside the program file, so that a batch run starts without it. It
// gets the program name and the parameters, "--" taken out.
int RunWindow(char* program, const std::vector<std::string>& params) {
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
    std::vector<std::string> args = params;
    std::vector<char*> argv{program};
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return run(static_cast<int>(argv.size() - 1), argv.data());
}
#endif

} // namespace

int main(int argc, char** argv) {
    // A file-size limit makes a write fail as a full disk does, rather than ending the program
    // with its files half written.
    std::signal(SIGXFSZ, SIG_IGN);
    // Decided on the count of parameters, before any window object exists: a batch run needs no
    // display.
    const std::vector<std::string> params = cmdline::Parameters(argc, argv);
    if (params.size() == 3) return RunBatchComparison(params);
#ifdef KV41_GUI
    return RunWindow(argv[0], params);
#else
    std::fputs("kv41: ohne Fenster gebaut; Aufruf: kv41 DATEI1 DATEI2 BERICHT\n", stderr);
    return 2;
#endif
}
