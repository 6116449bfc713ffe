#pragma once
// The line and column ranges of a file comparison, from the options and the loaded files.
#include <cstdint>

struct CompareBounds {
    int64_t from1 = 1, from2 = 1, to1 = 0, to2 = 0;
    int64_t fromPos1 = 1, fromPos2 = 1, toPos1 = 0, toPos2 = 0;
};

CompareBounds CurrentCompareBounds();
