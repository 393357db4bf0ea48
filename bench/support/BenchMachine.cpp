#include "BenchMachine.h"
#include "platform/core/LargePages.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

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

// The order of the repetitions of the benchmarks registered with InRunOrder: for each, under
// its name and first argument, the places in one count over all of them. A hook is a plain
// function without state, so each benchmark gets a function of its own that knows its number.
// The names are given while the benchmarks register, before main: kept where they are made
// on first use, whatever order the files' registrations run in.
std::vector<std::string> &ordered()                            // number -> name
{
    static std::vector<std::string> names;
    return names;
}
std::map<std::string, std::vector<long>> g_order;              // name/argument -> places
long g_nextPlace = 0;

std::string orderKey(const std::string &name, int64_t first)
{
    return name + '/' + std::to_string(first);
}

template <int Number>
void noteRepetition(const benchmark::State &state)
{
    g_order[orderKey(ordered()[Number], state.range(0))].push_back(g_nextPlace++);
}

template <int... Numbers>
constexpr auto hooks(std::integer_sequence<int, Numbers...>)
{
    return std::array<RunOrderHook, sizeof...(Numbers)>{&noteRepetition<Numbers>...};
}
constexpr auto kHooks = hooks(std::make_integer_sequence<int, 64>{});

// The first argument of a run's name ("1000000", or "rows:1000000"), as its hook saw it.
int64_t firstArgument(const std::string &args)
{
    const size_t start = args.find(':') < args.find('/') ? args.find(':') + 1 : 0;
    return std::strtoll(args.c_str() + start, nullptr, 10);
}
}

RunOrderHook InRunOrder(const std::string &name)
{
    if (ordered().size() == kHooks.size()) {
        std::fprintf(stderr, "more than %zu benchmarks in run order\n", kHooks.size());
        std::abort();
    }
    ordered().push_back(name);
    return kHooks[ordered().size() - 1];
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
        m_orderKey[run.benchmark_name()] =
            orderKey(run.run_name.function_name, firstArgument(run.run_name.args));
    }
    ConsoleReporter::ReportRuns(reported);
}

namespace {
double MedianOf(const std::map<std::string, std::vector<double>> &runs, const std::string &name)
{
    auto it = runs.find(name);
    if (it == runs.end()) {
        it = runs.lower_bound(name);
        if (it == runs.end() || it->first.rfind(name, 0) != 0)
            return 0;
    }
    return median(it->second);
}
}

double MedianReporter::Median(const std::string &name) const { return MedianOf(m_runs, name); }

double MedianReporter::ProcessorMedian(const std::string &name) const
{
    return MedianOf(m_cpu, name);
}

std::pair<double, double> MedianReporter::neighbourRatio(const std::string &layer,
                                                         const std::string &raw) const
{
    // The hook runs after every round of a repetition, and only the first repetition has more
    // than one (while the count of iterations is found): a repetition's place is its last.
    const auto places = [this](const std::string &name) {
        std::vector<long> found;
        const auto it = g_order.find(m_orderKey.at(name));
        const size_t runs = m_runs.at(name).size();
        if (it != g_order.end() && it->second.size() >= runs)
            found.assign(it->second.end() - long(runs), it->second.end());
        return found;
    };
    const std::vector<long> layerPlaces = places(layer);
    const std::vector<long> rawPlaces = places(raw);
    if (layerPlaces.empty() || rawPlaces.empty())
        return {0, 0};
    std::vector<double> clock, processor;
    for (size_t i = 0; i < layerPlaces.size(); ++i) {
        size_t nearest = 0;
        for (size_t j = 1; j < rawPlaces.size(); ++j)
            if (std::labs(rawPlaces[j] - layerPlaces[i])
                < std::labs(rawPlaces[nearest] - layerPlaces[i]))
                nearest = j;
        clock.push_back(m_runs.at(layer)[i] / m_runs.at(raw)[nearest]);
        processor.push_back(m_cpu.at(layer)[i] / m_cpu.at(raw)[nearest]);
    }
    return {median(clock), median(processor)};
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
            std::printf("\nlayer / lean raw (goal: at most %.2f): the ratio of the medians; where "
                        "the run order is known, also the median of the ratios of each layer "
                        "run to the raw run nearest to it; and the ratio of the fastest runs\n",
                        goal);
        any = true;
        const double layer = Median(sides.first);
        const double raw = Median(sides.second);
        const double layerCpu = median(m_cpu.at(sides.first));
        const double rawCpu = median(m_cpu.at(sides.second));
        const double ratio = raw > 0 ? layer / raw : 0.0;
        const auto [neighbours, neighboursCpu] = neighbourRatio(sides.first, sides.second);
        char nearest[64] = "";
        if (neighbours > 0)
            std::snprintf(nearest, sizeof nearest, "   neighbours %5.2f (processor %5.2f)",
                          neighbours, neighboursCpu);
        // The fastest runs of both sides: on a core that flips between two speeds from one
        // second to the next, the runs that caught the fast one.
        const auto fastest = [](const std::vector<double> &runs) {
            return *std::min_element(runs.begin(), runs.end());
        };
        const double rawFastest = fastest(m_runs.at(sides.second));
        std::printf("  %-44s %5.2f   layer %10.3f ms   raw %10.3f ms   (%zu/%zu runs)   "
                    "processor: %5.2f  %10.3f / %10.3f ms%s   fastest %5.2f%s\n",
                    key.c_str(), ratio, layer, raw, m_runs.at(sides.first).size(),
                    m_runs.at(sides.second).size(), rawCpu > 0 ? layerCpu / rawCpu : 0.0,
                    layerCpu, rawCpu, nearest,
                    rawFastest > 0 ? fastest(m_runs.at(sides.first)) / rawFastest : 0.0,
                    ratio > goal ? "   over the goal" : "");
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
    const auto given = [&](const char *option) {
        for (int i = 1; i < argc; ++i)
            if (std::string(argv[i]).rfind(option, 0) == 0)
                return true;
        return false;
    };
    // Repetitions run interleaved in random order, so no side profits from what ran before
    // (a warm page cache, a core the scheduler just sped up).
    std::string repetitions = "--benchmark_repetitions=3";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (!given("--benchmark_repetitions"))
        args.push_back(repetitions.data());
    if (!given("--benchmark_enable_random_interleaving"))
        args.push_back(interleave.data());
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
