// Typing and searching speed, quoted as ratios: one typed character on a full page
// (insertion, relayout of its paragraph, repaint of its lines) against a full relayout
// of the page, and a search for a missing word through 5,000 pages against grep's
// search of the same texts in one file.
#include "tests/support/RecordingEditorApplication.h"

#include "document/EditorEngine.h"
#include "document/EditorInput.h"
#include "document/Layout.h"
#include "document/ObjectStore.h"
#include "document/PageSearch.h"
#include "document/ProgramSettings.h"
#include "document/Records.h"
#include "document/view/PageLoad.h"
#include "document/view/PagePainter.h"
#include "document/view/TKVEdit.h"

#include "RatioReporter.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace tavo;
namespace fs = std::filesystem;

constexpr size_t PageBytes = 30000;
constexpr int SearchPages = 5000;
const char* const MissingWord = "ornitorinco";

std::string FullPage() {
    std::string page;
    const std::string words = "una riga di testo normale che continua abbastanza a lungo ";
    for (int block = 0; page.size() < PageBytes; ++block) {
        page += "Paragrafo " + std::to_string(block) + ": ";
        for (int i = 0; i < 4; ++i) page += words;
        page += "con <B>grassetto</B>, <I>corsivo</I> e &amp; citt&agrave;.<BR>";
        if (block % 3 == 1) page += "<UL><LI>primo punto<LI>secondo punto della lista</UL>";
    }
    return page;
}

// A shown editor holding the full page, in writing mode.
struct TypingEditor {
    // The application around the editor answers nothing and writes nothing down.
    test::RecordingEditorApplication application;
    TKVEdit editor{application.application};
    std::vector<char> text;
    std::vector<int16_t> xpos;
    TLineTable lines;
    TCaretRecord caret;

    TypingEditor() {
        application.recording = false;
        TEditorSetup setup;
        setup.Mode = ModeEditor;
        setup.Editing = 1;
        TFrameSpec spec;
        editor.Configure(spec, nullptr, setup, false);
        editor.SetPageText(FullPage());
        editor.SetTuttoCreato(true);
        PaintEnabled = 1;
        editor.SetBounds(0, 0, 680, 480);
        editor.show();
        QApplication::processEvents();
        EditorEngine& e = editor.Engine();
        e.AllocateTypingBuffers();
        // A running line in the middle of the page, a few characters into it.
        int line = e.Lines->LastLine / 2;
        while (line < e.Lines->LastLine &&
               std::strncmp(e.Text + e.Lines->Lines[line].FirstChar + 1, "una", 3) != 0)
            ++line;
        const int16_t at = static_cast<int16_t>(e.Lines->Lines[line].FirstChar + 6);
        caret = {at, at, static_cast<int16_t>(line), static_cast<int16_t>(line)};
        Save();
    }
    void Save() {
        const EditorEngine& e = editor.Engine();
        text.assign(e.Text, e.Text + TextBufferSize);
        xpos.assign(e.XPos, e.XPos + XPosArraySize);
        lines = *e.Lines;
    }
    // Back to the page as it was before the character went in.
    void Restore() {
        EditorEngine& e = editor.Engine();
        std::memcpy(e.Text, text.data(), text.size());
        std::memcpy(e.XPos, xpos.data(), xpos.size() * sizeof(int16_t));
        *e.Lines = lines;
        e.CaretState = caret;
    }
};

TypingEditor& Typing() {
    static TypingEditor* editor = new TypingEditor;
    return *editor;
}

void TypedCharacter(benchmark::State& state) {
    TypingEditor& t = Typing();
    EditorEngine& e = t.editor.Engine();
    // 1: the changed lines are drawn at once; 0: their rectangle is only invalidated.
    ProgramSettings.FastRedraw = state.range(0) != 0;
    int grown = 0;
    int full = 0;
    for (auto _ : state) {
        state.PauseTiming();
        t.Restore();
        QApplication::processEvents();
        const char* before = e.Text;
        state.ResumeTiming();
        HandleKeyPress(e, 'x');
        grown += e.Lines->TextLength - t.lines.TextLength;
        // A full layout writes into the other buffer.
        if (e.Text != before) {
            ++full;
            t.Save();
        }
    }
    state.counters["full"] = full;
    state.counters["chars"] = t.lines.TextLength;
    state.counters["lines"] = t.lines.LastLine + 1;
    state.counters["grown"] = static_cast<double>(grown) / static_cast<double>(state.iterations());
}

void RepaintLine(benchmark::State& state) {
    TypingEditor& t = Typing();
    EditorEngine& e = t.editor.Engine();
    const TLineRecord& r = e.Lines->Lines[t.caret.CaretLine];
    for (auto _ : state) t.editor.PaintBox()->repaint(QRect(0, r.Top, 680, r.Bottom - r.Top));
    state.counters["scroll"] = t.editor.VerticalScrollPosition();
    state.counters["widgets"] = static_cast<double>(t.editor.findChildren<QWidget*>().size());
    state.counters["top"] = r.Top;
}

