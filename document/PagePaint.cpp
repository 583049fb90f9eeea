// The paint walk: the visible band of a laid-out page, drawn from the layout's lines,
// x positions and boxes.
#include "document/PagePaint.h"

#include "document/EditorEngine.h"
#include "document/EntityTable.h"
#include "document/Layout.h"
#include "document/ObjectStore.h"
#include "document/Records.h"
#include "document/TagEffects.h"
#include "document/TagSearch.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tavo {

namespace {

constexpr uint8_t PendingListItem = 1;
constexpr uint8_t PendingPre = 2;
constexpr uint32_t PreStartColor = 255;   // pure red
constexpr uint32_t PreEndColor = 8388736; // red and blue at 128
constexpr uint32_t Black = 0x00000000;
constexpr uint32_t White = 0x00FFFFFF;

// What one paint carries from line to line.
struct PaintState {
    EditorEngine& e;
    Canvas& canvas;
    PaintHost& host;
    FontKey key{};
    uint32_t color = 0;
    uint8_t pending = 0;
    bool draw = true; // false for lines outside the painted area: only controls move
};

void SelectLineFont(PaintState& s, int line) {
    if (line < 0 || line > MaxLayoutLines) return;
    const TLineRecord& r = s.e.Lines->Lines[line];
    s.key = FontKey{r.Style, r.Face != 0, r.Size};
    s.color = r.Color;
}

void DefaultFont(PaintState& s) {
    s.key = FontKey{};
    s.color = s.e.PageTextColor();
}

void DrawPicture(PaintState& s, const TLineRecord& line, uint8_t kind, int32_t index, int x) {
    if (!ObjectStore.Has(kind, index)) return;
    const TImageRecord& r = ObjectStore.Image(kind, index);
    if (r.Status == FreePicture) return;
    const int height = line.Bottom - line.Top;
    const PictureHandle picture = s.host.PictureOf(kind, index);
    const int pw = picture ? picture.width : r.Width;
    const int ph = picture ? picture.height : r.Height;
    int y = line.Top;
    if (r.VAlign == 4) y = line.Top + height / 2 - ph / 2;
    else if (r.VAlign == 5) y = line.Top + height - ph;
    if (!s.draw) return;
    if (!picture) {
        s.canvas.FrameRect(Rect::FromSize(x, y, std::max(pw, 1), std::max(ph, 1)),
                           s.e.PageLinkColor());
        return;
    }
    if (x < line.Left) x = line.Left;
    const int avail = line.Left + line.Width - x;
    const Transparency transparency =
        r.Transparent != NoTransparentColor ? Transparency::BottomLeftPixel : Transparency::None;
    const Rect whole = Rect::FromSize(0, 0, pw, ph);
    if (pw <= avail)
        s.canvas.DrawPicture(picture, Rect::FromSize(x, y, pw, ph), whole, transparency, 0);
    else if (avail > 0)
        s.canvas.DrawPicture(picture, Rect::FromSize(x, y, avail, ph), whole, transparency, 0);
}

void DrawObjectTag(PaintState& s, const TLineRecord& line, const char* t, int x) {
    int32_t index = 0;
    uint8_t kind = 0;
    const ObjectRef ref = DecodeObjectRef(t + 1, index, kind);
    if (IsLinkKind(kind)) {
        s.key.style |= StyleUnderline;
        s.color = s.e.PageLinkColor();
    }
    switch (kind) {
    case immagine:
    case mappaClic: DrawPicture(s, line, kind, index, x); break;
    case tabellaHtml: DefaultFont(s); break;
    case inputStat:
    case inputDin:
    case bottoneCGI:
    case multiMedia:
    case inizioForm:
        if (s.e.LayoutComplete) s.host.PlaceControl(s.canvas, line, ref, x, s.key, s.draw);
        break;
    default: break;
    }
}

void DrawTag(PaintState& s, const TLineRecord& line, int baseline, const char* t, int len, int x) {
    const TagMeaning tag = DecodeTag(t, len);
    switch (tag.effect) {
    case TagEffect::Object: DrawObjectTag(s, line, t, x); break;
    case TagEffect::LinkEnd:
        s.key.style &= ~StyleUnderline;
        s.color = s.e.PageTextColor();
        break;
    case TagEffect::Bold: s.key.style |= StyleBold; break;
    case TagEffect::BoldEnd: s.key.style &= ~StyleBold; break;
    case TagEffect::Italic: s.key.style |= StyleItalic; break;
    case TagEffect::ItalicEnd: s.key.style &= ~StyleItalic; break;
    case TagEffect::Teletype: s.key.fixed = true; break;
    case TagEffect::TeletypeEnd: s.key.fixed = false; break;
    case TagEffect::Pre:
        s.pending |= PendingPre;
        s.key.fixed = true;
        break;
    case TagEffect::PreEnd:
        if (s.draw && s.e.Setup.Editing == 1)
            s.canvas.FrameRect(Rect::FromSize(3, baseline - 6, 11, 7), PreEndColor);
        s.key.fixed = false;
        break;
    case TagEffect::FontSize: s.key.size = tag.size; break;
    case TagEffect::FontColor: s.color = tag.color; break;
    case TagEffect::Rule:
        if (s.draw) DrawHRule(s.canvas, s.host, s.e, x, baseline, line.Width);
        break;
    case TagEffect::ListItem: s.pending |= PendingListItem; break;
    case TagEffect::CellEnd: DefaultFont(s); break;
    default: break;
    }
}

bool IsPlain(char c) { return static_cast<unsigned char>(c) >= 32 && c != '<' && c != '&'; }

// Past the 8-byte words of plain text from `i` that end before `end`: most of a line is
// plain text, and the lines above the painted area are only looked through for tags.
int SkipPlainWords(const char* t, int i, int end) {
    constexpr uint64_t ones = 0x0101010101010101u;
    constexpr uint64_t highs = 0x8080808080808080u;
    auto hasZeroByte = [](uint64_t w) { return (w - ones) & ~w & highs; };
    while (i + 8 <= end) {
        uint64_t w = 0;
        std::memcpy(&w, t + i, sizeof w);
        const uint64_t control = (w - ones * 32) & ~w & highs; // some byte below 32
        if (control | hasZeroByte(w ^ (ones * '<')) | hasZeroByte(w ^ (ones * '&'))) break;
        i += 8;
    }
    return i;
}

// Text is drawn with every glyph at the x the layout gave its character.
void DrawLine(PaintState& s, int lineIndex) {
    const EditorEngine& e = s.e;
    const TLineRecord& line = e.Lines->Lines[lineIndex];
    const int baseline = line.Top + line.Ascent;
    const int first = line.FirstChar + 1;
    if (s.pending & PendingPre) {
        if (s.draw && e.Setup.Editing == 1)
            s.canvas.FrameRect(Rect::FromSize(3, baseline - 3 - 6, 11, 7), PreStartColor);
        s.pending &= ~PendingPre;
    }
    if (s.pending & PendingListItem) {
        if (s.draw)
            s.canvas.FillRect(Rect::FromSize(e.XPos[first] - 13, baseline - 8, 8, 8), s.color);
        s.pending &= ~PendingListItem;
    }
    const char* text = e.Text;
    // Where the line's text surely ends, as far as reading ahead may go.
    const TLineTable& lines = *e.Lines;
    const int end = lineIndex < lines.LastLine
                        ? std::min<int>(lines.Lines[lineIndex + 1].FirstChar, lines.TextLength)
                        : 0;
    int i = first;
    while (static_cast<unsigned char>(text[i]) >= 32) {
        const char c = text[i];
        if (c == '<') {
            const int len = TagLength(text + i);
            DrawTag(s, line, baseline, text + i, len, e.XPos[i]);
            i += std::max(len, 1);
        } else if (c == '&') {
            int len = 1;
            const char ch = static_cast<char>(DecodeEntity(text + i, len));
            if (s.draw) s.canvas.DrawText(s.key, s.color, baseline, &ch, 1, e.XPos + i);
            i += std::max(len, 1);
        } else {
            int j = SkipPlainWords(text, i, end);
            while (IsPlain(text[j])) ++j;
            if (s.draw) s.canvas.DrawText(s.key, s.color, baseline, text + i, j - i, e.XPos + i);
            i = j;
        }
    }
}

// The line before the first one at or below the band's top (0 for none). Outside
// tables the lines follow each other down the page, so it is found by halving; the
// lines of cells side by side start again at their row's top.
int BandFirstLine(const EditorEngine& e, int bandTop) {
    const TLineTable& lines = *e.Lines;
    const int last = std::max<int>(lines.LastLine, 0);
    int first = 0;
    if (e.BoxCount == 0) {
        const auto* begin = lines.Lines.data();
        first = static_cast<int>(
            std::partition_point(begin, begin + last,
                                 [bandTop](const TLineRecord& r) { return r.Top < bandTop; }) -
            begin);
    } else {
        while (first < last && lines.Lines[first].Top < bandTop) ++first;
    }
    return first > 0 ? first - 1 : 0;
}

// Where the walk of an area from `areaTop` down starts, the band's first line being
// `first`. Without controls to place, the lines above the area only carry the font and
// the marks pending at their end down to it: the walk starts on the line before the
// first one it draws, with that line's font.
int WalkStart(const EditorEngine& e, int first, int areaTop) {
    if (!e.OwnedObjectRefs.empty()) return first;
    const TLineTable& lines = *e.Lines;
    int touching = first;
    while (touching < lines.LastLine && lines.Lines[touching].Bottom < areaTop) ++touching;
    return std::max(first, touching - 1);
}

} // namespace

