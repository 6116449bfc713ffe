/*
 * Gathers the arguments from index 1 on, in order; with no arguments the list is empty.
 */
#include "platform/core/CommandLine.h"

namespace cmdline {

std::vector<std::string> Parameters(int argc, const char* const* argv) {
    std::vector<std::string> params;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Only the first "--" is dropped: "-- a --" gives "a", "--".
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        params.push_back(arg);
    }
    return params;
}

} // namespace cmdline
