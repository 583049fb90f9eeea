// The editor model: frame placement, modes, stored frame specs, buffers and records measured for
// layout.
#include "FixedAdvanceMeasurer.h"
#include "RecordingEditorSeams.h"
#include "ScriptedMessageSink.h"

#include "document/EditorEngine.h"
#include "document/Layout.h"
#include "document/ObjectStore.h"
#include "document/Records.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tavo {
namespace {

// Margins of 2 and 2 move the box to 2,2 and leave it five pixels narrower and shorter than the
// 200 by 100 area. With either margin at zero the box fills the area and has no border.
TEST(EditorPlacement, ScrollBoxInsetNeedsBothMargins) {
    struct Case {
        int mw, mh;
        Rect bounds;
        bool bordered;
    } cases[] = {
        {2, 2, Rect::FromSize(2, 2, 195, 95), true},
        {0, 5, Rect::FromSize(0, 0, 200, 100), false},
        {5, 0, Rect::FromSize(0, 0, 200, 100), false},
    };
    for (const auto& c : cases) {
        TFrameSpec spec;
        spec.MarginWidth = static_cast<uint8_t>(c.mw);
        spec.MarginHeight = static_cast<uint8_t>(c.mh);
        const ScrollBoxPlacement p = PlaceScrollBox(spec, 200, 100);
        EXPECT_EQ(p.bounds, c.bounds) << c.mw << "," << c.mh;
        EXPECT_EQ(p.bordered, c.bordered) << c.mw << "," << c.mh;
    }
}

TEST(EditorPlacement, ChildFramesArePlacedByPercent) {
    // Percentages apply to the height for rows and to the width for columns: 66 and 34 percent of
    // 300 give top 198 and height 102. A split value outside the known ones, such as 7, is
    // refused, and the rectangle is then not checked.
    struct Case {
        uint8_t split;
        int position, size;
        bool placed;
        Rect bounds;
    } cases[] = {
        {SplitLastRow, 66, 34, true, Rect::FromSize(0, 198, 400, 102)},
        {SplitFirstRow, 0, 50, true, Rect::FromSize(0, 0, 400, 150)},
        {SplitMiddleRow, 33, 33, true, Rect::FromSize(0, 99, 400, 99)},
        {SplitFirstColumn, 0, 25, true, Rect::FromSize(0, 0, 100, 300)},
        {SplitLastColumn, 75, 25, true, Rect::FromSize(300, 0, 100, 300)},
        {SplitRoot, 0, 100, true, Rect::FromSize(0, 0, 400, 300)},
        {7, 0, 100, false, {}},
    };
    for (const auto& c : cases) {
        TFrameSpec spec;
        spec.Split = c.split;
        spec.PositionPercent = c.position;
        spec.SizePercent = c.size;
        Rect r;
        EXPECT_EQ(PlaceChildFrame(spec, 400, 300, r), c.placed) << int(c.split);
        if (c.placed) {
            EXPECT_EQ(r, c.bounds) << int(c.split);
        }
    }
}

TEST(EditorModes, EditingIsKeptOnlyInEditorMode) {
    EditorEngine editor;
    test::RecordingEditorSeams seams;
    seams.Attach(editor);
    struct Case {
        uint8_t mode, editing, storedEditing;
        bool hides;
    } cases[] = {{2, 1, 1, false}, {1, 1, 0, true}, {2, 0, 0, true}, {3, 1, 0, true}};
    // One editor runs through the cases in order, so both flags are set again before each mode
    // change. Otherwise a case could pass on flags cleared by the one before it.
    for (const auto& c : cases) {
        editor.CaretDrawn = editor.SelectionDrawn = true;
        editor.SetMode(c.mode, c.editing);
        EXPECT_EQ(editor.Setup.Mode, c.mode);
        EXPECT_EQ(editor.Setup.Editing, c.storedEditing) << int(c.mode);
        // The left side is true only when both marks are gone; a case that hides nothing passes
        // while at least one is still drawn.
        EXPECT_EQ(!editor.CaretDrawn && !editor.SelectionDrawn, c.hides) << int(c.mode);
    }
}

TEST(EditorIds, EachEditorTakesTheNextIdAndTheDefaultSpec) {
    // The counter is global, so a fixed start makes the ids independent of editors created by
    // earlier tests.
    NextEditorId = 40;
    EditorEngine a;
    EditorEngine b;
    EXPECT_EQ(a.Spec.Id, 40);
    EXPECT_EQ(b.Spec.Id, 41);
    EXPECT_EQ(NextEditorId, 42);
    EXPECT_EQ(a.Spec.Name.str(), "edit!");
    EXPECT_EQ(a.Spec.MarginWidth, 2);
    EXPECT_EQ(a.Spec.Scrolling, 1);
    uint8_t kind;
    uint32_t index;
    // The top byte is the kind and the low 24 bits are the index.
    SplitObjectRef(0x0800000A, kind, index);
    EXPECT_EQ(kind, 8);
    EXPECT_EQ(index, 10u);
}

TEST(FrameSpecFormat, FieldsSitAtTheirOffsetsAndUnusedBytesSurvive) {
    uint8_t bytes[TFrameSpec::Size];
    // Neighbouring bytes differ, so a field read from a wrong offset gives a wrong value.
    for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    // The pattern would put 57 here, more than the 19 bytes between this one and the split at
    // offset 28.
    bytes[8] = 5; // name length
    TFrameSpec spec;
    spec.Read(bytes);
    EXPECT_EQ(spec.Id, GetI32(bytes, 0));
    EXPECT_EQ(spec.ParentId, GetI32(bytes, 4));
    EXPECT_EQ(spec.Name.size(), 5u);
    EXPECT_EQ(spec.Split, bytes[28]);
    EXPECT_EQ(spec.MarginHeight, bytes[29]);
    EXPECT_EQ(spec.MarginWidth, bytes[30]);
    EXPECT_EQ(spec.Scrolling, bytes[31]);
    EXPECT_EQ(spec.Page, GetI32(bytes, 34));
    EXPECT_EQ(spec.SizePercent, GetI32(bytes, 38));
    EXPECT_EQ(spec.PositionPercent, GetI32(bytes, 42));
    // Starting from zeros shows bytes that Write leaves out: offsets 32 and 33, which no field
    // check covers, must come back as 225 and 232.
    uint8_t out[TFrameSpec::Size] = {};
    spec.Write(out);
    EXPECT_EQ(std::memcmp(bytes, out, sizeof bytes), 0);
}

int exitCode;
void RecordExit(int code) { exitCode = code; }

TEST(EditorBuffers, RunningOutOfMemoryShowsTheMessageAndEndsWithCodeTwo) {
    test::ScriptedMessageSink sink;
    exitCode = -1;
    // The recording function returns, so AllocateBuffers carries on and can report failure instead
    // of ending the test program.
    SetProgramExit(RecordExit);
    SetBufferAllocationCheck([](size_t bytes) { return bytes < 30000; });
    EditorEngine editor;
    EXPECT_FALSE(editor.AllocateBuffers());
    // Both hooks are global. They are reset before the ASSERT below, which leaves the test on
    // failure and would otherwise pass them on to later tests.
    SetBufferAllocationCheck(nullptr);
    SetProgramExit(nullptr);
    EXPECT_EQ(exitCode, 2);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text,
              "Non c'\xE8 sufficiente memoria:\r\nchiudi qualche applicazione e\r\nriprova");

