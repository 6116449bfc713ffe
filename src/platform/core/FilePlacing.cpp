/*
 * The building blocks for putting a finished file under its name: MakeTempBeside creates it,
 * WriteAll fills it, PlaceWithoutReplacing names it. Closing the descriptor, and removing the
 * temporary file after a failure, is left to the caller.
 */
#include "platform/core/FilePlacing.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace fileplacing {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

int MakeTempBeside(const std::string& target, std::string& temp) {
    const size_t slash = target.rfind('/');
    // The same folder keeps the later rename within one directory.
    const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    temp = dir + "." + base + ".kv41-XXXXXX";
    // mkostemp overwrites the X's in temp itself, so temp then holds the real name.
    return ::mkostemp(temp.data(), O_CLOEXEC);
}

bool PlaceWithoutReplacing(const std::string& temp, const std::string& target) {
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Other errors, such as EEXIST for a taken name, are final.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // a file system without that rename: a second name fails as well when the name is taken
    if (::link(temp.c_str(), target.c_str()) != 0) return false;
    ::unlink(temp.c_str());
    return true;
}

} // namespace fileplacing