void PaintLineOnImage(benchmark::State& state) {
    TypingEditor& t = Typing();
    EditorEngine& e = t.editor.Engine();
    const TLineRecord& r = e.Lines->Lines[t.caret.CaretLine];
    t.editor.SetVerticalScrollPosition(r.Top - 100);
    QImage image(680, 480, QImage::Format_RGB32);
    const QRect area(0, r.Top, 680, r.Bottom - r.Top);
    for (auto _ : state) {
        QPainter p(&image);
        p.translate(0, -(r.Top - 100));
        p.setClipRect(area);
        PaintPage(t.editor, p, area);
    }
}

void PauseOnly(benchmark::State& state) {
    TypingEditor& t = Typing();
    for (auto _ : state) {
        state.PauseTiming();
        t.Restore();
        state.ResumeTiming();
    }
}

void FullRelayout(benchmark::State& state) {
    TypingEditor& t = Typing();
    EditorEngine& e = t.editor.Engine();
    for (auto _ : state) {
        Relayout(e);
        benchmark::DoNotOptimize(e.Lines->LastLine);
    }
    t.Restore();
}

// The 5,000 pages in the store, and the same texts in one file (a line each) for grep.
struct SearchFixture {
    fs::path file;
    fs::path empty;
    SearchFixture() {
        ResetDocument();
        ObjectStore.AllocateArrays();
        const fs::path base =
            fs::temp_directory_path() / ("tavo_search_bench_" + std::to_string(getpid()));
        file = base.string() + ".txt";
        empty = base.string() + "_empty.txt";
        std::ofstream all(file, std::ios::binary);
        std::ofstream(empty, std::ios::binary).flush();
        const std::string body =
            "<B>Pagina</B> con un testo di prova che parla di animali: il gatto, il cane, "
            "<$00000001>la volpe<%> e la lepre.<BR><UL><LI>primo<LI>secondo</UL>";
        for (int p = 0; p < SearchPages; ++p) {
            std::string text;
            while (text.size() < 1800) text += body;
            text += std::to_string(p);
            TPageRecord& page = ObjectStore.Page(AllocObjectSlot(testoHtml));
            page.Status = 0;
            page.SetStoredText(text + '\0');
            all << text << '\n';
        }
        SearchText.assign(MissingWord);
    }
    ~SearchFixture() {
        std::error_code ec;
        fs::remove(file, ec);
        fs::remove(empty, ec);
    }
};

SearchFixture& Search() {
    static SearchFixture fixture;
    return fixture;
}

void SearchAllPagesOurs(benchmark::State& state) {
    Search();
    for (auto _ : state) {
        const PageMatch m = SearchFollowingPages(-1);
        benchmark::DoNotOptimize(m.found);
    }
}

// grep started on one file, its output thrown away; the exit code is its count's verdict.
int RunGrep(const fs::path& file) {
    static const char* const program = "grep";
    const std::string path = file.string();
    char* const argv[] = {const_cast<char*>(program),
                          const_cast<char*>("-c"),
                          const_cast<char*>("-i"),
                          const_cast<char*>("-F"),
                          const_cast<char*>(MissingWord),
                          const_cast<char*>(path.c_str()),
                          nullptr};
    char locale[] = "LC_ALL=C";
    char* const env[] = {locale, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawnp(&pid, program, &actions, nullptr, argv, env) == 0) waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return status;
}

// The same texts in one file; the start of grep alone (an empty file) is timed
// too and taken off, leaving grep's own search.
void SearchOneFileGrep(benchmark::State& state) {
    const SearchFixture& f = Search();
    const fs::path& file = state.range(0) ? f.file : f.empty;
    for (auto _ : state) benchmark::DoNotOptimize(RunGrep(file));
}

// The typing figures are a few microseconds against a few hundred on a shared machine:
// both sides are repeated, and the reporter keeps the fastest of each.
BENCHMARK(TypedCharacter)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(RepaintLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(PaintLineOnImage)->Unit(benchmark::kMicrosecond);
BENCHMARK(PauseOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(FullRelayout)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(SearchAllPagesOurs)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(SearchOneFileGrep)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    return tavo::bench::RunWithRatios(
        argc, argv,
        {// The restoring between characters is timed alone and taken off.
         {"typed character, drawn at once / full relayout", "TypedCharacter/1", "FullRelayout",
          "under 0.03", "PauseOnly"},
         {"typed character, invalidated / full relayout", "TypedCharacter/0", "FullRelayout",
          "for comparison", "PauseOnly"},
         {"one line repainted / full relayout", "RepaintLine", "FullRelayout", "for comparison"},
         {"one line's page painting alone / full relayout", "PaintLineOnImage", "FullRelayout",
          "for comparison"},
         {"missing word in 5,000 pages / grep's search of one file", "SearchAllPagesOurs",
          "SearchOneFileGrep/1", "within 1", "", "SearchOneFileGrep/0"}});
}
