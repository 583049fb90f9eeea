// Putting text into an editor's page, with the quick relayout of the paragraph being typed into.
#include "document/TextInsertion.h"

#include "document/TagEffects.h"

#include "document/EditorEngine.h"
#include "document/EditorInput.h"
#include "document/Layout.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"
#include "document/Records.h"
#include "document/TagSearch.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace tavo {

const char* const PageSizeMessage =
    "Non \xE8 possibile completare l'operazione, per raggiunti limiti di memoria: occorre "
    "cancellare qualcosa o dividere la pagina in sezioni separate su pagine diverse.";
const char* const SingleBlankMessage =
    "Usando il font proporzionale non si pu\xF2 usare pi\xF9\rdi un carattere di spazio!";

int16_t RefusedBlanks = 0;

namespace {

constexpr int TypingLimit = 32400;    // text length above which nothing is typed
constexpr int TrialRoomLimit = 32340; // room the quick relayout leaves
constexpr int TrialLookahead = 50;    // characters after the edit region the trial sees
constexpr unsigned char OpeningDoubleQuote = 147;
constexpr unsigned char ClosingDoubleQuote = 148;
constexpr unsigned char OpeningQuote = 145;
constexpr unsigned char ClosingQuote = 146;

int Length(const EditorEngine& e) { return e.Lines->TextLength; }

// Opens `count` places at `position` (the characters through the terminator move right).
void OpenGap(EditorEngine& e, int position, int count) {
    const int length = Length(e);
    std::memmove(e.Text + position + count, e.Text + position, length - position);
    e.Lines->TextLength = static_cast<int16_t>(length + count);
}

int ClampPosition(const EditorEngine& e, int position) {
    return std::clamp(position, 0, std::max(Length(e) - 1, 0));
}

bool Visible(char c) { return c != '\n' && !(c >= 1 && c <= 31); }

// Characters of `text` from `from` to `to` that a layout keeps (line marks and
// control characters are dropped and written afresh).
int KeptBetween(const char* text, int from, int to) {
    int n = 0;
    for (int i = from; i < to; ++i)
        if (Visible(text[i])) ++n;
    return n;
}

// The position after `kept` kept characters from `from` in laid-out text; line
// marks after it are passed, so a caret at a line's end goes onto the next line.
int PositionAfterKept(const char* text, int from, int kept, int length) {
    int i = from;
    while (kept > 0 && i < length - 1) {
        if (Visible(text[i])) --kept;
        ++i;
    }
    while (i < length - 1 && text[i] == '\n') ++i;
    return i;
}

// Whether a quote typed at `caret` opens: looking back over TABs and whole tags,
// a blank, a line feed or the line's start.
bool QuoteOpens(const EditorEngine& e, int caret, int lineStart) {
    int i = caret - 1;
    while (i >= lineStart && i >= 0) {
        const char c = e.Text[i];
        if (c == '\t') {
            --i;
            continue;
        }
        if (c == '>') {
            int j = i;
            while (j > lineStart && e.Text[j] != '<') --j;
            if (e.Text[j] == '<') {
                i = j - 1;
                continue;
            }
        }
        return c == ' ' || c == '\n';
    }
    return true;
}

void ShowCaretAfterTyping(EditorEngine& e) {
    e.CaretState.AnchorChar = e.CaretState.CaretChar;
    e.CaretState.AnchorLine = e.CaretState.CaretLine;
    ShowCaret(e, true);
}

// The whole page laid out again after the typed text went in at the caret.
void FullInsertion(EditorEngine& e, std::string_view inserted, int advance) {
    TCaretRecord& c = e.CaretState;
    const int caret = c.CaretChar;
    const int16_t line =
        std::clamp<int16_t>(c.CaretLine, 0, std::max<int16_t>(e.Lines->LastLine, 0));
    const int lineStart = e.Lines->Lines[line].FirstChar;
    const int count = static_cast<int>(inserted.size());
    if (Length(e) + count >= LayoutTextLimit) {
        ShowInfo(PageSizeMessage);
        ShowCaretAfterTyping(e);
        return;
    }
    OpenGap(e, caret, count);
    std::memcpy(e.Text + caret, inserted.data(), count);
    const int kept = KeptBetween(e.Text, lineStart, caret + advance);
    RelayoutEditor(e);
    // Lines before the caret's keep their text and so their start.
    c.CaretChar = static_cast<int16_t>(PositionAfterKept(e.Text, lineStart, kept, Length(e)));
    c.CaretLine = LineOfChar(e, c.CaretChar);
    StepCaret(e, c.CaretChar, c.CaretLine);
    if (e.Lines->LastLine < c.CaretLine) e.Lines->LastLine = c.CaretLine;
    RepaintFromCaret(e);
    StepCaret(e, c.CaretChar, c.CaretLine);
    CommandsOf(e).NormalizeCaret();
    ShowCaretAfterTyping(e);
}

// Whether the layout of the text between `from` and `to` needs a full layout:
// tables, cell marks, maps and form elements are placed only there.
bool NeedsFullLayout(const char* text, int from, int to) {
    for (int i = from; i + 3 < to; ++i) {
        if (text[i] != '<') continue;
        if (text[i + 1] == 'T' && (text[i + 2] == 'F' || text[i + 2] == 'E') && text[i + 3] == '>')
            return true;
        if (text[i + 1] == '$' && i + 10 < to) {
            int32_t index = 0;
            uint8_t kind = 0;
            DecodeObjectRef(text + i + 1, index, kind);
            if (kind == mappaClic || kind == tabellaHtml ||
                (kind >= inputStat && kind <= multiMedia))
                return true;
        }
    }
    return false;
}

bool SameLineStart(const TLineRecord& a, const TLineRecord& b) {
    return a.Style == b.Style && a.Face == b.Face && a.Size == b.Size && a.Color == b.Color &&
           a.Alignment == b.Alignment && a.ListLevel == b.ListLevel && a.Top == b.Top &&
           a.Left == b.Left && a.Width == b.Width;
}

// The caret's old x when the text went in on one line that is drawn as before up to
// the caret: the line starts, stands and sits on its baseline as it did, and every
// character before the caret keeps its x. Text that the typed characters may join
// (an entity they may end, a tag they are typed into) is not taken as kept. 0 otherwise.
int KeptLeftOf(const EditorEngine& e, int line, int lastLaid, int caret) {
    const TLineRecord& was = e.Lines->Lines[line];
    const TLineRecord& now = e.SpareLines->Lines[line];
    const int first = was.FirstChar + 1;
    if (lastLaid != line || caret < first || caret >= XPosArraySize || !SameLineStart(now, was) ||
        now.FirstChar != was.FirstChar || now.Ascent != was.Ascent)
        return 0;
    if (std::memcmp(e.XPos + first, e.SpareXPos.get() + first,
                    (caret + 1 - first) * sizeof(int16_t)) != 0)
        return 0;
    constexpr int EntityReach = 12; // an '&', the longest name and its ';'
    for (int i = caret - 1; i >= first; --i) {
        const char c = e.Text[i];
        if (c == '>') break;
        if (c == '<' || (c == '&' && caret - i <= EntityReach)) return 0;
    }
    return e.XPos[caret];
}

// With the text kept left of the caret (`keptLeftOf` above 0): how far the rest of the
// caret's line moved right, when all of it did as one. The trial layout must hold the
// old line's characters from the caret to its end (`oldEnd`) unchanged after the
// `growth` new ones, each at its old x plus the same distance, and the new ones no tag
// that could change the font of those after them. 0 otherwise.
int TailMovedBy(const EditorEngine& e, int caret, int oldEnd, int growth, int keptLeftOf) {
    if (keptLeftOf <= 0 || growth <= 0 || oldEnd <= caret || oldEnd + growth >= XPosArraySize)
        return 0;
    const char* was = e.Text;
    const char* now = e.ScratchBuffer.get();
    const int16_t* wasX = e.XPos;
    const int16_t* nowX = e.SpareXPos.get();
    if (std::memchr(now + caret, '<', growth)) return 0;
    const int dx = nowX[caret + growth] - wasX[caret];
    if (dx <= 0) return 0;
    for (int i = caret; i < oldEnd; ++i)
        if (was[i] != now[i + growth] || nowX[i + growth] - wasX[i] != dx) return 0;
    return dx;
}

// Lays the caret's paragraph out again into the trial buffers and, when its lines
// meet the old layout again at a line start with the same state (so nothing after
// them moves but their text positions), copies the result in place. False when
// the whole page must be laid out instead.
bool QuickInsertion(EditorEngine& e, std::string_view text) {
    TCaretRecord& c = e.CaretState;
    TLineTable& lines = *e.Lines;
    const int caret = c.CaretChar;
    const int line = std::clamp<int>(c.CaretLine, 0, std::max<int>(lines.LastLine, 0));
    const int n = static_cast<int>(text.size());
    int ignored = 0;
    const int bound = FindParagraphBound(e, line, true, ignored);
    const int paragraphLines = std::max(bound - line + 1, 1);
    const int length = Length(e);
    const int lineStart = lines.Lines[line].FirstChar;

    // The trial sees the paragraph, one line more and some characters beyond.
    const int lastOld = std::min<int>(bound + 2, lines.LastLine + 1);
    const int copyEnd = std::min(lines.Lines[lastOld].FirstChar + TrialLookahead, length);
    if (copyEnd < caret || copyEnd + n >= TextBufferSize - 1) return false;

    char* store = e.StoreBuffer.get();
    std::memcpy(store + lineStart, e.Text + lineStart, caret - lineStart);
    std::memcpy(store + caret, text.data(), n);
    std::memcpy(store + caret + n, e.Text + caret, copyEnd - caret);
    store[copyEnd + n] = 0;
    if (NeedsFullLayout(store, lineStart, copyEnd + n)) return false;

    TLineTable& spare = *e.SpareLines;
    const int lastCopied = std::min(lastOld + 1, LineTableSize - 1);
    for (int l = line; l <= lastCopied; ++l) spare.Lines[l] = lines.Lines[l];

    e.InFullLayout = false;
    LinePositions pos;
    pos.source = lineStart;
    pos.dest = lineStart;
    int l = line;
    int oldEnd = -1; // where the old layout's text continues unchanged
    while (l < MaxLayoutLines && l - line < paragraphLines + 1) {
        LineBuffers b{&spare, l, store, e.ScratchBuffer.get(), e.XPos, e.SpareXPos.get()};
        const bool end = LayoutLine(b, pos, e);
        if (spare.Lines[l].Bottom != lines.Lines[l].Bottom) return false;
        if (end) {
            // Only the text's real end, reached on the old last line, will do.
            if (copyEnd == length && l == lines.LastLine) oldEnd = length;
            break;
        }
        if (l + 1 > lines.LastLine) break;
        const int nextOld = lines.Lines[l + 1].FirstChar;
        if (nextOld > caret && pos.source == nextOld + n &&
            SameLineStart(spare.Lines[l + 1], lines.Lines[l + 1])) {
            oldEnd = nextOld;
            break;
        }
        if (pos.source >= copyEnd + n) break;
        ++l;
    }
    if (oldEnd < 0 || pos.dest >= LayoutTextLimit) return false;
    const int lastLaid = l;
    const int laidEnd = pos.dest;
    const int growth = laidEnd - oldEnd;

    // Near the page's limit the whole page is laid out instead; the full insertion
    // keeps the limit itself, so typing is refused only above 32,400 characters.
    if (TrialRoomLimit - (length - caret) < laidEnd) return false;

    const int keptLeftOf = KeptLeftOf(e, line, lastLaid, caret);
    const int tailMoved = TailMovedBy(e, caret, oldEnd, growth, keptLeftOf);
    const int kept = KeptBetween(store, lineStart, caret + n);
    std::memmove(e.Text + laidEnd, e.Text + oldEnd, length - oldEnd);
    const int xTail = std::min(length - oldEnd + 1, XPosArraySize - laidEnd);
    if (xTail > 0) std::memmove(e.XPos + laidEnd, e.XPos + oldEnd, xTail * sizeof(int16_t));
    lines.TextLength = static_cast<int16_t>(length + growth);
    for (int k = lastLaid + 1; k <= std::min<int>(lines.LastLine + 1, LineTableSize - 1); ++k)
        lines.Lines[k].FirstChar = static_cast<int16_t>(lines.Lines[k].FirstChar + growth);
    for (int k = line; k <= lastLaid; ++k) {
        const int16_t next = lines.Lines[k + 1].FirstChar;
        lines.Lines[k] = spare.Lines[k];
        if (k == lastLaid) lines.Lines[k + 1].FirstChar = next;
    }
    std::memcpy(e.Text + lineStart, e.ScratchBuffer.get() + lineStart, laidEnd - lineStart);
    std::memcpy(e.XPos + lineStart, e.SpareXPos.get() + lineStart,
                (laidEnd - lineStart) * sizeof(int16_t));

    c.CaretChar = static_cast<int16_t>(PositionAfterKept(e.Text, lineStart, kept, Length(e)));
    c.CaretLine = LineOfChar(e, c.CaretChar);

    EditorScreen& screen = ScreenOf(e);
    if (ProgramSettings.FastRedraw) {
        screen.RedrawLines(line, lastLaid, keptLeftOf, tailMoved);
        ShowCaretAfterTyping(e);
        CommandsOf(e).UpdateToolbarState();
    } else {
        ShowCaretAfterTyping(e);
        const TLineRecord& first = lines.Lines[line];
        screen.Invalidate(Rect{first.Left - 20, first.Top, first.Left + first.Width,
                               lines.Lines[lastLaid].Bottom});
    }
    StepCaret(e, c.CaretChar, c.CaretLine);
    return true;
}

} // namespace

