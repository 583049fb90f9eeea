// The plain-text exporter: one page of the hypertext as text lines.
#pragma once

#include "convert/ExportOutput.h"

#include <cstdint>
#include <string_view>

namespace tavo {

enum class TextExportKind {
    PlainText,     // "ASCII": the text's own line feeds end lines, lists are indented
    ParagraphText, // "ASCII con CR-LF solo a fine paragrafo": lines end only at markup breaks
};

// Writes page `page` of the store: its title line, a rule of '=', its stored text
// with the markup turned into line breaks, "o " items and rules, and an empty line.
// Every byte is written to the output before it returns.
void WriteTextPage(ExportBuffer& out, int32_t page, TextExportKind kind);

// The same for a stored text (up to `text`'s size; it must end in NUL) with its title.
void WriteTextPage(ExportBuffer& out, std::string_view title, int32_t page, std::string_view text,
                   TextExportKind kind);

} // namespace tavo
