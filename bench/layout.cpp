// Page layout speed: a full page against QTextDocument on the same text as HTML, quoted
// as ratios. A typed character's relayout is measured through the key's real path in
// bench_typing_search.
#include "document/Layout.h"
#include "document/EditorEngine.h"
#include "document/ObjectStore.h"
#include "document/Records.h"
#include "document/view/QtTextMeasurer.h"
#include "platform/Text.h"

#include "RatioReporter.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace tavo;

// Times the editor engine's relayout of one long page against QTextDocument, once with HTML
// parsing and once with layout alone. Sample() builds the text a single time in both notations, so
// both sides lay out the same words. Editor copies the markup into an engine whose box is 640
// pixels wide, while the Qt side gets 640 - 40 = 600 pixels of text. The markup holds a table, so
// PrepareStore() must fill its record before the first layout.
constexpr int PageWidth = 640; // the scroll box's client width; lines of 600 pixels
// Sample() tests this before each block, so the finished markup runs past it by less than one
// block.
constexpr size_t PageBytes = 31500;

// The same page twice: as page markup and as the HTML a browser would be given.
struct SamplePage {
    std::string markup;
    std::string html;
};

const SamplePage& Sample() {
    static const SamplePage page = [] {
        SamplePage p;
        auto both = [&](const std::string& m, const std::string& h) {
            p.markup += m;
            p.html += h;
        };
        const std::string words = "una riga di testo normale che continua abbastanza a lungo ";
        for (int block = 0; p.markup.size() < PageBytes; ++block) {
            both("Paragrafo " + std::to_string(block) + ": ",
                 "Paragrafo " + std::to_string(block) + ": ");
            for (int i = 0; i < 4; ++i) both(words, words);
            both(
                "con <B>grassetto</B>, <I>corsivo</I>, <TT>testo fisso</TT> e &amp; citt&agrave;. ",
                "con <b>grassetto</b>, <i>corsivo</i>, <tt>testo fisso</tt> e &amp; "
                "citt&agrave;. ");
            both("<FONT SIZE=4>Pi\xF9 grande<FONT SIZE=3> e <FONT COLOR=#C00000>rosso"
                 "<FONT COLOR=#000000>.<BR>",
                 "<font size=4>Pi\xF9 grande</font> e <font color=#C00000>rosso</font>.<br>");
            if (block % 3 == 1)
                both("<UL><LI>primo punto<LI>secondo punto della lista</UL>",
                     "<ul><li>primo punto<li>secondo punto della lista</ul>");
            // Page markup ends the centring with a left-aligning tag instead of a closing one;
            // both tags are padded to 18 characters.
            if (block % 4 == 2)
                both("<CENTER          >Riga centrata<DIV ALIGN=LEFT  >",
                     "<center>Riga centrata</center>");
            // Block 10 also meets the two tests above (10 % 3 = 1, 10 % 4 = 2), so it holds a
            // list, a centred line and the table.
            if (block == 10) {
                both("<$08000000>", "<table border=1 cellpadding=3 cellspacing=2 width=100%><tr>");
                for (int cell = 0; cell < 24; ++cell) {
                    const std::string text =
                        "Cella " + std::to_string(cell) + " con un po' di testo";
                    // The last cell has to be tested before the row end, because 23 % 3 is 2 as
                    // well: cell 2 starts a new row, cell 23 closes the table.
                    const bool last = cell == 23;
                    const bool rowEnd = cell % 3 == 2;
                    both(text + (last ? "<TE>" : "<TF>"), "<td>" + text + "</td>" +
                                                              (last     ? "</tr></table>"
                                                               : rowEnd ? "</tr><tr>"
                                                                        : ""));
                }
            }
        }
        return p;
    }();
    return page;
}

// The benchmark library may call a benchmark function several times while it settles the iteration
// count, and each call makes an Editor. The flag keeps later ones from resetting the store and
// allocating a second table.
void PrepareStore() {
    static bool done = false;
    if (done) return;
    done = true;
    ResetDocument();
    ObjectStore.AllocateArrays();
    TTableRecord& table = ObjectStore.Table(AllocObjectSlot(tabellaHtml));
    table.Status = 2;
    // 8 rows of 3 columns take the 24 cells that Sample() writes; the widths below add up to 100.
    table.Rows = 8;
    table.Columns = 3;
    table.ColumnWidths = {};
    table.ColumnWidths[0] = 34;
    table.ColumnWidths[1] = 33;
    table.ColumnWidths[2] = 33;
}

struct Editor {
    QtTextMeasurer measurer{"Times New Roman", "Courier New", DefaultFontSizes, 96};
    EditorEngine engine;

    Editor() {
        PrepareStore();
        engine.Measurer = &measurer;
        engine.ScrollBoxClientWidth = PageWidth;
        engine.ScrollBoxHeight = 400;
        engine.AllocateBuffers();
        engine.AllocateTypingBuffers();
        const std::string& m = Sample().markup;
        // The extra byte is the terminating zero. Raising PageBytes requires a Text buffer that
        // still holds the whole markup.
        std::memcpy(engine.Text, m.c_str(), m.size() + 1);
        Relayout(engine);
    }
};

void FullLayoutOurs(benchmark::State& state) {
    Editor e;
    for (auto _ : state) {
        Relayout(e.engine);
        benchmark::DoNotOptimize(e.engine.Lines->LastLine);
    }
    // LastLine is an index counted from zero, hence the added one.
    state.counters["lines"] = e.engine.Lines->LastLine + 1;
    state.counters["chars"] = e.engine.Lines->TextLength;
}

QFont DocumentFont() {
    QFont font(MapFaceName("Times New Roman"));
    font.setPixelSize(13);
    return font;
}

// HTML parsed and laid out, as a page is when it is shown.
void FullLayoutQTextDocument(benchmark::State& state) {
    const QString html = ToQString(Sample().html);
    for (auto _ : state) {
        // A new document in each pass keeps the parsing inside the timing.
        QTextDocument doc;
        doc.setDefaultFont(DocumentFont());
        doc.setTextWidth(PageWidth - 40);
        doc.setHtml(html);
        // QTextDocument lays out lazily; asking for the size forces the complete layout.
        benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
    }
}

// The parsed document laid out again at another width, without parsing.
void RelayoutQTextDocument(benchmark::State& state) {
    QTextDocument doc;
    doc.setDefaultFont(DocumentFont());
    doc.setHtml(ToQString(Sample().html));
    int width = PageWidth - 40;
    for (auto _ : state) {
        // The width alternates between 601 and 600, so no pass is given the width it already has.
        doc.setTextWidth(width ^= 1);
        benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
    }
}

BENCHMARK(FullLayoutOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(FullLayoutQTextDocument)->Unit(benchmark::kMicrosecond);
BENCHMARK(RelayoutQTextDocument)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return tavo::bench::RunWithRatios(
        argc, argv,
        {{"full page, ours / QTextDocument parse and layout", "FullLayoutOurs",
          "FullLayoutQTextDocument", "under 0.2"},
         {"full page, ours / QTextDocument layout only", "FullLayoutOurs", "RelayoutQTextDocument",
          "for comparison"}});
}