void RelayoutEditor(EditorEngine& e) {
    Relayout(e);
    ScreenOf(e).LayoutChanged();
}

int16_t FindParagraphBound(const EditorEngine& e, int line, bool forward, int& ch) {
    const TLineTable& lines = *e.Lines;
    const int last = lines.LastLine;
    int a = forward ? line + 1 : line;
    while (a > 0 && a <= last + 1) {
        int p = lines.Lines[a].FirstChar - 1;
        while (p >= 1 && (e.Text[p] == 1 || e.Text[p] == ' ')) --p;
        if (p <= 1) {
            ch = 1;
            return 0;
        }
        const char c = e.Text[p];
        if (c == 0) return static_cast<int16_t>(a - 1);
        if (c == '>') {
            const int floor = lines.Lines[a - 1].FirstChar;
            int q = p;
            while (q > floor && e.Text[q] != '<') --q;
            if (e.Text[q] == '<') {
                if (IsObjectTagText(e.Text + q)) {
                    int32_t index = 0;
                    uint8_t kind = 0;
                    DecodeObjectRef(e.Text + q + 1, index, kind);
                    if (kind == tabellaHtml || kind == inizioForm)
                        return static_cast<int16_t>(a - 1);
                } else {
                    const char* name = e.Text + q + 1;
                    if (*name == '/') ++name;
                    const char n0 = name[0];
                    const bool blockEnd = n0 == 'C' || n0 == 'D' || n0 == 'H' || n0 == 'L' ||
                                          n0 == 'P' || n0 == 'U' || (n0 == 'B' && name[1] == 'R') ||
                                          (n0 == 'T' && (name[1] == 'E' || name[1] == 'F'));
                    if (blockEnd) return static_cast<int16_t>(a - 1);
                }
            }
        }
        a = forward ? a + 1 : a - 1;
    }
    if (a <= 0) {
        ch = 1;
        return 0;
    }
    return static_cast<int16_t>(a - 1);
}

