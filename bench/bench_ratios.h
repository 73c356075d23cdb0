#pragma once

// What every benchmark program shares: repetitions interleaved with their baselines,
// the medians (and counters) collected, and ratios printed after the tables.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.aggregate_name != "median")
                continue;
            const std::string name = run.run_name.function_name + "/" + run.run_name.args;
            medians[name] = run.GetAdjustedRealTime();
            for (const auto &[counter, value] : run.counters)
                counters[name + ":" + counter] = value.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // "name / base = ratio (target ...)"; nothing when either was not run.
    void printRatio(const char *name, const char *base, const char *target, int width = 24) const
    {
        const auto a = medians.find(name);
        const auto b = medians.find(base);
        if (a == medians.end() || b == medians.end() || b->second <= 0)
            return;
        std::printf("%-*s / %-*s = %5.2f   (target %s)\n", width, name, width, base, a->second / b->second,
                    target);
    }

    std::map<std::string, double> medians;
    std::map<std::string, double> counters;
};

// Repetitions of the benchmarks and their baselines take turns, so that the load of a
// shared machine falls on both sides of each ratio alike.
inline void initializeInterleaved(int argc, char **argv)
{
    std::vector<char *> args(argv, argv + argc);
    static std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
}
