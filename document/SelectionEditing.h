// What the editor does with its selection apart from formatting it: deleting it tag by
// tag without moving the text, selecting the word under a double click, and reading it
// out as formatted markup or as plain text for the clipboard.
#pragma once

#include "document/EditorInput.h"

#include <string>

namespace tavo {

class EditorEngine;
struct FormatState;

// "Cancello la tabella?"
extern const char* const DeleteTableQuestion;
// "La tabella contiene altre tabelle, non posso\rcancellarla!"
extern const char* const NestedTablesMessage;

// Deletes the caret .. anchor range: its characters become TABs, breaks, rules, list and
// alignment tags go, links and style tags stay, a table goes whole after asking, form
// elements and clips go with their records; the alignment of the paragraph after the range
// is kept and the caret found again after the relayout. A cut keeps the records of tables,
// form elements and clips, so the paste that follows can still copy them.
void DeleteSelection(EditorEngine& editor, DeletionKind kind);

// The word under the caret, bounded by blanks and line feeds only, selected.
void SelectWordAtCaret(EditorEngine& editor);

// The selection as markup that opens with the format at its start (`format`, read at the
// caret): style and face tags, the size, and the colour unless it is the page's link colour.
// Empty when nothing is selected.
std::string SelectionMarkup(const EditorEngine& editor, const FormatState& format);

// The selection's text without its tags: entities as their characters, line feeds as
// CR LF; at most 32,640 bytes.
std::string SelectionPlainText(const EditorEngine& editor);

} // namespace tavo