LinesWalked LinesWalkedFor(const EditorEngine& e, const PaintBand& band) {
    const TLineTable& lines = *e.Lines;
    LinesWalked walked;
    walked.first = WalkStart(e, BandFirstLine(e, band.bandTop), band.area.top);
    walked.last = walked.first;
    while (walked.last < lines.LastLine && lines.Lines[walked.last + 1].Top <= band.area.bottom)
        ++walked.last;
    return walked;
}

void PaintLineAlone(EditorEngine& e, Canvas& canvas, PaintHost& host, int line) {
    if (line < 0 || line > e.Lines->LastLine) return;
    PaintState s{.e = e, .canvas = canvas, .host = host};
    SelectLineFont(s, std::max(line - 1, 0));
    if (line > 0) {
        s.draw = false;
        DrawLine(s, line - 1);
        s.draw = true;
    }
    DrawLine(s, line);
}

void DrawBox(Canvas& canvas, PaintHost& host, const EditorEngine& e, int left, int top, int right,
             int bottom, int border, int32_t background) {
    const int l = std::min(left, right), r = std::max(left, right);
    const int t = std::min(top, bottom), b = std::max(top, bottom);
    const uint32_t kind = static_cast<uint32_t>(background) >> 24;
    const uint32_t low = static_cast<uint32_t>(background) & 0xFFFFFF;
    if (kind == 0) {
        canvas.FillRect(Rect{l, t, r, b}, low);
    } else if (kind == 1) {
        for (int x = (l + 1) & ~1; x <= (r & ~1); x += 2)
            canvas.DrawLine(Point{x, top}, Point{x, bottom}, low, LineStyle::Solid);
    } else if (kind == 3) {
        const auto index = static_cast<int32_t>(low);
        if (ObjectStore.Has(immagine, index) && ObjectStore.Image(index).Status != FreePicture) {
            const TImageRecord& rec = ObjectStore.Image(index);
            const PictureHandle picture = host.PictureOf(immagine, index);
            const int w = picture ? picture.width : 0, h = picture ? picture.height : 0;
            if (w > 0 && h > 0) {
                const Transparency transparency = rec.Transparent == NoTransparentColor
                                                      ? Transparency::None
                                                      : Transparency::KeyColor;
                // The grid is the page's, so cells with one picture join seamlessly.
                const int x0 = (l >= 0 ? l / w : (l - w + 1) / w) * w;
                const int y0 = (t >= 0 ? t / h : (t - h + 1) / h) * h;
                for (int y = y0; y < b; y += h)
                    for (int x = x0; x < r; x += w) {
                        const Rect dest{std::max(x, l), std::max(y, t), std::min(x + w, r),
                                        std::min(y + h, b)};
                        if (dest.empty()) continue;
                        const Rect source{dest.left - x, dest.top - y, dest.right - x,
                                          dest.bottom - y};
                        canvas.DrawPicture(picture, dest, source, transparency,
                                           static_cast<uint32_t>(rec.Transparent));
                    }
            }
        }
    }
    if (border == 0 && e.Setup.Editing != 1) return;
    const LineStyle style = border == 0 ? LineStyle::Dotted : LineStyle::Solid;
    canvas.DrawLine(Point{left, bottom}, Point{left, top}, Black, style);
    canvas.DrawLine(Point{left, top}, Point{right, top}, Black, style);
    const uint32_t lower = border > 0 ? White : Black;
    canvas.DrawLine(Point{right, top}, Point{right, bottom}, lower, style);
    canvas.DrawLine(Point{right, bottom}, Point{left, bottom}, lower, style);
}

