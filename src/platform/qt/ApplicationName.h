#pragma once
// The names the program goes by on the desktop. The window class (and the desktop file's name) is
// the short program name the desktop entry names, so that the desktop ties the windows to their
// entry; screen readers hear the application by its full name.
#include <QString>

namespace kvaccess {

// Call once, after the application object is made and before the first window: the window class is
// taken from the application name when the first window appears.
void NameApplication(const QString& windowClass, const QString& spokenName);

} // namespace kvaccess
