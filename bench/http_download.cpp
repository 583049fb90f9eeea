// Fetching a 200 MB file from a local web server into a file: the server dialogue's
// DownloadToFile against curl doing the same in the same run. Prints the ratio of the medians.
#include "net/forms/TfStoDial.h"

#include "document/Messages.h"
#include "tests/support/LighttpdServer.h"

#include "Median.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <random>
#include <vector>

extern char** environ;

namespace {

using tavo::bench::Median;

// 209,715,200 bytes, a multiple of 8, so the eight-byte steps in MakeContent fill it to the end.
constexpr std::size_t kFileSize = 200u * 1024 * 1024;

// A benchmark function receives only its State, so main hands over the server and the folder
// through these globals and must set them before the benchmarks run. The server itself is a local
// of main.
tavo::test::LighttpdServer* g_server = nullptr;
std::filesystem::path g_out;
std::vector<double> g_ours, g_curl;

std::string MakeContent() {
    std::string data(kFileSize, '\0');
    // The fixed seed gives the same bytes on every run.
    std::mt19937_64 rng(42);
    for (std::size_t i = 0; i + 8 <= data.size(); i += 8) {
        std::uint64_t v = rng();
        std::memcpy(&data[i], &v, 8);
    }
    return data;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

bool RunCurl(const std::string& url, const std::string& out) {
    const char* argv[] = {"curl", "-s", "-o", out.c_str(), url.c_str(), nullptr};
    pid_t pid;
    int status = 0;
    // waitpid runs only once the spawn has succeeded and pid is set. The raw status is 0 only for
    // a normal exit with code 0; exit code 1, for example, gives 256.
    return posix_spawnp(&pid, "curl", nullptr, nullptr, const_cast<char**>(argv), environ) == 0 &&
           waitpid(pid, &status, 0) == pid && status == 0;
}

// Each iteration runs curl and then DownloadToFile, so that both meet the same machine load;
// the time reported is DownloadToFile's.
void BM_DownloadToFileVsCurl(benchmark::State& state) {
    tavo::TfStoDial form;
    form.SetServer("127.0.0.1", g_server->port());
    std::string url = g_server->url("/big.bin");
    std::string curlOut = (g_out / "curl.bin").string();
    std::string ourOut = (g_out / "ours.bin").string();
    for (auto _ : state) {
        // The time for curl includes starting its process and waiting for it to end.
        auto t0 = std::chrono::steady_clock::now();
        if (!RunCurl(url, curlOut)) {
            state.SkipWithError("curl failed");
            return;
        }
        g_curl.push_back(Seconds(t0));

        t0 = std::chrono::steady_clock::now();
        int status = form.DownloadToFile("/big.bin", ourOut);
        // Taken before the status and size checks, so that they stay out of the time.
        double s = Seconds(t0);
        if (status != 200 || std::filesystem::file_size(ourOut) != kFileSize) {
            state.SkipWithError("download failed");
            return;
        }
        g_ours.push_back(s);
        state.SetIterationTime(s);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
    state.counters["ratio_to_curl"] = Median(g_ours) / Median(g_curl);
}

// A fixed count spares the trial runs that would add their times to the vectors. With nine times
// the median is the fifth in order (index 9 / 2 = 4). UseManualTime makes the library report what
// SetIterationTime was given.
BENCHMARK(BM_DownloadToFileVsCurl)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

// Boxes would wait for a click; here they are printed.
class PrintingSink : public tavo::MessageSink {
public:
    int Show(tavo::MessageKind, const std::string& title, const std::string& text, bool) override {
        std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
        return tavo::IDOK;
    }
};

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which reads the variable as it starts; a platform already
    // chosen is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PrintingSink sink;
    tavo::SetMessageSink(&sink);

    tavo::test::LighttpdServer server;
    g_server = &server;
    server.AddFile("big.bin", MakeContent());
    g_out = server.stateDir();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Both are empty when no iteration ran, for example when a filter leaves the benchmark out;
    // the ratio would then be 0 divided by 0.
    if (!g_ours.empty() && !g_curl.empty()) {
        for (auto* v : {&g_curl, &g_ours}) {
            for (double t : *v) std::printf(" %.0f", t * 1000);
            std::printf(" ms\n");
        }
        std::printf("DownloadToFile / curl (medians of %zu runs each): %.2f\n", g_ours.size(),
                    Median(g_ours) / Median(g_curl));
    }
    return 0;
}
