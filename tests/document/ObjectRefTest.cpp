// Object references in memory and as tags in page text; the name look-up.
#include "document/ObjectRef.h"
#include "document/ObjectStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace tavo {
namespace {

// Checks the 32-bit object reference, with the kind in the top byte and the index in the low 24
// bits, and its text forms: eight hexadecimal digits, and the tag that wraps them for page text.
// The copy and count helpers for text up to a stop character are run on the same inputs so that
// their results agree. The name tests fill the global ObjectStore, emptied around each one,
// because FindObjectByName answers from the records there and also rewrites the name it is given.
TEST(ObjectRef, EncodeWritesEightUpperCaseDigitsAndNothingElse) {
    char buf[10];
    // The '#' fill makes a stray write visible: a terminator after the eight digits would replace
    // the first of the two trailing marks.
    std::memset(buf, '#', sizeof buf);
    EncodeObjectRef(buf, MakeObjectRef(immagine, 0));
    EXPECT_EQ(std::string(buf, 10), "05000000##");
    EncodeObjectRef(buf, MakeObjectRef(multiMedia, 0xABCDEF));
    EXPECT_EQ(std::string(buf, 8), "18ABCDEF");
    EXPECT_EQ(MakeObjectTag(MakeObjectRef(tabellaHtml, 10)), "<$0800000A>");
    EXPECT_EQ(MakeObjectTag(0).size(), ObjectTagLength);
}

TEST(ObjectRef, DecodeTakesEitherCaseWithOrWithoutDollar) {
    struct Case {
        const char* text;
        int32_t index;
        uint8_t kind;
        uint32_t value;
    } cases[] = {
        {"$0800000A>", 10, 8, 0x0800000A},
        {"0800000a", 10, 8, 0x0800000A},
        {"$18FFFFFF", 0xFFFFFF, 24, 0x18FFFFFF},
        {"$00000000>rest", 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Neither start value occurs in the table, so a decode that left an output alone would
        // fail, even in the all-zero case.
        int32_t index = -5;
        uint8_t kind = 99;
        EXPECT_EQ(DecodeObjectRef(c.text, index, kind), c.value) << c.text;
        EXPECT_EQ(index, c.index) << c.text;
        EXPECT_EQ(kind, c.kind) << c.text;
    }
}

TEST(ObjectRef, CopyToCharUpperAndCountToChar) {
    struct Case {
        const char* source;
        char stop;
        const char* copied;
    } cases[] = {
        {"font size=3>rest", '>', "FONT SIZE=3>"},
        {"abc", '>', "ABC"},
        {">x", '>', ">"},
        {"b", '>', "B"},
        {"", '>', ""},
    };
    for (const auto& c : cases) {
        char dest[32];
        std::memset(dest, '#', sizeof dest);
        // The count includes the stop character when one is found: "b" and ">x" both give 1, the
        // empty source 0.
        int n = CopyToCharUpper(c.source, dest, c.stop);
        EXPECT_EQ(std::string(dest, n), c.copied) << c.source;
        EXPECT_EQ(dest[n], '#') << "no terminator is written";
        EXPECT_EQ(CountToChar(c.source, c.stop), n) << c.source;
    }
}

TEST(ObjectRef, CopyToCharUpperKeepsToTheDestinationCapacity) {
    char dest[5];
    std::memset(dest, '#', sizeof dest);
    // The result is the length the source needs, 12 with the '>', while just four characters are
    // stored, so a result above the capacity tells of a cut.
    EXPECT_EQ(CopyToCharUpper("font size=3>", dest, '>', 4), 12);
    EXPECT_EQ(std::string(dest, 5), "FONT#");
}

class FindObjectByNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ObjectStore.AllocateArrays());
        ResetDocument();
    }
    void TearDown() override { ResetDocument(); }
};

