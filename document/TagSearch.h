// The tag searches and the caret normalisation that the editing commands share: links
// around a position, link and table tags in a range, the pair of a style tag, the caret
// and anchor lines, and the caret put back on a visible place after an edit.
#pragma once

#include <cstdint>

namespace tavo {

class EditorEngine;

// Whether `ch` lies inside a link: the link tag that opens it starts before `ch`.
// `start` is the tag's '<', `end` the position just after its "<%>".
bool FindLinkAround(const EditorEngine& editor, int ch, int& start, int& end);
// The first link tag (kinds 0-3, 7) at or after `from` and before `to`.
bool FindLinkTagIn(const EditorEngine& editor, int from, int to, int& position);
// The first table tag or cell mark ("<TE", "<TF") at or after `from` and before `to`.
bool FindTableTagIn(const EditorEngine& editor, int from, int to, int& position);
// Whether `ch` lies between an opener and a closer of the tag of format command
// `command` (B, I, TT, PRE): `opener` its '<', `closerEnd` the position after the closer.
bool FindTagPair(const EditorEngine& editor, int ch, int command, int& opener, int& closerEnd);

// The caret's and the anchor's lines, from their characters.
void UpdateCaretLine(EditorEngine& editor);
void UpdateAnchorLine(EditorEngine& editor);

// After an edit: no selection, the caret within the text, on no line feed and on no
// tag's inside, stepped to a visible place, the anchor on it, the tool bar told, the
// caret shown and scrolled into view.
void NormalizeCaret(EditorEngine& editor);

// The Right key, twice when the first left the caret on its line (after a tag that
// breaks the line was put at the caret).
void MoveRightTwice(EditorEngine& editor);

// Selects `from` .. `to` as a finished selection (both ends stepped to visible places).
void SelectRange(EditorEngine& editor, int from, int to);

// Whether the text at `t` is an object tag: "<$", eight hexadecimal digits and '>'.
// `t` must hold 11 characters or end before them with its NUL.
bool IsObjectTagText(const char* t);
// The kind of the object tag at `t`, or -1 when `t` holds none.
int ObjectTagKind(const char* t);
// Whether `kind` is a kind of link (page, URL, ZIP file, file, program).
constexpr bool IsLinkKind(int kind) { return (kind >= 0 && kind <= 3) || kind == 7; }

} // namespace tavo
