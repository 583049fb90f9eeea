// Caret, selection, keys and mouse of an editor.
#include "document/EditorInput.h"

#include "document/EditorEngine.h"
#include "document/EntityTable.h"
#include "document/Layout.h"
#include "document/Messages.h"
#include "document/TextInsertion.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tavo {

// Turns key, mouse and timer events into changes of an editor's caret, selection and scroll
// position. The handlers at the end first find a text position, by HitTest for the mouse or by the
// Move functions for keys. StepCaret then settles it on a place where a caret can stand, and the
// result goes into CaretState. ShowCaret copies it to the drawn marks. While a selection grows,
// the caret is its fixed end and the anchor the moving one; FinishSelection puts the two in text
// order and keeps them in SavedCaretState, which dragging relies on. Relayout must precede
// movement, since moves read the line table and XPos.
const char* const NarrowPasteMessage =
    "Non \xE8 permesso il paste-specialin una zona cos\xEC piccola: usa SHIFT+INS";

EditorScreen& ScreenOf(EditorEngine& e) { return e.Screen(); }
EditorCommands& CommandsOf(EditorEngine& e) { return e.Commands(); }
EditorClipboard& ClipboardOf(EditorEngine& e) { return e.Clipboard(); }

namespace {

// The length counts the terminator, so the last place for a caret is TextLength - 1. Without a
// line table the length is 0 and the last line -1, which Ready and StepCaret test for.
int TextLength(const EditorEngine& e) { return e.Lines ? e.Lines->TextLength : 0; }
int LastLine(const EditorEngine& e) { return e.Lines ? e.Lines->LastLine : -1; }

// The inner max keeps the clamp's upper bound from falling below 0 when there are no lines; the
// result is then 0.
int16_t ClampLine(const EditorEngine& e, int line) {
    return static_cast<int16_t>(std::clamp(line, 0, std::max(LastLine(e), 0)));
}
int LineStart(const EditorEngine& e, int line) { return e.Lines->Lines[line].FirstChar; }
// The end is exclusive and comes from the next record, so the table must hold one record past
// LastLine.
int LineEnd(const EditorEngine& e, int line) { return e.Lines->Lines[line + 1].FirstChar; }

int X(const EditorEngine& e, int i) {
    if (i < 0) i = 0;
    if (i >= XPosArraySize) i = XPosArraySize - 1;
    return e.XPos[i];
}
// Outside the text this gives '\0', the same as the terminator, so scans and tag comparisons end
// there without bounds checks of their own.
char At(const EditorEngine& e, int i) { return i >= 0 && i < TextLength(e) ? e.Text[i] : '\0'; }
bool Writing(const EditorEngine& e) { return e.Setup.Editing == 1; }

// From a '>' back to the '<' of its tag, not before `floor`.
int BackToTagStart(const EditorEngine& e, int i, int floor) {
    // Lets a line's last position be the tag that closes it instead of its '>'. For "ab<BR>" with
    // i = 5 the scan goes back to 2. If no '<' is found down to `floor`, i comes back unchanged.
    if (At(e, i) != '>') return i;
    int j = i;
    while (j > floor && At(e, j) != '<') --j;
    return At(e, j) == '<' ? j : i;
}

bool Ready(const EditorEngine& e) { return e.PageLoaded && e.Text && e.Lines && LastLine(e) >= 0; }

// The moves of the arrow keys; each works on a position and its line.
struct Position {
    // A working copy of one end of the selection. The moves change it freely, and CaretState is
    // touched only when the caller stores the result.
    int16_t ch;
    int16_t line;
};

void MoveRight(EditorEngine& e, Position& p) {
    bool atEnd = false;
    if (p.ch < TextLength(e) - 1 && At(e, p.ch) != 0) {
        // The first call settles the start, which may lie in characters without width. Only then
        // does the increment leave that stop, and the second call finds the next one.
        StepCaret(e, p.ch, p.line, atEnd);
        if (!atEnd) {
            ++p.ch;
            StepCaret(e, p.ch, p.line, atEnd);
        }
        // At a line's end the move goes on to the start of the next line and settles there. On the
        // last line the position stays at the end; LayoutTextLimit bounds the character index as
        // well.
        if (atEnd && p.line < LastLine(e) && p.ch < LayoutTextLimit) {
            ++p.line;
            p.ch = static_cast<int16_t>(LineStart(e, p.line));
            StepCaret(e, p.ch, p.line, atEnd);
        }
    }
    // A caret on the terminator is where the text ends, whatever the table says.
    if (p.ch >= 0 && p.ch < TextBufferSize && e.Text[p.ch] == 0)
        e.Lines->TextLength = static_cast<int16_t>(p.ch + 1);
}

// Walks back to the first character whose X is left of targetX, so tags without width are crossed
// in one step. With 'a' at 21 (X 10), "<B>" at 22 to 24 and 'b' at 25 (all X 18), a caret on 25
// goes to 21. targetX is renewed at the end, so repeated calls keep moving.
void MoveLeft(EditorEngine& e, Position& p, int& targetX) {
    if (p.ch > 1) {
        const int start = LineStart(e, p.line);
        int q = p.ch;
        bool reachedStart = false;
        while (true) {
            --q;
            if (q <= start) {
                reachedStart = true;
                break;
            }
            if (X(e, q) < targetX) break;
        }
        if (reachedStart) {
            if (p.line > 0) {
                --p.line;
                q = BackToTagStart(e, LineEnd(e, p.line) - 1, LineStart(e, p.line));
            } else {
                q = start;
            }
        }
        p.ch = static_cast<int16_t>(q);
        StepCaret(e, p.ch, p.line);
    }
    targetX = X(e, p.ch);
}

// Takes the first character at or right of targetX, or the line's last position if the line is
// shorter. The caller's targetX is left alone, so a run of moves keeps its column across short
// lines.
void MoveDown(EditorEngine& e, Position& p, int targetX) {
    if (p.line >= LastLine(e)) return;
    ++p.line;
    const int end = LineEnd(e, p.line);
    int q = LineStart(e, p.line);
    while (q < end && X(e, q) < targetX) ++q;
    if (q >= end) q = BackToTagStart(e, end - 1, LineStart(e, p.line));
    p.ch = static_cast<int16_t>(q);
    StepCaret(e, p.ch, p.line);
}

// Searches from the line's end, so it takes the last character at or left of targetX, where
// MoveDown takes the first at or right of it. With X values 0, 8, 16, 24 and a target of 10,
// MoveUp picks 8 and MoveDown 16.
void MoveUp(EditorEngine& e, Position& p, int targetX) {
    if (p.line <= 0) return;
    --p.line;
    const int start = LineStart(e, p.line);
    int q = BackToTagStart(e, LineEnd(e, p.line) - 1, start);
    while (X(e, q) > targetX && q > start) --q;
    p.ch = static_cast<int16_t>(q);
    StepCaret(e, p.ch, p.line);
}

// True for codes outside 32 to 47, which takes in letters, digits, '<' and the terminator. Codes 9
// to 31, such as a line feed, satisfy both this test and Punctuation.
bool OutsideWord(unsigned char c) { return c < 32 || c > 47; }
bool Punctuation(unsigned char c) { return c >= 9 && c <= 47; }

// Crosses the rest of the word, then the blanks and marks after it: in "one, two" a caret on 'o'
// ends on 't'. The first loop also stops at the line's last character. A move that changes nothing
// ends either loop, which is what stops it at the end of the text.
void WordRight(EditorEngine& e, Position& p) {
    while (OutsideWord(static_cast<unsigned char>(At(e, p.ch))) && p.ch < LineEnd(e, p.line) - 1) {
        const Position before = p;
        MoveRight(e, p);
        if (p.ch == before.ch && p.line == before.line) break;
    }
    while (Punctuation(static_cast<unsigned char>(At(e, p.ch)))) {
        const Position before = p;
        MoveRight(e, p);
        if (p.ch == before.ch && p.line == before.line) break;
    }
}

// Runs the two loops in the opposite order and ends on the blank or mark before the word, or at
// the start of the line. In "one, two" a caret on the last 'o' ends on the space.
void WordLeft(EditorEngine& e, Position& p) {
    int targetX = X(e, p.ch);
    while (Punctuation(static_cast<unsigned char>(At(e, p.ch)))) {
        const Position before = p;
        MoveLeft(e, p, targetX);
        if (p.ch == before.ch && p.line == before.line) break;
    }
    while (OutsideWord(static_cast<unsigned char>(At(e, p.ch))) && p.ch > LineStart(e, p.line)) {
        const Position before = p;
        MoveLeft(e, p, targetX);
        if (p.ch == before.ch && p.line == before.line) break;
    }
}

// The caret goes to `ch`, its line follows, and the tool bar is told.
void PlaceCaretAt(EditorEngine& e, int ch) {
    // Position 0 is not used for the caret, and the highest one is the terminator. The inner max
    // keeps the range valid for an empty text.
    ch = std::clamp(ch, 1, std::max(TextLength(e) - 1, 1));
    e.CaretState.CaretChar = static_cast<int16_t>(ch);
    e.CaretState.CaretLine = LineOfChar(e, ch);
    // StepCaret may move the caret forward, so the anchor is copied after it; otherwise the two
    // would differ and span a range.
    StepCaret(e, e.CaretState.CaretChar, e.CaretState.CaretLine);
    e.CaretState.AnchorChar = e.CaretState.CaretChar;
    e.CaretState.AnchorLine = e.CaretState.CaretLine;
    ShowCaret(e, true);
    CommandsOf(e).UpdateToolbarState();
}

// Searches from `from` in the direction of `step`, 1 or -1, and gives the index of the mark's '<'
// or -1. The length test keeps the comparison of four bytes inside the text.
int FindCellMark(const EditorEngine& e, int from, int step) {
    const int n = TextLength(e);
    for (int i = from; i >= 0 && i < n; i += step)
        if (i + 4 <= n && std::memcmp(e.Text + i, "<TF>", 4) == 0) return i;
    return -1;
}

// Relies on the saved caret being the lower end, as FinishSelection leaves it. With both ends at
// 12, position 12 is inside when the end is included and outside when it is not, so a collapsed
// selection contains nothing in the second form.
bool WithinSaved(const EditorEngine& e, int c, bool endIncluded) {
    const TCaretRecord& s = e.SavedCaretState;
    return s.CaretChar <= c && (endIncluded ? c <= s.AnchorChar : c < s.AnchorChar);
}

void SetCursor(EditorEngine& e, EditorCursor cursor) {
    if (e.CurrentCursor == static_cast<int>(cursor)) return;
    e.CurrentCursor = static_cast<int>(cursor);
    ScreenOf(e).SetCursor(cursor);
}

} // namespace

