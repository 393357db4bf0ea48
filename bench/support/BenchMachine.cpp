#include "BenchMachine.h"
#include "platform/LargePages.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef Q_OS_LINUX
#include <sched.h>
#include <sys/prctl.h>
#endif

namespace {
void printLoad(const char *when)
{
    double load[3] = {0, 0, 0};
    if (std::FILE *file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3)
            load[0] = load[1] = load[2] = 0;
        std::fclose(file);
    }
    int cpu = -1;
#ifdef Q_OS_LINUX
    cpu = sched_getcpu();
#endif
    std::printf("%s: load %.2f %.2f %.2f, core %d, calibration %.1f ms%s\n", when, load[0], load[1],
                load[2], cpu, BenchMachine::CalibrationMs(),
                BenchMachine::HugePagesDisabled() ? ", no huge pages" : "");
    std::fflush(stdout);
}

bool setHugePagesDisabled(bool disabled)
{
#ifdef Q_OS_LINUX
    return prctl(PR_SET_THP_DISABLE, disabled ? 1 : 0, 0, 0, 0) == 0;
#else
    Q_UNUSED(disabled);
    return false;
#endif
}

// The name a benchmark has without its raw mark, so both sides meet under one name.
std::string sideless(const std::string &name, bool &raw)
{
    std::string out = name;
    raw = false;
    for (const char *mark : {"Raw_", "Raw"}) {
        if (const size_t at = out.find(mark); at != std::string::npos) {
            out.erase(at, std::strlen(mark));
            raw = true;
            break;
        }
    }
    if (out.rfind("Layer_", 0) == 0)
        out.erase(0, 6);
    return out;
}

double median(std::vector<double> runs)
{
    if (runs.empty())
        return 0;
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}
}

namespace BenchMachine {
double CalibrationMs()
{
    // A fixed chain of multiplications and shifts: no memory, no branches that learn, the
    // same work on every machine; its time tells the core's speed at that moment.
    const auto start = std::chrono::steady_clock::now();
    quint64 x = 88172645463325252ull;
    for (int i = 0; i < 60000000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        x *= 0x9E3779B97F4A7C15ull;
    }
    benchmark::DoNotOptimize(x);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

bool HugePagesDisabled()
{
#ifdef Q_OS_LINUX
    return prctl(PR_GET_THP_DISABLE, 0, 0, 0, 0) == 1;
#else
    return true;
#endif
}

void Start()
{
    // Both sides of a comparison run with the program's heap; MURVEX_BENCH_HEAP=system runs
    // them with the C library's own settings instead, to compare.
    if (qgetenv("MURVEX_BENCH_HEAP") != "system")
        LargePages::KeepFreedHeap();
    const QByteArray hugePages = qgetenv("MURVEX_BENCH_HUGE_PAGES");
    if (hugePages == "off" && !setHugePagesDisabled(true))
        std::fprintf(stderr, "huge pages could not be disabled\n");
    printLoad("before");
}

void Finish() { printLoad("after"); }
}

HugePagesOff::HugePagesOff(bool off)
{
    if (off && !BenchMachine::HugePagesDisabled())
        m_changed = setHugePagesDisabled(true);
}

HugePagesOff::~HugePagesOff()
{
    if (m_changed)
        setHugePagesDisabled(false);
}

void MedianReporter::ReportRuns(const std::vector<Run> &reported)
{
    for (const Run &run : reported) {
        if (run.run_type != Run::RT_Iteration || run.iterations <= 0 || run.error_occurred)
            continue;
        // The time of one iteration in milliseconds, whatever unit the benchmark prints in;
        // on a busy machine the processor time tells more than the time on the clock.
        const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit) / 1e3;
        m_runs[run.benchmark_name()].push_back(run.GetAdjustedRealTime() / unit);
        m_cpu[run.benchmark_name()].push_back(run.GetAdjustedCPUTime() / unit);
    }
    ConsoleReporter::ReportRuns(reported);
}

double MedianReporter::Median(const std::string &name) const
{
    auto it = m_runs.find(name);
    if (it == m_runs.end()) {
        it = m_runs.lower_bound(name);
        if (it == m_runs.end() || it->first.rfind(name, 0) != 0)
            return 0;
    }
    return median(it->second);
}

void MedianReporter::PrintRatios(double goal) const
{
    std::map<std::string, std::pair<std::string, std::string>> pairs;   // layer, raw
    for (const auto &[name, runs] : m_runs) {
        bool raw = false;
        const std::string key = sideless(name, raw);
        (raw ? pairs[key].second : pairs[key].first) = name;
    }
    bool any = false;
    for (const auto &[key, sides] : pairs) {
        if (sides.first.empty() || sides.second.empty())
            continue;
        if (!any)
            std::printf("\nlayer / lean raw, medians (goal: at most %.2f)\n", goal);
        any = true;
        const double layer = Median(sides.first);
        const double raw = Median(sides.second);
        const double layerCpu = median(m_cpu.at(sides.first));
        const double rawCpu = median(m_cpu.at(sides.second));
        std::printf("  %-44s %5.2f   layer %10.3f ms   raw %10.3f ms   (%zu/%zu runs)   "
                    "processor: %5.2f  %10.3f / %10.3f ms%s\n",
                    key.c_str(), raw > 0 ? layer / raw : 0.0, layer, raw,
                    m_runs.at(sides.first).size(), m_runs.at(sides.second).size(),
                    rawCpu > 0 ? layerCpu / rawCpu : 0.0, layerCpu, rawCpu,
                    raw > 0 && layer / raw > goal ? "   over the goal" : "");
    }
}

void MedianReporter::PrintMedians() const
{
    std::printf("\nmedians\n");
    for (const auto &[name, runs] : m_runs)
        std::printf("  %-52s %10.3f ms   processor %10.3f ms   (%zu runs)\n", name.c_str(),
                    median(runs), median(m_cpu.at(name)), runs.size());
}

void RunBenchmarksWithMedians(int argc, char **argv, double ratioGoal,
                              const std::function<void(const MedianReporter &)> &more)
{
    std::vector<char *> args(argv, argv + argc);
    bool given = false;
    for (int i = 1; i < argc; ++i)
        given = given || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    // Repetitions run interleaved in random order, so no side profits from what ran before
    // (a warm page cache, a core the scheduler just sped up).
    std::string repetitions = "--benchmark_repetitions=3";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (!given) {
        args.push_back(repetitions.data());
        args.push_back(interleave.data());
    }
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    BenchMachine::Start();
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintMedians();
    reporter.PrintRatios(ratioGoal);
    if (more)
        more(reporter);
    BenchMachine::Finish();
    benchmark::Shutdown();
}
