// The ending the Qt benchmark programs share: the results table, then the ratios
// they are judged by.
#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tavo::bench {

// A figure is a benchmark's name, its time; or "name:counter", a counter it set
// (peak memory, bytes). A figure named in `...Less` is taken off before dividing:
// the start of a program run as reference, or the restoring between timed steps.
struct Ratio {
    std::string what;
    std::string numerator;
    std::string denominator;
    std::string goal;
    std::string numeratorLess = {};
    std::string denominatorLess = {};
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The machine is shared: of several repetitions the fastest (the smallest) counts.
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            // The function and its arguments ("TypedCharacter/1"), without the repetitions.
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
            Keep(name, r.GetAdjustedRealTime());
            for (const auto& [counter, value] : r.counters) Keep(name + ":" + counter, value);
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio& r : ratios_) {
            double top = 0, bottom = 0;
            if (Figure(r.numerator, r.numeratorLess, top) &&
                Figure(r.denominator, r.denominatorLess, bottom) && bottom > 0)
                std::printf("%-56s %.4f (%s)\n", r.what.c_str(), top / bottom, r.goal.c_str());
        }
    }

private:
    void Keep(const std::string& name, double value) {
        auto [it, fresh] = figures_.emplace(name, value);
        if (!fresh && value < it->second) it->second = value;
    }
    bool Figure(const std::string& name, const std::string& less, double& value) const {
        auto it = figures_.find(name);
        if (it == figures_.end()) return false;
        value = it->second;
        if (less.empty()) return true;
        auto taken = figures_.find(less);
        if (taken == figures_.end()) return false;
        value -= taken->second;
        return true;
    }

    std::vector<Ratio> ratios_;
    std::map<std::string, double> figures_;
};

// Runs the registered benchmarks inside an offscreen application.
inline int RunWithRatios(int argc, char** argv, std::vector<Ratio> ratios) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace tavo::bench
