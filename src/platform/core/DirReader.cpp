#include "platform/core/DirReader.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dirreader {
namespace {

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
bool DescribeAt(int dirFd, const char* name, int knownLink, EntryInfo& out) {
    struct stat st {};
    if (knownLink <= 0) {
        if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
        // The type the directory gave may be stale; what stat says counts.
        if (!S_ISLNK(st.st_mode)) {
            Fill(st, false, out);
            return true;
        }
    }
    struct stat target {};
    if (::fstatat(dirFd, name, &target, 0) == 0) {
        Fill(target, true, out);
        return true;
    }
    // A link that points nowhere is described by itself.
    if (knownLink > 0 && ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    Fill(st, true, out);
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
        if (!DescribeAt(fd, n, knownLink, entry.info)) continue;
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
    return DescribeAt(AT_FDCWD, path.c_str(), -1, out);
}

} // namespace dirreader
