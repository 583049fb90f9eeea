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

struct Ratio {
    std::string what;
    std::string numerator; // benchmark names
    std::string denominator;
    std::string goal;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The machine is shared: of several repetitions the fastest counts.
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            double t = r.GetAdjustedRealTime();
            auto [it, fresh] = seconds_.emplace(r.run_name.function_name, t);
            if (!fresh && t < it->second) it->second = t;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio& r : ratios_)
            if (seconds_.count(r.numerator) && seconds_.count(r.denominator))
                std::printf("%-52s %.4f (%s)\n", r.what.c_str(),
                            seconds_[r.numerator] / seconds_[r.denominator], r.goal.c_str());
    }

private:
    std::vector<Ratio> ratios_;
    std::map<std::string, double> seconds_;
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