void DrawHRule(Canvas& canvas, PaintHost& host, const EditorEngine& e, int x, int baseline,
               int width) {
    DrawBox(canvas, host, e, x, baseline - 2, x + width, baseline + 2, 1, NoCellBackground);
}

void PaintPageBand(EditorEngine& e, Canvas& canvas, PaintHost& host, const PaintBand& band) {
    const TLineTable& lines = *e.Lines;
    const int first = BandFirstLine(e, band.bandTop);
    e.FirstPaintedLine = static_cast<int16_t>(first);

    const TPageRecord* page = e.PageRecord;
    bool tiled = false;
    if (page && band.backgroundPictures && ObjectStore.Has(immagine, page->Background)) {
        if (const PictureHandle picture = host.PictureOf(immagine, page->Background)) {
            const int w = picture.width, h = picture.height;
            if (w > 0 && h > 0) {
                tiled = true;
                const Rect whole = Rect::FromSize(0, 0, w, h);
                const int top = lines.Lines[first].Top;
                for (int y = (top >= 0 ? top / h : (top - h + 1) / h) * h; y < band.bandBottom;
                     y += h)
                    for (int x = 0; x < band.width; x += w)
                        canvas.DrawPicture(picture, Rect::FromSize(x, y, w, h), whole,
                                           Transparency::None, 0);
            }
        }
    }
    if (!tiled)
        canvas.FillRect(Rect::FromSize(0, 0, band.width, band.bandBottom + 1),
                        page ? uint32_t(page->BackColor) : 0x00C0C0C0u);

    // Every cell of a row reaches down to the row's last cell, whose bottom the
    // layout knows only once the row is done.
    for (int i = e.BoxCount - 1; i >= 0; --i) {
        TCellBox& box = e.BoxList[i];
        int guard = 0;
        for (int n = box.Next; n > 0 && n < e.BoxCount && guard < BoxListSize;
             n = e.BoxList[n].Next, ++guard)
            box.Bottom = e.BoxList[n].Bottom;
        if ((box.Bottom > band.bandTop && box.Top < band.bandBottom) || box.Bottom < box.Top)
            DrawBox(canvas, host, e, box.Left, box.Top, box.Right, box.Bottom, box.Border,
                    box.Background);
    }

    // The lines touching the area from above and below are drawn too: descenders reach
    // down into it, accents and tall letters up; their other glyphs are left out as usual.
    const int areaTop = band.area.top;
    const int areaEnd = band.area.bottom;
    const int start = WalkStart(e, first, areaTop);
    PaintState s{.e = e, .canvas = canvas, .host = host};
    SelectLineFont(s, start);
    for (int l = start; l <= lines.LastLine; ++l) {
        const TLineRecord& r = lines.Lines[l];
        // Past them nothing is drawn; only the page's controls still need placing.
        if (r.Top > areaEnd && e.OwnedObjectRefs.empty()) break;
        s.draw = r.Bottom >= areaTop && r.Top <= areaEnd;
        DrawLine(s, l);
    }
}

