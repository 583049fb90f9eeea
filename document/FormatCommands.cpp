// Insert and format commands on an editor's page text.
#include "document/FormatCommands.h"

#include "document/EditorEngine.h"
#include "document/EditorInput.h"
#include "document/EntityTable.h"
#include "document/Layout.h"
#include "document/Messages.h"
#include "document/PageMarkup.h"
#include "document/TagEffects.h"
#include "document/TagSearch.h"
#include "document/TextInsertion.h"
#include "document/TextMeasurer.h"
#include "document/TextPositions.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace tavo {

// Formats the selection, makes and removes links, and inserts tables and imported text by editing
// the markup of the page in place. ApplyFormat orders caret and anchor, keeps the bare characters
// of the selection and calls one of the Apply functions; ReselectText then finds those characters
// again, since new tags have moved them. The style, alignment, font and preformatted commands
// first adjust the two ends, then blank out old tags without changing the length, and insert new
// ones last through WrapSelection. That order lets ApplyFormat put the old text back when there
// was no room.
const char* const SelectTextFirstMessage =
    "Occorre prima selezionare un'area di testo\rin modo Scrittura.";
const char* const FileReadErrorMessage = "Errore nella lettura file";

namespace {

constexpr char Tab = '\t';
constexpr int MarkupLimit = 32440; // characters of page text (LayoutTextLimit)
constexpr int TableRoomBase = 32420;

bool Writing(const EditorEngine& e) { return e.Setup.Editing == 1; }
bool Ready(const EditorEngine& e) { return e.Text && e.Lines && e.Lines->LastLine >= 0; }

// An entry begins after the '<' and brings its own '>', so callers put only "<" or "</" before it.
std::string Tag(int command) { return FormatTagTable[command]; }

// The '>' that ends the tag at `at`, or -1 when the text ends first.
int TagEnd(const EditorEngine& e, int at) {
    for (int i = at; i < TextLength(e); ++i) {
        if (e.Text[i] == '>') return i;
        if (e.Text[i] == 0) break;
    }
    return -1;
}

// The tag at `at` overwritten in place: `prefix`, then TABs as far as its '>'. The text
// keeps its length, so no position moves; the layout passes the TABs.
void Overwrite(EditorEngine& e, int at, std::string_view prefix) {
    const int end = TagEnd(e, at);
    if (end < 0) return;
    // With "<BR>" over "</PRE>" the six characters become "<BR>" and two TABs. A prefix longer
    // than the old tag would be cut at its '>', so the new tag must not be longer than the old
    // one.
    for (int i = at; i <= end; ++i) {
        const size_t k = static_cast<size_t>(i - at);
        e.Text[i] = k < prefix.size() ? prefix[k] : Tab;
    }
}

// The first '<' at or after `from`, -1 when none.
int NextTag(const EditorEngine& e, int from) {
    for (int i = std::max(from, 0); i < TextLength(e); ++i)
        if (e.Text[i] == '<') return i;
    return -1;
}

// Only the first letter after '<' is compared, which is enough for the three alignment tags but
// accepts any other tag beginning with C or D.
bool IsAlignmentTag(const EditorEngine& e, int at) {
    return TextAt(e, at) == '<' && (TextAt(e, at + 1) == 'C' || TextAt(e, at + 1) == 'D');
}
bool IsBreakOrItem(const EditorEngine& e, int at) {
    return TextIs(e, at, "<BR>") || TextIs(e, at, "<LI>");
}

// How far the caret steps over a block tag that opens a paragraph's line of its own
// (a rule, a list, a cell mark, a preformatted block's ends, a table), 0 for others.
int StepOver(const EditorEngine& e, int at) {
    for (const char* t : {"<HR>", "<UL>", "<TE>", "<TF>"})
        if (TextIs(e, at, t)) return 4;
    if (TextIs(e, at, "<PRE>")) return 5;
    if (TextIs(e, at, "</PRE>")) return 6;
    if (ObjectTagKind(e.Text + at) == tabellaHtml) return static_cast<int>(ObjectTagLength);
    return 0;
}

const TLineRecord& LineAt(const EditorEngine& e, int ch) {
    return e.Lines->Lines[LineOfChar(e, ch)];
}

// Position and line have to agree, so the line is worked out again with each move. The inner max
// keeps the upper bound from falling below 0 when the text is empty.
void SetCaret(EditorEngine& e, int ch) {
    e.CaretState.CaretChar =
        static_cast<int16_t>(std::clamp(ch, 0, std::max(TextLength(e) - 1, 0)));
    UpdateCaretLine(e);
}
void SetAnchor(EditorEngine& e, int ch) {
    e.CaretState.AnchorChar =
        static_cast<int16_t>(std::clamp(ch, 0, std::max(TextLength(e) - 1, 0)));
    UpdateAnchorLine(e);
}

// The caret before the anchor, as a selection has them.
void OrderEnds(EditorEngine& e) {
    // The commands scan from CaretChar up to AnchorChar and would find nothing in a selection made
    // backwards. The lines are swapped along with the positions.
    TCaretRecord& c = e.CaretState;
    if (c.AnchorChar < c.CaretChar) {
        std::swap(c.CaretChar, c.AnchorChar);
        std::swap(c.CaretLine, c.AnchorLine);
    }
}

// The selection's highlight goes; caret and anchor stay where the command wants them.
void DropSelection(EditorEngine& e) {
    HideCaretMarks(e);
    e.HasSelection = false;
    e.Selecting = false;
}

void PullAnchorToTable(EditorEngine& e) {
    int at = 0;
    // The selection ends before the first table in it, so that inserted tags do not enclose table
    // and cell marks.
    if (FindTableTagIn(e, e.CaretState.CaretChar, e.CaretState.AnchorChar, at)) SetAnchor(e, at);
}

void PushOutOfLinks(EditorEngine& e) {
    int start = 0;
    int end = 0;
    // The caret goes to the link's start and the anchor to its end: a link that the selection only
    // touches is taken in whole, and no block tag lands inside it.
    if (FindLinkAround(e, e.CaretState.CaretChar, start, end)) SetCaret(e, start);
    if (FindLinkAround(e, e.CaretState.AnchorChar, start, end)) SetAnchor(e, end);
}

void PushToWholePre(EditorEngine& e) {
    int opener = 0;
    int closerEnd = 0;
    // As with links, a preformatted block cut by either end is taken in whole, so a font tag is
    // not put in its middle.
    if (FindTagPair(e, e.CaretState.CaretChar, FormatPre, opener, closerEnd)) SetCaret(e, opener);
    if (FindTagPair(e, e.CaretState.AnchorChar, FormatPre, opener, closerEnd))
        SetAnchor(e, closerEnd);
}

// The position of the block tag that ends line `line` (its '<'), or the text's NUL.
int BlockTagEnding(const EditorEngine& e, int line) {
    // The last character of a line is the one before the next line's first, so the record after
    // `line` is read too. Character 1 and blanks at the end are passed to reach the tag's '>'.
    int p = e.Lines->Lines[line + 1].FirstChar - 1;
    while (p >= 1 && (e.Text[p] == 1 || e.Text[p] == ' ')) --p;
    if (TextAt(e, p) == '>') {
        const int floor = e.Lines->Lines[line].FirstChar;
        // Goes back to the '<' of that tag, but not beyond the line. If the line has none, the
        // position stays on the '>'.
        int q = p;
        while (q > floor && e.Text[q] != '<') --q;
        if (e.Text[q] == '<') p = q;
    }
    return std::max(p, 1);
}

// Caret to the tag that ends the paragraph before its own (character 1 when there is
// none), anchor to the tag that ends its paragraph.
void ToParagraphBounds(EditorEngine& e) {
    int ch = -1;
    // The line's end is found from the anchor forwards here and from the caret backwards below;
    // `ch` is reset between the two calls because the second result is judged by it.
    const int last = FindParagraphBound(e, LineOfChar(e, e.CaretState.AnchorChar), true, ch);
    SetAnchor(e, BlockTagEnding(e, last));
    ch = -1;
    const int before = FindParagraphBound(e, LineOfChar(e, e.CaretState.CaretChar), false, ch);
    SetCaret(e, ch == 1 ? 1 : BlockTagEnding(e, before));
}

// The text formats' ends: opening and closing go in, the caret after the opening (or
// back where it was), normalised.
bool FinishBlockCommand(EditorEngine& e, const std::string& opening, const std::string& closing,
                        int remembered, bool movePastOpening) {
    // No tag goes in here, and overwriting old ones moved nothing, so `remembered` still points at
    // the same character.
    if (opening.empty() && closing.empty()) {
        WrapSelection(e, "", "", true);
        SetCaret(e, remembered);
    } else {
        if (!WrapSelection(e, opening, closing, false)) return false;
        if (movePastOpening)
            SetCaret(e, e.CaretState.CaretChar + static_cast<int>(opening.size()) + 1);
        else SetCaret(e, remembered);
    }
    NormalizeCaret(e);
    return true;
}

// Each command below is false when the page had no room for its tags (after the
// page-size message); the tags it overwrote in place are then given back.

bool ApplyStyle(EditorEngine& e, int command, bool down, bool selection) {
    TCaretRecord& c = e.CaretState;
    const std::string tag = Tag(command);
    const std::string open = "<" + tag;
    const std::string close = "</" + tag;
    PullAnchorToTable(e);
    int opener = 0;
    int closerEnd = 0;
    // Tells whether the style is off at the caret. `outsideAtEnd` starts from the same answer and
    // follows the tags through the selection, so after the loop it holds for the anchor.
    const bool outside = !FindTagPair(e, c.CaretChar, command, opener, closerEnd);
    bool outsideAtEnd = outside;
    if (selection) {
        DropSelection(e);
        for (int i = c.CaretChar; i < c.AnchorChar; ++i) {
            if (TextIs(e, i, open)) {
                // Tags of the style inside the selection go, or they would switch it on or off in
                // the middle of the new range.
                Overwrite(e, i, "");
                outsideAtEnd = false;
            } else if (TextIs(e, i, close)) {
                Overwrite(e, i, "");
                outsideAtEnd = true;
            }
        }
    }
    std::string opening;
    std::string closing;
    // A tag is needed only at an end where the state outside differs from the wanted one. Making
    // text bold that starts plain and ends within an older bold run gives an opening tag and no
    // closing one: the older run's own closer, after the selection, now ends both.
    if (down) {
        if (outside) opening = open;
        if (outsideAtEnd) closing = close;
    } else {
        if (!outside) opening = close;
        if (!outsideAtEnd) closing = open;
    }
    // Without a selection a full stop is put in as well, so that the new style has a character to
    // stand on. It goes in even where no opening tag is needed.
    if (!selection) {
        NormalizeCaret(e);
        opening += ".";
    }
    if (!WrapSelection(e, opening, closing, false)) return false;
    NormalizeCaret(e);
    return true;
}

bool ApplyAlignment(EditorEngine& e, int command, bool selection) {
    TCaretRecord& c = e.CaretState;
    if (!selection) ClearSelection(e);
    // Taken before the ends move to the paragraph's bounds, so that the caret can go back to where
    // the user had it.
    const int remembered = c.CaretChar;
    // The commands have to follow each other in the order of the line records' Alignment values,
    // left being 0.
    const uint8_t wanted = static_cast<uint8_t>(command - FormatAlignLeft);
    const std::string tag = "<" + Tag(command);
    // Links come first: from inside one, the paragraph bounds would be searched from a position
    // that the tag may not use.
    PushOutOfLinks(e);
    ToParagraphBounds(e);
    DropSelection(e);
    std::string opening;
    std::string closing;
    const int first = NextTag(e, c.CaretChar);
    if (first >= 0 && first < c.AnchorChar) {
        if (IsAlignmentTag(e, first)) {
            // All three alignment tags have one length: the new one takes the old one's place.
            Overwrite(e, first, tag);
        } else if (IsBreakOrItem(e, first)) {
            // The alignment tag takes the break's place; a paragraph that has the
            // alignment already keeps its break.
            SetCaret(e, first);
            // The line records are those of the last layout; overwriting a tag does not change
            // them. They therefore still tell how the paragraph stood before this command.
            if (LineAt(e, first).Alignment != wanted) {
                Overwrite(e, first, "");
                opening = tag;
            }
        } else {
            // The new tag goes behind a rule, list, cell or table tag, so that this one keeps its
            // place at the start of the paragraph.
            if (const int step = StepOver(e, first)) SetCaret(e, first + step);
            if (LineAt(e, c.CaretChar).Alignment != wanted) opening = tag;
        }
        // Later alignment tags in the range become breaks: the paragraphs stay apart, and the
        // alignment set at the top runs on through them.
        for (int i = first + 1; i < c.AnchorChar; ++i)
            if (IsAlignmentTag(e, i)) Overwrite(e, i, "<BR>");
    } else {
        opening = tag;
    }
    const uint8_t after = LineAt(e, c.AnchorChar).Alignment;
    // When the text after the range already has the wanted alignment, or begins with an alignment
    // tag of its own, nothing has to be closed.
    if (!IsAlignmentTag(e, c.AnchorChar) && after != wanted) {
        // The paragraph after keeps the alignment it had.
        if (IsBreakOrItem(e, c.AnchorChar)) Overwrite(e, c.AnchorChar, "");
        // The minimum keeps the command within the three alignment tags, whatever value the line
        // record holds.
        closing = "<" + Tag(FormatAlignLeft + std::min<uint8_t>(after, AlignCentre));
    }
    return FinishBlockCommand(e, opening, closing, remembered, !opening.empty());
}

// A line after the last one counts as not preformatted, so a block made at the end of the page
// gets its closing tag.
bool PreAt(const EditorEngine& e, int line) {
    return line <= e.Lines->LastLine && (e.Lines->Lines[line].Face & FacePre);
}

bool ApplyPre(EditorEngine& e, bool down, bool selection) {
    TCaretRecord& c = e.CaretState;
    const int command = down ? FormatPre : FormatPreEnd;
    if (!selection) ClearSelection(e);
    // Kept for the cases in FinishBlockCommand where the caret does not move past a new tag.
    const int remembered = c.CaretChar;
    const std::string tag = "<" + Tag(command);
    PushOutOfLinks(e);
    PullAnchorToTable(e);
    ToParagraphBounds(e);
    DropSelection(e);
    auto isPreTag = [&e](int at) { return TextIs(e, at, "<PRE>") || TextIs(e, at, "</PRE>"); };
    std::string opening;
    std::string closing;
    const int first = NextTag(e, c.CaretChar);
    if (first >= 0 && first < c.AnchorChar) {
        const bool preTag = isPreTag(first);
        const bool breakTag = IsBreakOrItem(e, first);
        // An old opener or closer at the start becomes a plain break. The paragraph keeps its
        // separation, and whether a new tag is needed is decided below.
        if (preTag) Overwrite(e, first, "<BR>");
        else if (const int step = StepOver(e, first)) SetCaret(e, first + step);
        // Read from the records of the last layout, hence the state before any tag was
        // overwritten.
        const bool same = PreAt(e, LineOfChar(e, c.CaretChar)) == down;
        if (breakTag) {
            // The tag takes the break's place; text already so keeps its break.
            SetCaret(e, first);
            if (!same) Overwrite(e, first, "");
        }
        // Where the text already is as wanted, only a line feed goes in. The call below treats it
        // like no opening, so the caret returns to where it was.
        opening = same ? "\n" : tag;
        for (int i = first + 1; i < c.AnchorChar; ++i)
            if (isPreTag(i)) Overwrite(e, i, "<BR>");
    } else {
        opening = tag;
    }
    if (isPreTag(c.AnchorChar)) Overwrite(e, c.AnchorChar, "<BR>");
    const bool nextPre = PreAt(e, LineOfChar(e, c.AnchorChar) + 1);
    // The paragraph after the range keeps its state: if it differs from the new one, a tag is set
    // at the anchor that switches back.
    if (nextPre != down) {
        if (IsBreakOrItem(e, c.AnchorChar)) Overwrite(e, c.AnchorChar, "");
        closing = "<" + Tag(nextPre ? FormatPre : FormatPreEnd);
    }
    return FinishBlockCommand(e, opening, closing, remembered, !opening.empty() && opening != "\n");
}

// Sizes and colours: the tag goes before the selection and the one in force after it;
// tags of the kind inside are removed. `scan` reads a tag of the kind into the state in
// force and tells whether one is at `i`.
template <class Scan>
bool ApplyFontTag(EditorEngine& e, bool selection, std::string opening, Scan scan,
                  const std::string& closingPrefix, std::string (*inForce)(const TLineRecord&)) {
    // `value` follows the size or colour in force through the text, and what it holds at the
    // anchor becomes the closing tag. The text after the selection therefore looks as before,
    // although the tags inside were removed.
    TCaretRecord& c = e.CaretState;
    PushToWholePre(e);
    PullAnchorToTable(e);
    if (selection) DropSelection(e);
    const TLineRecord& line = e.Lines->Lines[LineOfChar(e, c.CaretChar)];
    // Starts with the state at the beginning of the caret's line. Tags between there and the caret
    // only update it; those from the caret on are also blanked out. If the line starts in size 3
    // and the selection holds a tag for size 5, the closing tag sets size 5.
    std::string value = inForce(line);
    for (int i = std::max<int>(line.FirstChar, 0); i < c.AnchorChar; ++i)
        if (scan(i, value) && i >= c.CaretChar) Overwrite(e, i, "");
    // As in ApplyStyle, a full stop goes in with the tag when nothing is selected.
    if (!selection) {
        NormalizeCaret(e);
        opening += ".";
    }
    if (!WrapSelection(e, opening, closingPrefix + value + ">", false)) return false;
    StepCaret(e, c.CaretChar, c.CaretLine);
    NormalizeCaret(e);
    return true;
}

bool ApplySize(EditorEngine& e, int command, bool selection) {
    auto scan = [&e](int i, std::string& value) {
        if (!TextIs(e, i, "<FONT S")) return false;
        // A tag that does not decode to a size leaves `value` alone but is still reported, so it
        // is removed from the selection too.
        const TagMeaning m = DecodeTag(e.Text + i, TagLength(e.Text + i));
        // Sizes count from 0 in the decoded tag and the line record, and from 1 in the markup: 2
        // is written as SIZE=3.
        if (m.effect == TagEffect::FontSize) value = std::to_string(m.size + 1);
        return true;
    };
    return ApplyFontTag(e, selection, "<" + Tag(command), scan, "<FONT SIZE=",
                        [](const TLineRecord& r) { return std::to_string(r.Size + 1); });
}

bool ApplyColour(EditorEngine& e, ColorRef colour, bool selection) {
    // Works like the scan in ApplySize, with the colour kept as the digits that follow "COLOR=#".
    auto scan = [&e](int i, std::string& value) {
        if (!TextIs(e, i, "<FONT C")) return false;
        const TagMeaning m = DecodeTag(e.Text + i, TagLength(e.Text + i));
        if (m.effect == TagEffect::FontColor) value = ColorRefToHtmlColor(m.color);
        return true;
    };
    return ApplyFontTag(e, selection, "<FONT COLOR=#" + ColorRefToHtmlColor(colour) + ">", scan,
                        "<FONT COLOR=#",
                        [](const TLineRecord& r) { return ColorRefToHtmlColor(r.Color); });
}

// A list tag or a rule at the caret (out of any link), the caret after it.
bool InsertBlockTag(EditorEngine& e, int command) {
    ClearSelection(e);
    int start = 0;
    int end = 0;
    // At the link's start the rule or list tag stands before the link and does not split it.
    if (FindLinkAround(e, e.CaretState.CaretChar, start, end)) SetCaret(e, start);
    // With both ends together WrapSelection encloses nothing, and the tag simply goes in at the
    // caret.
    SetAnchor(e, e.CaretState.CaretChar);
    if (!WrapSelection(e, "<" + Tag(command), "", false)) return false;
    MoveRightTwice(e);
    NormalizeCaret(e);
    return true;
}

} // namespace