// Binary search for the last line that starts at or before `ch`. With starts 0, 10, 25 and ch 12,
// mid 1 raises lo to 1, then mid 2 lowers hi to 1. Rounding mid up is needed: with lo 1 and hi 2,
// rounding down would give 1 forever.
int16_t LineOfChar(const EditorEngine& e, int ch) {
    if (!e.Lines || e.Lines->LastLine < 0) return 0;
    int lo = 0;
    int hi = e.Lines->LastLine;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (e.Lines->Lines[mid].FirstChar <= ch) lo = mid;
        else hi = mid - 1;
    }
    return static_cast<int16_t>(lo);
}

namespace {

// The tags the caret stops on, by how they begin, with the element name shown for
// each.
struct StopTag {
    const char* prefix;
    const char* name;
};
// The first matching prefix wins and case counts. A short prefix such as "C" covers each tag name
// beginning with it, while the '>' in "TE>" and "TF>" demands the whole tag.
constexpr StopTag StopTags[] = {
    {"/UL", "Tabulaz."}, {"/PR", "Preform."}, {"BR", "Fine Riga"}, {"C", "Inizio Jus"},
    {"D", "Inizio Jus"}, {"HR", "Riga"},      {"LI", "Elenco"},    {"PR", "Preform."},
    {"TE>", "Casella"},  {"TF>", "Casella"},  {"UL", "Tabulaz."},
};

// The element name of the caret stop tag whose '<' is at `at`, or null.
const char* StopTagName(const EditorEngine& e, int at) {
    for (const StopTag& tag : StopTags) {
        int k = 0;
        while (tag.prefix[k] != 0 && At(e, at + 1 + k) == tag.prefix[k]) ++k;
        if (tag.prefix[k] == 0) return tag.name;
    }
    return nullptr;
}

} // namespace

