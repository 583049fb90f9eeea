// Tag searches and caret normalisation of the editing commands.
#include "document/TagSearch.h"

#include "document/EditorEngine.h"
#include "document/EditorInput.h"
#include "document/ObjectRef.h"
#include "document/PageMarkup.h"
#include "document/TagEffects.h"
#include "document/TextPositions.h"

#include <algorithm>
#include <string_view>

namespace tavo {

// The tests run left to right and stop at the first mismatch, so a NUL anywhere in the tag fails
// its test and nothing after it is read.
bool IsObjectTagText(const char* t) { return t[0] == '<' && t[1] == '$' && IsObjectTag(t); }

// -1 cannot be mistaken for a kind, because the decoded kind is an unsigned byte. The reference is
// decoded from the '$', one past the '<'.
int ObjectTagKind(const char* t) {
    if (!IsObjectTagText(t)) return -1;
    int32_t index = 0;
    uint8_t kind = 0;
    DecodeObjectRef(t + 1, index, kind);
    return kind;
}

// Takes the first "<%>" after `ch`, then the nearest link tag before it. With a tag at 10 and its
// "<%>" at 24, the walk back starts at 13 and stops at 10; `ch` 15 gives `start` 10 and `end` 27,
// while `ch` 10 gives false. On false both outputs keep their old values.
bool FindLinkAround(const EditorEngine& e, int ch, int& start, int& end) {
    const int n = TextLength(e);
    int closer = -1;
    for (int i = std::max(ch + 1, 0); i + 2 < n; ++i)
        if (TextIs(e, i, LinkEndMark)) {
            closer = i;
            break;
        }
    if (closer < 0) return false;
    // The link's own tag is at least 11 characters before its end mark; the walk from
    // there goes back tag by tag, never before the text.
    for (int i = std::min(closer + 3 - 14, n - 1); i >= 0; --i) {
        if (e.Text[i] != '<' || !IsLinkKind(ObjectTagKind(e.Text + i))) continue;
        // The nearest link tag starts at or after `ch`, so this end mark closes a later link and
        // `ch` is outside it.
        if (i >= ch) return false;
        start = i;
        end = closer + 3;
        return true;
    }
    return false;
}

namespace {

// The first object tag from `from` before `to` for which `wanted` holds; other object
// tags are passed whole.
template <class Wanted>
bool FindObjectTagIn(const EditorEngine& e, int from, int to, int& position, Wanted wanted) {
    to = std::min(to, TextLength(e));
    for (int i = std::max(from, 0); i < to; ++i) {
        if (e.Text[i] != '<') continue;
        const int kind = ObjectTagKind(e.Text + i);
        // Ordinary tags are offered too, with kind -1; the table search relies on this to see cell
        // marks, which are not object tags.
        if (wanted(i, kind)) {
            position = i;
            return true;
        }
        // The loop's own step adds the last place: a tag at 40 moves `i` to 50, and the search
        // resumes at 51.
        if (kind >= 0) i += static_cast<int>(ObjectTagLength) - 1;
    }
    return false;
}

} // namespace

bool FindLinkTagIn(const EditorEngine& e, int from, int to, int& position) {
    return FindObjectTagIn(e, from, to, position, [](int, int kind) { return IsLinkKind(kind); });
}

bool FindTableTagIn(const EditorEngine& e, int from, int to, int& position) {
    return FindObjectTagIn(e, from, to, position, [&e](int i, int kind) {
        return kind == tabellaHtml || TextIs(e, i, "<TE") || TextIs(e, i, "<TF");
    });
}

bool FindTagPair(const EditorEngine& e, int ch, int command, int& opener, int& closerEnd) {
    if (command < 0 || command >= FormatTagCount) return false;
    const std::string tag = FormatTagTable[command];
    const std::string open = "<" + tag;
    const std::string close = "</" + tag;
    const int n = TextLength(e);
    int closer = -1;
    for (int i = std::max(ch + 1, 0); i + static_cast<int>(close.size()) <= n; ++i)
        if (TextIs(e, i, close)) {
            closer = i;
            break;
        }
    if (closer < 0) return false;
    for (int i = closer - 1; i >= 0; --i) {
        if (e.Text[i] != '<' || !TextIs(e, i, open)) continue;
        // The pair found lies wholly after `ch`, so `ch` is not between its tags.
        if (i >= ch) return false;
        opener = i;
        closerEnd = closer + static_cast<int>(close.size());
        return true;
    }
    return false;
}

void UpdateCaretLine(EditorEngine& e) {
    e.CaretState.CaretLine = LineOfChar(e, e.CaretState.CaretChar);
}

void UpdateAnchorLine(EditorEngine& e) {
    e.CaretState.AnchorLine = LineOfChar(e, e.CaretState.AnchorChar);
}

void NormalizeCaret(EditorEngine& e) {
    if (!e.Text || !e.Lines || e.Lines->LastLine < 0) return;
    ClearSelection(e);
    TCaretRecord& c = e.CaretState;
    const int n = TextLength(e);
    // The length counts the closing NUL, so n - 1 is the end of the text and still a valid caret
    // place.
    if (c.CaretChar > n - 1) c.CaretChar = static_cast<int16_t>(std::max(n - 1, 0));
    if (c.CaretChar < 0) c.CaretChar = 0;
    // Done before the line is looked up, since the step passes onto the next line and the tag test
    // below needs that line's start.
    if (e.Text[c.CaretChar] == '\n' && c.CaretChar < n - 1) ++c.CaretChar;
    UpdateCaretLine(e);
    // Inside a tag (a '>' comes before any '<' after the caret, and a '<' before any '>'
    // before it on its line) the caret goes to the tag's start.
    int after = c.CaretChar;
    while (after < n && e.Text[after] != '<' && e.Text[after] != '>' && e.Text[after] != 0) ++after;
    // In "ab<BR>cd" a caret on the R (4) meets '>' at 5 and, going back, '<' at 2, so it moves to
    // 2. A caret already on '<' stops there at once and stays.
    if (after < n && e.Text[after] == '>') {
        const int lineStart = e.Lines->Lines[c.CaretLine].FirstChar;
        int before = c.CaretChar - 1;
        while (before >= lineStart && e.Text[before] != '<' && e.Text[before] != '>') --before;
        if (before >= lineStart && e.Text[before] == '<')
            c.CaretChar = static_cast<int16_t>(before);
    }
    StepCaret(e, c.CaretChar, c.CaretLine);
    UpdateCaretLine(e);
    // Copied only after the last step, so both ends coincide and no selection is left.
    c.AnchorChar = c.CaretChar;
    c.AnchorLine = c.CaretLine;
    CommandsOf(e).UpdateToolbarState();
    ShowCaret(e, true);
}

void MoveRightTwice(EditorEngine& e) {
    // Saved first, because the key press itself can change the caret's line.
    const int16_t line = e.CaretState.CaretLine;
    int key = KeyRight;
    HandleKeyDown(e, key, 0);
    if (e.CaretState.CaretLine != line) return;
    key = KeyRight;
    HandleKeyDown(e, key, 0);
}

void SelectRange(EditorEngine& e, int from, int to) {
    if (!e.Lines) return;
    ClearSelection(e);
    TCaretRecord& c = e.CaretState;
    c.CaretChar = static_cast<int16_t>(to);
    c.CaretLine = LineOfChar(e, to);
    StepCaret(e, c.CaretChar, c.CaretLine);
    // The anchor joins the caret at `to` for the first showing; only then does it move to `from`,
    // leaving the caret at the selection's end.
    c.AnchorChar = c.CaretChar;
    c.AnchorLine = c.CaretLine;
    ShowCaret(e, false);
    c.AnchorChar = static_cast<int16_t>(from);
    c.AnchorLine = LineOfChar(e, from);
    StepCaret(e, c.AnchorChar, c.AnchorLine);
    e.Selecting = true;
    ShowCaret(e, false);
    FinishSelection(e);
}

} // namespace tavo
