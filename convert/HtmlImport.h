// The HTML importer: one HTML text becomes the markup of a new page, and the links,
// pictures, tables and form elements it names become objects of the store.
//
// The HTML handled is that of its time: no tree is built, tags are known by their
// names (in either case), and what is not known is dropped.
#pragma once

#include "convert/UrlResolve.h"
#include "document/ObjectRef.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

struct TagRule;

// What an import reaches beyond its text.
struct BrowseContext {
    ResourceFetcher& Fetcher;
    ResourceMapLines& ResourceMap;
    // The objects the load makes, in order of creation, for their release.
    std::vector<ObjectRef>& LoadedObjectList;
};

// Output beyond this mark is dropped a whole string at a time.
constexpr size_t ImportOutputMark = 32385;

// The limits of a table record that the importer keeps its tables within.
constexpr int ImportMaxTableRows = 254;
constexpr int ImportMaxTableColumns = 100;

class HtmlImporter {
public:
    // Imports into page `page`, whose title, colours and background the text sets.
    HtmlImporter(BrowseContext& context, int32_t page);

    // Parses `html` (up to its first NUL) and appends the markup to `output`, which
    // holds what the caller wrote first; open tables are closed and "<BR>" ends it.
    // The markup never grows beyond a page's text. Store errors propagate.
    void ParseHtml(std::string_view html, std::string& output);

private:
    struct OpenTable {
        int32_t table = -1;
        int32_t cellCounter = 0;
        bool full = false; // at its last row: further cells join the last one
    };
    static constexpr size_t FontStackCapacity = 32640;
    static constexpr size_t TableStackCapacity = 2040;

    // The known tags; a static member, so that it may name the handlers.
    static const TagRule KnownTagTable[];
    void HandleTag();
    size_t InputEnd() const { return input_.size(); }
    char At(size_t i) const { return i < input_.size() ? input_[i] : '\0'; }
    size_t Find(char c, size_t from) const;
    // Whether the tag name `name` (upper case) stands whole at `pos`, in either case.
    bool NameAt(size_t pos, std::string_view name) const;

    void EmitMarkup(std::string_view s);
    void CopyHtmlText(size_t from, size_t length);
    void CopyTagUpper();
    void ParseAttributes(size_t tag);
    std::string GetAttribute(std::string_view name) const;
    bool HasAttribute(std::string_view name) const;
    int32_t GetIntAttribute(std::string_view name, int32_t defaultValue) const;
    char ApplyFontSizeValue(std::string_view value);
    int32_t ImportLink(const std::string& address);
    int32_t ImportImage(const std::string& address, const std::string& name);
    void PushFontSize(char size);
    char PopFontSize();
    char PopTwice();
    void List(uint8_t kind, int32_t index);

    // Tag handlers.
    void Anchor();
    void Body();
    void Div();
    void Font();
    void FontEnd();
    void Heading();
    void HeadingEnd();
    void Image();
    void Title();
    void Pre(bool on);

    // Tables and form elements.
    void ImportTableStart();
    void ImportTableRow();
    void ImportTableCell();
    void CloseImportTable();
    void PushImportTable();
    void PopImportTable();
    void EmitAlignDiv();
    void ImportFormStart();
    void ImportInput();
    void ImportTextArea();
    void ImportSelect();
    void AppendOptionText(std::string& options, std::string_view s);

    BrowseContext& context_;
    int32_t page_;
    std::string_view input_;
    size_t tagPos_ = 0;
    size_t nameEnd_ = 0; // just past the current tag's name
    std::string* output_ = nullptr;
    std::vector<char> fontSizes_;
    char currentSize_ = '3';
    bool pre_ = false;
    std::vector<std::string> attributeNames_;
    std::vector<std::string> attributeValues_;
    std::vector<OpenTable> tables_;
    OpenTable table_;
};

} // namespace tavo