std::string SaveSelectionText(const EditorEngine& e) {
    std::string kept;
    const int to = std::min<int>(e.CaretState.AnchorChar, TextLength(e));
    for (int i = std::max<int>(e.CaretState.CaretChar, 0); i < to; ++i) {
        const char ch = e.Text[i];
        if (ch == 0) break;
        // Control characters are left out because the commands turn old tags into TABs;
        // ReselectText passes over them in the same way.
        if (ch >= 1 && ch <= 31) continue;
        // Tags are what a command changes, so they cannot serve for finding the text again. The
        // loop stops on the '>', and the outer step goes past it.
        if (ch == '<') {
            while (i < to && e.Text[i] != '>') ++i;
            continue;
        }
        kept += ch;
    }
    if (kept.size() > PageTextMax) kept.resize(PageTextMax);
    return kept;
}

void ReselectText(EditorEngine& e, std::string_view kept) {
    if (!Ready(e)) return;
    const int caret = e.CaretState.CaretChar;
    // `j` runs through the page and `k` through the kept characters. For kept "ab" and page text
    // "<B>ab</B>" at the caret, the tag is passed, both letters match, and the range ends 5
    // characters after the caret.
    int j = caret;
    size_t k = 0;
    bool matched = true;
    while (k < kept.size() && TextAt(e, j) != 0) {
        const char ch = e.Text[j];
        if (ch >= 1 && ch <= 31) {
        } else if (ch == '<') {
            while (TextAt(e, j) != '>' && TextAt(e, j) != 0) ++j;
            if (TextAt(e, j) == 0) break;
        } else if (ch == kept[k]) {
            ++k;
            matched = true;
        } else if (kept[k] == ' ' && k + 1 < kept.size() && kept[k + 1] == ch) {
            k += 2; // a blank that the command removed
            matched = true;
        } else {
            // A character that does not fit is passed while `k` waits, so inserted ones do not
            // stop the search. Only if the last comparison failed is nothing selected.
            matched = false;
        }
        ++j;
    }
    if (matched) SelectRange(e, caret, j);
}

