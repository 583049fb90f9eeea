// Page painting speed: one window of a long page painted character by character at the
// layout's positions, against QTextDocument drawing the same text as HTML, as a ratio.
#include "tests/support/RecordingEditorApplication.h"

#include "document/ObjectStore.h"
#include "document/Records.h"
#include "document/view/PageLoad.h"
#include "document/view/PagePainter.h"
#include "document/view/TKVEdit.h"
#include "platform/Text.h"

#include "RatioReporter.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <string>

namespace {

using namespace tavo;

// Compares drawing one 640x480 window of a long page through PaintPage() with QTextDocument
// drawing the same paragraphs. Both benchmarks prepare and lay out their text before the loop,
// then draw repeatedly into an image of the same size and format. Each pass opens its own
// QPainter, so that cost falls on both sides of the ratio.
constexpr int Width = 640;
constexpr int Height = 480;

// The same paragraphs as page markup and as HTML.
std::pair<std::string, std::string> Paragraphs() {
    std::string markup, html;
    // The two notations differ only in the case of their tags, so both strings end up equally
    // long, just past 30000 bytes.
    for (int i = 0; markup.size() < 30000; ++i) {
        const std::string n = std::to_string(i);
        const std::string plain =
            "Paragrafo " + n + ": testo che scorre per tutta la riga e oltre, ";
        markup += plain + "con <B>grassetto</B> e <I>corsivo</I> e un po' di testo in pi\xF9.<BR>";
        html += plain + "con <b>grassetto</b> e <i>corsivo</i> e un po' di testo in pi\xF9.<br>";
    }
    return {markup, html};
}

void PaintOurs(benchmark::State& state) {
    ObjectStore.AllocateArrays();
    // The function can be entered more than once in a run, so each entry starts from an empty
    // document before adding its page.
    ResetDocument();
    PaintEnabled = 1;
    const int32_t page = AllocObjectSlot(testoHtml);
    ObjectStore.Page(page).Status = 0;
    // A std::string's own terminator is not part of its size, so a zero is appended to be stored
    // with the text.
    ObjectStore.Page(page).SetStoredText(Paragraphs().first + '\0');
    static test::RecordingEditorApplication application;
    // Recording is switched off before the editor exists, which keeps it out of the timed
    // painting.
    application.recording = false;
    TKVEdit editor(application.application);
    TFrameSpec spec;
    spec.Page = page;
    editor.Configure(spec, nullptr, TEditorSetup{}, true);
    editor.SetTuttoCreato(true);
    editor.SetBounds(0, 0, Width, Height);
    QImage image(Width, Height, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        PaintPage(editor, p, QRect(0, 0, Width, Height));
    }
    state.counters["lines"] = editor.Engine().Lines->LastLine + 1;
}

void PaintQTextDocument(benchmark::State& state) {
    QTextDocument doc;
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(13);
    doc.setDefaultFont(font);
    doc.setTextWidth(Width - 40);
    doc.setHtml(ToQString(Paragraphs().second));
    doc.documentLayout()->documentSize(); // laid out before timing
    QImage image(Width, Height, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        // drawContents() draws the text without clearing what is under it, so the window is filled
        // first; otherwise each pass would draw over the previous one.
        p.fillRect(image.rect(), Qt::lightGray);
        doc.drawContents(&p, QRectF(0, 0, Width, Height));
    }
}

BENCHMARK(PaintOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(PaintQTextDocument)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return tavo::bench::RunWithRatios(argc, argv,
                                      {{"one window of a long page, ours / QTextDocument",
                                        "PaintOurs", "PaintQTextDocument", "under 1"}});
}
