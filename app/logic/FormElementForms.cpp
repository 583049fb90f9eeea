// The static and dynamic form-element dialogs without their widgets.
#include "app/logic/FormElementForms.h"

#include "app/logic/ElementNames.h"
#include "app/logic/FieldText.h"
#include "document/CommonServices.h"
#include "document/ObjectStore.h"

#include <algorithm>

namespace tavo {

// Moves the values of the two element dialogs between plain form structs and the document's
// records. The Load functions pick the form members to fill by the element's type, and the Store
// functions clamp, filter or cut the values before writing them by the same type. The Commit
// functions first take a slot when the element is new, then store into it and return its
// reference. Loading and storing mirror each other, so a field added to one switch needs its
// counterpart in the other.
const char* const StaticElementCaption = "Elementi statici di un modulo (o form)";
const char* const DynamicElementCaption = "Elementi dinamici di un modulo (o form)";
const char* const StaticElementPages[12] = {
    "Casella",       "Casella Password", "Casella file", "Box testo", "Casella invisibile",
    "Bottone radio", "Check box",        "Lista",        "Combo box", "Commento",
    "HTML diretto",  "Lancia programma",
};
const char* const DynamicElementPages[12] = {
    "Casella",           "Box Testo",      "Casella Invisibile", "Radio Singolo",
    "Check Singolo",     "Lista",          "ComboBox",           "Tabella din",
    "Lista radiobutton", "Lista checkbox", "Lista viva din",     "Output libero",
};

namespace {

// These lengths are applied to the text before it reaches a record field, whatever the field's own
// capacity.
constexpr size_t IdentifierLength = 79;
constexpr size_t FillFieldLength = 127;

uint8_t Byte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }
// An empty spin value gives the fallback, but a readable one is kept within a byte: 300 is stored
// as 255 and -5 as 0.
uint8_t SpinByte(const SpinValue& v, int fallback) { return Byte(v.value_or(fallback)); }

std::string Filtered(std::string_view text, size_t length) {
    std::string s(text);
    FilterNameCharsInPlace(s, length);
    return s;
}
// The filter runs before the cut, so the 79 characters are counted on the filtered text.
std::string Identifier(std::string_view text) {
    std::string s = FieldIdentifier(text);
    if (s.size() > IdentifierLength) s.resize(IdentifierLength);
    return s;
}

// An absent block reads as empty text. Without a NUL, find gives npos and substr then returns the
// whole block.
std::string BlockText(const TBlockElementHead& r) {
    if (!r.Block) return {};
    return r.Block->substr(0, r.Block->find('\0'));
}
void StoreBlock(TBlockElementHead& r, std::string text) {
    if (text.size() > MaxBlockText) text.resize(MaxBlockText);
    r.SetBlockText(text);
}

// Same rule as StoreFieldText: an equal shown value is not written again, which keeps the bytes
// behind its NUL.
void StoreValue(TFormFieldRecord& r, const std::string& value) {
    if (r.Value().shown() != value) r.SetValue(value);
}

// Types outside 1-12 fall back to 1. Both directions use this, so storing a form loaded from such
// a record makes it type 1.
int PageType(uint8_t subtype) { return subtype >= 1 && subtype <= 12 ? subtype : 1; }

// The row count comes from the record and not from the text, so the rows are sized before the text
// is spread over them.
std::vector<OptionRow> RowsFromBlock(const TFormFieldRecord& r, int options) {
    std::vector<OptionRow> rows(static_cast<size_t>(options));
    FillOptionRows(BlockText(r), rows);
    return rows;
}

} // namespace

