// Putting text into an editor's page: typed characters with their quick relayout,
// raw text, object tags, links and tag pairs around a selection, and page jumps.
#pragma once

#include "document/ObjectRef.h"

#include <cstdint>
#include <string_view>

namespace tavo {

class EditorEngine;

// "Non è possibile completare l'operazione, per raggiunti limiti di memoria: ..."
extern const char* const PageSizeMessage;
// "Usando il font proporzionale non si può usare più\rdi un carattere di spazio!"
extern const char* const SingleBlankMessage;

// Blanks refused in proportional text since the last message; shared by all editors.
extern int16_t RefusedBlanks;

// The line where the paragraph around `line` ends (forward) or starts (backward);
// `ch` is set to 1 when the search reached the start of the text.
int16_t FindParagraphBound(const EditorEngine& editor, int line, bool forward, int& ch);

// Typed characters, already escaped, at the caret.
void InsertTypedText(EditorEngine& editor, std::string_view text);

// `count` characters of `source` before `position`; false after the page-size message.
bool InsertText(EditorEngine& editor, const char* source, int position, int count);
// The object tag of `ref` before `position`; false, silently, when it does not fit.
bool InsertObjectTag(EditorEngine& editor, int position, ObjectRef ref);
// InsertObjectTag, laid out and repainted; the page-size message when it does not fit.
void PlaceObjectTag(EditorEngine& editor, int position, ObjectRef ref);
// The selection becomes the text of a link to `ref`.
void WrapSelectionAsLink(EditorEngine& editor, ObjectRef ref);
// `opening` at the caret, `closing` after the selection; false, with the
// page-size message and the text untouched, when the page has no room for both.
bool WrapSelection(EditorEngine& editor, std::string_view opening, std::string_view closing,
                   bool linesOnly);

void RepaintFromCaret(EditorEngine& editor);
void RepaintSelectionLines(EditorEngine& editor);
// Arms the editor's navigation timer with a page index (-2: the URL buffer).
void DeferPageJump(EditorEngine& editor, int32_t index);

// Relayout and a word to the screen that the page's size may have changed.
void RelayoutEditor(EditorEngine& editor);

} // namespace tavo
