// The text formats dialog without its widgets.
#include "app/logic/TextFormats.h"

#include "app/logic/AppMessages.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"

namespace tavo {

// Edits text formats directly in the store, without a work copy, so each change takes effect at
// once. Open borrows a page record for the sample, ShowFormat and StoreButtons write the sample
// text into it, and Close resets it. The methods that take an index check it first and do nothing
// to the store when no such format exists.
const char* const DeleteFormatQuestion =
    "Con questo pulsante cancelli il formato\rselezionato. Sei sicuro?";

// The tags stay open to the end, so both sample lines share the format.
std::string FormatSampleMarkup(const TTextFormatRecord& format) {
    std::string s;
    if (format.Style & TTextFormatRecord::StyleBold) s += "<B>";
    if (format.Style & TTextFormatRecord::StyleItalic) s += "<I>";
    if (format.Face & TTextFormatRecord::FaceFixed) s += "<TT>";
    // SizeIndex counts from 0 and HTML sizes from 1, so index 2 is written as SIZE=3.
    s += "<FONT SIZE=" + std::to_string(format.SizeIndex + 1) + ">";
    s += "<FONT COLOR=#" + ColorRefToHtmlColor(static_cast<ColorRef>(format.Color)) + ">";
    s += "the quick brown fox jumps over the lazy dog. \n0123456789<BR>";
    s += "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG. \n<BR>";
    return s;
}

void TextFormats::Open() {
    try {
        // The page is taken from the same store as the document's own, so each Open needs its
        // Close to give it back.
        PreviewPage = AllocObjectSlot(testoHtml);
    } catch (const ECreazioneTab&) {
        // Without a page to borrow the dialog still works; it shows no sample.
        PreviewPage = -1;
    }
}

void TextFormats::Close() {
    // After a failed Open the index is -1, so the page is looked for before it is reset.
    if (ObjectStore.Has(testoHtml, PreviewPage))
        ResetObjectRecord(testoHtml, ObjectStore.Page(PreviewPage), PreviewPage);
    PreviewPage = -1;
}

// No record is skipped, free ones included, so a position in the list is also the format's index
// in the store.
std::vector<std::string> TextFormats::FormatNames() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < ObjectStore.Count(formato); ++i)
        names.push_back(ObjectStore.TextFormat(i).Name.shown());
    return names;
}

void TextFormats::RenderFormatSample(const TTextFormatRecord& format) {
    if (!ObjectStore.Has(testoHtml, PreviewPage)) return;
    std::string text = FormatSampleMarkup(format);
    // Pads the text with zero bytes up to the buffer size. The extra 1 guarantees a closing zero
    // byte even when the markup is longer than that.
    text.resize(std::max(SampleBufferSize, text.size() + 1), '\0');
    ObjectStore.Page(PreviewPage).SetStoredText(std::move(text));
}

// Showing a format also rewrites the sample page. An index without a format returns default
// buttons and leaves the sample as it was.
FormatButtons TextFormats::ShowFormat(int32_t index) {
    FormatButtons b;
    if (!ObjectStore.Has(formato, index)) return b;
    const TTextFormatRecord& f = ObjectStore.TextFormat(index);
    b.bold = f.Style & TTextFormatRecord::StyleBold;
    b.italic = f.Style & TTextFormatRecord::StyleItalic;
    b.fixed = f.Face & TTextFormatRecord::FaceFixed;
    // A size without a button becomes -1, which FillFromButtons takes as leaving the record's size
    // alone.
    b.sizeIndex = f.SizeIndex < SizeButtons ? f.SizeIndex : -1;
    b.colour = static_cast<ColorRef>(f.Color);
    RenderFormatSample(f);
    return b;
}

void TextFormats::FillFromButtons(TTextFormatRecord& f, const FormatButtons& b) {
    // Style is built afresh from the two buttons, so no earlier bit survives.
    f.Style = static_cast<uint8_t>((b.bold ? TTextFormatRecord::StyleBold : 0) |
                                   (b.italic ? TTextFormatRecord::StyleItalic : 0));
    f.Face = b.fixed ? TTextFormatRecord::FaceFixed : 0;
    // A size the buttons cannot show (6, from another document) stays as it is.
    if (b.sizeIndex >= 0 && b.sizeIndex < SizeButtons)
        f.SizeIndex = static_cast<uint8_t>(b.sizeIndex);
    f.Color = static_cast<int32_t>(b.colour);
}

void TextFormats::StoreButtons(int32_t index, const FormatButtons& buttons) {
    if (!ObjectStore.Has(formato, index)) return;
    TTextFormatRecord& f = ObjectStore.TextFormat(index);
    f.Status = 1;
    FillFromButtons(f, buttons);
    // The sample is made from the record, so it has to follow the filling to show the new values.
    RenderFormatSample(f);
}

// The name works both ways: it is cut to 255 bytes on the way in and comes back as the record
// holds it. When no slot can be had, the user is told, -1 is returned and no format is made.
int32_t TextFormats::CreateFormat(std::string& name, const FormatButtons& buttons) {
    if (name.size() > 255) name.resize(255);
    FindObjectByName(name, 255, formato);
    int32_t index = -1;
    try {
        index = AllocObjectSlot(formato);
    } catch (const ECreazioneTab&) {
        ShowInfo(CreationLimitMessage);
        return -1;
    }
    TTextFormatRecord& f = ObjectStore.TextFormat(index);
    f.Status = 1;
    f.Name.assign(name);
    FillFromButtons(f, buttons);
    name = f.Name.str();
    return index;
}

void TextFormats::RenameFormat(int32_t index, std::string_view name) {
    if (!ObjectStore.Has(formato, index)) return;
    TTextFormatRecord& f = ObjectStore.TextFormat(index);
    f.Status = 1;
    f.Name.assign(name);
}

bool TextFormats::DeleteFormat(int32_t index) {
    // Checked before the question, so the user is not asked to confirm deleting a format that does
    // not exist.
    if (!ObjectStore.Has(formato, index)) return false;
    if (AskYesNo(DeleteFormatQuestion) != IDYES) return false;
    // The record is reset in its place, not taken out of the list, so the formats after it keep
    // their indexes.
    ResetObjectRecord(formato, ObjectStore.TextFormat(index), index);
    return true;
}

} // namespace tavo
