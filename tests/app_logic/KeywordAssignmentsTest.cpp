// Keywords of the hypertext and of its pages.
#include "app/logic/KeywordAssignments.h"

#include "StoreFixture.h"

namespace tavo {
namespace {

using test::StoreFixture;
using Texts = std::vector<std::string>;

// Exercises the hypertext's keyword list together with the slots in which a page keeps its own
// keywords. A slot holds an index into the global list, not a text, so adding, removing and
// replacing work on indices while creating and renaming work on the list. Refusals are checked
// through the message boxes the fixture records as well as through the returned values.
class KeywordAssignmentsTest : public StoreFixture {
protected:
    // Gives the raw slots, including the unused ones that hold -1. It is a copy, so it has to be
    // fetched again after a change to the page.
    std::vector<int32_t> Slots(int32_t page) const {
        const auto& s = ObjectStore.Page(page).Keywords;
        return {s.begin(), s.end()};
    }
};

TEST_F(KeywordAssignmentsTest, APageTakesTwentyKeywordsAndNoMore) {
    const int32_t page = Page("Indice");
    for (int i = 0; i < 21; ++i) Keyword("k" + std::to_string(i));
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(AddPageKeyword(page, i));
    EXPECT_TRUE(boxes.shown.empty());
    // The twenty slots are full: the call reports failure with a message and leaves the stored
    // keywords as they were.
    EXPECT_FALSE(AddPageKeyword(page, 20));
    EXPECT_EQ(boxes.lastText(), "E' consentito un massimo di 20 keywords.");
    EXPECT_EQ(PageKeywordCount(page), 20);
    EXPECT_EQ(PageKeywords(page).back(), "k19");
}

TEST_F(KeywordAssignmentsTest, RemovingMovesTheLaterSlotsUp) {
    const int32_t page = Page("Indice");
    for (int i = 0; i < 20; ++i) {
        Keyword("k" + std::to_string(i));
        AddPageKeyword(page, i);
    }
    // The last slot has nothing behind it to move up, so it just becomes -1 and slot 18 keeps its
    // keyword.
    RemovePageKeyword(page, 19);
    std::vector<int32_t> slots = Slots(page);
    EXPECT_EQ(slots[18], 18);
    EXPECT_EQ(slots[19], -1);
    // Removing slot 0 moves the other eighteen down by one: slot 17 receives 18 from slot 18,
    // which then becomes -1.
    RemovePageKeyword(page, 0);
    slots = Slots(page);
    EXPECT_EQ(std::vector<int32_t>(slots.begin(), slots.begin() + 3),
              (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(slots[17], 18);
    EXPECT_EQ(slots[18], -1);
    EXPECT_EQ(PageKeywordCount(page), 18);

    // A keyword may stand twice on a page; replacing changes only its slot.
    const int32_t other = Page("Altro");
    AddPageKeyword(other, 5);
    AddPageKeyword(other, 5);
    // The second argument is the slot and the third the keyword's index: slot 1 changes from 5 to
    // 7, and slot 0 keeps its 5.
    ReplacePageKeyword(other, 1, 7);
    EXPECT_EQ(PageKeywords(other), (Texts{"k5", "k7"}));
}

TEST_F(KeywordAssignmentsTest, RenamingChangesTheKeywordOnEveryPage) {
    const int32_t a = Page("A"), b = Page("B");
    Keyword("mare");
    Keyword("monti");
    AddPageKeyword(a, 1);
    AddPageKeyword(b, 0);
    AddPageKeyword(b, 1);
    std::string last;
    // The pages store index 1, so one change in the list shows on both of them. The text from
    // before the renaming comes back in the last argument.
    const KeywordEdit r = RenameKeyword(1, "montagna", last);
    EXPECT_EQ(r.index, 1);
    EXPECT_FALSE(r.present);
    EXPECT_EQ(last, "monti");
    EXPECT_EQ(PageKeywords(a), (Texts{"montagna"}));
    EXPECT_EQ(PageKeywords(b), (Texts{"mare", "montagna"}));
    EXPECT_EQ(GlobalKeywords(), (Texts{"mare", "montagna"}));

    // A name that another keyword has changes nothing, and the old text stays.
    const KeywordEdit clash = RenameKeyword(1, "mare", last);
    EXPECT_TRUE(clash.present);
    // On a clash the index is that of the keyword already holding the text, not of the one being
    // renamed.
    EXPECT_EQ(clash.index, 0);
    EXPECT_EQ(boxes.lastText(), "Gi\xE0 presente!");
    EXPECT_EQ(last, "monti");
    EXPECT_EQ(GlobalKeywords(), (Texts{"mare", "montagna"}));
}

TEST_F(KeywordAssignmentsTest, CreatingAppendsUnlessTheCleanedTextExists) {
    Keyword("a-b");
    Keyword(""); // an empty keyword is never handed out again
    // Texts are compared after cleaning: "a$b" becomes "a-b", which is keyword 0, so no record is
    // added.
    const KeywordEdit twice = CreateKeyword("a$b");
    EXPECT_TRUE(twice.present);
    EXPECT_EQ(twice.index, 0);
    EXPECT_EQ(boxes.lastText(), "Gi\xE0 presente!");
    EXPECT_EQ(ObjectStore.Count(keyword), 2);

    const KeywordEdit fresh = CreateKeyword("x<y>");
    EXPECT_FALSE(fresh.present);
    EXPECT_EQ(fresh.index, 2);
    EXPECT_EQ(GlobalKeywords(), (Texts{"a-b", "", "x-y-"}));

    // Text past the record's 79 characters is not part of the keyword.
    const std::string longText(79, 'z');
    EXPECT_FALSE(CreateKeyword(longText).present);
    // Cut to 79 characters, this is the keyword created just before, hence already present.
    EXPECT_TRUE(CreateKeyword(longText + "tail").present);
}

TEST_F(KeywordAssignmentsTest, NoRecordLeftShowsTheMemoryMessage) {
    // The hook makes store allocations fail. It is global, so it is removed right after the call,
    // before the checks.
    SetAllocationFailureHook([](StoreAllocation) { return true; });
    const KeywordEdit r = CreateKeyword("nuova");
    SetAllocationFailureHook(nullptr);
    EXPECT_EQ(r.index, -1);
    EXPECT_EQ(boxes.lastText(), OutOfMemoryMessage);
    EXPECT_EQ(ObjectStore.Count(keyword), 0);
}

TEST_F(KeywordAssignmentsTest, PageKeywordIsFoundExactlyAmongTheGlobalOnes) {
    Keyword("Roma");
    Keyword("roma");
    Keyword("Roma");
    // Upper and lower case count as different, and of two equal keywords, here 0 and 2, the first
    // is returned.
    EXPECT_EQ(FindKeyword("roma"), 1);
    EXPECT_EQ(FindKeyword("Roma"), 0);
    EXPECT_EQ(FindKeyword("ROMA"), -1);
}

} // namespace
} // namespace tavo
