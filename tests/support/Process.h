#pragma once
// Running the built program in tests.
#include <string>
#include <vector>

struct ProcessResult {
    int exitCode = -1; // -1 when it did not end normally
    std::string out, err;
};

// Runs argv[0] with the arguments in dir (or the current directory when empty), with a time limit.
// When asUser is set and the test runs as root, the child drops to that unprivileged uid first.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& dir = {},
                         int timeoutSeconds = 60, int asUser = -1);

// An unprivileged uid to drop to, or -1 when the tests do not run as root.
int UnprivilegedUid();
