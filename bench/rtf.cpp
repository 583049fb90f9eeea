// RTF import and export: importing a 5 MB word-processor file as a multiple of
// unrtf turning the same file into HTML, and exporting 5,000 pages as RTF as a
// multiple of writing the same bytes with plain file I/O.
#include "convert/ExportOutput.h"
#include "convert/RtfExport.h"
#include "convert/RtfImport.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Measures RTF in both directions: importing a generated file against the unrtf program, and
// exporting 5,000 pages against writing the same bytes plainly. main() writes the import file
// first, because both import benchmarks read it. The export pair depends on ExportedBytes(), which
// builds the pages in the object store on its first call and keeps the exported result. The import
// benchmark resets that same store, so it is registered ahead of the exports. All files live in
// one folder per process, removed at the end.
extern char** environ;

using namespace tavo;

namespace {

namespace fs = std::filesystem;

constexpr size_t ImportBytes = 5 * 1024 * 1024;
constexpr int ExportPages = 5000;

// The folder is created on the first call, and its path is kept for the rest of the run.
const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path p = fs::temp_directory_path() / ("tavo-bench-rtf-" + std::to_string(getpid()));
        fs::create_directories(p);
        return p;
    }();
    return folder;
}
std::string ImportPath() { return (Folder() / "large.rtf").string(); }

struct QuietSink : MessageSink {
    int Show(MessageKind, const std::string&, const std::string&, bool) override { return IDNO; }
} Quiet;

// A word processor's file: paragraphs with bold, italic, a fixed font, accented
// letters and groups, a page break every 40 paragraphs.
void WriteLargeRtf() {
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1"
                      "\\fmodern Courier New;}}\r\n{\\colortbl;\\red0\\green0\\blue0;\\red0"
                      "\\green0\\blue255;}\r\n{\\info{\\title Prova}}\r\n\\pard\\plain\\f0\\fs20 ";
    const std::string paragraph =
        "\\pard\\plain\\f0\\fs20 Il testo di una pagina vera si compone per lo pi\\'f9 di frasi: "
        "qui una parola in {\\b grassetto}, l\\'ec una in {\\i corsivo}, poi {\\f1 codice} e "
        "altre righe ancora, con la citt\\'e0 e il caff\\'e8.\\par\r\n";
    // The 16 bytes held back cover a last page break (7 bytes) and the closing brace, so the file
    // stays below ImportBytes.
    for (int n = 1; rtf.size() + paragraph.size() < ImportBytes - 16; ++n) {
        rtf += paragraph;
        // Counting from 1 puts the breaks after paragraphs 40, 80 and so on, not after the first.
        if (n % 40 == 0) rtf += "\\page\r\n";
    }
    rtf += "}";
    // The temporary stream is closed at the end of the statement, so the file is complete on
    // return. Binary mode keeps the \r\n pairs as written.
    std::ofstream(ImportPath(), std::ios::binary) << rtf;
}

void ImportLargeRtf(benchmark::State& state) {
    for (auto _ : state) {
        // Without a reset the pages of successive imports would pile up. Pausing the clock keeps
        // the clearing out of the result.
        state.PauseTiming();
        ResetDocument();
        state.ResumeTiming();
        RtfImport import(RtfImportOptions{}, nullptr, nullptr);
        import.ImportRtfFile(ImportPath(), PlainRtfImport);
        benchmark::DoNotOptimize(ObjectStore.Count(testoHtml));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(ImportPath())));
    // Thanks to the reset in each pass, this is the page count of a single import.
    state.counters["pages"] = ObjectStore.Count(testoHtml);
}

// The time covers starting the process, the conversion and writing the HTML to a file.
void UnrtfHtml(benchmark::State& state) {
    const std::string out = (Folder() / "unrtf.html").string();
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 1 is the child's standard output, where unrtf writes its HTML; messages on
        // descriptor 2 are discarded.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::string path = ImportPath();
        // The argument array wants non-const pointers, so the path is a local copy that lives
        // until the child has been waited for.
        char* argv[] = {const_cast<char*>("unrtf"), const_cast<char*>("--html"), path.data(),
                        nullptr};
        pid_t pid = 0;
        int status = 0;
        // The tests run in order: waitpid() is reached only if the spawn succeeded, and the status
        // is examined only if the wait returned this child. A child that can't start the program
        // exits with 127, which the last test catches.
        if (posix_spawnp(&pid, "unrtf", &actions, nullptr, argv, environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("unrtf did not run (Debian package unrtf)");
        posix_spawn_file_actions_destroy(&actions);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(ImportPath())));
}

