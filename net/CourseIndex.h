// A course's index page lista.html: one entry of three lines per published hypertext.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

using IndexLines = std::vector<std::string>;

// "<!=" + name + ">": the first line of an entry.
std::string EntryMarker(std::string_view name);

// The three lines of an entry: the marker; client.ini line 0 + write folder + name + line 1;
// the title + client.ini line 2. The title is written as HTML text, so it can neither
// begin a line of its own nor read as a marker.
IndexLines EntryLines(std::string_view name, std::string_view writeFolder, std::string_view title,
                      const IndexLines& clientIni);

// The first line that, lower-cased, equals the (lower-cased) marker.
std::optional<size_t> FindEntry(const IndexLines& index, std::string_view marker);
// Removes the entry at `marker`: through the line before the next "<!=" or "<!/" line,
// or through the last line.
void DeleteEntry(IndexLines& index, size_t marker);
// Where a new entry goes: before the first "<!/" line; for a name beginning "programm"
// before the first "<!=" or "<!/" line; else before the last line.
size_t InsertionPoint(const IndexLines& index, std::string_view name);

// The names of the entries in order, lower-cased, up to the end mark.
std::vector<std::string> EntryNames(const IndexLines& index);

// Lower case as the index compares it: the letters A-Z only.
std::string LowerAscii(std::string_view text);

// Text as HTML: &, < and > as entities, control characters as blanks.
std::string HtmlText(std::string_view text);

} // namespace tavo
