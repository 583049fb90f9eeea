// Expanding a 50 MB file of the install disks' compressed format: our expander against
// msexpand on the same file in the same run, each writing the expanded bytes to a file.
// Prints the ratio of the medians.
#include "platform/core/LzExpand.h"
#include "platform/core/Process.h"

#include "Median.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using tavo::bench::Median;

namespace fs = std::filesystem;

constexpr std::size_t kCompressedSize = 50u * 1024 * 1024;

fs::path g_dir;
fs::path g_compressed;
std::uintmax_t g_expandedSize = 0;
std::vector<double> g_ours, g_msexpand;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Text of a small vocabulary with stretches of noise: references of every distance and
// length, and literals. About nine tenths of it survives compression.
bool MakeCompressedFile() {
    fs::path plain = g_dir / "disk.bin";
    {
        static const char* words[] = {"ipertesto ", "pagina ", "collegamento ", "immagine\r\n",
                                      "tabella ",   "modulo ", "disco ",        "<$0800000A>"};
        std::mt19937_64 rng(7);
        std::ofstream out(plain, std::ios::binary);
        std::string block;
        std::size_t written = 0;
        while (written < kCompressedSize * 11 / 10) {
            block.clear();
            while (block.size() < 65536) {
                if (rng() % 100 < 60) {
                    for (int i = 0; i < 16; ++i) block.push_back(static_cast<char>(rng()));
                } else {
                    block += words[rng() % 8];
                }
            }
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
            written += block.size();
        }
    }
    g_expandedSize = fs::file_size(plain);
    if (tavo::RunProgramToEnd("mscompress", {plain.string()}) != 0) return false;
    g_compressed = plain.string() + "_";
    return fs::exists(g_compressed);
}

// Each iteration runs msexpand and then our expander, so that both meet the same machine
// load; the time reported is ours.
void BM_ExpandVsMsexpand(benchmark::State& state) {
    std::string theirs = (g_dir / "msexpand.out").string();
    std::string ours = (g_dir / "ours.out").string();
    tavo::LzExpander lz;
    lz.Start();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (tavo::RunProgramToEnd("msexpand", {}, {g_compressed.string(), theirs, ""}) != 0) {
            state.SkipWithError("msexpand failed");
            return;
        }
        g_msexpand.push_back(Seconds(t0));

        t0 = std::chrono::steady_clock::now();
        tavo::LzResult r = lz.ExpandFile(g_compressed.string(), ours);
        double s = Seconds(t0);
        if (r != tavo::LzResult::Done || fs::file_size(ours) != g_expandedSize) {
            state.SkipWithError("expansion failed");
            return;
        }
        g_ours.push_back(s);
        state.SetIterationTime(s);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_expandedSize));
    state.counters["ratio_to_msexpand"] = Median(g_ours) / Median(g_msexpand);
}

BENCHMARK(BM_ExpandVsMsexpand)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    g_dir = fs::temp_directory_path() / ("tavo-bench-szdd-" + std::to_string(getpid()));
    fs::create_directories(g_dir);
    if (!MakeCompressedFile()) {
        std::fprintf(stderr, "mscompress did not make the test file\n");
        fs::remove_all(g_dir);
        return 1;
    }
    std::printf("compressed file: %ju bytes, expanded: %ju bytes\n",
                static_cast<std::uintmax_t>(fs::file_size(g_compressed)), g_expandedSize);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!g_ours.empty() && !g_msexpand.empty()) {
        for (auto* v : {&g_msexpand, &g_ours}) {
            for (double t : *v) std::printf(" %.0f", t * 1000);
            std::printf(" ms\n");
        }
        std::printf("LzExpander / msexpand (medians of %zu runs each): %.4f (goal: at most 1)\n",
                    g_ours.size(), Median(g_ours) / Median(g_msexpand));
    }
    fs::remove_all(g_dir);
    return 0;
}
