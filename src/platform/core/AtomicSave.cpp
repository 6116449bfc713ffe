#include "platform/core/AtomicSave.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/FilePlacing.h"

namespace kvsave {

namespace {

using fileplacing::MakeTempBeside;
using fileplacing::PlaceWithoutReplacing;
using fileplacing::WriteAll;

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

// Whether the user may write the file, judged by the rights he acts with.
bool MayWrite(const std::string& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Runs the writer into fd, gathering the bytes into large writes: one system call per line would
// make big files slow.
bool WriteThrough(int fd, const Writer& writer) {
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
    return ok;
}

// Writes the new content into the new file fd named temp and closes it; the file is left behind
// only when true came back. The mode is set before the file gets its real name.
bool FillTemp(int fd, const std::string& temp, const Writer& writer, const struct stat* old) {
    bool ok = WriteThrough(fd, writer);
    if (ok) {
        if (old) {
            // keeping another owner works only for a privileged user; otherwise the file becomes ours
            if ((old->st_uid != ::geteuid() || old->st_gid != ::getegid()) &&
                ::fchown(fd, old->st_uid, old->st_gid) != 0) {
            }
            ok = ::fchmod(fd, old->st_mode & 07777) == 0;
        } else {
            ok = ::fchmod(fd, NewFileMode()) == 0;
        }
    }
    if (ok) ok = ::fdatasync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

// The file rewritten through its own descriptor. The new content is gathered first and its room on
// the disk taken before the first byte of the file changes, so that a writer that fails or a full
// disk leave the file as it was.
bool RewriteInPlace(const std::string& target, const Writer& writer) {
    std::string content;
    if (!writer([&content](std::string_view bytes) {
            content.append(bytes);
            return true;
        }))
        return false;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok && !content.empty() &&
        ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(content.size())) != 0)
        ok = errno == EOPNOTSUPP || errno == ENOSYS; // a file system that reserves nothing ahead
    std::string_view rest = content;
    off_t at = 0;
    while (ok && !rest.empty()) {
        const ssize_t n = ::pwrite(fd, rest.data(), rest.size(), at);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        rest.remove_prefix(static_cast<size_t>(n));
        at += n;
    }
    if (ok) ok = ::ftruncate(fd, static_cast<off_t>(content.size())) == 0;
    if (ok) ok = ::fdatasync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    return ok;
}

} // namespace

bool ReplaceFile(const std::string& path, const Writer& writer, const ReplaceOptions& options) {
    const std::string target = ResolvedTarget(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return false;
    // a write-protected file is not the user's to change, even where the folder would let a rename
    // put a new file in its place
    if (exists && !MayWrite(target)) return false;
    std::string temp;
    const int fd = MakeTempBeside(target, temp);
    if (fd < 0) {
        const bool folderLocked = errno == EACCES || errno == EPERM;
        return exists && folderLocked && options.inPlaceWhenFolderIsLocked && RewriteInPlace(target, writer);
    }
    if (!FillTemp(fd, temp, writer, exists ? &old : nullptr)) return false;
    if (::rename(temp.c_str(), target.c_str()) == 0) return true;
    ::unlink(temp.c_str());
    return false;
}

bool CreateNewFile(const std::string& path, const Writer& writer) {
    std::string temp;
    const int fd = MakeTempBeside(path, temp);
    if (fd < 0 || !FillTemp(fd, temp, writer, nullptr)) return false;
    if (PlaceWithoutReplacing(temp, path)) return true;
    ::unlink(temp.c_str());
    return false;
}

bool ClearForNewFile(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) || !MayWrite(path) || ::unlink(path.c_str()) != 0) return false;
    } else if (errno != ENOENT) {
        return false;
    }
    std::string temp;
    const int fd = MakeTempBeside(path, temp);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(temp.c_str());
    return true;
}

} // namespace kvsave
