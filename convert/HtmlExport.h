// The HTML exporter: every page becomes an HTML file of its own in one folder, links
// between pages become links between the files, and the files of pictures and file
// links are copied beside them.
#pragma once

#include "convert/ExportOutput.h"
#include "document/CommonServices.h"
#include "document/ObjectRef.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

// "index.htm" for the document's cover page, else the page index as eight upper-case
// hexadecimal digits and ".htm" (page 10: "0000000A.htm").
std::string HtmlPageFileName(int32_t page);
// Six upper-case hexadecimal digits, red, green, blue.
std::string FormatHtmlColor(ColorRef color);
// A text as the value of a quoted attribute: '"', '<', '>' and a '&' that starts no
// entity are written as entities, so the value cannot end its attribute or its tag;
// entities the author wrote stay as they are.
std::string HtmlAttributeText(std::string_view text);

// The cell attributes of the tables being written: five values a cell, pushed last
// cell first so that pops deliver the first cell first.
class CellAttributeStack {
public:
    static constexpr size_t Capacity = 16320;
    void Clear() { values_.clear(); }
    void Push(int32_t value) {
        if (values_.size() < Capacity) values_.push_back(value);
    }
    int32_t Pop() {
        if (values_.empty()) return -1;
        const int32_t v = values_.back();
        values_.pop_back();
        return v;
    }
    size_t Size() const { return values_.size(); }

private:
    std::vector<int32_t> values_;
};

// One HTML export into `destinationFolder` (ending with a separator). It remembers
// the files it copied, so each file is copied once, and two different files that
// carry the same name, or a file named like a page file, never overwrite each other.
class HtmlExporter {
public:
    explicit HtmlExporter(std::string destinationFolder);

    // Writes page `page` into its file (HtmlPageFileName) in the folder. A file that
    // cannot be made or written is an ExportWriteError.
    void WriteHtmlPage(int32_t page);
    // The same into `out`; every byte is written before it returns.
    void WriteHtmlPage(ExportBuffer& out, int32_t page);

    // The name the object's file has in the folder, copied there on first use (empty:
    // the object names no file that can be placed there).
    std::string ExportedFileName(uint8_t kind, int32_t index);

    const std::string& DestinationFolder() const { return folder_; }

private:
    std::string folder_;
    CellAttributeStack cells_;
    std::map<std::string, std::string> nameOfSource_; // source path -> name in the folder
    std::map<std::string, std::string> sourceOfName_; // lower-cased name -> source path
};

} // namespace tavo