void ApplyFormat(EditorEngine& e, int command, const FormatCommandButtons& b, std::string& kept) {
    if (!Writing(e) || !Ready(e)) return;
    // Read before the commands run, because they drop the selection.
    const bool selection = e.HasSelection;
    OrderEnds(e);
    kept = SaveSelectionText(e);
    // A copy of the whole text, since old tags may be overwritten well before it turns out that
    // the new ones do not fit.
    const std::string before(e.Text, static_cast<size_t>(TextLength(e)));
    bool done = true;
    switch (command) {
    case FormatBold: done = ApplyStyle(e, command, b.bold, selection); break;
    case FormatItalic: done = ApplyStyle(e, command, b.italic, selection); break;
    case FormatTeletype: done = ApplyStyle(e, command, b.teletype, selection); break;
    case FormatAlignLeft:
    case FormatAlignRight:
    case FormatAlignCentre: done = ApplyAlignment(e, command, selection); break;
    case FormatPre:
    // Both commands go by the button's state, so `command` does not decide whether the block is
    // opened or closed.
    case FormatPreEnd: done = ApplyPre(e, b.pre, selection); break;
    case FormatColour: done = ApplyColour(e, b.colour, selection); break;
    case FormatListStart:
    case FormatListItem:
    case FormatListEnd:
    case FormatRule: done = InsertBlockTag(e, command); break;
    default:
        if (command < FormatSize1 || command > FormatSize6) return;
        done = ApplySize(e, command, selection);
        break;
    }
    // An equal length means that nothing was inserted and only tags were overwritten, so the copy
    // fits exactly. The layout is then made again for the restored text.
    if (!done && TextLength(e) == static_cast<int>(before.size())) {
        std::memcpy(e.Text, before.data(), before.size());
        RelayoutEditor(e);
        NormalizeCaret(e);
    }
    ScreenOf(e).BringMainWindowToFront();
    ReselectText(e, kept);
}

