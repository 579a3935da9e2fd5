#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// The program's arguments with the repetitions of every benchmark run in interleaved order
// (unless the caller chose otherwise), so that a drift of a busy machine moves a measured case
// and its reference alike. The benchmarks that need it ask for ->Repetitions(n) and a warm-up.
inline std::vector<char *> interleavedRepetitions(int argc, char **argv)
{
    static char flag[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char *> args(argv, argv + argc);
    if (std::none_of(args.begin(), args.end(), [](const char *a) {
            return std::string(a).rfind("--benchmark_enable_random_interleaving", 0) == 0;
        }))
        args.push_back(flag);
    return args;
}

// Keeps the time per iteration of every run, so that a program can print at the end how one of
// its benchmarks compares with another against a target ratio. Run with repetitions
// (--benchmark_repetitions=N), the ratio is that of the medians, followed by the lowest and the
// highest ratio of the repetitions taken pairwise, which shows how much a busy machine moved it.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            // A run that stopped on an error has no time to compare.
            if (r.error_occurred)
                continue;
            for (const std::string &name : namesOf(r)) {
                if (r.run_type == Run::RT_Aggregate) {
                    if (r.aggregate_name == "median") {
                        m_median[name] = r.GetAdjustedRealTime();
                        m_medianCpu[name] = r.GetAdjustedCPUTime();
                        for (const auto &[key, c] : r.counters)
                            m_medianCounters[name][key] = c.value;
                    }
                } else if (r.iterations > 0) {
                    m_time[name] = r.GetAdjustedRealTime();
                    m_cpu[name] = r.GetAdjustedCPUTime();
                    m_repetitions[name].push_back(r.GetAdjustedRealTime());
                    for (const auto &[key, c] : r.counters)
                        m_counters[name][key] = c.value;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The time per iteration (the median of the repetitions when there were several), in the
    // benchmark's own unit; negative when it did not run.
    double time(const std::string &name) const { return pick(m_median, m_time, name); }
    double cpuTime(const std::string &name) const { return pick(m_medianCpu, m_cpu, name); }

    // A counter of the run (its median over repetitions); negative when it did not run.
    double counter(const std::string &name, const std::string &key) const
    {
        for (const auto *counters : {&m_medianCounters, &m_counters}) {
            if (auto it = counters->find(name); it != counters->end()) {
                if (auto c = it->second.find(key); c != it->second.end())
                    return c->second;
            }
        }
        return -1;
    }

    // "label: what / base = r (target <= t) ok", or OVER TARGET. A name without a run (misspelt,
    // or shared by two runs that differ only in their options) is named and fails the program, so
    // a ratio cannot go unprinted unnoticed; under --benchmark_filter it is only named.
    void ratio(const char *label, const char *what, const std::string &measured, const std::string &base,
               double target = 2.0)
    {
        const double m = time(measured), b = time(base);
        if (m < 0 || b <= 0) {
            for (const std::string *name : {&measured, &base}) {
                if (time(*name) <= 0)
                    notRun(label, *name);
            }
            return;
        }
        const double r = m / b;
        printRatio(label, what, r, target);
        // On a busy machine the thread's CPU time is the steadier measure.
        if (const double mc = cpuTime(measured), bc = cpuTime(base); mc >= 0 && bc > 0)
            std::printf(" [CPU time %.2f]", mc / bc);
        auto rm = m_repetitions.find(measured), rb = m_repetitions.find(base);
        if (rm != m_repetitions.end() && rb != m_repetitions.end() && rm->second.size() > 1 &&
            rm->second.size() == rb->second.size()) {
            double lo = 1e300, hi = 0;
            for (size_t i = 0; i < rm->second.size(); ++i) {
                const double ri = rm->second[i] / rb->second[i];
                lo = std::min(lo, ri);
                hi = std::max(hi, ri);
            }
            std::printf(" [repetitions %.2f .. %.2f]", lo, hi);
        }
        std::printf("\n");
    }

    // The same for a counter of each run (its median over repetitions), as "peak_MB" of one
    // against that of another; a run without the counter fails the program as a missing name does.
    void counterRatio(const char *label, const char *what, const std::string &measured, const std::string &key,
                      const std::string &base, const std::string &baseKey, double target)
    {
        const double m = counter(measured, key), b = counter(base, baseKey);
        if (m < 0 || b <= 0) {
            for (const auto &[name, k] : {std::pair{&measured, &key}, std::pair{&base, &baseKey}}) {
                if (time(*name) < 0)
                    notRun(label, *name);
                else if (counter(*name, *k) < 0)
                    notRun(label, *name + " (counter " + *k + ")");
            }
            return;
        }
        printRatio(label, what, m / b, target);
        std::printf("\n");
    }

    // "label: what = v unit (target <= t) ok", or OVER TARGET, for a figure the run measured
    // itself (a counter rather than its time); a missing run fails as in ratio.
    void limit(const char *label, const char *what, const std::string &run, double value, double target,
               const char *unit)
    {
        if (time(run) < 0) {
            notRun(label, run);
            return;
        }
        std::printf("%s: %s = %.0f %s (target <= %.0f %s) %s\n", label, what, value, unit, target, unit,
                    value <= target ? "ok" : "OVER TARGET");
    }

    // What the program returns: 1 when a ratio named a benchmark that did not run.
    int exitCode() const { return m_failed ? 1 : 0; }

private:
    // A run is found by its full name ("BM_X/8/iterations:5/repeats:3") and by its function and
    // arguments alone ("BM_X/8"), unless two runs share the short one.
    std::vector<std::string> namesOf(const Run &r)
    {
        const std::string full = r.run_name.str();
        std::string shortName = r.run_name.function_name;
        if (!r.run_name.args.empty())
            shortName += "/" + r.run_name.args;
        if (shortName == full)
            return {full};
        auto [it, fresh] = m_fullOfShort.emplace(shortName, full);
        if (fresh || it->second == full)
            return {full, shortName};
        if (it->second != kAmbiguous) {
            it->second = kAmbiguous;
            for (auto *map : {&m_time, &m_cpu, &m_median, &m_medianCpu})
                map->erase(shortName);
            m_repetitions.erase(shortName);
            m_counters.erase(shortName);
            m_medianCounters.erase(shortName);
        }
        return {full};
    }

    static void printRatio(const char *label, const char *what, double r, double target)
    {
        std::printf("%s: %s = %.2f (target <= %.2f) %s", label, what, r, target, r <= target ? "ok" : "OVER TARGET");
    }

    void notRun(const char *label, const std::string &name)
    {
        const std::string filter = benchmark::GetBenchmarkFilter();
        const bool filtered = !filter.empty() && filter != "." && filter != "all";
        std::printf("%s: no run named \"%s\"%s\n", label, name.c_str(),
                    filtered ? " (left out by --benchmark_filter)" : "");
        if (!filtered) {
            std::printf("  runs:");
            for (const auto &[known, _] : m_time)
                std::printf(" %s", known.c_str());
            if (auto it = m_fullOfShort.find(name); it != m_fullOfShort.end() && it->second == kAmbiguous)
                std::printf("\n  (several runs share that name: give the full one)");
            std::printf("\n");
            m_failed = true;
        }
    }

    static double pick(const std::map<std::string, double> &median, const std::map<std::string, double> &last,
                       const std::string &name)
    {
        if (auto it = median.find(name); it != median.end())
            return it->second;
        auto it = last.find(name);
        return it == last.end() ? -1 : it->second;
    }

    std::map<std::string, double> m_time, m_cpu, m_median, m_medianCpu;
    std::map<std::string, std::vector<double>> m_repetitions;
    std::map<std::string, std::map<std::string, double>> m_counters, m_medianCounters;
    static constexpr const char *kAmbiguous = "";
    std::map<std::string, std::string> m_fullOfShort;
    bool m_failed = false;
};
