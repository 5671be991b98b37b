/*
 * Runs the registered benchmarks and prints how the time of one compares with that of another.
 * RecordingReporter notes the times by name while runs are reported, and RunWithRatios looks them
 * up once all are done. The targets are only printed: missing one does not change the return
 * value.
 */
#include "bench/BenchRatio.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <iostream>
#include <map>

namespace mobrel_bench {

namespace {

// Keeps the time per iteration of every run while printing as usual.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                // The key is the bare function name, without suffixes such as /real_time, so
                // comparisons name the function alone. With repetitions the last run overwrites
                // the earlier ones.
                m_timePerIteration[run.run_name.function_name] = run.GetAdjustedRealTime();
                m_cpuTimePerIteration[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }

    double timeOf(const std::string& name, bool cpuTime) const {
        const std::map<std::string, double>& times =
            cpuTime ? m_cpuTimePerIteration : m_timePerIteration;
        auto found = times.find(name);
        return found == times.end() ? 0 : found->second;
    }

private:
    std::map<std::string, double> m_timePerIteration;
    std::map<std::string, double> m_cpuTimePerIteration;
};

} // namespace

int RunWithRatios(int argc, char** argv, const std::vector<Comparison>& comparisons) {
    if (!freopen("/dev/null", "w", stdout)) perror("freopen /dev/null");
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    // The console reporter writes to std::cout by default, which by now ends in /dev/null.
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Comparison& comparison : comparisons) {
        double ours = reporter.timeOf(comparison.ours, comparison.cpuTime);
        double raw = reporter.timeOf(comparison.raw, comparison.cpuTime);
        // A time of 0 means no recorded run, for example one left out by --benchmark_filter;
        // skipping it also avoids a division by zero.
        if (ours <= 0 || raw <= 0) continue;
        fprintf(stderr, "%s %s / %s: %.2fx (target <= %.2fx)\n",
                comparison.cpuTime ? "cpu ratio" : "ratio", comparison.ours.c_str(),
                comparison.raw.c_str(), ours / raw, comparison.target);
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace mobrel_bench
