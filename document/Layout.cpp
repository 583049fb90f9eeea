// The page layout: lines, x positions, lists, alignment, tables and map hot spots.
#include "document/Layout.h"

#include "document/TagEffects.h"

#include "document/CommonServices.h"
#include "document/EditorEngine.h"
#include "document/EntityTable.h"
#include "document/ObjectRef.h"
#include "document/ProgramSettings.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace tavo {

namespace {

// Room kept at the end of the destination buffers: a token that would not fit
// ends the layout instead of being written past them.
constexpr int DestCapacity = TextBufferSize - 1;

// Underline is masked out of the key, so a link tag can switch it without a new font being
// selected. The face follows fixedFace rather than the Face bits.
FontKey KeyOf(const LineWork& w) {
    return FontKey{static_cast<uint8_t>(w.rec.Style & (StyleBold | StyleItalic)), w.fixedFace,
                   w.rec.Size};
}

// Loads metrics and advances for the current style but leaves the line's ascent and height alone:
// LayoutLine sets them from the result, while RefreshMetrics only lets them grow.
void SelectFont(LineWork& w) {
    TextMeasurer* m = w.editor->Measurer;
    m->SetFont(KeyOf(w));
    w.font = m->Metrics();
    w.advances = m->Advances();
    w.metricsStale = false;
}

// Font changes are applied lazily: a tag only marks the metrics stale, and the first character
// measured afterwards selects the font. A size change with no text behind it on the line therefore
// doesn't make the line taller.
void RefreshMetrics(LineWork& w) {
    if (!w.metricsStale) return;
    SelectFont(w);
    w.ascent = std::max(w.ascent, w.font.ascent);
    w.height = std::max(w.height, w.font.height);
}

// Each table cell, and the text after a table, starts again from the page's default font.
// Alignment, list level and geometry stay as they are, because the table code sets those itself.
void ResetFont(LineWork& w) {
    w.rec.Face = 0;
    w.rec.Style = 0;
    w.rec.Size = 2;
    w.rec.Color = w.editor->PageTextColor();
    w.fixedFace = false;
    w.metricsStale = true;
}

// Saturates instead of wrapping round, so a position beyond the 16-bit range stays at the edge
// rather than turning up on the opposite side.
int16_t Clamp16(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

// Opens a table by pushing a context for each cell in reverse, last row and last column first, so
// that the first cell ends on top and CellEnd can pop them in reading order. Outside a full
// layout, or when the host has no such table or an empty one, just the font is reset and the token
// kind set.
void TableStart(LineWork& w, uint32_t index) {
    EditorEngine& ed = *w.editor;
    TableLayoutInfo t;
    if (ed.InFullLayout && ed.Host && ed.Host->Table(index, t) && t.rows > 0 && t.columns > 0) {
        const int cols = std::min(t.columns, 100);
        const int rows = t.rows;
        // A table that directly follows another table's start or cell end has no text line above
        // it, so no line height is added then.
        if (!ed.AfterTableBreak) w.rec.Top += w.height;
        // The surrounding line's geometry goes below the cells with its width negated. CellEnd
        // recognises the end of the table by that negative width, and nested tables return to the
        // enclosing cell through this entry.
        PushTableContext(ed, TTableContext{w.rec.Left, Clamp16(-int32_t(w.rec.Width)),
                                           ed.CurrentRowGroup, w.rec.Alignment, t.background});
        const int32_t lineWidth = w.rec.Width;
        const int32_t tw = lineWidth * t.widthPercent / 100;
        int32_t left = w.rec.Left;
        // Half of the unused share goes to the left of a centred table: with a line width of 600
        // and 50 percent, left moves by 50 * 600 / 200 = 150. Right alignment moves it by the full
        // 300.
        if (w.rec.Alignment == AlignCentre) left += (100 - t.widthPercent) * lineWidth / 200;
        else if (w.rec.Alignment == AlignRight) left += (100 - t.widthPercent) * lineWidth / 100;
        // The value stack holds left, then top, then the current row's top for each open table.
        // CellEnd pops in the opposite order, so these pushes must keep theirs.
        PushLayoutValue(ed, left);
        PushLayoutValue(ed, w.rec.Top);
        const int32_t pad = 2 * t.padding;
        const int32_t sp = 2 * t.spacing;
        // Width left for cell contents once the spacing around the columns and the padding on both
        // sides of each cell are taken off. For tw 300, two columns, pad 2 and sp 2 it is 300 - 6
        // - 8 = 286.
        int32_t cw = tw - sp * (cols + 1) - 2 * pad * cols;
        if (cw < 0) cw = 10;
        for (int r = rows - 1; r >= 0; --r) {
            // Each row gets its own group number, by which CellEnd tells a neighbour in the same
            // row from the start of another row. The first row is numbered last, so
            // CurrentRowGroup already matches it when the loop ends.
            ++ed.CurrentRowGroup;
            // Once the stack is full every further push would be ignored; the rows
            // are still numbered, so a huge table costs no more than a full stack.
            if (ed.TableStackCount >= TableStackSize) {
                ed.CurrentRowGroup += r;
                break;
            }
            // Columns are placed from the right edge leftwards. With tw 300, pad 2, sp 2 and two
            // cells of 143, x starts at left + 302 and gives left + 153, then left + 4, which is
            // one spacing and one padding in from the table's edge.
            int32_t x = left + tw + pad;
            int32_t acc = 0;
            for (int c = cols - 1; c >= 0; --c) {
                const int32_t pct = t.columnWidths[c];
                int32_t cellW = cw * pct / 100;
                // Collects the hundredths lost to integer division and gives a column one more
                // pixel once they pass 100. With cw 286 and three columns of 33 percent, the
                // remainders add up to 38, 76 and 114, so the leftmost column becomes 95 wide
                // instead of 94.
                if (ed.Rules.CarryColumnRemainder) acc += (cw * pct) % 100;
                if (acc > 100) {
                    ++cellW;
                    acc -= 100;
                }
                x = x - sp - 2 * pad - cellW;
                PushTableContext(ed, TTableContext{Clamp16(x), Clamp16(cellW), ed.CurrentRowGroup,
                                                   static_cast<uint8_t>(t.hAlign),
                                                   ed.Host->CellBackground(index, r * cols + c)});
            }
        }
        // These values stand if the stack is empty. If no cell found room, the top is the saved
        // context itself, whose width is negative, hence the abs below.
        TTableContext first{w.rec.Left, w.rec.Width, 0, w.rec.Alignment, -1};
        PeekTableContext(ed, first);
        w.rec.Left = first.X;
        w.rec.Width = static_cast<int16_t>(std::abs(first.Width));
        w.rec.Alignment = first.Alignment;
        w.rec.Top += pad + sp;
        // The content top of the first row, which each further cell of that row returns to.
        PushLayoutValue(ed, w.rec.Top);
        // One record per open table, on a stack of its own so that a nested table leaves the outer
        // row's bottom and box link intact. PreviousBox is -1 because no box of the row exists
        // yet.
        PushCellRecord(ed,
                       TCellRecord{0, -1, static_cast<int16_t>(pad), static_cast<int16_t>(pad + sp),
                                   static_cast<uint8_t>(t.border)});
    }
    ResetFont(w);
    w.kind = TokenTableStart;
}

// Closes a cell: its context is popped, its box recorded, and the next context decides what
// follows. The same row group means a neighbour, a negative width or an empty stack means the
// table is over, and anything else starts a new row. Outside a full layout the stacks are left
// untouched.
void CellEnd(LineWork& w) {
    EditorEngine& ed = *w.editor;
    TCellRecord cr;
    if (ed.InFullLayout && PopCellRecord(ed, cr)) {
        TTableContext cc{w.rec.Left, w.rec.Width, ed.CurrentRowGroup, w.rec.Alignment, -1};
        PopTableContext(ed, cc);
        TCellBox box;
        // Contexts describe the text area, so the padding is added back on both sides to get the
        // box: X 153 and width 143 with padding 2 give 151 to 298.
        box.Left = cc.X - cr.Padding;
        box.Right = cc.X + std::abs(int32_t(cc.Width)) + cr.Padding;
        box.Background = cc.Background;

        TTableContext next{w.rec.Left, w.rec.Width, ed.CurrentRowGroup, w.rec.Alignment, -1};
        // Peeked, not popped: a following cell must stay on the stack until its own end. The line
        // after this one takes its geometry from here.
        const bool haveNext = PeekTableContext(ed, next);
        w.rec.Left = next.X;
        w.rec.Width = static_cast<int16_t>(std::abs(int32_t(next.Width)));
        w.rec.Alignment = next.Alignment;

        // The index this cell's box takes; a full list links nothing to it.
        const int boxIndex = ed.BoxCount;
        const bool boxFits = boxIndex < BoxListSize;
        // Boxes of one row are chained by index. The index is known before the push because each
        // branch below pushes this cell's box first, ahead of any table box.
        if (cr.PreviousBox >= 0 && cr.PreviousBox < ed.BoxCount && boxFits)
            ed.BoxList[cr.PreviousBox].Next = static_cast<uint16_t>(boxIndex);
        cr.PreviousBox = boxFits ? static_cast<int16_t>(boxIndex) : int16_t(-1);
        // The row is as tall as its tallest cell: contents ending at 60 and then 85 leave 85.
        cr.RowBottom = std::max<int32_t>(cr.RowBottom, w.rec.Top + w.height);

        // A neighbour in the same row: layout goes back up to the row's top, which stays on the
        // stack for the cells after it. The box gets the bottom known so far, and a taller cell
        // later doesn't rewrite it; the Next links lead to the row's last box, which has the final
        // bottom.
        if (haveNext && next.RowGroup == ed.CurrentRowGroup) {
            PushCellRecord(ed, cr);
            int32_t rowTop = w.rec.Top;
            PeekLayoutValue(ed, rowTop);
            w.rec.Top = rowTop;
            box.Bottom = cr.RowBottom + cr.Padding;
            box.Top = rowTop - cr.Padding;
            box.Border = cr.Border;
            PushCellBox(ed, box);
        } else {
            const int32_t rowBottom = cr.RowBottom;
            // The row is finished, so the link and bottom are cleared before the record goes back
            // for the next row. The finished bottom was copied out first.
            cr.PreviousBox = -1;
            int32_t rowTop = w.rec.Top;
            PopLayoutValue(ed, rowTop);
            box.Top = rowTop - cr.Padding;
            cr.RowBottom = 0;
            PushCellRecord(ed, cr);
            // For the saved context this is the group that was current before the table, so an
            // enclosing row goes on comparing correctly after a nested table.
            ed.CurrentRowGroup = next.RowGroup;
            // Bottom padding, spacing and the next row's top padding lie between two rows of
            // content. A row bottom of 85 with padding 2 and spacing 2 puts the next content at 85
            // + 4 + 2 = 91, while the box itself ends at 87.
            const int32_t nextRowTop = rowBottom + cr.PaddingSpacing + cr.Padding;
            box.Bottom = rowBottom + cr.Padding;
            box.Border = cr.Border;
            box.Next = 0;
            if (!haveNext || next.Width < 0) {
                PushCellBox(ed, box);
                const int32_t spacing = cr.PaddingSpacing - cr.Padding;
                const int32_t tableBottom = rowBottom + cr.PaddingSpacing;
                TCellBox table;
                // The table's own box is stored with opposite corners exchanged: Top and Left take
                // the bottom and right edges, Bottom and Right the top and left ones. The cell
                // boxes are stored the usual way round.
                table.Top = tableBottom;
                table.Left = box.Right + spacing;
                int32_t tableTop = tableBottom;
                int32_t tableLeft = box.Right + spacing;
                // The row's top was popped above, so the table's top and then its left are next on
                // the stack.
                PopLayoutValue(ed, tableTop);
                PopLayoutValue(ed, tableLeft);
                table.Bottom = tableTop;
                table.Right = tableLeft;
                table.Border = cr.Border;
                table.Next = 0;
                table.Background = next.Background;
                PushCellBox(ed, table);
                // Removes the record pushed back a moment ago, which uncovers the enclosing
                // table's record if there is one.
                TCellRecord dropped;
                PopCellRecord(ed, dropped);
                // The saved context leaves the stack here; its left, width and alignment were
                // already taken over when it was peeked.
                TTableContext saved;
                PopTableContext(ed, saved);
                w.rec.Top = tableBottom;
            } else {
                w.rec.Top = nextRowTop;
                PushLayoutValue(ed, nextRowTop);
                PushCellBox(ed, box);
            }
        }
    }
    ResetFont(w);
    w.kind = TokenCellEnd;
}

// Applies an object tag to the line. Links change just underline and colour, which don't affect
// the metrics, so nothing is marked stale. Tables go to TableStart, and embedded objects and form
// parts are measured by the host.
void MeasureObjectTag(LineWork& w, const char* t) {
    EditorEngine& ed = *w.editor;
    int32_t index = 0;
    uint8_t kind = 0;
    const uint32_t ref = DecodeObjectRef(t + 1, index, kind);
    w.kind = TokenObject;
    switch (kind) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 7:
        w.rec.Style |= StyleUnderline;
        w.rec.Color = ed.PageLinkColor();
        break;
    case 8: TableStart(w, static_cast<uint32_t>(index)); break;
    case 5:
    case 6:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24: {
        ObjectMeasure m;
        m.kind = kind == 5    ? TokenText
                 : kind == 6  ? TokenMap
                 : kind == 23 ? TokenFormStart
                              : TokenFormElement;
        // The host starts from the line's present ascent and height and may change them. Without a
        // host the same values come straight back, so the line keeps its size.
        m.ascent = w.ascent;
        m.height = w.height;
        m.lineTop = w.rec.Top;
        m.lineLeft = w.rec.Left;
        m.lineWidth = w.rec.Width;
        m.font = FontKey{w.rec.Style, w.fixedFace, w.rec.Size};
        if (ed.Host) ed.Host->MeasureObject(ed, ref, m);
        w.kind = m.kind;
        w.width = m.width;
        w.ascent = m.ascent;
        w.height = m.height;
        break;
    }
    default: break;
    }
}

// Turns a tag into changes of the line state and a token kind. Tags that leave the kind at
// TokenText take no width and let the line run on; the other kinds are acted on in TakeToken.
void MeasureTag(LineWork& w, const char* t) {
    const int len = TagLength(t);
    const TagMeaning tag = DecodeTag(t, len);
    switch (tag.effect) {
    case TagEffect::Object:
        MeasureObjectTag(w, t);
        // Object tags have a fixed length of 11, which TakeToken and PlaceLineHotSpots also rely
        // on, so the scanned length is not used for them.
        w.length = 11;
        return;
    case TagEffect::LinkEnd:
        w.rec.Style &= ~StyleUnderline;
        // Goes back to the page's text colour, not to a colour a font tag had set before the link.
        w.rec.Color = w.editor->PageTextColor();
        w.metricsStale = true;
        break;
    case TagEffect::Bold:
        w.rec.Style |= StyleBold;
        w.metricsStale = true;
        break;
    case TagEffect::BoldEnd:
        w.rec.Style &= ~StyleBold;
        w.metricsStale = true;
        break;
    case TagEffect::Italic:
        w.rec.Style |= StyleItalic;
        w.metricsStale = true;
        break;
    case TagEffect::ItalicEnd:
        w.rec.Style &= ~StyleItalic;
        w.metricsStale = true;
        break;
    case TagEffect::Teletype:
        w.rec.Face |= FaceTT;
        w.fixedFace = true;
        w.metricsStale = true;
        break;
    case TagEffect::TeletypeEnd:
        w.rec.Face &= ~FaceTT;
        w.fixedFace = false;
        w.metricsStale = true;
        break;
    case TagEffect::Pre:
        w.rec.Face |= FacePre;
        w.fixedFace = true;
        w.metricsStale = true;
        w.kind = TokenBreak;
        break;
    case TagEffect::PreEnd:
        w.rec.Face &= ~FacePre;
        w.fixedFace = false;
        w.metricsStale = true;
        w.kind = TokenBreak;
        break;
    case TagEffect::FontSize:
        w.rec.Size = tag.size;
        w.metricsStale = true;
        break;
    case TagEffect::FontColor:
        if (w.editor->Rules.FontColors) w.rec.Color = tag.color;
        w.metricsStale = true;
        break;
    case TagEffect::AlignCentre:
        // Takes effect from the next line: LayoutLine notes the alignment before it reads any
        // token, and this tag ends the line.
        w.rec.Alignment = AlignCentre;
        w.kind = TokenBreak;
        break;
    case TagEffect::AlignLeft:
        w.rec.Alignment = AlignLeft;
        w.kind = TokenBreak;
        break;
    case TagEffect::AlignRight:
        w.rec.Alignment = AlignRight;
        w.kind = TokenBreak;
        break;
    case TagEffect::Break:
    case TagEffect::ListItem: w.kind = TokenBreak; break;
    case TagEffect::Rule: w.kind = TokenRule; break;
    case TagEffect::ListStart: w.kind = TokenListStart; break;
    case TagEffect::ListEnd: w.kind = TokenListEnd; break;
    case TagEffect::CellEnd: CellEnd(w); break;
    case TagEffect::None: break;
    }
    w.length = len;
}

// Everything LayoutLine restores when a line wraps at its last break point.
struct BreakState {
    // The order of these fields matters, since RememberBreak fills them by position.
    int source = 0;
    int dest = 0;
    int lastX = 0;
    int remaining = 0;
    int ascent = 0;
    int height = 0;
    // Carries style, colour and geometry as they stood at the break, so tags read beyond it are
    // undone and take effect again on the next line.
    TLineRecord rec;
    FontMetrics font;
    bool metricsStale = false;
    bool fixedFace = false;
};

} // namespace

