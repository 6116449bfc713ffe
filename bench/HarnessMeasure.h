#pragma once
// Measuring helpers shared by the benchmark harnesses.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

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

// The best seconds of times runs of step.
template <class Step> double BestOf(int times, Step&& step) {
    double best = 1e9;
    for (int i = 0; i < times; ++i) {
        const auto start = std::chrono::steady_clock::now();
        step();
        best = std::min(best, Seconds(start));
    }
    return best;
}

} // namespace harness