void RemoveLink(EditorEngine& e, int start, int end) {
    const int n = TextLength(e);
    // A link is at least 14 characters long: an 11-character tag before its text and a 3-character
    // end mark behind it.
    if (start < 0 || end > n || end - start < 14 || !IsObjectTagText(e.Text + start)) return;
    char* t = e.Text;
    // For a link from 100 to 130 the 16 characters from 111 to 126 move down to 100, and the text
    // from 130 on then moves to 116. memmove is needed because the ranges overlap.
    std::memmove(t + start, t + start + 11, (end - 3) - (start + 11));
    std::memmove(t + end - 14, t + end, n - end);
    e.Lines->TextLength = static_cast<int16_t>(n - 14);
    RelayoutEditor(e);
    TCaretRecord& c = e.CaretState;
    // In the same example a caret at 120 goes to 109, one at 135 to 121, and one inside the tag at
    // 105 to 100.
    int caret = c.CaretChar;
    // The caret stays on its character: the tag and the end mark went from before it.
    if (caret >= end) caret -= 14;
    else if (caret > start + 11) caret -= 11;
    else if (caret > start) caret = start;
    // Caret and anchor are lent to the repaint as the bounds of the former link; the real caret is
    // set again right after it.
    SetCaret(e, start);
    SetAnchor(e, end - 14);
    RepaintSelectionLines(e);
    SetCaret(e, caret);
    StepCaret(e, c.CaretChar, c.CaretLine);
    // The anchor follows the caret once StepCaret has settled it, so no selection is left from the
    // bounds used above.
    c.AnchorChar = c.CaretChar;
    c.AnchorLine = c.CaretLine;
    CommandsOf(e).UpdateToolbarState();
}

