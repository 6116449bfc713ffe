#pragma once
// The parameters of a start. The program has no options of its own: every argument is a path,
// and a "--" (the first one) only ends the options, so that a name beginning with "-" is a path too.
#include <string>
#include <vector>

namespace cmdline {

// argv without the program name and without the first "--".
std::vector<std::string> Parameters(int argc, const char* const* argv);

} // namespace cmdline
