/*
 * Hands the report to one of two kvsave routines, chosen by batch mode, and tells the user about a
 * failure only when there is a window.
 */
#include "engine/ReportFile.h"

#include "engine/FuncBox.h"
#include "platform/core/AtomicSave.h"
#include "platform/core/FileAccess.h"

namespace reportfile {

// Wraps the text as a writer so that both overloads share one path.
bool Place(const std::string& fileName, const std::string& text) {
    return Place(fileName, kvsave::Bytes(text));
}

bool Place(const std::string& fileName, const kvsave::Writer& writer) {
    EngineState& e = Engine();
    const bool batch = e.BatchMode();
    // a report is useful only whole: never rewritten in place
    const bool written = batch ? kvsave::CreateNewFile(fileName, writer)
                               : kvsave::ReplaceFile(fileName, writer, kvsave::WholeOnly());
    // A batch run leaves here even on failure, before any window call.
    if (written || batch) return written;
    e.Win().ShowMessage(fileaccess::DisplayName(fileName) + " " + kvtext::NotAvailable,
                        MessageIcon::Exclamation);
    e.Win().ShowStatus(StatusState::Ready, StatusCode::Ready);
    return false;
}

} // namespace reportfile
