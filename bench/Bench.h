#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

// hushledger-bench: each benchmark file registers one subcommand; figures are printed one per
// line as "name value", as ratios against a reference measured in the same run where possible.
namespace bench {

using Command = std::function<int(const std::vector<std::string>& args)>;

inline std::map<std::string, Command>& Registry() {
    static std::map<std::string, Command> commands;
    return commands;
}

struct Register {
    Register(const char* name, Command command) { Registry()[name] = std::move(command); }
};

inline void Print(const char* name, double value) {
    std::printf("%s %.4g\n", name, value);
}

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Best of `runs` timings of fn, in seconds.
template <class Fn> double BestOf(int runs, Fn&& fn) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        fn();
        best = std::min(best, SecondsSince(start));
    }
    return best;
}

} // namespace bench
