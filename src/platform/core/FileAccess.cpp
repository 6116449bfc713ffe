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
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    return ::close(fd) == 0;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // The size is a hint only: a file may grow or shrink while it is read.
    size_t capacity = static_cast<size_t>(st.st_size) + 1;
    out.resize(capacity);
    size_t used = 0;
    bool ok = true;
    for (;;) {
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

bool WriteWholeFile(const std::string& path, const std::string& content) {
    FileWriter out(path);
    out.Append(content);
    return out.Close();
}

namespace {
constexpr size_t kWritePiece = size_t{1} << 16;
} // namespace

FileWriter::FileWriter(const std::string& path)
    : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666)),
      ok_(fd_ >= 0) {
    if (ok_) pending_.reserve(kWritePiece);
}

FileWriter::~FileWriter() {
    if (fd_ >= 0) ::close(fd_);
}

void FileWriter::Append(std::string_view bytes) {
    if (!ok_) return;
    pending_.append(bytes);
    if (pending_.size() >= kWritePiece) Flush();
}

void FileWriter::Flush() {
    const char* p = pending_.data();
    size_t left = pending_.size();
    while (ok_ && left > 0) {
        ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok_ = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    pending_.clear();
}

bool FileWriter::Close() {
    if (fd_ < 0) return false;
    Flush();
    if (::close(fd_) != 0) ok_ = false;
    fd_ = -1;
    return ok_;
}

std::string ProgramDirectory() {
    std::vector<char> buf(PATH_MAX + 1);
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return "./";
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
    if (path.empty() || path.front() == '/') return path;
    if (base.empty() || base.back() == '/') return base + path;
    return base + "/" + path;
}

} // namespace fileaccess