void InsertTypedText(EditorEngine& e, std::string_view typed) {
    if (!e.Text || !e.Lines || typed.empty()) return;
    if (Length(e) > TypingLimit) {
        HideCaretMarks(e);
        ShowInfo(PageSizeMessage);
        return;
    }
    // A character that goes straight into its line leaves the caret shown: the line
    // drawn again shows it at its new place, where it is then placed. Every other way
    // hides it first.
    if (!ProgramSettings.FastRedraw || e.SelectionDrawn || e.DropMarkDrawn) HideCaretMarks(e);
    if (!e.AllocateTypingBuffers()) {
        HideCaretMarks(e);
        return;
    }
    if (e.PageRecord && e.PageRecord->Status == FreePage) e.PageRecord->Status = 0;

    TCaretRecord& c = e.CaretState;
    c.CaretChar = static_cast<int16_t>(ClampPosition(e, c.CaretChar));
    c.CaretLine = std::clamp<int16_t>(c.CaretLine, 0, std::max<int16_t>(e.Lines->LastLine, 0));
    const TLineRecord& caretLine = e.Lines->Lines[c.CaretLine];
    const int caret = c.CaretChar;

    if (typed == " " && !(caretLine.Face & FacePre)) {
        if (e.Text[caret] == ' ') {
            HideCaretMarks(e);
            int key = KeyRight;
            HandleKeyDown(e, key, 0);
            return;
        }
        if (caret > 0 && e.Text[caret - 1] == ' ') {
            HideCaretMarks(e);
            if (++RefusedBlanks > 5) {
                RefusedBlanks = 0;
                ShowInfo(SingleBlankMessage);
            }
            ShowCaretAfterTyping(e);
            return;
        }
    }

    std::string text(typed);
    if (ProgramSettings.Virgolette && text.size() == 1 && (text[0] == '"' || text[0] == '\'')) {
        const bool opens = QuoteOpens(e, caret, caretLine.FirstChar);
        if (text[0] == '"')
            text[0] = static_cast<char>(opens ? OpeningDoubleQuote : ClosingDoubleQuote);
        else text[0] = static_cast<char>(opens ? OpeningQuote : ClosingQuote);
    }

    if (e.Text[caret] == 0) {
        const int advance = static_cast<int>(text.size());
        bool endsWithBreak = false;
        if (caret > 0 && e.Text[caret - 1] == '>') {
            int j = caret - 1;
            while (j > caretLine.FirstChar && e.Text[j] != '<') --j;
            if (e.Text[j] == '<') {
                c.CaretChar = static_cast<int16_t>(j);
                endsWithBreak = std::string_view(e.Text + j, caret - j) == "<BR>";
            }
        }
        // A text that already ends with its line break gets the typing in front of
        // it, not a second break: that would add an empty line the user never made.
        HideCaretMarks(e);
        FullInsertion(e, endsWithBreak ? text : text + "<BR>", advance);
        return;
    }
    if (!QuickInsertion(e, text)) {
        HideCaretMarks(e);
        FullInsertion(e, text, static_cast<int>(text.size()));
    }
}

