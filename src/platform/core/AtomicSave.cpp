#include "platform/core/AtomicSave.h"

#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/FilePlacing.h"

namespace kvsave {

namespace {

using fileplacing::NewFile;
using fileplacing::WriteAll;

bool ReadWhole(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    ::close(fd);
    return n == 0;
}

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

constexpr off_t kWritebackStep = off_t{1} << 22;

// Writes pieces into fd in order in a thread of its own, so that the system's copying of one piece
// into the file runs while the next is being made. The disk is set to work on what has been written
// while the rest is still being made, so that the sync at the end waits for the last piece only.
// Without a thread to be had, each piece is written at once.
class PieceWriter {
public:
    static constexpr size_t kPiece = size_t{1} << 18;  // handed over once this full
    static constexpr size_t kDirect = size_t{1} << 20; // bytes written from where they are
    static constexpr size_t kPending = 2;              // pieces handed over and not yet written, at most

    explicit PieceWriter(int fd) : fd_(fd) {
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
        }
    }
    ~PieceWriter() { Finish(); }
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;

    // An empty piece to fill.
    std::string Take() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (spare_.empty()) {
            std::string piece;
            piece.reserve(2 * kPiece);
            return piece;
        }
        std::string piece = std::move(spare_.back());
        spare_.pop_back();
        return piece;
    }

    // The piece goes to the file after those handed over before. False once a write failed.
    bool Hand(std::string&& piece) {
        if (!thread_.joinable()) {
            failed_ = failed_ || !Write(piece);
            piece.clear();
            spare_.push_back(std::move(piece));
            return !failed_;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        room_.wait(lock, [&] { return queue_.size() < kPending || failed_; });
        if (failed_) return false;
        queue_.push_back(std::move(piece));
        work_.notify_one();
        return true;
    }

    // Bytes written straight from where they are, after everything handed over.
    bool Direct(std::string_view bytes) {
        if (!Idle()) return false;
        failed_ = failed_ || !Write(bytes);
        return !failed_;
    }

    // Waits for every piece; true when all were written.
    bool Finish() {
        const bool ok = Idle();
        if (thread_.joinable()) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                done_ = true;
            }
            work_.notify_one();
            thread_.join();
        }
        return ok && !failed_;
    }

private:
    // Waits until every piece handed over is written; false when a write failed.
    bool Idle() {
        if (!thread_.joinable()) return !failed_;
        std::unique_lock<std::mutex> lock(mutex_);
        room_.wait(lock, [&] { return (queue_.empty() && !busy_) || failed_; });
        return !failed_;
    }

    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            work_.wait(lock, [&] { return !queue_.empty() || done_; });
            if (queue_.empty()) return;
            std::string piece = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            lock.unlock();
            const bool ok = Write(piece);
            piece.clear();
            lock.lock();
            busy_ = false;
            if (!ok) {
                failed_ = true;
                queue_.clear();
            }
            spare_.push_back(std::move(piece));
            room_.notify_all();
        }
    }

    // Only one thread writes at a time: the writer thread, or the caller while the thread is idle.
    bool Write(std::string_view bytes) {
        if (!WriteAll(fd_, bytes)) return false;
        written_ += static_cast<off_t>(bytes.size());
        if (written_ - started_ >= kWritebackStep) {
            // only a hint: where the file system cannot, the sync at the end does it all
            ::sync_file_range(fd_, started_, written_ - started_, SYNC_FILE_RANGE_WRITE);
            started_ = written_;
        }
        return true;
    }

    const int fd_;
    off_t written_ = 0, started_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable work_, room_;
    std::deque<std::string> queue_;
    std::vector<std::string> spare_;
    bool busy_ = false;
    bool done_ = false;
    bool failed_ = false;
};

// Runs the writer into fd, gathering the bytes into large writes: one system call per line would
// make big files slow.
bool WriteThrough(int fd, const Writer& writer) {
    PieceWriter out(fd);
    std::string piece = out.Take();
    bool ok = true;
    const Sink sink = [&](std::string_view bytes) {
        if (!ok) return false;
        // a large piece goes out as it is, never copied: a file of one long line is not held twice
        if (bytes.size() >= PieceWriter::kDirect) {
            if (!piece.empty()) {
                ok = out.Hand(std::move(piece));
                piece = out.Take();
            }
            ok = ok && out.Direct(bytes);
            return ok;
        }
        piece.append(bytes);
        if (piece.size() >= PieceWriter::kPiece) {
            ok = out.Hand(std::move(piece));
            piece = out.Take();
        }
        return ok;
    };
    ok = writer(sink) && ok;
    if (ok && !piece.empty()) ok = out.Hand(std::move(piece));
    return out.Finish() && ok;
}

// Writes the new content into the new file and syncs it. The mode is set before the file gets its
// real name.
bool FillNew(NewFile& file, const Writer& writer, const struct stat* old) {
    const int fd = file.Fd();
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
    return ok;
}

bool PwriteAll(int fd, std::string_view bytes, off_t at) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
        at += n;
    }
    return true;
}

// Copies the whole content of from (read from its start) to to, at to's start.
bool CopyContent(int from, int to) {
    std::string buffer(size_t{1} << 20, '\0');
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(from, buffer.data(), buffer.size(), at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        if (!PwriteAll(to, std::string_view(buffer.data(), static_cast<size_t>(n)), at)) return false;
        at += n;
    }
}

// The user's cache folder of the program, made (0700) when missing; empty when none can be had.
std::string CacheFolder() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        base = std::string(home) + "/.cache";
    } else {
        return {};
    }
    ::mkdir(base.c_str(), 0700);
    const std::string folder = base + "/kv41";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return {};
    return folder + "/";
}

