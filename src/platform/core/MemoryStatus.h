#pragma once
// The machine's memory as the memory overview shows it: physical memory, the page file (physical
// memory and swap together, the commit limit) and the virtual address space of this process, each
// as a total and an available byte count.
#include <cstdint>
#include <string_view>

namespace memstatus {

struct MemoryCounts {
    uint64_t totalPhys = 0, availPhys = 0;
    uint64_t totalPageFile = 0, availPageFile = 0;
    uint64_t totalVirtual = 0, availVirtual = 0;
};

class MemoryReader {
public:
    virtual ~MemoryReader() = default;
    // False when the counts could not be had; the counts are then zero.
    virtual bool Read(MemoryCounts& counts) = 0;
};

// The counts from the texts of /proc/meminfo and /proc/self/status. The user part of the address
// space is 47 bits wide; the process uses VmSize of it.
bool CountsFromProc(std::string_view meminfo, std::string_view selfStatus, MemoryCounts& counts);

// Reads /proc; the reader the program uses.
class ProcMemoryReader final : public MemoryReader {
public:
    bool Read(MemoryCounts& counts) override;
};

} // namespace memstatus
