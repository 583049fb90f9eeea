// What the tool bar shows of an editor: the text format at the caret, the caret's
// read-out and the description of a page or form element.
#pragma once

#include "document/ObjectRef.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tavo {

class EditorEngine;

// The format at the caret: the caret line's start, changed by the tags before the caret.
struct FormatState {
    uint8_t Style = 0; // StyleBold | StyleItalic
    uint8_t Face = 0;  // FacePre | FaceTT
    uint8_t Size = 2;  // size index 0-6
    uint32_t Color = 0;
    uint8_t Alignment = 0; // AlignLeft, AlignRight, AlignCentre
    int16_t FirstChar = 0; // the caret line's first character
};

// Plain text at the default size in the page's text colour.
void ResetFormatState(FormatState& state, const EditorEngine& editor);
// The format at the editor's caret. Sizes and colours that the layout would not take
// (a size digit outside 1-7, a colour of other than six hexadecimal digits) change nothing.
FormatState ReadFormatAtCaret(const EditorEngine& editor);

// The caret read-out: index ":" line "(" what is at the caret ")" "[" text length "]";
// a tag at the caret is shown as "<" + its element name + ">", any other character as
// itself, a blank and its code.
std::string CaretReadout(const EditorEngine& editor);

// What the description box says of `ref`: a page's type, title and index, a form
// element's type and name, a clip's type and file. Nothing for other kinds.
std::optional<std::string> DescribeObjectText(ObjectRef ref);

} // namespace tavo
