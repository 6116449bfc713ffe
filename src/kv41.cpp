// kv41: compares two text files or two directory trees side by side.
// With exactly three parameters (path 1, path 2, report file) it compares without any window.
#include <cstdio>
#include <string>

#include "engine/FuncBox.h"
#include "platform/core/FileAccess.h"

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

} // namespace

int main(int argc, char** argv) {
    // Decided on the raw count, before any window object exists: a batch run needs no display.
    if (argc == 4) return RunBatchComparison(argv);
    std::fputs("kv41: das Hauptfenster ist noch nicht gebaut; Aufruf: kv41 DATEI1 DATEI2 BERICHT\n", stderr);
    return 2;
}