    // The same editor can allocate after a failed attempt.
    EXPECT_TRUE(editor.AllocateBuffers());
    EXPECT_EQ(editor.Text, editor.TextB.get());
    EXPECT_TRUE(editor.AllocateTypingBuffers());
}

// Pictures and tables measured from their records in the object store.
class RecordHostTest : public ::testing::Test {
protected:
    // The store is shared by all tests, so it is emptied first and its arrays are allocated only
    // if absent. The client width of 240 gives lines of 200 pixels starting at x 20.
    RecordHostTest() {
        ResetDocument();
        EXPECT_TRUE(ObjectStore.HasArrays() || ObjectStore.AllocateArrays());
        editor.Measurer = &measurer;
        editor.ScrollBoxClientWidth = 240;
        editor.AllocateBuffers();
    }
    // This body runs before the members are destroyed, so the editor's destructor meets a store
    // that is already reset.
    ~RecordHostTest() override { ResetDocument(); }

    // Layout rewrites the text in place, so each call copies fresh markup, with its closing zero.
    // The markup must fit the text buffer.
    void Lay(const std::string& markup) {
        std::memcpy(editor.Text, markup.c_str(), markup.size() + 1);
        Relayout(editor);
    }

    // Declared before the editor, which points to it, so it is destroyed after it.
    test::FixedAdvanceMeasurer measurer;
    EditorEngine editor;
};

