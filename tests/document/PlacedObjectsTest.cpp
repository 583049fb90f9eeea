// Form elements, buttons, form starts and clips measured by the layout and their controls
// asked of the object host, at the seam with the fixed-advance measurer.
#include "FixedAdvanceMeasurer.h"

#include "document/ControlMetrics.h"
#include "document/EditorEngine.h"
#include "document/Layout.h"
#include "document/LayoutObjectHost.h"
#include "document/ObjectStore.h"
#include "document/Records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tavo {
namespace {

// A control of a given size, as the screen would make it.
class SizedControl : public ObjectControl {
public:
    SizedControl(int w, int h) : w_(w), h_(h) {}
    int Width() const override { return w_; }
    int Height() const override { return h_; }
    // Changing the width leaves the height as it was given, so a resize never alters the line
    // height a test expects.
    void SetWidth(int w) override { w_ = w; }

private:
    int w_, h_;
};

// Writes down every control asked for and makes it at the size ordered (dynamic groups as
// high as `groupHeight`).
class RecordingObjectHost : public LayoutObjectHost {
public:
    // The returned control keeps the ordered width, and for anything but the four group subtypes
    // the ordered height too. A measured size that differs from the order can therefore come only
    // from `groupHeight`.
    std::shared_ptr<ObjectControl> MakeControl(EditorEngine&, const ControlOrder& o) override {
        orders.push_back(o);
        // The order holds a pointer to its text, so the text is copied here. "-" stands for no
        // content at all, which keeps that case apart from an empty string.
        contents.push_back(o.content ? *o.content : std::string("-"));
        // Subtypes 4, 5, 9 and 10 of a dynamic field stand for controls whose height is known only
        // once they exist, so the layout has to ask the control for it.
        const bool sizedByFont =
            ObjectRefKind(o.ref) == inputDin &&
            (o.subtype == 4 || o.subtype == 5 || o.subtype == 9 || o.subtype == 10);
        return std::make_shared<SizedControl>(o.width, sizedByFont ? groupHeight : o.height);
    }
    // Logging the index lets a test count the fetches: one entry after two layouts proves that the
    // second one did not ask again.
    std::string DynamicFieldContent(EditorEngine&, int32_t index) override {
        asked.push_back(index);
        return content;
    }
    // Percentage heights of floating frames are taken from this value: 50 percent gives 150.
    int PageAreaHeight() const override { return 300; }

    std::vector<ControlOrder> orders;
    std::vector<std::string> contents;
    std::vector<int32_t> asked;
    std::string content;
    int groupHeight = 45;
};

// Holds one engine wired to the fixed measurer and the recording host. The object store and
// `ControlMetrics` are global, so both are put into a known state before a test and cleaned up
// after it.
class PlacedObjectsTest : public ::testing::Test {
protected:
    PlacedObjectsTest() {
        ResetDocument();
        // A fatal assertion returns from its function and cannot be used in a constructor, hence
        // EXPECT here.
        EXPECT_TRUE(ObjectStore.HasArrays() || ObjectStore.AllocateArrays());
        saved_ = ControlMetrics;
        // Starting from an empty record keeps metrics of the machine out of the results; the
        // values below are chosen so that expected sizes can be worked out by hand.
        ControlMetrics = TControlMetrics{};
        ControlMetrics.ComboHeight = 21;
        ControlMetrics.ComboListHeight = 210;
        ControlMetrics.ListItemHeight = 16;
        ControlMetrics.EditHeight = 22;
        ControlMetrics.CharWidth = 7;
        ControlMetrics.CheckBoxHeight = 17;
        ControlMetrics.CheckBoxWidth = 15;
        ControlMetrics.PlayerHeight = 30;
        ControlMetrics.PlayerWidth = 180;
        // The engine keeps plain pointers to these two members. They are declared before `editor`,
        // so they are built before it and outlive it.
        editor.Measurer = &measurer;
        editor.Host = &host;
        editor.ScrollBoxClientWidth = 1000;
        editor.Setup.Mode = ModeReaderView;
        editor.AllocateBuffers();
    }
    // The document is reset while the engine and host still exist, since members are destroyed
    // after this body has run.
    ~PlacedObjectsTest() override {
        ResetDocument();
        ControlMetrics = saved_;
    }

