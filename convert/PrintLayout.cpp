// The print layout and its drawing.
#include "convert/PrintLayout.h"

#include "document/EntityTable.h"
#include "document/ImageCache.h"
#include "document/Layout.h"
#include "document/ObjectStore.h"
#include "document/Records.h"
#include "document/TagEffects.h"
#include "document/TagSearch.h"
#include "document/TextMeasurer.h"

#include <algorithm>

namespace tavo {

namespace {

// Lays a page out with the editor's engine under paper rules, then replays it on a canvas.
// LayoutPrintPage comes first: it fills the engine's text, line, position and box arrays, from
// which DrawPrintSheet can draw one sheet part after another. Frames go first; then the text is
// walked again tag by tag, with DrawState carrying font, colour and pending bullet across lines.
// Subtracting the part's Offset turns a page y into a sheet y.
constexpr uint32_t Black = 0x000000;
constexpr uint32_t Grey = 0xC0C0C0;
constexpr int PrintTextLimit = 32385;

// What the drawing of one sheet carries from line to line.
struct DrawState {
    const EditorEngine& e;
    Canvas& canvas;
    const SheetPart& part;
    int32_t imageScale;
    FontKey key{};
    uint32_t color = 0;
    bool bullet = false;
    bool draw = false; // lines before the sheet's are only walked for their font state
};

// A table's start and each cell's end come here, so bold or a size left open in one cell does not
// run into the next.
void ResetPrintFont(DrawState& s) {
    s.key = FontKey{};
    s.color = s.e.PageTextColor();
}

// Lines before the sheet return at once, so their pictures are not loaded here. A missing or free
// record draws nothing either.
void DrawPrintImage(DrawState& s, int x, int y, int lineHeight, uint8_t kind, int32_t index) {
    if (!s.draw || !ObjectStore.Has(kind, index)) return;
    TImageRecord& r = ObjectStore.Image(kind, index);
    if (r.Status == FreePicture) return;
    if (!r.Picture)
        LoadImageIntoCache(MakeObjectRef(kind, uint32_t(index)), r, r.Path.str(), r.Status);
    if (!r.Picture) {
        // What cannot be read prints as the outline of its stored size.
        const uint32_t link =
            s.e.PageRecord ? uint32_t(s.e.PageRecord->LinkColor) : DefaultLinkColor;
        s.canvas.FrameRect(
            Rect::FromSize(x, y, std::max<int>(r.Width, 1), std::max<int>(r.Height, 1)), link);
        return;
    }
    // The scale is printer units per 100 pixels: at 300, a picture 200 pixels wide takes 300 * 200
    // / 100 = 600 units. The 64-bit product cannot overflow before the division.
    const int w = int(int64_t(s.imageScale) * r.Picture->Width() / 100);
    const int h = int(int64_t(s.imageScale) * r.Picture->Height() / 100);
    // 4 centres the picture in its line and 5 sets it on the bottom: with a line of 100 and a
    // picture of 40, y moves by 30 or 60. Other values keep the top.
    if (r.VAlign == 4) y += lineHeight / 2 - h / 2;
    else if (r.VAlign == 5) y += lineHeight - h;
    const PictureHandle picture{r.Picture.get(), r.Picture->Width(), r.Picture->Height()};
    // On paper the transparent colour shows the paper, as on a screen without a palette.
    const bool transparent = r.Transparent != NoTransparentColor;
    s.canvas.DrawPicture(picture, Rect::FromSize(x, y, w, h),
                         Rect::FromSize(0, 0, picture.width, picture.height),
                         transparent ? Transparency::BottomLeftPixel : Transparency::None, 0);
}

// State changes apply even when draw is false; just pictures and rules test it. Walking the
// earlier lines therefore leaves the same font, colour and bullet as drawing them.
void DrawPrintTag(DrawState& s, const TLineRecord& line, const char* t, int len, int x) {
    const int32_t top = line.Top - s.part.Offset;
    const TagMeaning tag = DecodeTag(t, len);
    switch (tag.effect) {
    case TagEffect::Object: {
        int32_t index = 0;
        uint8_t kind = 0;
        DecodeObjectRef(t + 1, index, kind);
        if (IsLinkKind(kind)) {
            s.key.style |= StyleUnderline;
            s.color = s.e.PageLinkColor();
        }
        switch (kind) {
        case immagine:
        case mappaClic: DrawPrintImage(s, x, top, line.Bottom - line.Top, kind, index); break;
        case tabellaHtml: ResetPrintFont(s); break;
        default: break;
        }
        break;
    }
    case TagEffect::LinkEnd:
        s.key.style &= ~StyleUnderline;
        s.color = s.e.PageTextColor();
        break;
    case TagEffect::Bold: s.key.style |= StyleBold; break;
    case TagEffect::BoldEnd: s.key.style &= ~StyleBold; break;
    case TagEffect::Italic: s.key.style |= StyleItalic; break;
    case TagEffect::ItalicEnd: s.key.style &= ~StyleItalic; break;
    case TagEffect::Teletype:
    case TagEffect::Pre: s.key.fixed = true; break;
    case TagEffect::TeletypeEnd:
    case TagEffect::PreEnd: s.key.fixed = false; break;
    case TagEffect::FontSize: s.key.size = tag.size; break;
    case TagEffect::Rule:
        if (s.draw) {
            const int y = top + line.Ascent;
            DrawPrintBox(s.canvas, x, y - 2, x + line.Width, y + 2, 1);
        }
        break;
    case TagEffect::ListItem: s.bullet = true; break;
    case TagEffect::CellEnd: ResetPrintFont(s); break;
    default: break; // a FONT COLOR prints in the text's colour
    }
}

// FirstChar is the position before the line's first character, and a byte below 32 ends the line,
// so the walk needs such a byte after each line. The unsigned casts keep accented characters,
// negative where char is signed, from ending it early.
void DrawPrintLine(DrawState& s, int index) {
    const EditorEngine& e = s.e;
    const TLineRecord& line = e.Lines->Lines[size_t(index)];
    const int baseline = line.Top + line.Ascent - s.part.Offset;
    const int first = line.FirstChar + 1;
    if (s.bullet) {
        if (s.draw && e.Measurer) {
            e.Measurer->SetFont(s.key);
            const int w = e.Measurer->CharWidth('o');
            const int x0 = e.XPos[first];
            // A square as wide as an 'o', standing on the baseline and ending 5 units before the
            // text: with the text at 100 and a width of 8 it spans 87 to 95.
            s.canvas.FrameRect(Rect{x0 - w - 5, baseline - w, x0 - 5, baseline}, s.color);
        }
        // Cleared even when nothing is drawn, or a bullet of an earlier sheet would appear on this
        // one's first line.
        s.bullet = false;
    }
    const char* text = e.Text;
    int i = first;
    while (static_cast<unsigned char>(text[i]) >= 32) {
        if (text[i] == '<') {
            const int len = TagLength(text + i);
            DrawPrintTag(s, line, text + i, len, e.XPos[i]);
            i += std::max(len, 1);
        } else if (text[i] == '&') {
            int len = 1;
            const char ch = static_cast<char>(DecodeEntity(text + i, len));
            if (s.draw) s.canvas.DrawText(s.key, s.color, baseline, &ch, 1, e.XPos + i);
            i += std::max(len, 1);
        } else {
            int j = i;
            while (static_cast<unsigned char>(text[j]) >= 32 && text[j] != '<' && text[j] != '&')
                ++j;
            if (s.draw) s.canvas.DrawText(s.key, s.color, baseline, text + i, j - i, e.XPos + i);
            i = j;
        }
    }
}

// The table frames of the sheet, last box first; every cell reaches the bottom of its row.
void DrawTableFrames(const EditorEngine& e, Canvas& canvas, const SheetPart& part) {
    for (int b = e.BoxCount - 1; b >= 0; --b) {
        TCellBox box = e.BoxList[size_t(b)];
        int last = b;
        // Follows Next to the last linked box, whose Bottom becomes this one's. 0 or an index
        // outside the list ends the chain, and the step limit stops one that loops back.
        for (int steps = 0; e.BoxList[size_t(last)].Next != 0 && steps < e.BoxCount; ++steps) {
            const int next = e.BoxList[size_t(last)].Next;
            if (next <= 0 || next >= e.BoxCount) break;
            last = next;
        }
        box.Bottom = e.BoxList[size_t(last)].Bottom;
        const int32_t top = std::min(box.Top, box.Bottom) - part.Offset;
        const int32_t bottom = std::max(box.Top, box.Bottom) - part.Offset;
        if (bottom < part.ClipTop || top > part.ClipBottom) continue; // on other sheets
        DrawPrintBox(canvas, box.Left, box.Top - part.Offset, box.Right, box.Bottom - part.Offset,
                     box.Border);
    }
}

} // namespace

FontSizes PrintFontSizes(const FontSizes& screen, int textScale) {
    FontSizes sizes{};
    for (size_t i = 0; i < sizes.size(); ++i) sizes[i] = int16_t(screen[i] * textScale / 100);
    return sizes;
}

// The engine keeps the addresses of `fonts` and of this object's own host_, so the state must stay
// where it was built. If the buffers fail, layout and drawing both return without doing anything.
PrintLayoutState::PrintLayoutState(TextMeasurer& fonts, const PrintPaperSetup& paper) {
    host_.ImageScale = paper.ImageScale;
    host_.Metrics = paper.Metrics;
    engine_.Measurer = &fonts;
    engine_.Host = &host_;
    engine_.Spec.Scrolling = 0;
    engine_.Rules.ColorMask = PaperColorMask;
    engine_.Rules.FontColors = false;
    engine_.Rules.CarryColumnRemainder = false;
    engine_.Rules.ListIndent = paper.ListIndent;
    engine_.Rules.TextLimit = PrintTextLimit;
    engine_.Rules.PaperWidth = paper.PageWidth;
    engine_.Rules.SideMargin = paper.SideMargin;
    allocated_ = engine_.AllocateBuffers();
}

// The steps build on each other: buffers reset for this page, its markup normalised, then lines
// broken from that text. The previous page's layout is lost, so its sheets must be drawn first.
void PrintLayoutState::LayoutPrintPage(int32_t page) {
    if (!allocated_) return;
    ResetPageBuffers(engine_, page);
    NormalizePageText(engine_);
    Relayout(engine_);
}

void PrintLayoutState::DrawPrintSheet(Canvas& canvas, const SheetPart& part) {
    if (!allocated_) return;
    DrawTableFrames(engine_, canvas, part);
    DrawState s{engine_, canvas, part, host_.ImageScale};
    const TLineRecord& line0 = engine_.Lines->Lines[0];
    s.key = FontKey{line0.Style, line0.Face != 0, line0.Size};
    s.color = line0.Color;
    const int last = std::min<int>(part.LastLine, engine_.Lines->LastLine);
    for (int i = 0; i <= last; ++i) {
        s.draw = i >= part.FirstLine;
        DrawPrintLine(s, i);
    }
}

void DrawPrintBox(Canvas& canvas, int left, int top, int right, int bottom, int border) {
    if (border == 0) return;
    canvas.DrawLine({left, bottom}, {left, top}, Black, LineStyle::Solid);
    canvas.DrawLine({left, top}, {right, top}, Black, LineStyle::Solid);
    if (border < 0) return;
    canvas.DrawLine({right, top}, {right, bottom}, Grey, LineStyle::Solid);
    canvas.DrawLine({right, bottom}, {left, bottom}, Grey, LineStyle::Solid);
}

} // namespace tavo
