#include "platform/core/FileTransfer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/FilePlacing.h"

namespace filetransfer {

namespace {

// The folder that holds path's entry: "/" for an entry of the root, "." for a bare name.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool CopyBytes(int from, int to) {
    static constexpr size_t kChunk = 1 << 20;
    std::string buffer(kChunk, '\0');
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), kChunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        if (!fileplacing::WriteAll(to, std::string_view(buffer.data(), static_cast<size_t>(n)))) return false;
    }
}

// Checks shared by both transfers, before anything is touched.
Result CheckTarget(const std::string& src, const std::string& dst, bool replace) {
    if (!Exists(dst)) return Result::Ok;
    if (SameFile(src, dst)) return Result::SameFile;
    if (!replace) return Result::TargetExists;
    if (!Replaceable(dst)) return Result::CannotReplace;
    return Result::Ok;
}

} // namespace

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool Replaceable(const std::string& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const std::string folder = FolderOf(target);
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return false;
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0) return false;
    // in a sticky folder only the owners of the file or the folder may replace the file
    const uid_t me = ::geteuid();
    if ((dir.st_mode & S_ISVTX) && me != 0 && st.st_uid != me && dir.st_uid != me) return false;
    return true;
}

Result CopyFile(const std::string& src, const std::string& dst, bool replace, const Faults& faults) {
    struct stat s {};
    if (::stat(src.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return Result::Failed;
    if (const Result r = CheckTarget(src, dst, replace); r != Result::Ok) return r;

    // non-blocking, so that a FIFO put in the file's place meanwhile cannot hold us; it is refused
    // by the check of what was opened
    const int in = ::open(src.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (in < 0) return Result::Failed;
    struct stat opened {};
    if (::fstat(in, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != s.st_dev ||
        opened.st_ino != s.st_ino) {
        ::close(in);
        return Result::Failed;
    }
    fileplacing::NewFile file;
    if (!file.Open(dst)) {
        ::close(in);
        return Result::Failed;
    }
    const int out = file.Fd();
    bool ok = !faults.failWrite && CopyBytes(in, out);
    ::close(in);
    if (ok) ok = ::fchmod(out, opened.st_mode & 07777) == 0;
    if (ok) {
        const struct timespec times[2] = {opened.st_atim, opened.st_mtim};
        ok = ::futimens(out, times) == 0;
    }
    // what replaces a file is on the disk before the old one goes
    if (ok && replace) ok = ::fdatasync(out) == 0;
    if (ok && faults.failPlace) ok = false;
    if (ok) ok = replace ? file.PlaceReplacing() : file.PlaceWithoutReplacing();
    // a target that appeared meanwhile is someone else's, not a leftover of ours; what was not
    // placed goes with the file object
    if (!ok) return Result::Failed;
    file.Close();
    return Result::Ok;
}

Result MoveFile(const std::string& src, const std::string& dst, bool replace, const Faults& faults) {
    struct stat s {};
    if (::lstat(src.c_str(), &s) != 0) return Result::Failed;
    if (const Result r = CheckTarget(src, dst, replace); r != Result::Ok) return r;
    if (faults.failPlace) return Result::Failed;

    int rc = replace ? ::rename(src.c_str(), dst.c_str())
                     : ::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && !replace && (errno == EINVAL || errno == ENOSYS)) {
        rc = ::link(src.c_str(), dst.c_str());
        if (rc == 0) ::unlink(src.c_str());
    }
    if (rc == 0) return Result::Ok;
    if (errno == EEXIST) return Result::TargetExists;
    if (errno != EXDEV) return Result::Failed;

    // across file systems: a copy, then the source goes; only a regular file is carried over, and
    // only when its folder lets it go, so that a half-done move cannot leave two files or none
    if (!S_ISREG(s.st_mode) || ::access(FolderOf(src).c_str(), W_OK | X_OK) != 0) return Result::Failed;
    const Result copied = CopyFile(src, dst, replace, faults);
    if (copied != Result::Ok) return copied;
    if (::unlink(src.c_str()) != 0) {
        if (!replace) ::unlink(dst.c_str());
        return Result::Failed;
    }
    return Result::Ok;
}

} // namespace filetransfer
