// Slot allocation, record reset and the document release of the object store.
#include "document/ObjectStore.h"
#include "document/DocumentHeader.h"
#include "document/EditorEngine.h"
#include "document/ImageCache.h"

#include "ScriptedMessageSink.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tavo {
namespace {

// Drives the global ObjectStore through a record's life: a slot is taken, marked used, reset and
// handed out again. A reset keeps the record in place and gives it back its free mark, which
// AllocObjectSlot looks for, keywords aside, before it appends; AppendObjectSlot adds at the end.
// The fixture empties the document before and after each test, since the store, the header and the
// image cache are globals. Later tests make allocations fail through a hook and follow
// ResetDocument as it clears the store, the header, the cache and the extraction folder.
class ObjectStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ObjectStore.AllocateArrays());
        ResetDocument();
    }
    void TearDown() override {
        // The hook goes first: a failure scripted by a test must not reach the reset below or the
        // next test.
        SetAllocationFailureHook(nullptr);
        ResetDocument();
    }
    int32_t UsedPage(const std::string& text = "x") {
        int32_t p = AllocObjectSlot(testoHtml);
        // A fresh page counts as free, so without status 0 the next AllocObjectSlot would return
        // this same slot.
        ObjectStore.Page(p).Status = 0;
        ObjectStore.Page(p).SetStoredText(text + std::string(2, '\0'));
        return p;
    }
};

TEST_F(ObjectStoreTest, FreePageIsReusedAndAppendGoesToTheEnd) {
    for (int i = 0; i < 5; ++i) ASSERT_EQ(UsedPage(), i);
    TPageRecord* page2 = &ObjectStore.Page(2);
    // Slot 2 becomes a gap among five pages; the next request fills it and leaves the count at 5,
    // while the append after it makes 6.
    ResetObjectRecord(testoHtml, ObjectStore.Page(2), 2);
    EXPECT_EQ(AllocObjectSlot(testoHtml), 2);
    EXPECT_EQ(&ObjectStore.Page(2), page2) << "records never move";
    EXPECT_EQ(ObjectStore.Count(testoHtml), 5);
    EXPECT_EQ(AppendObjectSlot(testoHtml), 5);
    EXPECT_EQ(ObjectStore.Count(testoHtml), 6);
}

TEST_F(ObjectStoreTest, FreeMarksOfEachKindAreFound) {
    struct Case {
        uint8_t kind;
        uint8_t used;
    } cases[] = {{internetLink, 0}, {zipLink, 0},   {genLink, 0},     {immagine, 0},
                 {mappaClic, 0},    {programma, 2}, {tabellaHtml, 2}, {mappaFrame, 2},
                 {formato, 1},      {inputStat, 1}, {inputDin, 1},    {bottoneCGI, 1},
                 {inizioForm, 1},   {multiMedia, 1}};
    for (const auto& c : cases) {
        for (int i = 0; i < 3; ++i) {
            int32_t s = AllocObjectSlot(c.kind);
            ASSERT_EQ(s, i) << int(c.kind);
            ObjectRecord& r = ObjectStore.Record(c.kind, s);
            // Mark it used through its own status field.
            Bytes b(r.ByteSize());
            r.Write(b.data());
            // Byte 4 of the written record holds the status or subtype in the kinds tested here,
            // so one patch serves them all. The used value differs: 0 for a link or picture, 2 for
            // a table, 1 for a form field.
            b[4] = c.used;
            r.Read(b.data());
        }
        ResetObjectRecord(c.kind, ObjectStore.Record(c.kind, 1), 1);
        EXPECT_EQ(AllocObjectSlot(c.kind), 1) << int(c.kind);
        EXPECT_EQ(ObjectStore.Count(c.kind), 3) << int(c.kind);
    }
}

TEST_F(ObjectStoreTest, KeywordsAreAlwaysAppended) {
    EXPECT_EQ(AllocObjectSlot(keyword), 0);
    EXPECT_EQ(AllocObjectSlot(keyword), 1);
    ResetObjectRecord(keyword, ObjectStore.Keyword(0), 0);
    // Slot 0 was reset, yet the next keyword goes to 2: a reset keyword leaves a gap that is not
    // filled.
    EXPECT_EQ(AllocObjectSlot(keyword), 2);
}

TEST_F(ObjectStoreTest, RtfPagePlaceholderOrAFreePage) {
    UsedPage();
    UsedPage();
    EXPECT_EQ(AllocObjectSlot(testoHtmlRtf), 2);
    const TPageRecord& p = ObjectStore.Page(2);
    EXPECT_EQ(std::string(p.Markup()).rfind("\n[<I>Pagina vuota</I> - Sar\xE0 sostituita", 0), 0u);
    EXPECT_EQ(p.Text.substr(p.Text.size() - 6), std::string("<BR>\0\0", 6));
    EXPECT_EQ(p.TextLength, int32_t(p.Text.size()));
    EXPECT_EQ(p.Status, 3);

    UsedPage(); // takes the free placeholder page 2
    UsedPage();
    ResetObjectRecord(testoHtml, ObjectStore.Page(3), 3);
    ObjectStore.Page(3).SetStoredText(std::string("keep\0\0", 6));
    // Page 3 is free, so it is taken before a new one is made; the placeholder text is written
    // just for the appended page.
    EXPECT_EQ(AllocObjectSlot(testoHtmlRtf), 3);
    EXPECT_STREQ(ObjectStore.Page(3).Markup(), "keep") << "a reused page keeps its text";
}

