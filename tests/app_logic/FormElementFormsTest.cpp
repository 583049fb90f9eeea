// The static and dynamic form-element dialogs: each type's fields at their offsets in
// the record, the option grids, and the stored values read back.
#include "app/logic/FormElementForms.h"

#include "app/logic/ElementNames.h"

#include "StoreFixture.h"

#include <functional>
#include <map>

namespace tavo {
namespace {

using test::StoreFixture;
using Offsets = std::map<size_t, int>;

// Fills the dialogs' form structures, commits them to ObjectStore and checks the records that
// result: bytes and strings at fixed offsets, and the text block kept beside them. A commit given
// index -1 takes a new slot and writes its number back through the argument; an index already set
// has its record rewritten. The load functions turn a record into a form again, and storing that
// form must not alter the block. Option rows travel as one text with a line per cell and three
// cells per row, while the record holds the row count.
class FormElementFormsTest : public StoreFixture {
protected:
    // A record without a block gives a marker, so that a missing block cannot pass for an empty
    // one.
    static std::string Block(const TBlockElementHead& r) {
        return r.Block ? *r.Block : std::string("(none)");
    }
    // Compares just the offsets listed, so a byte the case leaves out may hold anything. The
    // vector is indexed unchecked: an offset must lie inside the record.
    static void ExpectBytes(const std::vector<uint8_t>& bytes, const Offsets& expected,
                            const std::string& what) {
        for (const auto& [offset, value] : expected)
            EXPECT_EQ(bytes[offset], value) << what << " @" << offset;
    }
};

TEST_F(FormElementFormsTest, EachStaticTypeWritesItsFieldsAtTheirOffsets) {
    struct Case {
        int type;
        std::function<void(StaticElementForm&)> fill;
        // The string expected at offset 97. When it is empty the comparison is skipped, so such a
        // case says nothing about what is stored there.
        std::string value97;
        // Byte 4 is the type, 180 the show flag, 181 the checked state and 182 multiple choice.
        // Bytes 177 to 179 change with the type: 179 is the width of an edit but the visible rows
        // of a list, and 178 is the rows of a text box but the option count of a list or combo.
        Offsets bytes;
        // Blocks end with a zero byte that counts in their size, so the expected strings are built
        // with an explicit length; without it the string would stop before that zero.
        std::string block;
    } cases[] = {
        {1,
         [](auto& f) {
             // Double quotes are dropped from the value, the other characters stay.
             f.edits[0] = {"Mario \"Rossi\"", 30, false};
         },
         "Mario Rossi",
         {{4, 1}, {179, 30}, {180, 0}},
         "(none)"},
        {2,
         [](auto& f) { f.edits[1].width = std::nullopt; },
         "eventuale contenuto iniziale",
         {{4, 2}, {179, 20}, {180, 1}},
         "(none)"},
        {3,
         [](auto& f) {
             f.edits[2] = {"c:\\dati.txt", 12, true};
         },
         "c:\\dati.txt",
         {{4, 3}, {179, 12}, {180, 1}},
         "(none)"},
        {4,
         [](auto& f) {
             // Columns left empty become 40. The text keeps its CR LF, giving 4 + 2 + 4 characters
             // and the zero: 11 bytes.
             f.memoColumns = std::nullopt, f.memoRows = 5, f.memoShow = false,
             f.memoText = "riga\r\nriga";
         },
         "",
         {{4, 4}, {177, 40}, {178, 5}, {180, 0}},
         std::string("riga\r\nriga\0", 11)},
        {5, [](auto& f) { f.hiddenValue = "segreto"; }, "segreto", {{4, 5}, {180, 1}}, "(none)"},
        {6,
         [](auto& f) {
             // The byte above ASCII is dropped and only the "s" is stored.
             f.radioValue = "s\xEC";
             f.radioChecked = true;
         },
         "s",
         {{4, 6}, {180, 1}, {181, 1}},
         "(none)"},
        {7, [](auto& f) { f.checkChecked = false; }, "on", {{4, 7}, {180, 1}, {181, 0}}, "(none)"},
        {8,
         [](auto& f) {
             // Three rows give 10 + 11 + 9 bytes, since an empty third cell still takes its line
             // end; the closing zero makes 31.
             f.listMultiple = true, f.listRows = 4,
             f.listOptions = {{"Roma", "rm", "X"}, {"Milano", "mi", ""}, {"Pisa", "pi", ""}};
         },
         "",
         {{4, 8}, {178, 3}, {179, 4}, {182, 1}},
         std::string("Roma\nrm\nX\nMilano\nmi\n\nPisa\npi\n\n\0", 31)},
        {9,
         [](auto& f) {
             // Multiple choice is a setting of the list, so a combo stores 0 at 182 even with the
             // flag set in the form.
             f.listMultiple = true, f.comboOptions = {{"a", "1", "x"}};
         },
         "",
         {{4, 9}, {178, 1}, {182, 0}},
         std::string("a\n1\nx\n\0", 7)},
        {10,
         [](auto& f) { f.comment = "vedi <b>qui</b>"; },
         "",
         {{4, 10}},
         std::string("vedi -b-qui-/b-\0", 16)},
        {11,
         [](auto& f) { f.html = "<hr size=3>"; },
         "",
         {{4, 11}},
         std::string("<hr size=3>\0", 12)},
        {12,
         [](auto& f) { f.program = "/usr/bin/conta -v"; },
         "",
         {{4, 12}},
         std::string("/usr/bin/conta -v\0", 18)},
    };
    for (const Case& c : cases) {
        StaticElementForm f;
        f.type = c.type;
        f.name = "campo";
        c.fill(f);
        int32_t index = -1;
        OptionBlock kept;
        const ObjectRef ref = CommitStaticElement(index, f, kept);
        EXPECT_EQ(ref, MakeObjectRef(inputStat, uint32_t(index)));
        const TFormFieldRecord& r = ObjectStore.FormField(index);
        const std::vector<uint8_t> bytes = Bytes(r);
        const std::string what = "type " + std::to_string(c.type);
        EXPECT_EQ(StringAt(bytes, 17), "campo") << what;
        if (!c.value97.empty()) {
            EXPECT_EQ(StringAt(bytes, 97), c.value97) << what;
        }
        ExpectBytes(bytes, c.bytes, what);
        EXPECT_EQ(Block(r), c.block) << what;
        // The size stored in the record must follow the block, closing zero included, and be 0
        // where there is none.
        EXPECT_EQ(r.BlockSize, r.Block ? int32_t(r.Block->size()) : 0) << what;
        EXPECT_FALSE(kept.cut);
    }
}

TEST_F(FormElementFormsTest, StaticElementReadsBackWhatItStored) {
    // Every type's page shows its stored values again, the others their defaults.
    StaticElementForm f;
    f.type = 3;
    f.name = "allegato";
    // Types 1 to 3 share the edits array, each at its type less one, so type 3 uses edits[2].
    f.edits[2] = {"nome.txt", 33, false};
    int32_t index = -1;
    OptionBlock kept;
    CommitStaticElement(index, f, kept);
    const StaticElementForm back = LoadStaticElement(ObjectStore.FormField(index));
    EXPECT_EQ(back.type, 3);
    EXPECT_EQ(back.name, "allegato");
    EXPECT_EQ(back.edits[2].value, "nome.txt");
    EXPECT_EQ(back.edits[2].width, 33);
    EXPECT_FALSE(back.edits[2].show);
    // The record is of type 3, so the page of type 1 shows its default text and not "nome.txt".
    EXPECT_EQ(back.edits[0].value, "eventuale contenuto iniziale");

    // Options written with CR LF line ends (or a stray CR more) come back without the
    // CRs, and the block they are stored as reads back the same at the next OK.
    TFormFieldRecord& list = ObjectStore.FormField(AllocObjectSlot(inputStat));
    list.Subtype = 9;
    // The row count comes from the record and not from the block, so it has to agree with the six
    // lines set below: two rows of three cells.
    list.Rows() = 2;
    list.SetBlockText("Roma\r\nrm\r\nX\r\nMilano\r\r\nmi\r\n\r\n");
    const StaticElementForm combo = LoadStaticElement(list);
    EXPECT_EQ(combo.comboOptions,
              (std::vector<OptionRow>{{"Roma", "rm", "X"}, {"Milano", "mi", ""}}));
    StoreStaticElement(combo, list);
    const std::string stored = Block(list);
    // 10 bytes for the first row, 11 for the second and the zero make 22; both CRs after "Milano"
    // are gone.
    EXPECT_EQ(stored, std::string("Roma\nrm\nX\nMilano\nmi\n\n\0", 22));
    StoreStaticElement(LoadStaticElement(list), list);
    EXPECT_EQ(Block(list), stored);
}

// The show flag governs display only. Loading must bring the text back even when the flag is 0, or
// pressing OK on an untouched dialog would erase it.
TEST_F(FormElementFormsTest, TextBoxKeepsItsStoredTextWhenItIsNotShown) {
    TFormFieldRecord& r = ObjectStore.FormField(AllocObjectSlot(inputStat));
    r.Subtype = 4;
    r.ShowValue() = 0;
    r.Columns() = 50;
    r.Rows() = 6;
    r.SetBlockText("testo memorizzato");
    const StaticElementForm f = LoadStaticElement(r);
    EXPECT_EQ(f.memoText, "testo memorizzato");
    StoreStaticElement(f, r);
    EXPECT_EQ(Block(r), std::string("testo memorizzato\0", 18));
    EXPECT_EQ(r.ShowValue(), 0);
}

TEST_F(FormElementFormsTest, OptionsThatDoNotFitAreLeftOutWholeAndCounted) {
    // 40 rows of 1,000 characters: 32 fit under the block's size, the 33rd does not.
    const std::string text(994, 't');
    // Each row takes 994 + 2 + 1 characters and three line ends, exactly 1,000 bytes.
    std::vector<OptionRow> rows(40, OptionRow{text, "id", "x"});
    rows[33] = {"", "", ""}; // small enough to fit, but after one that did not
    // Cutting stops at the first row that does not fit, so the options kept are an unbroken run
    // from the start. The empty row at index 33 would need just 3 bytes, yet it is left out too.
    const OptionBlock b = OptionRowsToBlock(rows);
    EXPECT_TRUE(b.cut);
    EXPECT_EQ(b.options, 32);
    EXPECT_EQ(b.text.size(), 32u * 1000);
    // The vector's size decides how many rows are read, so the caller sizes it from the count
    // first.
    std::vector<OptionRow> back(b.options);
    FillOptionRows(b.text, back);
    EXPECT_EQ(back, std::vector<OptionRow>(32, OptionRow{text, "id", "x"}));

    StaticElementForm f;
    f.type = 8;
    f.listOptions = rows;
    int32_t index = -1;
    OptionBlock kept;
    CommitStaticElement(index, f, kept);
    // The commit reports the cut through this argument; the record's row count must be the reduced
    // 32 and not the 40 typed, or a reader would look for rows the block lacks.
    EXPECT_EQ(kept.options, 32);
    EXPECT_EQ(ObjectStore.FormField(index).Rows(), 32);
    // 32 rows of 1,000 bytes and the closing zero, which the text of OptionRowsToBlock does not
    // include.
    EXPECT_EQ(ObjectStore.FormField(index).BlockSize, 32001);
    EXPECT_EQ(OptionsCutMessage(32),
              "Le opzioni superano la dimensione massima di un elemento: sono state "
              "memorizzate solo le prime 32.");

    // A block that ends early leaves the remaining cells as they were.
    std::vector<OptionRow> partial(2, OptionRow{"-", "-", "-"});
    // Two lines fill the first two cells of the first row; its third cell and the whole second row
    // keep their dashes.
    FillOptionRows("uno\nu\n", partial);
    EXPECT_EQ(partial, (std::vector<OptionRow>{{"uno", "u", "-"}, {"-", "-", "-"}}));
}

TEST_F(FormElementFormsTest, EachDynamicTypeWritesItsFieldsAtTheirOffsets) {
    struct Case {
        int type;
        std::function<void(DynamicElementForm&)> fill;
        // Compared even when empty, unlike the second string: types 8, 10, 11 and 12 must store no
        // name.
        std::string name;
        // Expected at offset 97 and skipped when empty. For type 4 the typed "pagid2" is stored as
        // "_agid2", so the reserved prefix is altered in values as well as in names.
        std::string second;
        Offsets bytes;
    } cases[] = {
        {1, [](auto& f) { f.editWidth = 33; }, "idcasella", "", {{4, 1}, {179, 33}}},
        {1, [](auto& f) { f.editWidth = std::nullopt; }, "idcasella", "", {{179, 20}}},
        {2,
         [](auto& f) { f.memoRows = std::nullopt, f.memoColumns = std::nullopt; },
         "idboxtesto",
         "",
         {{4, 2}, {177, 40}, {178, 10}}},
        {3, [](auto&) {}, "idhidden", "", {{4, 3}}},
        {4, [](auto& f) { f.radioValue = "pagid2"; }, "idradiosingolo", "_agid2", {{4, 4}}},
        {5, [](auto&) {}, "idchecksingolo", "on", {{4, 5}}},
        {6,
         [](auto& f) { f.listRows = std::nullopt, f.listMultiple = true; },
         "idlista",
         "",
         {{4, 6}, {179, 10}, {182, 1}}},
        {7, [](auto&) {}, "idcombo", "", {{4, 7}, {182, 0}}},
        {8, [](auto& f) { f.tableColumns = 5; }, "", "", {{4, 8}, {177, 5}}},
        {9, [](auto&) {}, "islistaradio", "", {{4, 9}}},
        {10, [](auto&) {}, "", "", {{4, 10}}},
        {11,
         [](auto& f) { f.lineSpacing = 3, f.remarkLines = std::nullopt; },
         "",
         "",
         {{4, 11}, {448, 3}, {449, 0}}},
        {12, [](auto&) {}, "", "", {{4, 12}}},
    };
    for (const Case& c : cases) {
        DynamicElementForm f;
        f.type = c.type;
        // File and address are set for all types and must reach offsets 320 and 192 whichever type
        // is chosen.
        f.file = "/srv/dati/lista.txt";
        f.httpAddress = "http://host/lista.txt";
        c.fill(f);
        int32_t index = -1;
        CommitDynamicElement(index, f);
        TDynamicFieldRecord& r = ObjectStore.DynamicField(index);
        const std::vector<uint8_t> bytes = Bytes(r);
        const std::string what = "type " + std::to_string(c.type);
        EXPECT_EQ(StringAt(bytes, 17), c.name) << what;
        if (!c.second.empty()) {
            EXPECT_EQ(StringAt(bytes, 97), c.second) << what;
        }
        ExpectBytes(bytes, c.bytes, what);
        EXPECT_EQ(bytes[183], 0) << what;
        EXPECT_EQ(StringAt(bytes, 320), "/srv/dati/lista.txt") << what;
        EXPECT_EQ(StringAt(bytes, 192), "http://host/lista.txt") << what;
        // With no query typed there must be no block at all, not one holding a lone zero.
        EXPECT_FALSE(r.Block.has_value()) << what;
        ResetObjectRecord(inputDin, r, index);
    }
}

TEST_F(FormElementFormsTest, DynamicElementKeepsItsQueryServerAndDatabase) {
    DynamicElementForm f;
    f.type = 6;
    f.listMultiple = true;
    f.fillMode = 1;
    f.server = "db.example.org";
    f.database = "catalogo";
    // The double quotes must survive here, though values and names lose them: in a query they
    // enclose the name of a form variable.
    f.query = "SELECT nome FROM t WHERE id=\"codice\"";
    int32_t index = -1;
    CommitDynamicElement(index, f);
    const TDynamicFieldRecord& r = ObjectStore.DynamicField(index);
    EXPECT_EQ(r.FillMode, 1);
    // The server is kept in QueryWord2 and the database in Source.
    EXPECT_EQ(r.QueryWord2.str(), "db.example.org");
    EXPECT_EQ(r.Source.str(), "catalogo");
    EXPECT_EQ(*r.Block, f.query + '\0');

    DynamicElementForm back = LoadDynamicElement(r);
    EXPECT_EQ(std::tie(back.type, back.fillMode, back.server, back.database, back.query,
                       back.listMultiple),
              std::tie(f.type, f.fillMode, f.server, f.database, f.query, f.listMultiple));
    // Edited again and stored, nothing of it changes.
    int32_t again = index;
    // The index is already set, so the commit must write over that record and leave the index
    // alone.
    CommitDynamicElement(again, back);
    EXPECT_EQ(again, index);
    EXPECT_EQ(Bytes(ObjectStore.DynamicField(index)), Bytes(r));
    EXPECT_EQ(*ObjectStore.DynamicField(index).Block, f.query + '\0');
}

TEST_F(FormElementFormsTest, OkDropsTheElementsControlSoThePageMakesItAgain) {
    // An empty subclass is enough, as the test only needs a control pointer that is not null.
    class Control : public ObjectControl {};
    int32_t s = AllocObjectSlot(inputStat), d = AllocObjectSlot(inputDin);
    ObjectStore.FormField(s).Control = std::make_shared<Control>();
    ObjectStore.DynamicField(d).Control = std::make_shared<Control>();
    OptionBlock kept;
    // Even a form with nothing but defaults must clear the pointer, since a control left in place
    // would still show the element as it was before.
    CommitStaticElement(s, StaticElementForm{}, kept);
    CommitDynamicElement(d, DynamicElementForm{});
    EXPECT_EQ(ObjectStore.FormField(s).Control, nullptr);
    EXPECT_EQ(ObjectStore.DynamicField(d).Control, nullptr);
}

// A button named "pagid" and a number calls that page, so a field may not begin that way. Only the
// first letter is replaced, and only for the lower-case prefix at the very start: "Pagid3" and
// "xpagid3" pass unchanged. Ampersands, angle brackets, double quotes and the byte above ASCII are
// dropped.
TEST_F(FormElementFormsTest, IdentifiersBeginningPagidAreReservedForButtons) {
    struct Case {
        const char* typed;
        const char* kept;
    } cases[] = {{"pagid3", "_agid3"},   {"pagid", "_agid"},      {"Pagid3", "Pagid3"},
                 {"xpagid3", "xpagid3"}, {"a&b<c>\"d\"", "abcd"}, {"caff\xE8", "caff"}};
    for (const Case& c : cases) EXPECT_EQ(FieldIdentifier(c.typed), c.kept) << c.typed;

    StaticElementForm f;
    f.name = "pagid3";
    int32_t index = -1;
    OptionBlock kept;
    CommitStaticElement(index, f, kept);
    EXPECT_EQ(ObjectStore.FormField(index).Name.str(), "_agid3");
}

} // namespace
} // namespace tavo
