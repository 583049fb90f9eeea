// Search over page markup: one page's scan and the scan of the following pages.
#include "document/PageSearch.h"
#include "document/ObjectStore.h"
#include "document/Records.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tavo {
namespace {

// The scan as the search defines it, one start after another: starts before the
// terminator at `length - 1`, each compared up to the first character that differs.
int ScanOneByOne(const char* text, int length, int from, const std::string& searched) {
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
    bool inTag = false;
    for (int p = from; p < length - 1;) {
        if (text[p] == '<') inTag = true;
        else if (text[p] == '>') inTag = false;
        ++p;
        size_t k = 0;
        while (k < searched.size() && fold(text[p + k]) == fold(searched[k])) ++k;
        if (!inTag && k == searched.size()) return p;
    }
    return -1;
}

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

// Texts long enough to cross the quick scan's blocks, from an alphabet with the
// tag marks, both cases and inner terminators, matched against the plain scan at
// every start; the length handed over sometimes stops short of the text's end.
TEST(FindInPageText, FindsWhatTheScanOneStartAtATimeFinds) {
    std::mt19937 random(27);
    const char alphabet[] = "aAb<>x";
    auto pick = [&](size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i) s += alphabet[random() % (std::size(alphabet) - 1)];
        return s;
    };
    for (int round = 0; round < 3000; ++round) {
        std::string text = pick(random() % 80);
        if (round % 7 == 0 && !text.empty()) text[random() % text.size()] = '\0';
        const std::string searched = pick(1 + random() % 4);
        SearchText.assign(searched);
        const int length = int(text.size()) + 1 - (round % 5 == 0 ? int(random() % 4) : 0);
        for (int from = 0; from <= length; ++from) {
            int16_t pos = int16_t(from);
            const int expected = ScanOneByOne(text.c_str(), length, from, searched);
            const uint8_t result = FindInPageText(pos, length, text.c_str());
            ASSERT_EQ(result, expected < 0 ? 1 : 0) << text << " / " << searched << " " << from;
            ASSERT_EQ(pos, expected >= 0 ? expected : std::max(from, length - 1)) << text;
        }
    }
    SearchText.assign("");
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