int StepCaret(EditorEngine& e, int16_t& ch, int16_t line) {
    bool atEnd = false;
    return StepCaret(e, ch, line, atEnd);
}

// Moves `ch` forward to the nearest place for a caret and returns its X: a character with width, a
// stop tag's '<' or the end of the line. `line` is passed by value, so crossing to another line is
// left to the caller, told by atEnd. ElementName is set on the way, except when `ch` is below 1
// and simply becomes 1.
int StepCaret(EditorEngine& e, int16_t& ch, int16_t line, bool& atEnd) {
    atEnd = false;
    if (!e.Text || !e.Lines || LastLine(e) < 0) return 0;
    if (ch < 1) {
        ch = 1;
        return X(e, 1);
    }
    e.ElementName.assign("Oggetto");
    line = ClampLine(e, line);
    const int lineEnd = LineEnd(e, line);
    int i = ch;
    while (true) {
        if (i >= lineEnd) break;
        // Equal X values mean that the character takes no width, as inside a tag. The line's last
        // character is kept out of this test because the X after it belongs to the next line.
        if (X(e, i) != X(e, i + 1) && i != lineEnd - 1) break;
        const char c = At(e, i);
        bool stop = false;
        if (c == 0) {
            atEnd = true;
            break;
        }
        if (c == '<') {
            // "<$" is a stop too, but it keeps the general name set above.
            if (At(e, i + 1) == '$') {
                stop = true;
            } else if (const char* name = StopTagName(e, i)) {
                e.ElementName.assign(name);
                stop = true;
            }
        } else {
            // The last character of a line is a stop even without width, unless it closes a tag.
            stop = i == lineEnd - 1 && c != '>';
        }
        // A stop leaves the position on the character itself. A line feed is stepped over even as
        // a stop, so a line ending in one yields lineEnd and atEnd.
        if (!stop || c == '\n') ++i;
        if (stop) break;
    }
    // A step that ended on '>' goes one further, so that the caret stands behind the tag.
    if (At(e, i) == '>') ++i;
    if (i >= lineEnd) atEnd = true;
    ch = static_cast<int16_t>(i);
    return X(e, i);
}

