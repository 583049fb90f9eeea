// The print command's job.
#include "convert/forms/PrintJob.h"

#include "convert/PrintLayout.h"
#include "convert/forms/PrinterCanvas.h"
#include "convert/forms/PrinterDevice.h"
#include "convert/forms/PrinterSetup.h"
#include "document/ControlMetrics.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"

namespace tavo {

// Prints the requested pages in order through one printer canvas. Measures are taken from the
// printer's own font, then each page is laid out, split into sheet parts and drawn part by part.
// The sheet state lives across pages, which lets a page continue on the sheet of the one before
// when paper is saved.
void PrintPages(PrinterDevice& printer, const PrintRequest& request, ExportProgress& progress) {
    PrinterCanvas job(printer, ProgramSettings.PrintFontSizeTable);
    if (!job.Active()) return ShowInfo(PrinterProblemMessage);
    PrintPaperSetup paper;
    paper.PageWidth = job.PageWidth();
    paper.SideMargin = job.CourierWidth("12");
    paper.ListIndent = job.CourierWidth("1234");
    paper.ImageScale = request.ImageScale;
    paper.Metrics = ControlMetrics;
    const int header = 2 * job.CourierHeight("(_");
    // Two header heights are taken off the sheet: a header of 200 on a sheet of 6000 leaves 5600.
    const PrintSheetGeometry sheet{header, job.PageHeight() - 2 * header};
    if (!SheetHasRoom(sheet))
        return ShowInfo("Il foglio della stampante non lascia spazio per stampare: "
                        "scegli un altro formato con \"Predisponi stampante\".");
    PrintLayoutState layout(job.Fonts(), paper);
    if (!layout.Allocated()) return ShowInfo("Manca memoria!");
    const bool savePaper = request.SavePaper;
    PrintSheetState state;
    size_t done = 0;
    for (int32_t page : request.Pages) {
        if (progress.AbortRequested()) break;
        // The first page needs no call, as nothing has been placed yet.
        if (!savePaper && done > 0) StartNewSheet(state);
        ++done;
        // Counts the page about to be laid out: three pages give 33, 66 and 100.
        progress.Progress(int(done * 100 / request.Pages.size()));
        layout.LayoutPrintPage(page);
        const std::string title = ObjectStore.Page(page).Title.shown();
        for (const SheetPart& part :
             PlanPageSheets(*layout.Engine().Lines, sheet, state, savePaper)) {
            if (part.NewSheet && !job.NewSheet()) {
                ShowInfo(PrinterProblemMessage);
                // The canvas's destructor ends the job on this path.
                return;
            }
            job.ClipTo(part.ClipTop, part.ClipBottom);
            layout.DrawPrintSheet(job.Sheet(), part);
            // Drawn after the part because it lifts the clip; the next ClipTo sets it again.
            job.DrawHeader(part.HeaderTop, header,
                           PrintHeaderText(part, title, page, request.DocumentPath));
        }
        if (printer.Aborted()) break;
    }
    job.End();
}

} // namespace tavo
