#pragma once
// File attributes in the form the listings and the comparison know them, made from what Linux has:
// read-only when the owner may not write, hidden when the name begins with a dot, system for
// anything that is neither a regular file nor a directory (device, FIFO, socket, a dangling link).
// Linux has no archive bit and no volume labels: those two bits are never set.
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace fileattr {

enum : uint8_t {
    kReadOnly = 1,
    kHidden = 2,
    kSysFile = 4,
    kVolumeId = 8,
    kDirectory = 16,
    kArchive = 32,
    kAllBits = 63,
};

// The attribute bits of an entry with this st_mode (of what the entry points to) and this name.
uint8_t FromMode(mode_t mode, std::string_view name);

// "R", "H", "S", "A" for the bits present, in this order; empty when none is.
std::string Letters(uint8_t bits);

} // namespace fileattr
