// The symbol grid's codes, the names of pasted pictures and the floating frame's record
// with its defaults and refusals.
#include "app/logic/FloatingFrame.h"
#include "app/logic/PastedPicture.h"
#include "app/logic/SymbolGrid.h"

#include "document/KvxFile.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"

#include "ScriptedMessageSink.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

namespace tavo {
namespace {

using test::ScriptedMessageSink;
using test::TempDir;
namespace fs = std::filesystem;

// Checks the logic behind three small dialogs without opening a window. The symbol grid is plain
// arithmetic, while the picture and frame tests work on the global ObjectStore, which their
// fixtures allocate and empty before a test and empty again after it. Message boxes end up in a
// ScriptedMessageSink, so a refusal is recognised by its text. A frame dialog is first told which
// record it edits or that it makes a new one, then opened to fill a form, then given the form
// through Ok; the tests read the result back from the stored form field record.
TEST(SymbolGrid, CellsHoldCodes32To255) {
    struct Case {
        int column, row;
        int code;
    } cases[] = {{0, 0, 32}, {1, 0, 33}, {0, 1, 64}, {31, 0, 63}, {16, 3, 144}, {31, 6, 255}};
    // A row holds 32 cells and the first cell is code 32, so the code is 32 + row * 32 + column:
    // column 16 of row 3 gives 32 + 96 + 16 = 144.
    for (const Case& c : cases) EXPECT_EQ(SymbolGrid::CodeAt(c.column, c.row), c.code);
    // A step from cell to cell is one more than the size passed, 19 for 18 and 23 for 22, so the
    // expected point is (51, 76).
    EXPECT_EQ(SymbolGrid::MagnifierAt(3, 2, 18, 22, {8, 40}),
              (Point{3 * 19 + 8 - 14, 2 * 23 + 30}));
}

class PastedPictureTest : public ::testing::Test {
protected:
    PastedPictureTest() {
        // ProgramSettings is global, so the whole record is kept here and put back by the
        // destructor; otherwise the temporary path would leak into later tests.
        saved_ = ProgramSettings;
        ProgramSettings.LavoroPath = (dir / "work").string() + "/";
        EXPECT_TRUE(ObjectStore.AllocateArrays());
        ResetDocument();
    }
    ~PastedPictureTest() override {
        // This runs while dir still exists, because members are destroyed after the destructor
        // body. The extraction folder is thus removed before the temporary folder around it.
        ResetDocument();
        ProgramSettings = saved_;
    }
    // Hands out the numbers in turn.
    RandomBelow Numbers(std::deque<uint32_t> numbers) {
        // The queue is captured by value and popped in place, which is why the lambda is mutable.
        // A copy of the returned function goes on from its own position.
        return [numbers](uint32_t bound) mutable {
            EXPECT_EQ(bound, 65535u);
            const uint32_t n = numbers.front();
            numbers.pop_front();
            return n;
        };
    }

    TempDir dir;
    ScriptedMessageSink boxes;
    TProgramSettings saved_;
};

TEST_F(PastedPictureTest, ANewHypertextGetsItsFolderAndNamesNeverRepeat) {
    // Empty means that no folder has been made for this hypertext yet; the first call below makes
    // it and records it here.
    ASSERT_TRUE(ExtractionFolder.empty());
    // Two numbers make one name, each written as four upper case hex digits with leading zeros:
    // 0xBEEF and 0x0012 give BEEF0012.
    const auto random = Numbers({0xBEEF, 0x0012, 0xBEEF, 0x0012, 0xFFFE, 0x0A0B});
    const std::string first = MakePastedPicturePath(".gif", random);
    const fs::path folder = dir / "work" / InstanceHexId();
    EXPECT_EQ(first, (folder / "BEEF0012.gif").string());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(ExtractionFolder, folder.string());
    // MakePastedPicturePath returns a path and leaves the writing to its caller, so the file is
    // created here to have the name in use on disk.
    std::ofstream(first) << "GIF89a";
    // The same numbers again: that name is taken, so the next ones are used.
    EXPECT_EQ(MakePastedPicturePath(".gif", random), (folder / "FFFE0A0B.gif").string());
    EXPECT_EQ(PastedPictureKind(PastedPictureChoice::Picture), immagine);
    EXPECT_EQ(PastedPictureKind(PastedPictureChoice::Map), mappaClic);

    // Emptying the document takes the folder and the pictures with it.
    ResetDocument();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PastedPictureTest, AWorkFolderThatCannotHoldItNamesNothing) {
    // A relative work folder is refused before any number is drawn, so the empty queue below is
    // never read. The caller gets an empty path and the user a box naming the folder.
    ProgramSettings.LavoroPath = "relative/folder/";
    EXPECT_EQ(MakePastedPicturePath(".jpg", Numbers({})), "");
    EXPECT_NE(boxes.lastText().find("relative/folder/"), std::string::npos);
    EXPECT_TRUE(ExtractionFolder.empty());
}

class FloatingFrameTest : public ::testing::Test {
protected:
    FloatingFrameTest() {
        EXPECT_TRUE(ObjectStore.AllocateArrays());
        ResetDocument();
        // Pages 0 to 3, marked as used, are the hosts and targets that the tests name by index.
        for (int i = 0; i < 4; ++i) {
            const int32_t p = AllocObjectSlot(testoHtml);
            ObjectStore.Page(p).Status = 0;
        }
    }
    ~FloatingFrameTest() override { ResetDocument(); }

