// Start-up to the first painted page: the program started on the sample document,
// ending after its first paint, against the least Qt program that shows the same
// cover page as HTML in a rich-text box; both offscreen, both whole processes, time
// and peak resident memory.
#include "convert/HtmlExport.h"
#include "document/DocumentHeader.h"
#include "document/KvxFile.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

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

void StartTimes(benchmark::State& state, const std::vector<std::string>& args,
                const fs::path& folder) {
    StartFixture& f = Start();
    if (f.Run(args, folder) == 0) { // the first start makes the settings and folders
        state.SkipWithError("the program did not end by itself");
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        const size_t bytes = f.Run(args, folder);
        if (bytes == 0) state.SkipWithError("the program did not end by itself");
        peak += double(bytes);
    }
    state.counters["peak"] = peak / double(state.iterations());
}

void StartupOurs(benchmark::State& state) {
    StartTimes(state, {TAVO_EDITOR_PROGRAM, TAVO_SAMPLE_DOCUMENT}, Start().home);
}

void StartupReference(benchmark::State& state) {
    StartTimes(state, {TAVO_REFERENCE_PROGRAM, Start().page.string()}, Start().page.parent_path());
}

BENCHMARK(StartupOurs)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK(StartupReference)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    return tavo::bench::RunWithRatios(
        argc, argv,
        {{"start-up to the first painted page / least Qt program", "StartupOurs",
          "StartupReference", "within 1.3"},
         {"peak memory of that start-up / least Qt program", "StartupOurs:peak",
          "StartupReference:peak", "for comparison"}});
}
