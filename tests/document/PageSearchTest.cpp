// Search over page markup: one page's scan and the scan of the following pages.
#include "document/PageSearch.h"
#include "document/ObjectStore.h"
#include "document/Records.h"

#include <gtest/gtest.h>

#include <string>

namespace tavo {
namespace {

TEST(FindInPageText, MatchesOutsideTagsAfterTheStartWithFoldedAsciiLetters) {
    struct Case {
        const char* text;
        const char* searched;
        int from;
        int found; // -1 none
    } cases[] = {
        {"xx Parola yy", "parola", 0, 3},
        {"xx parola yy", "PAROLA", 3, -1},      // a match at the start is passed over
        {"xx parola parola", "parola", 3, 10},  // the next one
        {"ab<$0ABCDEF0>cd", "ABCDEF", 0, -1},   // inside a tag
        {"<B>citt\xE0</B>", "CITT\xC0", 0, -1}, // accented letters are not folded
        {"<B>citt\xE0</B>", "citt\xE0", 0, 3},
        {"abc", "abcd", 0, -1},        // never past the end
        {"xa&amp;b", "a&amp;b", 0, 1}, // entities are compared as they are written
    };
    for (const auto& c : cases) {
        SearchText.assign(c.searched);
        const std::string text = c.text;
        int16_t pos = static_cast<int16_t>(c.from);
        const uint8_t result = FindInPageText(pos, static_cast<int>(text.size()) + 1, text.c_str());
        EXPECT_EQ(result, c.found < 0 ? 1 : 0) << c.text << " / " << c.searched;
        if (c.found >= 0) {
            EXPECT_EQ(pos, c.found) << c.text;
        }
    }
    SearchText.assign("");
    int16_t pos = 4;
    EXPECT_EQ(FindInPageText(pos, 4, "abc"), 1);
    EXPECT_EQ(pos, 4);
}

TEST(SearchFollowingPages, EachPageFromItsStartTheLastIncludedAndNothingLoopsOnAnEmptyText) {
    ResetDocument();
    ASSERT_TRUE(ObjectStore.HasArrays() || ObjectStore.AllocateArrays());
    const char* texts[] = {"first page", "second", "third", "only here: zebra"};
    for (const char* t : texts) {
        TPageRecord& page = ObjectStore.Page(AllocObjectSlot(testoHtml));
        page.Status = 0;
        page.SetStoredText(std::string(t) + '\0');
    }
    SearchText.assign("zebra");
    PageMatch m = SearchFollowingPages(0);
    EXPECT_TRUE(m.found);
    EXPECT_EQ(m.page, 3);
    EXPECT_EQ(m.pos, 11);
    m = SearchFollowingPages(3);
    EXPECT_FALSE(m.found);
    EXPECT_EQ(m.page, 3);
    SearchText.assign("SECOND"); // each page from its start: its first word too
    m = SearchFollowingPages(0);
    EXPECT_TRUE(m.found);
    EXPECT_EQ(m.page, 1);
    EXPECT_EQ(m.pos, 0);
    SearchText.assign("absent");
    m = SearchFollowingPages(0);
    EXPECT_FALSE(m.found);
    EXPECT_EQ(m.page, 3);
    SearchText.assign("");
    EXPECT_FALSE(SearchFollowingPages(0).found);
    ResetDocument();
}

} // namespace
} // namespace tavo
