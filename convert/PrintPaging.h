// How printed pages are spread over sheets: each sheet has a header band with the page's
// title, pages share sheets when paper is saved, a page longer than a sheet goes on over
// further sheets, and nothing is printed past the printable height.
#pragma once

#include "document/LayoutRecords.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

// The sheet of one print job, in printer units.
struct PrintSheetGeometry {
    int32_t HeaderHeight = 0;    // the header band and the gap before a shared page
    int32_t PrintableHeight = 0; // the page height less two header heights
};

// Whether a sheet leaves room for anything below its header; a job on sheets that do
// not is refused.
bool SheetHasRoom(const PrintSheetGeometry& geometry);

// Where a print job stands between its pages.
struct PrintSheetState {
    int32_t Sheet = 1;      // the number of the sheet being filled
    int32_t UsedHeight = 0; // of that sheet; 0: nothing on it yet
    // A fresh sheet is owed before the next drawing: started only when something is
    // drawn on it, so a job never ends with an empty sheet.
    bool NewSheetPending = false;
};

// Before a page that must start a sheet of its own ("Risparmia carta" off).
void StartNewSheet(PrintSheetState& state);

// One sheet's share of a page.
struct SheetPart {
    bool NewSheet = false; // a fresh sheet is started before it is drawn
    int32_t Sheet = 1;
    bool Shared = false;   // below another page on the sheet: its header has no number
    int32_t HeaderTop = 0; // the header band's top on the sheet
    int32_t Offset = 0;    // subtracted from every laid-out y
    int FirstLine = 0;     // the lines drawn on this sheet
    int LastLine = -1;
    int32_t ClipTop = 0; // nothing is drawn outside these, on the sheet
    int32_t ClipBottom = 0;
};

// The sheets page `lines` takes, from where `state` stands; `state` is left where the
// next page starts. A line that does not fit below the lines before it goes to the next
// sheet; a line taller than a whole sheet is printed once, clipped at the printable
// height. A page that ends below three quarters of the sheet leaves the rest of it
// empty; with `savePaper` the next page then starts a fresh sheet.
std::vector<SheetPart> PlanPageSheets(const TLineTable& lines, const PrintSheetGeometry& geometry,
                                      PrintSheetState& state, bool savePaper);

// The header of a sheet part: "Pag.N  \"title\"(index)  [document]" on a fresh sheet,
// the same without the number and with "qvz* :-)" at its end below another page.
std::string PrintHeaderText(const SheetPart& part, std::string_view title, int32_t page,
                            std::string_view documentPath);

} // namespace tavo
