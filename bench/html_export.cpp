// HTML export: 5,000 pages written as a folder of HTML files, as a multiple of writing
// the same bytes into the same number of files with plain file I/O.
#include "convert/ExportOutput.h"
#include "convert/HtmlExport.h"
#include "document/DocumentHeader.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

using namespace tavo;

namespace {

namespace fs = std::filesystem;

constexpr int ExportPages = 5000;

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path p = fs::temp_directory_path() / ("tavo-bench-html-" + std::to_string(getpid()));
        fs::create_directories(p / "ours");
        fs::create_directories(p / "plain");
        return p;
    }();
    return folder;
}

struct QuietSink : MessageSink {
    int Show(MessageKind, const std::string&, const std::string&, bool) override { return IDNO; }
} Quiet;

// 5,000 pages of mixed markup with links both ways, a list, a small table and a form field.
void BuildHypertext() {
    ResetDocument();
    const int32_t table = AllocObjectSlot(tabellaHtml);
    TTableRecord& t = ObjectStore.Table(table);
    t.Status = 2;
    t.Rows = 1;
    t.Columns = 2;
    t.ColumnWidths[0] = t.ColumnWidths[1] = 50;
    const int32_t field = AllocObjectSlot(inputStat);
    ObjectStore.FormField(field).Subtype = 1;
    ObjectStore.FormField(field).Name.assign("parola");
    const std::string paragraph =
        "<B>Capitolo</B><BR>Il testo di una pagina vera si compone per lo pi&ugrave; di frasi: "
        "qui una parola in <B>grassetto</B>, l&igrave; una in <I>corsivo</I> e poi altre "
        "righe.<BR>\n";
    for (int i = 0; i < ExportPages; ++i) {
        const int32_t p = AppendObjectSlot(testoHtml);
        TPageRecord& page = ObjectStore.Page(p);
        page.Status = 0;
        page.Title.assign("Pagina " + std::to_string(i));
        std::string text =
            MakeObjectTag(MakeObjectRef(testoHtml, uint32_t((i + 1) % ExportPages))) +
            "avanti<%> " +
            MakeObjectTag(MakeObjectRef(testoHtml, uint32_t((i + ExportPages - 1) % ExportPages))) +
            "indietro<%><BR>";
        for (int k = 0; k < 8; ++k) text += paragraph;
        text += "<UL><LI>uno<LI>due</UL>" + MakeObjectTag(MakeObjectRef(tabellaHtml, 0)) +
                "a<TF>b<TE>" + MakeObjectTag(MakeObjectRef(inputStat, 0));
        page.SetStoredText(text + '\0');
    }
}

// The bytes of every page file, as the export writes them.
const std::vector<std::string>& PageBytes() {
    static const std::vector<std::string> pages = [] {
        BuildHypertext();
        std::vector<std::string> all;
        HtmlExporter exporter((Folder() / "ours").string() + "/");
        for (int32_t p = 0; p < ExportPages; ++p) {
            StringOutput out;
            ExportBuffer buffer(out);
            exporter.WriteHtmlPage(buffer, p);
            all.push_back(out.bytes);
        }
        return all;
    }();
    return pages;
}

size_t TotalBytes() {
    size_t n = 0;
    for (const std::string& p : PageBytes()) n += p.size();
    return n;
}

void ExportHtml5000Pages(benchmark::State& state) {
    PageBytes();
    for (auto _ : state) {
        HtmlExporter exporter((Folder() / "ours").string() + "/");
        for (int32_t p = 0; p < ExportPages; ++p) exporter.WriteHtmlPage(p);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(TotalBytes()));
}

// The same bytes into the same number of files, each written in one piece.
void PlainWriteSameFiles(benchmark::State& state) {
    const std::vector<std::string>& pages = PageBytes();
    const std::string folder = (Folder() / "plain").string() + "/";
    for (auto _ : state) {
        for (int32_t p = 0; p < ExportPages; ++p) {
            const std::string& bytes = pages[size_t(p)];
            std::FILE* f = std::fopen((folder + HtmlPageFileName(p)).c_str(), "wb");
            if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
                std::fclose(f) != 0)
                state.SkipWithError("write failed");
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(TotalBytes()));
}

// Repeated, and the fastest repetition of each kept: the machine is shared.
BENCHMARK(ExportHtml5000Pages)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(PlainWriteSameFiles)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    SetMessageSink(&Quiet);
    ObjectStore.AllocateArrays();
    DocHeader.CoverPage = 0;
    // Both sides mostly wait for the file system, which other work on the machine slows
    // in spells: their repetitions take turns, so both meet the same spells.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int rc = tavo::bench::RunWithRatios(
        int(args.size()), args.data(),
        {{"HTML export of 5,000 pages, ours / plain writing", "ExportHtml5000Pages",
          "PlainWriteSameFiles", "target at most 3"}});
    std::printf("Export %zu bytes in %d files\n", TotalBytes(), ExportPages);
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    return rc;
}
