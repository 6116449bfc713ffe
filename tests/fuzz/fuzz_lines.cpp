// The line splitter and the text classification on arbitrary bytes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "engine/FuncBox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/kv41-fuzz-lines-" + std::to_string(::getpid());
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        const int kind = TFunctionBox::DetectFileKind(path);
        if (kind < 0 || kind > 2) __builtin_trap();
    }
    const int64_t n = TFunctionBox::StoreFileText(bytes, 1);
    // Every byte that is no line end comes back in some line.
    size_t total = 0;
    for (int64_t i = 0; i < n; ++i) {
        total += Engine().FileData[0].Text(i).size();
        std::string shown;
        TFunctionBox::ExpandTabs(Engine().FileData[0].Text(i), shown);
    }
    size_t breaks = 0;
    for (char c : bytes)
        breaks += c == '\r' || c == '\n';
    if (total + breaks != size) __builtin_trap();
    return 0;
}
