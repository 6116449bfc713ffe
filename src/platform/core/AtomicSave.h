#pragma once
// Replacing a file's content so that a failure at any point leaves the old file whole: the new
// content goes to a file beside it, which then takes the old one's place in one rename. The old
// file's mode (and, where allowed, owner) is kept; a symbolic link keeps pointing at the file it
// named. Paths are raw bytes.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kvsave {

// The writer is called with a sink that takes the bytes in order; it returns false when the sink
// reported a failure.
using Sink = std::function<bool(std::string_view bytes)>;
using Writer = std::function<bool(const Sink& sink)>;

struct ReplaceOptions {
    // A file that the user may write in a folder that he may not write cannot get a new file beside
    // it, and a file with several names would keep the old content under the others: it is then
    // rewritten through its own descriptor, as text editors do (owner, mode, links and inode kept),
    // its old content kept in the user's cache folder meanwhile. Off for files that must appear
    // whole or not at all.
    bool inPlaceWhenFolderIsLocked = true;
    // For tests: called half way through a rewrite in place, when the file is neither old nor new.
    std::function<void()> midRewrite;
};

// For files that must appear whole or not at all: never rewritten in place.
inline ReplaceOptions WholeOnly() {
    ReplaceOptions options;
    options.inPlaceWhenFolderIsLocked = false;
    return options;
}

// True only when the new content is in place. A file that the user may not write is never replaced.
bool ReplaceFile(const std::string& path, const Writer& writer, const ReplaceOptions& options = {});

// Writes a file that does not exist yet: the content appears whole under the name or not at all, and
// a file that appeared under the name meanwhile is never replaced. True only when the file is in place.
bool CreateNewFile(const std::string& path, const Writer& writer);

// Frees a name for CreateNewFile: true when nothing is there, or a regular file that the user may write
// was removed (it is to be created anew), and a new file can be made in its folder.
bool ClearForNewFile(const std::string& path);

// The old content of a file that was being rewritten in place when the program died: it lies in
// copy, in the user's cache folder.
struct LeftOldVersion {
    std::string original, copy;
};
std::vector<LeftOldVersion> LeftOldVersions();
// Named once: the copy stays, but is not named again.
void ForgetLeftOldVersion(const LeftOldVersion& version);

// What a file on disk is: which file, how long, when last changed. Two differ when another program
// changed, replaced or removed the file between them.
struct DiskState {
    bool present = false;
    unsigned long long device = 0, inode = 0;
    long long size = 0, mtimeSeconds = 0, mtimeNanoseconds = 0;
    bool operator==(const DiskState&) const = default;
};
DiskState DiskStateOf(const std::string& path);

// A writer of bytes already at hand.
inline Writer Bytes(std::string_view bytes) {
    return [bytes](const Sink& sink) { return sink(bytes); };
}

} // namespace kvsave
