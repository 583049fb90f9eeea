// Form starts, form buttons and multimedia clips: their records, the names that call a
// page, the clip's class and repeat count.
#include "app/logic/FormObjectForms.h"

#include "app/logic/ElementNames.h"

#include "StoreFixture.h"

namespace tavo {
namespace {

using test::StoreFixture;

// Commits form starts, buttons and multimedia clips, then checks the records by offset or by field
// and loads them back into forms. Types and methods count from 0 in the form but from 1 in the
// record, so 1 is stored as 2 and the loader takes the one off again. The button and clip tests
// also check the plain functions that read a page number from a name and a media class from a
// file's extension.
class FormObjectFormsTest : public StoreFixture {};

TEST_F(FormObjectFormsTest, FormStartStoresMethodActionAndEncoding) {
    FormStartForm f{1, "mailto:::rossi@example.org", "text/plain", true};
    int32_t index = -1;
    EXPECT_EQ(CommitFormStart(index, f), MakeObjectRef(inizioForm, 0));
    const std::vector<uint8_t> bytes = Bytes(ObjectStore.FormStart(index));
    // Method 1 of the form, stored one higher.
    EXPECT_EQ(bytes[4], 2);
    EXPECT_EQ(StringAt(bytes, 17), "mailto:::rossi@example.org");
    // The flag for sending the encoding. The action starts at 17, so its full 255 characters end
    // at 271, just short of this byte.
    EXPECT_EQ(bytes[273], 1);
    EXPECT_EQ(StringAt(bytes, 276), "text/plain");
    const FormStartForm back = LoadFormStart(ObjectStore.FormStart(index));
    EXPECT_EQ(std::tie(back.method, back.action, back.enctype, back.sendEnctype),
              std::tie(f.method, f.action, f.enctype, f.sendEnctype));

    // An action of the field's full 255 characters, with characters no name may hold.
    f.action = "http://host/cgi?a=1&b=" + std::string(233, 'x');
    ASSERT_EQ(f.action.size(), 255u);
    CommitFormStart(index, f);
    // The action must come back whole: the filter used for field names would drop its ampersand.
    EXPECT_EQ(LoadFormStart(ObjectStore.FormStart(index)).action, f.action);
}

// A number past the last page falls back to page 0, and the name is rewritten to match. Anything
// else after "pagid", or "pagid" further inside the name, empties the name and gives page -1.
// "pagid" alone and ordinary names are kept, without a page.
TEST_F(FormObjectFormsTest, ButtonNameAndCalledPageGoTogether) {
    struct Case {
        const char* typed;
        std::string name;
        int32_t page;
    } cases[] = {
        {"pagid3", "pagid3", 3}, {"pagid9", "pagid0", 0},
        {"pagidx", "", -1},      {"pagid", "pagid", -1},
        {"pagi", "pagi", -1},    {"invia", "invia", -1},
        {"pagid-1", "", -1},     {"pagid3a", "", -1},
        {"xpagid3", "", -1},     {"pagid4", "pagid4", 4},
        {"pagid5", "pagid0", 0}, {"pagid99999999999999999999", "pagid0", 0},
    };
    for (const Case& c : cases) {
        // With five pages the valid numbers are 0 to 4, so "pagid4" stands and "pagid5" becomes
        // "pagid0". The twenty-digit number must end the same way and not wrap round to some valid
        // page.
        const ButtonNameReading r = ReadButtonName(c.typed, 5);
        EXPECT_EQ(r.name, c.name) << c.typed;
        EXPECT_EQ(r.page, c.page) << c.typed;
    }
    EXPECT_EQ(PageButtonName(2), "pagid2");
}

TEST_F(FormObjectFormsTest, ButtonRecordTakesFilteredTextsPageAndPicture) {
    FormButtonForm f{1, "Invia <tutto>", "pagid2", 2, 4};
    int32_t index = -1;
    EXPECT_EQ(CommitFormButton(index, f), MakeObjectRef(bottoneCGI, 0));
    const std::vector<uint8_t> bytes = Bytes(ObjectStore.FormButton(index));
    EXPECT_EQ(bytes[4], 2);
    EXPECT_EQ(StringAt(bytes, 17), "pagid2");
    // Angle brackets are dropped from a caption, where a comment element turns them into hyphens.
    EXPECT_EQ(StringAt(bytes, 97), "Invia tutto");
    // In a button's record 177 holds the picture and 181 the called page; form fields use the same
    // offsets for columns and the checked state.
    EXPECT_EQ(bytes[177], 4);
    EXPECT_EQ(bytes[181], 2);
    const FormButtonForm back = LoadFormButton(ObjectStore.FormButton(index));
    EXPECT_EQ(std::tie(back.type, back.caption, back.name, back.targetPage, back.picture),
              std::make_tuple(1, std::string("Invia tutto"), std::string("pagid2"), 2, 4));
}

TEST_F(FormObjectFormsTest, MediaClassDecidesThePicturePanel) {
    struct Case {
        const char* file;
        int type;
        // No value means the class does not decide: for type 4 the panel is neither shown nor
        // hidden.
        std::optional<bool> panel;
    } cases[] = {{"suono.wav", 0, false},        {"brano.MID", 1, false},
                 {"film.avi", 2, true},          {"clip.Mov", 3, true},
                 {"altro.mp3", 4, std::nullopt}, {"senza", 4, std::nullopt}};
    for (const Case& c : cases) {
        // The extension counts regardless of case, and a name without one falls into type 4 like
        // an unknown extension.
        EXPECT_EQ(MediaTypeOf(c.file), c.type) << c.file;
        EXPECT_EQ(PicturePanelShown(c.type), c.panel) << c.file;
    }
}

// The count typed is stored only for action 1 without endless play. Action 0, endless play or an
// empty count give -1, while a typed 0 stays 0 and does not turn into endless.
TEST_F(FormObjectFormsTest, RepeatCountFollowsTheActionAndEndless) {
    const int32_t avi = EmbeddedFile("/tmp/film.avi");
    struct Case {
        int action;
        std::optional<int> loops;
        bool endless;
        int16_t stored;
    } cases[] = {
        {0, 3, false, -1},
        {0, 0, false, -1},
        {1, 3, false, 3},
        {1, 3, true, -1},
        {1, std::nullopt, false, -1},
        {1, 0, false, 0},
    };
    for (const Case& c : cases) {
        MultimediaForm f;
        f.file = avi;
        f.actionType = c.action;
        f.loops = c.loops;
        f.endless = c.endless;
        // An empty width becomes 20; the height given beside it is stored as it is.
        f.width = std::nullopt;
        f.height = 240;
        int32_t index = -1;
        // A refused commit leaves the index at -1, so the test has to stop here before using it to
        // reach a record.
        ASSERT_TRUE(CommitMultimedia(index, f));
        const TMultimediaRecord& r = ObjectStore.Multimedia(index);
        EXPECT_EQ(r.RepeatCount, c.stored) << c.action << " " << c.loops.value_or(-9) << c.endless;
        // The class is worked out from the file: an avi is type 2 and is stored as 3. The picture
        // was not set and must be -1.
        EXPECT_EQ(
            std::tie(r.Subtype, r.ActionType, r.MediaFile, r.Picture, r.Width, r.Height),
            std::make_tuple(uint8_t(3), uint8_t(c.action), avi, -1, int16_t(20), int16_t(240)));
        ResetObjectRecord(multiMedia, ObjectStore.Multimedia(index), index);
    }
}

TEST_F(FormObjectFormsTest, ClipWithoutAFileIsNotMade) {
    MultimediaForm f;
    int32_t index = -1;
    // A refusal must leave no trace: the index stays -1 and no slot is counted.
    EXPECT_FALSE(CommitMultimedia(index, f));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(ObjectStore.Count(multiMedia), 0);

    // An existing clip reads back its class, its file and picture, and endless play.
    const int32_t wav = EmbeddedFile("coro.wav");
    f.file = wav;
    f.picture = 2;
    f.actionType = 1;
    f.endless = true;
    ASSERT_TRUE(CommitMultimedia(index, f));
    const MultimediaForm back = LoadMultimedia(ObjectStore.Multimedia(index));
    EXPECT_EQ(back.mediaType, 0);
    EXPECT_EQ(back.file, wav);
    EXPECT_EQ(back.picture, 2);
    EXPECT_TRUE(back.endless);
    // Endless play is stored as a count of -1, and the form shows that -1 again beside the endless
    // flag.
    EXPECT_EQ(back.loops, -1);
}

} // namespace
} // namespace tavo
