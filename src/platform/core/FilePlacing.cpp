#include "platform/core/FilePlacing.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileplacing {

namespace {

// The name of the one temporary file of the running batch, for its signal handlers.
char pendingName[4096];
volatile sig_atomic_t pendingSet = 0;

void SetPending(const std::string& name) {
    pendingSet = 0;
    if (name.size() >= sizeof pendingName) return;
    std::memcpy(pendingName, name.c_str(), name.size() + 1);
    pendingSet = 1;
}

void ClearPending() {
    pendingSet = 0;
}

std::string FolderOf(const std::string& target) {
    const size_t slash = target.rfind('/');
    return slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
}

std::string BaseOf(const std::string& target) {
    const size_t slash = target.rfind('/');
    return slash == std::string::npos ? target : target.substr(slash + 1);
}

// Files that no longer have a name need /proc to get one.
bool UnnamedFilesCanBePlaced() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

std::string ProcName(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// Removes temporary files of ours for the same target that no living run holds: the run that made
// one holds a lock on it for as long as it lives.
void RemoveStale(const std::string& folder, const std::string& prefix) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const int dfd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix) || name.size() != prefix.size() + 6) continue;
        const int fd =
            ::openat(dfd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dfd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// The file under name is still the one open as fd.
bool NameIsFd(const std::string& name, int fd) {
    struct stat a {
    }, b{};
    return ::lstat(name.c_str(), &a) == 0 && ::fstat(fd, &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

} // namespace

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

std::string TempPrefixFor(const std::string& target) {
    const std::string base = BaseOf(target);
    // FNV-1a over the whole name tells targets apart that share the beginning kept in the name
    uint64_t hash = 14695981039346656037ull;
    for (const char c : base) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return "." + base.substr(0, 32) + "." + hex + ".kv41-";
}

const char* PendingTempName() {
    return pendingSet ? pendingName : nullptr;
}

NewFile::~NewFile() {
    Discard();
}

bool NewFile::Open(const std::string& target) {
    Discard();
    target_ = target;
    const std::string folder = FolderOf(target);
    if (UnnamedFilesCanBePlaced()) {
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            // held for as long as we live, so that no other run takes a name it gets for a stale file
            ::flock(fd_, LOCK_EX | LOCK_NB);
            return true;
        }
        // only a file system without such files goes on to a named one
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
    }
    const std::string prefix = TempPrefixFor(target);
    RemoveStale(folder, prefix);
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string name = (folder == "." ? std::string() : folder) + prefix + "XXXXXX";
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return false;
        ::flock(fd, LOCK_EX | LOCK_NB);
        // another run may have taken it for stale before the lock was there
        if (!NameIsFd(name, fd)) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        temp_ = std::move(name);
        SetPending(temp_);
        return true;
    }
    errno = EEXIST;
    return false;
}

bool NewFile::LinkUnder(const std::string& name) {
    return ::linkat(AT_FDCWD, ProcName(fd_).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool NewFile::PlaceWithoutReplacing() {
    if (fd_ < 0) return false;
    if (temp_.empty()) return LinkUnder(target_);
    if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS) return false;
        // a file system without that rename: a second name fails as well when the name is taken
        if (::link(temp_.c_str(), target_.c_str()) != 0) return false;
        ::unlink(temp_.c_str());
    }
    temp_.clear();
    ClearPending();
    return true;
}

bool NewFile::PlaceReplacing() {
    if (fd_ < 0) return false;
    if (temp_.empty()) {
        // a rename needs a name: the file gets one only now, for the moment of the rename
        const std::string folder = FolderOf(target_);
        const std::string prefix = (folder == "." ? std::string() : folder) + TempPrefixFor(target_);
        RemoveStale(folder, TempPrefixFor(target_));
        static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 16 && temp_.empty(); ++attempt) {
            std::string name = prefix;
            for (int i = 0; i < 6; ++i)
                name += kDigits[::arc4random_uniform(sizeof kDigits - 1)];
            if (LinkUnder(name))
                temp_ = std::move(name);
            else if (errno != EEXIST)
                return false;
        }
        if (temp_.empty()) return false;
        SetPending(temp_);
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) return false;
    temp_.clear();
    ClearPending();
    return true;
}

bool NewFile::Close() {
    if (fd_ < 0) return true;
    const bool ok = ::close(fd_) == 0;
    fd_ = -1;
    return ok;
}

void NewFile::Discard() {
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
        ClearPending();
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

} // namespace fileplacing
