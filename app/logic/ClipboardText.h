// The editor's own clipboard text: a fixed header, 32 signature letters from the MD5
// digest of the markup, then the markup. Copying a selection (formatted or plain), an
// object's tag, and pasting signed markup or plain text, all through one small port to the
// system clipboard.
#pragma once

#include "document/EditorInput.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tavo {

class EditorEngine;

// The system clipboard as the editor sees it: text in Windows-1252 bytes.
class ClipboardPort {
public:
    virtual ~ClipboardPort() = default;
    virtual bool HasBitmap() = 0;
    // The clipboard's text up to its first NUL; empty when it holds none.
    virtual std::string ReadText() = 0;
    // Empties the clipboard and puts `text` on it.
    virtual void WriteText(const std::string& text) = 0;
    virtual void Clear() = 0;
};

constexpr size_t ClipboardHeaderLength = 90;
constexpr size_t ClipboardSignatureLength = 32;
constexpr size_t ClipboardMarkupOffset = ClipboardHeaderLength + ClipboardSignatureLength;
// The most bytes of markup the signature is taken over.
constexpr size_t SignedMarkupMax = 4096;

// The 90 header bytes.
std::string_view ClipboardHeader();

// The 16 digest bytes as 32 capital letters: 'A' + the low 4 bits, then 'A' + the high 4.
void WriteSignatureLetters(const uint8_t digest[16], char* destination);
// The signature of the first 4,096 bytes of `markup`.
std::string ClipboardSignature(std::string_view markup);
// Header, signature and markup.
std::string MakeClipboardText(std::string_view markup);

enum class ClipboardTextKind {
    Plain,  // not the editor's: pasted as plain text
    Signed, // the editor's, unchanged since it was copied
    Forged, // the editor's header over markup that was changed: nothing is pasted
};
// What `text` is; for signed text `markup` receives the markup after the signature.
// A text shorter than header and signature is plain.
ClipboardTextKind ReadClipboardText(std::string_view text, std::string& markup);

// The selection in the editor's format, opened with the format at the caret; an empty
// selection leaves the clipboard as it was.
void CopySelection(EditorEngine& editor, ClipboardPort& port);
// One object tag in the editor's format.
void CopyObjectRefToClipboard(ClipboardPort& port, std::string_view tag);
// The selection's text without its tags, entities decoded, lines ended by CR LF.
void CopyPlainText(EditorEngine& editor, ClipboardPort& port);

// Pastes the clipboard's text at the caret: signed markup normalised (objects cloned,
// or only pictures and maps kept), closed before and the caret's format restored after;
// any other text as plain text. Object tags are kept only when the markup was copied from
// this document as it is now open; from elsewhere their indexes would name other objects
// here, so they are left out and the text and its formatting pasted alone.
void PasteClipboardText(EditorEngine& editor, ClipboardPort& port, PasteObjects objects);

} // namespace tavo
