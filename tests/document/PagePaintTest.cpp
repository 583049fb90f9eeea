// The paint walk on a recording canvas: runs at their laid-out places in their fonts and
// colours, boxes, pictures, bullets, rules, controls and the screen's marks, with no Qt.
#include "FixedAdvanceMeasurer.h"
#include "RecordingCanvas.h"

#include "document/EditorEngine.h"
#include "document/EditorInput.h"
#include "document/Layout.h"
#include "document/ObjectStore.h"
#include "document/PagePaint.h"
#include "document/Records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tavo {
namespace {

using test::CanvasOp;

constexpr uint32_t Black = 0x00000000;
constexpr uint32_t White = 0x00FFFFFF;

class PagePaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ObjectStore.AllocateArrays());
        ResetDocument();
        editor.Measurer = &measurer;
        editor.ScrollBoxClientWidth = 240; // lines of 200 pixels from x 20
        editor.ScrollBoxHeight = 100;
        ASSERT_TRUE(editor.AllocateBuffers());
    }
    void TearDown() override {
        ResetDocument();
        ObjectStore.FreeArrays();
    }
    // Lays `markup` out and paints the whole of it.
    void Paint(const std::string& markup) {
        std::memcpy(editor.Text, markup.c_str(), markup.size() + 1);
        Relayout(editor);
        canvas.ops.clear();
        PaintBand band;
        band.bandTop = 0;
        band.bandBottom = 100;
        band.width = 240;
        band.area = Rect{0, 0, 240, 100};
        PaintPageBand(editor, canvas, host, band);
    }
    int32_t NewPicture(int width, int height, int32_t transparent = NoTransparentColor) {
        const int32_t i = AllocObjectSlot(immagine);
        TImageRecord& r = ObjectStore.Image(i);
        r.Status = 0;
        r.Width = static_cast<int16_t>(width);
        r.Height = static_cast<int16_t>(height);
        r.Transparent = transparent;
        return i;
    }
    static std::string Tag(uint8_t kind, int32_t index) {
        return MakeObjectTag(MakeObjectRef(kind, uint32_t(index)));
    }
    int CharAt(const char* word) const {
        const char* at = std::strstr(editor.Text, word);
        return at ? static_cast<int>(at - editor.Text) : -1;
    }
    const TLineRecord& Line(int i) const { return editor.Lines->Lines[i]; }

    test::FixedAdvanceMeasurer measurer;
    EditorEngine editor;
    test::RecordingCanvas canvas;
    test::RecordingPaintHost host;
};

// Each run of one font and colour is drawn at the x the layout gave each character, on
// the line's baseline; a colour that is not six hexadecimal digits changes nothing, as in
// the layout.
TEST_F(PagePaintTest, RunsAreDrawnInTheirFontsAndColoursAtTheirLaidOutPlaces) {
    Paint("ab<B>cd</B>e<I>f</I><FONT COLOR=#00FF00>g<FONT COLOR=#GG0000>h<TT>i");
    const std::vector<CanvasOp> runs = canvas.Of(CanvasOp::Text);
    struct Expected {
        std::string text;
        FontKey font;
        uint32_t color;
    } expected[] = {
        {"ab", FontKey{}, Black},
        {"cd", FontKey{StyleBold, false, 2}, Black},
        {"e", FontKey{}, Black},
        {"f", FontKey{StyleItalic, false, 2}, Black},
        {"g", FontKey{}, 0x0000FF00},
        {"h", FontKey{}, 0x0000FF00},
        {"i", FontKey{0, true, 2}, 0x0000FF00},
    };
    ASSERT_EQ(runs.size(), std::size(expected));
    for (size_t k = 0; k < runs.size(); ++k) {
        SCOPED_TRACE(expected[k].text);
        EXPECT_EQ(runs[k].text, expected[k].text);
        EXPECT_EQ(runs[k].font, expected[k].font);
        EXPECT_EQ(runs[k].color, expected[k].color);
        EXPECT_EQ(runs[k].baseline, Line(0).Top + Line(0).Ascent);
        const int at = CharAt(expected[k].text.c_str());
        for (size_t c = 0; c < runs[k].xs.size(); ++c)
            EXPECT_EQ(runs[k].xs[c], editor.XPos[at + int(c)]);
    }
    EXPECT_EQ(canvas.ops.front().kind, CanvasOp::Fill) << "the background goes first";
    EXPECT_EQ(canvas.ops.front().rect, (Rect{0, 0, 240, 101}));
}