// Counts the opening character and the closing one, where a control character closes a tag as
// well. A terminating NUL is not counted, so an unclosed tag at the end of the text gives a length
// that stops before it. The bold tag has length 3.
int TagLength(const char* tag) {
    int n = 1;
    while (true) {
        const unsigned char c = static_cast<unsigned char>(tag[n]);
        if (c == 0) return n;
        if (c == '>' || c < 32) return n + 1;
        ++n;
    }
}

// Measures one token without copying it: a tag, an entity or a single character. Font state in w
// changes as a side effect, so tokens must be measured in text order.
void MeasureToken(LineWork& w, const char* token) {
    w.kind = TokenText;
    w.width = 0;
    const unsigned char c = static_cast<unsigned char>(token[0]);
    if (c == '<') {
        MeasureTag(w, token);
    } else if (c == '&') {
        int len = 1;
        const unsigned char ch = DecodeEntity(token, len);
        // Must come before the width is read, as it may replace the advances.
        RefreshMetrics(w);
        w.width = w.editor->Measurer->AdvanceIn(w.advances, ch);
        // At least 1, so that the walk moves on whatever the decoder reports.
        w.length = std::max(len, 1);
    } else {
        RefreshMetrics(w);
        w.width = w.editor->Measurer->AdvanceIn(w.advances, c);
        w.length = 1;
    }
}

