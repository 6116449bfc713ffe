#pragma once
// The two halves of a directory comparison run after its start, on their own so that each can be
// driven from any state of the comparison.
#include "engine/DirTable.h"

namespace dircompare {

// Acts once on the comparison state DirState: compares the next pair of groups, reports the
// directories of a listing whose partner has ended, or stops a run that lost its step.
void ActOnDirState(const DirMessageList& msgList);

// Ends a run: the closing message when nothing was found, otherwise (with a window) the commands
// of the differences and the grids moved to the first difference; then the page flags.
void FinishComparison(const DirMessageList& msgList);

} // namespace dircompare
