#pragma once
// Plain file-system calls on raw-byte paths. Nothing here throws.
#include <string>
#include <string_view>

namespace fileaccess {

enum class PathKind { Missing, Regular, Directory, Other };

// What the path points to (symbolic links followed); Missing also when it cannot be examined.
PathKind Kind(const std::string& path);
inline bool IsRegularFile(const std::string& path) {
    return Kind(path) == PathKind::Regular;
}
inline bool IsDirectory(const std::string& path) {
    return Kind(path) == PathKind::Directory;
}

// Opens the file for reading and closes it again; never blocks on a FIFO.
bool CanOpenForReading(const std::string& path);

// Reads a regular file whole. False for anything that is no regular file or cannot be read.
bool ReadWholeFile(const std::string& path, std::string& out);
// Creates or truncates the file and writes the bytes; never blocks on a FIFO without a reader.
bool WriteWholeFile(const std::string& path, const std::string& content);

// Writes a file piece by piece through a small buffer, so that a large output is never held whole
// and each piece goes out while it is still in the cache. Opening as WriteWholeFile does.
class FileWriter {
public:
    explicit FileWriter(const std::string& path);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    void Append(std::string_view bytes);
    // Writes what is left and closes the file: true when every byte was written.
    bool Close();

private:
    void Flush();
    int fd_ = -1;
    bool ok_ = false;
    std::string pending_;
};

// The directory of the running program file, with a final "/".
std::string ProgramDirectory();
std::string CurrentDirectory();
// A relative path made absolute against base (normally the working directory); a final "/" is kept.
std::string MakeAbsolute(const std::string& path, const std::string& base);

} // namespace fileaccess
