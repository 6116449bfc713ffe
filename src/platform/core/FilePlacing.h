#pragma once
// How a new file is written beside the one it becomes and then given its name: shared by the saves
// and by the copies.
#include <string>
#include <string_view>

namespace fileplacing {

// Writes all bytes, through short writes and interruptions.
bool WriteAll(int fd, std::string_view bytes);

// A file being made beside its target. Where the file system allows it the file has no name until it
// is placed, so that nothing is left behind by a run that dies half way; elsewhere it has a hidden
// name of bounded length derived from the target's, which a later file made for the same target
// removes once no living run holds it. Whatever is not placed is removed when the object goes.
class NewFile {
public:
    NewFile() = default;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile();

    // Opens the new file; false (errno set) when the folder takes no new file.
    bool Open(const std::string& target);
    int Fd() const { return fd_; }

    // Gives the file the target's name unless something has that name already.
    bool PlaceWithoutReplacing();
    // Puts the file in the target's place in one rename.
    bool PlaceReplacing();
    // Closes the descriptor (after placing); false when the close reported an error.
    bool Close();
    // Removes the file and closes the descriptor.
    void Discard();

private:
    bool LinkUnder(const std::string& name);
    int fd_ = -1;
    std::string target_;
    std::string temp_; // the file's name while it has one
};

// The hidden name a temporary file of ours for target starts with (in target's folder); bounded in
// length whatever the target's name is.
std::string TempPrefixFor(const std::string& target);

// For the batch run: the name of a temporary file that exists now, or nullptr; read by a signal
// handler, which may only unlink it.
const char* PendingTempName();

} // namespace fileplacing