// Works as a switch: where the selection touches or holds a link, that link is removed and the
// result is false. True means that a new link was made and still wants its target.
bool MakeLink(EditorEngine& e, uint8_t kind) {
    if (!Ready(e)) return false;
    if (!e.HasSelection) {
        ShowInfo(SelectTextFirstMessage);
        return false;
    }
    DropSelection(e);
    OrderEnds(e);
    TCaretRecord& c = e.CaretState;
    bool made = false;
    int start = 0;
    int end = 0;
    int tag = 0;
    if (FindLinkAround(e, c.CaretChar, start, end) || FindLinkAround(e, c.AnchorChar, start, end)) {
        RemoveLink(e, start, end);
    } else if (FindLinkTagIn(e, c.CaretChar, c.AnchorChar, tag)) {
        // One character past the '<' is inside the link, which lets FindLinkAround give its full
        // bounds.
        if (FindLinkAround(e, tag + 1, start, end)) RemoveLink(e, start, end);
    } else {
        PullAnchorToTable(e);
        // The link has no record yet. FindEditorPopup recognises the index as out of range and,
        // for kinds other than a page, asks for the properties first.
        WrapSelectionAsLink(e, MakeObjectRef(kind, NoObjectIndex));
        made = true;
    }
    StepCaret(e, c.CaretChar, c.CaretLine);
    ClearSelection(e);
    return made;
}

