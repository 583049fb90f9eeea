// The HTML exporter.
#include "convert/HtmlExport.h"

#include "document/DocumentHeader.h"
#include "document/NormalizeMarkup.h"
#include "document/ObjectStore.h"
#include "document/OptionList.h"
#include "platform/core/Paths.h"
#include "platform/core/TextCase.h"

#include <algorithm>
#include <cctype>

namespace tavo {

namespace {

// Turns one page record into HTML: the markup is normalized, then walked from tag to tag, with
// plain text copied through and object tags replaced by the links, pictures, tables and form parts
// the object store describes. Table cells go through a shared stack: a table start pushes the
// attributes of its cells and later cell tags pop them, so both sides must agree on the order.
// File names are settled by the exporter, which copies a linked file on first use and hands out
// the same name afterwards, across pages.
constexpr const char* AlignNameTable[] = {"LEFT", "RIGHT", "CENTER", "TOP", "MIDDLE", "BOTTOM"};

std::string_view AlignName(int32_t index) {
    // A value outside 0 to 5 gives an empty name instead of a read past the table.
    return index >= 0 && index < 6 ? AlignNameTable[index] : std::string_view();
}

// Markers of a cell's attributes on the stack: the last cell of its row, or another.
constexpr int32_t LastCellOfRow = 33;
// Popped markers are compared with LastCellOfRow alone; another value keeps the row open.
constexpr int32_t OtherCell = 11;

// "&name;" or "&#digits;" (or "&#xhex;") starts at `at`.
bool StartsEntity(std::string_view text, size_t at) {
    size_t i = at + 1;
    if (i < text.size() && text[i] == '#') {
        ++i;
        const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        if (hex) ++i;
        const size_t digits = i;
        while (i < text.size() && (hex ? std::isxdigit(static_cast<unsigned char>(text[i]))
                                       : std::isdigit(static_cast<unsigned char>(text[i]))))
            ++i;
        // At least one digit and the semicolon are required: after the ampersand #39; passes,
        // while #; and #x; do not.
        return i > digits && i < text.size() && text[i] == ';';
    }
    const size_t name = i;
    while (i < text.size() && std::isalnum(static_cast<unsigned char>(text[i]))) ++i;
    // The first character must be a letter, so frac12; after the ampersand is an entity and 2; is
    // not.
    return i > name && std::isalpha(static_cast<unsigned char>(text[name])) && i < text.size() &&
           text[i] == ';';
}

bool IsHexDigits(std::string_view s) {
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    // An empty string passes too; the caller has already fixed the length at eight.
    return true;
}

// Names the export writes pages under, which no copied file may take.
bool IsPageFileName(std::string_view lowerName) {
    if (lowerName == "index.htm") return true;
    // The name must already be in lower case. Eight hex digits and the extension make 12
    // characters: 0000002a.htm is reserved, report.htm is not.
    return lowerName.size() == 12 && lowerName.substr(8) == ".htm" &&
           IsHexDigits(lowerName.substr(0, 8));
}

std::string Decimal(int64_t v) { return std::to_string(v); }

// Writes one page. The positions passed between its methods index text_, the page's normalized
// markup, and pre_ tells whether the walk is inside PRE. The cell stack belongs to the exporter
// and outlives the writer.
class HtmlPageWriter {
public:
    HtmlPageWriter(ExportBuffer& out, HtmlExporter& exporter, CellAttributeStack& cells)
        : out_(out), exporter_(exporter), cells_(cells) {}

