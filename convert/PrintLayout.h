// A page laid out for paper and drawn on a sheet: the editor's layout engine pointed at the
// printer's fonts and the print object host, with the rules of paper (colours masked, FONT
// COLOR ignored, the printer's margins and list indent, columns without a shared
// remainder), and the drawing of its table frames, lines, bullets, rules and pictures on a
// canvas, one sheet's lines at a time.
#pragma once

#include "convert/PrintObjects.h"
#include "convert/PrintPaging.h"
#include "document/Canvas.h"
#include "document/EditorEngine.h"
#include "document/ProgramSettings.h"

#include <cstdint>

namespace tavo {

class TextMeasurer;

// Every colour taken for printed text is masked so: light colours print dark.
constexpr uint32_t PaperColorMask = 0x3F3F3F;
// The printer's point sizes: the screen's at the text scale (percent).
FontSizes PrintFontSizes(const FontSizes& screen, int textScale);

// The printer's side of one print command, in printer units.
struct PrintPaperSetup {
    int PageWidth = 0;
    int SideMargin = 100; // the width of "12" in the printer's Courier New 10
    int ListIndent = 100; // the width of "1234"
    int32_t ImageScale = 300;
    TControlMetrics Metrics;
};

// The layout state of one print command (its buffers made once, used for every page).
class PrintLayoutState {
public:
    // `fonts` measures with the printer's fonts at the print sizes; it outlives the state.
    PrintLayoutState(TextMeasurer& fonts, const PrintPaperSetup& paper);
    // False when the buffers could not be had ("Manca memoria!").
    bool Allocated() const { return allocated_; }

    // Lays page `page` out through the normalising copy, at most 999 lines.
    void LayoutPrintPage(int32_t page);
    const EditorEngine& Engine() const { return engine_; }

    // Draws the lines and table frames of `part` on `canvas`, `part.Offset` above the
    // sheet; the font state runs on from the page's first line.
    void DrawPrintSheet(Canvas& canvas, const SheetPart& part);

private:
    EditorEngine engine_;
    PrintObjectHost host_;
    bool allocated_ = false;
};

// A frame in the printed style: from the bottom left up and across the top in black, then,
// for a positive border, down the right and back along the bottom in grey. Nothing for a
// border of 0.
void DrawPrintBox(Canvas& canvas, int left, int top, int right, int bottom, int border);

} // namespace tavo
