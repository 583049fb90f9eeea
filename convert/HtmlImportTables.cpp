// The HTML importer's tables and form elements.
#include "convert/HtmlImport.h"

#include "document/CommonServices.h"
#include "document/ObjectStore.h"
#include "net/HttpAnswer.h"
#include "platform/core/TextCase.h"

#include <algorithm>

namespace tavo {

namespace {

// Turns table and form tags into store records and writes their object tags into the markup. The
// cells of a table follow its tag as one stream, with "<TF>" between cells and "<TE>" at the end;
// row ends are not marked, so short rows must be filled up to the column count. table_ holds the
// innermost open table and tables_ the ones around it. A form element takes a slot, is listed, has
// its record filled from the attributes and then writes its tag; TEXTAREA and SELECT also consume
// the text behind their tag and move tagPos_.
constexpr size_t MaxFieldText = 79;
constexpr size_t MaxAction = 255;

// A number as a record's byte holds it: clamped, never taken modulo 256.
uint8_t ClampByte(int64_t v, int64_t low = 0, int64_t high = 255) {
    return static_cast<uint8_t>(std::clamp<int64_t>(v, low, high));
}

// The number before the '%' of a width, or nothing when the width is in pixels,
// absent or no number.
std::optional<int64_t> PercentOf(const std::string& width, bool& hasPercent) {
    const size_t percent = width.find('%');
    hasPercent = percent != std::string::npos;
    // hasPercent tells the two empty results apart: "200" has no '%', while "x%" has one but no
    // number before it.
    if (!hasPercent) return std::nullopt;
    return ParseDecimal(std::string_view(width).substr(0, percent));
}

std::string FilteredField(const std::string& text) {
    std::string s = FilterNameChars(text);
    // The cut comes after the filter, so the limit counts the characters that are really stored.
    if (s.size() > MaxFieldText) s.resize(MaxFieldText);
    return s;
}

uint8_t ParseAlign(const std::string& value) {
    const std::string v = UpperCp1252(value);
    // A missing or unknown value counts as centred, in step with EmitAlignDiv, which writes CENTER
    // for it.
    return v == "LEFT" ? 0 : v == "RIGHT" ? 1 : 2;
}

uint8_t ParseVAlign(const std::string& value) {
    const std::string v = UpperCp1252(value);
    return v == "TOP" ? 0 : v == "BOTTOM" ? 2 : 1;
}

} // namespace

// ---- tables --------------------------------------------------------------------

void HtmlImporter::PushImportTable() {
    if (tables_.size() < TableStackCapacity) tables_.push_back(table_);
}

void HtmlImporter::PopImportTable() {
    if (tables_.empty()) {
        table_ = OpenTable{};
        return;
    }
    table_ = tables_.back();
    tables_.pop_back();
}

void HtmlImporter::ImportTableStart() {
    ParseAttributes(tagPos_);
    // The state around the table is saved even when no table is open (table is -1), so that
    // closing the outermost table returns to that state.
    PushImportTable();
    const int32_t index = AllocObjectSlot(tabellaHtml);
    table_ = OpenTable{index, 0, false};
    List(tabellaHtml, index);
    TTableRecord& t = ObjectStore.Table(index);
    t.Status = 2;
    t.Border = ClampByte(GetIntAttribute("BORDER", 0));
    t.Rows = 0;
    t.Columns = 0;
    bool percent = false;
    const std::optional<int64_t> width = PercentOf(GetAttribute("WIDTH"), percent);
    // A width in pixels is not used: "60%" gives 60, while "600" or no width gives 100.
    t.WidthPercent = percent && width ? ClampByte(*width) : 100;
    t.HeightPercent = 100;
    t.CellPadding = ClampByte(GetIntAttribute("CELLPADDING", 3));
    t.CellSpacing = ClampByte(GetIntAttribute("CELLSPACING", 2));
    // Border, spacing and padding are not all left at 0: such a table gets a padding of 1.
    if (t.CellSpacing == 0 && t.CellPadding == 0 && t.Border == 0) t.CellPadding = 1;
    EmitMarkup(MakeObjectTag(MakeObjectRef(tabellaHtml, uint32_t(index))));
}

void HtmlImporter::ImportTableRow() {
    if (table_.table < 0) return;
    TTableRecord& t = ObjectStore.Table(table_.table);
    // Until the first cell there is no row to end.
    if (t.Rows == 0 || t.Columns == 0) {
        // The first TR, or a repeated one before the first cell, just opens row 1. The columns are
        // still unknown, so there is nothing to fill up.
        t.Rows = 1;
        table_.cellCounter = 0;
        return;
    }
    if (table_.full) return;
    if (t.Rows >= ImportMaxTableRows) {
        // The record holds no more rows: what follows joins the last cell.
        table_.full = true;
        return;
    }
    // The missing cells of the ended row are written as empty ones. With 3 columns and one cell
    // given, c runs over 2 and 3 and writes two "<TF>"; without them the next row's cells would
    // slide into this row.
    for (int32_t c = table_.cellCounter + 1; c <= t.Columns; ++c) EmitMarkup("<TF>");
    ++t.Rows;
    table_.cellCounter = 0;
}

void HtmlImporter::ImportTableCell() {
    if (table_.table < 0) return;
    ParseAttributes(tagPos_);
    // Relative font sizes count from the base again in a new cell: "+1" gives '4' whatever the
    // cell before had set.
    currentSize_ = '3';
    TTableRecord& t = ObjectStore.Table(table_.table);
    if (table_.full) {
        // The blank keeps the text of a cell that found no place apart from the text before it.
        EmitMarkup(" ");
        return;
    }
    // While row 1 is being read, a further cell adds a column. At 100 columns the other branch
    // takes over, and cell 101 becomes the first cell of row 2.
    if (t.Rows <= 1 && t.Columns < ImportMaxTableColumns) {
        // The first row decides the columns and their widths.
        t.Rows = 1;
        ++t.Columns;
        table_.cellCounter = t.Columns;
        bool percent = false;
        const std::optional<int64_t> width = PercentOf(GetAttribute("WIDTH"), percent);
        // A cell without a percentage counts as 10. These are relative weights until
        // CloseImportTable turns them into shares of 100.
        t.ColumnWidths[t.Columns - 1u] = percent && width ? ClampByte(*width) : 10;
        // The first cell sets the alignment of the whole table and has no "<TF>" before it, since
        // that separates two cells.
        if (t.Columns == 1) {
            t.HAlign = ParseAlign(GetAttribute("ALIGN"));
            t.VAlign = ParseVAlign(GetAttribute("VALIGN"));
        } else {
            EmitMarkup("<TF>");
        }
    } else {
        if (t.Rows == 0) t.Rows = 1;
        // A cell too many begins a new row without a TR: with 3 columns, the fourth cell of row 2
        // becomes cell 1 of row 3.
        if (++table_.cellCounter > t.Columns) {
            if (t.Rows >= ImportMaxTableRows) {
                table_.full = true;
                // The increment is taken back, so the last row counts as complete and closing the
                // table adds no empty cells.
                table_.cellCounter = t.Columns;
                EmitMarkup(" ");
                return;
            }
            ++t.Rows;
            table_.cellCounter = 1;
        }
        EmitMarkup("<TF>");
    }
    // Reads the attributes of this cell, so no other tag may be parsed between ParseAttributes
    // above and this call.
    EmitAlignDiv();
}

void HtmlImporter::EmitAlignDiv() {
    const std::string align = UpperCp1252(GetAttribute("ALIGN"));
    if (align == "LEFT") EmitMarkup("\n<DIV ALIGN=LEFT  >");
    else if (align == "RIGHT") EmitMarkup("\n<DIV ALIGN=RIGHT >");
    else EmitMarkup("\n<CENTER          >");
}

void HtmlImporter::CloseImportTable() {
    // No table is open here, as with a stray end tag. Popping still takes an entry off tables_,
    // which lets the closing loop in ParseHtml come to an end.
    if (table_.table < 0) {
        PopImportTable();
        return;
    }
    TTableRecord& t = ObjectStore.Table(table_.table);
    // A table without cells becomes one row of one column, which also keeps the division by
    // Columns below from dividing by zero.
    if (t.Rows == 0) t.Rows = 1;
    if (t.Columns == 0) t.Columns = 1;
    if (table_.cellCounter == 0 && t.Rows > 1) {
        // A row begun and given no cell is no row.
        --t.Rows;
    } else {
        // The first cell has no "<TF>" of its own, so the count starts at 1 even when no cell was
        // given. With 1 of 3 cells filled, c takes 1 and 2 and two empty cells follow.
        for (int32_t c = std::max(table_.cellCounter, 1); c < t.Columns; ++c) EmitMarkup("<TF>");
    }
    EmitMarkup("<TE>");

    int32_t sum = 0;
    for (int c = 0; c < t.Columns; ++c) sum += t.ColumnWidths[c];
    if (sum == 0) {
        // Every cell asked for no width: the columns share the table alike.
        for (int c = 0; c < t.Columns; ++c) t.ColumnWidths[c] = ClampByte(100 / t.Columns);
    } else {
        int32_t carry = 50;
        for (int c = 0; c < t.Columns; ++c) {
            // The weight becomes its share of the sum in percent: weights 20 and 30 have the sum
            // 50 and give 40 and 60.
            int32_t w = t.ColumnWidths[c] * 100 / sum;
            carry += (w * 100) % sum;
            if (carry > 99) {
                ++w;
                carry = 0;
            }
            t.ColumnWidths[c] = ClampByte(w);
        }
    }
    PopImportTable();
}

// ---- form elements -------------------------------------------------------------

void HtmlImporter::ImportFormStart() {
    ParseAttributes(tagPos_);
    const int32_t index = AllocObjectSlot(inizioForm);
    List(inizioForm, index);
    TFormStartRecord& f = ObjectStore.FormStart(index);
    // A missing or unknown METHOD counts like GET and gives 1.
    f.Subtype = UpperCp1252(GetAttribute("METHOD")) == "POST" ? 2 : 1;
    f.Action.assign(GetAttribute("ACTION").substr(0, MaxAction));
    const std::string enctype = GetAttribute("ENCTYPE");
    f.Enctype.assign(enctype);
    f.SendEnctype = enctype.empty() ? 0 : 1;
    EmitMarkup(MakeObjectTag(MakeObjectRef(inizioForm, uint32_t(index))));
}

void HtmlImporter::ImportInput() {
    ParseAttributes(tagPos_);
    const std::string type = UpperCp1252(GetAttribute("TYPE"));
    // These three types make a button record; the remaining types, and INPUT without a TYPE, make
    // a field record below.
    if (type == "SUBMIT" || type == "RESET" || type == "IMAGE") {
        const int32_t index = AllocObjectSlot(bottoneCGI);
        List(bottoneCGI, index);
        TFormButtonRecord& b = ObjectStore.FormButton(index);
        b.Name.assign(FilteredField(GetAttribute("NAME")));
        b.Caption.assign(FilteredField(GetAttribute("VALUE")));
        b.Subtype = type == "SUBMIT" ? 1 : type == "RESET" ? 3 : 2;
        if (b.Subtype == 2) {
            std::string src = GetAttribute("SRC");
            int32_t picture = -1;
            if (!src.empty()) {
                MakeAbsoluteUrl(src, 255);
                // ImportImage can allocate objects in the store, so the button's record is looked
                // up again afterwards instead of using the earlier reference.
                picture = ImportImage(src, "auto-import");
            }
            // A picture button without its picture is a plain submit button.
            TFormButtonRecord& button = ObjectStore.FormButton(index);
            if (picture >= 0) button.Picture = picture;
            else button.Subtype = 1;
        }
        EmitMarkup(MakeObjectTag(MakeObjectRef(bottoneCGI, uint32_t(index))));
        return;
    }
    const int32_t index = AllocObjectSlot(inputStat);
    List(inputStat, index);
    TFormFieldRecord& f = ObjectStore.FormField(index);
    f.Checked() = HasAttribute("CHECKED") ? 1 : 0;
    f.Name.assign(FilteredField(GetAttribute("NAME")));
    // ShowValue tells VALUE="" from no VALUE at all, which GetAttribute alone cannot do.
    f.ShowValue() = HasAttribute("VALUE") ? 1 : 0;
    if (f.ShowValue()) f.SetValue(FilteredField(GetAttribute("VALUE")));
    f.WidthChars() = ClampByte(GetIntAttribute("SIZE", 20));
    // A missing or unknown TYPE falls through to 1. The values 4, 8 and 9 of the same field are
    // set by ImportTextArea and ImportSelect.
    f.Subtype = type == "PASSWORD"   ? 2
                : type == "FILE"     ? 3
                : type == "HIDDEN"   ? 5
                : type == "RADIO"    ? 6
                : type == "CHECKBOX" ? 7
                                     : 1;
    EmitMarkup(MakeObjectTag(MakeObjectRef(inputStat, uint32_t(index))));
}

void HtmlImporter::ImportTextArea() {
    ParseAttributes(tagPos_);
    const int32_t index = AllocObjectSlot(inputStat);
    List(inputStat, index);
    TFormFieldRecord& f = ObjectStore.FormField(index);
    f.Subtype = 4;
    f.Name.assign(FilteredField(GetAttribute("NAME")));
    // Small sizes are raised and large ones cut: COLS=4 gives 10 and ROWS=300 gives 255. The
    // defaults are 40 and 10.
    f.Columns() = ClampByte(GetIntAttribute("COLS", 40), 10);
    f.Rows() = ClampByte(GetIntAttribute("ROWS", 10), 3);
    f.ShowValue() = 0;
    const size_t gt = Find('>', tagPos_);
    const size_t close = Find('<', tagPos_ + 1);
    for (size_t end = close; gt != std::string_view::npos && end != std::string_view::npos;
         end = Find('<', end + 1)) {
        // An opening tag within the text does not end it and remains part of the text.
        if (At(end + 1) != '/') continue;
        // The first closing tag decides: the text is the field's only when it closes it.
        if (end > gt + 1 && NameAt(end + 1, "/TEXTAREA")) {
            // The text goes over as it stands in the input, without decoding entities or changing
            // line ends.
            f.SetBlockText(std::string(input_.substr(gt + 1, end - gt - 1)));
            f.ShowValue() = 1;
            // ParseHtml goes on behind the closing tag, so the text does not appear in the page
            // too. When no text was taken, tagPos_ stays, and the scan continues right behind the
            // opening tag.
            tagPos_ = end;
        }
        break;
    }
    EmitMarkup(MakeObjectTag(MakeObjectRef(inputStat, uint32_t(index))));
}

void HtmlImporter::AppendOptionText(std::string& options, std::string_view s) {
    // The size is tested before appending, so the list can pass the mark by one string at most.
    if (options.size() < ImportOutputMark) options.append(s);
}

void HtmlImporter::ImportSelect() {
    ParseAttributes(tagPos_);
    const int32_t index = AllocObjectSlot(inputStat);
    List(inputStat, index);
    const int32_t size = GetIntAttribute("SIZE", 1);
    {
        TFormFieldRecord& f = ObjectStore.FormField(index);
        f.Name.assign(FilteredField(GetAttribute("NAME")));
        // SIZE decides the kind: up to 1, or absent, gives subtype 9; a larger one gives subtype 8
        // with SIZE as its height in WidthChars, where MULTIPLE counts as well.
        if (size <= 1) {
            f.Subtype = 9;
            f.WidthChars() = 1;
        } else {
            f.Subtype = 8;
            f.MultipleSelection() = HasAttribute("MULTIPLE") ? 1 : 0;
            f.WidthChars() = ClampByte(size);
        }
    }
    std::string options;
    int count = 0;
    size_t p = tagPos_ + 1;
    for (;;) {
        const size_t lt = Find('<', p);
        if (lt == std::string_view::npos) {
            tagPos_ = p;
            break;
        }
        if (NameAt(lt + 1, "/SELECT")) {
            // ParseHtml searches for '>' from here and so goes on behind the closing tag. The text
            // passed over on the way does not reach the page.
            tagPos_ = lt;
            break;
        }
        if (NameAt(lt + 1, "OPTION")) {
            // This replaces the attributes of the SELECT tag, which is why its NAME, SIZE and
            // MULTIPLE are read before the loop.
            ParseAttributes(lt);
            const size_t gt = Find('>', lt);
            // The option's text ends at the next tag, whatever that is, so a closing OPTION tag is
            // not needed. Without a further '<' the text stays empty.
            const size_t next = gt == std::string_view::npos ? gt : Find('<', gt);
            std::string text;
            if (next != std::string_view::npos) {
                size_t from = gt + 1;
                while (from < next && input_[from] == ' ') ++from;
                text = FilterNameChars(input_.substr(from, next - from));
            }
            // Without VALUE the text itself is the value; VALUE="" stays empty.
            const std::string value =
                HasAttribute("VALUE") ? FilterNameChars(GetAttribute("VALUE")) : text;
            // An option takes three lines: its text, its value, and "x" or nothing for selected.
            // <OPTION VALUE="1" SELECTED>One gives the lines "One", "1" and "x".
            AppendOptionText(options, text + "\r\n");
            AppendOptionText(options, value + "\r\n");
            AppendOptionText(options, HasAttribute("SELECTED") ? "x\r\n" : "\r\n");
            ++count;
        }
        const size_t gt = Find('>', lt);
        if (gt == std::string_view::npos) {
            tagPos_ = lt;
            break;
        }
        p = gt + 1;
    }
    TFormFieldRecord& f = ObjectStore.FormField(index);
    // For a list, Rows holds the number of options, clamped to 255.
    f.Rows() = ClampByte(count);
    f.SetBlockText(options);
    EmitMarkup(MakeObjectTag(MakeObjectRef(inputStat, uint32_t(index))));
}

} // namespace tavo
