// A console reporter that also keeps each run's time per iteration, so that a benchmark can
// print its ratios against a baseline measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumivane::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred) {
                seconds_[run.benchmark_name()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Seconds per iteration of the run named `name`; nullopt if it did not run or failed.
    std::optional<double> Seconds(const std::string& name) const {
        const auto found = seconds_.find(name);
        return found == seconds_.end() ? std::nullopt : std::optional(found->second);
    }

    // One line per (measured, baseline) pair that both ran: the two times as `inUnit` turns
    // them (it gets the measured run's name and its seconds) and their ratio.
    template <typename InUnit>
    void PrintRatios(const char* title, const char* unit,
                     const std::vector<std::pair<std::string, std::string>>& pairs,
                     InUnit inUnit) const {
        const std::string baseUnit = std::string("base ") + unit;
        std::printf("\n%-40s %12s %12s %8s\n", title, unit, baseUnit.c_str(), "ratio");
        for (const auto& [measured, baseline] : pairs) {
            const auto seconds = Seconds(measured);
            const auto base = Seconds(baseline);
            if (seconds && base) {
                std::printf("%-40s %12.3f %12.3f %8.2f\n", measured.c_str(),
                            inUnit(measured, *seconds), inUnit(measured, *base), *seconds / *base);
            }
        }
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace lumivane::bench
