// A page laid out for paper and drawn on the recording canvas: margins and list indent of
// the printer, colours masked, FONT COLOR ignored, links underlined, pictures at the image
// scale and a missing one as its outline, bullets, rules, table frames, and a long page
// spread over sheets with every line drawn on its own sheet only.
#include "ConvertFixture.h"

#include "convert/PrintLayout.h"

#include "FixedAdvanceMeasurer.h"
#include "RecordingCanvas.h"
#include "SignaturePictureLoader.h"

#include <gmock/gmock.h>

namespace tavo {
namespace {

using namespace tavo::test;

struct LoadedForTest : LoadedPicture {
    int Width() const override { return 100; }
    int Height() const override { return 50; }
};

class PrintLayoutTest : public ConvertTest {
protected:
    PrintLayoutTest() {
        paper.PageWidth = 1000;
        paper.SideMargin = 50;
        paper.ListIndent = 120;
        paper.ImageScale = 300;
    }
    PrintLayoutState& Layout(int32_t page) {
        state = std::make_unique<PrintLayoutState>(fonts, paper);
        EXPECT_TRUE(state->Allocated());
        state->LayoutPrintPage(page);
        return *state;
    }
    const TLineTable& Lines() const { return *state->Engine().Lines; }
    // Everything drawn when the whole page is one sheet, 40 below its top.
    RecordingCanvas Draw() {
        RecordingCanvas canvas;
        SheetPart part;
        part.Offset = -40;
        part.LastLine = Lines().LastLine;
        part.ClipTop = 40;
        part.ClipBottom = 100000;
        state->DrawPrintSheet(canvas, part);
        return canvas;
    }
    std::vector<std::string> Texts(const RecordingCanvas& c) {
        std::vector<std::string> t;
        for (const CanvasOp& op : c.Of(CanvasOp::Text)) t.push_back(op.text);
        return t;
    }

    FixedAdvanceMeasurer fonts{10};
    PrintPaperSetup paper;
    std::unique_ptr<PrintLayoutState> state;
};

TEST_F(PrintLayoutTest, ThePrintersMarginsListIndentAndColours) {
    const int32_t p =
        UserPage("Chiara", "Testo <FONT COLOR=#FF0000>rosso</FONT> e <$00000000>link<%> fine"
                           "<UL><LI>voce</UL>dopo");
    ObjectStore.Page(p).TextColor = 0x00FFFFFF; // white text on a dark page
    ObjectStore.Page(p).LinkColor = 0x00FF8040;
    ObjectStore.Page(p).BackColor = 0x00000000;
    Layout(p);
    const TLineTable& t = Lines();
    EXPECT_EQ(t.Lines[0].Left, 50);
    EXPECT_EQ(t.Lines[0].Width, 900);
    EXPECT_EQ(t.Lines[0].Top, 5);
    EXPECT_EQ(t.Lines[0].Color, 0x3F3F3Fu);
    ASSERT_GE(t.LastLine, 2);
    EXPECT_EQ(t.Lines[2].Left, 50 + 120); // the list's item
    EXPECT_EQ(t.Lines[2].Width, 900 - 120);

    const RecordingCanvas canvas = Draw();
    // No background is printed, and every colour is masked: the red word too.
    EXPECT_TRUE(canvas.Of(CanvasOp::Fill).empty());
    for (const CanvasOp& op : canvas.Of(CanvasOp::Text)) {
        if (op.text == "link") {
            EXPECT_EQ(op.color, 0x00FF8040u & PaperColorMask);
            EXPECT_TRUE(op.font.style & StyleUnderline);
        } else {
            EXPECT_EQ(op.color, 0x3F3F3Fu) << op.text;
            EXPECT_FALSE(op.font.style & StyleUnderline) << op.text;
        }
    }
    EXPECT_THAT(Texts(canvas), ::testing::Contains("rosso e "));
    // The first line's text sits 40 lower, on its baseline (top 5, ascent 8).
    EXPECT_EQ(canvas.Of(CanvasOp::Text).front().baseline, 5 + 8 + 40);
    EXPECT_EQ(canvas.Of(CanvasOp::Text).front().xs.front(), 50);

    // A small square left of the item's first character.
    const auto frames = canvas.Of(CanvasOp::Frame);
    ASSERT_EQ(frames.size(), 1u);
    const int itemBase = t.Lines[2].Top + t.Lines[2].Ascent + 40;
    EXPECT_EQ(frames[0].rect, (Rect{170 - 10 - 5, itemBase - 10, 170 - 5, itemBase}));
}

TEST_F(PrintLayoutTest, PicturesAtTheImageScaleAndAMissingOneAsItsOutline) {
    const int32_t loaded = AllocObjectSlot(immagine);
    TImageRecord& a = ObjectStore.Image(loaded);
    a.Status = 1;
    a.Width = 100;
    a.Height = 50;
    a.VAlign = 3;
    a.Picture = std::make_shared<LoadedForTest>();
    const int32_t missing = AllocObjectSlot(immagine);
    TImageRecord& b = ObjectStore.Image(missing);
    b.Status = 1;
    b.Width = 64;
    b.Height = 40;
    b.VAlign = 3;
    b.SetSourcePath("/nowhere/lost.gif");
    SignaturePictureLoader loader;
    const int32_t p = UserPage("Figure", "<$05000000> e <$05000001>");
    ObjectStore.Page(p).LinkColor = 0x00FFC0C0;
    Layout(p);
    EXPECT_EQ(Lines().Lines[0].Bottom - Lines().Lines[0].Top, 150);

    const RecordingCanvas canvas = Draw();
    const auto pictures = canvas.Of(CanvasOp::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].rect, Rect::FromSize(50, 5 + 40, 300, 150));
    EXPECT_EQ(pictures[0].source, Rect::FromSize(0, 0, 100, 50));
    const auto frames = canvas.Of(CanvasOp::Frame);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].rect.width(), 64);
    EXPECT_EQ(frames[0].rect.height(), 40);
    EXPECT_EQ(frames[0].color, 0x00FFC0C0u); // the link colour, unmasked
}

