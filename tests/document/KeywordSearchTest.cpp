// The keyword search's lists: keywords by character code, each page that carries the
// chosen one listed once by title, and the keyword cap.
#include "document/KeywordSearch.h"
#include "document/ObjectStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tavo {
namespace {

// Tests share one global store and start it empty, so the records of a kind are numbered from 0 in
// the order they are appended. The expected indexes rest on that.
class KeywordSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ObjectStore.AllocateArrays());
        ResetDocument();
    }
    void TearDown() override { ResetDocument(); }
    int32_t Keyword(const std::string& text) {
        const int32_t k = AppendObjectSlot(keyword);
        ObjectStore.Keyword(k).Keyword.assign(text);
        return k;
    }
    // Keyword indexes fill the page's slots from 0 up without a bounds check, so the list must fit
    // the record. Repeats are kept.
    int32_t Page(const std::string& title, std::vector<int32_t> keywords = {}) {
        const int32_t p = AppendObjectSlot(testoHtml);
        ObjectStore.Page(p).Status = 0;
        ObjectStore.Page(p).Title.assign(title);
        for (size_t i = 0; i < keywords.size(); ++i) ObjectStore.Page(p).Keywords[i] = keywords[i];
        return p;
    }
    static std::vector<std::string> Texts(const std::vector<int32_t>& order) {
        std::vector<std::string> out;
        for (int32_t k : order) out.push_back(ObjectStore.Keyword(k).Keyword.str());
        return out;
    }
};

TEST_F(KeywordSearchTest, KeywordsAreOrderedByCharacterCode) {
    // Bytes compare as unsigned: 'A' is 65, 'a' 97 and 0xE8 232, so the accented word comes last;
    // as a signed char it would be -24 and come first.
    for (const char* k : {"beta", "alpha", "Alpha", "\xE8tica", "zeta", "al", "Beta"}) Keyword(k);
    // Starts at the opposite value, so the later check proves that the call writes it.
    bool capped = true;
    EXPECT_EQ(
        Texts(SortedKeywords(&capped)),
        (std::vector<std::string>{"Alpha", "Beta", "al", "alpha", "beta", "zeta", "\xE8tica"}));
    EXPECT_FALSE(capped);
}

TEST_F(KeywordSearchTest, EachPageThatCarriesTheKeywordIsListedOnceByTitle) {
    const int32_t tables = Keyword("tabelle");
    const int32_t other = Keyword("altro");
    // Carried twice, yet the page may appear once.
    const int32_t zebra = Page("Zebre", {other, tables, tables});
    Page("Senza parola", {other});
    Page("Nessuna");
    const int32_t alpha = Page("Alberi", {tables});
    const int32_t lower = Page("alberi", {other, other, other, tables});
    EXPECT_EQ(PagesWithKeyword(tables), (std::vector<int32_t>{alpha, zebra, lower}));
    EXPECT_TRUE(PagesWithKeyword(Keyword("nuova")).empty());
}

// More pages can carry a keyword than the old fixed list held: every one is listed.
TEST_F(KeywordSearchTest, EveryPageIsListedHoweverManyCarryTheKeyword) {
    const int32_t k = Keyword("tutte");
    // Six-digit numbers keep text order equal to record order; with plain numbers "10" would sort
    // before "9".
    for (int i = 0; i < 9000; ++i) Page("Pagina " + std::to_string(100000 + i), {k});
    const std::vector<int32_t> pages = PagesWithKeyword(k);
    ASSERT_EQ(pages.size(), 9000u);
    EXPECT_EQ(pages.front(), 0);
    EXPECT_EQ(pages.back(), 8999);
}

TEST_F(KeywordSearchTest, KeywordsBeyondTheCapAreLeftOut) {
    // One record more than the cap. The last is "a", which would sort first, so its absence shows
    // that the cut goes by record index, before sorting.
    for (int i = 0; i <= MaxSearchKeywords; ++i) Keyword(i == MaxSearchKeywords ? "a" : "k");
    bool capped = false;
    const std::vector<int32_t> order = SortedKeywords(&capped);
    EXPECT_TRUE(capped);
    ASSERT_EQ(order.size(), size_t(MaxSearchKeywords));
    EXPECT_EQ(std::count(order.begin(), order.end(), MaxSearchKeywords), 0)
        << "record 8000 is the one left out";
    EXPECT_EQ(order.front(), 0) << "equal texts keep their record order";
}

} // namespace
} // namespace tavo
