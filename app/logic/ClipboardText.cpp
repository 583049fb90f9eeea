// The editor's clipboard text and the copy and paste commands over it.
#include "app/logic/ClipboardText.h"

#include "document/CommonServices.h"
#include "document/EditorEngine.h"
#include "document/FormatCommands.h"
#include "document/NormalizeMarkup.h"
#include "document/ObjectStore.h"
#include "document/PageMarkup.h"
#include "document/SelectionEditing.h"
#include "document/TagSearch.h"
#include "document/TextInsertion.h"
#include "document/TextMeasurer.h"
#include "document/TextPositions.h"
#include "document/ToolbarState.h"
#include "net/TMD5.h"

#include <algorithm>
#include <cstring>

namespace tavo {

namespace {

// Puts editor markup on the clipboard behind a fixed header and a signature, and on pasting uses
// both to tell such text from plain text. Copying goes through PutSigned, which also remembers the
// signature and the document's generation. Pasting first classifies the text with
// ReadClipboardText; signed markup then goes to PasteSigned, which keeps object tags only if the
// remembered pair still matches, and anything else goes to TextToMarkup. The caret ends up without
// a selection either way.
constexpr char Header[] = "\x0C\x0C"
                          "CTRL-C per il \"Copia\" solo testo!!!"
                          "\r\n"
                          "-----------------------------------"
                          "\r\n"
                          "CODE START:"
                          "\x01\x02\x03";
// sizeof counts the closing NUL, hence the 1 taken off: 2 + 35 + 2 + 35 + 2 + 11 + 3 = 90. The
// signature and markup offsets build on this length.
static_assert(sizeof Header - 1 == ClipboardHeaderLength);

// The signature and the document of the last editor text this program put on the
// clipboard: its object tags name records of that document.
std::string LastSignature;
uint32_t LastGeneration = 0;

// The signature is taken out of the finished text, so it is exactly what a later paste will find
// there.
void PutSigned(ClipboardPort& port, std::string_view markup) {
    const std::string text = MakeClipboardText(markup);
    LastSignature = text.substr(ClipboardHeaderLength, ClipboardSignatureLength);
    LastGeneration = DocumentGeneration;
    port.WriteText(text);
}

// Needs a text already found to be signed: substr throws when the text is shorter than the header.
// The generation is compared too, because the same signature may come back after another document
// was opened.
bool CopiedFromThisDocument(std::string_view text) {
    return !LastSignature.empty() && LastGeneration == DocumentGeneration &&
           text.substr(ClipboardHeaderLength, ClipboardSignatureLength) == LastSignature;
}

// Every object tag becomes TABs; the links' closers left alone are dropped by the
// normalising copy like any closer without its opener.
void DropObjectTags(std::string& markup) {
    // The length is added on the left because size() is unsigned and a subtraction would wrap for
    // markup shorter than a tag. Overwriting in place keeps the length, so the bound stays valid.
    for (size_t i = 0; i + ObjectTagLength <= markup.size(); ++i) {
        if (IsObjectTagText(markup.c_str() + i))
            std::fill_n(markup.begin() + static_cast<std::ptrdiff_t>(i), ObjectTagLength, '\t');
    }
}

// The caret's format after the pasted markup, so the text after it looks as it did.
std::string FormatRestorers(const FormatState& f) {
    // The size in the format state counts from 0 and the tag's from 1: a Size of 2 is written as
    // SIZE=3.
    std::string s = "<FONT COLOR=#" + ColorRefToHtmlColor(f.Color) + ">";
    s += "<FONT SIZE=" + std::to_string(f.Size + 1) + ">";
    if (f.Style & StyleBold) s += "<B>";
    if (f.Style & StyleItalic) s += "<I>";
    if (f.Face & FaceTT) s += "<TT>";
    return s;
}

void PasteSigned(EditorEngine& e, std::string markup, bool fromHere, PasteObjects objects) {
    if (!fromHere) DropObjectTags(markup);
    std::string pasted = NormalizeMarkup(markup, objects == PasteObjects::WithObjects, true);
    TCaretRecord& c = e.CaretState;
    StepCaret(e, c.CaretChar, c.CaretLine);
    // Near the end of the page a line break follows the pasted markup: with a text length of 100,
    // from caret position 95 on.
    if (c.CaretChar >= TextLength(e) - 1 - 4) pasted += "<BR>\n";
    // The format has to be read before anything is inserted, while the caret still shows the
    // surrounding text's format.
    pasted += FormatRestorers(ReadFormatAtCaret(e));
    if (!InsertText(e, pasted.data(), c.CaretChar, static_cast<int>(pasted.size()))) return;
    // Inserted second but at the caret, so these 13 characters come before the pasted markup and
    // end the surrounding italic, bold and typewriter styles.
    if (!InsertText(e, "</I></B></TT>", c.CaretChar, 13)) return;
    RelayoutEditor(e);
    RelayoutEditor(e);
    RepaintFromCaret(e);
}

} // namespace

std::string_view ClipboardHeader() { return {Header, ClipboardHeaderLength}; }

// Each byte gives two letters from A to P, low half first: 0x4F becomes "PE". The destination
// needs room for 32 characters and gets no closing NUL.
void WriteSignatureLetters(const uint8_t digest[16], char* destination) {
    for (int i = 0; i < 16; ++i) {
        destination[2 * i] = static_cast<char>('A' + (digest[i] & 0x0F));
        destination[2 * i + 1] = static_cast<char>('A' + (digest[i] >> 4));
    }
}

std::string ClipboardSignature(std::string_view markup) {
    // Copying and checking both come through here, so they digest the same number of bytes.
    const size_t n = std::min(markup.size(), SignedMarkupMax);
    uint8_t digest[16] = {};
    TMD5 md5;
    md5.InputType = TSourceType::SourceByteArray;
    md5.InputArray = std::span(reinterpret_cast<const uint8_t*>(markup.data()), n);
    md5.InputLength = static_cast<int32_t>(n);
    md5.DigestBuffer = std::span(digest);
    md5.ComputeDigest();
    std::string letters(ClipboardSignatureLength, 'A');
    WriteSignatureLetters(digest, letters.data());
    return letters;
}

std::string MakeClipboardText(std::string_view markup) {
    std::string text(ClipboardHeader());
    text += ClipboardSignature(markup);
    text += markup;
    return text;
}

// The markup argument is written only for signed text. A text of exactly 122 bytes can be signed
// too, with empty markup.
ClipboardTextKind ReadClipboardText(std::string_view text, std::string& markup) {
    if (text.size() < ClipboardMarkupOffset || text.substr(0, ClipboardHeaderLength) != Header)
        return ClipboardTextKind::Plain;
    const std::string_view signedPart = text.substr(ClipboardMarkupOffset);
    if (ClipboardSignature(signedPart) !=
        text.substr(ClipboardHeaderLength, ClipboardSignatureLength))
        return ClipboardTextKind::Forged;
    markup.assign(signedPart);
    return ClipboardTextKind::Signed;
}

void CopySelection(EditorEngine& e, ClipboardPort& port) {
    const std::string markup = SelectionMarkup(e, ReadFormatAtCaret(e));
    if (!markup.empty()) PutSigned(port, markup);
}

void CopyObjectRefToClipboard(ClipboardPort& port, std::string_view tag) { PutSigned(port, tag); }

void CopyPlainText(EditorEngine& e, ClipboardPort& port) {
    if (e.CaretState.CaretChar == e.CaretState.AnchorChar) return;
    port.WriteText(SelectionPlainText(e));
}

void PasteClipboardText(EditorEngine& e, ClipboardPort& port, PasteObjects objects) {
    if (!e.Text || !e.Lines || e.Lines->LastLine < 0) return;
    std::string text = port.ReadText();
    if (text.size() > PageTextMax) text.resize(PageTextMax);
    std::string markup;
    switch (ReadClipboardText(text, markup)) {
    case ClipboardTextKind::Signed:
        // The markup is a copy of its own, so moving it leaves the signature in the text intact
        // for the comparison.
        PasteSigned(e, std::move(markup), CopiedFromThisDocument(text), objects);
        break;
    case ClipboardTextKind::Plain:
    case ClipboardTextKind::Forged: // its form feeds make the plain paste insert nothing
        TextToMarkup(e, text, false);
        break;
    }
    // The anchor joins the caret after every kind of paste, so no selection remains.
    TCaretRecord& c = e.CaretState;
    c.AnchorChar = c.CaretChar;
    c.AnchorLine = c.CaretLine;
    NormalizeCaret(e);
}

} // namespace tavo
