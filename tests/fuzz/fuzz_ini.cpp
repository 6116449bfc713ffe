// The settings file reader on arbitrary bytes, and a write that must read back.
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/FuncBox.h"
#include "platform/core/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = "/tmp/kv41-fuzz-ini-" + std::to_string(::getpid()) + "/";
    // A static initializer runs once per process, so the directory is made for the first input
    // only; the process id in its name keeps parallel fuzzers apart.
    static bool made = (::mkdir(dir.c_str(), 0700), true);
    (void)made;
    if (FILE* f = std::fopen((dir + "KV.INI").c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    // Inputs share one process, so settings from the previous one must not linger.
    ResetEngineState();
    TFunctionBox::LoadSettings(dir);
    const Options& o = Engine().Opt;
    if (o.FileAction < 0 || o.FileAction > 4 || (o.ActiveTag != 0 && o.ActiveTag != 1)) __builtin_trap();

    IniFile ini(dir + "KV.INI");
    ini.WriteString("FileCompareSettings", "CommentCharacters", "x;y");
    // A second reader, so the value has to come from the file and not from ini's memory.
    const IniFile again(dir + "KV.INI");
    if (again.ReadString("FileCompareSettings", "CommentCharacters", "") != "x;y") __builtin_trap();
    return 0;
}
