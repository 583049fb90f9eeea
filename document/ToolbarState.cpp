// The tool bar's reading of an editor: format at the caret, caret read-out, descriptions.
#include "document/ToolbarState.h"

#include "document/CommonServices.h"
#include "document/EditorEngine.h"
#include "document/Layout.h"
#include "document/ObjectStore.h"
#include "document/TagEffects.h"
#include "document/TagSearch.h"
#include "document/TextMeasurer.h"
#include "document/TextPositions.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tavo {

void ResetFormatState(FormatState& s, const EditorEngine& e) {
    s.Style = 0;
    s.Face = 0;
    s.Size = 2;
    s.Color = e.PageTextColor();
}

FormatState ReadFormatAtCaret(const EditorEngine& e) {
    FormatState s;
    ResetFormatState(s, e);
    if (!e.Text || !e.Lines || e.Lines->LastLine < 0) return s;
    const int line = std::clamp<int>(e.CaretState.CaretLine, 0, e.Lines->LastLine);
    const TLineRecord& r = e.Lines->Lines[line];
    s.Style = r.Style;
    s.Face = r.Face;
    s.Size = r.Size;
    s.Color = r.Color;
    s.Alignment = r.Alignment;
    s.FirstChar = r.FirstChar;
    const int caret = std::min<int>(e.CaretState.CaretChar, TextLength(e));
    for (int i = std::max<int>(r.FirstChar, 0); i < caret; ++i) {
        if (e.Text[i] != '<') continue;
        const char* t = e.Text + i;
        const TagMeaning m = DecodeTag(t, TagLength(t));
        switch (m.effect) {
        case TagEffect::BoldEnd: s.Style &= ~StyleBold; break;
        case TagEffect::ItalicEnd: s.Style &= ~StyleItalic; break;
        case TagEffect::TeletypeEnd: s.Face &= ~FaceTT; break;
        case TagEffect::Bold: s.Style |= StyleBold; break;
        case TagEffect::Italic: s.Style |= StyleItalic; break;
        case TagEffect::Teletype: s.Face |= FaceTT; break;
        case TagEffect::FontSize: s.Size = m.size; break;
        case TagEffect::FontColor: s.Color = m.color; break;
        case TagEffect::LinkEnd: s.Color = e.PageTextColor(); break;
        case TagEffect::CellEnd: ResetFormatState(s, e); break;
        case TagEffect::Object: {
            const int kind = ObjectTagKind(t);
            if (IsLinkKind(kind)) s.Color = e.PageLinkColor();
            else if (kind == tabellaHtml) ResetFormatState(s, e);
            break;
        }
        default: break;
        }
        ++i; // the search goes on two characters after the '<'
    }
    return s;
}

std::string CaretReadout(const EditorEngine& e) {
    const int caret = e.CaretState.CaretChar;
    const char c = TextAt(e, caret);
    std::string what;
    if (c == '<') {
        what = "<" + e.ElementName.str() + ">";
    } else {
        if (c != 0) what += c;
        what += " " + std::to_string(static_cast<unsigned char>(c));
    }
    return std::to_string(caret) + ":" + std::to_string(e.CaretState.CaretLine) + "(" + what +
           ")[" + std::to_string(TextLength(e)) + "]";
}

namespace {

struct TypeName {
    uint8_t subtype;
    const char* name;
};

constexpr TypeName StaticTypes[] = {
    {1, "Casella"},       {2, "Password"},   {3, "File"},   {4, "Box testo"}, {5, "Invisibile"},
    {6, "Bottone Radio"}, {7, "Checkbox"},   {8, "Lista"},  {9, "Combo Box"}, {10, "Commento"},
    {11, "Html diretto"}, {12, "Programma"}, {18, "Frame"},
};
constexpr TypeName DynamicTypes[] = {
    {1, "DIN Casella"},       {2, "DIN Box testo"},        {3, "DIN Invisibile"},
    {4, "DIN Radio Singolo"}, {5, "DIN Checkbox Singolo"}, {6, "DIN Lista"},
    {7, "DIN Combo Box"},     {8, "DIN Tabella"},          {9, "DIN Gruppo Radio"},
    {10, "DIN Gruppo check"}, {11, "DIN Lista links"},     {12, "DIN Html diretto"},
};
constexpr TypeName ButtonTypes[] = {
    {1, "Bottone Invio form"}, {2, "Bottone Immagine"}, {3, "Bottone Reset"}};
constexpr TypeName FormStartTypes[] = {
    {1, "Inizio Form (USO NORMALE:GET)"},
    {2, "Inizio Form (USO NORMALE:POST)"},
    {3, "Inizio Form (USO ESTESO)"},
};
constexpr TypeName MediaTypes[] = {
    {1, "Suono (Wav)"}, {2, "Suono (Midi)"}, {3, "Animazione (AVI)"}, {4, "Animazione (MOV)"}};
constexpr std::array<const char*, 3> PageTypes = {"[Testo]", "[Popup]",
                                                  "[Pagina base di multitesto]"};

template <size_t N> std::string NameOf(const TypeName (&table)[N], uint8_t subtype) {
    for (const TypeName& t : table)
        if (t.subtype == subtype) return t.name;
    return "";
}

} // namespace

std::optional<std::string> DescribeObjectText(ObjectRef ref) {
    const uint8_t kind = ObjectRefKind(ref);
    const auto index = static_cast<int32_t>(ObjectRefIndex(ref));
    if (!ObjectStore.Has(kind, index)) return std::nullopt;
    switch (kind) {
    case testoHtml: {
        const TPageRecord& p = ObjectStore.Page(index);
        const std::string type = p.Status < PageTypes.size() ? PageTypes[p.Status] : "";
        return type + "\r\n" + p.Title.shown() + " (" + std::to_string(index) + ")";
    }
    case inputStat: {
        TFormFieldRecord& f = ObjectStore.FormField(index);
        std::string text = NameOf(StaticTypes, f.Subtype) + "\r\n" + f.Name.shown();
        if (f.Subtype == 6) text += "\r\n" + f.Value().shown();
        return text;
    }
    case inputDin: {
        const TDynamicFieldRecord& f = ObjectStore.DynamicField(index);
        return NameOf(DynamicTypes, f.Subtype) + "\r\n" + f.Name.shown();
    }
    case bottoneCGI: {
        const TFormButtonRecord& b = ObjectStore.FormButton(index);
        return NameOf(ButtonTypes, b.Subtype) + "\r\n" + b.Name.shown();
    }
    case inizioForm: {
        // A form start has no name of its own; its action names it.
        const TFormStartRecord& f = ObjectStore.FormStart(index);
        return NameOf(FormStartTypes, f.Subtype) + "\r\n" + f.Action.shown();
    }
    case multiMedia: {
        const TMultimediaRecord& m = ObjectStore.Multimedia(index);
        const std::string file = ObjectStore.Has(genLink, m.MediaFile)
                                     ? ObjectStore.GenLink(m.MediaFile).FileName.shown()
                                     : "";
        return NameOf(MediaTypes, m.Subtype) + "\r\n" + file;
    }
    default: return std::nullopt;
    }
}

} // namespace tavo
