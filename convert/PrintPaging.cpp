// The paging of printed pages.
#include "convert/PrintPaging.h"

#include <algorithm>

namespace tavo {

// Splits a laid-out page into sheet parts, with PrintSheetState carrying the sheet number and used
// height from page to page. SheetHasRoom belongs before planning: without room below the header no
// line could fit. PlanPageSheets then fills sheet after sheet, giving each part the offset and
// clip its drawing needs, and PrintHeaderText labels a part.
bool SheetHasRoom(const PrintSheetGeometry& geometry) {
    return geometry.PrintableHeight > 0 && geometry.PrintableHeight > geometry.HeaderHeight;
}

void StartNewSheet(PrintSheetState& state) {
    ++state.Sheet;
    state.UsedHeight = 0;
    state.NewSheetPending = true;
}

std::vector<SheetPart> PlanPageSheets(const TLineTable& lines, const PrintSheetGeometry& geometry,
                                      PrintSheetState& state, bool savePaper) {
    std::vector<SheetPart> parts;
    const int32_t h = geometry.HeaderHeight;
    const int32_t printable = geometry.PrintableHeight;
    const int last = std::min<int>(lines.LastLine, MaxLayoutLines - 1);
    int first = 0;
    for (;;) {
        SheetPart part;
        part.NewSheet = state.NewSheetPending;
        state.NewSheetPending = false;
        part.Sheet = state.Sheet;
        part.Shared = state.UsedHeight != 0;
        // Below another page: a gap of two header heights, then this page's header.
        part.HeaderTop = part.Shared ? state.UsedHeight + 2 * h : 0;
        const int32_t contentTop = part.HeaderTop + h;
        // Moves the part's first line to just below the header: with its Top at 5000 and
        // contentTop at 100, Offset is 4900 and the line lands at 100.
        part.Offset = (first == 0 ? 0 : lines.Lines[size_t(first)].Top) - contentTop;
        part.ClipTop = contentTop;
        part.ClipBottom = printable;
        int next = first;
        while (next <= last && lines.Lines[size_t(next)].Bottom - part.Offset <= printable) ++next;
        if (next == first && next <= last) {
            if (part.Shared) {
                // Not even its first line fits below the other page: a sheet of its own.
                StartNewSheet(state);
                // Tried again with UsedHeight 0, so the part is no longer shared and this branch
                // cannot repeat.
                continue;
            }
            next = first + 1; // taller than a whole sheet: printed once, clipped
        }
        // An empty page arrives here with next at 0: its part has LastLine -1 and carries just a
        // header.
        part.FirstLine = first;
        part.LastLine = next - 1;
        int32_t bottom = contentTop;
        for (int i = first; i < next; ++i)
            bottom = std::max(bottom, lines.Lines[size_t(i)].Bottom - part.Offset);
        parts.push_back(part);
        first = next;
        if (first > last) {
            state.UsedHeight = std::min(bottom, printable);
            break;
        }
        StartNewSheet(state);
    }
    // With a printable height of 3000, more than 2250 used counts as full.
    if (state.UsedHeight > printable * 3 / 4) {
        state.UsedHeight = 0;
        if (savePaper) StartNewSheet(state);
    }
    return parts;
}

std::string PrintHeaderText(const SheetPart& part, std::string_view title, int32_t page,
                            std::string_view documentPath) {
    std::string text = part.Shared ? std::string() : "Pag." + std::to_string(part.Sheet);
    text += "  \"";
    text += title;
    text += "\"(" + std::to_string(page) + ")  [";
    text += documentPath;
    text += "]";
    if (part.Shared) text += std::string(13 + 47, ' ') + "qvz* :-)";
    return text;
}

} // namespace tavo
