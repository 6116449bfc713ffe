// The line splitter and the text classification on arbitrary bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "engine/FuncBox.h"
#include "engine/TextSplit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/kv41-fuzz-lines-" + std::to_string(::getpid());
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        const FileKind kind = TFunctionBox::DetectFileKind(path);
        if (static_cast<int>(kind) < 0 || static_cast<int>(kind) > 2) __builtin_trap();
        // The reader that splits while it reads judges the file as the block test does.
        TextFileLoad load;
        if (kind != FileKind::Unreadable && TFunctionBox::ReadTextFile(path, load) != kind) __builtin_trap();
    }
    const int64_t n = TFunctionBox::StoreFileText(bytes, 1);
    // Every byte that is no line end comes back in some line.
    size_t total = 0;
    for (int64_t i = 0; i < n; ++i) {
        total += Engine().FileData[Pane::One].Text(i).size();
        std::string shown;
        TFunctionBox::ExpandTabs(Engine().FileData[Pane::One].Text(i), shown);
    }
    size_t breaks = 0;
    for (char c : bytes)
        breaks += c == '\r' || c == '\n';
    if (total + breaks != size) __builtin_trap();

    // Bytes that arrive in pieces (sizes taken from the bytes themselves) give the same lines.
    FilePane pieces;
    textread::LineSplitter split(pieces);
    size_t filled = 0;
    for (size_t k = 0; filled < size; ++k)
        split.Scan(bytes.data(), filled = std::min(size, filled + 1 + data[k % size] % 17), false);
    split.Scan(bytes.data(), filled, true);
    if (split.Count() != n) __builtin_trap();
    pieces.SetBuffer(memory::ByteBuffer(bytes));
    for (int64_t i = 0; i < n; ++i)
        if (pieces.Text(i) != Engine().FileData[Pane::One].Text(i)) __builtin_trap();
    return 0;
}