constexpr std::string_view kNoteSuffix = ".pfad";

bool SyncFolder(const std::string& folder) {
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return false;
    const bool ok = ::fsync(dfd) == 0;
    ::close(dfd);
    return ok;
}

// The old content of a file about to be rewritten in place, kept in the cache folder until the new
// content is on the disk: a run that dies meanwhile leaves it there, with a note of the file it
// belongs to, and the next start names it.
class OldCopy {
public:
    ~OldCopy() {
        if (fd_ >= 0) ::close(fd_);
    }

    bool Make(int source, const std::string& target) {
        const std::string folder = CacheFolder();
        if (folder.empty()) return false;
        const size_t slash = target.rfind('/');
        const std::string base = target.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, 64);
        path_ = folder + base + ".XXXXXX";
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
        if (fd_ < 0) return false;
        // held while the file is rewritten, so that a start meanwhile does not name it as left over
        ::flock(fd_, LOCK_EX | LOCK_NB);
        note_ = path_ + std::string(kNoteSuffix);
        bool ok = CopyContent(source, fd_) && ::fsync(fd_) == 0;
        if (ok) {
            const int nfd = ::open(note_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            ok = nfd >= 0 && WriteAll(nfd, target) && ::fsync(nfd) == 0;
            if (nfd >= 0 && ::close(nfd) != 0) ok = false;
        }
        if (ok) ok = SyncFolder(folder);
        if (!ok) Drop();
        return ok;
    }

    // Puts the old content back into fd.
    bool RestoreInto(int fd) const {
        struct stat st {};
        return ::fstat(fd_, &st) == 0 && CopyContent(fd_, fd) && ::ftruncate(fd, st.st_size) == 0 &&
               ::fdatasync(fd) == 0;
    }

    void Drop() {
        if (!note_.empty()) ::unlink(note_.c_str());
        if (!path_.empty()) ::unlink(path_.c_str());
        note_.clear();
        path_.clear();
    }

private:
    int fd_ = -1;
    std::string path_, note_;
};

// The file rewritten through its own descriptor. The new content is gathered first and its room on
// the disk taken before the first byte of the file changes, so that a writer that fails or a full
// disk leave the file as it was; the old content lies in the cache folder until the new one is on
// the disk.
bool RewriteInPlace(const std::string& target, const Writer& writer, const ReplaceOptions& options) {
    std::string content;
    if (!writer([&content](std::string_view bytes) {
            content.append(bytes);
            return true;
        }))
        return false;
    const int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok && !content.empty() &&
        ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(content.size())) != 0)
        ok = errno == EOPNOTSUPP || errno == ENOSYS; // a file system that reserves nothing ahead
    OldCopy old;
    if (ok) ok = old.Make(fd, target);
    if (ok) {
        const size_t half = options.midRewrite ? content.size() / 2 : content.size();
        bool written = PwriteAll(fd, std::string_view(content).substr(0, half), 0);
        if (written && options.midRewrite) options.midRewrite();
        written = written &&
                  PwriteAll(fd, std::string_view(content).substr(half), static_cast<off_t>(half)) &&
                  ::ftruncate(fd, static_cast<off_t>(content.size())) == 0 && ::fdatasync(fd) == 0;
        // a write that failed half way puts the old content back; the copy stays where that fails
        if (written || old.RestoreInto(fd)) old.Drop();
        ok = written;
    }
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
    // a rename would leave the file's other names with the old content
    if (exists && old.st_nlink > 1 && options.inPlaceWhenFolderIsLocked)
        return RewriteInPlace(target, writer, options);
    NewFile file;
    if (!file.Open(target)) {
        const bool folderLocked = errno == EACCES || errno == EPERM;
        return exists && folderLocked && options.inPlaceWhenFolderIsLocked &&
               RewriteInPlace(target, writer, options);
    }
    if (!FillNew(file, writer, exists ? &old : nullptr) || !file.PlaceReplacing()) return false;
    file.Close();
    return true;
}

bool CreateNewFile(const std::string& path, const Writer& writer) {
    NewFile file;
    if (!file.Open(path) || !FillNew(file, writer, nullptr) || !file.PlaceWithoutReplacing()) return false;
    file.Close();
    return true;
}

bool ClearForNewFile(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) || !MayWrite(path) || ::unlink(path.c_str()) != 0) return false;
    } else if (errno != ENOENT) {
        return false;
    }
    NewFile probe;
    return probe.Open(path);
}

DiskState DiskStateOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true,
            static_cast<unsigned long long>(st.st_dev),
            static_cast<unsigned long long>(st.st_ino),
            static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec),
            static_cast<long long>(st.st_mtim.tv_nsec)};
}

std::vector<LeftOldVersion> LeftOldVersions() {
    std::vector<LeftOldVersion> left;
    const std::string folder = CacheFolder();
    if (folder.empty()) return left;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return left;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() <= kNoteSuffix.size() || !name.ends_with(kNoteSuffix)) continue;
        const std::string copy = folder + name.substr(0, name.size() - kNoteSuffix.size());
        const int fd = ::open(copy.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        // a copy that a living run holds is not left over
        const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        std::string original;
        if (!free || !ReadWhole(folder + name, original)) continue;
        left.push_back({original, copy});
    }
    ::closedir(dir);
    return left;
}

void ForgetLeftOldVersion(const LeftOldVersion& version) {
    ::unlink((version.copy + std::string(kNoteSuffix)).c_str());
}

} // namespace kvsave
