/*
 * Turns two /proc texts into byte counts of physical memory, page file and address space. The
 * reader loads both texts whole and hands them to the parser, which looks up each key by scanning
 * its text from the start. Nothing is shared between calls, and the parsing can run on any text
 * without touching /proc.
 */
#include "platform/core/MemoryStatus.h"

#include <fstream>
#include <iterator>
#include <string>

namespace memstatus {

namespace {

constexpr uint64_t kUserAddressSpace = uint64_t{1} << 47;

// The value of a "Key:   1234 kB" line, in bytes; false when the key is not there.
bool Field(std::string_view text, std::string_view key, uint64_t& bytes) {
    // A last line without a line end puts pos one past the text, which ends the loop.
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // The colon must follow the key at once, so "MemTotal" does not match a longer key that
        // merely begins with it.
        if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':')
            continue;
        size_t i = key.size() + 1;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i == line.size() || line[i] < '0' || line[i] > '9') return false;
        uint64_t v = 0;
        for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
            // Checked before the multiplication: up to this limit v * 10 + 9 still fits in 64
            // bits.
            if (v > (UINT64_MAX - 9) / 10) return false;
            v = v * 10 + static_cast<uint64_t>(line[i] - '0');
        }
        const std::string_view unit = line.substr(i);
        // "MemTotal:   1234 kB" gives 1234 * 1024 = 1263616 bytes; a number without the unit is
        // taken as bytes.
        if (unit.find("kB") != std::string_view::npos) {
            if (v > UINT64_MAX / 1024) return false;
            v *= 1024;
        }
        bytes = v;
        return true;
    }
    return false;
}

std::string ReadText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

bool CountsFromProc(std::string_view meminfo, std::string_view selfStatus, MemoryCounts& counts) {
    // Cleared first, so that a failure leaves zeros; the fields are filled once total and
    // available memory are both known.
    counts = MemoryCounts{};
    uint64_t total = 0, avail = 0, swapTotal = 0, swapFree = 0, vmSize = 0;
    if (!Field(meminfo, "MemTotal", total)) return false;
    // kernels before 3.14 have no estimate of the available memory: the free memory stands for it
    if (!Field(meminfo, "MemAvailable", avail) && !Field(meminfo, "MemFree", avail)) return false;
    // The results are ignored on purpose: without these lines the swap counts stay 0 and the page
    // file equals physical memory.
    Field(meminfo, "SwapTotal", swapTotal);
    Field(meminfo, "SwapFree", swapFree);
    counts.totalPhys = total;
    counts.availPhys = avail;
    counts.totalPageFile = total + swapTotal;
    counts.availPageFile = avail + swapFree;
    counts.totalVirtual = kUserAddressSpace;
    // A missing VmSize, or one beyond the address space, leaves availVirtual at 0 and is no
    // failure; the check also keeps the subtraction from wrapping.
    if (Field(selfStatus, "VmSize", vmSize) && vmSize <= kUserAddressSpace)
        counts.availVirtual = kUserAddressSpace - vmSize;
    return true;
}

bool ProcMemoryReader::Read(MemoryCounts& counts) {
    return CountsFromProc(ReadText("/proc/meminfo"), ReadText("/proc/self/status"), counts);
}

} // namespace memstatus
