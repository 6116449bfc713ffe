#pragma once
// How a new file is written beside the one it becomes and then given its name: shared by the saves
// and by the copies.
#include <string>
#include <string_view>

namespace fileplacing {

// Writes all bytes, through short writes and interruptions.
bool WriteAll(int fd, std::string_view bytes);

// A new file beside target, open for writing; its name in temp. -1 (errno set) when the folder
// takes no new file.
int MakeTempBeside(const std::string& target, std::string& temp);

// Gives temp the name target unless something has that name already.
bool PlaceWithoutReplacing(const std::string& temp, const std::string& target);

} // namespace fileplacing
