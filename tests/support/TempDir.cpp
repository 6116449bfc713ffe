/*
 * Creates a uniquely named directory, offers helpers that work on paths inside it, and deletes the
 * tree on destruction. Write and MakeDir return full paths, which can be passed straight to the
 * static Read and Exists.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "kv41-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so tmpl holds the real name afterwards.
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Make everything writable and searchable again, so that tests that took rights away clean up.
    for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Runs before the iterator descends, so a directory left at mode 0000 can be entered.
        // Links are left out because chmod would follow them and change their target.
        if (it->is_directory(ec) && !it->is_symlink(ec)) ::chmod(it->path().c_str(), 0700);
    }
    ::chmod(path_.c_str(), 0700);
    fs::remove_all(path_, ec);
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
    // A file that can't be opened reads as an empty string, so use Exists to tell the two apart.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDir::Exists(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a dangling link counts as existing.
    return ::lstat(path.c_str(), &st) == 0;
}
