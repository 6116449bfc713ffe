#pragma once
// What reading a file for the panes found it to be.

enum class FileKind : int {
    Text = 0,       // its lines can be shown and compared
    NotText = 1,    // two NUL bytes, or control characters no text holds
    Unreadable = 2, // it could not be opened or read
};
