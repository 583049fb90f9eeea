// A course's index page lista.html: one entry of three lines per published hypertext.
#include "net/CourseIndex.h"

namespace tavo {
namespace {

bool StartsWith(std::string_view line, std::string_view prefix) {
    return line.substr(0, prefix.size()) == prefix;
}

bool IsMarkOrEnd(std::string_view line) {
    return StartsWith(line, "<!=") || StartsWith(line, "<!/");
}

std::string Line(const IndexLines& lines, size_t i) { return i < lines.size() ? lines[i] : ""; }

} // namespace

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return lower;
}

std::string EntryMarker(std::string_view name) { return "<!=" + std::string(name) + ">"; }

std::string HtmlText(std::string_view text) {
    std::string html;
    for (char c : text) {
        switch (c) {
        case '&': html += "&amp;"; break;
        case '<': html += "&lt;"; break;
        case '>': html += "&gt;"; break;
        default: html += (uint8_t(c) < 32 ? ' ' : c);
        }
    }
    return html;
}

IndexLines EntryLines(std::string_view name, std::string_view writeFolder, std::string_view title,
                      const IndexLines& clientIni) {
    return {EntryMarker(name),
            Line(clientIni, 0) + std::string(writeFolder) + std::string(name) + Line(clientIni, 1),
            HtmlText(title) + Line(clientIni, 2)};
}

std::optional<size_t> FindEntry(const IndexLines& index, std::string_view marker) {
    std::string wanted = LowerAscii(marker);
    for (size_t i = 0; i < index.size(); ++i)
        if (LowerAscii(index[i]) == wanted) return i;
    return std::nullopt;
}

void DeleteEntry(IndexLines& index, size_t marker) {
    size_t end = marker + 1;
    while (end < index.size() && !IsMarkOrEnd(index[end])) ++end;
    index.erase(index.begin() + marker, index.begin() + end);
}

size_t InsertionPoint(const IndexLines& index, std::string_view name) {
    bool first = StartsWith(name, "programm");
    for (size_t i = 0; i < index.size(); ++i)
        if (StartsWith(index[i], "<!/") || (first && StartsWith(index[i], "<!="))) return i;
    return index.empty() ? 0 : index.size() - 1;
}

std::vector<std::string> EntryNames(const IndexLines& index) {
    std::vector<std::string> names;
    for (const std::string& line : index) {
        std::string lower = LowerAscii(line);
        if (StartsWith(lower, "<!/")) break;
        if (!StartsWith(lower, "<!=")) continue;
        size_t close = lower.find('>');
        names.push_back(
            lower.substr(3, close == std::string::npos ? std::string::npos : close - 3));
    }
    return names;
}

} // namespace tavo