// A link is underlined in the page's link colour until its end mark; an entity is its
// character at its own place.
TEST_F(PagePaintTest, LinksAreUnderlinedInTheLinkColourAndEntitiesAreTheirCharacters) {
    const int32_t page = AllocObjectSlot(testoHtml);
    ObjectStore.Page(page).Status = 0;
    Paint("a" + Tag(testoHtml, page) + "link<%>b&amp;c");
    const std::vector<CanvasOp> runs = canvas.Of(CanvasOp::Text);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[1].text, "link");
    EXPECT_EQ(runs[1].font.style, StyleUnderline);
    EXPECT_EQ(runs[1].color, DefaultLinkColor);
    EXPECT_EQ(runs[2].text, "b");
    EXPECT_EQ(runs[2].font.style, 0);
    EXPECT_EQ(runs[3].text, "&");
    EXPECT_EQ(runs[3].xs, std::vector<int>{editor.XPos[CharAt("&amp;")]});
    EXPECT_EQ(canvas.Text(), "alinkb&c");
}

// A box is filled in its colour, hatched in even columns or tiled with its picture, and
// bevelled black above and left, white below and right; without a border only a writer
// sees its dotted outline.
TEST_F(PagePaintTest, BoxesAreFilledHatchedOrTiledAndBevelled) {
    DrawBox(canvas, host, editor, 10, 20, 50, 40, 1, 0x00FF0000);
    std::vector<CanvasOp> fills = canvas.Of(CanvasOp::Fill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect, (Rect{10, 20, 50, 40}));
    EXPECT_EQ(fills[0].color, 0x00FF0000u);
    std::vector<CanvasOp> lines = canvas.Of(CanvasOp::Line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rect, (Rect{10, 40, 10, 20}));
    EXPECT_EQ(lines[1].rect, (Rect{10, 20, 50, 20}));
    EXPECT_EQ(lines[0].color, Black);
    EXPECT_EQ(lines[2].color, White);
    EXPECT_EQ(lines[3].color, White);
    EXPECT_EQ(lines[3].style, LineStyle::Solid);

    canvas.ops.clear();
    DrawBox(canvas, host, editor, 11, 0, 17, 5, 0, 0x01000080);
    lines = canvas.Of(CanvasOp::Line);
    ASSERT_EQ(lines.size(), 3u) << "columns 12, 14 and 16; no outline for a reader";
    EXPECT_EQ(lines[0].rect, (Rect{12, 0, 12, 5}));
    EXPECT_EQ(lines[2].rect, (Rect{16, 0, 16, 5}));

    canvas.ops.clear();
    editor.Setup.Editing = 1;
    const int32_t picture = NewPicture(16, 16, 0x00FFFFFF);
    host.pictures.emplace(picture, test::SizedPicture(16, 16));
    DrawBox(canvas, host, editor, 10, 0, 40, 10, 0, int32_t(0x03000000 | picture));
    const std::vector<CanvasOp> tiles = canvas.Of(CanvasOp::Picture);
    ASSERT_EQ(tiles.size(), 3u) << "the page's grid of 16: columns 0, 16 and 32 reach the box";
    EXPECT_EQ(tiles[0].rect, (Rect{10, 0, 16, 10}));
    EXPECT_EQ(tiles[0].source, (Rect{10, 0, 16, 10}));
    EXPECT_EQ(tiles[2].rect, (Rect{32, 0, 40, 10}));
    EXPECT_EQ(tiles[0].transparency, Transparency::KeyColor);
    EXPECT_EQ(tiles[0].keyColor, 0x00FFFFFFu);
    lines = canvas.Of(CanvasOp::Line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].style, LineStyle::Dotted);
    EXPECT_EQ(lines[3].color, Black);
}