// Picks a line first, then a character in it. A line containing the point wins at once, with 5
// pixels of slack on its left. Next comes the nearest line above the point that spans x, and
// failing that the line with the least weighted distance. The search begins at FirstPaintedLine.
int16_t HitTest(EditorEngine& e, int x, int y, int16_t& line) {
    line = 0;
    if (!e.Lines || LastLine(e) < 0) return 1;
    const int last = LastLine(e);
    int candidate = last;
    // Distances in 64 bits: dy*dy passes 32 bits on pages taller than 46,340 pixels.
    int64_t best = 10000000;
    int32_t bestBelow = 10000000;
    bool below = false;
    for (int l = std::clamp<int>(e.FirstPaintedLine, 0, last); l <= last; ++l) {
        const TLineRecord& r = e.Lines->Lines[l];
        int32_t dxL = x - r.Left;
        int32_t dxR = r.Left + r.Width - x;
        int32_t dyT = y - r.Top;
        int32_t dyB = r.Bottom - y;
        if (dxL >= -5 && dxR >= 0 && dyT >= 0 && dyB >= 0) {
            candidate = l;
            break;
        }
        if (dyT >= 0 && dyB >= 0) dyT = dyB = 0;
        if (dxL >= -5 && dxR >= 0) {
            dxL = dxR = 0;
            // Once a line above the point has been found, `below` switches off the distance rule
            // for the remaining lines. The `<=` lets the later of two equally near lines win.
            if (dyB < 0 && std::abs(dyB) <= bestBelow) {
                bestBelow = std::abs(dyB);
                candidate = l;
                below = true;
            }
        }
        if (!below) {
            const int64_t dx = std::min(std::abs(dxL), std::abs(dxR));
            const int64_t dy = std::min(std::abs(dyT), std::abs(dyB));
            const int64_t distance = dy * dy / 2 + dx * dx;
            if (distance <= best) {
                best = distance;
                candidate = l;
            }
        }
    }
    line = static_cast<int16_t>(candidate);
    const int first = LineStart(e, candidate);
    const int lastChar = LineEnd(e, candidate) - 1;
    int c = first;
    // Stops at the first character at or right of x, or at the line's last one; a negative x keeps
    // the first.
    if (x >= 0) {
        while (c < lastChar && X(e, c) < x) ++c;
    }
    int16_t ch = static_cast<int16_t>(c);
    bool atEnd = false;
    StepCaret(e, ch, line, atEnd);
    if (atEnd) {
        // At the end of a line StepCaret may have passed the last visible place, so the position
        // goes back off a terminator or line feed, and from a '>' to its tag's start.
        if (At(e, ch) == 0 || At(e, ch) == '\n') --ch;
        ch = static_cast<int16_t>(BackToTagStart(e, ch, first));
    }
    if (ch <= 0) ch = 1;
    return ch;
}

void ScrollIntoView(EditorEngine& e, int32_t top, int32_t bottom) {
    const int32_t visible = e.ScrollBoxHeight;
    // A range as tall as the view or taller is not scrolled to. Otherwise the position changes by
    // the least amount: with 300 visible at position 100, a bottom of 450 gives 150, and a top of
    // 80 gives 80.
    if (bottom - top >= visible) return;
    if (e.ScrollPosition + visible < bottom) {
        e.ScrollPosition = bottom - visible;
    } else if (top >= e.ScrollPosition) {
        return;
    } else {
        e.ScrollPosition = top;
    }
    ScreenOf(e).ApplyScrollPosition();
}

// Copies CaretState to what is drawn; a caret outside the text leaves the marks as they are.
// During a selection only the drawn anchor follows, so the drawn caret must have been set by an
// earlier call without one. Scrolling takes place only in that other case.
void ShowCaret(EditorEngine& e, bool scroll) {
    const TCaretRecord& c = e.CaretState;
    if (c.CaretChar < 0 || c.CaretChar > TextLength(e) - 1) return;
    EditorScreen& screen = ScreenOf(e);
    if (e.Selecting || e.HasSelection) {
        screen.StopBlink();
        e.CaretDrawn = false;
        e.SelectionDrawn = true;
        e.DrawnAnchorChar = c.AnchorChar;
        e.DrawnAnchorLine = c.AnchorLine;
    } else {
        screen.StopBlink();
        e.SelectionDrawn = false;
        e.CaretDrawn = false;
        if (Writing(e)) {
            e.CaretDrawn = true;
            screen.StartBlink();
        }
        e.DrawnCaretChar = e.DrawnAnchorChar = c.CaretChar;
        e.DrawnCaretLine = e.DrawnAnchorLine = c.CaretLine;
        if (scroll && e.Lines && LastLine(e) >= 0) {
            const TLineRecord& r = e.Lines->Lines[ClampLine(e, e.DrawnAnchorLine)];
            ScrollIntoView(e, r.Top, r.Bottom);
        }
    }
    screen.MarksChanged();
}

// Uses the caret as the drop point and leaves the drawn selection alone, so both can show during a
// drag.
void ShowDropMark(EditorEngine& e) {
    e.DropMarkDrawn = true;
    e.DropMarkChar = e.CaretState.CaretChar;
    e.DropMarkLine = e.CaretState.CaretLine;
    if (e.Lines && LastLine(e) >= 0) {
        const TLineRecord& r = e.Lines->Lines[ClampLine(e, e.DropMarkLine)];
        ScrollIntoView(e, r.Top, r.Bottom);
    }
    ScreenOf(e).MarksChanged();
}

void HideCaretMarks(EditorEngine& e) {
    ScreenOf(e).StopBlink();
    e.SelectionDrawn = false;
    e.CaretDrawn = false;
    e.DropMarkDrawn = false;
    ScreenOf(e).MarksChanged();
}