namespace {

// The walk over the tokens of one line: where it reads and writes, the room left,
// and the last place the line may wrap at.
struct LineWalk {
    const char* src = nullptr;
    char* dst = nullptr;
    int16_t* dx = nullptr;
    int s = 0;
    int d = 0;
    // Keeps the position after a line-ending tag out of the shift, as that one belongs to the next
    // line.
    int lastX = 0; // the last position the alignment moves
    // May fall below zero when a word has no place to break; FinishLine treats that as no room.
    int remaining = 0;
    bool haveBreak = false;
    BreakState brk;
    bool ended = false;
    bool wrapped = false;
    bool truncated = false;
    uint8_t lastKind = TokenText;
    int lastWidth = 0;
};

// Takes a copy of all that later tokens can change. Each call replaces the previous break, so the
// line wraps at the latest one.
void RememberBreak(LineWalk& k, const LineWork& w) {
    k.brk = {k.s,      k.d,   k.lastX, k.remaining,    w.ascent,
             w.height, w.rec, w.font,  w.metricsStale, w.fixedFace};
    k.haveBreak = true;
}

// The line wraps at its last break point: the walk and the font go back there,
// and the next line starts below.
void WrapAtBreak(LineWalk& k, LineWork& w) {
    const BreakState& b = k.brk;
    k.s = b.source;
    k.d = b.dest;
    k.lastX = b.lastX;
    k.remaining = b.remaining;
    // The height from before the break is restored too: a tall character that moves to the next
    // line must not push this one down. The advances need no restoring, since the line ends here
    // and the next one selects its font afresh.
    w.ascent = b.ascent;
    w.height = b.height;
    w.rec = b.rec;
    w.font = b.font;
    w.metricsStale = b.metricsStale;
    w.fixedFace = b.fixedFace;
    k.wrapped = true;
    w.rec.Top += w.height;
}

// Measures the token at the read position and copies it with its x positions;
// false when the layout buffer has no room for it.
bool CopyToken(LineWalk& k, LineWork& w) {
    MeasureToken(w, k.src + k.s);
    const int len = w.length;
    // Keeps one place free for the terminator that FinishLine writes.
    if (k.d + len >= DestCapacity) {
        k.truncated = true;
        return false;
    }
    int x = k.dx[k.d] + w.width;
    // Positions stop at the line's right edge, even for a character that overruns it.
    x = std::min(x, w.rec.Left + w.rec.Width);
    for (int i = 0; i < len; ++i) k.dst[k.d + i] = k.src[k.s + i];
    const int16_t x16 = Clamp16(x);
    if (w.kind >= TokenText) {
        // Each entry is the left edge of its character, so the token's width shows up in the
        // entries after its first. An entity of five characters and width 9 at x 10 leaves 10 in
        // its first entry and 19 in the next five.
        for (int i = 1; i <= len; ++i) k.dx[k.d + i] = x16;
        k.lastX = k.d + len;
    } else {
        // The entry after a line-ending tag is left alone, because the next line sets it to its
        // own left.
        for (int i = 1; i < len; ++i) k.dx[k.d + i] = x16;
        k.lastX = std::max(k.lastX, k.d + len - 1);
    }
    k.s += len;
    k.d += len;
    k.lastKind = w.kind;
    k.lastWidth = w.width;
    return true;
}

// What the token just copied does to the line: a break, rule, list or table tag
// ends it; text that overruns the room wraps it at the last break point.
void TakeToken(LineWalk& k, LineWork& w, EditorEngine& ed, bool startsWithBlank) {
    const int indent = ed.Rules.ListIndent;
    switch (w.kind) {
    case TokenBreak:
    case TokenFormStart:
    case TokenRule:
        w.rec.Top += w.height;
        k.ended = true;
        ed.AfterTableBreak = false;
        break;
    case TokenListStart:
        // With an indent of 40, Left 10 and Width 600 become 50 and 560. A list that would make
        // the width negative isn't indented.
        if (w.rec.Width - indent >= 0) {
            w.rec.Width -= indent;
            ++w.rec.ListLevel;
            w.rec.Left += indent;
        }
        w.rec.Top += w.height;
        k.ended = true;
        ed.AfterTableBreak = false;
        break;
    case TokenListEnd:
        if (w.rec.ListLevel > 0) {
            --w.rec.ListLevel;
            w.rec.Left -= indent;
            w.rec.Width += indent;
        }
        w.rec.Top += w.height;
        k.ended = true;
        break;
    // Top is not advanced here because TableStart and CellEnd have already placed the next line.
    case TokenTableStart:
    case TokenCellEnd:
        k.ended = true;
        ed.AfterTableBreak = true;
        break;
    default:
        ed.AfterTableBreak = false;
        k.remaining -= w.width;
        if (k.remaining < 0) {
            if (k.haveBreak) {
                WrapAtBreak(k, w);
                return;
            }
            // A word too long for the line has no break yet, so one is set right after the token
            // that overran and the next token wraps there. Before a blank none is set, since the
            // blank makes a break of its own.
            if (k.src[k.s] != ' ') RememberBreak(k, w);
        }
        // The line may wrap after a blank, which stays at the end of the upper line, or after an
        // object that takes up width.
        if (startsWithBlank || (w.length == 11 && w.width > 0)) RememberBreak(k, w);
        break;
    }
}

// Closes the layout with its terminator where the text (or the room for it) ended,
// and moves a right or centred line by the room left; true at the end of the text.
bool FinishLine(LineWalk& k, int lineLeft, int lineFeed, uint8_t alignment) {
    bool atEnd = false;
    if (k.src[k.s] == 0 || k.truncated) {
        k.dst[k.d] = 0;
        k.dx[k.d] = k.d > 0 ? Clamp16(int32_t(k.dx[k.d - 1]) + k.lastWidth) : lineLeft;
        k.lastX = std::max(k.lastX, k.d);
        // The terminator counts as part of the destination, which is how TextLength comes to
        // include it.
        ++k.d;
        atEnd = true;
    }
    if (k.lastKind != TokenRule && (alignment == AlignRight || alignment == AlignCentre)) {
        // With 80 left over, a right-aligned line moves by 80 and a centred one by 40. An overrun
        // line stays where it is.
        int shift = std::max(k.remaining, 0);
        if (alignment == AlignCentre) shift /= 2;
        if (shift > 0)
            for (int i = lineFeed; i <= k.lastX; ++i) k.dx[i] = Clamp16(int32_t(k.dx[i]) + shift);
    }
    return atEnd;
}

// Hot spots of the maps laid out in dst[from, to), one group per map tag in order,
// scaled where the line is narrower than the picture.
void PlaceLineHotSpots(EditorEngine& ed, const char* dst, const int16_t* dx, int from, int to) {
    size_t g = 0;
    for (int i = from; i + 10 < to && g < ed.LineHotSpots.size(); ++i) {
        if (dst[i] != '<' || dst[i + 1] != '$' || !IsObjectTag(dst + i)) continue;
        int32_t index = 0;
        uint8_t kind = 0;
        DecodeObjectRef(dst + i + 1, index, kind);
        if (kind != mappaClic) continue;
        const int mapX = dx[i];
        for (; g < ed.LineHotSpots.size() && ed.LineHotSpots[g] >= 0; ++g) {
            const int h = ed.LineHotSpots[g];
            if (h >= static_cast<int>(ed.LayoutHotSpots.size())) continue;
            HotSpot& spot = ed.LayoutHotSpots[h];
            const int avail = spot.LineRight - mapX;
            const int width = spot.Bounds.width();
            // Where the picture is wider than the room, zones shrink in proportion: a 400 wide
            // picture with 200 available turns a zone at 100, 60 wide, into one at 50, 30 wide.
            // The code changes left and right here, not top or bottom.
            if (avail < spot.PictureWidth && spot.PictureWidth > 0) {
                spot.Bounds.left = spot.ZoneLeft * avail / spot.PictureWidth + mapX;
                spot.Bounds.right = spot.Bounds.left + spot.ZoneWidth * avail / spot.PictureWidth;
            } else {
                spot.Bounds.left = mapX + spot.ZoneLeft;
                spot.Bounds.right = spot.Bounds.left + width;
            }
            spot.Visible = true;
        }
        ++g; // the group's closing entry
        // Together with the loop's own step this skips the whole 11-character tag.
        i += 10;
    }
}

} // namespace