void InsertTableAtCaret(EditorEngine& e, ObjectRef ref, int rows, int columns) {
    if (!Ready(e) || rows < 1 || columns < 1) return;
    // Each cell needs a mark of 5 characters, "<TF>" and a line feed. A table of 10 rows and 4
    // columns takes 200, so the text must be shorter than 32220.
    if (TextLength(e) >= TableRoomBase - 5 * rows * columns) {
        ShowInfo(PageSizeMessage);
        return;
    }
    const int at = e.CaretState.CaretChar;
    if (!InsertObjectTag(e, at, ref)) {
        ShowInfo(PageSizeMessage);
        return;
    }
    // Row by row, the last first: each goes in right after the tag, before the rows
    // already there.
    for (int r = rows - 1; r >= 0; --r) {
        std::string marks;
        // Only the very last mark is the table's end: 2 rows of 3 columns give five "<TF>" and one
        // "<TE>".
        for (int k = 0; k < columns; ++k)
            marks += (r == rows - 1 && k == columns - 1) ? "<TE>\n" : "<TF>\n";
        if (!InsertText(e, marks.data(), at + static_cast<int>(ObjectTagLength),
                        static_cast<int>(marks.size())))
            break;
    }
    RelayoutEditor(e);
    RepaintFromCaret(e);
}

