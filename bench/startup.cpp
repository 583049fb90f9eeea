// Start-up to the first painted page: the program started on the sample document,
// ending after its first paint, against the least Qt program that shows the same
// cover page as HTML in a rich-text box; all offscreen, all whole processes, time
// and peak resident memory. For comparison, that page amid bare widgets of the kinds
// and numbers the program's two windows show at start.
#include "convert/HtmlExport.h"
#include "document/DocumentHeader.h"
#include "document/KvxFile.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"

#include "Median.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace tavo;
using tavo::bench::Median;

namespace {

namespace fs = std::filesystem;

struct QuietSink : MessageSink {
    int Show(MessageKind, const std::string&, const std::string&, bool) override { return IDNO; }
} Quiet;

// A home of their own for the started programs (settings, work folder, runtime
// folder), and the cover page exported as HTML for the reference.
struct StartFixture {
    fs::path home;
    fs::path page;
    std::vector<std::string> environment;

    StartFixture() {
        home = fs::temp_directory_path() / ("tavo-bench-start-" + std::to_string(getpid()));
        const fs::path runtime = home / "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        const fs::path exported = home / "cover";
        fs::create_directories(exported);
        SetMessageSink(&Quiet);
        ObjectStore.AllocateArrays();
        ProgramSettings.LavoroPath.assign((home / "work").string());
        fs::create_directories(home / "work");
        if (LoadDocument(TAVO_SAMPLE_DOCUMENT, 0) != 1) std::abort();
        HtmlExporter(exported.string() + "/").WriteHtmlPage(DocHeader.CoverPage);
        page = exported / HtmlPageFileName(DocHeader.CoverPage);
        ResetDocument();

        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            const bool replaced = v.rfind("HOME=", 0) == 0 || v.rfind("XDG_", 0) == 0 ||
                                  v.rfind("QT_QPA_PLATFORM=", 0) == 0 || v.rfind("TAVO_", 0) == 0;
            if (!replaced) environment.push_back(v);
        }
        environment.push_back("HOME=" + home.string());
        environment.push_back("XDG_RUNTIME_DIR=" + runtime.string());
        environment.push_back("QT_QPA_PLATFORM=offscreen");
        environment.push_back("TAVO_QUIT_AFTER_FIRST_PAINT=1");
    }
    ~StartFixture() {
        std::error_code ec;
        fs::remove_all(home, ec);
    }

    // Runs the program to its end in `folder`; its peak resident memory in bytes, 0 when
    // it could not start or failed.
    size_t Run(const std::vector<std::string>& args, const fs::path& folder) {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> env;
        for (std::string& v : environment) env.push_back(v.data());
        env.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        pid_t pid = 0;
        int status = -1;
        rusage usage{};
        const bool started =
            posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        if (!started || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0)
            return 0;
        return size_t(usage.ru_maxrss) * 1024;
    }
};

StartFixture& Start() {
    static StartFixture fixture;
    return fixture;
}

// The programs in turn, in rotating order, so that a change in the machine's speed
// during the run weighs on all alike; each figure is the median of its runs.
void Startup(benchmark::State& state) {
    StartFixture& f = Start();
    struct Program {
        std::vector<std::string> args;
        fs::path folder;
        std::vector<double> seconds, peaks;
    };
    Program ours{{TAVO_EDITOR_PROGRAM, TAVO_SAMPLE_DOCUMENT}, f.home, {}, {}};
    Program reference{{TAVO_REFERENCE_PROGRAM, f.page.string()}, f.page.parent_path(), {}, {}};
    Program floor{{TAVO_FLOOR_PROGRAM, f.page.string()}, f.page.parent_path(), {}, {}};
    auto run = [&f](Program& p) {
        const auto begin = std::chrono::steady_clock::now();
        const size_t bytes = f.Run(p.args, p.folder);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        p.seconds.push_back(took.count());
        p.peaks.push_back(double(bytes));
        return bytes != 0;
    };
    // The first starts make the settings and folders and fill the file cache.
    std::vector<Program*> order = {&ours, &reference, &floor};
    for (Program* p : order)
        if (!run(*p)) {
            state.SkipWithError("a program did not end by itself");
            return;
        }
    for (Program* p : order) p->seconds.clear(), p->peaks.clear();
    for (auto _ : state) {
        for (Program* p : order)
            if (!run(*p)) state.SkipWithError("a program did not end by itself");
        std::rotate(order.begin(), order.begin() + 1, order.end());
    }
    state.counters["ours"] = Median(ours.seconds);
    state.counters["reference"] = Median(reference.seconds);
    state.counters["floor"] = Median(floor.seconds);
    state.counters["ours_peak"] = Median(ours.peaks);
    state.counters["reference_peak"] = Median(reference.peaks);
}

BENCHMARK(Startup)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char** argv) {
    return tavo::bench::RunWithRatios(
        argc, argv,
        {{"start-up to the first painted page / least Qt program", "Startup:ours",
          "Startup:reference", "within 1.3"},
         {"peak memory of that start-up / least Qt program", "Startup:ours_peak",
          "Startup:reference_peak", "for comparison"},
         {"the same page amid bare widgets of both windows / least Qt program", "Startup:floor",
          "Startup:reference", "for comparison"}});
}