    void Page(int32_t page) {
        // Drops cells left over from a page with fewer cell tags than table cells, which would
        // otherwise be popped as cells of this page.
        cells_.Clear();
        const TPageRecord record = ObjectStore.Page(page); // a copy, as the walk may reach it
        Write("<HTML><HEAD><TITLE>");
        Write(HtmlAttributeText(record.Title.shown()));
        Write("\r\n</TITLE></HEAD>\r\n<BODY ");
        // A negative index means no background picture; 0 is a valid one.
        if (record.Background >= 0) {
            Write("BACKGROUND");
            WriteTarget(MakeObjectRef(immagine, uint32_t(record.Background)));
        }
        Write(" TEXT=#" + FormatHtmlColor(ColorRef(record.TextColor)));
        Write(" LINK=#" + FormatHtmlColor(ColorRef(record.LinkColor)));
        Write(" VLINK=#" + FormatHtmlColor(ColorRef(record.VisitedColor)));
        Write(" BGCOLOR=#" + FormatHtmlColor(ColorRef(record.BackColor)) + " >\r\n");

        std::string source = record.Markup();
        text_ = NormalizeMarkup(source, true, false);
        pre_ = false;
        size_t pos = 0;
        for (;;) {
            const size_t open = text_.find('<', pos);
            if (open == std::string::npos) break;
            WriteTextRun(std::string_view(text_).substr(pos, open - pos));
            // The walk resumes where the handler stopped: after the tag, or after the end of a
            // link whose text was written along with it.
            pos = HandleTag(open);
        }
        WriteTextRun(std::string_view(text_).substr(pos));
        Write("\r\n</BODY></HTML>\r\n");
        // Leaves nothing pending, so the caller can close the file as soon as this returns.
        out_.Flush();
    }

private:
    void Write(std::string_view s) { out_.Append(s); }

    // Line feeds become CR LF; other control characters (the TABs of removed tags)
    // are dropped; entities stay as written.
    void WriteTextRun(std::string_view run) {
        size_t start = 0;
        for (size_t i = 0; i < run.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(run[i]);
            // Bytes from 32 up and CR stay in the current run, which goes out in one piece. A TAB
            // between a and b ends the run, and the output is ab.
            if (c >= 32 || c == '\r') continue;
            if (i > start) Write(run.substr(start, i - start));
            if (c == '\n') Write("\r\n");
            start = i + 1;
        }
        if (start < run.size()) Write(run.substr(start));
    }

    size_t TagEnd(size_t open) const {
        const size_t close = text_.find('>', open);
        // An unclosed tag extends to the end of the text, so the walk still finishes.
        return close == std::string::npos ? text_.size() : close + 1;
    }
    void CopyTag(size_t open) { Write(std::string_view(text_).substr(open, TagEnd(open) - open)); }
    // Past the end this gives a zero byte, so looking ahead after a final opening bracket needs no
    // check of its own.
    char At(size_t i) const { return i < text_.size() ? text_[i] : '\0'; }

    // The tag at `open`; returns where the walk goes on.
    size_t HandleTag(size_t open) {
        const char first = At(open + 1);
        switch (first) {
        case '$': return ObjectTag(open);
        case '/':
            CopyTag(open);
            if (At(open + 2) == 'P') pre_ = false;
            break;
        case 'B':
            // The letter after B decides: BR tags become a plain BR and other B tags a plain B,
            // without their attributes.
            if (At(open + 2) == 'R') {
                if (!pre_) Write("<BR>"); // inside PRE the line feed after it breaks the line
            } else {
                Write("<B>");
            }
            break;
        case 'P':
            // Other tags starting with P write nothing.
            if (text_.compare(open, 4, "<PRE") == 0) {
                CopyTag(open);
                pre_ = true;
            }
            break;
        case 'T':
            // Cell tags get their attributes from the stack that TableStart filled. T tags not
            // listed here write nothing.
            switch (At(open + 2)) {
            case 'F':
            case 'Z': NextCell(); break;
            case 'E':
                // Takes off the marker of the last cell, which no cell change follows to pop it.
                cells_.Pop();
                Write("\r\n</TD></TR></TABLE>\r\n");
                break;
            case 'T': CopyTag(open); break;
            default: break;
            }
            break;
        default: CopyTag(open); break;
        }
        return TagEnd(open);
    }