bool InsertText(EditorEngine& e, const char* source, int position, int count) {
    if (count < 0 || Length(e) + count >= LayoutTextLimit) {
        ShowInfo(PageSizeMessage);
        return false;
    }
    position = ClampPosition(e, position);
    OpenGap(e, position, count);
    std::memcpy(e.Text + position, source, count);
    return true;
}

bool InsertObjectTag(EditorEngine& e, int position, ObjectRef ref) {
    if (Length(e) + static_cast<int>(ObjectTagLength) > LayoutTextLimit - 1) return false;
    position = ClampPosition(e, position);
    OpenGap(e, position, ObjectTagLength);
    const std::string tag = MakeObjectTag(ref);
    std::memcpy(e.Text + position, tag.data(), ObjectTagLength);
    return true;
}

void PlaceObjectTag(EditorEngine& e, int position, ObjectRef ref) {
    if (!InsertObjectTag(e, position, ref)) {
        ShowInfo(PageSizeMessage);
        return;
    }
    RelayoutEditor(e);
    RepaintFromCaret(e);
}

void WrapSelectionAsLink(EditorEngine& e, ObjectRef ref) {
    if (Length(e) + 14 >= LayoutTextLimit) {
        ShowInfo(PageSizeMessage);
        return;
    }
    TCaretRecord& c = e.CaretState;
    const int from = ClampPosition(e, std::min(c.CaretChar, c.AnchorChar));
    const int to = ClampPosition(e, std::max(c.CaretChar, c.AnchorChar));
    OpenGap(e, to, 3);
    std::memcpy(e.Text + to, LinkEndMark, 3);
    OpenGap(e, from, ObjectTagLength);
    const std::string tag = MakeObjectTag(ref);
    std::memcpy(e.Text + from, tag.data(), ObjectTagLength);
    RelayoutEditor(e);
    RepaintSelectionLines(e);
    StepCaret(e, c.CaretChar, c.CaretLine);
    CommandsOf(e).UpdateToolbarState();
}

