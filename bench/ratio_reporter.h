#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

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
            const std::string name = r.run_name.str();
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name == "median") {
                    m_median[name] = r.GetAdjustedRealTime();
                    m_medianCpu[name] = r.GetAdjustedCPUTime();
                }
            } else if (r.iterations > 0 && !r.error_occurred) {
                m_time[name] = r.GetAdjustedRealTime();
                m_cpu[name] = r.GetAdjustedCPUTime();
                m_repetitions[name].push_back(r.GetAdjustedRealTime());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The time per iteration (the median of the repetitions when there were several), in the
    // benchmark's own unit; negative when it did not run (or stopped with an error).
    double time(const std::string &name) const { return pick(m_median, m_time, name); }
    double cpuTime(const std::string &name) const { return pick(m_medianCpu, m_cpu, name); }

    // "label: what / base = r (target <= t) ok", or OVER TARGET; when either did not run, says
    // which and marks the program failed: a figure nobody measured is no figure that holds.
    void ratio(const char *label, const char *what, const std::string &measured, const std::string &base,
               double target = 2.0) const
    {
        const double m = time(measured), b = time(base);
        if (m < 0 || b <= 0) {
            missing(label, what, m < 0 ? measured : base);
            return;
        }
        const double r = m / b;
        std::printf("%s: %s = %.2f (target <= %.2f) %s", label, what, r, target, r <= target ? "ok" : "OVER TARGET");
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

    // "label: what = v unit (target <= t) ok", or OVER TARGET, for a figure the run measured
    // itself (a counter rather than its time); a missing run fails as in ratio.
    void limit(const char *label, const char *what, const std::string &run, double value, double target,
               const char *unit) const
    {
        if (time(run) < 0) {
            missing(label, what, run);
            return;
        }
        std::printf("%s: %s = %.0f %s (target <= %.0f %s) %s\n", label, what, value, unit, target, unit,
                    value <= target ? "ok" : "OVER TARGET");
    }

    // True once a figure's run was missing; the program's exit status says so.
    bool failed() const { return m_failed; }

private:
    void missing(const char *label, const char *what, const std::string &run) const
    {
        std::printf("%s: %s: %s did not run FAILED\n", label, what, run.c_str());
        m_failed = true;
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
    mutable bool m_failed = false; // set by the const reports, which only print otherwise
};