StaticElementForm LoadStaticElement(const TFormFieldRecord& r) {
    // The sizes and flags at their offsets.
    auto at = [&r](size_t offset) { return r.Body[offset - 97]; };
    StaticElementForm f;
    f.type = PageType(r.Subtype);
    f.name = FieldText(r.Name);
    switch (f.type) {
    case 1:
    case 2:
    case 3: {
        // Types 1 to 3 share one layout, so the type less one picks the dialog's own set of
        // controls.
        StaticElementForm::Edit& e = f.edits[f.type - 1];
        e.value = r.Value().shown();
        e.width = at(179);
        e.show = at(180) != 0;
        break;
    }
    case 4:
        // A record without a block leaves memoText at the form's default text.
        f.memoShow = at(180) != 0;
        f.memoColumns = at(177);
        f.memoRows = at(178);
        // The stored text is loaded whether it is shown or not: OK writes the box back.
        if (r.Block) f.memoText = BlockText(r);
        break;
    case 5: f.hiddenValue = r.Value().shown(); break;
    case 6:
        f.radioValue = r.Value().shown();
        f.radioChecked = at(181) != 0;
        break;
    case 7:
        f.checkValue = r.Value().shown();
        f.checkChecked = at(181) != 0;
        break;
    case 8:
        // For a list, offset 179 is the visible height and offset 178 the number of options. A
        // text box uses 178 for its rows, so the type must be known before the byte is read.
        f.listRows = at(179);
        f.listMultiple = at(182) != 0;
        f.listOptions = RowsFromBlock(r, at(178));
        break;
    case 9: f.comboOptions = RowsFromBlock(r, at(178)); break;
    case 10: f.comment = BlockText(r); break;
    case 11: f.html = BlockText(r); break;
    case 12: f.program = BlockText(r); break;
    }
    return f;
}

OptionBlock StoreStaticElement(const StaticElementForm& f, TFormFieldRecord& r) {
    // Stays as constructed for types other than 8 and 9, so the caller can read an option count
    // from it just for those two.
    OptionBlock options;
    // Clamping comes before the cast because 258 would otherwise wrap to 2. It becomes 255 here,
    // which PageType turns into 1.
    const int type = PageType(static_cast<uint8_t>(std::clamp(f.type, 0, 255)));
    r.Subtype = static_cast<uint8_t>(type);
    StoreFieldText(r.Name, Identifier(f.name));
    switch (type) {
    case 1:
    case 2:
    case 3: {
        const StaticElementForm::Edit& e = f.edits[type - 1];
        StoreValue(r, Filtered(e.value, IdentifierLength));
        r.WidthChars() = SpinByte(e.width, 20);
        r.ShowValue() = e.show ? 1 : 0;
        break;
    }
    case 4:
        r.Columns() = SpinByte(f.memoColumns, 40);
        r.Rows() = SpinByte(f.memoRows, 10);
        r.ShowValue() = f.memoShow ? 1 : 0;
        // The box text is stored as typed, without the name filter that the short values go
        // through; it is limited by MaxBlockText alone.
        StoreBlock(r, f.memoText);
        break;
    case 5:
        StoreValue(r, Filtered(f.hiddenValue, IdentifierLength));
        r.ShowValue() = 1;
        break;
    case 6:
    case 7:
        StoreValue(r, Filtered(type == 6 ? f.radioValue : f.checkValue, IdentifierLength));
        r.Checked() = (type == 6 ? f.radioChecked : f.checkChecked) ? 1 : 0;
        r.ShowValue() = 1;
        break;
    case 8:
    case 9:
        // A combo box clears the flag, so a record changed from a multiple list does not keep it.
        r.MultipleSelection() = type == 8 && f.listMultiple ? 1 : 0;
        if (type == 8) r.WidthChars() = SpinByte(f.listRows, 10);
        options = OptionRowsToBlock(type == 8 ? f.listOptions : f.comboOptions);
        // Rows records how many options were kept, and LoadStaticElement sizes its grid from it.
        // It must agree with the text stored on the next line.
        r.Rows() = Byte(options.options);
        StoreBlock(r, options.text);
        break;
    case 10: {
        std::string text = f.comment;
        // Angle brackets become dashes, so "a<b>" is stored as "a-b-".
        std::replace_if(
            text.begin(), text.end(), [](char c) { return c == '<' || c == '>'; }, '-');
        StoreBlock(r, text);
        break;
    }
    case 11: StoreBlock(r, f.html); break;
    case 12: StoreBlock(r, f.program); break;
    }
    r.Control.reset();
    return options;
}

