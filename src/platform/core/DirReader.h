#pragma once
// Reading one directory whole, with what each entry points to.
//
// A directory is opened, every entry but "." and ".." is described, and the directory is closed
// again before the caller does anything else with it, so a walk never holds more than one
// directory open. An entry is described by what it points to (stat); a link that points nowhere by
// the link itself (lstat). Nothing here opens a file, so a FIFO cannot block a reader.
#include <cstdint>
#include <string>
#include <vector>

namespace dirreader {

enum class EntryType : uint8_t { Regular, Directory, Other };

struct EntryInfo {
    EntryType type = EntryType::Other;
    bool isLink = false; // the entry itself is a symbolic link
    int64_t size = 0;    // bytes; 0 for a directory
    int64_t mtime = 0;   // seconds since the epoch
    uint32_t mode = 0;   // st_mode of what was described
    // This process may read it, as far as its owner, group and rights say (the superuser reads
    // everything); a link that points nowhere cannot be read.
    bool readable = false;
};

struct Entry {
    std::string name; // raw bytes
    EntryInfo info;
};

// Appends the entries of dir (with or without a final "/") to out, in no particular order. With
// noFollow the directory itself must not be a symbolic link: a walk that never descends links asks
// for this, so that a directory swapped for a link meanwhile is not entered. An entry that vanishes
// while it is read is left out. False, with nothing appended, when the directory cannot be read.
bool ReadDirectory(const std::string& dir, bool noFollow, std::vector<Entry>& out);

// Describes the entry at path as ReadDirectory would. False when it does not exist at all.
bool Describe(const std::string& path, EntryInfo& out);

// A directory held open, so that a walk goes down by names below it rather than by whole paths:
// depth is then limited by nothing but memory. Paths longer than the system takes in one call are
// opened part by part.
class OpenDirectory {
public:
    OpenDirectory() = default;
    ~OpenDirectory() { Close(); }
    OpenDirectory(OpenDirectory&& other) noexcept;
    OpenDirectory& operator=(OpenDirectory&& other) noexcept;
    OpenDirectory(const OpenDirectory&) = delete;
    OpenDirectory& operator=(const OpenDirectory&) = delete;

    // The directory at path (a final "/" is allowed). With noFollow it must not be a symbolic link.
    bool Open(const std::string& path, bool noFollow);
    // The sub-directory name of parent, never through a symbolic link.
    bool OpenBelow(const OpenDirectory& parent, const std::string& name);
    // Opens this directory again after Close: through ".." of child when that is open, otherwise by
    // path; only when what is found is still the directory it was, not one moved into its place.
    bool Reopen(const OpenDirectory* child, const std::string& path);
    // Appends its entries to out as ReadDirectory does; false, with nothing appended, when it
    // cannot be read.
    bool Read(std::vector<Entry>& out) const;
    bool IsOpen() const { return fd_ >= 0; }
    // Gives the descriptor back; the identity is kept for Reopen.
    void Close();

private:
    bool Take(int fd);
    int fd_ = -1;
    uint64_t dev_ = 0;
    uint64_t ino_ = 0;
};

} // namespace dirreader
