// Directory listings built from arbitrary entry names, then compared: every row must name exactly an
// entry that was given, every group must lie where its rows say, and the comparison must end in
// step, with no entry of a pair reported missing on both sides.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/FuncBox.h"
#include "engine/Pane.h"
#include "platform/core/NameOrder.h"
#include "platform/core/Wildcard.h"

namespace {

// One entry per NUL-separated piece: its first byte picks the pane, directory or file, and a size;
// the rest is a relative path whose last part is the name.
void AddPiece(std::string piece, PerPane<ListingList>& lists, PerPane<std::set<std::string>>& names,
              std::set<std::string>& seen) {
    if (piece.size() < 2) return;
    const auto control = static_cast<unsigned char>(piece[0]);
    piece.erase(0, 1);
    while (!piece.empty() && piece.back() == '/')
        piece.pop_back();
    while (!piece.empty() && piece.front() == '/')
        piece.erase(0, 1);
    if (piece.empty() || piece.find("//") != std::string::npos) return;
    const Pane pane = (control & 1) != 0 ? Pane::Two : Pane::One;
    // A directory holds each name once.
    if (!seen.insert(std::to_string(Number(pane)) + piece).second) return;
    const size_t slash = piece.rfind('/');
    const std::string rel = slash == std::string::npos ? "" : piece.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? piece : piece.substr(slash + 1);
    if (control & 2) {
        lists[pane].AddDirectory(rel, name + "/", 0, 16);
    } else {
        lists[pane].AddFile(rel, name, (control >> 2) & 7, 0, 0, true);
        names[pane].insert(name);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    ResetEngineState();
    TFunctionBox::SetGeneralDefaults();
    TFunctionBox::SetDirCompareDefaults();
    TFunctionBox::ResetDirState();

    PerPane<ListingList> lists;
    PerPane<std::set<std::string>> names;
    std::set<std::string> seen;
    size_t start = 0;
    for (size_t i = 0; i <= input.size(); ++i) {
        if (i < input.size() && input[i] != '\0') continue;
        AddPiece(input.substr(start, i - start), lists, names, seen);
        start = i + 1;
    }
    for (const Pane pane : kPanes) {
        TFunctionBox::BuildDirData(lists[pane], pane, "/nonexistent/t" + std::to_string(Number(pane)) + "/");
        Engine().Dir.PropertiesFromListing[pane] = 1;
    }

    const DirState& d = Engine().Dir;
    for (const Pane pane : kPanes) {
        const int64_t last = d.LastDirRowIndex[pane];
        if (last < 1 || last >= d.DirData.Rows() || d.DirData.Kind(pane, last) != kDirRowTotal)
            __builtin_trap();
        std::string previous;
        bool first = true;
        for (int64_t r = 1; r < last; ++r) {
            const std::string name(d.DirData.Name(pane, r));
            if (d.DirData.Kind(pane, r) == kDirRowTotal) __builtin_trap();
            if (d.DirData.Kind(pane, r) == kDirRowDirectory) {
                if (name.empty() || name[0] != '/') __builtin_trap();
                first = true;
                continue;
            }
            if (!names[pane].count(name)) __builtin_trap();
            // Within a group the files follow the name order, which the merge relies on.
            if (!first && nameorder::CompareNames(previous, name) >= 0) {
                std::string dir1, dir2;
                TFunctionBox::GetEntryDirectory(pane, r - 1, dir1);
                TFunctionBox::GetEntryDirectory(pane, r, dir2);
                if (dir1 == dir2) __builtin_trap();
            }
            previous = name;
            first = false;
        }
    }

    for (Flag byName : {Flag{1}, Flag{0}}) {
        Engine().Opt.DirFileName = byName;
        std::vector<std::string> messages;
        TFunctionBox::CompareDirectories(messages);
        if (Engine().Dir.DirOutOfStep) __builtin_trap();
        if (d.DirEnd[Pane::One] != 1 || d.DirEnd[Pane::Two] != 1) __builtin_trap();
    }

    // The matcher takes any mask on any name.
    const size_t half = input.size() / 2;
    (void)wildcard::MatchesMask(input.substr(0, half), input.substr(half));
    return 0;
}
