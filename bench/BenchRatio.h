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
};

// Runs the registered benchmarks (the usual --benchmark_* flags apply),
// then prints "ratio <ours> / <raw>: <x> (target <= <t>)" per comparison.
// The engine log of the code under test goes to /dev/null; the report is on
// standard error. Returns 0.
int RunWithRatios(int argc, char** argv, const std::vector<Comparison>& comparisons);

} // namespace mobrel_bench