    size_t ObjectTag(size_t open) {
        // Too few characters remain for an encoded reference, so it is not decoded and the tag is
        // skipped.
        if (open + ObjectTagLength > text_.size()) return TagEnd(open);
        int32_t index = 0;
        uint8_t kind = 0;
        const ObjectRef ref = DecodeObjectRef(text_.c_str() + open + 1, index, kind);
        const size_t after = open + ObjectTagLength;
        switch (kind) {
        case testoHtml:
        case zipLink:
        case genLink:
            Write("<A HREF");
            WriteTarget(ref);
            Write(">");
            // The link's text is written here as well, so the walk resumes after its end mark.
            return WriteLinkText(after);
        case internetLink:
            Write("<A HREF=\"");
            // With no record the HREF stays empty but the tag is still written, so the closing A
            // that WriteLinkText adds has its partner.
            if (ObjectStore.Has(internetLink, index))
                Write(HtmlAttributeText(ObjectStore.Url(index).Address()));
            Write("\">");
            return WriteLinkText(after);
        case programma:
            // A program cannot run from a web page: the link names a placeholder.
            Write("<A HREF=\"Use KVX!\">");
            return WriteLinkText(after);
        case immagine:
        case mappaClic: WriteImage(kind, ref); break;
        case tabellaHtml: TableStart(index); break;
        case inputStat: FormField(index); break;
        case bottoneCGI: FormButton(index); break;
        case inizioForm: FormStart(index); break;
        default: break;
        }
        return TagEnd(open);
    }

    // The text of a link up to its "<%>", tags and line feeds as they stand; pictures
    // inside it stay, other objects are dropped. Returns the position after "<%>".
    size_t WriteLinkText(size_t pos) {
        // from is the first byte not yet written and i the tag being looked at. Ordinary tags just
        // stay in the stretch between them, which is written when an object tag or the end mark is
        // met.
        size_t from = pos;
        for (size_t i = text_.find('<', pos); i != std::string::npos; i = text_.find('<', i)) {
            const char mark = At(i + 1);
            if (mark != '$' && mark != '%') {
                ++i;
                continue;
            }
            Write(std::string_view(text_).substr(from, i - from));
            if (mark == '%') {
                Write("</A>");
                return TagEnd(i);
            }
            if (i + ObjectTagLength <= text_.size()) {
                int32_t index = 0;
                uint8_t kind = 0;
                const ObjectRef ref = DecodeObjectRef(text_.c_str() + i + 1, index, kind);
                if (kind == immagine || kind == mappaClic) WriteImage(kind, ref);
            }
            // Skips the whole object tag; the min keeps both positions inside the text when the
            // tag is cut short at its end.
            from = i = std::min(i + ObjectTagLength, text_.size());
        }
        // A link the text never ended ends with the page.
        Write(std::string_view(text_).substr(from));
        Write("</A>");
        // The rest of the page has been written as link text, so the main walk finds nothing more.
        return text_.size();
    }

    // A quoted target, =\"name\" and a blank; the object's file is copied beside the pages.
    void WriteTarget(ObjectRef ref) {
        // Callers have already written the attribute name, such as HREF or SRC, so the text here
        // starts with the equals sign.
        const uint8_t kind = ObjectRefKind(ref);
        const int32_t index = int32_t(ObjectRefIndex(ref));
        switch (kind) {
        // A page link needs no lookup, as its file name follows from the index and the cover page
        // number.
        case testoHtml: Write("=\"" + HtmlPageFileName(index) + "\" "); break;
        case zipLink:
        case genLink:
        case immagine:
        case mappaClic:
            if (!ObjectStore.Has(kind, index)) break;
            Write("=\"" + HtmlAttributeText(exporter_.ExportedFileName(kind, index)) + "\" ");
            break;
        default: break;
        }
    }

