#pragma once
// The texts of the status line and the rule that turns a ready state into the F9 prompt.
#include <string>

#include "engine/Options.h"
#include "engine/StatusCode.h"

namespace status {

// The flags the ready rule reads, of both pages.
struct PageFlags {
    Flag dirPageActive = 0;
    Flag fileLoaded1 = 0, fileLoaded2 = 0, filesCompareCurrent = 1, filesCompared = 0;
    Flag dirLoaded1 = 0, dirLoaded2 = 0, dirsCompareCurrent = 1, dirsCompared = 0;
};

// The names the texts quote (UTF-8): the captions of the four pane labels and the file being copied,
// moved or deleted.
struct Names {
    std::string file1, file2, dir1, dir2, fileOp;
};

// The code a ready state shows whatever code it was given: 100 while the comparison of the page
// shown is stale, else 0. Busy and waiting keep their code.
StatusCode EffectiveCode(StatusState state, StatusCode code, const PageFlags& flags);

// The text of a status code; a code without a text gives an empty text.
std::string Text(StatusCode code, const Names& names);

} // namespace status
