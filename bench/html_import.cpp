// Importing a 30 KB web page with tables and a form (no pictures) into a page and its
// objects, as a multiple of libxml2's HTML parser building its tree from the same bytes.
#include "convert/WebPageLoader.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <libxml/HTMLparser.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace tavo;

namespace {

// A page of the late 1990s: headings, fonts, entities, links, a timetable table per
// section with a nested table, and a form at the end, up to some 30 KB.
const std::string& Page() {
    static const std::string page = [] {
        std::string s = "<HTML><HEAD><TITLE>Orario delle lezioni</TITLE></HEAD>\r\n"
                        "<BODY BGCOLOR=\"#FFFFF0\" TEXT=\"#000000\" LINK=\"#0000CC\">\r\n";
        // The size is tested only between sections, so the text ends on a whole section and passes
        // 28,000 by less than one; the form is added after that.
        for (int section = 0; s.size() < 28000; ++section) {
            const std::string n = std::to_string(section);
            s += "<CENTER><H2>Sezione " + n +
                 "</H2></CENTER>\r\n<FONT SIZE=+1>Le lezioni della "
                 "sezione " +
                 n +
                 "</FONT> si tengono nell'aula <B>magna</B> &amp; nel "
                 "laboratorio; per le <I>novit&agrave;</I> vedi la <A HREF=\"avvisi" +
                 n + ".htm\">pagina degli avvisi</A>.<P>\r\n";
            s += "<TABLE BORDER=1 WIDTH=\"90%\" CELLPADDING=3>\r\n<TR><TH WIDTH=\"20%\">Ora</TH>"
                 "<TH WIDTH=\"40%\">Luned&igrave;</TH><TH "
                 "WIDTH=\"40%\">Marted&igrave;</TH></TR>\r\n";
            for (int row = 0; row < 6; ++row) {
                // The hours run from 8 to 13 and also number the links: row 0 gives 8:00 and
                // c8.htm.
                const std::string h = std::to_string(8 + row);
                s += "<TR><TD ALIGN=CENTER>" + h +
                     ":00</TD><TD ALIGN=LEFT>Storia, prof. Rossi"
                     "</TD><TD ALIGN=LEFT><A HREF=\"http://www.scuola.it/corsi/c" +
                     h + ".htm\">Matematica</A></TD></TR>\r\n";
            }
            // A table inside a cell spanning two columns, and list items with no closing tag, give
            // both parsers nesting and implied ends to deal with.
            s += "<TR><TD>Note</TD><TD COLSPAN=2><TABLE BORDER=0><TR><TD>a</TD><TD>b</TD></TR>"
                 "</TABLE></TD></TR>\r\n</TABLE>\r\n<UL><LI>Primo avviso<LI>Secondo avviso</UL>"
                 "<HR>\r\n";
        }
        s += "<FORM METHOD=POST ACTION=\"/cgi-bin/iscrivi\">Nome: <INPUT TYPE=TEXT NAME=nome "
             "SIZE=30> <SELECT NAME=corso><OPTION SELECTED>Storia<OPTION>Arte<OPTION>Musica"
             "</SELECT><TEXTAREA NAME=note COLS=40 ROWS=4>Scrivi qui</TEXTAREA>"
             "<INPUT TYPE=CHECKBOX NAME=n CHECKED> <INPUT TYPE=SUBMIT VALUE=Invia></FORM>\r\n"
             "</BODY></HTML>\r\n";
        return s;
    }();
    return page;
}

// Answers 0 to every request without touching a network, so no waiting gets into the import time.
struct NoNetwork : ResourceFetcher {
    int Get(const std::string&, uint16_t, std::string_view, const std::string&, bool) override {
        return 0;
    }
};

void ImportPage(benchmark::State& state) {
    // Static, because the library enters this function several times, to find the iteration count
    // and for the repetitions, while the arrays are to be allocated once.
    static bool ready = ObjectStore.AllocateArrays();
    if (!ready) return state.SkipWithError("no store");
    // Each entry starts from a reset document, so a repetition doesn't build on what an earlier
    // one left.
    ResetDocument();
    NoNetwork fetcher;
    ResourceMapLines resources;
    std::vector<ObjectRef> loaded;
    BrowseContext context{fetcher, resources, loaded};
    const std::string& html = Page();
    for (auto _ : state) {
        const int32_t page = LoadBrowsePage(context, "file:///bench/orario.htm", &html);
        if (page < 0) return state.SkipWithError("import failed");
        // Released inside the timed loop, so that objects don't pile up between iterations.
        // LibXml2Tree frees its tree in the loop too, so both figures cover building and taking
        // down.
        ReleaseBrowseObjects(loaded);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(html.size()));
}

void LibXml2Tree(benchmark::State& state) {
    const std::string& html = Page();
    for (auto _ : state) {
        // The flags silence messages, whose printing would be timed, and forbid network access.
        htmlDocPtr doc =
            htmlReadMemory(html.data(), int(html.size()), "orario.htm", "windows-1252",
                           HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
        if (!doc) return state.SkipWithError("libxml2 failed");
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(html.size()));
}

// Repeated, and the fastest repetition of each kept: the machine is shared.
BENCHMARK(ImportPage)->Unit(benchmark::kMicrosecond)->Repetitions(5);
// Both benchmarks need the same unit, because the reporter divides the times as each benchmark
// states them: 2 milliseconds over 1000 microseconds would come out as 0.002, not 2.
BENCHMARK(LibXml2Tree)->Unit(benchmark::kMicrosecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    // The parser is set up before any timing starts, and cleaned up only after the last parse.
    xmlInitParser();
    int rc = tavo::bench::RunWithRatios(
        argc, argv,
        {{"web page import / libxml2 HTML tree", "ImportPage", "LibXml2Tree", "target at most 1"}});
    std::printf("Page of %zu bytes\n", Page().size());
    xmlCleanupParser();
    return rc;
}