// Counterpart of HideCaretMarks: it switches marks back on at the positions last drawn and does
// not read CaretState. A drop mark is not brought back.
void ShowCaretMarks(EditorEngine& e) {
    EditorScreen& screen = ScreenOf(e);
    screen.StopBlink();
    if (e.Selecting || e.HasSelection) {
        e.SelectionDrawn = true;
    } else if (Writing(e)) {
        e.CaretDrawn = true;
        screen.StartBlink();
    }
    screen.MarksChanged();
}

void StopCaretBlink(EditorEngine& e) {
    ScreenOf(e).StopBlink();
    e.CaretDrawn = false;
    ScreenOf(e).MarksChanged();
}

void BlinkTimerTick(EditorEngine& e) {
    e.CaretDrawn = !e.CaretDrawn;
    ScreenOf(e).MarksChanged();
}

// Changes state only and draws nothing. The saved range collapses too, so a later mouse press
// cannot take the old range for something to drag.
void CollapseSelection(EditorEngine& e) {
    e.CaretState.AnchorChar = e.CaretState.CaretChar;
    e.CaretState.AnchorLine = e.CaretState.CaretLine;
    e.HasSelection = false;
    e.Selecting = false;
    e.SavedCaretState = e.CaretState;
}

void ClearSelection(EditorEngine& e) {
    HideCaretMarks(e);
    CollapseSelection(e);
}

void FinishSelection(EditorEngine& e) {
    TCaretRecord& c = e.CaretState;
    if (e.Selecting) {
        // Cleared before ShowCaret, which would otherwise draw a selection instead of a caret for
        // an empty range.
        e.Selecting = false;
        if (c.CaretChar == c.AnchorChar) {
            ShowCaret(e, false);
        } else {
            // Selecting backwards leaves the anchor below the caret, for example caret 40 and
            // anchor 25. After the swap the range runs from 25 to 40, the order WithinSaved and
            // the drop code depend on. The drawn ends are swapped along with it.
            if (c.AnchorChar < c.CaretChar) {
                std::swap(c.CaretChar, c.AnchorChar);
                std::swap(c.CaretLine, c.AnchorLine);
                std::swap(e.DrawnCaretChar, e.DrawnAnchorChar);
                std::swap(e.DrawnCaretLine, e.DrawnAnchorLine);
            }
            e.HasSelection = true;
            StepCaret(e, c.AnchorChar, c.AnchorLine);
            CommandsOf(e).UpdateToolbarState();
        }
    } else {
        ShowCaret(e, false);
    }
    StepCaret(e, c.CaretChar, c.CaretLine);
    // Saved after both ends have been settled, so the stored range matches CaretState.
    e.SavedCaretState = c;
}

