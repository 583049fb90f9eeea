// The search for the pages that use an object.
#include "app/logic/ObjectUsage.h"

#include "document/ObjectRef.h"

#include "StoreFixture.h"

namespace tavo {
namespace {

using test::StoreFixture;
using Pages = std::vector<int32_t>;

// Searches six prepared pages for the uses of an object and checks the result list, the callbacks
// and an early stop. Most objects are found by their tag in a page's text, keywords by the indices
// in a page's keyword slots. The expected lists rely on the fixture's pages being numbered from 0
// in the order in which SetUp makes them.
class ObjectUsageTest : public StoreFixture {
protected:
    // Six pages: page 3 is linked from pages 0, 2 and 5 (page 4 holds the tag of
    // another kind with the same index), keyword 1 stands on pages 1 and 5.
    void SetUp() override {
        StoreFixture::SetUp();
        const std::string link = MakeObjectTag(MakeObjectRef(testoHtml, 3));
        Page("zero", "Vai " + link + "qui<%>");
        Page("uno", "niente");
        Page("due", "<B>" + link + "x<%></B>");
        Page("tre", "la pagina");
        Page("quattro", MakeObjectTag(MakeObjectRef(immagine, 3)));
        Page("cinque", "fine " + link + "y<%>");
        Keyword("mare");
        Keyword("monti");
        ObjectStore.Page(1).Keywords[0] = 1;
        ObjectStore.Page(5).Keywords[0] = 0;
        ObjectStore.Page(5).Keywords[1] = 1;
    }
};

TEST_F(ObjectUsageTest, TagIsTheObjectsOwn) {
    // After the dollar sign come two hexadecimal digits for the kind and six for the index, padded
    // with zeros: kind 06 and index 0x1A2B give 06001A2B.
    EXPECT_EQ(UsageTag(testoHtml, 3), "<$00000003>");
    EXPECT_EQ(UsageTag(mappaClic, 0x1A2B), "<$06001A2B>");
}

TEST_F(ObjectUsageTest, PagesFoundByTagOrByKeywordSlot) {
    struct Case {
        uint8_t kind;
        int32_t index;
        Pages pages;
    } cases[] = {
        {testoHtml, 3, {0, 2, 5}}, {immagine, 3, {4}},    {keyword, 1, {1, 5}},
        {keyword, 0, {5}},         {internetLink, 3, {}},
    };
    for (const Case& c : cases) {
        Pages found;
        std::vector<int> progress;
        const Pages result = FindPagesUsing(c.kind, c.index,
                                            {nullptr, [&](int p) { progress.push_back(p); },
                                             [&](int32_t p) { found.push_back(p); }});
        EXPECT_EQ(result, c.pages) << int(c.kind) << ":" << c.index;
        EXPECT_EQ(found, c.pages);
        // Progress is reported after a page whether it matched or not, as a percentage rounded
        // down: of six pages, 1 gives 16, 2 give 33 and 5 give 83.
        EXPECT_EQ(progress, (std::vector<int>{16, 33, 50, 66, 83, 100}));
    }
}

TEST_F(ObjectUsageTest, StopEndsTheSearchBeforeTheNextPage) {
    int asked = 0;
    // The question comes before a page is read. The fourth answer is yes, so pages 0 to 2 have
    // been searched and page 5, which also has the link, is not reached.
    const Pages result =
        FindPagesUsing(testoHtml, 3, {[&] { return ++asked > 3; }, nullptr, nullptr});
    EXPECT_EQ(result, (Pages{0, 2}));
    EXPECT_EQ(asked, 4);
}

TEST_F(ObjectUsageTest, OnlyTheStoredTextCounts) {
    // The text after the first NUL is not the page's.
    ObjectStore.Page(1).SetStoredText(std::string("a\0", 2) + UsageTag(testoHtml, 3) + '\0');
    // A page without even a terminating NUL must be searched without trouble and count as having
    // no match.
    ObjectStore.Page(3).Text.clear();
    EXPECT_EQ(FindPagesUsing(testoHtml, 3, {}), (Pages{0, 2, 5}));
}

} // namespace
} // namespace tavo