DynamicElementForm LoadDynamicElement(const TDynamicFieldRecord& r) {
    DynamicElementForm f;
    f.type = PageType(r.Subtype);
    // Any mode other than 1 is read as 0, the file mode.
    f.fillMode = r.FillMode == 1 ? 1 : 0;
    if (f.fillMode == 0) {
        // QueryWord2 and Source serve both modes: file and address in mode 0, server and database
        // in mode 1. Reading them under the wrong mode would show a file name as a server.
        f.file = FieldText(r.QueryWord2);
        f.httpAddress = FieldText(r.Source);
    } else {
        f.database = FieldText(r.Source);
        f.server = FieldText(r.QueryWord2);
        f.query = BlockText(r);
    }
    const std::string name = FieldText(r.Name);
    switch (f.type) {
    case 1:
        f.editName = name;
        f.editWidth = r.WidthChars;
        break;
    case 2:
        f.memoName = name;
        f.memoRows = r.Rows;
        f.memoColumns = r.Columns;
        break;
    case 3: f.hiddenName = name; break;
    case 4:
        f.radioGroup = name;
        f.radioValue = FieldText(r.SecondText);
        break;
    case 5:
        f.checkName = name;
        f.checkValue = FieldText(r.SecondText);
        break;
    case 6:
        f.listName = name;
        f.listRows = r.WidthChars;
        f.listMultiple = r.MultipleSelection != 0;
        break;
    case 7: f.comboName = name; break;
    case 8: f.tableColumns = r.Columns; break;
    case 9: f.radioListName = name; break;
    case 11:
        f.lineSpacing = r.Byte448;
        f.remarkLines = r.Byte449;
        break;
    }
    return f;
}

void StoreDynamicElement(const DynamicElementForm& f, TDynamicFieldRecord& r) {
    const int type = PageType(static_cast<uint8_t>(std::clamp(f.type, 0, 255)));
    r.Subtype = static_cast<uint8_t>(type);
    // The mode is settled before the shared fields are written, since it decides what they mean.
    // In mode 0 the block is not written, so an earlier query stays in the record.
    r.FillMode = f.fillMode == 1 ? 1 : 0;
    if (r.FillMode == 0) {
        StoreFieldText(r.QueryWord2, Filtered(f.file, FillFieldLength));
        StoreFieldText(r.Source, Filtered(f.httpAddress, FillFieldLength));
    } else {
        StoreFieldText(r.QueryWord2, f.server);
        StoreFieldText(r.Source, f.database);
        StoreBlock(r, f.query);
    }
    // Types 8, 10, 11 and 12 leave this empty, so storing it below clears the shown name of such
    // an element.
    std::string name;
    switch (type) {
    case 1:
        name = Identifier(f.editName);
        r.WidthChars = SpinByte(f.editWidth, 20);
        break;
    case 2:
        name = Identifier(f.memoName);
        r.Rows = SpinByte(f.memoRows, 10);
        r.Columns = SpinByte(f.memoColumns, 40);
        break;
    case 3: name = Identifier(f.hiddenName); break;
    case 4:
        name = Identifier(f.radioGroup);
        StoreFieldText(r.SecondText, Identifier(f.radioValue));
        break;
    case 5:
        name = Identifier(f.checkName);
        StoreFieldText(r.SecondText, Identifier(f.checkValue));
        break;
    case 6:
        name = Identifier(f.listName);
        r.WidthChars = SpinByte(f.listRows, 10);
        r.MultipleSelection = f.listMultiple ? 1 : 0;
        break;
    case 7:
        name = Identifier(f.comboName);
        r.MultipleSelection = 0;
        break;
    case 8: r.Columns = SpinByte(f.tableColumns, 1); break;
    case 9: name = Identifier(f.radioListName); break;
    case 11:
        r.Byte448 = SpinByte(f.lineSpacing, 0);
        r.Byte449 = SpinByte(f.remarkLines, 0);
        break;
    }
    StoreFieldText(r.Name, name);
    r.Control.reset();
}

ObjectRef CommitStaticElement(int32_t& index, const StaticElementForm& form, OptionBlock& kept) {
    // The caller's index is updated, so pressing OK again reuses the record. If the allocation
    // throws, the index stays negative.
    if (index < 0) index = AllocObjectSlot(inputStat);
    kept = StoreStaticElement(form, ObjectStore.FormField(index));
    return MakeObjectRef(inputStat, static_cast<uint32_t>(index));
}

ObjectRef CommitDynamicElement(int32_t& index, const DynamicElementForm& form) {
    // As for static elements, but the slot, the record and the reference must all use inputDin.
    if (index < 0) index = AllocObjectSlot(inputDin);
    StoreDynamicElement(form, ObjectStore.DynamicField(index));
    return MakeObjectRef(inputDin, static_cast<uint32_t>(index));
}

} // namespace tavo