    void WriteImage(uint8_t kind, ObjectRef ref) {
        const int32_t index = int32_t(ObjectRefIndex(ref));
        if ((kind != immagine && kind != mappaClic) || !ObjectStore.Has(kind, index)) {
            Write("<A HREF");
            WriteTarget(ref);
            Write(">");
            return;
        }
        const TImageRecord& picture = ObjectStore.Image(kind, index);
        Write("<IMG BORDER=0 ALIGN=\"");
        Write(AlignName(picture.VAlign));
        Write("\" ALT=\"[" + HtmlAttributeText(picture.Alias.shown()) + "]\" SRC");
        WriteTarget(ref);
        Write(">");
    }

    void WriteBackground(int32_t value) {
        // The top byte selects the form: 0x000000FF is a colour, 0x03000005 is picture 5, and -1,
        // whose top byte is 0xFF, writes nothing.
        const uint32_t form = uint32_t(value) >> 24;
        if (form == 0) {
            Write("BGCOLOR=#" + FormatHtmlColor(ColorRef(value) & 0xFFFFFF));
        } else if (form == 3) {
            Write("BACKGROUND");
            WriteTarget(MakeObjectRef(immagine, uint32_t(value) & 0xFFFFFF));
        }
    }

    void WriteCellAlignments() {
        Write("ALIGN=\"");
        // The pops mirror the pushes of TableStart in reverse: horizontal alignment, vertical
        // alignment, background. The width must already be off the stack.
        Write(AlignName(cells_.Pop()));
        Write("\" VALIGN=\"");
        const int32_t v = cells_.Pop();
        // Vertical values 0 to 2 stand three places further on in the name table: 1 becomes index
        // 4, MIDDLE.
        Write(v >= 0 && v < 3 ? AlignName(v + 3) : std::string_view());
        Write("\" ");
        WriteBackground(cells_.Pop());
    }

    void TableStart(int32_t index) {
        if (!ObjectStore.Has(tabellaHtml, index)) return;
        const TTableRecord& t = ObjectStore.Table(index);
        Write("<FONT SIZE=3><TABLE WIDTH=" + Decimal(t.WidthPercent) +
              "% BORDER=" + Decimal(t.Border) + " CELLPADDING=" + Decimal(t.CellPadding) +
              " CELLSPACING=" + Decimal(t.CellSpacing) + " ");
        if (t.Status == 2) WriteBackground(t.TableBackground);
        Write(" >");
        // Cells are pushed last to first so that they come off in reading order, five values each.
        // A 2 by 2 table pushes 20: the table start pops 4, three cell changes pop 5 each, and the
        // table end pops the last marker.
        for (int r = t.Rows - 1; r >= 0; --r)
            for (int c = t.Columns - 1; c >= 0; --c) {
                cells_.Push(c == t.Columns - 1 ? LastCellOfRow : OtherCell);
                // Colours are stored row by row: with three columns, row 1, column 2 is entry 5. A
                // cell without an entry gets -1, which writes no background.
                const size_t cell = size_t(r) * t.Columns + size_t(c);
                cells_.Push(t.CellColors && cell < t.CellColors->size() ? (*t.CellColors)[cell]
                                                                        : -1);
                cells_.Push(t.VAlign);
                cells_.Push(t.HAlign);
                // Columns past the stored widths get 0, for which NextCell leaves out the WIDTH
                // attribute.
                cells_.Push(c < TTableRecord::MaxColumns ? t.ColumnWidths[size_t(c)] : 0);
            }
        // The first cell's marker stays on the stack for its cell change.
        Write("<TR><TD WIDTH=" + Decimal(cells_.Pop()) + "% ");
        WriteCellAlignments();
        Write(" >\r\n");
    }

    void NextCell() {
        Write("\r\n</TD>\r\n");
        // This marker belongs to the cell just ended, while the values popped after it describe
        // the cell being opened.
        if (cells_.Pop() == LastCellOfRow) Write("\r\n</TR><TR>\r\n");
        const int32_t width = cells_.Pop();
        Write(width > 0 ? "\r\n<TD WIDTH=" + Decimal(width) + "% " : std::string("\r\n<TD "));
        WriteCellAlignments();
        Write("\r\n >");
    }

