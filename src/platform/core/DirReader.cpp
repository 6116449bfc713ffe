#include "platform/core/DirReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace dirreader {
namespace {

// Who this process is, for the question of what it may read; taken once per directory.
struct Credentials {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;

    static Credentials Current() {
        Credentials c;
        c.uid = ::geteuid();
        c.gid = ::getegid();
        const int n = ::getgroups(0, nullptr);
        if (n > 0) {
            c.groups.resize(static_cast<size_t>(n));
            const int got = ::getgroups(n, c.groups.data());
            c.groups.resize(got > 0 ? static_cast<size_t>(got) : 0);
        }
        return c;
    }
    bool InGroup(gid_t g) const {
        return g == gid || std::find(groups.begin(), groups.end(), g) != groups.end();
    }
};

bool MayRead(const struct stat& st, const Credentials& c, int dirFd, const char* name) {
    if (S_ISLNK(st.st_mode)) return false;
    if (c.uid == 0) return true;
    mode_t bit = S_IROTH;
    if (st.st_uid == c.uid)
        bit = S_IRUSR;
    else if (c.InGroup(st.st_gid))
        bit = S_IRGRP;
    if (st.st_mode & bit) return true;
    // The rights refuse; an access list may still allow it, and the system knows.
    return ::faccessat(dirFd, name, R_OK, AT_EACCESS) == 0;
}

void Fill(const struct stat& st, bool isLink, EntryInfo& out) {
    out.isLink = isLink;
    out.mode = static_cast<uint32_t>(st.st_mode);
    out.mtime = static_cast<int64_t>(st.st_mtim.tv_sec);
    if (S_ISDIR(st.st_mode)) {
        out.type = EntryType::Directory;
        out.size = 0;
    } else {
        out.type = S_ISREG(st.st_mode) ? EntryType::Regular : EntryType::Other;
        out.size = static_cast<int64_t>(st.st_size);
    }
}

// dirFd with name, or the path alone when dirFd is AT_FDCWD. knownLink: -1 unknown, 0 no, 1 yes.
bool DescribeAt(int dirFd, const char* name, int knownLink, const Credentials& c, EntryInfo& out) {
    struct stat st {};
    if (knownLink <= 0) {
        if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
        // The type the directory gave may be stale; what stat says counts.
        if (!S_ISLNK(st.st_mode)) {
            Fill(st, false, out);
            out.readable = MayRead(st, c, dirFd, name);
            return true;
        }
    }
    struct stat target {};
    if (::fstatat(dirFd, name, &target, 0) == 0) {
        Fill(target, true, out);
        out.readable = MayRead(target, c, dirFd, name);
        return true;
    }
    // A link that points nowhere is described by itself.
    if (knownLink > 0 && ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    Fill(st, true, out);
    out.readable = false;
    return true;
}

// Reads the directory open at fd (which stays open) into out.
bool ReadOpen(int fd, std::vector<Entry>& out) {
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) return false;
    DIR* d = ::fdopendir(own);
    if (d == nullptr) {
        ::close(own);
        return false;
    }
    // The copy shares the read position: start from the first entry, whoever read before.
    ::rewinddir(d);
    const size_t first = out.size();
    const Credentials creds = Credentials::Current();
    bool ok = true;
    for (;;) {
        errno = 0;
        const struct dirent* e = ::readdir(d);
        if (e == nullptr) {
            ok = errno == 0;
            break;
        }
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
        const int knownLink = e->d_type == DT_UNKNOWN ? -1 : (e->d_type == DT_LNK ? 1 : 0);
        Entry entry;
        if (!DescribeAt(fd, n, knownLink, creds, entry.info)) continue;
        entry.name.assign(n, std::strlen(n));
        out.push_back(std::move(entry));
    }
    ::closedir(d);
    // A directory that breaks off while it is read counts as unreadable, not as half its contents.
    if (!ok) out.resize(first);
    return ok;
}

// A path too long for one call is resolved part by part: the returned descriptor (to be closed by
// the caller unless it is AT_FDCWD) is a directory on the way, and rest the part below it.
// -2 when a part cannot be opened.
int Anchor(const std::string& path, std::string& rest) {
    constexpr size_t kMost = PATH_MAX - 1;
    if (path.size() <= kMost) {
        rest = path;
        return AT_FDCWD;
    }
    size_t pos = 0;
    int fd = AT_FDCWD;
    if (path.front() == '/') {
        fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return -2;
        pos = 1;
    }
    while (path.size() - pos > kMost) {
        const size_t slash = path.rfind('/', pos + kMost - 1);
        if (slash == std::string::npos || slash <= pos) {
            if (fd >= 0) ::close(fd);
            errno = ENAMETOOLONG;
            return -2;
        }
        const std::string part = path.substr(pos, slash - pos);
        const int next = ::openat(fd, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
        if (next < 0) return -2;
        fd = next;
        pos = slash + 1;
        while (pos < path.size() && path[pos] == '/')
            ++pos;
    }
    rest = path.substr(pos);
    if (rest.empty()) rest = ".";
    return fd;
}

struct Anchored {
    std::string rest; // before fd: Anchor fills it
    int fd = AT_FDCWD;
    explicit Anchored(const std::string& path) : fd(Anchor(path, rest)) {}
    ~Anchored() {
        if (fd >= 0) ::close(fd);
    }
    Anchored(const Anchored&) = delete;
    Anchored& operator=(const Anchored&) = delete;
    bool Ok() const { return fd != -2; }
};

} // namespace

bool ReadDirectory(const std::string& dir, bool noFollow, std::vector<Entry>& out) {
    OpenDirectory d;
    return d.Open(dir, noFollow) && d.Read(out);
}

bool Describe(const std::string& path, EntryInfo& out) {
    if (path.empty()) return false;
    const Anchored at(path);
    return at.Ok() && DescribeAt(at.fd, at.rest.c_str(), -1, Credentials::Current(), out);
}

OpenDirectory::OpenDirectory(OpenDirectory&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), dev_(other.dev_), ino_(other.ino_) {}

OpenDirectory& OpenDirectory::operator=(OpenDirectory&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        dev_ = other.dev_;
        ino_ = other.ino_;
    }
    return *this;
}

