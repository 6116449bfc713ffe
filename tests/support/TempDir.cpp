/*
 * Creates a uniquely named directory under the system's temporary path and builds files and
 * sub-directories in it until the destructor deletes the tree. Removal restores rights first, then
 * uses the library's recursive delete, and falls back on descriptor-based removal when that
 * reports an error. Read and Exists take full paths, such as Write returns.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "kv41-test-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Make everything writable and searchable again, so that tests that took rights away clean up.
    for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // This must happen before the iterator advances, because descending needs these rights.
        // Links are left out, since chmod would follow them to a target perhaps outside the tree.
        if (it->is_directory(ec) && !it->is_symlink(ec)) ::chmod(it->path().c_str(), 0700);
    }
    ::chmod(path_.c_str(), 0700);
    fs::remove_all(path_, ec);
    if (ec) RemoveDeep();
}

// A tree deeper than a path can be long: every directory is moved up to the top, one at a time,
// emptied there and removed, so that no path and no number of open directories grows with depth.
void TempDir::RemoveDeep() const {
    const int top = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (top < 0) return;
    std::vector<std::string> pending;
    int made = 0;
    const auto sweep = [&](int dirFd) {
        // closedir also closes the stream's descriptor, so the stream gets a duplicate and dirFd
        // stays usable below.
        DIR* d = ::fdopendir(::dup(dirFd));
        if (d == nullptr) return;
        // Names are collected first, because the loop below changes the directory that is being
        // read.
        std::vector<std::string> names;
        while (const struct dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
        ::closedir(d);
        for (const std::string& n : names) {
            if (::unlinkat(dirFd, n.c_str(), 0) == 0) continue;
            // The counter keeps moved names distinct. With d/d below the top, the outer d becomes
            // .deep-0; sweeping that moves the inner d to .deep-1, and the emptied .deep-0 can be
            // removed.
            const std::string moved = ".deep-" + std::to_string(made++);
            ::fchmodat(dirFd, n.c_str(), 0700, 0);
            if (::renameat(dirFd, n.c_str(), top, moved.c_str()) == 0) pending.push_back(moved);
        }
    };
    sweep(top);
    while (!pending.empty()) {
        const std::string n = pending.back();
        pending.pop_back();
        const int fd = ::openat(top, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        sweep(fd);
        ::close(fd);
        ::unlinkat(top, n.c_str(), AT_REMOVEDIR);
    }
    ::close(top);
    ::rmdir(path_.c_str());
}

std::string TempDir::File(std::string_view rel) const {
    return path_ + "/" + std::string(rel);
}

std::string TempDir::Write(std::string_view rel, std::string_view bytes) const {
    std::string p = File(rel);
    fs::create_directories(fs::path(p).parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
}

std::string TempDir::MakeDir(std::string_view rel) const {
    std::string p = File(rel);
    fs::create_directories(p);
    return p;
}

std::string TempDir::Read(const std::string& path) {
    // A file that cannot be opened gives an empty string, as an empty file does.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDir::Exists(const std::string& path) {
    struct stat st {};
    // lstat examines a link itself, so a dangling link counts as existing.
    return ::lstat(path.c_str(), &st) == 0;
}
