#pragma once
// A console reporter that keeps each benchmark's time per iteration (the mean, with repetitions), so a
// benchmark program can print how its forms compare to the least work once all have run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace rumo::benchmarks {

class RatioReporter final : public benchmark::ConsoleReporter {
public:
    // `figure` picks the time of a run that counts; wall-clock time unless a program says otherwise.
    explicit RatioReporter(std::function<double(const Run&)> figure =
                               [](const Run& run) { return run.GetAdjustedRealTime(); })
        : figure_(std::move(figure)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            // With repetitions, the mean stands for the benchmark.
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            const auto& name = run.run_name.function_name;
            if (!run.error_occurred && (mean || (run.run_type == Run::RT_Iteration && !means_.count(name)))) {
                times_[name] = figure_(run);
                if (mean) {
                    means_.insert(name);
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // "name / floor = 1.23", when both ran and the floor took any time.
    void printRatio(const std::string& name, const std::string& floor) const {
        auto found = times_.find(name);
        auto least = times_.find(floor);
        if (found != times_.end() && least != times_.end() && least->second > 0) {
            std::printf("%s / %s = %.2f\n", name.c_str(), floor.c_str(), found->second / least->second);
        }
    }

private:
    std::function<double(const Run&)> figure_;
    std::map<std::string, double> times_;
    std::set<std::string> means_;
};

} // namespace rumo::benchmarks