TEST_F(FindObjectByNameTest, CleansTheNameAndReplacesATakenOne) {
    for (int i = 0; i < 7; ++i) AppendObjectSlot(testoHtml);
    ObjectStore.Page(3).Title.assign("A-B-");

    std::string name = "A<B>";
    // Cleaning comes before the search: "A<B>" becomes "A-B-", the title of page 3. The taken name
    // is then replaced by one built from kind 0 and the record count 7.
    EXPECT_EQ(FindObjectByName(name, 75, testoHtml), 3);
    EXPECT_EQ(name, "Oggetto 0:7");

    name = "x$y&z";
    EXPECT_EQ(FindObjectByName(name, 75, testoHtml), -1);
    EXPECT_EQ(name, "x-y-z");

    name = "A-B-";
    EXPECT_EQ(FindObjectByName(name, 5, testoHtml), 3);
    EXPECT_EQ(name, "Ogget") << "the default name is cut to the room given";
}

// Three tables named "T", the second deleted: the record count stays 3, so a
// name built from it alone would be handed out twice.
TEST_F(FindObjectByNameTest, TheDefaultNameIsOneNoObjectOfTheKindHas) {
    auto newTable = [] {
        TTableRecord& t = ObjectStore.Table(AllocObjectSlot(tabellaHtml));
        t.Status = 2;
        return std::ref(t);
    };
    for (int i = 0; i < 3; ++i) newTable().get().Name.assign("T");
    // Records 0 and 2 keep the name "T"; record 1 is free but still counted.
    ResetObjectRecord(tabellaHtml, ObjectStore.Table(1), 1);

    std::string name = "T";
    EXPECT_EQ(FindObjectByName(name, 75, tabellaHtml), 0);
    EXPECT_EQ(name, "Oggetto 8:3");
    TTableRecord& reused = newTable();
    ASSERT_EQ(&reused, &ObjectStore.Table(1)); // the freed record takes it
    reused.Name.assign(name);

    name = "T";
    // The count is still 3 and "Oggetto 8:3" is now in use, so the number goes up until a free
    // name turns up, here with 4.
    EXPECT_EQ(FindObjectByName(name, 75, tabellaHtml), 0);
    EXPECT_EQ(name, "Oggetto 8:4");
    ObjectStore.Table(0).Name.assign("Oggetto 8:4");
    name = "T";
    EXPECT_EQ(FindObjectByName(name, 75, tabellaHtml), 2);
    EXPECT_EQ(name, "Oggetto 8:5");
}

TEST_F(FindObjectByNameTest, ComparesEachKindsNameFieldCaseSensitively) {
    int32_t k = AllocObjectSlot(keyword);
    ObjectStore.Keyword(k).Keyword.assign("Storia");
    int32_t f = AllocObjectSlot(formato);
    ObjectStore.TextFormat(f).Name.assign("Titolo");
    int32_t m = AllocObjectSlot(mappaClic);
    ObjectStore.ImageMap(m).Alias.assign("Mappa");

    std::string name = "storia";
    EXPECT_EQ(FindObjectByName(name, 79, keyword), -1);
    name = "Storia";
    EXPECT_EQ(FindObjectByName(name, 79, keyword), k);
    EXPECT_EQ(name, "Oggetto 4:1");
    PString<40> format("Titolo");
    EXPECT_EQ(FindObjectByName(format, formato), f);
    EXPECT_EQ(format.str(), "Oggetto 19:1");
    name = "Mappa";
    EXPECT_EQ(FindObjectByName(name, 75, mappaClic), m);
    // A free record takes part: its padded default title is a name like any other.
    AppendObjectSlot(testoHtml);
    // The stored title is compared whole, padding included, so the name needs the 48 NUL
    // characters too.
    name = std::string(DefaultObjectTitle) + std::string(48, '\0');
    EXPECT_EQ(FindObjectByName(name, 75, testoHtml), 0);

    int32_t s = AllocObjectSlot(inputStat);
    ObjectStore.FormField(s).Name.assign("campo");
    name = "campo";
    EXPECT_EQ(FindObjectByName(name, 79, inputStat), -1) << "form fields have no name to compare";
}

} // namespace
} // namespace tavo
