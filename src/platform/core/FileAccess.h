#pragma once
// Plain file-system calls on raw-byte paths. Nothing here throws.
#include <string>
#include <string_view>

namespace fileaccess {

enum class PathKind { Missing, Regular, Directory, Other };

// What the path points to (symbolic links followed); Missing also when it cannot be examined.
PathKind Kind(const std::string& path);
inline bool IsDirectory(const std::string& path) {
    return Kind(path) == PathKind::Directory;
}

// Opens the file for reading and closes it again; never blocks on a FIFO.
bool CanOpenForReading(const std::string& path);

// Reads a regular file whole. False for anything that is no regular file or cannot be read.
bool ReadWholeFile(const std::string& path, std::string& out);

// name inside the folder dir, with one "/" between them.
std::string Join(const std::string& dir, const std::string& name);

// A name as the user reads it: its bytes as UTF-8, each byte that is no part of a valid UTF-8
// character shown as U+FFFD, as the windows decode file names.
std::string DisplayName(const std::string& path);

// Makes the directory and every missing one above it, new ones with the given mode. True when the
// directory exists afterwards.
bool MakeDirectories(const std::string& path, unsigned mode);

// The directory of the running program file, with a final "/".
std::string ProgramDirectory();
std::string CurrentDirectory();
// A relative path made absolute against base (normally the working directory); a final "/" is kept.
std::string MakeAbsolute(const std::string& path, const std::string& base);

} // namespace fileaccess
