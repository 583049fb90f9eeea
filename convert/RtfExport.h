// The RTF exporter: the header of an RTF file and one page as RTF, plain or as a
// help-source topic with its footnotes and hot spots.
#pragma once

#include "convert/ExportOutput.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tavo {

// The page settings of the export panel, in points (as typed; 0 or less: unreadable).
struct RtfPaperSettings {
    int32_t PaperWidth = 600;  // Epaperw
    int32_t PaperHeight = 850; // Epaperh
    int32_t SideMargin = 50;   // Emargw
    int32_t TopMargin = 50;    // EMargh
};

// What the header leaves for the pages of the file.
struct RtfExportContext {
    bool HelpSource = false; // write help-source topics
    int32_t PaperWidthTwips = 12000;
    int32_t SideMarginTwips = 1000;
    int32_t TopMarginTwips = 1000;
    int32_t DefaultTab = 900;
};

// Writes the header of an RTF file (fonts, colours, the document's title, paper and
// margins) and every pending byte. The context's HelpSource is taken from `helpSource`.
RtfExportContext WriteRtfHeader(ExportBuffer& out, const RtfPaperSettings& paper, bool helpSource);

// Writes page `page` of the store and every pending byte. The file is ended by the
// caller with "}".
void WriteRtfPage(ExportBuffer& out, int32_t page, const RtfExportContext& context);

// The help context string of a page: its title upper-cased through
// MakeHelpContextName, "_ID" and the page index.
std::string HelpContextId(int32_t page);
// Keeps '.', the digits, 'A' to '[' and ']' to 'z'; every other character becomes '_'.
std::string MakeHelpContextName(std::string_view text);
// '\', '{' and '}' become '_' (titles and keywords in footnotes).
std::string EscapeRtfBraces(std::string_view text);
// A plain text (no markup) as RTF text: '\', '{', '|', '}', '~', DEL and bytes above
// 127 as \'hh; control characters dropped.
std::string EscapeRtfText(std::string_view text);

} // namespace tavo
