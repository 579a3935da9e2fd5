#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Keeps the time per iteration of every run, so that a program can print at the end how one of
// its benchmarks compares with another against a target ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.iterations > 0)
                m_time[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // "label: what / base = r (target <= t) ok", or OVER TARGET; nothing when either did not run.
    void ratio(const char *label, const char *what, const std::string &measured, const std::string &base,
               double target = 2.0) const
    {
        auto m = m_time.find(measured), b = m_time.find(base);
        if (m == m_time.end() || b == m_time.end() || b->second <= 0)
            return;
        const double r = m->second / b->second;
        std::printf("%s: %s = %.2f (target <= %.2f) %s\n", label, what, r, target, r <= target ? "ok" : "OVER TARGET");
    }

private:
    std::map<std::string, double> m_time;
};
