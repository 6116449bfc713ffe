/*
 * Maps a mode and a name to attribute bits, and bits to letters, without touching the disk.
 */
#include "platform/core/FileAttributes.h"

#include <sys/stat.h>

namespace fileattr {

uint8_t FromMode(mode_t mode, std::string_view name) {
    uint8_t bits = 0;
    if ((mode & S_IWUSR) == 0) bits |= kReadOnly;
    if (!name.empty() && name.front() == '.') bits |= kHidden;
    if (S_ISDIR(mode))
        bits |= kDirectory;
    else if (!S_ISREG(mode))
        bits |= kSysFile;
    // A directory ".x" with mode 0555 gives 1 + 2 + 16 = 19.
    return bits;
}

std::string Letters(uint8_t bits) {
    std::string s;
    if (bits & kReadOnly) s += 'R';
    if (bits & kHidden) s += 'H';
    if (bits & kSysFile) s += 'S';
    if (bits & kArchive) s += 'A';
    return s;
}

} // namespace fileattr