TEST_F(ObjectStoreTest, DeletingAPageResetsItsTablesAndFormsButNotOtherObjects) {
    for (int i = 0; i < 3; ++i) {
        int32_t t = AllocObjectSlot(tabellaHtml);
        ObjectStore.Table(t).Status = 2;
        ObjectStore.Table(t).Name.assign("tab");
    }
    // The multimedia object and the link are named by the page as well, but they must outlive it;
    // its tables and form elements are reset along with it.
    int32_t mm = AllocObjectSlot(multiMedia);
    ObjectStore.Multimedia(mm).Subtype = 1;
    int32_t button = AllocObjectSlot(bottoneCGI);
    ObjectStore.FormButton(button).Subtype = 1;
    ObjectStore.FormButton(button).TargetPage = 4;
    int32_t url = AllocObjectSlot(internetLink);
    ObjectStore.Url(url).Status = 0;

    // The scan has to get past tags that are not references, an index of 77 where three tables
    // exist, and a tag that ends after two digits.
    std::string text = "a" + MakeObjectTag(MakeObjectRef(tabellaHtml, 2)) + "b<TE>" +
                       MakeObjectTag(MakeObjectRef(multiMedia, 0)) +
                       MakeObjectTag(MakeObjectRef(bottoneCGI, 0)) +
                       MakeObjectTag(MakeObjectRef(internetLink, 0)) + "x<%>" +
                       MakeObjectTag(MakeObjectRef(tabellaHtml, 77)) + // not in the store
                       "<$08";                                         // cut short
    int32_t page = UsedPage(text);
    // The text has to be read for references before the reset replaces it with the empty page, or
    // the table and the button could not be found.
    ResetObjectRecord(testoHtml, ObjectStore.Page(page), page);

    EXPECT_EQ(ObjectStore.Table(2).Status, 0);
    EXPECT_EQ(ObjectStore.Table(2).Name.str(),
              std::string(DefaultObjectTitle) + std::string(48, '\0'));
    EXPECT_EQ(ObjectStore.Table(1).Status, 2);
    EXPECT_EQ(ObjectStore.Multimedia(0).Subtype, 1);
    EXPECT_EQ(ObjectStore.FormButton(0).Subtype, 0);
    EXPECT_EQ(ObjectStore.FormButton(0).TargetPage, -1);
    EXPECT_EQ(ObjectStore.Url(0).Status, 0);
    EXPECT_EQ(ObjectStore.Page(page).Text, std::string("\n<BR>\0\0", 7));
    EXPECT_EQ(ObjectStore.Page(page).Status, 3);
}

TEST_F(ObjectStoreTest, ReadOnlyTableSurvivesAReset) {
    int32_t t = AllocObjectSlot(tabellaHtml);
    TTableRecord& table = ObjectStore.Table(t);
    // Status 1 is the read-only mark: the reset returns with the record unchanged, down to its
    // written bytes.
    table.Status = 1;
    table.Rows = 7;
    table.CellColors = std::vector<int32_t>(7, -1);
    // Seven rows of one four-byte colour give 28 bytes.
    table.CellColorsSize = 28;
    Bytes before(TTableRecord::Size);
    table.Write(before.data());
    ResetObjectRecord(tabellaHtml, table, t);
    Bytes after(TTableRecord::Size);
    table.Write(after.data());
    EXPECT_EQ(before, after);
    EXPECT_TRUE(table.CellColors.has_value());
}

TEST_F(ObjectStoreTest, ResetFreesWhatARecordHolds) {
    struct Control : ObjectControl {
        bool* destroyed;
        explicit Control(bool* d) : destroyed(d) {}
        ~Control() override { *destroyed = true; }
    };
    bool destroyed = false;
    int32_t f = AllocObjectSlot(inputDin);
    auto& field = ObjectStore.DynamicField(f);
    field.Subtype = 3;
    field.SetBlockText("uno\r\ndue");
    // The record is the sole owner of the control, so the destructor runs, and sets the flag, as
    // soon as the reset lets go of it.
    field.Control = std::make_shared<Control>(&destroyed);
    field.Memory184 = 9;
    ResetObjectRecord(inputDin, field, f);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(field.Block.has_value());
    EXPECT_EQ(field.BlockSize, 0);
    EXPECT_EQ(field.Memory184, 0);
    EXPECT_EQ(field.Subtype, 0);

    int32_t tf = AllocObjectSlot(formato);
    auto& format = ObjectStore.TextFormat(tf);
    format.Status = 1;
    format.Name.assign("Titolo");
    format.SizeIndex = 5;
    format.Reserved67[0] = 9;
    ResetObjectRecord(formato, format, tf);
    EXPECT_EQ(format.Name.str(), std::string("[nessun formato]") + std::string(24, '\0'));
    EXPECT_EQ(format.SizeIndex, 2);
    EXPECT_EQ(format.Reserved67[0], 9) << "reserved bytes are not a reset's business";
}