    // Lays out "a", the object and "b"; the object's width is b's x less a's end.
    int Lay(ObjectRef ref) {
        // "a" starts at x 20 and is 10 wide, so the object begins at 30. A field 140 wide puts "b"
        // at 170, and 170 - 30 gives 140 back.
        const std::string markup = "a" + MakeObjectTag(ref) + "b";
        // The extra byte copies the closing NUL, which ends the text even when an earlier, longer
        // markup is still in the buffer.
        std::memcpy(editor.Text, markup.c_str(), markup.size() + 1);
        Relayout(editor);
        // `XPos` is indexed by character position in the markup. The search takes the first
        // lower-case b, so the object's tag must not contain one. The result means something only
        // while "b" stays on the object's line.
        return editor.XPos[std::string(editor.Text).find('b')] - (20 + 10);
    }
    const TLineRecord& Line() const { return editor.Lines->Lines[0]; }

    test::FixedAdvanceMeasurer measurer;
    RecordingObjectHost host;
    EditorEngine editor;

private:
    TControlMetrics saved_;
};

// The room is added to the line and not to the control: subtype 4 with 5 rows is ordered 5 * 16 =
// 80 high and its line is 86. Subtypes 8 and 9 add more than six to their metric, 4 * 16 + 10 = 74
// for the former, so its control is ordered 68 high.
TEST_F(PlacedObjectsTest, EachStaticFieldTakesItsControlsSizeWithSixPixelsOfRoom) {
    struct Case {
        uint8_t subtype;
        uint8_t columns, rows, widthChars;
        int width, height;
    } cases[] = {
        {1, 0, 0, 20, 20 * 7, 22 + 6}, {2, 0, 0, 8, 8 * 7, 22 + 6},
        {3, 0, 0, 30, 30 * 7, 22 + 6}, {4, 40, 5, 0, 40 * 7, 5 * 16 + 6},
        {5, 0, 0, 0, 15, 17 + 6},      {6, 0, 0, 0, 15, 17 + 6},
        {7, 0, 0, 0, 15, 17 + 6},      {8, 0, 0, 4, 210, 4 * 16 + 10},
        {9, 0, 0, 0, 210, 21 + 7},     {10, 0, 0, 0, 15, 17 + 6},
        {11, 0, 0, 0, 15, 17 + 6},     {12, 0, 0, 0, 15, 17 + 6},
    };
    for (const auto& c : cases) {
        // The engine is shared by the cases, so the store and the recorded orders are emptied to
        // let a case be judged on its own field.
        ResetDocument();
        host.orders.clear();
        const int32_t i = AllocObjectSlot(inputStat);
        TFormFieldRecord& f = ObjectStore.FormField(i);
        f.Subtype = c.subtype;
        f.Columns() = c.columns;
        f.Rows() = c.rows;
        f.WidthChars() = c.widthChars;
        const ObjectRef ref = MakeObjectRef(inputStat, uint32_t(i));
        EXPECT_EQ(Lay(ref), c.width) << int(c.subtype);
        // The line is as high as the room and the field sits centred on it.
        EXPECT_EQ(Line().Bottom - Line().Top, c.height) << int(c.subtype);
        EXPECT_EQ(Line().Ascent, c.height / 2) << int(c.subtype);
        // Fatal, because the lines below read the first order and would run past an empty vector.
        ASSERT_EQ(host.orders.size(), 1u) << int(c.subtype);
        EXPECT_EQ(host.orders[0].ref, ref);
        EXPECT_EQ(host.orders[0].width, c.width) << int(c.subtype);
        EXPECT_EQ(host.orders[0].height, c.height - 6) << int(c.subtype);
        EXPECT_NE(f.Control, nullptr);
        // Comparing the whole list shows that the reference is entered once and that the previous
        // case's entry is gone.
        EXPECT_EQ(editor.OwnedObjectRefs, std::vector<uint32_t>{ref});
    }
}

// The record asks for 10 characters, which would be 70 wide, while the control is 99 by 40.
// Getting 99 and 40 + 6 = 46 shows that an existing control outranks the record.
TEST_F(PlacedObjectsTest, AMadeControlIsKeptAndItsSizeMeasuresTheField) {
    const int32_t i = AllocObjectSlot(inputStat);
    TFormFieldRecord& f = ObjectStore.FormField(i);
    f.Subtype = 1;
    f.WidthChars() = 10;
    const ObjectRef ref = MakeObjectRef(inputStat, uint32_t(i));
    f.Control = std::make_shared<SizedControl>(99, 40);
    EXPECT_EQ(Lay(ref), 99);
    EXPECT_EQ(Line().Bottom - Line().Top, 46);
    EXPECT_TRUE(host.orders.empty()) << "a page shown again only resizes its controls";
    // The reference is listed although the host made nothing, so ownership follows the placed
    // object and not the creation of its control.
    EXPECT_EQ(editor.OwnedObjectRefs, std::vector<uint32_t>{ref});
}

// The width is still 10 * 7 = 70, computed from the record and the metrics alone, so line breaks
// do not depend on whether controls exist.
TEST_F(PlacedObjectsTest, ThePreviewMakesNoControlsButKeepsTheRoom) {
    editor.Setup.Mode = ModePreview;
    const int32_t i = AllocObjectSlot(inputDin);
    ObjectStore.DynamicField(i).Subtype = 1;
    ObjectStore.DynamicField(i).WidthChars = 10;
    EXPECT_EQ(Lay(MakeObjectRef(inputDin, uint32_t(i))), 70);
    EXPECT_TRUE(host.orders.empty());
    EXPECT_TRUE(host.asked.empty()) << "no content is fetched for a control not made";
    EXPECT_TRUE(editor.OwnedObjectRefs.empty());
    EXPECT_EQ(ObjectStore.DynamicField(i).Control, nullptr);
}

TEST_F(PlacedObjectsTest, DynamicFieldsAreFilledOnceAndGroupsTakeTheirControlsHeight) {
    const int32_t list = AllocObjectSlot(inputDin);
    ObjectStore.DynamicField(list).Subtype = 6;
    ObjectStore.DynamicField(list).WidthChars = 3;
    // Two pairs of lines, the second pair empty. The text must reach the control unchanged, blank
    // lines included.
    host.content = "Roma\r\nrm\r\n\r\n";
    const ObjectRef listRef = MakeObjectRef(inputDin, uint32_t(list));
    EXPECT_EQ(Lay(listRef), 210);
    EXPECT_EQ(Line().Bottom - Line().Top, 3 * 16 + 10);
    EXPECT_EQ(host.contents, std::vector<std::string>{"Roma\r\nrm\r\n\r\n"});
    // The second layout finds the control made by the first, so the log of fetches must still hold
    // a single entry.
    Relayout(editor);
    EXPECT_EQ(host.asked, std::vector<int32_t>{list}) << "fetched only when the control is made";

    // A source that gave nothing shows the test content.
    const int32_t group = AllocObjectSlot(inputDin);
    ObjectStore.DynamicField(group).Subtype = 9;
    // An empty answer from the host is the condition for the test content. It stays empty for the
    // rest of the test, so the cases below are built from that content as well.
    host.content.clear();
    EXPECT_EQ(Lay(MakeObjectRef(inputDin, uint32_t(group))), 3 * 210);
    EXPECT_EQ(host.contents.back(), DynamicFieldTestContent);
    EXPECT_EQ(Line().Bottom - Line().Top, 45 + 6) << "as high as its buttons";

    // The records get the same three measures, and the subtype decides which of them count:
    // subtype 1 uses 5 characters for 35, subtype 2 uses 6 columns by 2 rows for 42 by 38, and the
    // others ignore them.
    struct Case {
        uint8_t subtype;
        int width, height;
    } cases[] = {{1, 5 * 7, 28}, {2, 6 * 7, 2 * 16 + 6}, {3, 15, 23},   {7, 210, 21 + 6},
                 {8, 280, 166},  {11, 280, 166},         {12, 280, 166}};
    for (const auto& c : cases) {
        const int32_t i = AllocObjectSlot(inputDin);
        TDynamicFieldRecord& f = ObjectStore.DynamicField(i);
        f.Subtype = c.subtype;
        f.WidthChars = 5;
        f.Columns = 6;
        f.Rows = 2;
        EXPECT_EQ(Lay(MakeObjectRef(inputDin, uint32_t(i))), c.width) << int(c.subtype);
        EXPECT_EQ(Line().Bottom - Line().Top, c.height) << int(c.subtype);
    }
}

TEST_F(PlacedObjectsTest, ButtonsFormStartsAndClips) {
    // "OK" would need 2 * 7 = 14 and is widened to the minimum of 100; the 21 characters of the
    // longer caption need 147 and pass it.
    struct Case {
        uint8_t subtype;
        const char* caption;
        int width;
    } buttons[] = {{1, "OK", 100}, {3, "Cancella tutti i dati", 21 * 7}};
    for (const auto& c : buttons) {
        const int32_t i = AllocObjectSlot(bottoneCGI);
        ObjectStore.FormButton(i).Subtype = c.subtype;
        ObjectStore.FormButton(i).Caption.assign(c.caption);
        EXPECT_EQ(Lay(MakeObjectRef(bottoneCGI, uint32_t(i))), c.width) << c.caption;
        EXPECT_EQ(Line().Bottom - Line().Top, 22 + 6);
    }
    // A button of subtype 2 has no size of its own: it takes the 64 by 30 of the image record it
    // points to, plus six for the line.
    const int32_t picture = AllocObjectSlot(immagine);
    ObjectStore.Image(picture).Status = 0;
    ObjectStore.Image(picture).Width = 64;
    ObjectStore.Image(picture).Height = 30;
    const int32_t image = AllocObjectSlot(bottoneCGI);
    ObjectStore.FormButton(image).Subtype = 2;
    ObjectStore.FormButton(image).Picture = picture;
    EXPECT_EQ(Lay(MakeObjectRef(bottoneCGI, uint32_t(image))), 64);
    EXPECT_EQ(Line().Bottom - Line().Top, 36);

    // A form start ends the line and gets its marker at the line's top.
    const int32_t start = AllocObjectSlot(inizioForm);
    ObjectStore.FormStart(start).Subtype = 1;
    host.orders.clear();
    // The returned width is dropped, because "b" now stands on the next line and its x says
    // nothing about the marker.
    Lay(MakeObjectRef(inizioForm, uint32_t(start)));
    EXPECT_EQ(editor.Lines->LastLine, 1);
    ASSERT_EQ(host.orders.size(), 1u);
    EXPECT_EQ(host.orders[0].width, 15);
    EXPECT_EQ(host.orders[0].height, 8);

    // The clip's own size is 120 by 90 and the player's 180 by 30. Type 3 takes the clip's size,
    // type 2 the player's, and type 4 stacks them: the width is 180 and the heights add up to 30 +
    // 90, with six for the line.
    struct Clip {
        uint8_t type, action;
        int width, height;
    } clips[] = {{1, 1, 15, 23}, {2, 0, 180, 36}, {3, 1, 120, 96}, {4, 0, 180, 30 + 90 + 6}};
    for (const auto& c : clips) {
        const int32_t i = AllocObjectSlot(multiMedia);
        TMultimediaRecord& r = ObjectStore.Multimedia(i);
        r.Subtype = c.type;
        r.ActionType = c.action;
        r.Width = 120;
        r.Height = 90;
        r.RepeatCount = 2;
        EXPECT_EQ(Lay(MakeObjectRef(multiMedia, uint32_t(i))), c.width) << int(c.type);
        EXPECT_EQ(Line().Bottom - Line().Top, c.height) << int(c.type);
        EXPECT_EQ(r.PlayCounter, 2) << "the play counter starts at the repeat count";
    }
}

TEST_F(PlacedObjectsTest, FloatingFramesTakeTheirSizeWithoutRoomAndAtLeast60By10) {
    // Limits act on different values. A percentage above 100 is cut in the record itself, 150
    // becoming 100, whereas the minimum touches only the placed size: a frame 40 wide is placed at
    // 60 and still stored as 40.
    struct Case {
        bool percent;
        int16_t width, height;
        int placedWidth, lineHeight;
        int16_t storedWidth;
    } cases[] = {
        {true, 150, 50, 960, 150, 100}, // the line is 1000 - 2 x 20 wide; the page area 300 high
        {true, 50, 1, 480, 10, 50},
        {false, 40, 5, 60, 10, 40},
        {false, 200, 80, 200, 80, 200},
    };
    for (const auto& c : cases) {
        const int32_t i = AllocObjectSlot(inputStat);
        TFormFieldRecord& f = ObjectStore.FormField(i);
        f.Subtype = TFormFieldRecord::FloatingFrame;
        f.FrameSizesPercent() = c.percent;
        f.SetFrameWidth(c.width);
        f.SetFrameHeight(c.height);
        host.orders.clear();
        // Alone on its line: a frame as wide as the line leaves no room beside it.
        const std::string markup = MakeObjectTag(MakeObjectRef(inputStat, uint32_t(i)));
        std::memcpy(editor.Text, markup.c_str(), markup.size() + 1);
        Relayout(editor);
        EXPECT_EQ(editor.Lines->LastLine, 0) << c.width;
        EXPECT_EQ(Line().Bottom - Line().Top, c.lineHeight) << c.width;
        EXPECT_EQ(f.FrameWidth(), c.storedWidth);
        ASSERT_EQ(host.orders.size(), 1u);
        EXPECT_EQ(host.orders[0].width, c.placedWidth) << c.width;
        EXPECT_EQ(host.orders[0].height, c.lineHeight - 6);
    }
}

} // namespace
} // namespace tavo