// 5,000 pages of mixed markup with a link, a list and a small table on each.
void BuildExportHypertext() {
    ResetDocument();
    // The page text below refers to table 0, so this table is allocated right after the reset.
    const int32_t table = AllocObjectSlot(tabellaHtml);
    TTableRecord& t = ObjectStore.Table(table);
    t.Status = 2;
    t.Rows = 1;
    t.Columns = 2;
    t.ColumnWidths[0] = t.ColumnWidths[1] = 50;
    const std::string paragraph =
        "<B>Capitolo</B><BR>Il testo di una pagina vera si compone per lo pi\xF9 di frasi: qui una "
        "parola in <B>grassetto</B>, l\xEC una in <I>corsivo</I> e poi altre righe.<BR>\n";
    for (int i = 0; i < ExportPages; ++i) {
        const int32_t p = AppendObjectSlot(testoHtml);
        TPageRecord& page = ObjectStore.Page(p);
        page.Status = 0;
        page.Title.assign("Pagina " + std::to_string(i));
        // Each page links to the next and the last wraps round: page 0 leads to 1, page 4999 to 0.
        std::string text =
            MakeObjectTag(MakeObjectRef(testoHtml, uint32_t((i + 1) % ExportPages))) + "avanti<%>";
        for (int k = 0; k < 8; ++k) text += paragraph;
        // Two cells, a and b, fill the table's one row of two columns.
        text +=
            "<UL><LI>uno<LI>due</UL>" + MakeObjectTag(MakeObjectRef(tabellaHtml, 0)) + "a<TF>b<TE>";
        page.SetStoredText(text + '\0');
    }
}

// The header has to come first, since it yields the context that each page is written with. The
// final brace closes the RTF group, and the flush hands over what is still in the buffer, so it
// must precede closing or reading the output.
void ExportAll(ByteOutput& output) {
    ExportBuffer buffer(output);
    const RtfExportContext context = WriteRtfHeader(buffer, RtfPaperSettings{}, false);
    for (int32_t p = 0; p < ObjectStore.Count(testoHtml); ++p) WriteRtfPage(buffer, p, context);
    buffer.Append("}");
    buffer.Flush();
}

// Besides returning the bytes, the first call leaves the 5,000 pages in the object store, where
// ExportRtf5000Pages finds them. Later calls don't rebuild them, so nothing may reset the document
// in between.
const std::string& ExportedBytes() {
    static const std::string bytes = [] {
        BuildExportHypertext();
        StringOutput out;
        ExportAll(out);
        return out.bytes;
    }();
    return bytes;
}

void ExportRtf5000Pages(benchmark::State& state) {
    // Called before the loop so that building the pages and the first export are not timed.
    const size_t size = ExportedBytes().size();
    const std::string target = (Folder() / "export.rtf").string();
    for (auto _ : state) {
        FileOutput file(target);
        ExportAll(file);
        file.Close();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

// The same bytes written as the export writes them: in blocks of the output buffer.
void PlainWriteSameBytes(benchmark::State& state) {
    const std::string& bytes = ExportedBytes();
    const std::string target = (Folder() / "plain.rtf").string();
    for (auto _ : state) {
        std::FILE* f = std::fopen(target.c_str(), "wb");
        // The last block is cut to what remains: with a threshold of 4, 10 bytes would go out as
        // 4, 4 and 2.
        for (size_t at = 0; at < bytes.size(); at += ExportBuffer::FlushThreshold)
            std::fwrite(bytes.data() + at, 1,
                        std::min(bytes.size() - at, ExportBuffer::FlushThreshold), f);
        if (!f || std::fclose(f) != 0) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// Repeated, and the fastest repetition of each kept: the machine is shared.
BENCHMARK(ImportLargeRtf)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(UnrtfHtml)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(ExportRtf5000Pages)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(PlainWriteSameBytes)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    SetMessageSink(&Quiet);
    ObjectStore.AllocateArrays();
    WriteLargeRtf();
    int rc = tavo::bench::RunWithRatios(
        argc, argv,
        {{"import of 5 MB RTF, ours / unrtf --html", "ImportLargeRtf", "UnrtfHtml",
          "target at most 1"},
         {"export of 5,000 pages, ours / plain writing", "ExportRtf5000Pages",
          "PlainWriteSameBytes", "target at most 3"}});
    // The sizes are read before the folder is deleted. If a filter skipped the export benchmarks,
    // ExportedBytes() does its building here.
    std::printf("Import file %zu bytes; export %zu bytes\n", size_t(fs::file_size(ImportPath())),
                ExportedBytes().size());
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    return rc;
}
