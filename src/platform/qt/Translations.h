#pragma once
// Qt's own texts (the buttons, labels and titles of its file, colour and print dialogs) in German, as
// the rest of the program speaks.

namespace kvlang {

// Loads Qt's German translation from Qt's translations folder and installs it in the application,
// once; later calls do nothing. False when the translation is not there: Qt's texts stay English.
bool InstallQtTranslations();

} // namespace kvlang
