// Objects as printing lays them out: pictures at the image scale with their alignments,
// static fields at the standard controls' sizes, no room for buttons, server fields and clips.
#include "ConvertFixture.h"

#include "convert/PrintObjects.h"
#include "document/EditorEngine.h"

namespace tavo {
namespace {

using namespace tavo::test;

// Measures one object at a time through the print host, with no page laid out: a test fills a
// record in ObjectStore, calls Measure and checks what came back.
class PrintObjectsTest : public ConvertTest {
protected:
    // Fixed metrics let the expected sizes be worked out by hand, so changing one here means
    // changing the tables below.
    PrintObjectsTest() {
        host.Metrics.ComboHeight = 22;
        host.Metrics.ComboListHeight = 220;
        host.Metrics.ListItemHeight = 16;
        host.Metrics.EditHeight = 24;
        host.Metrics.CharWidth = 7;
        host.Metrics.CheckBoxWidth = 18;
        host.Metrics.CheckBoxHeight = 20;
    }
    // ascent and height describe the line before the object and go in through m; MeasureObject
    // changes them in place, so the result is the line with the object on it.
    ObjectMeasure Measure(uint8_t kind, int32_t index, int ascent = 10, int height = 14) {
        ObjectMeasure m;
        m.ascent = ascent;
        m.height = height;
        host.MeasureObject(engine, MakeObjectRef(kind, uint32_t(index)), m);
        return m;
    }
    EditorEngine engine;
    PrintObjectHost host;
};

TEST_F(PrintObjectsTest, PicturesTakeTheImageScale) {
    struct Case {
        uint8_t kind, align;
        int ascent, height; // of the line afterwards
    };
    // Each case starts from ascent 10 and height 14, which leaves 4 below the base line. The 100 x
    // 50 picture becomes 300 x 150: middle gives 150 / 2 = 75, while bottom keeps those 4 below,
    // so 150 - 4 = 146.
    const Case cases[] = {
        {immagine, 3, 10, 150},  // top: the line only grows downwards
        {immagine, 4, 75, 150},  // middle: half above the base line
        {immagine, 5, 146, 150}, // bottom: all of it above
        {mappaClic, 4, 75, 150},
    };
    for (const Case& c : cases) {
        ResetDocument();
        const int32_t p = AllocObjectSlot(c.kind);
        TImageRecord& r = ObjectStore.Image(c.kind, p);
        r.Status = 1;
        r.Width = 100;
        r.Height = 50;
        r.VAlign = c.align;
        const ObjectMeasure m = Measure(c.kind, p);
        EXPECT_EQ(m.kind, c.kind == mappaClic ? TokenMap : TokenText);
        // The cast makes a failure print the number, since a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(m.width, 300) << int(c.align);
        EXPECT_EQ(m.ascent, c.ascent) << int(c.align);
        EXPECT_EQ(m.height, c.height) << int(c.align);
    }
    // A map's zones are not placed on paper.
    EXPECT_TRUE(engine.LayoutHotSpots.empty());
}

TEST_F(PrintObjectsTest, FieldsTakeTheStandardControlsSizes) {
    struct Case {
        uint8_t subtype;
        int width, height;
    };
    const Case cases[] = {
        {1, 20 * 7, 24}, {2, 20 * 7, 24}, {3, 20 * 7, 24},   {4, 30 * 7, 4 * 16}, {5, 18, 20},
        {6, 18, 20},     {7, 18, 20},     {8, 220, 20 * 16}, {9, 220, 22},        {10, 220, 160},
        {11, 220, 160},  {12, 0, 0},      {18, 0, 0},
    };
    for (const Case& c : cases) {
        ResetDocument();
        const int32_t f = AllocObjectSlot(inputStat);
        TFormFieldRecord& r = ObjectStore.FormField(f);
        r.Subtype = c.subtype;
        // All three are set for every subtype, so the result shows which ones it uses: subtype 1
        // is 20 * 7 = 140 wide, subtype 4 is 30 * 7 = 210 by 4 * 16 = 64.
        r.WidthChars() = 20;
        r.Columns() = 30;
        r.Rows() = 4;
        // The line starts lower than any control with a size, so the control decides the result;
        // subtypes 12 and 18 leave it at 2 and 4.
        const ObjectMeasure m = Measure(inputStat, f, 2, 4);
        EXPECT_EQ(m.kind, TokenFormElement);
        EXPECT_EQ(m.width, c.width) << int(c.subtype);
        EXPECT_EQ(m.height, std::max(4, c.height)) << int(c.subtype);
        EXPECT_EQ(m.ascent, std::max(2, c.height / 2)) << int(c.subtype);
    }
}

TEST_F(PrintObjectsTest, WhatPaperCannotShowTakesNoRoom) {
    for (uint8_t kind : {inputDin, bottoneCGI, multiMedia}) {
        const int32_t i = AllocObjectSlot(kind);
        const ObjectMeasure m = Measure(kind, i);
        EXPECT_EQ(m.kind, TokenObject) << int(kind);
        EXPECT_EQ(m.width, 0) << int(kind);
        // 14 is the height Measure passes in by default, so the line has not grown.
        EXPECT_EQ(m.height, 14) << int(kind);
    }
    EXPECT_EQ(Measure(inizioForm, AllocObjectSlot(inizioForm)).kind, TokenFormStart);
}

} // namespace
} // namespace tavo
