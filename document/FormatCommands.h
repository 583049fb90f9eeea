// The insert and format commands of the tool bar and the insert menu, worked on an
// editor's page text: formatting tags around the selection (tags of the same kind inside
// it overwritten with TABs, so nothing moves), links made and removed, a table's tag and
// cell marks, plain text imported into the page, and the selection's text kept and found
// again around a command.
#pragma once

#include "document/CommonServices.h"
#include "document/ObjectRef.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tavo {

class EditorEngine;

// "Occorre prima selezionare un'area di testo\rin modo Scrittura."
extern const char* const SelectTextFirstMessage;
// "Errore nella lettura file"
extern const char* const FileReadErrorMessage;

// The format commands: indexes into FormatTagTable.
enum FormatCommand : int {
    FormatSize1 = 1, // .. FormatSize7 = 7: FONT SIZE=n
    FormatSize6 = 6,
    FormatBold = 8,
    FormatItalic = 9,
    FormatTeletype = 10,
    FormatListStart = 14,
    FormatListItem = 15,
    FormatListEnd = 16,
    FormatAlignLeft = 18,
    FormatAlignRight = 19,
    FormatAlignCentre = 20,
    FormatRule = 30,
    FormatPre = 31,
    FormatPreEnd = 32,
    FormatColour = 33,
};

// What the tool bar's buttons say when a format command runs: the style buttons' state
// (down applies, up removes) and the text colour dialog's colour.
struct FormatCommandButtons {
    bool bold = false;
    bool italic = false;
    bool teletype = false;
    bool pre = false;
    ColorRef colour = 0;
};

// The selection's visible text, without control characters and tags, as far as the anchor.
std::string SaveSelectionText(const EditorEngine& editor);
// Selects from the caret as far as `kept` is found again in the text (tags and control
// characters passed, blanks the command removed allowed for).
void ReselectText(EditorEngine& editor, std::string_view kept);

// Applies format command `command` to the selection (or, for styles, sizes and colours
// without one, to a "." put at the caret); only while the editor is writing. The
// selection's text is kept in `kept` and selected again afterwards.
void ApplyFormat(EditorEngine& editor, int command, const FormatCommandButtons& buttons,
                 std::string& kept);

// Makes the selection a link of `kind` (0, 1, 2 or 7) whose target is still to be chosen;
// a selection that touches a link removes that link instead. False when no link was made.
bool MakeLink(EditorEngine& editor, uint8_t kind);
// Removes the link whose tag starts at `start` and whose "<%>" ends at `end`.
void RemoveLink(EditorEngine& editor, int start, int end);

// The tag of table `ref` at the caret with its cell marks, row by row: "<TF>\n" ends a
// cell, "<TE>\n" the last one. Refused with the page-size message when the page has no
// room for them all.
void InsertTableAtCaret(EditorEngine& editor, ObjectRef ref, int rows, int columns);

// Plain text into the page at the caret: control characters dropped, TAB as 8 blanks,
// line feeds as breaks, markup characters escaped; within "<PRE>" .. "</PRE>" when
// `withPre` and the caret is not in preformatted text already. A text that begins with
// two form feeds (the editor's own clipboard header) inserts nothing.
void TextToMarkup(EditorEngine& editor, std::string_view source, bool withPre);
// The first 32,640 bytes of the file as preformatted text at the caret; false (after the
// message) when the file cannot be read.
bool ImportTextFile(EditorEngine& editor, const std::string& path);

} // namespace tavo