namespace {

// Backspace: the character before the caret becomes the selection and goes.
void DeleteBackward(EditorEngine& e) {
    TCaretRecord& c = e.CaretState;
    // The anchor keeps the old place while the caret goes one MoveLeft back, so the range includes
    // any tags without width that the move crossed.
    c.AnchorChar = c.CaretChar;
    c.AnchorLine = c.CaretLine;
    Position q{c.CaretChar, ClampLine(e, c.CaretLine)};
    int targetX = X(e, q.ch);
    MoveLeft(e, q, targetX);
    c.CaretChar = q.ch;
    c.CaretLine = q.line;
    ClipboardOf(e).DeleteSelection(DeletionKind::Delete);
}

// Enter: a line break typed at the caret, the caret after it; false when the
// text has no room for it.
bool BreakLine(EditorEngine& e) {
    TCaretRecord& c = e.CaretState;
    if (!InsertText(e, "<BR>\n", c.CaretChar, 5)) return false;
    // MoveRight reads line starts and X positions, so the layout must be renewed before the caret
    // can be moved past the inserted break.
    RelayoutEditor(e);
    RepaintFromCaret(e);
    Position q{c.CaretChar, ClampLine(e, c.CaretLine)};
    const int16_t before = q.line;
    MoveRight(e, q);
    // One move may still end on the old line; a second is then made to reach the new one.
    if (q.line == before) MoveRight(e, q);
    c.CaretChar = c.AnchorChar = q.ch;
    c.CaretLine = c.AnchorLine = q.line;
    ShowCaret(e, true);
    return true;
}

// Must name the same keys as MoveByKey: a key missing here goes to the command branch, and one
// missing there would leave the position as it was.
bool MovesCaret(int key) {
    switch (key) {
    case KeyPageUp:
    case KeyPageDown:
    case KeyEnd:
    case KeyHome:
    case KeyLeft:
    case KeyUp:
    case KeyRight:
    case KeyDown: return true;
    default: return false;
    }
}

// Where the arrows, Home, End, Page Up and Page Down take `p`.
void MoveByKey(EditorEngine& e, int key, bool ctrlHeld, Position& p, int& targetX) {
    switch (key) {
    case KeyPageUp:
        // Ten line moves share one targetX, which keeps the column. At the first line the
        // remaining moves do nothing, and the same holds for Page Down at the last.
        for (int i = 0; i < 10; ++i) MoveUp(e, p, targetX);
        break;
    case KeyPageDown:
        for (int i = 0; i < 10; ++i) MoveDown(e, p, targetX);
        break;
    case KeyEnd:
        p.ch =
            static_cast<int16_t>(BackToTagStart(e, LineEnd(e, p.line) - 1, LineStart(e, p.line)));
        StepCaret(e, p.ch, p.line);
        break;
    case KeyHome:
        // Starts one past the line's first index, because MoveLeft treats that index as belonging
        // to the step into the previous line.
        p.ch = static_cast<int16_t>(LineStart(e, p.line) + 1);
        StepCaret(e, p.ch, p.line);
        break;
    case KeyLeft:
        if (ctrlHeld) WordLeft(e, p);
        else MoveLeft(e, p, targetX);
        break;
    case KeyRight:
        if (ctrlHeld) WordRight(e, p);
        else MoveRight(e, p);
        break;
    case KeyUp: MoveUp(e, p, targetX); break;
    case KeyDown: MoveDown(e, p, targetX); break;
    default: break;
    }
}

// The moved position becomes the selection's moving end (Shift held while writing,
// or a selection under way) or the caret, which then drops the selection.
void TakeMove(EditorEngine& e, const Position& p, bool extend) {
    TCaretRecord& c = e.CaretState;
    if (extend) e.Selecting = true;
    if (e.Selecting) {
        c.AnchorChar = p.ch;
        c.AnchorLine = p.line;
    } else {
        // The caret is stored before ClearSelection, which copies it to the anchor and to the
        // saved state.
        c.CaretChar = p.ch;
        c.CaretLine = p.line;
        ClearSelection(e);
        CommandsOf(e).UpdateToolbarState();
    }
    ShowCaret(e, true);
}

// Shift+Insert and F7 paste (only pictures inside a link, and never into a line
// too narrow for objects); Ctrl+Insert copies.
void InsertKey(EditorEngine& e, bool shiftHeld, bool ctrlHeld) {
    EditorClipboard& clipboard = ClipboardOf(e);
    const TCaretRecord& c = e.CaretState;
    // The link test comes first, so the width limit of 30 does not apply inside a link. Shift
    // without writing falls through to the Ctrl test.
    if (shiftHeld && Writing(e)) {
        if (CommandsOf(e).FindLinkAround(c.CaretChar)) {
            clipboard.PasteClipboard(PasteObjects::PicturesOnly);
        } else if (e.Lines->Lines[ClampLine(e, c.CaretLine)].Width < 30) {
            ShowInfo(NarrowPasteMessage);
        } else {
            clipboard.PasteClipboard(PasteObjects::WithObjects);
        }
    } else if (ctrlHeld) {
        if (Writing(e)) clipboard.CopySelection();
        else clipboard.CopyPlainText();
    }
}

// Delete and F6: the selection, or the character after the caret, goes; with Shift
// it is copied first.
void DeleteForward(EditorEngine& e, bool shiftHeld) {
    TCaretRecord& c = e.CaretState;
    if (shiftHeld) {
        ClipboardOf(e).CopySelection();
    } else if (!e.HasSelection) {
        // Without a selection the caret stays and the anchor moves one step right, giving
        // DeleteSelection the range between them.
        Position q{c.CaretChar, ClampLine(e, c.CaretLine)};
        MoveRight(e, q);
        c.AnchorChar = q.ch;
        c.AnchorLine = q.line;
    }
    ClipboardOf(e).DeleteSelection(shiftHeld ? DeletionKind::Cut : DeletionKind::Delete);
}

// The other clipboard and search keys.
void CommandKey(EditorEngine& e, int key, bool ctrlHeld) {
    EditorClipboard& clipboard = ClipboardOf(e);
    const bool writing = Writing(e);
    switch (key) {
    case KeyC:
        if (ctrlHeld) clipboard.CopyPlainText();
        break;
    case KeyV:
        if (ctrlHeld && writing) clipboard.PasteClipboard(PasteObjects::PicturesOnly);
        break;
    case KeyF3: CommandsOf(e).FindNext(); break;
    case KeyF5:
        if (writing) clipboard.CopySelection();
        else clipboard.CopyPlainText();
        break;
    case KeyF7:
        // Inside a link only pictures are pasted, as with Shift+Insert, but the width of the line
        // is not tested here.
        if (writing)
            clipboard.PasteClipboard(CommandsOf(e).FindLinkAround(e.CaretState.CaretChar)
                                         ? PasteObjects::PicturesOnly
                                         : PasteObjects::WithObjects);
        break;
    default: break;
    }
}

// F11 and F12: the caret to the previous or next table cell.
void CellKey(EditorEngine& e, int key) {
    const int caret = e.CaretState.CaretChar;
    if (key == KeyF11) {
        // Begins one before the caret, so a mark the caret already stands on is not found again.
        const int at = FindCellMark(e, caret - 1, -1);
        if (at >= 0) PlaceCaretAt(e, at);
    } else {
        const int at = FindCellMark(e, caret, 1);
        // The mark has four characters; the caret goes behind it, and the next F12 starts its
        // search there.
        if (at >= 0) PlaceCaretAt(e, at + 4);
    }
}

} // namespace

