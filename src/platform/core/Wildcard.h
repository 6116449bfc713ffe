#pragma once
// File masks with the rules users know from Windows, matched against a name only, never joined into
// a path: "*" stands for any run of characters, "?" for exactly one, other characters match
// themselves with case folded as in the name order, and a mask that ends in ".*" also matches a name
// that simply ends there, so "*" and "*.*" match every name, also one without a dot.
// An empty mask and a mask holding "/" match nothing: a mask can never reach into another directory.
#include <string_view>

namespace wildcard {

bool MatchesMask(std::string_view mask, std::string_view name);

} // namespace wildcard
