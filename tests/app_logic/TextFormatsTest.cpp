// The text formats dialog's rules: buttons to style bits stored at once, the sample
// text on the borrowed page, create, rename and delete.
#include "app/logic/TextFormats.h"

#include "document/ObjectStore.h"

#include "ScriptedMessageSink.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

using test::ScriptedMessageSink;

// Drives the text formats dialog through TextFormats and reads the results from the global
// ObjectStore. Open borrows a page for the sample text, StoreButtons and ShowFormat work on a
// format record and that page, and Close gives the page back; tests that look at the sample
// therefore open the dialog first. Creating, renaming and deleting formats work without the sample
// page.
class TextFormatsTest : public ::testing::Test {
protected:
    TextFormatsTest() {
        EXPECT_TRUE(ObjectStore.AllocateArrays());
        ResetDocument();
        // With page 0 in use, the page borrowed for the sample is page 1.
        const int32_t p = AllocObjectSlot(testoHtml);
        ObjectStore.Page(p).Status = 0;
    }
    ~TextFormatsTest() override { ResetDocument(); }

    int32_t Format(const char* name) {
        // CreateFormat may change the name it is given, so it needs a string of its own and not
        // the literal.
        std::string n = name;
        return formats.CreateFormat(n, {});
    }
    std::string SampleText() const { return ObjectStore.Page(formats.PreviewPage).Markup(); }

    ScriptedMessageSink boxes;
    TextFormats formats;
};

TEST_F(TextFormatsTest, ButtonsBecomeTheStoredBitsAndTheSample) {
    formats.Open();
    ASSERT_EQ(formats.PreviewPage, 1);
    const int32_t f = Format("Titolo");
    // Bold counts 1 and italic 2 in the style, and the third button sets face 2. Size index 2 is
    // written as FONT SIZE=3. Colours keep red in the low byte while the tag has it first, so
    // 0x123456 is written as 563412. The last case has no size button down and expects the 5 left
    // by the case before it, so the order matters.
    struct Case {
        FormatButtons buttons;
        uint8_t style, face, size;
        const char* tags;
    } cases[] = {
        {{false, false, false, 2, 0x0000FF}, 0, 0, 2, "<FONT SIZE=3><FONT COLOR=#FF0000>"},
        {{true, false, false, 0, 0}, 1, 0, 0, "<B><FONT SIZE=1><FONT COLOR=#000000>"},
        {{true, true, true, 5, 0x123456}, 3, 2, 5, "<B><I><TT><FONT SIZE=6><FONT COLOR=#563412>"},
        {{false, true, false, -1, 0xFF0000}, 2, 0, 5, "<I><FONT SIZE=6><FONT COLOR=#0000FF>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tags);
        formats.StoreButtons(f, c.buttons);
        const TTextFormatRecord& r = ObjectStore.TextFormat(f);
        EXPECT_EQ(r.Status, 1);
        EXPECT_EQ(r.Style, c.style);
        EXPECT_EQ(r.Face, c.face);
        EXPECT_EQ(r.SizeIndex, c.size) << "no size button down keeps the stored size";
        EXPECT_EQ(SampleText(), std::string(c.tags) +
                                    "the quick brown fox jumps over the lazy dog. \n0123456789<BR>"
                                    "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG. \n<BR>");
        // The length stays at 1000 however long the tags are.
        EXPECT_EQ(ObjectStore.Page(formats.PreviewPage).TextLength, 1000);
        FormatButtons shown = formats.ShowFormat(f);
        // ShowFormat reports the stored size, 5 in the last case, where the buttons had none; that
        // one field is evened out before comparing.
        shown.sizeIndex = c.buttons.sizeIndex < 0 ? -1 : shown.sizeIndex;
        EXPECT_EQ(shown, c.buttons);
    }
    formats.Close();
}

TEST_F(TextFormatsTest, TheSamplePageIsBorrowedAndGivenBackFree) {
    ASSERT_EQ(ObjectStore.Count(testoHtml), 1);
    formats.Open();
    EXPECT_EQ(formats.PreviewPage, 1);
    formats.ShowFormat(Format("a"));
    formats.Close();
    // Closing marks the page free with status 3 but does not shrink the list, so the count stays
    // at 2.
    ASSERT_EQ(ObjectStore.Count(testoHtml), 2);
    EXPECT_EQ(ObjectStore.Page(1).Status, 3);
    EXPECT_TRUE(HoldsUnwrittenText(ObjectStore.Page(1)));
    // The next opening takes the same free slot again.
    formats.Open();
    EXPECT_EQ(formats.PreviewPage, 1);
    formats.Close();
    EXPECT_EQ(ObjectStore.Count(testoHtml), 2);
}

TEST_F(TextFormatsTest, CreateRenameAndDelete) {
    std::string name = "Ti<to>lo";
    const int32_t first = formats.CreateFormat(name, {true, false, false, 4, 0x00FF00});
    // The caller's string is changed to the stored name, with '-' for each angle bracket.
    EXPECT_EQ(name, "Ti-to-lo");
    EXPECT_EQ(ObjectStore.TextFormat(first).Style, 1);
    EXPECT_EQ(ObjectStore.TextFormat(first).SizeIndex, 4);

    // A name already taken becomes the kind's default name.
    name = "Ti-to-lo";
    const int32_t second = formats.CreateFormat(name, {});
    EXPECT_EQ(name, "Oggetto 19:1");
    name = std::string(60, 'x');
    const int32_t third = formats.CreateFormat(name, {});
    // Longer names are cut to 40 characters.
    EXPECT_EQ(name, std::string(40, 'x'));

    // Renaming takes the name as typed, even one another format has.
    formats.RenameFormat(third, "Ti-to-lo");
    EXPECT_EQ(TextFormats::FormatNames(),
              (std::vector<std::string>{"Ti-to-lo", "Oggetto 19:1", "Ti-to-lo"}));

    // Deleting asks first, and an answer of No leaves the format in place.
    boxes.answer(IDNO);
    EXPECT_FALSE(formats.DeleteFormat(second));
    boxes.answer(IDYES);
    EXPECT_TRUE(formats.DeleteFormat(second));
    EXPECT_EQ(boxes.lastText(), DeleteFormatQuestion);
    EXPECT_EQ(ObjectStore.TextFormat(second).Status, 0);
    // A deleted format keeps its place in the list under the default name, so positions still
    // match the record indexes.
    EXPECT_EQ(TextFormats::FormatNames()[1], DefaultFormatName);
    // The freed record is the next one made.
    name = "Nuovo";
    EXPECT_EQ(formats.CreateFormat(name, {}), second);
}

} // namespace
} // namespace tavo