// Setting `key` to 0 tells the caller that the key was used up. This also happens when the editor
// is not ready and for keys without an action.
void HandleKeyDown(EditorEngine& e, int& key, int shift) {
    if (!Ready(e)) {
        key = 0;
        return;
    }
    ScreenOf(e).Activate();
    const bool writing = Writing(e);
    const bool shiftHeld = (shift & ShiftHeld) != 0;
    const bool ctrlHeld = (shift & CtrlHeld) != 0;
    TCaretRecord& c = e.CaretState;
    Position p{c.CaretChar, c.CaretLine};
    // With Shift and a selection under way the move continues from the moving end. Otherwise it
    // starts at the caret, and with no selection the anchor is first brought to it.
    if (shiftHeld && e.Selecting) {
        p = {c.AnchorChar, c.AnchorLine};
    } else if (!e.HasSelection && !e.Selecting) {
        c.AnchorChar = c.CaretChar;
        c.AnchorLine = c.CaretLine;
    }
    p.line = ClampLine(e, p.line);
    int targetX = X(e, p.ch);

    if (MovesCaret(key)) {
        MoveByKey(e, key, ctrlHeld, p, targetX);
        TakeMove(e, p, writing && shiftHeld);
    } else {
        switch (key) {
        // PaintBoxMouseMove ignores selecting and dragging while this is set, so the mouse does
        // not disturb a selection made with the keys.
        case KeyShift: e.ShiftDown = true; break;
        case KeyBackspace:
            if (writing) DeleteBackward(e);
            break;
        case KeyEnter:
            // A typed line break leaves the key: the main window still sees Enter.
            if (writing && shift == 0 && BreakLine(e)) return;
            break;
        case KeyInsert: InsertKey(e, shiftHeld, ctrlHeld); break;
        case KeyDelete:
        case KeyF6:
            if (writing) DeleteForward(e, shiftHeld);
            break;
        case KeyF11:
        case KeyF12: CellKey(e, key); break;
        default: CommandKey(e, key, ctrlHeld); break;
        }
    }
    key = 0;
}

void HandleKeyPress(EditorEngine& e, unsigned char character) {
    EditorCommands& commands = CommandsOf(e);
    commands.ClearKeyToEdit3();
    if (!Ready(e) || e.Setup.Mode != ModeEditor) return;
    if (!Writing(e)) {
        ClearSelection(e);
        commands.EnterWritingMode();
    }
    // One typed character may become several in the text, or none; with none the handler ends
    // before anything is inserted.
    const std::string text = EscapeChar(character);
    if (text.empty()) return;
    // The caret alone is left to the typing, which hides it unless the character goes
    // straight into its line.
    if (e.HasSelection || e.Selecting || e.SelectionDrawn || e.DropMarkDrawn) ClearSelection(e);
    else CollapseSelection(e);
    InsertTypedText(e, text);
}

// Releasing Shift ends a selection made with the arrows: FinishSelection orders its ends and saves
// it.
void HandleKeyUp(EditorEngine& e, int key) {
    if (!Ready(e) || key != KeyShift) return;
    FinishSelection(e);
    e.ShiftDown = false;
}

void PaintBoxMouseDown(EditorEngine& e, MouseButton button, int, int x, int y) {
    if (e.IgnoreMouseDown || !Ready(e)) return;
    // Another button leaves an existing selection in place, so the menu opened on release can
    // apply to it.
    if (button != MouseButton::Left && e.HasSelection) return;
    int16_t line = 0;
    const int16_t ch = HitTest(e, x, y, line);
    TCaretRecord& c = e.CaretState;
    c.CaretChar = c.AnchorChar = ch;
    c.CaretLine = c.AnchorLine = line;
    // CaretState already holds the hit point here, so the test uses the saved range. That range
    // survives until the mouse is released and tells what is to be moved.
    if (e.HasSelection && Writing(e) && CommandsOf(e).MainEditActive() &&
        WithinSaved(e, ch, true)) {
        e.DraggingSelection = true;
        SetCursor(e, EditorCursor::Drag);
    } else {
        ClearSelection(e);
        // Called before Selecting is set, so both drawn ends land on the pressed point; from then
        // on only the drawn anchor follows the mouse.
        ShowCaret(e, false);
        e.Selecting = true;
    }
    ScreenOf(e).Activate();
    e.ShiftDown = false;
}

