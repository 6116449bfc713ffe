#include "platform/core/AtomicSave.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvsave {

namespace {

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

// The file a save must replace: the target of a symbolic link, else the path itself.
std::string ResolvedTarget(const std::string& path) {
    char buf[PATH_MAX];
    if (::realpath(path.c_str(), buf) != nullptr) return buf;
    return path;
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool ReplaceFile(const std::string& path, const std::function<bool(const Sink& sink)>& writer) {
    const std::string target = ResolvedTarget(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return false;
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp = (slash == std::string::npos ? std::string() : dir) + "." + base + ".kv41-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;

    // bytes gathered into large writes: one system call per line would make big files slow
    std::string buffer;
    buffer.reserve(1 << 20);
    bool ok = true;
    const Sink sink = [&](std::string_view bytes) {
        if (!ok) return false;
        buffer.append(bytes);
        if (buffer.size() >= (1u << 20)) {
            ok = WriteAll(fd, buffer);
            buffer.clear();
        }
        return ok;
    };
    ok = writer(sink) && ok;
    if (ok && !buffer.empty()) ok = WriteAll(fd, buffer);
    if (ok) {
        if (exists) {
            // keeping another owner works only for a privileged user; otherwise the file becomes ours
            if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
                ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            }
            ok = ::fchmod(fd, old.st_mode & 07777) == 0;
        } else {
            ok = ::fchmod(fd, NewFileMode()) == 0;
        }
    }
    if (ok) ok = ::fdatasync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

} // namespace kvsave
