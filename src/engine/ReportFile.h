#pragma once
// Putting a difference report on the disk: whole or not at all.
#include <string>

#include "platform/core/AtomicSave.h"

namespace reportfile {

// Writes the report text under fileName through a new file in the same folder. In a batch run the
// report only ever takes a free name, so that a report that appeared meanwhile is never overwritten;
// in the window (which has asked before overwriting) it replaces the old one in one step. A failure
// leaves no half report: in the window it is shown, in a batch run it is silent. True when written.
bool Place(const std::string& fileName, const std::string& text);
// The same for a report that the writer hands over piece by piece as it is made, so that a long
// report is never held whole.
bool Place(const std::string& fileName, const kvsave::Writer& writer);

} // namespace reportfile
