// Saving and loading a large hypertext, as multiples of writing and reading the
// same bytes with plain file I/O, and the peak memory of loading a larger one (in
// a process of its own) as a multiple of its file's size.
#include "document/KvxFile.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

using namespace tavo;

namespace {

namespace fs = std::filesystem;

// The large hypertext, saved, loaded and read; the huge one, loaded for its peak memory.
struct DocumentShape {
    int pages;
    size_t pageBytes;
    const char* file;
};
constexpr DocumentShape Large{5000, 6 * 1024, "large.kvx"};
constexpr DocumentShape Huge{16000, 4 * 1024, "huge.kvx"};

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path p = fs::temp_directory_path() / "tavo-bench-kvx";
        fs::create_directories(p);
        return p;
    }();
    return folder;
}
std::string DocumentPath(const DocumentShape& shape = Large) {
    return (Folder() / shape.file).string();
}

// Pages of mixed markup, a link on each to the next.
void BuildHypertext(const DocumentShape& shape) {
    ObjectStore.AllocateArrays();
    ResetDocument();
    const std::string paragraph =
        "<B>Capitolo</B><BR>Il testo di una pagina vera si compone per lo pi\xF9 di frasi: qui una "
        "parola in <B>grassetto</B>, l\xEC una in <I>corsivo</I> e poi altre righe.<BR>\n";
    for (int i = 0; i < shape.pages; ++i) {
        int32_t p = AppendObjectSlot(testoHtml);
        TPageRecord& page = ObjectStore.Page(p);
        page.Status = 0;
        page.Title.assign("Pagina " + std::to_string(i));
        std::string text =
            MakeObjectTag(MakeObjectRef(testoHtml, uint32_t((i + 1) % shape.pages))) + "avanti<%>";
        while (text.size() + paragraph.size() < shape.pageBytes - 2) text += paragraph;
        text.resize(shape.pageBytes - 2, ' ');
        page.SetStoredText(text + std::string(2, '\0'));
    }
}

size_t DocumentSize(const DocumentShape& shape = Large) {
    std::error_code ec;
    const auto size = fs::file_size(DocumentPath(shape), ec);
    return ec ? 0 : size_t(size);
}

// Messages go to the error stream: none is expected.
void QuietMessages() {
    static struct : MessageSink {
        int Show(MessageKind, const std::string&, const std::string& text, bool) override {
            std::fprintf(stderr, "%s\n", text.c_str());
            return IDNO;
        }
    } sink;
    SetMessageSink(&sink);
}

void Prepare() {
    static bool done = [] {
        QuietMessages();
        BuildHypertext(Huge);
        if (!SaveDocument(DocumentPath(Huge))) std::abort();
        BuildHypertext(Large);
        if (!SaveDocument(DocumentPath())) std::abort();
        return true;
    }();
    (void)done;
}

// A figure of this process's status file in bytes ("VmRSS", "VmHWM").
size_t StatusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(prefix, 0) == 0)
            return size_t(std::stoull(line.substr(prefix.size()))) * 1024;
    return 0;
}

// The child's side: the growth of the resident memory while the document loads
// (its peak) and once it is loaded, in bytes, on one line.
int ReportLoadPeak(const char* path) {
    QuietMessages();
    ObjectStore.AllocateArrays();
    ResetDocument();
    const size_t before = StatusBytes("VmRSS");
    if (LoadDocument(path, 0) != 1) return 1;
    std::printf("%zu %zu\n", StatusBytes("VmHWM") - before, StatusBytes("VmRSS") - before);
    return 0;
}

// The huge document loaded in a fresh process of this program, so that nothing
// this process holds hides or adds to the figure.
void LoadPeakMemory(benchmark::State& state) {
    Prepare();
    const std::string command =
        "/proc/" + std::to_string(getpid()) + "/exe --load-peak '" + DocumentPath(Huge) + "'";
    size_t peak = 0, after = 0;
    for (auto _ : state) {
        FILE* child = popen(command.c_str(), "r");
        if (!child || std::fscanf(child, "%zu %zu", &peak, &after) != 2)
            state.SkipWithError("the loading process reported nothing");
        if (child) pclose(child);
    }
    state.counters["peak"] = double(peak);
    state.counters["after"] = double(after);
    state.counters["file"] = double(DocumentSize(Huge));
}

void SaveLargeDocument(benchmark::State& state) {
    Prepare();
    BuildHypertext(Large);
    for (auto _ : state) {
        if (!SaveDocument(DocumentPath())) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(DocumentSize()));
}

// Argument 0: the large document; 1: the huge one.
const DocumentShape& ShapeOf(const benchmark::State& state) {
    return state.range(0) ? Huge : Large;
}

void LoadLargeDocument(benchmark::State& state) {
    Prepare();
    const DocumentShape& shape = ShapeOf(state);
    for (auto _ : state) {
        if (LoadDocument(DocumentPath(shape), 0) != 1) state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(DocumentSize(shape)));
}

void PlainWrite(benchmark::State& state) {
    Prepare();
    std::vector<char> bytes(DocumentSize(), 'x');
    const fs::path target = Folder() / "plain.bin";
    for (auto _ : state) {
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        out.close();
        if (!out) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void PlainRead(benchmark::State& state) {
    Prepare();
    const DocumentShape& shape = ShapeOf(state);
    std::vector<char> bytes(DocumentSize(shape));
    for (auto _ : state) {
        std::ifstream in(DocumentPath(shape), std::ios::binary);
        in.read(bytes.data(), std::streamsize(bytes.size()));
        if (!in) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// Repeated, and the fastest repetition of each kept: the machine is shared.
BENCHMARK(SaveLargeDocument)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(PlainWrite)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(LoadLargeDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(PlainRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(LoadPeakMemory)->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--load-peak") return ReportLoadPeak(argv[2]);
    int rc = tavo::bench::RunWithRatios(
        argc, argv,
        {{"save, ours / plain writing", "SaveLargeDocument", "PlainWrite", "target at most 3"},
         {"load, ours / plain reading", "LoadLargeDocument/0", "PlainRead/0", "target at most 3"},
         {"load of 16,000 pages, ours / plain reading", "LoadLargeDocument/1", "PlainRead/1",
          "within 1.2"},
         {"peak memory loading 16,000 pages / file size", "LoadPeakMemory:peak",
          "LoadPeakMemory:file", "within 1.25"},
         {"memory once they are loaded / file size", "LoadPeakMemory:after", "LoadPeakMemory:file",
          "for comparison"}});
    for (const DocumentShape* shape : {&Large, &Huge})
        std::printf("Document of %d pages of %zu bytes (%zu bytes in all)\n", shape->pages,
                    shape->pageBytes, DocumentSize(*shape));
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    return rc;
}