    static std::string BlockText(const TBlockElementHead& e) {
        // A missing block reads as empty text; otherwise the text stops at its first zero byte.
        return e.Block ? std::string(e.Block->c_str()) : std::string();
    }

    void FormField(int32_t index) {
        if (!ObjectStore.Has(inputStat, index)) return;
        TFormFieldRecord& f = ObjectStore.FormField(index);
        const std::string name = HtmlAttributeText(f.Name.shown());
        const std::string value = HtmlAttributeText(f.Value().shown());
        switch (f.Subtype) {
        case 1:
        case 2:
        case 3:
            // Subtype 1 names no TYPE, so the browser's default, a text field, applies.
            Write("<INPUT");
            if (f.Subtype == 2) Write(" TYPE=password");
            if (f.Subtype == 3) Write(" TYPE=file");
            Write(" NAME=\"" + name + "\"");
            if (f.ShowValue()) Write(" VALUE=\"" + value + "\"");
            Write(" SIZE=" + Decimal(f.WidthChars()) + ">\r\n");
            break;
        case 4:
            Write("<TEXTAREA NAME=\"" + name + "\" ROWS=" + Decimal(f.Rows()) +
                  " COLS=" + Decimal(f.Columns()) + ">\r\n");
            if (f.ShowValue()) Write(BlockText(f));
            Write("\r\n</TEXTAREA>");
            break;
        case 5:
        case 6:
        case 7:
            Write(f.Subtype == 5   ? "<INPUT TYPE=hidden "
                  : f.Subtype == 6 ? "<INPUT TYPE=radio "
                                   : "<INPUT TYPE=checkbox ");
            Write("NAME=\"" + name + "\" VALUE=\"" + value + "\" ");
            // A hidden field has no checked state, so the mark is written for radio buttons and
            // checkboxes only.
            if (f.Checked() && f.Subtype != 5) Write("CHECKED ");
            Write(">\r\n");
            break;
        case 8:
        case 9:
            Write("<SELECT NAME=\"" + name + "\" ");
            // Without a SIZE, as for subtype 9, browsers show a drop-down list instead of a list
            // box.
            if (f.Subtype == 8) Write(" SIZE=" + Decimal(f.WidthChars()));
            Write(" >");
            for (const OptionEntry& option : ReadOptionList(BlockText(f))) {
                Write("<OPTION VALUE=\"" + HtmlAttributeText(option.value) + "\"");
                if (option.selected) Write(" SELECTED");
                Write(" >" + option.text + "\r\n");
            }
            Write("</SELECT>");
            break;
        case 10: Write("<!--" + BlockText(f) + "-->"); break;
        case 11: Write(BlockText(f)); break; // the author's own HTML
        default: break;
        }
    }

    void FormButton(int32_t index) {
        if (!ObjectStore.Has(bottoneCGI, index)) return;
        const TFormButtonRecord& b = ObjectStore.FormButton(index);
        static constexpr const char* Types[] = {"submit", "image", "reset"};
        // Must come before the lookup, which indexes the three type names with Subtype - 1.
        if (b.Subtype < 1 || b.Subtype > 3) return;
        Write(std::string("<INPUT TYPE=") + Types[b.Subtype - 1]);
        if (!b.Name.shown().empty()) Write(" NAME=\"" + HtmlAttributeText(b.Name.shown()) + "\" ");
        // An image button takes its picture from SRC, so the file is named and copied like other
        // pictures.
        if (b.Subtype == 2) {
            Write(" SRC");
            WriteTarget(MakeObjectRef(immagine, uint32_t(b.Picture)));
        }
        Write(" VALUE=\"" + HtmlAttributeText(b.Caption.shown()) + "\" >\r\n");
    }

