#pragma once
// Files of numbered lines for the tests that move the grids, and the top row they read back.
#include <string>

#include "platform/qt/GridView.h"

// "Zeile 1" to "Zeile n", each with CR LF.
inline std::string NumberedLines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += "Zeile " + std::to_string(i) + "\r\n";
    return s;
}

inline int64_t Top(const kvgrid::GridView* g) {
    return g->State().TopRow();
}
