// The hypertext's properties between the dialog and the document header's bytes.
#include "app/logic/HypertextProperties.h"

#include "document/Bytes.h"
#include "document/ObjectStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavo {
namespace {

// Carries the hypertext's properties from a document header to the dialog's form and back.
// PresetHypertextProperties fills the form from a header and from the page titles in the global
// ObjectStore; ApplyHypertextProperties puts the edited form into a header, whose written bytes
// are compared at fixed offsets. The store is shared, so the fixture resets it around a test and
// appends three titled pages, which makes 0 to 2 the valid page indices.
class HypertextPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ObjectStore.AllocateArrays());
        ResetDocument();
        for (const char* title : {"Copertina", "Indice", "Capitolo"}) {
            int32_t p = AppendObjectSlot(testoHtml);
            ObjectStore.Page(p).Status = 0;
            ObjectStore.Page(p).Title.assign(title);
        }
    }
    void TearDown() override { ResetDocument(); }

    std::vector<uint8_t> Bytes(const TDocumentHeader& h) {
        std::vector<uint8_t> b(TDocumentHeader::Size);
        h.Write(b.data());
        return b;
    }
};

TEST_F(HypertextPropertiesTest, ShownFromTheHeaderAndThePages) {
    TDocumentHeader h;
    h.Title.assign("Storia");
    h.IndexPage = 1;
    h.CoverPage = 0;
    h.SaveCounter = 41;
    h.HideCoverButton = 1;
    h.ShowSearchButton = 0;
    // An authors field full to its end: its last byte ends the text.
    h.Authors.fill('a');
    // The call changes the header as well as reading it: the authors field, filled with 'a' to its
    // last byte, comes back ending in NUL, and the form gets one character fewer than the field's
    // size.
    HypertextPropertiesForm f = PresetHypertextProperties(h);
    EXPECT_EQ(h.Authors.back(), '\0');
    EXPECT_EQ(f.Authors, std::string(TDocumentHeader::AuthorsSize - 1, 'a'));
    EXPECT_EQ(f.PageTitles, (std::vector<std::string>{"Copertina", "Indice", "Capitolo"}));
    EXPECT_EQ(f.Title, "Storia");
    EXPECT_EQ(f.IndexPage, 1);
    EXPECT_EQ(f.CoverPage, 0);
    EXPECT_EQ(f.SaveCounter, 41);
    EXPECT_FALSE(f.CoverButton);
    EXPECT_FALSE(f.SearchButton);
    EXPECT_TRUE(f.IndexButton);
    EXPECT_EQ(f.ProportionalFace, "Times New Roman");
    EXPECT_EQ(f.FixedFace, "Courier New");

    h.IndexPage = 3; // no such page: nothing selected
    EXPECT_EQ(PresetHypertextProperties(h).IndexPage, -1);
}

TEST_F(HypertextPropertiesTest, StoredAtTheHeadersOffsets) {
    TDocumentHeader h;
    HypertextPropertiesForm f = PresetHypertextProperties(h);
    f.Title = "Rivoluzioni";
    // Longer than the field: 1534 characters are kept, and a NUL follows them at offset 84 + 1534
    // = 1618.
    f.Authors = std::string(2000, 'x');
    f.SaveCounter = 9;
    f.IndexPage = 1;
    f.CoverPage = 2;
    f.ReadOnly = true;
    f.NoReaderButtons = true;
    f.IndexButton = false;
    f.SearchButton = true;
    f.HelpButton = false;
    f.CoverButton = false;
    f.ProportionalFace = "Liberation Sans";
    f.FixedFace = std::string(45, 'M');
    ApplyHypertextProperties(f, h);

    std::vector<uint8_t> b = Bytes(h);
    // The title is stored as a length byte followed by its characters: 11 at offset 4, then
    // "Rivoluzioni" in bytes 5 to 15.
    EXPECT_EQ(b[4], 11);
    EXPECT_EQ(std::string(b.begin() + 5, b.begin() + 16), "Rivoluzioni");
    EXPECT_EQ(std::string(b.begin() + 84, b.begin() + 84 + 1534), std::string(1534, 'x'));
    EXPECT_EQ(b[84 + 1534], 0);
    EXPECT_EQ(b[1623], 1);
    EXPECT_EQ(GetI32(b.data(), 1624), 1);
    EXPECT_EQ(GetI32(b.data(), 1628), 2);
    EXPECT_EQ(GetI32(b.data(), 1632), 9);
    EXPECT_EQ(b[1636], 0);
    EXPECT_EQ(b[1637], 1);
    EXPECT_EQ(b[1638], 0);
    EXPECT_EQ(b[1639], 1); // cover button unticked: hidden
    EXPECT_EQ(b[1641], 1);
    // Of the 45 characters typed 39 are kept, filling bytes 1643 to 1681, so the next face's
    // length byte stands directly behind them at 1682.
    EXPECT_EQ(b[1642], 39);
    EXPECT_EQ(std::string(b.begin() + 1643, b.begin() + 1682), std::string(39, 'M'));
    EXPECT_EQ(b[1682], 15);
    EXPECT_EQ(std::string(b.begin() + 1683, b.begin() + 1698), "Liberation Sans");
}

TEST_F(HypertextPropertiesTest, AListWithNothingSelectedKeepsItsPage) {
    TDocumentHeader h;
    h.IndexPage = 2;
    h.CoverPage = 1;
    HypertextPropertiesForm f = PresetHypertextProperties(h);
    // -1 means a list without a selection, not a page number, so it must not reach the header.
    f.IndexPage = -1;
    ApplyHypertextProperties(f, h);
    EXPECT_EQ(h.IndexPage, 2);
    EXPECT_EQ(h.CoverPage, 1);
}

} // namespace
} // namespace tavo