// Lays out one line from p.source to p.dest, fills in its record and prepares the next one's;
// returns true at the end of the text. A line or destination out of range also returns true, with
// nothing written, so that the caller's loop stops.
bool LayoutLine(const LineBuffers& b, LinePositions& p, EditorEngine& ed) {
    if (b.line < 0 || b.line >= LineTableSize || p.dest < 0 || p.dest >= DestCapacity - 1) {
        p.lineEnded = true;
        return true;
    }
    TLineRecord& line = b.lines->Lines[b.line];
    LineWork w;
    w.editor = &ed;
    w.rec = line;
    w.fixedFace = line.Face != 0;
    SelectFont(w);
    w.ascent = w.font.ascent;
    w.height = w.font.height;
    ed.LineHotSpots.clear();
    // Read before any tag can change it, so an alignment tag on this line affects the next.
    const uint8_t alignment = line.Alignment;

    LineWalk k;
    k.src = b.source;
    k.dst = b.dest;
    k.dx = b.destX;
    k.s = p.source;
    k.d = p.dest;
    k.lastX = p.dest;
    k.remaining = line.Width;
    const int lineFeed = k.d;
    k.dx[k.d] = line.Left;
    // Each line that has text starts with a line mark in the destination, placed at the line's
    // left edge.
    if (k.src[k.s] != 0) {
        k.dst[k.d++] = '\n';
        k.dx[k.d] = line.Left;
        k.lastX = k.d;
    }
    // The text may come from an earlier layout, so its line mark is skipped before a new one is
    // written. Otherwise marks would pile up with each layout.
    if (k.src[k.s] == '\n') ++k.s;
    if (!(w.rec.Face & FacePre) && k.src[k.s] == ' ') ++k.s;

    while (k.src[k.s] != 0 && !k.ended && !k.wrapped && k.d < ed.Rules.TextLimit) {
        const unsigned char c = static_cast<unsigned char>(k.src[k.s]);
        // Outside preformatted text a run of blanks counts as one, and blanks at the start of the
        // text or after a line mark are dropped.
        const bool repeatedBlank = c == ' ' && !(w.rec.Face & FacePre) &&
                                   (k.s == 0 || k.src[k.s - 1] == '\n' || k.src[k.s - 1] == ' ');
        // Old line marks in mid-line vanish here. Since a wrap leaves the blank on the upper line,
        // words don't run together, and a split long word is joined again.
        if (repeatedBlank || (c >= 1 && c <= 31)) {
            ++k.s;
            continue;
        }
        if (!CopyToken(k, w)) break;
        TakeToken(k, w, ed, c == ' ');
    }

    // Must precede PlaceLineHotSpots, which reads the positions after the alignment shift.
    const bool atEnd = FinishLine(k, line.Left, lineFeed, alignment);
    if (atEnd || k.wrapped) p.lineEnded = true;

    line.Ascent = static_cast<int16_t>(w.ascent);
    line.Bottom = line.Top + w.height;
    w.rec.FirstChar = static_cast<int16_t>(k.d);
    if (b.line + 1 < LineTableSize) {
        TLineRecord& next = b.lines->Lines[b.line + 1];
        // In a partial layout a wrapped line passes on just the start of the next one, whose style
        // and geometry keep their stored values.
        if (ed.InFullLayout || !k.wrapped) next = w.rec;
        else next.FirstChar = static_cast<int16_t>(k.d);
    }
    if (!ed.LineHotSpots.empty()) PlaceLineHotSpots(ed, k.dst, k.dx, lineFeed, k.d);

    p.source = k.s;
    p.dest = k.d;
    return atEnd;
}

