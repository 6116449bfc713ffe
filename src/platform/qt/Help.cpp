#include "platform/qt/Help.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/qt/UserInteraction.h"

namespace kvui {

bool ShowHelp(const std::string& document, int context, bool reportFailure) {
    // the desktop's launcher reports success before anything opens, so the document is checked here
    struct stat st {};
    const bool readable =
        ::stat(document.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(document.c_str(), R_OK) == 0;
    if (!readable) {
        if (reportFailure) Ui().Message(document + " ist zur Zeit nicht verfügbar", Icon::Exclamation, Buttons::Ok);
        return false;
    }
    if (Ui().OpenHelp(document, context)) return true;
    // no browser could be started: told as the web page command tells it
    if (reportFailure)
        Ui().Message("Verbindung zu " + document + " konnte nicht erstellt werden", Icon::Exclamation, Buttons::Ok);
    return false;
}

} // namespace kvui
