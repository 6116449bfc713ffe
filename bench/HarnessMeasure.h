#pragma once
// Measuring helpers shared by the benchmark harnesses.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace harness {

inline double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The process's peak resident memory in KB.
inline long PeakKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Ends the harness with a message and exit status 1: a step that did not do its work must stop the
// benchmark, not be timed as a fast one.
[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
}

inline void Require(bool done, const std::string& what) {
    if (!done) Fail(what);
}

// Minimum, median and maximum of some seconds.
struct Spread {
    double min = 0, median = 0, max = 0;
};

inline Spread SpreadOf(std::vector<double> seconds) {
    if (seconds.empty()) return {};
    std::sort(seconds.begin(), seconds.end());
    return {seconds.front(), seconds[(seconds.size() - 1) / 2], seconds.back()};
}

// The best seconds of `times` runs of step; done() is asked after every run and a run that did not
// do its work ends the harness with what. The figure is a best-of: print it as one.
template <class Step, class Done> double BestOf(int times, Step&& step, Done&& done, const char* what) {
    double best = 1e9;
    for (int i = 0; i < times; ++i) {
        const auto start = std::chrono::steady_clock::now();
        step();
        best = std::min(best, Seconds(start));
        Require(done(), what);
    }
    return best;
}

} // namespace harness
