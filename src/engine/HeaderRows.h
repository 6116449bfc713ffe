#pragma once
// The repeating header block of the compare options, for the inner loops of the comparison walk and
// the re-alignment (one test per row, without a look-up of the engine state each time).
#include <cstdint>

#include "engine/Options.h"

// Whether the line numbers line1 (file 1) and line2 (file 2) lie in a skipped header block: the
// reference file's line, counted modulo the block length, falls within the header lines.
inline bool IsSkippedHeaderRow(const Options& o, int64_t line1, int64_t line2) {
    if (o.HeadStart < 1 || o.HeadEnd < 1 || o.RepHeadLines < 1) return false;
    const int64_t l = o.ReferFile == 1 ? line1 : line2;
    const int64_t r = l % o.RepHeadLines;
    return o.HeadStart <= r && r <= o.HeadEnd && r != 0;
}
