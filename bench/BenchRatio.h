#pragma once

#include <string>
#include <vector>

namespace mobrel_bench {

// One comparison: the benchmark of ours against the raw one it stands on,
// and the ratio the design aims for (ours / raw, lower is better).
struct Comparison {
    std::string ours;
    std::string raw;
    double target;
    // Compare the CPU time of the benchmark's thread instead of the wall
    // time (work a driver does on threads of its own is not counted).
    bool cpuTime = false;
};

// Runs the registered benchmarks (the usual --benchmark_* flags apply),
// then prints "ratio <ours> / <raw>: <x> (target <= <t>)" per comparison
// ("cpu ratio" for a comparison of CPU times).
// The engine log of the code under test goes to /dev/null; the report is on
// standard error. Returns 0.
int RunWithRatios(int argc, char** argv, const std::vector<Comparison>& comparisons);

} // namespace mobrel_bench