TEST_F(ObjectStoreTest, KindsWithoutRecordsAndFullKindsRaise) {
    for (uint8_t k : {uint8_t(spazio2), uint8_t(spazio0), uint8_t(spazio8), uint8_t(tohUltimo)}) {
        EXPECT_THROW(AllocObjectSlot(k), ECreazioneTab) << int(k);
        EXPECT_THROW(CreateObjectRecord(k), ECreazioneTab) << int(k);
    }
    // Fills the kind to its limit; the next request must raise before the count goes past
    // MaxRecords.
    for (int i = 0; i < TObjectStore::MaxRecords; ++i) AppendObjectSlot(keyword);
    EXPECT_THROW(AllocObjectSlot(keyword), ECreazioneTab);
    EXPECT_EQ(ObjectStore.Count(keyword), TObjectStore::MaxRecords);
    try {
        AppendObjectSlot(keyword);
        FAIL();
    } catch (const ECreazioneTab& e) {
        EXPECT_STREQ(e.what(),
                     "Non c'\xE8 sufficiente memoria:\r\nchiudi qualche applicazione e\r\nriprova");
    }
}

TEST_F(ObjectStoreTest, AllocationFailuresLeaveTheStoreUnchanged) {
    AllocObjectSlot(testoHtml);
    // Just the record allocation fails here. The count must stay at 1, or it would cover a slot
    // with no record.
    SetAllocationFailureHook([](StoreAllocation what) { return what == StoreAllocation::Record; });
    EXPECT_THROW(AppendObjectSlot(testoHtml), ECreazioneTab);
    EXPECT_EQ(ObjectStore.Count(testoHtml), 1);

    // With the arrays gone and their allocation failing, the store reports false and a slot
    // request raises the same exception as a failed record.
    ObjectStore.FreeArrays();
    SetAllocationFailureHook([](StoreAllocation what) { return what == StoreAllocation::Arrays; });
    EXPECT_FALSE(ObjectStore.AllocateArrays());
    EXPECT_FALSE(ObjectStore.HasArrays());
    EXPECT_THROW(AllocObjectSlot(testoHtml), ECreazioneTab);
    SetAllocationFailureHook(nullptr);
    EXPECT_TRUE(ObjectStore.AllocateArrays());
}

TEST_F(ObjectStoreTest, ResetDocumentEmptiesStoreHeaderAndExtractionFolderAndStopsPainting) {
    // Writes down the calls in order, so that the view is seen to be released first, then the
    // header announced with its default font, then the format list cleared.
    struct Host : DocumentHost {
        std::vector<std::string> calls;
        void ReleasePageView() override { calls.push_back("view"); }
        void DocumentHeaderReset(const TDocumentHeader& h) override {
            calls.push_back("header " + h.ProportionalFace.str());
        }
        void ClearFormatList() override { calls.push_back("formats"); }
    } host;
    struct Picture : LoadedPicture {
        int Width() const override { return 1; }
        int Height() const override { return 1; }
    };
    test::TempDir dir;
    auto folder = dir / "1A2B";
    std::filesystem::create_directory(folder);
    std::ofstream(folder / "file.zip") << "x";
    ExtractionFolder = folder.string();

    UsedPage();
    int32_t img = AllocObjectSlot(immagine);
    ObjectStore.Image(img).Picture = std::make_shared<Picture>();
    ImageCache.push_back(MakeObjectRef(immagine, img));
    AllocObjectSlot(formato);
    DocHeader.Title.assign("Storia");
    DocHeader.SaveCounter = 4;
    NextEditorId = 7;
    PaintEnabled = 1;

    test::ScriptedMessageSink sink;
    SetDocumentHost(&host);
    ResetDocument();
    // The host lives on this test's stack and TearDown resets the document once more, so the
    // pointer must be taken back here.
    SetDocumentHost(nullptr);

    for (int k = 0; k < ObjectKindCount; ++k) EXPECT_EQ(ObjectStore.Count(uint8_t(k)), 0) << k;
    EXPECT_TRUE(ObjectStore.HasArrays());
    EXPECT_TRUE(ImageCache.empty());
    EXPECT_EQ(DocHeader.Title.str(), "Senza titolo");
    EXPECT_EQ(DocHeader.SaveCounter, 0);
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(ExtractionFolder.empty());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"view", "header Times New Roman", "formats"}));
    EXPECT_EQ(NextEditorId, 0);
    EXPECT_EQ(PaintEnabled, 0) << "nothing paints until a page is placed again";
    EXPECT_TRUE(sink.shown.empty()) << "a clean release shows nothing";
}

} // namespace
} // namespace tavo