// Lays out the whole page from source into dest, which must be different buffers. The stacks and
// hot spot lists are emptied first because tables and maps build them up again from nothing. Stops
// at the end of the text, at TextLimit or after maxLines lines.
void LayoutPage(EditorEngine& ed, const char* source, char* dest, const int16_t* sourceX,
                int16_t* destX, int maxLines) {
    ed.LayoutComplete = false;
    ed.InFullLayout = true;
    ed.LayoutHotSpots.clear();
    ed.LineHotSpots.clear();
    ed.OwnedObjectRefs.clear();
    ed.TableStackCount = ed.ValueStackCount = ed.BoxCount = ed.CellStackCount = 0;
    ed.CurrentRowGroup = 0;

    const bool scrolling = ed.Spec.Scrolling != 0;
    if (scrolling) ed.ScrollRange = std::max(ed.ScrollRange, ed.ScrollBoxHeight + 1);
    else ed.ScrollRange = 0;

    TLineTable& lines = *ed.Lines;
    lines.Clear();
    ed.Text = dest;
    ed.XPos = destX;
    dest[0] = 0;

    TLineRecord& first = lines.Lines[0];
    first.Style = 0;
    first.Face = 0;
    first.Size = 2;
    first.Color = ed.PageTextColor();
    first.Alignment = AlignLeft;
    first.ListLevel = 0;
    first.Top = FirstLineTop;
    const int W = ed.ScrollBoxClientWidth;
    int width = W - 2 * PageMargin;
    int left = PageMargin;
    if (ed.Rules.PaperWidth > 0) {
        width = ed.Rules.PaperWidth - 2 * ed.Rules.SideMargin;
        left = ed.Rules.SideMargin;
    } else {
        // Margins are given up when they would leave less than their own width. If PageMargin were
        // 10, a window of 500 would give 480, one of 35 its full 35 from left 0, and one of 15 the
        // minimum of 20.
        if (2 * PageMargin > width) {
            width = W;
            left = 0;
        }
        if (2 * PageMargin > width) width = 2 * PageMargin;
    }
    first.Width = Clamp16(width);
    first.Left = Clamp16(left);

    ed.AfterTableBreak = false;
    LinePositions pos;
    int line = 0;
    bool end = false;
    // Keeps the line index inside the line table whatever the caller asks for.
    const int limit = std::clamp(maxLines, 0, MaxLayoutLines);
    while (!end && pos.dest < ed.Rules.TextLimit && line < limit) {
        LineBuffers b{&lines, line, source, dest, sourceX, destX};
        end = LayoutLine(b, pos, ed);
        ++line;
    }
    int length = std::min(pos.dest, DestCapacity);
    dest[length] = 0;
    if (!end && source[pos.source] != 0) {
        // Past a limit the rest of the page is not laid out but kept, behind a line
        // mark that no line reaches, so that storing the page loses nothing.
        const int16_t x = length > 0 ? destX[length - 1] : first.Left;
        int s = pos.source;
        if (source[s] == '\n') ++s; // the mark the last layout put there
        if (length < DestCapacity) {
            dest[length] = '\n';
            destX[length++] = x;
        }
        while (source[s] != 0 && length < DestCapacity) {
            dest[length] = source[s++];
            destX[length++] = x;
        }
        dest[length] = 0;
        destX[length++] = x;
    }
    // Counts the terminator, both after a complete layout and after the rest of the text was kept.
    lines.TextLength = static_cast<int16_t>(length);
    lines.LastLine = static_cast<int16_t>(line - 1);

    if (scrolling) {
        const int32_t bottom = line > 0 ? lines.Lines[line - 1].Bottom : 0;
        // A page shorter than the box still gets a range one larger than the box.
        ed.ScrollRange = bottom < ed.ScrollBoxHeight ? ed.ScrollBoxHeight + 1 : bottom;
    }
    ed.InFullLayout = false;
    ed.LayoutComplete = true;
}

