#include "platform/core/DirReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

} // namespace

bool ReadDirectory(const std::string& dir, bool noFollow, std::vector<Entry>& out) {
    std::string path = dir;
    // O_NOFOLLOW acts on the last component only when no "/" follows it.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty()) return false;
    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;
    if (noFollow) flags |= O_NOFOLLOW;
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) return false;
    DIR* d = ::fdopendir(fd);
    if (d == nullptr) {
        ::close(fd);
        return false;
    }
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

bool Describe(const std::string& path, EntryInfo& out) {
    if (path.empty()) return false;
    return DescribeAt(AT_FDCWD, path.c_str(), -1, Credentials::Current(), out);
}

} // namespace dirreader