// A picture stands at its tag's x, centred on the line; one that cannot be drawn yet is
// its record's outline in the link colour, and one with a transparent colour keys out
// its bottom-left pixel's colour.
TEST_F(PagePaintTest, PicturesAtTheirPlacesOrTheirOutlines) {
    const int32_t shown = NewPicture(30, 20, 0x000000FF);
    const int32_t missing = NewPicture(12, 6);
    host.pictures.emplace(shown, test::SizedPicture(30, 20));
    Paint("a" + Tag(immagine, shown) + "b" + Tag(immagine, missing));
    const std::vector<CanvasOp> pictures = canvas.Of(CanvasOp::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    const int x = editor.XPos[CharAt("<$05")];
    const TLineRecord& line = Line(0);
    const int top = line.Top + (line.Bottom - line.Top) / 2 - 10;
    EXPECT_EQ(pictures[0].rect, Rect::FromSize(x, top, 30, 20));
    EXPECT_EQ(pictures[0].source, (Rect{0, 0, 30, 20}));
    EXPECT_EQ(pictures[0].transparency, Transparency::BottomLeftPixel);
    const std::vector<CanvasOp> frames = canvas.Of(CanvasOp::Frame);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].rect.width(), 12);
    EXPECT_EQ(frames[0].rect.height(), 6);
    EXPECT_EQ(frames[0].color, DefaultLinkColor);
    EXPECT_EQ(canvas.Text(), "ab");
}

// A list item's bullet is a square 13 pixels left of its first character, in the text's
// colour; a rule is a bevelled box on its line.
TEST_F(PagePaintTest, BulletsAndRules) {
    Paint("<UL><LI>uno</UL><HR>");
    const int u = CharAt("uno");
    const int lineOfU = LineOfChar(editor, u);
    const int baseline = Line(lineOfU).Top + Line(lineOfU).Ascent;
    std::vector<CanvasOp> fills = canvas.Of(CanvasOp::Fill);
    ASSERT_EQ(fills.size(), 2u); // the background, the bullet
    EXPECT_EQ(fills[1].rect, Rect::FromSize(editor.XPos[u] - 13, baseline - 8, 8, 8));
    EXPECT_EQ(fills[1].color, Black);
    const std::vector<CanvasOp> lines = canvas.Of(CanvasOp::Line);
    ASSERT_EQ(lines.size(), 4u);
    const int hr = LineOfChar(editor, CharAt("<HR>"));
    const int ruleBase = Line(hr).Top + Line(hr).Ascent;
    EXPECT_EQ(lines[1].rect.top, ruleBase - 2);
    EXPECT_EQ(lines[3].rect.top, ruleBase + 2);
}

// Controls of form elements are handed to the host where the layout put their tags,
// once the layout is complete; the screen's marks are drawn only by PaintCaretMarks.
TEST_F(PagePaintTest, ControlsGoToTheHostAndMarksAreTheScreensOwn) {
    const int32_t field = AllocObjectSlot(inputStat);
    ObjectStore.FormField(field).Subtype = 1;
    const std::string tag = Tag(inputStat, field);
    Paint("ab" + tag + "c");
    ASSERT_EQ(host.placed.size(), 1u);
    EXPECT_EQ(host.placed[0].ref, MakeObjectRef(inputStat, uint32_t(field)));
    EXPECT_EQ(host.placed[0].x, editor.XPos[CharAt(tag.c_str())]);
    EXPECT_TRUE(host.placed[0].draw);
    EXPECT_TRUE(canvas.Of(CanvasOp::Xor).empty());

    editor.CaretState = {2, 2, 0, 0};
    editor.CaretDrawn = true;
    editor.DropMarkDrawn = true;
    editor.DropMarkChar = 3;
    editor.DropMarkLine = 0;
    PaintCaretMarks(editor, canvas);
    std::vector<CanvasOp> marks = canvas.Of(CanvasOp::Xor);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].rect,
              (Rect{editor.XPos[2], Line(0).Top, editor.XPos[2] + 4, Line(0).Bottom}));
    EXPECT_EQ(marks[0].pattern, XorPattern::Solid);
    EXPECT_EQ(marks[1].pattern, XorPattern::DiagonalCross);

    canvas.ops.clear();
    editor.CaretDrawn = editor.DropMarkDrawn = false;
    editor.SelectionDrawn = true;
    editor.CaretState = {1, 3, 0, 0};
    PaintCaretMarks(editor, canvas);
    marks = canvas.Of(CanvasOp::Xor);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].rect, (Rect{editor.XPos[1], Line(0).Top, editor.XPos[3], Line(0).Bottom}));
}

} // namespace
} // namespace tavo
