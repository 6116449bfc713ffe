/*
 * Thin wrappers over POSIX calls that turn errno results into a bool, an enum value or a string.
 * The functions share no state; MakeDirectories settles its result through Kind, and DisplayName
 * steps through a path with Utf8Length. DisplayName works one way only, since replaced bytes are
 * lost, so file calls need the raw path and not the displayed one.
 */
#include "platform/core/FileAccess.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fileaccess {

PathKind Kind(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return PathKind::Missing;
    if (S_ISREG(st.st_mode)) return PathKind::Regular;
    if (S_ISDIR(st.st_mode)) return PathKind::Directory;
    return PathKind::Other;
}

bool CanOpenForReading(const std::string& path) {
    // O_NONBLOCK lets the open of a FIFO return at once without a writer; O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    return ::close(fd) == 0;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    // Checked on the open descriptor rather than the path, so what was tested is what gets read,
    // even if the name changes hands meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // The size is a hint only: a file may grow or shrink while it is read.
    size_t capacity = static_cast<size_t>(st.st_size) + 1;
    // The spare byte lets the end be seen without growing: a 10-byte file gets 11, the first read
    // can fill 10 and the next returns 0. It also keeps the size above 0, which doubling needs.
    out.resize(capacity);
    size_t used = 0;
    bool ok = true;
    for (;;) {
        // A read into no room returns 0 and would pass for the end of the file.
        if (used == out.size()) out.resize(out.size() * 2);
        ssize_t n = ::read(fd, out.data() + used, out.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) ok = false;
    out.resize(ok ? used : 0);
    return ok;
}

namespace {

// The length of the valid UTF-8 character at s[i], 0 when there is none.
size_t Utf8Length(const std::string& s, size_t i) {
    const auto at = [&s](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = at(i);
    if (c < 0x80) return 1;
    size_t n = 0;
    // Narrowed below for some lead bytes: after E0 and F0 to refuse overlong forms, after F4 to
    // stop at U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF; // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Must come before the checks below, which index the following bytes without a bound.
    if (i + n > s.size()) return 0;
    if (at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
    return n;
}

} // namespace

std::string DisplayName(const std::string& path) {
    std::string out;
    out.reserve(path.size());
    for (size_t i = 0; i < path.size();) {
        const size_t n = Utf8Length(path, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so a valid character right behind a bad byte survives: C3
            // followed by "A" gives U+FFFD and then "A".
            ++i;
        } else {
            out.append(path, i, n);
            i += n;
        }
    }
    return out;
}

std::string Join(const std::string& dir, const std::string& name) {
    return !dir.empty() && dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool MakeDirectories(const std::string& path, unsigned mode) {
    if (path.empty()) return false;
    // each level from the top down; one that exists already is fine, whoever made it
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        // "/a/b" gives "/a", then "/a/b": at the last level slash is npos and substr takes the
        // whole path.
        const std::string level = path.substr(0, slash);
        if (!level.empty() && ::mkdir(level.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos) break;
    }
    // EEXIST is also reported when a regular file has the name, so the end result is checked here.
    return IsDirectory(path);
}

std::string ProgramDirectory() {
    std::vector<char> buf(PATH_MAX + 1);
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return "./";
        // readlink cuts a long target without an error, so a completely filled buffer counts as
        // too small and is doubled.
        if (static_cast<size_t>(n) < buf.size()) {
            std::string exe(buf.data(), static_cast<size_t>(n));
            return exe.substr(0, exe.rfind('/') + 1);
        }
        buf.resize(buf.size() * 2);
    }
}

std::string CurrentDirectory() {
    std::vector<char> buf(PATH_MAX + 1);
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE) return "/";
        buf.resize(buf.size() * 2);
    }
    return std::string(buf.data());
}

std::string MakeAbsolute(const std::string& path, const std::string& base) {
    // An empty path stays empty instead of turning into base.
    if (path.empty() || path.front() == '/') return path;
    if (base.empty() || base.back() == '/') return base + path;
    return base + "/" + path;
}

} // namespace fileaccess