// The marks are state: whatever the flags say is on the screen is drawn last, at the
// caret and selection as they stand.
void PaintCaretMarks(const EditorEngine& e, Canvas& canvas) {
    const TLineTable& lines = *e.Lines;
    auto clampLine = [&](int l) { return std::clamp(l, 0, std::max<int>(lines.LastLine, 0)); };
    auto clampChar = [&](int c) { return std::clamp(c, 0, XPosArraySize - 1); };
    if (!e.SelectionDrawn && !e.CaretDrawn && !e.DropMarkDrawn) return;
    const TCaretRecord& c = e.CaretState;
    if (e.SelectionDrawn) {
        // While the selection is dragged the caret follows the pointer for the drop
        // mark; the highlight stays on the selection that is being moved.
        const TCaretRecord& s = e.DraggingSelection ? e.SavedCaretState : c;
        int a = clampChar(s.AnchorChar), la = clampLine(s.AnchorLine);
        int b = clampChar(s.CaretChar), lb = clampLine(s.CaretLine);
        if (a > b) std::swap(a, b), std::swap(la, lb);
        auto span = [&](int line, int x0, int x1) {
            const TLineRecord& r = lines.Lines[line];
            if (x1 > x0) canvas.XorRect(Rect{x0, r.Top, x1, r.Bottom}, XorPattern::Solid);
        };
        const TLineRecord& ra = lines.Lines[la];
        const TLineRecord& rb = lines.Lines[lb];
        if (la == lb) {
            span(la, e.XPos[a], e.XPos[b]);
        } else {
            span(la, e.XPos[a], ra.Left + ra.Width);
            for (int l = la + 1; l < lb; ++l)
                span(l, lines.Lines[l].Left, lines.Lines[l].Left + lines.Lines[l].Width);
            span(lb, rb.Left, e.XPos[b]);
        }
    }
    auto caret = [&](int ch, int line, XorPattern pattern) {
        const TLineRecord& r = lines.Lines[clampLine(line)];
        if (r.Top < r.Bottom)
            canvas.XorRect(Rect::FromSize(e.XPos[clampChar(ch)], r.Top, 4, r.Bottom - r.Top),
                           pattern);
    };
    if (e.CaretDrawn) caret(c.CaretChar, c.CaretLine, XorPattern::Solid);
    if (e.DropMarkDrawn) caret(e.DropMarkChar, e.DropMarkLine, XorPattern::DiagonalCross);
}

} // namespace tavo