TEST_F(RecordHostTest, PicturesTakeTheirRecordSizeAndAlignment) {
    struct Case {
        // The text has ascent 8 and descent 2. Value 3 keeps ascent 8, 4 takes half the picture's
        // 40, and 5 takes 40 less the descent, 38.
        uint8_t valign;
        int ascent, height;
    } cases[] = {{3, 8, 40}, {4, 20, 40}, {5, 38, 40}};
    // The markup names index 0, so this must be the first picture allocated since the reset.
    const int32_t index = AllocObjectSlot(immagine);
    for (const auto& c : cases) {
        TImageRecord& picture = ObjectStore.Image(index);
        picture.Status = 0;
        picture.Width = 50;
        picture.Height = 40;
        picture.VAlign = c.valign;
        Lay("a<$05000000>b");
        const TLineRecord& line = editor.Lines->Lines[0];
        EXPECT_EQ(line.Ascent, c.ascent) << int(c.valign);
        EXPECT_EQ(line.Bottom - line.Top, c.height) << int(c.valign);
        // Layout puts a line feed at 0, so 'a' is at 1, the 11-character tag at 2 to 12 and 'b' at
        // 13.
        EXPECT_EQ(editor.XPos[13], 20 + 10 + 50) << int(c.valign); // 'b'
    }
    // A free picture and an index past the records take no room.
    ObjectStore.Image(index).Status = 3;
    Lay("a<$05000000><$05000063>b");
    EXPECT_EQ(editor.XPos[24], 30);
}

TEST_F(RecordHostTest, TablesComeFromUsedRecordsWithTheirCellColours) {
    const int32_t index = AllocObjectSlot(tabellaHtml);
    TTableRecord& table = ObjectStore.Table(index);
    // Status values depend on the kind: a table in use has 2 and a freed one 0, while a picture in
    // use has 0.
    table.Status = 2;
    table.Rows = 1;
    table.Columns = 2;
    table.ColumnWidths[0] = 50;
    table.ColumnWidths[1] = 50;
    table.CellColors = std::vector<int32_t>{0x123, 0x456};
    Lay("<$08000000>a<TF>b<TE>");
    // Two cells and the table itself each take a box.
    ASSERT_EQ(editor.BoxCount, 3);
    EXPECT_EQ(editor.BoxList[0].Background, 0x123);
    EXPECT_EQ(editor.BoxList[1].Background, 0x456);

    // A cell array shorter than the table leaves the missing cells without background.
    table.Columns = 3;
    table.ColumnWidths[2] = 0;
    Lay("<$08000000>a<TF>b<TF>c<TE>");
    ASSERT_EQ(editor.BoxCount, 4);
    EXPECT_EQ(editor.BoxList[2].Background, -1);

    // A column count past the 100 widths a record holds lays out 100 columns.
    table.Columns = 150;
    // Without an end mark the table stays open, so its own entry and those of its 100 cells are
    // still on the stack.
    Lay("<$08000000>");
    EXPECT_EQ(editor.TableStackCount, 1 + 100);

    // A freed table is no table.
    table.Status = 0;
    Lay("<$08000000>a<TF>b<TE>");
    EXPECT_EQ(editor.BoxCount, 0);
}

TEST_F(RecordHostTest, MapsPlaceAHotSpotPerZoneInUse) {
    const int32_t index = AllocObjectSlot(mappaClic);
    TImageMapRecord& map = ObjectStore.ImageMap(index);
    map.Status = 0;
    map.Width = 100;
    map.Height = 20;
    // Zone 0 has target page 0 and still counts as in use.
    for (int z : {0, 5, 7}) {
        map.Zones[z].TargetPage = z;
        map.Zones[z].Left = static_cast<int16_t>(z * 10);
        map.Zones[z].Width = 10;
    }
    Lay("<$06000000>");
    ASSERT_EQ(editor.LayoutHotSpots.size(), 3u);
    // Hot spots are packed without gaps, but each keeps its zone's index in the record.
    EXPECT_EQ(editor.LayoutHotSpots[1].Zone, 5);
    EXPECT_EQ(editor.LayoutHotSpots[1].TargetPage, 5);
    EXPECT_EQ(editor.LayoutHotSpots[1].Bounds.left, 20 + 50);
    EXPECT_EQ(editor.LayoutHotSpots[2].Bounds.left, 20 + 70);
}

TEST_F(RecordHostTest, DestroyedEditorReleasesTheControlsOfTheElementsItMet) {
    const int32_t index = AllocObjectSlot(inputStat);
    TFormFieldRecord& field = ObjectStore.FormField(index);
    field.Control = std::make_shared<ObjectControl>();
    // A weak pointer watches the control without keeping it alive, so expiry proves that no other
    // owner remains.
    std::weak_ptr<ObjectControl> control = field.Control;
    {
        // The inner scope destroys this editor before the checks. The reference is added by hand,
        // so no layout is needed.
        EditorEngine other;
        other.OwnedObjectRefs.push_back(MakeObjectRef(inputStat, static_cast<uint32_t>(index)));
    }
    EXPECT_EQ(field.Control, nullptr);
    EXPECT_TRUE(control.expired());
}

} // namespace
} // namespace tavo