void TextToMarkup(EditorEngine& e, std::string_view source, bool withPre) {
    if (!Ready(e)) return;
    // Text that begins with two form feeds is not taken as plain text, and nothing is inserted.
    if (source.size() >= 2 && source[0] == '\f' && source[1] == '\f') return;
    int opener = 0;
    int closerEnd = 0;
    // Inside a preformatted block no second one is opened; the text joins the block that is there.
    const bool wrap =
        withPre && !FindTagPair(e, e.CaretState.CaretChar, FormatPre, opener, closerEnd);
    std::string dest = wrap ? "<PRE>" : "";
    for (const char ch : source) {
        // The length is tested before each character, so the last one may still take the markup a
        // little over the limit.
        if (ch == 0 || dest.size() >= static_cast<size_t>(MarkupLimit)) break;
        const auto u = static_cast<unsigned char>(ch);
        // Of the control characters only TAB and line feed are kept. The carriage return goes, so
        // a line ending of both characters gives one "<BR>".
        if ((u >= 1 && u <= 8) || (u >= 11 && u <= 31)) continue;
        if (u == '\t') dest += "        ";
        else if (u == '\n') dest += "<BR>\n";
        else dest += EscapeChar(u);
    }
    if (wrap) dest += "</PRE>\n";
    // If the text does not go in, the page is unchanged and needs no new layout.
    if (!InsertText(e, dest.data(), e.CaretState.CaretChar, static_cast<int>(dest.size()))) return;
    RelayoutEditor(e);
    RelayoutEditor(e);
    RepaintFromCaret(e);
}

bool ImportTextFile(EditorEngine& e, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes(PageTextMax);
    // At most PageTextMax bytes are read; the rest of a longer file is ignored.
    if (in) in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer also sets the fail state, but together with the end-of-file
    // one, and is no error. A file that could not be opened has only the first and gives the
    // message.
    if (!in && !in.eof()) {
        ShowInfo(FileReadErrorMessage);
        return false;
    }
    // Cuts the buffer to the bytes really read. An empty file comes through as an empty text.
    bytes.resize(static_cast<size_t>(in.gcount()));
    TextToMarkup(e, std::string_view(bytes.data(), bytes.size()), true);
    return true;
}

} // namespace tavo
