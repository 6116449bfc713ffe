#include "platform/core/Trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "platform/core/FilePlacing.h"

namespace kvtrash {

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string Parent(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Join(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

// Every folder from the root down to dir, made 0700 where missing.
bool MakeDirs(const std::string& dir) {
    struct stat st {};
    if (::lstat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (dir.empty() || dir == "/") return false;
    if (!MakeDirs(Parent(dir))) return false;
    return ::mkdir(dir.c_str(), 0700) == 0 ||
           (errno == EEXIST && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

// A trash folder ready for use: files/ and info/ in it.
bool PrepareTrash(const std::string& trash) {
    return MakeDirs(trash) && MakeDirs(trash + "/files") && MakeDirs(trash + "/info");
}

std::optional<dev_t> DeviceOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return st.st_dev;
}

// The top folder of the file system that holds dir (an absolute path without links).
std::string TopDir(const std::string& dir, dev_t dev) {
    std::string top = dir;
    while (top != "/") {
        const std::string up = Parent(top);
        const std::optional<dev_t> d = DeviceOf(up);
        if (!d || *d != dev) break;
        top = up;
    }
    return top;
}

// The Path= value: each byte outside the unreserved characters and "/" as %XX.
std::string Escape(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
        if (keep) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string DeletionDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
    return buf;
}

// The info file made with a name no other entry of the trash has; the name in `name`.
bool WriteInfo(const std::string& trash, const std::string& base, const std::string& shownPath,
               std::string& name) {
    const std::string body =
        "[Trash Info]\nPath=" + Escape(shownPath) + "\nDeletionDate=" + DeletionDate() + "\n";
    const size_t dot = base.find_last_of('.');
    const bool ext = dot != std::string::npos && dot > 0;
    for (int n = 1; n < 10000; ++n) {
        name = n == 1 ? base
                      : (ext ? base.substr(0, dot) + "." + std::to_string(n) + base.substr(dot)
                             : base + "." + std::to_string(n));
        struct stat st {};
        if (::lstat(Join(trash + "/files", name).c_str(), &st) == 0) continue;
        const std::string info = Join(trash + "/info", name + ".trashinfo");
        const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        const bool written = fileplacing::WriteAll(fd, body);
        if (::close(fd) != 0 || !written) {
            ::unlink(info.c_str());
            return false;
        }
        return true;
    }
    return false;
}

// The entry moved into trash; shownPath is what the info file records.
bool MoveInto(const std::string& trash, const std::string& path, const std::string& shownPath) {
    if (!PrepareTrash(trash)) return false;
    std::string name;
    if (!WriteInfo(trash, BaseName(path), shownPath, name)) return false;
    if (::rename(path.c_str(), Join(trash + "/files", name).c_str()) == 0) return true;
    ::unlink(Join(trash + "/info", name + ".trashinfo").c_str());
    return false;
}

// $topdir/.Trash/$uid when the administrator made $topdir/.Trash (a sticky folder, no link).
std::string SharedTopTrash(const std::string& top) {
    const std::string shared = Join(top, ".Trash");
    struct stat st {};
    if (::lstat(shared.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_mode & S_ISVTX) == 0) return {};
    return shared + "/" + std::to_string(::getuid());
}

} // namespace

std::string HomeTrash() {
    const std::string data = Env("XDG_DATA_HOME");
    if (!data.empty() && data[0] == '/') return data + "/Trash";
    const std::string home = Env("HOME");
    if (home.empty() || home[0] != '/') return {};
    return home + "/.local/share/Trash";
}

bool MoveToTrash(const std::string& given) {
    if (given.empty()) return false;
    struct stat entry {};
    if (::lstat(given.c_str(), &entry) != 0) return false;
    std::string base = BaseName(given);
    if (base.empty() || base == "." || base == "..") return false;
    // the folder without links, so that the file system's top folder can be found
    char* real = ::realpath(Parent(given).c_str(), nullptr);
    if (!real) return false;
    const std::string dir = real;
    std::free(real);
    const std::string path = Join(dir, base);
    const std::optional<dev_t> dev = DeviceOf(dir);
    if (!dev) return false;

    const std::string home = HomeTrash();
    if (!home.empty()) {
        // the home trash, or the folder it is to be made in, on the file's file system
        std::string probe = home;
        while (!DeviceOf(probe) && probe != "/")
            probe = Parent(probe);
        if (DeviceOf(probe) == dev) return MoveInto(home, path, path);
    }
    const std::string top = TopDir(dir, *dev);
    const std::string relative = top == "/" ? path.substr(1) : path.substr(top.size() + 1);
    const std::string shared = SharedTopTrash(top);
    if (!shared.empty() && MoveInto(shared, path, relative)) return true;
    return MoveInto(Join(top, ".Trash-" + std::to_string(::getuid())), path, relative);
}

} // namespace kvtrash
