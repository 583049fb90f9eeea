// Saving and loading a large hypertext, as multiples of writing and reading the
// same bytes with plain file I/O.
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

using namespace tavo;

namespace {

namespace fs = std::filesystem;

constexpr int PageCount = 5000;
constexpr size_t PageBytes = 6 * 1024;

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path p = fs::temp_directory_path() / "tavo-bench-kvx";
        fs::create_directories(p);
        return p;
    }();
    return folder;
}
std::string DocumentPath() { return (Folder() / "large.kvx").string(); }

// 5,000 pages of 6 KB of mixed markup, a link on each to the next.
void BuildLargeHypertext() {
    ObjectStore.AllocateArrays();
    ResetDocument();
    const std::string paragraph =
        "<B>Capitolo</B><BR>Il testo di una pagina vera si compone per lo pi\xF9 di frasi: qui una "
        "parola in <B>grassetto</B>, l\xEC una in <I>corsivo</I> e poi altre righe.<BR>\n";
    for (int i = 0; i < PageCount; ++i) {
        int32_t p = AppendObjectSlot(testoHtml);
        TPageRecord& page = ObjectStore.Page(p);
        page.Status = 0;
        page.Title.assign("Pagina " + std::to_string(i));
        std::string text =
            MakeObjectTag(MakeObjectRef(testoHtml, uint32_t((i + 1) % PageCount))) + "avanti<%>";
        while (text.size() + paragraph.size() < PageBytes - 2) text += paragraph;
        text.resize(PageBytes - 2, ' ');
        page.SetStoredText(text + std::string(2, '\0'));
    }
}

size_t DocumentSize() { return size_t(fs::file_size(DocumentPath())); }

void Prepare() {
    static bool done = [] {
        static struct : MessageSink {
            int Show(MessageKind, const std::string&, const std::string& text, bool) override {
                std::fprintf(stderr, "%s\n", text.c_str());
                return IDNO;
            }
        } sink;
        SetMessageSink(&sink);
        BuildLargeHypertext();
        if (!SaveDocument(DocumentPath())) std::abort();
        return true;
    }();
    (void)done;
}

void SaveLargeDocument(benchmark::State& state) {
    Prepare();
    BuildLargeHypertext();
    for (auto _ : state) {
        if (!SaveDocument(DocumentPath())) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(DocumentSize()));
}

void LoadLargeDocument(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        if (LoadDocument(DocumentPath(), 0) != 1) state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(DocumentSize()));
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
    std::vector<char> bytes(DocumentSize());
    for (auto _ : state) {
        std::ifstream in(DocumentPath(), std::ios::binary);
        in.read(bytes.data(), std::streamsize(bytes.size()));
        if (!in) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// Repeated, and the fastest repetition of each kept: the machine is shared.
BENCHMARK(SaveLargeDocument)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(PlainWrite)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(LoadLargeDocument)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    int rc = tavo::bench::RunWithRatios(
        argc, argv,
        {{"save, ours / plain writing", "SaveLargeDocument", "PlainWrite", "target at most 3"},
         {"load, ours / plain reading", "LoadLargeDocument", "PlainRead", "target at most 3"}});
    std::printf("Document of %d pages of %zu bytes (%zu bytes in all)\n", PageCount, PageBytes,
                DocumentSize());
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    return rc;
}