bool OpenDirectory::Take(int fd) {
    Close();
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    dev_ = static_cast<uint64_t>(st.st_dev);
    ino_ = static_cast<uint64_t>(st.st_ino);
    return true;
}

bool OpenDirectory::Open(const std::string& dir, bool noFollow) {
    std::string path = dir;
    // O_NOFOLLOW acts on the last component only when no "/" follows it.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty()) return false;
    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;
    if (noFollow) flags |= O_NOFOLLOW;
    const Anchored at(path);
    return at.Ok() && Take(::openat(at.fd, at.rest.c_str(), flags));
}

bool OpenDirectory::OpenBelow(const OpenDirectory& parent, const std::string& name) {
    if (!parent.IsOpen() || name.empty() || name.find('/') != std::string::npos) {
        Close();
        return false;
    }
    return Take(::openat(parent.fd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
}

bool OpenDirectory::Reopen(const OpenDirectory* child, const std::string& path) {
    const uint64_t dev = dev_;
    const uint64_t ino = ino_;
    const auto same = [&] { return IsOpen() && dev_ == dev && ino_ == ino; };
    if (child != nullptr && child->IsOpen() &&
        Take(::openat(child->fd_, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY)) && same())
        return true;
    if (Open(path, false) && same()) return true;
    Close();
    dev_ = dev;
    ino_ = ino;
    return false;
}

bool OpenDirectory::Read(std::vector<Entry>& out) const {
    return IsOpen() && ReadOpen(fd_, out);
}

void OpenDirectory::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

} // namespace dirreader