bool WrapSelection(EditorEngine& e, std::string_view opening, std::string_view closing,
                   bool linesOnly) {
    if (opening.size() > 79) opening = opening.substr(0, 79);
    const int added = static_cast<int>(opening.size() + closing.size());
    if (Length(e) + added >= LayoutTextLimit) {
        ShowInfo(PageSizeMessage);
        return false;
    }
    TCaretRecord& c = e.CaretState;
    const int from = ClampPosition(e, std::min(c.CaretChar, c.AnchorChar));
    const int to = ClampPosition(e, std::max(c.CaretChar, c.AnchorChar));
    OpenGap(e, to, static_cast<int>(closing.size()));
    std::memcpy(e.Text + to, closing.data(), closing.size());
    OpenGap(e, from, static_cast<int>(opening.size()));
    std::memcpy(e.Text + from, opening.data(), opening.size());
    RelayoutEditor(e);
    if (linesOnly) RepaintSelectionLines(e);
    else RepaintFromCaret(e);
    c.AnchorLine = c.CaretLine;
    return true;
}

void RepaintFromCaret(EditorEngine& e) {
    CommandsOf(e).UpdateToolbarState();
    if (!e.Lines || e.Lines->LastLine < 0) return;
    const int line = std::clamp<int>(e.CaretState.CaretLine, 0, e.Lines->LastLine);
    int start = line;
    if (line > 0 && e.Lines->Lines[line - 1].Top < e.Lines->Lines[line].Top) start = line - 1;
    const int32_t top = e.Lines->Lines[start].Top;
    ScreenOf(e).Invalidate(
        Rect{0, top, e.ScrollBoxClientWidth, std::max(top, e.ScrollPosition + e.ScrollBoxHeight)});
    ScreenOf(e).BringMainWindowToFront();
}

void RepaintSelectionLines(EditorEngine& e) {
    if (e.Lines && e.Lines->LastLine >= 0) {
        int from = std::clamp<int>(e.CaretState.CaretLine, 0, e.Lines->LastLine);
        int to = std::clamp<int>(e.CaretState.AnchorLine, 0, e.Lines->LastLine);
        if (from > to) std::swap(from, to);
        for (int l = from; l <= to; ++l) {
            const TLineRecord& r = e.Lines->Lines[l];
            ScreenOf(e).Invalidate(Rect{r.Left, r.Top, r.Left + r.Width, r.Bottom});
        }
    }
    ScreenOf(e).BringMainWindowToFront();
}

void DeferPageJump(EditorEngine& e, int32_t index) {
    if (index < 0 || index < ObjectStore.Count(testoHtml)) {
        if (e.Setup.NavigationTimer) e.Setup.NavigationTimer->Arm(index);
    } else if (e.Setup.Mode == ModeEditor) {
        CommandsOf(e).EditObjectProperties();
    }
}

} // namespace tavo
