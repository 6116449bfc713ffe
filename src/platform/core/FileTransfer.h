#pragma once
// Moving and copying one file on raw-byte paths, so that nothing is ever lost on the way:
// - nothing is replaced unless asked for, and then only a regular file, in one rename, once the new
//   content is whole beside it;
// - a copy reads regular files only (a FIFO or a device is never opened), writes to a temporary name
//   in the target's folder, keeps the source's modification time and mode, and leaves nothing partial
//   behind when it fails;
// - a move within one file system is a rename; across file systems it is such a copy, after which
//   the source is removed;
// - a file is never moved or copied onto itself (the same device and inode, also through a link).
// Nothing here throws.
#include <string>

namespace filetransfer {

enum class Result {
    Ok,
    SameFile,      // source and target are one file
    TargetExists,  // the target exists and replacing was not asked for
    CannotReplace, // the target exists but is no regular file, or its folder refuses the change
    Failed,        // anything else; source and any old target are as they were
};

// The steps at which a test can make a transfer fail, as a full disk or a lost mount would.
struct Faults {
    bool failWrite = false; // writing the temporary copy
    bool failPlace = false; // putting the finished copy (or the renamed file) in its place
};

// True when both paths exist and name the same file (device and inode, links followed).
bool SameFile(const std::string& a, const std::string& b);
// True when the path exists (as an entry; a link that points nowhere exists).
bool Exists(const std::string& path);
// Whether an existing target can be replaced by a rename: a regular file (not a link to one) in a
// folder that lets this process change its entries.
bool Replaceable(const std::string& target);

Result CopyFile(const std::string& src, const std::string& dst, bool replace, const Faults& faults = {});
Result MoveFile(const std::string& src, const std::string& dst, bool replace, const Faults& faults = {});

} // namespace filetransfer
