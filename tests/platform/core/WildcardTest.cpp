#include <gtest/gtest.h>

#include "platform/core/Wildcard.h"

namespace {

struct MaskCase {
    const char* mask;
    const char* name;
    bool match;
};

} // namespace

TEST(Wildcard, MatchesNamesByTheWindowsRules) {
    const MaskCase cases[] = {
        {"*.*", "Makefile", true}, // no dot needed
        {"*.*", ".hidden", true},
        {"*", "x", true},
        {"*.txt", "a.txt", true},
        {"*.txt", "a.TXT", true},
        {"*.TXT", "a.txt", true},
        {"*.txt", "a.txt.bak", false},
        {"*.txt", "txt", false},
        {"*.tar.gz", "x.tar.gz", true},
        {"a*.*", "abc", true}, // a final ".*" also matches nothing at all
        {"a*.*", "a.b.c", true},
        {"a*.*", "xbc", false},
        {"?.c", "a.c", true},
        {"?.c", "ab.c", false},
        {"?.c", ".c", false},
        {"a?c",
         "a\xC3\xA4"
         "c",
         true}, // ? is one character, also when it takes two bytes
        {"\xC3\x84*", "\xC3\xA4pfel", true},
        {"*a*b", "aab", true},
        {"*x", "abc", false},
        {"a*b*c", "abbbc", true},
        {"[a]", "[a]", true}, // no character classes
        {"[a]", "a", false},
        {"*.txt", "*.txt", true},
        {"\\*", "\\abc", true},
        {"", "a", false},      // an empty mask matches nothing
        {"sub/*", "x", false}, // nor does a mask that names a directory
        {"../*", "x", false},
        {"*/", "x", false},
        {"/", "x", false},
    };
    for (const MaskCase& c : cases)
        EXPECT_EQ(wildcard::MatchesMask(c.mask, c.name), c.match) << c.mask << " on " << c.name;
}
