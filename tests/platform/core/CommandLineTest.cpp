/*
 * Runs cmdline::Parameters over a table of argument lists and compares the result, in order, with
 * the parameters expected for each.
 */
#include "platform/core/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLine, EveryArgumentIsAPathAndTheFirstDoubleDashOnlyEndsTheOptions) {
    struct Case {
        std::vector<const char*> argv; // without the program name
        std::vector<std::string> params;
    };
    const Case cases[] = {
        {{}, {}},
        {{"a.txt", "b.txt"}, {"a.txt", "b.txt"}},
        {{"-reverse", "f2.txt"}, {"-reverse", "f2.txt"}},
        {{"--", "-x", "f2.txt"}, {"-x", "f2.txt"}},
        {{"a", "--", "b", "--"}, {"a", "b", "--"}},
        {{"--", "a", "b", "r.txt"}, {"a", "b", "r.txt"}},
        {{"--"}, {}},
    };
    for (const Case& c : cases) {
        // Parameters gets a full argv, so a program name has to stand in front; it is missing from
        // each expected list.
        std::vector<const char*> argv{"kv41"};
        argv.insert(argv.end(), c.argv.begin(), c.argv.end());
        EXPECT_EQ(cmdline::Parameters(static_cast<int>(argv.size()), argv.data()), c.params);
    }
}