    void FormStart(int32_t index) {
        if (!ObjectStore.Has(inizioForm, index)) return;
        const TFormStartRecord& f = ObjectStore.FormStart(index);
        // A record with another subtype writes nothing, so it does not close the form before it
        // either.
        if (f.Subtype < 1 || f.Subtype > 3) return;
        // Every form start closes the form before it.
        Write("</FORM><FORM METHOD=");
        if (f.Subtype == 3) {
            Write("POST ACTION=\"autopassform, not exportable\"");
        } else {
            Write(f.Subtype == 1 ? "GET" : "POST");
            Write(" ACTION=\"" + HtmlAttributeText(f.Action.shown()) + "\" ");
        }
        if (f.SendEnctype) Write(" ENCTYPE=\"" + HtmlAttributeText(f.Enctype.shown()) + "\" ");
        Write(">");
    }

    ExportBuffer& out_;
    HtmlExporter& exporter_;
    CellAttributeStack& cells_;
    std::string text_;
    bool pre_ = false;
};

} // namespace

std::string HtmlPageFileName(int32_t page) {
    // Page links and the page's own file both get their name here, so they agree on index.htm for
    // the cover.
    if (page == DocHeader.CoverPage) return "index.htm";
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string name(8, '0');
    // Filled from the right, four bits at a time, always to eight digits: page 42 gives
    // 0000002A.htm and -1 gives FFFFFFFF.htm.
    for (int i = 7; i >= 0; --i, page = int32_t(uint32_t(page) >> 4))
        name[size_t(i)] = digits[page & 15];
    return name + ".htm";
}

std::string FormatHtmlColor(ColorRef color) { return ColorRefToHtmlColor(color); }

std::string HtmlAttributeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        switch (text[i]) {
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        // An ampersand that already starts an entity stays as it is, so escaped text is not
        // escaped twice; the one in a&b is replaced.
        case '&': out += StartsEntity(text, i) ? "&" : "&amp;"; break;
        default: out += text[i]; break;
        }
    }
    return out;
}

HtmlExporter::HtmlExporter(std::string destinationFolder) : folder_(std::move(destinationFolder)) {}

void HtmlExporter::WriteHtmlPage(int32_t page) {
    FileOutput file(folder_ + HtmlPageFileName(page));
    ExportBuffer out(file);
    WriteHtmlPage(out, page);
    // The page has been flushed into the file by now. Closing explicitly reports a late write
    // failure, which the destructor would ignore.
    file.Close();
}

void HtmlExporter::WriteHtmlPage(ExportBuffer& out, int32_t page) {
    HtmlPageWriter(out, *this, cells_).Page(page);
}

std::string HtmlExporter::ExportedFileName(uint8_t kind, int32_t index) {
    if (!ObjectStore.Has(kind, index)) return {};
    std::string source;
    if (kind == zipLink || kind == genLink) source = ObjectStore.FileLink(kind, index).SourcePath();
    else if (kind == immagine || kind == mappaClic)
        source = ObjectStore.Image(kind, index).SourcePath();
    else return {};
    // A source seen before keeps its name, so it is copied once however many tags point to it.
    if (auto known = nameOfSource_.find(source); known != nameOfSource_.end()) return known->second;

    const std::string wanted = SafeFileName(source);
    // With no usable file name nothing is copied or recorded.
    if (wanted.empty()) return {};
    const std::string ext = ExtensionPart(wanted);
    const std::string stem = wanted.substr(0, wanted.size() - ext.size());
    std::string name = wanted;
    // Names are compared in lower case, so Photo.gif and photo.gif clash, as they do on Windows.
    // If photo.gif is taken by another source, photo_2.gif is tried next, then photo_3.gif.
    for (int n = 2; IsPageFileName(LowerCp1252(name)) || sourceOfName_.count(LowerCp1252(name));
         ++n)
        name = stem + "_" + std::to_string(n) + ext;
    // The two maps are filled together: one finds the name again by source, the other detects
    // clashes by lower-case name.
    nameOfSource_[source] = name;
    sourceOfName_[LowerCp1252(name)] = source;
    CopyFileChecked(ToLocalPath(source), folder_ + name);
    return name;
}

} // namespace tavo
