// Printing: 100 pages printed to PDF through the print layout and the printer canvas, as a
// multiple of QTextDocument printing the same texts as HTML to PDF.
#include "convert/ExportJob.h"
#include "convert/forms/PrintJob.h"
#include "convert/forms/print/QtPrinterDevice.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"
#include "platform/Text.h"

#include "RatioReporter.h"

#include <QPrinter>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

using namespace tavo;

namespace {

namespace fs = std::filesystem;

// Prints the same 100 pages to PDF through PrintPages() and through QTextDocument::print(), and
// reports the ratio. BuildPages() fills the object store for the first and returns the HTML for
// the second, before either loop starts. Each pass then makes a new printer and writes its PDF
// again under the same temporary name. main() installs the silent message sink and allocates the
// store's arrays before the benchmarks, and removes both files after them.
constexpr int PrintedPages = 100;

// Answers every message with IDNO and shows nothing, so a run can't stop to wait for a user.
struct QuietSink : MessageSink {
    int Show(MessageKind, const std::string&, const std::string&, bool) override { return IDNO; }
} Quiet;

// Drops the progress reports and never asks to abort, so PrintPages() is not cut short from here.
struct NoGauge : ExportProgress {
    void Progress(int) override {}
    bool AbortRequested() override { return false; }
};

// The process id keeps simultaneous runs apart: process 1234 and "ours.pdf" give
// tavo-bench-print-1234ours.pdf. main() relies on the same name coming back when it deletes the
// files.
std::string PdfPath(const char* name) {
    return (fs::temp_directory_path() / ("tavo-bench-print-" + std::to_string(getpid()) + name))
        .string();
}

// 100 pages of paragraphs with bold, italic, a list and a link, as page markup and as HTML.
std::string BuildPages() {
    // Both benchmarks call this, so the reset keeps the second call from adding another 100 pages
    // to the first.
    ResetDocument();
    std::string html;
    for (int i = 0; i < PrintedPages; ++i) {
        std::string markup, page;
        for (int k = 0; k < 12; ++k) {
            const std::string plain = "Paragrafo " + std::to_string(k) +
                                      ": il testo di una pagina vera si compone per lo pi\xF9 "
                                      "di frasi che riempiono la riga, ";
            markup += plain + "con <B>grassetto</B> e <I>corsivo</I>.<BR>";
            page += plain + "con <b>grassetto</b> e <i>corsivo</i>.<br>";
        }
        markup += "<UL><LI>uno<LI>due</UL><$00000000>copertina<%><BR>";
        page += "<ul><li>uno<li>due</ul><a href=\"#\">copertina</a><br>";
        const int32_t p = AppendObjectSlot(testoHtml);
        ObjectStore.Page(p).Status = 0;
        ObjectStore.Page(p).Title.assign("Pagina " + std::to_string(i));
        ObjectStore.Page(p).SetStoredText(markup + '\0');
        // The page break makes each page's HTML start on a new sheet, like a page of the document.
        html += "<p style=\"page-break-before: always\">" + page + "</p>";
    }
    return html;
}

void Pdf(QPrinter& printer, const std::string& path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
}

void PrintOurs(benchmark::State& state) {
    BuildPages();
    PrintRequest request;
    // Pages are requested by index, 0 to 99, in the order BuildPages() appended them.
    for (int i = 0; i < PrintedPages; ++i) request.Pages.push_back(i);
    request.SavePaper = false;
    request.DocumentPath = "/home/utente/corso.kvx";
    NoGauge gauge;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        // Format and file name must be set before painting on the printer begins.
        Pdf(printer, PdfPath("ours.pdf"));
        QtPrinterDevice device(printer);
        PrintPages(device, request, gauge);
    }
}

void PrintQTextDocument(benchmark::State& state) {
    QTextDocument document;
    // Parsing is done once, outside the timing. The document has no page size of its own, so
    // print() lays it out for the printer's page within the timing.
    document.setHtml(ToQString(BuildPages()));
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        Pdf(printer, PdfPath("qt.pdf"));
        document.print(&printer);
    }
}

// Repeated, and the fastest repetition of each kept: the machine is shared.
BENCHMARK(PrintOurs)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(PrintQTextDocument)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    SetMessageSink(&Quiet);
    ObjectStore.AllocateArrays();
    const int rc =
        tavo::bench::RunWithRatios(argc, argv,
                                   {{"100 pages printed to PDF, ours / QTextDocument", "PrintOurs",
                                     "PrintQTextDocument", "target at most 1"}});
    // With an error code, remove() does not throw when a file is absent, as when a filter left one
    // benchmark out.
    std::error_code ec;
    fs::remove(PdfPath("ours.pdf"), ec);
    fs::remove(PdfPath("qt.pdf"), ec);
    return rc;
}