// Lays the current text out again, using the two buffer pairs in turn. The source must be in B and
// the result goes to A, so the pairs are swapped first if the text is in A. PageLoaded stays false
// while the buffers are in flux.
void Relayout(EditorEngine& ed) {
    if (!ed.BuffersAllocated()) return;
    ed.PageLoaded = false;
    if (ed.Text == ed.TextA.get()) {
        std::swap(ed.TextA, ed.TextB);
        std::swap(ed.XPosA, ed.XPosB);
    }
    LayoutPage(ed, ed.Text, ed.TextA.get(), ed.XPos, ed.XPosA.get(), MaxLayoutLines);
    // The freshly laid-out A buffers become the current B pair.
    std::swap(ed.TextA, ed.TextB);
    std::swap(ed.XPosA, ed.XPosB);
    // The swap exchanges the pointers, not the contents, so B now owns the buffer just written.
    ed.Text = ed.TextB.get();
    ed.XPos = ed.XPosB.get();
    ed.PageLoaded = true;
}

// Returns false and drops the value when the stack is missing or full. The table code ignores that
// and relies on the defaults it sets before each pop or peek.
bool PushTableContext(EditorEngine& ed, const TTableContext& v) {
    if (!ed.TableStack || ed.TableStackCount >= TableStackSize) return false;
    ed.TableStack[ed.TableStackCount++] = v;
    return true;
}
// An empty stack leaves v as it was, so the caller's preset value stands; the other pop and peek
// functions do the same.
bool PopTableContext(EditorEngine& ed, TTableContext& v) {
    if (ed.TableStackCount <= 0) return false;
    v = ed.TableStack[--ed.TableStackCount];
    return true;
}
bool PeekTableContext(const EditorEngine& ed, TTableContext& v) {
    if (ed.TableStackCount <= 0) return false;
    v = ed.TableStack[ed.TableStackCount - 1];
    return true;
}
bool PushLayoutValue(EditorEngine& ed, int32_t v) {
    if (!ed.ValueStack || ed.ValueStackCount >= ValueStackSize) return false;
    ed.ValueStack[ed.ValueStackCount++] = v;
    return true;
}
bool PopLayoutValue(EditorEngine& ed, int32_t& v) {
    if (ed.ValueStackCount <= 0) return false;
    v = ed.ValueStack[--ed.ValueStackCount];
    return true;
}
bool PeekLayoutValue(const EditorEngine& ed, int32_t& v) {
    if (ed.ValueStackCount <= 0) return false;
    v = ed.ValueStack[ed.ValueStackCount - 1];
    return true;
}
// Boxes are appended and not popped during a layout, so an index stored in Next or PreviousBox
// stays valid until the next full layout resets the count.
bool PushCellBox(EditorEngine& ed, const TCellBox& v) {
    if (!ed.BoxList || ed.BoxCount >= BoxListSize) return false;
    ed.BoxList[ed.BoxCount++] = v;
    return true;
}
bool PushCellRecord(EditorEngine& ed, const TCellRecord& v) {
    if (!ed.CellStack || ed.CellStackCount >= CellStackSize) return false;
    ed.CellStack[ed.CellStackCount++] = v;
    return true;
}
bool PopCellRecord(EditorEngine& ed, TCellRecord& v) {
    if (ed.CellStackCount <= 0) return false;
    v = ed.CellStack[--ed.CellStackCount];
    return true;
}

// The index is taken before the spot is appended, so it names the new entry. Bounds are finished
// later by PlaceLineHotSpots, once the line's alignment is known.
void AddMapHotSpot(EditorEngine& ed, const HotSpot& spot) {
    ed.LineHotSpots.push_back(static_cast<int>(ed.LayoutHotSpots.size()));
    ed.LayoutHotSpots.push_back(spot);
}
// Needed once after each map, including one without zones, or later groups would be matched to the
// wrong map tag.
void CloseMapHotSpots(EditorEngine& ed) { ed.LineHotSpots.push_back(-1); }

} // namespace tavo
