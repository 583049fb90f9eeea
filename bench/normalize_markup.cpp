// Normalising a full page of mixed markup, as a multiple of a memory copy of that page.
#include "document/NormalizeMarkup.h"
#include "document/ObjectStore.h"
#include "document/PageMarkup.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace tavo;

namespace {

// A page as the editor stores it: paragraphs with styles, font changes,
// alignment, links, pictures, a small table, entities, and the TABs left by
// earlier edits, up to just under the page limit.
const std::string& MixedPage() {
    static const std::string page = [] {
        const char* pieces[] = {
            "<FONT SIZE=4><B>Capitolo</B><FONT SIZE=3><BR>\n",
            "Il testo di una pagina vera si compone per lo pi\xF9 di frasi: qui una parola in "
            "<B>grassetto</B>, l\xEC una in <I>corsivo</I> e un nome di file in <TT>fisso</TT>, "
            "poi altre righe che proseguono senza marcatura fino alla fine del paragrafo.<BR>\n",
            "<CENTER          >Un titolo centrato<BR>\n<DIV ALIGN=LEFT  >",
            "Per saperne di pi\xF9 vedi la <$00000001>pagina seguente<%> oppure il "
            "<$01000000>sito del corso<%>, dove si trovano gli esercizi e le soluzioni.<BR>\n",
            "<FONT COLOR=#FF0000>Attenzione:<FONT COLOR=#000000> citt&agrave; &amp; "
            "perch&eacute; restano entit&agrave; anche dopo la copia.\t\t\t\t<BR>\n",
            "<UL><LI>primo punto dell'elenco<LI>secondo punto<LI>terzo punto</UL>\n",
            "<$05000000> una figura nel testo, seguita da una tabella:<BR>\n",
            "<$08000000>cella uno<TF>cella due<TF>cella tre<TF>cella quattro<TE>\n",
        };
        std::string s;
        for (size_t i = 0; s.size() < PageTextMax - 200; ++i) s += pieces[i % std::size(pieces)];
        return s;
    }();
    return page;
}

void PrepareStore() {
    static bool done = [] {
        ObjectStore.AllocateArrays();
        AllocObjectSlot(immagine);
        TTableRecord& t = ObjectStore.Table(AllocObjectSlot(tabellaHtml));
        t.Status = 2;
        t.Rows = 2;
        t.Columns = 2;
        return true;
    }();
    (void)done;
}

void Normalize(benchmark::State& state) {
    PrepareStore();
    std::string source = MixedPage();
    std::vector<char> dest(PageBufferSize);
    for (auto _ : state) {
        uint16_t n = NormalizeMarkup(source.data(), dest.data(), true, false);
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

void MemoryCopy(benchmark::State& state) {
    std::string source = MixedPage();
    std::vector<char> dest(PageBufferSize);
    for (auto _ : state) {
        std::memcpy(dest.data(), source.data(), source.size() + 1);
        benchmark::DoNotOptimize(dest.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

// Repeated, and the fastest repetition of each kept: the machine is shared, and
// the quickest run is the one least disturbed.
BENCHMARK(Normalize)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(false);
BENCHMARK(MemoryCopy)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(false);

} // namespace

int main(int argc, char** argv) {
    return tavo::bench::RunWithRatios(argc, argv,
                                      {{"NormalizeMarkup over a full page / memory copy",
                                        "Normalize", "MemoryCopy", "target at most 40"}});
}
