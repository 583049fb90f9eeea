// Normalising 5,000 different full pages of mixed markup (out of the cache, as a
// document's pages are), as a multiple of copying the same bytes.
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
// Page `n` starts its pieces at another place and numbers its chapter, so that no
// two pages are alike.
std::string MixedPage(size_t n) {
    static const char* const pieces[] = {
        "<FONT SIZE=4><B>Capitolo ",
        "</B><FONT SIZE=3><BR>\n",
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
    for (size_t i = n;; ++i) {
        std::string piece = pieces[i % std::size(pieces)];
        if (i % std::size(pieces) == 0) piece += std::to_string(n) + "." + std::to_string(i);
        if (s.size() + piece.size() > PageTextMax - 200) return s;
        s += piece;
    }
}

constexpr size_t PageCount = 5000;

// The pages one after the other, each with its terminator, and where each starts.
struct Pages {
    std::vector<char> bytes;
    std::vector<size_t> starts;
    Pages() {
        for (size_t n = 0; n < PageCount; ++n) {
            const std::string page = MixedPage(n);
            starts.push_back(bytes.size());
            bytes.insert(bytes.end(), page.c_str(), page.c_str() + page.size() + 1);
        }
    }
    size_t Size(size_t n) const {
        return (n + 1 < starts.size() ? starts[n + 1] : bytes.size()) - starts[n];
    }
};

Pages& AllPages() {
    static Pages pages;
    return pages;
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
    Pages& pages = AllPages();
    std::vector<char> dest(PageBufferSize);
    for (auto _ : state) {
        for (size_t n = 0; n < PageCount; ++n) {
            uint16_t length =
                NormalizeMarkup(pages.bytes.data() + pages.starts[n], dest.data(), true, false);
            benchmark::DoNotOptimize(length);
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pages.bytes.size()));
}

void MemoryCopy(benchmark::State& state) {
    const Pages& pages = AllPages();
    std::vector<char> dest(PageBufferSize);
    for (auto _ : state) {
        for (size_t n = 0; n < PageCount; ++n) {
            std::memcpy(dest.data(), pages.bytes.data() + pages.starts[n], pages.Size(n));
            benchmark::DoNotOptimize(dest.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pages.bytes.size()));
}

// Repeated, and the fastest repetition of each kept: the machine is shared, and
// the quickest run is the one least disturbed.
BENCHMARK(Normalize)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);
BENCHMARK(MemoryCopy)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);

} // namespace

int main(int argc, char** argv) {
    return tavo::bench::RunWithRatios(argc, argv,
                                      {{"NormalizeMarkup over 5,000 pages / copying them",
                                        "Normalize", "MemoryCopy", "within 20"}});
}