TEST_F(PrintLayoutTest, RulesAndTableFramesInThePrintedStyle) {
    const int32_t table = AllocObjectSlot(tabellaHtml);
    TTableRecord& t = ObjectStore.Table(table);
    t.Status = 2;
    t.Rows = 1;
    t.Columns = 3;
    t.ColumnWidths = {33, 33, 34};
    t.CellColors = std::vector<int32_t>{0x000000FF, 0x000000FF, 0x000000FF};
    const int32_t p = UserPage("Tabella", "<HR><$08000000>a<TF>b<TF>c<TE>");
    Layout(p);
    const RecordingCanvas canvas = Draw();
    // No cell background; three cells and the whole table framed, black then grey.
    EXPECT_TRUE(canvas.Of(CanvasOp::Fill).empty());
    const auto lines = canvas.Of(CanvasOp::Line);
    ASSERT_EQ(lines.size() % 4, 0u);
    EXPECT_EQ(lines.size(), 4u * (1 + 4));
    const int ruleY = Lines().Lines[0].Top + Lines().Lines[0].Ascent + 40;
    EXPECT_EQ(lines[lines.size() - 4].rect, (Rect{50, ruleY + 2, 50, ruleY - 2}));
    EXPECT_EQ(lines[lines.size() - 4].color, 0u);
    EXPECT_EQ(lines[lines.size() - 2].color, 0xC0C0C0u);
    // Columns take their share of the width truncated, with no remainder carried: the two
    // columns of 33 % are as wide as each other (848 x 33 / 100 and the padding), the
    // whole table's box has its corners exchanged.
    const auto& boxes = state->Engine().BoxList;
    ASSERT_EQ(state->Engine().BoxCount, 4);
    EXPECT_EQ(boxes[0].Right - boxes[0].Left, 279 + 12);
    EXPECT_EQ(boxes[1].Right - boxes[1].Left, 279 + 12);
    EXPECT_EQ(boxes[2].Right - boxes[2].Left, 288 + 12);
    EXPECT_GT(boxes[3].Left, boxes[3].Right);
}

TEST_F(PrintLayoutTest, ALongPageIsDrawnSheetBySheetWithEachLineOnce) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "riga " + std::to_string(i) + "<BR>";
    const int32_t p = UserPage("Lunga", text);
    Layout(p);
    PrintSheetState sheets;
    const auto parts = PlanPageSheets(Lines(), {20, 300}, sheets, true);
    ASSERT_GE(parts.size(), 3u);
    std::vector<std::string> all;
    for (const SheetPart& part : parts) {
        RecordingCanvas canvas;
        state->DrawPrintSheet(canvas, part);
        for (const CanvasOp& op : canvas.Of(CanvasOp::Text)) {
            EXPECT_GE(op.baseline - 8, part.ClipTop) << op.text;
            EXPECT_LE(op.baseline + 2, part.ClipBottom) << op.text;
            all.push_back(op.text);
        }
    }
    ASSERT_EQ(all.size(), 60u);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(all[size_t(i)], "riga " + std::to_string(i));
}

TEST(PrintFontSizes, FollowTheTextScale) {
    EXPECT_EQ(PrintFontSizes(DefaultFontSizes, 150), (FontSizes{9, 12, 15, 18, 24, 30, 42}));
    EXPECT_EQ(PrintFontSizes(DefaultFontSizes, 100), DefaultFontSizes);
}

} // namespace
} // namespace tavo
