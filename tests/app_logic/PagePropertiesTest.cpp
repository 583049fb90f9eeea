// The page properties dialog's rules: the record after OK, the page type with its frame
// set (deleted only on OK, Cancel giving page and store back), background and colours.
#include "app/logic/PageProperties.h"

#include "document/ObjectStore.h"

#include "ScriptedMessageSink.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace tavo {
namespace {

using test::ScriptedMessageSink;

// Drives the page properties dialog and the frame-set command against the real store, with a
// scripted designer and scripted message boxes in place of the user. The dialog edits a working
// page, while frame sets live in the store and can change before OK, so the tests follow both: the
// stored page, and the frame-set records that OK or Cancel must delete or give back. The numbered
// tree lets a test tell a restored frame set from a newly designed one.
struct Tree : FrameTree {
    explicit Tree(int id) : id(id) {}
    int id;
};

// Gives -1 for a record without a root frame as well as for a tree of another type, since the cast
// yields null for both.
int TreeId(int32_t frameSet) {
    auto* t = dynamic_cast<Tree*>(ObjectStore.Multitext(frameSet).RootFrame.get());
    return t ? t->id : -1;
}

// Does to the store what the designer does on each of its endings.
class ScriptedDesigner : public FrameSetDesigner {
public:
    // Cancelled makes Design return false; the other three return true. OnlyTheRoot also counts as
    // accepted, although it leaves no frame set behind.
    enum Ending { Cancelled, Unchanged, NewTree, OnlyTheRoot };
    // One ending is used up by each opening of the designer. When the queue is empty the designer
    // is cancelled, so an opening that a test did not plan makes no frame set.
    std::deque<Ending> endings;
    std::vector<std::pair<int32_t, int32_t>> opened; // index, base page
    // Starts well above the ids 3 and 7 that the tests give to stored trees, so a designed tree
    // cannot be mistaken for one of those.
    int nextTree = 100;

    // A negative index asks for a new frame set. The result goes out twice: the return value says
    // whether the designer was accepted, and workIndex names the record it worked on, or -1 if
    // that record was deleted.
    bool Design(int32_t index, int32_t basePage, int32_t& workIndex) override {
        opened.emplace_back(index, basePage);
        const Ending ending = endings.empty() ? Cancelled : endings.front();
        if (!endings.empty()) endings.pop_front();
        // A new frame set takes its slot when the designer opens.
        workIndex = index < 0 ? AllocObjectSlot(mappaFrame) : index;
        // By now a new frame set already has its slot, and workIndex names it even though the
        // designer was cancelled.
        if (ending == Cancelled) return false;
        TMultitextRecord& r = ObjectStore.Multitext(workIndex);
        if (ending == OnlyTheRoot) {
            // The record is freed here and the index withdrawn, so the caller has to drop its own
            // pointer to the slot, which the next frame set may take.
            ResetObjectRecord(mappaFrame, r, workIndex);
            workIndex = -1;
            return true;
        }
        // A record without a tree gets one even for Unchanged, so an accepted design that keeps
        // the frame set ends with a root frame.
        if (ending == NewTree || !r.RootFrame) {
            TMultitextRecord next = r;
            // The tree is replaced, not altered in place. Copies of a record share their tree, so
            // a copy taken before the designer opened still holds the old one, which is what a
            // restore depends on.
            next.RootFrame = std::make_shared<Tree>(nextTree++);
            next.Status = 2;
            r = next;
        }
        return true;
    }
};

class PagePropertiesTest : public ::testing::Test {
protected:
    PagePropertiesTest() {
        // A fatal assertion cannot be used in a constructor, so this is an EXPECT.
        EXPECT_TRUE(ObjectStore.AllocateArrays());
        ResetDocument();
        page = AllocObjectSlot(testoHtml);
        ObjectStore.Page(page).Status = 0;
        ObjectStore.Page(page).Title.assign("Copertina");
        // Three pictures in use give the background list the valid indices 0 to 2.
        for (int i = 0; i < 3; ++i) {
            const int32_t p = AllocObjectSlot(immagine);
            ObjectStore.Image(p).Status = 0;
        }
    }
    ~PagePropertiesTest() override { ResetDocument(); }