    // A frame placed in page `host` showing `shown`; its index.
    int32_t PlaceFrame(int32_t host, int32_t shown) {
        FloatingFrame d;
        d.PrepareNewFloatingFrame();
        // The host page is set on the dialog and not in the form, so it has to be in place before
        // Ok stores the record.
        d.CallingPage = host;
        FloatingFrameForm form;
        EXPECT_TRUE(d.Open(form));
        form.shownPage = shown;
        EXPECT_EQ(d.Ok(form), FloatingFrame::Outcome::Stored);
        // The frame's tag is put into the host's text because the check for a frame showing itself
        // depends on which pages hold the tag. The NUL is added as a char, since a string literal
        // would end at it.
        ObjectStore.Page(host).SetStoredText(std::string("x") + MakeObjectTag(d.FloatRef) + "<BR>" +
                                             '\0');
        return static_cast<int32_t>(ObjectRefIndex(d.FloatRef));
    }

    ScriptedMessageSink boxes;
};

TEST_F(FloatingFrameTest, TheRecordWithItsValuesAndDefaults) {
    // The first flag is stored as percent and the second one inverted as linksStay, so true gives
    // 0. Sizes are held between 10 and 2000 and margins between 0 and 40: "5000" becomes 2000, "3"
    // becomes 10, "41" becomes 40 and "-1" becomes 0. Text such as "abc" or an empty field falls
    // back to 100 for a size and 2 for a margin.
    struct Case {
        const char* what;
        FloatingFrameForm form;
        int16_t width, height;
        uint8_t marginHeight, marginWidth, scrolling, percent, linksStay;
    } cases[] = {
        {"as typed", {true, true, "150", "40", "5", "7", 1, 0x00FF00, 2}, 150, 40, 5, 7, 1, 1, 0},
        {"unreadable", {false, false, "abc", "", "x", "2x", 0, 0, 2}, 100, 100, 2, 2, 0, 0, 1},
        {"out of range", {false, true, "5000", "3", "41", "-1", 1, 0, 2}, 2000, 10, 40, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FloatingFrame d;
        d.PrepareNewFloatingFrame();
        d.CallingPage = 1;
        FloatingFrameForm form;
        ASSERT_TRUE(d.Open(form));
        EXPECT_EQ(form.shownPage, 0) << "a new frame shows the first page";
        // Ok gets the case's form instead of the opened one, so the stored calling page can come
        // only from d.CallingPage.
        ASSERT_EQ(d.Ok(c.form), FloatingFrame::Outcome::Stored);
        const int32_t index = static_cast<int32_t>(ObjectRefIndex(d.FloatRef));
        // A reference is the kind in the high byte plus the record index, so record 0 would be
        // 0x14000000.
        EXPECT_EQ(d.FloatRef, 0x14000000u + static_cast<uint32_t>(index));
        TFormFieldRecord& r = ObjectStore.FormField(index);
        // Frames share their record type with the other form fields, and subtype 18 tells them
        // apart.
        EXPECT_EQ(r.Subtype, 18);
        EXPECT_EQ(r.FrameWidth(), c.width);
        EXPECT_EQ(r.FrameHeight(), c.height);
        EXPECT_EQ(r.FrameMarginHeight(), c.marginHeight);
        EXPECT_EQ(r.FrameMarginWidth(), c.marginWidth);
        EXPECT_EQ(r.FrameScrolling(), c.scrolling);
        EXPECT_EQ(r.FrameSizesPercent(), c.percent);
        EXPECT_EQ(r.FrameLinksStay(), c.linksStay);
        EXPECT_EQ(r.FramePageShown(), 2);
        EXPECT_EQ(r.FrameCallingPage(), 1);
        EXPECT_EQ(r.FrameBorderColor(), static_cast<int32_t>(c.form.border));

        // Opened again, the form shows what was stored.
        FloatingFrame again;
        again.SetFloatingFrameIndex(index);
        FloatingFrameForm shown;
        ASSERT_TRUE(again.Open(shown));
        // The adjusted value comes back, not the typed one: "5000" is shown as "2000" on
        // reopening.
        EXPECT_EQ(shown.width, std::to_string(c.width));
        EXPECT_EQ(shown.marginWidth, std::to_string(c.marginWidth));
        EXPECT_EQ(shown.percent, c.percent == 1);
        EXPECT_EQ(shown.commandsMain, c.linksStay == 0);
        EXPECT_EQ(shown.scroll, c.scrolling);
        EXPECT_EQ(shown.shownPage, 2);
        // No host was set on this second dialog; Open took it from the record.
        EXPECT_EQ(again.CallingPage, 1);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FloatingFrameTest, RefusalsChangeNothing) {
    const int32_t inner = PlaceFrame(2, 3); // page 2 shows page 3
    // A copy of its tag pasted into page 0.
    ObjectStore.Page(0).SetStoredText(MakeObjectTag(MakeObjectRef(inputStat, inner)) + '\0');
    const int32_t field = AllocObjectSlot(inputStat);
    ObjectStore.FormField(field).Subtype = 1; // an edit box, not a frame

    // An index of -1 stands for a new frame. In the third case page 3 would show page 2, whose
    // frame shows page 3 again. In the last case page 0 holds a copy of the inner frame's tag, so
    // showing page 0 would make the frame show itself, although its own calling page is 2.
    struct Case {
        const char* what;
        int32_t index, host, shown;
        const char* message;
    } cases[] = {
        {"no page chosen", -1, 1, -1, ChooseAnotherPageMessage},
        {"the page it is placed in", -1, 1, 1, ChooseAnotherPageMessage},
        {"a page whose frame shows the host", -1, 3, 2, FrameShowsItselfMessage},
        {"its own page", inner, 2, 2, ChooseAnotherPageMessage},
        {"another page holding it", inner, 2, 0, FrameShowsItselfMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.shown.clear();
        // Counted before Ok, so that a record added by a refused new frame would be noticed.
        const uint16_t frames = ObjectStore.Count(inputStat);
        FloatingFrame d;
        d.SetFloatingFrameIndex(c.index);
        FloatingFrameForm form;
        ASSERT_TRUE(d.Open(form));
        // An existing frame keeps the host that Open read from its record; a new one has to be
        // told.
        if (c.index < 0) d.CallingPage = c.host;
        form.shownPage = c.shown;
        EXPECT_NE(d.Ok(form), FloatingFrame::Outcome::Stored);
        EXPECT_EQ(boxes.lastText(), c.message);
        EXPECT_EQ(ObjectStore.Count(inputStat), frames);
        // The inner frame must still show page 3, also after the cases that tried to redirect it
        // to pages 2 and 0.
        EXPECT_EQ(ObjectStore.FormField(inner).FramePageShown(), 3);
    }

    FloatingFrame d;
    d.SetFloatingFrameIndex(field);
    FloatingFrameForm form;
    // The wrong subtype is caught by Open already, before a form could be filled from a record
    // that is no frame.
    EXPECT_FALSE(d.Open(form));
    EXPECT_EQ(boxes.lastText(), NotAFrameMessage);
    EXPECT_EQ(ObjectStore.FormField(field).Subtype, 1);
}

TEST_F(FloatingFrameTest, AFrameMayShowAPageThatShowsOtherPages) {
    // The inner frame comes first so that the chain from page 2 to page 3 exists when the outer
    // one is checked. PlaceFrame itself expects Stored, so a check that refused any chain would
    // fail there.
    PlaceFrame(2, 3);
    // Page 1 shows page 2, which shows page 3: no page on the way holds the new frame.
    const int32_t outer = PlaceFrame(1, 2);
    EXPECT_EQ(ObjectStore.FormField(outer).FramePageShown(), 2);
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
} // namespace tavo
