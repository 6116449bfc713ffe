// kv41: compares two text files or two directory trees side by side.
// With exactly three parameters (path 1, path 2, report file) it compares without any window.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/FuncBox.h"
#include "platform/core/FileAccess.h"

#ifdef KV41_GUI
#include <dlfcn.h>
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
    // Decided on the raw count, before any window object exists: a batch run needs no display.
    if (argc == 4) return RunBatchComparison(argv);
#ifdef KV41_GUI
    return RunWindow(argc, argv);
#else
    std::fputs("kv41: ohne Fenster gebaut; Aufruf: kv41 DATEI1 DATEI2 BERICHT\n", stderr);
    return 2;
#endif
}