    // Page `page` as a multitext base with a stored frame set; its index.
    int32_t MakeMultitextPage(int treeId) {
        // The record needs both the status and a tree to count as a stored frame set. The page is
        // then tied to it from its side: status 2 makes it a multitext base, and Multitext holds
        // the index.
        const int32_t fs = AllocObjectSlot(mappaFrame);
        TMultitextRecord& r = ObjectStore.Multitext(fs);
        r.Status = 2;
        r.RootFrame = std::make_shared<Tree>(treeId);
        ObjectStore.Page(page).Status = 2;
        ObjectStore.Page(page).Multitext = fs;
        return fs;
    }
    // Opens the dialog as the user would find it. The shown type is chosen while TypeReady is
    // false, so presetting a multitext page does not open the designer; later choices count as the
    // user's.
    void Open(TPageRecord& record, int32_t index) {
        dialog.SetPageRecord(record, index);
        dialog.TypeReady = false;
        dialog.ChooseType(dialog.ShownType());
        dialog.TypeReady = true;
    }
    // Status 1 marks a free frame-set record. On a page the same value means a popup, so the two
    // must not be mixed up.
    bool FreeFrameSet(int32_t index) { return ObjectStore.Multitext(index).Status == 1; }

    ScriptedMessageSink boxes;
    ScriptedDesigner designer;
    // Declared after the designer because its initialiser uses it, and members are initialised in
    // the order of their declaration.
    PageProperties dialog{designer};
    int32_t page = -1;
};

TEST_F(PagePropertiesTest, TheRecordAfterOkForEachTypeAndBackground) {
    struct Case {
        const char* what;
        PageTypeChoice type;
        BackgroundChoice background;
        int32_t listed; // the background list's selection
        uint8_t status;
        int32_t storedBackground;
        bool designed;
    } cases[] = {
        {"normal, no picture", NormalPageChoice, NoBackgroundPicture, 2, 0, -1, false},
        {"popup with picture 2", PopupChoice, BackgroundPicture, 2, 1, 2, false},
        {"multitext with picture 0", MultitextChoice, BackgroundPicture, 0, 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record is owned by the test and is not in the store; the index -1 passed to Open
        // tells the dialog that the page is still being made.
        auto record = std::unique_ptr<ObjectRecord>(CreateObjectRecord(testoHtml));
        auto& made = static_cast<TPageRecord&>(*record);
        // Assigning replaces the whole queue, so an ending left unused by a case that opens no
        // designer does not pass to the next one.
        designer.endings = {ScriptedDesigner::NewTree};
        designer.opened.clear();
        Open(made, -1);
        EXPECT_EQ(dialog.ShownType(), NormalPageChoice) << "a page being made shows as normal";
        EXPECT_EQ(dialog.ChooseType(c.type), c.type);
        dialog.SetTitle(std::string(90, 'T'));
        dialog.SetColour(PageColour::Text, 0x112233);
        dialog.SetColour(PageColour::Link, 0x445566);
        dialog.SetColour(PageColour::Visited, 0x778899);
        dialog.SetColour(PageColour::Background, 0xAABBCC);
        dialog.UpdateBackground(c.background, c.listed);
        // The choice decides, not the list: the first case has picture 2 selected but no picture
        // chosen, and stores -1.
        dialog.Ok(c.background, c.listed);

        EXPECT_EQ(made.Status, c.status);
        EXPECT_EQ(made.Background, c.storedBackground);
        // Of the 90 characters given, the record keeps 75.
        EXPECT_EQ(made.Title.str(), std::string(75, 'T'));
        EXPECT_EQ(made.TextColor, 0x112233);
        EXPECT_EQ(made.LinkColor, 0x445566);
        EXPECT_EQ(made.VisitedColor, 0x778899);
        EXPECT_EQ(made.BackColor, 0xAABBCC);
        ASSERT_EQ(designer.opened.size(), c.designed ? 1u : 0u);
        if (c.designed) {
            EXPECT_EQ(designer.opened[0], std::make_pair(-1, -1)) << "a new frame set, new page";
            EXPECT_GE(made.Multitext, 0);
            EXPECT_FALSE(FreeFrameSet(made.Multitext));
        } else {
            EXPECT_EQ(made.Multitext, -1);
        }
    }
}

TEST_F(PagePropertiesTest, ABackgroundColourLeavesNoPictureAtOk) {
    ObjectStore.Page(page).Background = 1;
    TPageRecord& stored = ObjectStore.Page(page);
    Open(stored, page);
    EXPECT_EQ(dialog.ShownBackground(), BackgroundPicture);
    EXPECT_EQ(dialog.ShownPicture(), 1);
    // The colour button turns the choice to "Nessuno".
    dialog.SetColour(PageColour::Background, 0x00FF00);
    // The list still has picture 1 selected, as a real list would. OK must nevertheless store -1,
    // or the picture would remain along with the new colour.
    dialog.UpdateBackground(NoBackgroundPicture, 1);
    dialog.Ok(NoBackgroundPicture, 1);
    EXPECT_EQ(stored.Background, -1);
    EXPECT_EQ(stored.BackColor, 0x00FF00);
}

TEST_F(PagePropertiesTest, LeavingMultitextAsksAndDeletesTheFrameSetOnlyOnOk) {
    const int32_t fs = MakeMultitextPage(7);
    TPageRecord& stored = ObjectStore.Page(page);

    // No: the choice goes back, nothing changes.
    Open(stored, page);
    boxes.answer(IDNO);
    // The returned value is the type the dialog has to show afterwards, which after a No is the
    // old one.
    EXPECT_EQ(dialog.ChooseType(NormalPageChoice), MultitextChoice);
    EXPECT_EQ(boxes.lastText(), DeleteFrameSetQuestion);
    EXPECT_EQ(dialog.WorkPage.Multitext, fs);

    // Yes then Cancel: page and frame set as they were.
    boxes.answer(IDYES);
    EXPECT_EQ(dialog.ChooseType(PopupChoice), PopupChoice);
    // The working page lets go of the frame set at once, while the record stays in the store until
    // OK. That delay is what lets Cancel bring it back.
    EXPECT_EQ(dialog.WorkPage.Multitext, -1);
    EXPECT_FALSE(FreeFrameSet(fs)) << "not deleted before OK";
    dialog.Cancel();
    EXPECT_EQ(stored.Status, 2);
    EXPECT_EQ(stored.Multitext, fs);
    EXPECT_EQ(TreeId(fs), 7);

    // Yes then OK: deleted.
    Open(stored, page);
    boxes.answer(IDYES);
    EXPECT_EQ(dialog.ChooseType(NormalPageChoice), NormalPageChoice);
    dialog.Ok(NoBackgroundPicture, 0);
    EXPECT_EQ(stored.Status, 0);
    EXPECT_EQ(stored.Multitext, -1);
    EXPECT_TRUE(FreeFrameSet(fs));
    EXPECT_TRUE(designer.opened.empty());
}

TEST_F(PagePropertiesTest, ADesignerCancelledOrLeftWithOnlyTheRootGivesANormalPage) {
    TPageRecord& stored = ObjectStore.Page(page);
    for (auto ending : {ScriptedDesigner::Cancelled, ScriptedDesigner::OnlyTheRoot}) {
        SCOPED_TRACE(ending);
        Open(stored, page);
        designer.endings = {ending};
        // The designer returns false for the first ending and true with index -1 for the second;
        // both must lead to a normal page.
        EXPECT_EQ(dialog.ChooseType(MultitextChoice), NormalPageChoice);
        EXPECT_EQ(dialog.WorkPage.Status, 0);
        EXPECT_EQ(dialog.WorkPage.Multitext, -1);
        dialog.Ok(NoBackgroundPicture, 0);
        EXPECT_EQ(stored.Status, 0);
        // The slot taken when the designer opened must not stay in use, whichever way the designer
        // ended.
        for (int32_t i = 0; i < ObjectStore.Count(mappaFrame); ++i) EXPECT_TRUE(FreeFrameSet(i));
    }
    EXPECT_EQ(designer.opened.back(), std::make_pair(-1, page));
}

TEST_F(PagePropertiesTest, CancelDeletesAFrameSetMadeWhileTheDialogWasOpen) {
    TPageRecord& stored = ObjectStore.Page(page);
    Open(stored, page);
    designer.endings = {ScriptedDesigner::NewTree};
    EXPECT_EQ(dialog.ChooseType(MultitextChoice), MultitextChoice);
    const int32_t made = dialog.WorkPage.Multitext;
    ASSERT_GE(made, 0);
    EXPECT_FALSE(FreeFrameSet(made));
    // The stored page never pointed at this frame set, so the dialog itself has to remember and
    // delete it, or the record would stay in use with no page referring to it.
    dialog.Cancel();
    EXPECT_TRUE(FreeFrameSet(made));
    EXPECT_EQ(stored.Status, 0);
    EXPECT_EQ(stored.Multitext, -1);
}

TEST_F(PagePropertiesTest, TheFrameSetsPropertiesFollowTheDesignersResult) {
    const int32_t fs = MakeMultitextPage(7);
    TPageRecord& stored = ObjectStore.Page(page);

    // Changed, then Cancel: the old tree is the record's again.
    Open(stored, page);
    designer.endings = {ScriptedDesigner::NewTree};
    EXPECT_EQ(dialog.EditFrameSet(), MultitextChoice);
    EXPECT_EQ(designer.opened.back(), std::make_pair(fs, page));
    EXPECT_NE(TreeId(fs), 7);
    // The designer has already written its new tree into the store, so Cancel must put back the
    // record as well as the page.
    dialog.Cancel();
    EXPECT_EQ(TreeId(fs), 7);

    // Deleted by the designer: the page no longer points at the free record...
    Open(stored, page);
    designer.endings = {ScriptedDesigner::OnlyTheRoot};
    EXPECT_EQ(dialog.EditFrameSet(), NormalPageChoice);
    EXPECT_EQ(dialog.WorkPage.Multitext, -1);
    // ...and a frame set made next may take that slot; Cancel gives the old one back.
    designer.endings = {ScriptedDesigner::NewTree};
    EXPECT_EQ(dialog.ChooseType(MultitextChoice), MultitextChoice);
    // The designer freed the slot, so the new frame set gets the same index. Comparing indices
    // therefore cannot show that Cancel worked; the tree id below does.
    EXPECT_EQ(dialog.WorkPage.Multitext, fs);
    dialog.Cancel();
    EXPECT_EQ(stored.Multitext, fs);
    EXPECT_EQ(stored.Status, 2);
    EXPECT_EQ(ObjectStore.Multitext(fs).Status, 2);
    EXPECT_EQ(TreeId(fs), 7);

    // Deleted by the designer, then OK: a normal page without frame set.
    Open(stored, page);
    designer.endings = {ScriptedDesigner::OnlyTheRoot};
    dialog.EditFrameSet();
    dialog.Ok(NoBackgroundPicture, 0);
    EXPECT_EQ(stored.Status, 0);
    EXPECT_EQ(stored.Multitext, -1);
    EXPECT_TRUE(FreeFrameSet(fs));
}

TEST_F(PagePropertiesTest, AFrameSetGivenUpAndAnotherMadeKeepsOnlyTheLastAtOk) {
    const int32_t old = MakeMultitextPage(7);
    TPageRecord& stored = ObjectStore.Page(page);
    Open(stored, page);
    boxes.answer(IDYES);
    dialog.ChooseType(NormalPageChoice);
    // Two endings for the two openings below; the answer for leaving the first new frame set is
    // queued separately.
    designer.endings = {ScriptedDesigner::NewTree, ScriptedDesigner::NewTree};
    dialog.ChooseType(MultitextChoice);
    const int32_t first = dialog.WorkPage.Multitext;
    boxes.answer(IDYES);
    dialog.ChooseType(PopupChoice);
    dialog.ChooseType(MultitextChoice);
    const int32_t last = dialog.WorkPage.Multitext;
    // A frame set given up is not deleted before OK, so its slot is still taken and the next one
    // must get another index.
    EXPECT_NE(first, old);
    EXPECT_NE(last, first);
    dialog.Ok(NoBackgroundPicture, 0);
    EXPECT_EQ(stored.Multitext, last);
    EXPECT_TRUE(FreeFrameSet(old));
    EXPECT_TRUE(FreeFrameSet(first));
    EXPECT_FALSE(FreeFrameSet(last));
}

// The main window's frame-set command on the shown page, for each page it meets and each
// ending of the designer.
TEST_F(PagePropertiesTest, TheFrameSetCommandKeepsThePagesTypeUnlessTheDesignerGivesOne) {
    // Made and -3 stand in the table for indices known only at run time. They lie below -1, which
    // is a real value meaning no frame set.
    constexpr int32_t Made = -2; // the frame set the designer made
    using E = ScriptedDesigner::Ending;
    struct Case {
        const char* what;
        uint8_t status;
        bool frameSet;     // the page holds a stored frame set
        int32_t multitext; // otherwise its index
        E ending;
        bool ok;
        uint8_t statusAfter;
        int32_t multitextAfter; // -3: the frame set it held
        bool openedNew;         // the designer was opened on a new frame set
    } cases[] = {
        {"normal page, new frame set", 0, false, -1, E::NewTree, true, 2, Made, true},
        {"normal page, cancelled", 0, false, -1, E::Cancelled, false, 0, -1, true},
        {"popup page, cancelled", 1, false, -1, E::Cancelled, false, 1, -1, true},
        {"base without frame set, cancelled", 2, false, -1, E::Cancelled, false, 0, -1, true},
        {"base, its frame set edited", 2, true, 0, E::NewTree, true, 2, -3, false},
        {"base, its frame set cancelled", 2, true, 0, E::Cancelled, false, 2, -3, false},
        {"base, the designer deleted it", 2, true, 0, E::OnlyTheRoot, true, 0, -1, false},
        {"normal page keeping a frame set, cancelled", 0, true, 0, E::Cancelled, false, 0, -3,
         false},
        {"an index past the frame sets opens a new one", 0, false, 40, E::NewTree, true, 2, Made,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPageRecord& stored = ObjectStore.Page(page);
        // With frameSet set, the table's multitext is ignored and a fresh record is made for the
        // case.
        const int32_t held = c.frameSet ? MakeMultitextPage(3) : c.multitext;
        // Overwrites the status 2 set by MakeMultitextPage, which is how a normal page that still
        // holds a frame set comes about.
        stored.Status = c.status;
        stored.Multitext = held;
        designer.endings = {c.ending};
        designer.opened.clear();
        EXPECT_EQ(DesignPageFrameSet(stored, page, designer), c.ok);
        ASSERT_EQ(designer.opened.size(), 1u);
        // An index that names no frame set, such as -1 or 40, must reach the designer as -1 and
        // not as it stands in the page.
        EXPECT_EQ(designer.opened[0].first, c.openedNew ? -1 : held);
        EXPECT_EQ(designer.opened[0].second, page);
        EXPECT_EQ(stored.Status, c.statusAfter);
        if (c.multitextAfter == Made) {
            EXPECT_GE(stored.Multitext, 0);
            // For the page that held 40 this shows that the unusable index was replaced by that of
            // the new frame set.
            EXPECT_NE(stored.Multitext, held);
        } else {
            EXPECT_EQ(stored.Multitext, c.multitextAfter == -3 ? held : c.multitextAfter);
        }
    }
}

} // namespace
} // namespace tavo