void PaintBoxMouseMove(EditorEngine& e, int, int x, int y) {
    if (!Ready(e)) return;
    int16_t line = 0;
    if ((e.Selecting || e.DraggingSelection) && !e.ShiftDown) {
        const int16_t ch = HitTest(e, x, y, line);
        if (e.DraggingSelection) {
            e.CaretState.CaretChar = ch;
            e.CaretState.CaretLine = line;
            ShowDropMark(e);
        } else {
            e.CaretState.AnchorChar = ch;
            e.CaretState.AnchorLine = line;
            ShowCaret(e, false);
        }
        const int32_t visible = e.ScrollBoxHeight;
        int32_t position = e.ScrollPosition;
        // y counts from the top of the page, not of the view. With 400 visible at position 200, y
        // = 595 is within 10 pixels of the lower edge and scrolls to 300; y = 205 scrolls to 100.
        // Negative results become 0.
        if (y - position > visible - 10) position += 100;
        else if (y < position + 10) position -= 100;
        if (position != e.ScrollPosition) {
            if (position < 0) position = 0;
            e.ScrollPosition = position;
            // When the new position is not accepted, the view goes back to the top and is applied
            // again.
            if (!ScreenOf(e).ApplyScrollPosition()) {
                e.ScrollPosition = 0;
                ScreenOf(e).ApplyScrollPosition();
            }
        }
        return;
    }
    // HitTest gives the first character at or right of x, so the loop steps back to the one under
    // the pointer before links are looked up.
    int ch = HitTest(e, x, y, line);
    while (ch > LineStart(e, line) + 1 && X(e, ch) > x) --ch;
    const bool writing = Writing(e);
    EditorCursor cursor;
    if (CommandsOf(e).FindLinkAround(ch))
        cursor = writing ? EditorCursor::LinkEdit : EditorCursor::LinkNavigate;
    else cursor = writing ? EditorCursor::IBeam : EditorCursor::Arrow;
    // The end is excluded here, so a collapsed saved range does not show the drag cursor.
    if (writing && WithinSaved(e, ch, false) && CommandsOf(e).MainEditActive())
        cursor = EditorCursor::Drag;
    SetCursor(e, cursor);
}

void PaintBoxMouseUp(EditorEngine& e, MouseButton button, int, int x, int y) {
    // Reset before the Ready test, so one release ends the ignoring even if the page is not
    // loaded.
    e.IgnoreMouseDown = false;
    if (!Ready(e)) return;
    EditorScreen& screen = ScreenOf(e);
    EditorCommands& commands = CommandsOf(e);
    EditorClipboard& clipboard = ClipboardOf(e);
    screen.Activate();
    if (e.Setup.Mode == ModeEditor) {
        screen.FocusMainEdit();
        commands.DescribeObject();
    }
    TCaretRecord& c = e.CaretState;
    if (e.DraggingSelection) {
        // The caret holds the drop point and the saved state the range to move. The clipboard
        // calls take no positions, so CaretState is loaded with one or the other before each.
        const TCaretRecord drop = c;
        const TCaretRecord saved = e.SavedCaretState;
        auto goToDrop = [&] {
            c.CaretChar = c.AnchorChar = drop.CaretChar;
            c.CaretLine = c.AnchorLine = drop.CaretLine;
        };
        // Dropping behind the range pastes first and deletes last. With the range at 50 to 60 and
        // the drop at 80, the paste leaves 50 to 60 where it was, while deleting first would shift
        // the drop point.
        if (drop.CaretChar > saved.AnchorChar) {
            c = saved;
            commands.ReadFormatAtCaret();
            clipboard.CopySelection();
            goToDrop();
            commands.ReadFormatAtCaret();
            clipboard.PasteClipboard(PasteObjects::WithObjects);
            c = saved;
            clipboard.DeleteSelection(DeletionKind::Cut);
        } else if (drop.CaretChar < saved.CaretChar) {
            c = saved;
            commands.ReadFormatAtCaret();
            clipboard.CopySelection();
            clipboard.DeleteSelection(DeletionKind::Cut);
            goToDrop();
            commands.ReadFormatAtCaret();
            clipboard.PasteClipboard(PasteObjects::WithObjects);
        } else {
            ClearSelection(e);
        }
        e.DropMarkDrawn = false;
        StepCaret(e, c.CaretChar, c.CaretLine);
        StepCaret(e, c.AnchorChar, c.AnchorLine);
        e.SavedCaretState = c;
        e.DraggingSelection = false;
        commands.NormalizeCaret();
        SetCursor(e, EditorCursor::IBeam);
        screen.MarksChanged();
        return;
    }
    const bool inEditor = e.Setup.Mode == ModeEditor;
    const bool writing = Writing(e);
    if (button == MouseButton::Left || button == MouseButton::Right) {
        if (e.Selecting) {
            commands.SetDocumentModified();
            FinishSelection(e);
        }
        // Read after FinishSelection, which has settled the ends. A left drag that selected text
        // opens no popup, whereas the right button opens its menu either way.
        const bool plainClick = c.CaretChar == c.AnchorChar;
        ShowCaret(e, false);
        if (button == MouseButton::Left) {
            if (plainClick)
                commands.ShowEditorPopup(
                    inEditor ? (writing ? PopupKind::ClickWriting : PopupKind::ClickNavigating)
                             : PopupKind::ClickOutsideEditor,
                    Point{x, y});
        } else {
            commands.ShowEditorPopup(
                inEditor ? (writing ? PopupKind::MenuWriting : PopupKind::MenuNavigating)
                         : PopupKind::MenuOutsideEditor,
                Point{x, y});
        }
    }
    commands.UpdateToolbarState();
}

} // namespace tavo
