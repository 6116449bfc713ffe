#pragma once
// The freedesktop trash: a file or folder is moved into the user's trash, from which a file manager
// can put it back. Names are taken as bytes, whatever their encoding.
#include <string>

namespace kvtrash {

// Moves path (a file, a link or a folder) into a trash: the home trash ($XDG_DATA_HOME/Trash, made
// when missing) when it lies on the same file system, else $topdir/.Trash/$uid or $topdir/.Trash-$uid
// of the file system the path is on. True only when the entry is in a trash now; nothing is ever
// deleted for good.
bool MoveToTrash(const std::string& path);

// The home trash folder: $XDG_DATA_HOME/Trash, or ~/.local/share/Trash; empty without either.
std::string HomeTrash();

} // namespace kvtrash
