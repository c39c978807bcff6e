// A console reporter that also keeps each run's time per iteration, wall-clock and processor,
// so that a benchmark can print its ratios against a baseline measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumivane::bench {

enum class Clock { Real, Processor };

// Whether a run measured nothing. Google Benchmark 1.8 replaced Run's error_occurred with
// skipped, which is also set by SkipWithMessage (Debian 12 has 1.7.1, Debian 13 1.9.1): the
// run's own members say which it has, so no version number is needed.
template <typename BenchmarkRun>
bool Skipped(const BenchmarkRun& run) {
    if constexpr (requires { run.skipped; }) {
        return static_cast<bool>(run.skipped);  // NotSkipped is 0
    } else {
        return run.error_occurred;
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !Skipped(run)) {
                const auto iterations = static_cast<double>(run.iterations);
                real_[run.benchmark_name()] = run.real_accumulated_time / iterations;
                processor_[run.benchmark_name()] = run.cpu_accumulated_time / iterations;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Seconds per iteration of the run named `name` by `clock`; nullopt if it did not run or
    // failed.
    std::optional<double> Seconds(const std::string& name, Clock clock = Clock::Real) const {
        const auto& seconds = clock == Clock::Real ? real_ : processor_;
        const auto found = seconds.find(name);
        return found == seconds.end() ? std::nullopt : std::optional(found->second);
    }

    // One line per (measured, baseline) pair that both ran: the two times by `clock`, as
    // `inUnit` turns them (it gets the measured run's name and its seconds), and their ratio.
    template <typename InUnit>
    void PrintRatios(const char* title, const char* unit,
                     const std::vector<std::pair<std::string, std::string>>& pairs, InUnit inUnit,
                     Clock clock = Clock::Real) const {
        const std::string baseUnit = std::string("base ") + unit;
        std::printf("\n%-40s %12s %12s %8s\n", title, unit, baseUnit.c_str(), "ratio");
        for (const auto& [measured, baseline] : pairs) {
            const auto seconds = Seconds(measured, clock);
            const auto base = Seconds(baseline, clock);
            if (seconds && base) {
                std::printf("%-40s %12.3f %12.3f %8.2f\n", measured.c_str(),
                            inUnit(measured, *seconds), inUnit(measured, *base), *seconds / *base);
            }
        }
    }

private:
    std::map<std::string, double> real_;
    std::map<std::string, double> processor_;
};

}  // namespace lumivane::bench
