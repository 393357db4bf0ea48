#pragma once
// What every benchmark program shares around its runs:
//
// - The machine as it was: the load average and a fixed calibration loop timed before the
//   first benchmark and after the last, so figures from a busy or slow core can be told
//   apart from figures of a change. A run where the two calibrations differ much was
//   disturbed.
// - Runs without transparent huge pages: with MURVEX_BENCH_HUGE_PAGES=off in the environment
//   the process asks the kernel for none (as on a system whose huge-page mode is "never");
//   the program's own hints then change nothing. HugePagesOff does the same for a part of a
//   run.
// - Medians: with repetitions, the median of each benchmark and the ratio of each side to its
//   raw side (a benchmark of the same name with "Raw" in it) at the end.
// - Neighbours: on a machine whose speed changes for minutes at a time (a shared host), two
//   medians can come from different stretches. A benchmark registered with InRunOrder has the
//   order of its repetitions noted, and each of its repetitions is then set against the
//   repetition of the other side that ran nearest to it; the median of those ratios is given
//   beside the ratio of the medians, and so is the ratio of the two sides' fastest runs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace BenchMachine {
// Applies MURVEX_BENCH_HUGE_PAGES, prints the load and the first calibration.
void Start();
// Prints the second calibration and the load.
void Finish();
// True while the process runs without transparent huge pages.
bool HugePagesDisabled();
// The milliseconds of the calibration loop (a fixed amount of integer work in the cache).
double CalibrationMs();
}

// Disables transparent huge pages for the process while it lives (pages mapped meanwhile
// stay small) and gives the setting back after.
class HugePagesOff {
public:
    explicit HugePagesOff(bool off = true);
    ~HugePagesOff();
    HugePagesOff(const HugePagesOff &) = delete;
    HugePagesOff &operator=(const HugePagesOff &) = delete;

private:
    bool m_changed = false;
};

// The hook that notes when a repetition of the benchmark `name` ended, for
// `->Teardown(InRunOrder("name"))`. Its instances are told apart by their first argument (the
// size of the logbook), so the benchmark needs one. BENCHMARK_IN_RUN_ORDER registers a function
// with it.
using RunOrderHook = void (*)(const benchmark::State &);
RunOrderHook InRunOrder(const std::string &name);
#define BENCHMARK_IN_RUN_ORDER(function) BENCHMARK(function)->Teardown(InRunOrder(#function))

// The console's report, which also keeps the time of each repetition (in milliseconds) and
// prints their medians side by side at the end.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &reported) override;
    // The median of the runs of a benchmark: its full name, or the beginning of one (the
    // first in byte order); 0 when none.
    double Median(const std::string &name) const;
    // The same for the processor time, which tells more where other programs keep the disk
    // busy (a write that waits for the disk uses no processor meanwhile).
    double ProcessorMedian(const std::string &name) const;
    // Every benchmark with "Raw" in its name beside the benchmark of the same name without
    // it ("Raw_" against "Layer_"): medians and their ratio, and the goal of the ratio; the
    // same for the processor time.
    void PrintRatios(double goal) const;
    // Every benchmark's median, with the number of runs it came from.
    void PrintMedians() const;

private:
    // The median of the ratios of each repetition of `layer` to the repetition of `raw` that
    // ran nearest to it, on the clock and in processor time; 0 when the order is not known.
    std::pair<double, double> neighbourRatio(const std::string &layer,
                                             const std::string &raw) const;

    std::map<std::string, std::vector<double>> m_runs;   // time on the clock
    std::map<std::string, std::vector<double>> m_cpu;    // processor time
    std::map<std::string, std::string> m_orderKey;       // benchmark -> its key in the order
};

// Runs the benchmarks the command line selects with repetitions (3 unless given), in random
// interleaving, between the two calibrations; prints the medians and the ratios to raw, then
// hands the medians to `more` for figures of the program's own.
void RunBenchmarksWithMedians(int argc, char **argv, double ratioGoal = 1.5,
                              const std::function<void(const MedianReporter &)> &more = {});
