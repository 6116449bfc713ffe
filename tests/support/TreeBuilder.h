#pragma once
// Helpers for tests that build directory trees: times, special files, links, rights, and a
// snapshot of a tree that shows whether anything on the disk changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace treebuilder {

inline void SetMtime(const std::string& path, int64_t seconds, long nanos = 0) {
    struct timespec ts[2];
    ts[0].tv_sec = static_cast<time_t>(seconds);
    ts[0].tv_nsec = nanos;
    ts[1] = ts[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), ts, AT_SYMLINK_NOFOLLOW), 0)
        << path << ": " << std::strerror(errno);
}

inline void MakeFifo(const std::string& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
}

// Binds a Unix socket at path and closes it again; the socket file stays.
inline void MakeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof(addr.sun_path)) << "socket path too long: " << path;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0)
        << path << ": " << std::strerror(errno);
    ::close(fd);
}

inline void MakeSymlink(const std::string& target, const std::string& path) {
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0) << path;
}

inline void Chmod(const std::string& path, mode_t mode) {
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// A file of size bytes that takes no room on the disk.
inline void MakeSparse(const std::string& path, int64_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0) << path;
    ::close(fd);
}

// Runs body in a child process with the rights of an ordinary user (nobody), where file rights
// hold also for a test run by root. Returns the child's exit code, or -1 when the child could not
// take those rights.
inline int RunAsNobody(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(200);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status) == 200 ? -1 : WEXITSTATUS(status);
}

// A chain of levels directories "d" below root with a file at its bottom, made by descriptors so
// that it may be deeper than any path can be long.
inline void MakeChain(const std::string& root, int levels, const std::string& file, const std::string& bytes,
                      int64_t mtime) {
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << root;
    for (int i = 0; i < levels; ++i) {
        ASSERT_TRUE(::mkdirat(fd, "d", 0755) == 0 || errno == EEXIST) << "level " << i;
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        ASSERT_GE(next, 0) << "level " << i;
        fd = next;
    }
    const int f = ::openat(fd, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(f, 0);
    ASSERT_EQ(::write(f, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    const struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
    ASSERT_EQ(::futimens(f, times), 0);
    ::close(f);
    ::close(fd);
}

// One line per entry below root (links not followed): path, type, size, modification time, mode.
inline std::string Snapshot(const std::string& root) {
    static std::vector<std::string>* lines = nullptr;
    std::vector<std::string> out;
    lines = &out;
    ::nftw(
        root.c_str(),
        [](const char* path, const struct stat* st, int, struct FTW*) {
            lines->push_back(std::string(path) + " " + std::to_string(st->st_mode) + " " +
                             std::to_string(st->st_size) + " " + std::to_string(st->st_mtim.tv_sec) + "." +
                             std::to_string(st->st_mtim.tv_nsec));
            return 0;
        },
        64, FTW_PHYS);
    lines = nullptr;
    std::sort(out.begin(), out.end());
    std::string s;
    for (const std::string& l : out)
        s += l + "\n";
    return s;
}

// Sets the time zone for the life of the object.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        const char* old = std::getenv("TZ");
        hadOld_ = old != nullptr;
        if (hadOld_) old_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (hadOld_)
            ::setenv("TZ", old_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool hadOld_ = false;
    std::string old_;
};

} // namespace treebuilder
