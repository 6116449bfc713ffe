#pragma once
// The program's help: a German HTML document beside the program, opened in the desktop's browser at
// the section of a help context (its anchor is the context number).
#include <string>

namespace kvui {

// Opens the document at the context (0: at its contents). A document that is missing or cannot be
// read gives the box with its path, a blank and "ist zur Zeit nicht verfügbar" (exclamation icon),
// unless reportFailure is false; so does a desktop that starts no browser for it, with
// "Verbindung zu", the path and "konnte nicht erstellt werden". True when the document went to the
// desktop.
bool ShowHelp(const std::string& document, int context, bool reportFailure = true);

} // namespace kvui
