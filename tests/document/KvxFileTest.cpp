// The document file: exact bytes, round trips, old and newer versions, damaged files.
#include "document/KvxFile.h"
#include "document/CommonServices.h"
#include "document/DocumentHeader.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"

#include "ScriptedMessageSink.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace tavo {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty result, not an error, so callers that index into the
// bytes assert the size first.
Bytes ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}
void WriteFile(const fs::path& p, const Bytes& b) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}
// Streaming a std::string writes its full length, embedded NULs included, and binary mode keeps
// each "\r\n" as it is.
void WriteFile(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
std::string FileBytesOf(const fs::path& p) {
    Bytes b = ReadFile(p);
    return std::string(b.begin(), b.end());
}

// Turns each callback into one line of text, so a test can compare which notices came, in what
// order and with which file name. The byte passed to DocumentLoaded is not recorded.
struct RecordingHost : DocumentFileHost {
    std::vector<std::string> calls;
    void DocumentSaved(const std::string& f) override { calls.push_back("saved " + f); }
    void DocumentLoaded(int32_t cover, uint8_t, const std::string& f) override {
        calls.push_back("loaded " + std::to_string(cover) + " " + f);
    }
    void DocumentConverted(const std::string& copy) override {
        calls.push_back("converted " + copy);
    }
    void LoadFailed() override { calls.push_back("failed"); }
    void HideToolBar() override { calls.push_back("hide toolbar"); }
};

// Loading and saving work on globals: the object store, DocHeader, ProgramSettings and
// ExtractionFolder. The fixture empties the document around each test, points the work folder into
// a temporary directory and puts the settings back, so no test sees what another left.
class KvxFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ObjectStore.AllocateArrays());
        ResetDocument();
        savedSettings_ = ProgramSettings;
        work_ = dir_.path() / "lavoro";
        fs::create_directory(work_);
        // The setting is given with its closing slash, since the instance's folder name is
        // expected directly after it, as in "lavoro/" plus the id.
        ProgramSettings.LavoroPath = work_.string() + "/";
        SetDocumentFileHost(&host_);
    }
    void TearDown() override {
        // The host is a member of the fixture and dies with it, so the global pointer is cleared
        // before anything else runs.
        SetDocumentFileHost(nullptr);
        ResetDocument();
        ProgramSettings = savedSettings_;
    }

    // Stored page text ends in two NULs that count in its length: the markup "x" is stored as 3
    // bytes. The helper adds them, so callers pass plain markup.
    static int32_t NewPage(const std::string& title, const std::string& markup,
                           uint8_t status = 0) {
        int32_t p = AllocObjectSlot(testoHtml);
        auto& page = ObjectStore.Page(p);
        page.Status = status;
        page.Title.assign(title);
        page.SetStoredText(markup + std::string(2, '\0'));
        return p;
    }
    // Creates the parent folders too, so two sources can share a file name, such as "a/dati.zip"
    // and "b/dati.zip". The returned full path is what a record's file name gets.
    std::string Src(const std::string& name, const std::string& content) {
        fs::path p = dir_.path() / name;
        fs::create_directories(p.parent_path());
        WriteFile(p, content);
        return p.string();
    }
    // A document that uses every kind that stores data.
    void BuildFullDocument() {
        // Indexes such as 0 for the table or 1 for the cover are written out as numbers, which
        // holds only when the store is empty on entry: each kind then counts from 0.
        DocHeader.Title.assign("Prova");
        DocHeader.SetAuthorsText("Autore\r\nnote");
        DocHeader.CoverPage = 1;
        // The tag points at table 0 before that table exists. The first tabellaHtml slot allocated
        // further down gets that index.
        NewPage("Copertina",
                "<B>ciao</B> " + MakeObjectTag(MakeObjectRef(tabellaHtml, 0)) + "a<TE>");
        NewPage("Seconda", "\n<I>due</I><BR>");
        int32_t u = AllocObjectSlot(internetLink);
        ObjectStore.Url(u).Status = 0;
        ObjectStore.Url(u).Url.assign("http://example.org/");
        int32_t z = AllocObjectSlot(zipLink);
        ObjectStore.ZipLink(z).Status = 0;
        ObjectStore.ZipLink(z).FileName.assign(Src("a/dati.zip", "PK-zip"));
        int32_t g = AllocObjectSlot(genLink);
        ObjectStore.GenLink(g).Status = 0;
        // Same file name as the zip link but other contents. Extraction must put the two under
        // different names, while the saved records must still show the original one.
        ObjectStore.GenLink(g).FileName.assign(Src("b/dati.zip", "other file, same name"));
        int32_t k = AllocObjectSlot(keyword);
        ObjectStore.Keyword(k).Keyword.assign("storia");
        ObjectStore.Page(0).Keywords[0] = k;
        int32_t im = AllocObjectSlot(immagine);
        ObjectStore.Image(im).Status = 0;
        ObjectStore.Image(im).Path.assign(Src("foto.gif", "GIF89a..."));
        ObjectStore.Image(im).Width = 10;
        int32_t m = AllocObjectSlot(mappaClic);
        ObjectStore.ImageMap(m).Status = 1;
        ObjectStore.ImageMap(m).Path.assign(Src("mappa.bmp", "BM...."));
        ObjectStore.ImageMap(m).Zones[3].TargetPage = 1;
        AllocObjectSlot(immagine); // free picture: nothing stored
        int32_t pr = AllocObjectSlot(programma);
        ObjectStore.Program(pr).Status = 2;
        ObjectStore.Program(pr).CommandLine.assign("calc.exe");
        int32_t t = AllocObjectSlot(tabellaHtml);
        auto& table = ObjectStore.Table(t);
        table.Status = 2;
        table.Rows = 2;
        table.Columns = 1;
        // One colour for each cell: 2 rows by 1 column gives 2 values, and the size below counts
        // bytes, 2 * 4 = 8.
        table.CellColors = std::vector<int32_t>{0x00FF00, -1};
        table.CellColorsSize = 8;
        int32_t mt = AllocObjectSlot(mappaFrame);
        auto stored = std::make_shared<StoredFrameTree>();
        // The bytes need no meaning: a stored tree goes out and comes back as a block, and the
        // round trip test expects the same 56 bytes.
        stored->Tree = Bytes(56, 0x11);
        stored->Html = Bytes{'<', 'F', '>'};
        ObjectStore.Multitext(mt).Status = 2;
        ObjectStore.Multitext(mt).RootFrame = stored;
        int32_t f = AllocObjectSlot(formato);
        ObjectStore.TextFormat(f).Status = 1;
        ObjectStore.TextFormat(f).Name.assign("Titolo");
        int32_t ff = AllocObjectSlot(inputStat);
        ObjectStore.FormField(ff).Subtype = 7;
        // The stored block ends in one NUL: 3 + 2 + 3 characters make 8, and 9 bytes are expected
        // back.
        ObjectStore.FormField(ff).SetBlockText("uno\r\ndue");
        int32_t df = AllocObjectSlot(inputDin);
        ObjectStore.DynamicField(df).Subtype = 2;
        ObjectStore.DynamicField(df).Source.assign("lista.txt");
        int32_t b = AllocObjectSlot(bottoneCGI);
        ObjectStore.FormButton(b).Subtype = 1;
        int32_t fs = AllocObjectSlot(inizioForm);
        ObjectStore.FormStart(fs).Subtype = 2;
        ObjectStore.FormStart(fs).Action.assign("http://example.org/cgi");
        int32_t mm = AllocObjectSlot(multiMedia);
        ObjectStore.Multimedia(mm).Subtype = 1;
        // Refers to the general link by index, so the link has to be allocated before this record.
        ObjectStore.Multimedia(mm).MediaFile = g;
    }
    fs::path Doc(const std::string& name) const { return dir_.path() / name; }

    test::TempDir dir_;
    fs::path work_;
    RecordingHost host_;
    TProgramSettings savedSettings_;
};

// The warnings are compared byte for byte: lines break with a lone "\r" and accented letters are
// single bytes, not UTF-8. Each hex escape is followed by a space, which ends it; a following
// letter from a to f would be taken into the escape.
const std::string NewerVersionWarning =
    "Formato del file pi\xF9 esteso di quanto leggibile\rcon questa versione del programma.\r"
    "Cerco di leggere, ma il risultato \xE8 impredicibile.\rUtilizza una versione pi\xF9 "
    "aggiornata del programma.";
const std::string OldVersionWarning =
    "Attenzione: file salvato con una versione del programma\ranteriore alla 0.98.\r"
    "Per l'edit sar\xE0 creata una copia, \"tmp.kvx\".\rOccorrer\xE0 riavviare TAVO per "
    "caricarla.";

// The save counter is the one field that a save changes by itself.
Bytes WithoutCounter(Bytes b) {
    // The counter takes bytes 1632 to 1635, so a shorter buffer is returned as it is. The argument
    // is a copy and the caller's bytes stay unchanged.
    if (b.size() >= 1636) PutI32(b.data(), 1632, 0);
    return b;
}

// Pins the whole layout for the smallest document. The header takes 1978 bytes, the directory 25 *
// 12 = 300 and the records length 4, so the first record starts at 2282 and, with one 195-byte
// page, the data area at 2477.
TEST_F(KvxFileTest, OnePageDocumentByteForByte) {
    AppendObjectSlot(testoHtml);
    ASSERT_TRUE(SaveDocument(Doc("uno.kvx").string()));
    Bytes f = ReadFile(Doc("uno.kvx"));

    // Header, directory of 25 entries, records length, one page record, its text.
    ASSERT_EQ(f.size(), 1978u + 25 * 12 + 4 + 195 + 7);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "ZERB");
    // Texts are stored as a length byte and a fixed field. The title has its length at 4 and 79
    // bytes from 5 to 83, so the authors' text starts at 84.
    EXPECT_EQ(f[4], 12);
    EXPECT_EQ(std::string(f.begin() + 5, f.begin() + 17), "Senza titolo");
    EXPECT_EQ(f[84], 0);
    // The version byte also sets the directory's length: kinds 0 to 24 make 25 entries.
    EXPECT_EQ(f[1620], 24);
    EXPECT_EQ(GetI16(f.data(), 1621), 1);
    EXPECT_EQ(f[1623], 0);
    EXPECT_EQ(GetI32(f.data(), 1624), 0);
    EXPECT_EQ(GetI32(f.data(), 1628), 0);
    EXPECT_EQ(GetI32(f.data(), 1632), 1);
    EXPECT_EQ(Bytes(f.begin() + 1636, f.begin() + 1642), (Bytes{1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(f[1642], 11);
    EXPECT_EQ(std::string(f.begin() + 1643, f.begin() + 1654), "Courier New");
    EXPECT_EQ(f[1682], 15);
    EXPECT_EQ(std::string(f.begin() + 1683, f.begin() + 1698), "Times New Roman");
    EXPECT_EQ(Bytes(f.begin() + 1722, f.begin() + 1978), Bytes(256, 0));

    // Record size of each kind, by kind number. The entries are written even for kinds that store
    // nothing, with size 0 for kinds 10 to 18.
    const int32_t sizes[25] = {195, 133, 89, 89, 80, 178, 662, 465, 219, 112, 0,   0, 0,
                               0,   0,   0,  0,  0,  0,   75,  184, 452, 192, 356, 37};
    for (int k = 0; k < 25; ++k) {
        // An entry is three 32-bit numbers: offset from the start of the records, record size and
        // count. Offsets keep running through empty kinds, so after the one page each later kind
        // shows 195.
        const size_t e = 1978 + 12 * k;
        EXPECT_EQ(GetI32(f.data(), e), k == 0 ? 0 : 195) << k;
        EXPECT_EQ(GetI32(f.data(), e + 4), sizes[k]) << k;
        EXPECT_EQ(GetI32(f.data(), e + 8), k == 0 ? 1 : 0) << k;
    }
    // The length of all records follows the directory, at 1978 + 300 = 2278. It tells where the
    // data area begins.
    EXPECT_EQ(GetI32(f.data(), 2278), 195);
    const size_t rec = 2282;
    EXPECT_EQ(GetI32(f.data(), rec), 0);
    EXPECT_EQ(f[rec + 4], 3);
    // The length byte of the default title covers the whole 75-byte field, so the NULs that fill
    // it up belong to the text.
    EXPECT_EQ(f[rec + 5], 75);
    EXPECT_EQ(std::string(f.begin() + rec + 6, f.begin() + rec + 81),
              std::string(DefaultObjectTitle) + std::string(48, '\0'));
    // Text length with its NULs: a line feed, the 4 characters of the tag and 2 NULs make 7. The
    // text's position is at the start of the record and counts from the data area, so the first
    // text has 0.
    EXPECT_EQ(GetI32(f.data(), rec + 185), 7);
    EXPECT_EQ(GetI32(f.data(), rec + 191), 0);
    // The length is passed explicitly, since a string built from the bare literal would stop at
    // the first NUL.
    EXPECT_EQ(std::string(f.begin() + 2477, f.end()), std::string("\n<BR>\0\0", 7));
    EXPECT_EQ(host_.calls, std::vector<std::string>{"saved uno.kvx"});
    EXPECT_EQ(DocHeader.SaveCounter, 1);
}

// A small document against a file whose bytes were checked by hand, field by field.
TEST_F(KvxFileTest, OnePageDocumentMatchesTheHandCheckedFixture) {
    DocHeader.Title.assign("Una pagina");
    DocHeader.SetAuthorsText("Autore");
    const int32_t p = NewPage("Prima pagina", "\n<B>Ciao</B> mondo<BR>");
    auto& page = ObjectStore.Page(p);
    page.TextColor = 0x00000080;
    page.BackColor = 0x00FFFFFF;
    const int32_t k = AllocObjectSlot(keyword);
    ObjectStore.Keyword(k).Keyword.assign("saluto");
    page.Keywords[0] = k;
    ASSERT_TRUE(SaveDocument(Doc("una.kvx").string()));

    const std::string name = "one_page_with_keyword.kvx";
    const Bytes f = ReadFile(fs::path(TAVO_TESTS_DIR) / "document" / "fixtures" / name);
    const Bytes written = ReadFile(Doc("una.kvx"));
    if (written != f) {
        // A mismatch leaves the bytes just written in the build tree for comparison. The failure
        // is not fatal, so the field checks still run and show whether the fixture itself is as
        // expected.
        const fs::path actual = fs::path(TAVO_BINARY_DIR) / "test-output" / name;
        fs::create_directories(actual.parent_path());
        WriteFile(actual, written);
        ADD_FAILURE() << "the writer's bytes differ from the fixture; they are in " << actual;
    }

    // Checked below in the fixture itself, at the offsets of the format.
    ASSERT_EQ(f.size(), 1978u + 25 * 12 + 4 + 195 + 80 + 24);
    auto text = [&](size_t at, size_t n) {
        return std::string(f.begin() + at, f.begin() + at + n);
    };
    auto nuls = [](size_t n) { return std::string(n, '\0'); };
    auto i32 = [&](size_t at) { return GetI32(f.data(), at); };

    // Header.
    EXPECT_EQ(text(0, 4), "ZERB");
    EXPECT_EQ(f[4], 10);
    EXPECT_EQ(text(5, 79), "Una pagina" + nuls(69));
    EXPECT_EQ(text(84, 1536), "Autore" + nuls(1530));
    EXPECT_EQ(f[1620], 24);
    EXPECT_EQ(GetI16(f.data(), 1621), 1);
    EXPECT_EQ(f[1623], 0);
    EXPECT_EQ(i32(1624), 0);
    EXPECT_EQ(i32(1628), 0);
    EXPECT_EQ(i32(1632), 1);
    EXPECT_EQ(text(1636, 6), std::string("\1\1\1\0\0\0", 6));
    EXPECT_EQ(f[1642], 11);
    EXPECT_EQ(text(1643, 39), "Courier New" + nuls(28));
    EXPECT_EQ(f[1682], 15);
    EXPECT_EQ(text(1683, 39), "Times New Roman" + nuls(24));
    EXPECT_EQ(text(1722, 256), nuls(256));

    // Directory: the page (195 bytes) is followed by the keyword (80), the other kinds are empty.
    const int32_t sizes[25] = {195, 133, 89, 89, 80, 178, 662, 465, 219, 112, 0,   0, 0,
                               0,   0,   0,  0,  0,  0,   75,  184, 452, 192, 356, 37};
    for (int kind = 0; kind < 25; ++kind) {
        const size_t e = 1978 + 12 * kind;
        // The page starts at 0 and the kinds up to the keyword at 195. Those after it start at 195
        // + 80 = 275, which is also the length of all records.
        EXPECT_EQ(i32(e), kind == 0 ? 0 : kind <= keyword ? 195 : 275) << kind;
        EXPECT_EQ(i32(e + 4), sizes[kind]) << kind;
        EXPECT_EQ(i32(e + 8), kind == testoHtml || kind == keyword ? 1 : 0) << kind;
    }
    EXPECT_EQ(i32(2278), 275);

    // The page record, every field.
    const size_t rec = 2282;
    EXPECT_EQ(i32(rec + 0), 0);
    EXPECT_EQ(f[rec + 4], 0);
    EXPECT_EQ(f[rec + 5], 12);
    EXPECT_EQ(text(rec + 6, 75), "Prima pagina" + nuls(63));
    EXPECT_EQ(i32(rec + 81), -1);
    EXPECT_EQ(i32(rec + 85), -1);
    EXPECT_EQ(i32(rec + 89), 0x00000080);
    EXPECT_EQ(i32(rec + 93), 0x00FF0000);
    EXPECT_EQ(i32(rec + 97), 0x000000FF);
    EXPECT_EQ(i32(rec + 101), 0x00FFFFFF);
    // Twenty slots of 4 bytes run from 105 up to 185, where the text length begins. Keyword index
    // 0 is valid, so an empty slot is marked with -1.
    for (int slot = 0; slot < 20; ++slot)
        EXPECT_EQ(i32(rec + 105 + 4 * slot), slot == 0 ? 0 : -1) << slot;
    EXPECT_EQ(i32(rec + 185), 24);
    EXPECT_EQ(text(rec + 189, 2), nuls(2));
    EXPECT_EQ(i32(rec + 191), 0);

    // The keyword record, then the data area: the page text with its two NULs.
    EXPECT_EQ(f[2477], 6);
    EXPECT_EQ(text(2478, 79), "saluto" + nuls(73));
    EXPECT_EQ(text(2557, 24), std::string("\n<B>Ciao</B> mondo<BR>\0\0", 24));
}

// Two rounds are needed. The first save reads embedded files from where the user keeps them, the
// second from extracted copies with other paths, the third from copies of copies. If a copy's path
// or changed name leaked into a record, the files would differ.
TEST_F(KvxFileTest, SavedLoadedAndSavedAgainGivesTheSameBytes) {
    BuildFullDocument();
    ASSERT_TRUE(SaveDocument(Doc("a.kvx").string()));
    ASSERT_EQ(LoadDocument(Doc("a.kvx").string(), 1), 1);
    ASSERT_TRUE(SaveDocument(Doc("b.kvx").string()));
    ASSERT_EQ(LoadDocument(Doc("b.kvx").string(), 1), 1);
    ASSERT_TRUE(SaveDocument(Doc("c.kvx").string()));
    // The embedded files keep their own names, however they were extracted.
    EXPECT_EQ(WithoutCounter(ReadFile(Doc("a.kvx"))), WithoutCounter(ReadFile(Doc("b.kvx"))));
    EXPECT_EQ(WithoutCounter(ReadFile(Doc("b.kvx"))), WithoutCounter(ReadFile(Doc("c.kvx"))));

    // What was read back.
    EXPECT_EQ(DocHeader.Title.str(), "Prova");
    EXPECT_EQ(DocHeader.AuthorsText(), "Autore\r\nnote");
    // The counter is read from the file and raised by each save: 1 in the first file, 2 in the
    // second and 3 in the third. A load that dropped it would leave 1 here.
    EXPECT_EQ(DocHeader.SaveCounter, 3);
    EXPECT_STREQ(ObjectStore.Page(1).Markup(), "\n<I>due</I><BR>");
    EXPECT_EQ(ObjectStore.Page(0).Keywords[0], 0);
    EXPECT_EQ(ObjectStore.Keyword(0).Keyword.str(), "storia");
    EXPECT_EQ(ObjectStore.Table(0).CellColors, (std::vector<int32_t>{0x00FF00, -1}));
    EXPECT_EQ(ObjectStore.ImageMap(0).Zones[3].TargetPage, 1);
    EXPECT_EQ(ObjectStore.Image(0).CacheState, -1);
    EXPECT_EQ(ObjectStore.Image(0).Width, 10);
    // After a load the frame tree is held in its stored form. The cast gives null for another
    // form, and the fatal check keeps the next lines from using that null.
    auto* tree = dynamic_cast<StoredFrameTree*>(ObjectStore.Multitext(0).RootFrame.get());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->Tree, Bytes(56, 0x11));
    EXPECT_EQ(ObjectStore.FormField(0).Block, std::string("uno\r\ndue\0", 9));
    EXPECT_EQ(ObjectStore.FormStart(0).Action.str(), "http://example.org/cgi");
    EXPECT_EQ(ObjectStore.Multimedia(0).MediaFile, 0);
    EXPECT_EQ(host_.calls.back(), "saved c.kvx");
    // The number is the cover page set in BuildFullDocument, so this also shows that the cover
    // survived the trip.
    EXPECT_NE(std::find(host_.calls.begin(), host_.calls.end(), "loaded 1 b.kvx"),
              host_.calls.end());
}

TEST_F(KvxFileTest, WithoutEmbeddedFilesTheFirstSaveRoundTripsToo) {
    NewPage("Solo", "testo <B>grassetto</B>");
    int32_t t = AllocObjectSlot(tabellaHtml);
    ObjectStore.Table(t).Status = 2;
    // Nothing in the test gives these bytes a meaning; they must come back as they were.
    ObjectStore.Table(t).Reserved205 = {7, 8};
    ASSERT_TRUE(SaveDocument(Doc("a.kvx").string()));
    ASSERT_EQ(LoadDocument(Doc("a.kvx").string(), 0), 1);
    ASSERT_TRUE(SaveDocument(Doc("b.kvx").string()));
    EXPECT_EQ(WithoutCounter(ReadFile(Doc("a.kvx"))), WithoutCounter(ReadFile(Doc("b.kvx"))));
}

TEST_F(KvxFileTest, EmbeddedFilesAreExtractedUnderDistinctSafeNames) {
    // Names with parent steps in both slash styles, a drive path, a bare dot, and "dati.zip" three
    // times once folders and letter case are set aside.
    const std::string names[] = {"../../evil.txt", "..\\x\\..", "C:\\dir\\dati.zip",
                                 "dati.zip",       ".",         "DATI.zip"};
    std::vector<std::string> contents;
    for (const auto& n : names) {
        int32_t g = AllocObjectSlot(genLink);
        auto& r = ObjectStore.GenLink(g);
        r.Status = 0;
        contents.push_back("content of " + n);
        // The sources have plain names, so the first save can find and embed them. The awkward
        // names are put into the finished file afterwards.
        r.FileName.assign(Src("src" + std::to_string(g), contents.back()));
    }
    NewPage("p", "x");
    ASSERT_TRUE(SaveDocument(Doc("a.kvx").string()));
    // Put the hostile names into the stored records, as a foreign file could.
    Bytes f = ReadFile(Doc("a.kvx"));
    const size_t recordsStart = 1978 + 25 * 12 + 4;
    // The first number of the kind's directory entry is where its records start, counted from the
    // start of all records.
    const size_t genLinks = recordsStart + GetI32(f.data(), 1978 + 12 * genLink);
    for (size_t i = 0; i < std::size(names); ++i) {
        PString<79> name(names[i]);
        // Records of this kind are 89 bytes apart and the name, length byte included, starts at
        // byte 5. Only the names change, so each record still leads to its own embedded contents.
        name.write(f.data() + genLinks + 89 * i + 5);
    }
    WriteFile(Doc("hostile.kvx"), f);

    ASSERT_EQ(LoadDocument(Doc("hostile.kvx").string(), 0), 1);
    ASSERT_FALSE(ExtractionFolder.empty());
    std::set<std::string> seen;
    for (size_t i = 0; i < std::size(names); ++i) {
        const auto& r = ObjectStore.GenLink(int32_t(i));
        fs::path extracted(r.SourcePath());
        // The parent must be exactly the extraction folder, which rules out steps upwards as well
        // as new subfolders. The contents are compared too, since a mix-up of names could give one
        // record another's file.
        EXPECT_EQ(extracted.parent_path(), fs::path(ExtractionFolder)) << names[i];
        Bytes got = ReadFile(extracted);
        EXPECT_EQ(std::string(got.begin(), got.end()), contents[i]);
        EXPECT_TRUE(seen.insert(extracted.filename().string()).second) << "name used twice";
    }
    EXPECT_EQ(fs::path(ObjectStore.GenLink(0).SourcePath()).filename(), "evil.txt");
    EXPECT_EQ(fs::path(ObjectStore.GenLink(2).SourcePath()).filename(), "dati.zip");
    // The second file of the same name gets "_2" before its extension. The sixth differs only in
    // case and becomes "DATI_3.zip": names are matched without regard to case, but the spelling is
    // kept.
    EXPECT_EQ(fs::path(ObjectStore.GenLink(3).SourcePath()).filename(), "dati_2.zip");
    EXPECT_EQ(fs::path(ObjectStore.GenLink(5).SourcePath()).filename(), "DATI_3.zip");
    // The extraction folder lies two levels below the temporary directory, so this is where
    // "../../evil.txt" would end up if it were followed.
    EXPECT_FALSE(fs::exists(dir_.path() / "evil.txt"));

    // The name is copied first, to have it for the check after the document and its folder are
    // gone.
    std::string folder = ExtractionFolder;
    ResetDocument();
    EXPECT_FALSE(fs::exists(folder)) << "the extraction folder goes with the document";
    EXPECT_TRUE(fs::exists(work_)) << "and nothing else";
}

// Extraction creates a folder and closing the document deletes it. With a work folder that depends
// on the current directory, either could hit a user's files, so the document opens without
// extracting and the extraction folder stays empty.
TEST_F(KvxFileTest, AWorkFolderThatIsNoAbsolutePathNeitherExtractsNorDeletes) {
    int32_t g = AllocObjectSlot(genLink);
    ObjectStore.GenLink(g).Status = 0;
    ObjectStore.GenLink(g).FileName.assign(Src("dati.txt", "dati"));
    NewPage("p", "x");
    ASSERT_TRUE(SaveDocument(Doc("a.kvx").string()));
    ResetDocument();

    // Where the program runs, folders named as the extraction folder would be
    // under each setting, holding a user's file.
    const fs::path run = dir_.path() / "run";
    // On this platform "c:" is an ordinary folder name. The second folder stands where "c:\kvx\"
    // would lead if its backslashes were turned into slashes.
    for (const char* sub : {"kvx", "c:/kvx"}) {
        fs::create_directories(run / sub / InstanceHexId());
        WriteFile(run / sub / InstanceHexId() / "keep", std::string("mine"));
    }
    auto entries = [&] {
        size_t n = 0;
        for (auto it = fs::recursive_directory_iterator(run);
             it != fs::recursive_directory_iterator(); ++it)
            ++n;
        return n;
    };
    // Comparing the number of entries catches both a folder added and one removed, whatever its
    // name.
    const size_t before = entries();
    const fs::path cwd = fs::current_path();
    // The current directory belongs to the whole process. The checks in the loop are not fatal, so
    // the line that restores it is reached even when they fail.
    fs::current_path(run);
    for (const char* lavoro : {"kvx/", "kvx", "c:\\kvx\\", "./kvx/"}) {
        ProgramSettings.LavoroPath = lavoro;
        EXPECT_EQ(LoadDocument(Doc("a.kvx").string(), 0), 1) << lavoro;
        EXPECT_EQ(ExtractionFolder, "") << lavoro;
        ResetDocument();
        EXPECT_EQ(entries(), before) << lavoro;
    }
    fs::current_path(cwd);
    EXPECT_TRUE(fs::exists(run / "kvx" / InstanceHexId() / "keep"));
    EXPECT_TRUE(fs::exists(run / "c:" / "kvx" / InstanceHexId() / "keep"));
}

TEST_F(KvxFileTest, LongWorkFolderKeepsTheFullPathOfExtractedCopies) {
    // With 90 letters in one folder name, the path of an extracted copy can't fit the 79 bytes of
    // the record's name field. The record must keep the original path and SourcePath() must give
    // the full one.
    fs::path deep = work_ / std::string(90, 'w');
    fs::create_directories(deep);
    ProgramSettings.LavoroPath = deep.string() + "/";
    int32_t z = AllocObjectSlot(zipLink);
    ObjectStore.ZipLink(z).Status = 0;
    ObjectStore.ZipLink(z).FileName.assign(Src("z.zip", "zip bytes"));
    NewPage("p", "x");
    ASSERT_TRUE(SaveDocument(Doc("a.kvx").string()));
    ASSERT_EQ(LoadDocument(Doc("a.kvx").string(), 0), 1);
    EXPECT_EQ(ObjectStore.ZipLink(0).FileName.str(), dir_.path().string() + "/z.zip");
    EXPECT_GT(ObjectStore.ZipLink(0).SourcePath().size(), 79u);
    // The sink is handed to no call; while it exists, the messages shown land in it. An empty list
    // means the save found the copy through its long path without complaint.
    test::ScriptedMessageSink sink;
    ASSERT_TRUE(SaveDocument(Doc("b.kvx").string())) << sink.lastText();
    EXPECT_TRUE(sink.shown.empty());
    // The next open still knows the file by its own name and extension.
    ASSERT_EQ(LoadDocument(Doc("b.kvx").string(), 0), 1);
    EXPECT_EQ(ObjectStore.ZipLink(0).FileName.str(), dir_.path().string() + "/z.zip");
    EXPECT_EQ(fs::path(ObjectStore.ZipLink(0).SourcePath()).filename(), "z.zip");
    EXPECT_EQ(FileBytesOf(ObjectStore.ZipLink(0).SourcePath()), "zip bytes");
}

TEST_F(KvxFileTest, LengthBytesPastTheirFieldAreCutWhenRead) {
    NewPage(std::string(75, 'T'), "x");
    int32_t im = AllocObjectSlot(immagine);
    // Both texts fill their 75-byte fields, so once the length is cut to the field, no character
    // is lost.
    ObjectStore.Image(im).Status = 0;
    ObjectStore.Image(im).Alias.assign(std::string(75, 'a'));
    ObjectStore.Image(im).Path.assign(Src("f.gif", "GIF89a"));
    ASSERT_TRUE(SaveDocument(Doc("a.kvx").string()));
    Bytes f = ReadFile(Doc("a.kvx"));
    const size_t recordsStart = 1978 + 25 * 12 + 4;
    const size_t page = recordsStart + GetI32(f.data(), 1978 + 12 * testoHtml);
    const size_t picture = recordsStart + GetI32(f.data(), 1978 + 12 * immagine);
    // Byte 5 of either record is a length byte. The value 255 claims 180 bytes more than the title
    // field has, and trusting it would read into the fields that follow.
    f[page + 5] = 255;    // the page title
    f[picture + 5] = 200; // the alias
    WriteFile(Doc("damaged.kvx"), f);

    ASSERT_EQ(LoadDocument(Doc("damaged.kvx").string(), 0), 1);
    EXPECT_EQ(ObjectStore.Page(0).Title.length, 75);
    EXPECT_EQ(ObjectStore.Image(0).Alias.length, 75);
    ASSERT_TRUE(SaveDocument(Doc("b.kvx").string()));
    Bytes saved = ReadFile(Doc("b.kvx"));
    // The offsets found in the first file hold here too, since neither the number nor the size of
    // the records has changed.
    EXPECT_EQ(saved[page + 5], 75);
    EXPECT_EQ(saved[picture + 5], 75);
}

TEST_F(KvxFileTest, FailedSaveLeavesThePreviousFileAndTheModifiedState) {
    NewPage("p", "x");
    int32_t g = AllocObjectSlot(genLink);
    ObjectStore.GenLink(g).Status = 0;
    std::string src = Src("gone.txt", "soon gone");
    ObjectStore.GenLink(g).FileName.assign(src);
    WriteFile(Doc("a.kvx"), std::string("previous contents"));
    // The source vanishes after it was assigned, so the save fails while gathering contents, and
    // the existing file must not have been touched by then.
    fs::remove(src);

    test::ScriptedMessageSink sink;
    EXPECT_FALSE(SaveDocument(Doc("a.kvx").string()));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.lastText(), "Errore nell' incorporazione file: " + src +
                                   "\r\nControlla che il file sia presente nella sua\r\n"
                                   "directory, e se necessario cambia l'assegnazione\r\n"
                                   "del file con la finestra \"Gestione oggetti\".");
    EXPECT_EQ(ReadFile(Doc("a.kvx")), (Bytes{'p', 'r', 'e', 'v', 'i', 'o', 'u', 's', ' ', 'c', 'o',
                                             'n', 't', 'e', 'n', 't', 's'}));
    // The host is told of a save only when it succeeded, and the counter goes up only then as
    // well.
    EXPECT_TRUE(host_.calls.empty()) << "DocumentModified stays set";
    EXPECT_EQ(DocHeader.SaveCounter, 0);
    // A save goes through a temporary file beside the target; a failed one must not leave it
    // there.
    for (const auto& e : fs::directory_iterator(dir_.path()))
        EXPECT_EQ(e.path().extension() == ".tmp", false) << e.path();

    // Both things are wrong here, the source and the target folder. The message about the source
    // shows that embedded files are read before the target is opened.
    EXPECT_FALSE(SaveDocument((dir_.path() / "no" / "such" / "folder.kvx").string()));
    EXPECT_EQ(sink.lastText(), "Errore nell' incorporazione file: " + src +
                                   "\r\nControlla che il file sia presente nella sua\r\n"
                                   "directory, e se necessario cambia l'assegnazione\r\n"
                                   "del file con la finestra \"Gestione oggetti\".");
    // With the broken link emptied nothing is left to embed, so the same call now gets as far as
    // the missing folder and shows the write error.
    ResetObjectRecord(genLink, ObjectStore.GenLink(g), g);
    EXPECT_FALSE(SaveDocument((dir_.path() / "no" / "such" / "folder.kvx").string()));
    EXPECT_EQ(sink.lastText(), "Errore nella scrittura file");
}

// Saving replaces the file a document is, not whatever stands at its path.
TEST_F(KvxFileTest, SavingKeepsModeAndLinkAndRefusesAReadOnlyDocument) {
    NewPage("p", "nuovo");
    Bytes saved;
    ASSERT_TRUE(BuildDocumentBytes(saved));
    const std::string before = "previous contents";
    auto contents = [](const fs::path& p) { return FileBytesOf(p); };
    // The mask drops everything but the permission bits, so the values can be compared directly.
    auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::mask; };

    WriteFile(Doc("private.kvx"), before);
    fs::permissions(Doc("private.kvx"), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(SaveDocument(Doc("private.kvx").string()));
    EXPECT_EQ(mode(Doc("private.kvx")), fs::perms::owner_read | fs::perms::owner_write);

    fs::create_directories(dir_.path() / "real");
    WriteFile(dir_.path() / "real" / "doc.kvx", before);
    // A relative link target counts from the folder of the link, not from the current directory.
    // The save must follow it, changing the file in "real" and leaving the link a link.
    fs::create_symlink("real/doc.kvx", Doc("link.kvx"));
    ASSERT_TRUE(SaveDocument(Doc("link.kvx").string()));
    EXPECT_TRUE(fs::is_symlink(Doc("link.kvx")));
    EXPECT_EQ(contents(dir_.path() / "real" / "doc.kvx").substr(0, 4), "ZERB");

    // Read-only even for the superuser, as the read-only attribute was.
    WriteFile(Doc("readonly.kvx"), before);
    // No write bit at all. Replacing a file by renaming another onto it needs rights on the
    // folder, not on the file, so the file's own mode has to be looked at for this refusal.
    fs::permissions(Doc("readonly.kvx"), fs::perms::owner_read | fs::perms::group_read);
    test::ScriptedMessageSink sink;
    host_.calls.clear();
    EXPECT_FALSE(SaveDocument(Doc("readonly.kvx").string()));
    EXPECT_EQ(sink.lastText(), "Errore nella scrittura file");
    EXPECT_EQ(contents(Doc("readonly.kvx")), before);
    EXPECT_EQ(mode(Doc("readonly.kvx")), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_TRUE(host_.calls.empty()) << "DocumentModified stays set";

    // What a killed save left is removed by the next save of that file, and only that.
    for (const char* name : {"a.kvx.0000ABCD.tmp", "a.kvx.1234ABCD.tmp", "b.kvx.0000ABCD.tmp",
                             "a.kvx.tmp", "a.kvx.0000abcd.tmp"})
        WriteFile(Doc(name), std::string("left"));
    // One that another program is writing is held locked: it stays.
    WriteFile(Doc("a.kvx.0000BEEF.tmp"), std::string("being written"));
    // This kind of lock belongs to the open file, not to the process. A second open in the same
    // program is therefore refused it too, which lets one process play both parts.
    int writing = ::open(Doc("a.kvx.0000BEEF.tmp").c_str(), O_RDWR);
    ASSERT_EQ(::flock(writing, LOCK_EX), 0);
    ASSERT_TRUE(SaveDocument(Doc("a.kvx").string()));
    ::close(writing);
    // The set also shows that the save took away its own temporary file.
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(dir_.path()))
        if (e.path().extension() == ".tmp") left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"b.kvx.0000ABCD.tmp", "a.kvx.tmp", "a.kvx.0000abcd.tmp",
                                           "a.kvx.0000BEEF.tmp"}));
}

TEST_F(KvxFileTest, ProgramPathsComeFromProgIni) {
    NewPage("p", "x");
    for (int i = 0; i < 2; ++i) {
        int32_t p = AllocObjectSlot(programma);
        ObjectStore.Program(p).Status = 2;
        ObjectStore.Program(p).CommandLine.assign("old" + std::to_string(i));
    }
    ASSERT_TRUE(SaveDocument(Doc("prog.kvx").string()));
    // The key is "p", the program's index and the document's file name. "p1prog.kvx" replaces the
    // command of program 1; "p0other.kvx" names another document, so program 0 keeps "old0" from
    // the file.
    WriteFile(work_ / "prog.ini",
              std::string("[Programmi]\r\np1prog.kvx=C:\\bin\\new.exe /x\r\np0other.kvx=no\r\n"));
    ASSERT_EQ(LoadDocument(Doc("prog.kvx").string(), 0), 1);
    EXPECT_EQ(ObjectStore.Program(0).CommandLine.str(), "old0");
    EXPECT_EQ(ObjectStore.Program(1).CommandLine.str(), "C:\\bin\\new.exe /x");
}

// Writes document files of any version and record size, for the reader's tolerance.
struct FileBuilder {
    uint8_t version = 24;
    int16_t formatWord = 1;
    struct Section {
        int32_t size = 0;
        std::vector<Bytes> records;
    };
    // More places than the 25 kinds known, so files of a later version can be built too. A kind
    // past the array is written as an empty entry.
    std::array<Section, 27> sections{};
    Bytes data;
    // 0 means that the real number of records is written, so a count of 0 can't be forced this
    // way.
    std::array<int32_t, 27> countOverride{};
    int32_t lengthDelta = 0;

    // Appends `rec` written at `size` bytes (cut, or padded with `pad`).
    void Add(uint8_t kind, const ObjectRecord& rec, int32_t size, uint8_t pad = 0xAB) {
        Bytes b(rec.ByteSize());
        rec.Write(b.data());
        b.resize(size, pad);
        sections[kind].size = size;
        sections[kind].records.push_back(b);
    }
    // The position returned counts from the start of the data area, as records store it. Call it
    // before adding the record that needs it.
    int32_t AddData(const std::string& s) {
        int32_t at = int32_t(data.size());
        data.insert(data.end(), s.begin(), s.end());
        return at;
    }
    // The directory comes before the records but holds their offsets, so the records are gathered
    // apart and appended after it. Nothing is checked, and a test can have any version or size
    // written.
    Bytes Build() const {
        TDocumentHeader h;
        h.Version = version;
        h.FormatWord = formatWord;
        Bytes f(TDocumentHeader::Size);
        h.Write(f.data());
        Bytes records;
        // Version n has kinds 0 to n, thus n + 1 entries: 8 for version 7 and 26 for version 25.
        for (int k = 0; k <= version; ++k) {
            const Section& s = k < 27 ? sections[k] : Section{};
            AppendI32(f, int32_t(records.size()));
            AppendI32(f, s.size);
            AppendI32(f,
                      (k < 27 && countOverride[k]) ? countOverride[k] : int32_t(s.records.size()));
            for (const auto& r : s.records) records.insert(records.end(), r.begin(), r.end());
        }
        AppendI32(f, int32_t(records.size()) + lengthDelta);
        f.insert(f.end(), records.begin(), records.end());
        f.insert(f.end(), data.begin(), data.end());
        return f;
    }
};

TPageRecord PageWithText(FileBuilder& b, const std::string& title, const std::string& stored) {
    TPageRecord p;
    p.Status = 0;
    p.Title.assign(title);
    p.DataOffset = b.AddData(stored);
    p.TextLength = int32_t(stored.size());
    // An arbitrary value that can be recognised: it must survive a load from a new file and be
    // dropped from a version 7 file.
    p.Multitext = 5;
    return p;
}

// The reader has to step by the record size in the directory and take only the bytes it knows. Two
// tables of 228 bytes test the step: with 219 the second would start 9 bytes early, in the padding
// of the first.
TEST_F(KvxFileTest, NewerVersionWithLargerRecordsIsReadUpToOurSizes) {
    FileBuilder b;
    b.version = 25;
    b.Add(testoHtml, PageWithText(b, "Nuova", std::string("ciao\0\0", 6)), 195 + 20);
    TTableRecord t;
    t.Status = 2;
    t.Rows = 3;
    b.Add(tabellaHtml, t, 219 + 9);
    b.Add(tabellaHtml, t, 219 + 9);
    TFormButtonRecord button;
    button.Subtype = 3;
    button.TargetPage = 7;
    b.Add(bottoneCGI, button, 192 + 1);
    WriteFile(Doc("new.kvx"), b.Build());

    test::ScriptedMessageSink sink;
    ASSERT_EQ(LoadDocument(Doc("new.kvx").string(), 0), 1);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.lastText(), NewerVersionWarning);
    EXPECT_STREQ(ObjectStore.Page(0).Markup(), "ciao");
    EXPECT_EQ(ObjectStore.Page(0).Multitext, 5);
    ASSERT_EQ(ObjectStore.Count(tabellaHtml), 2);
    EXPECT_EQ(ObjectStore.Table(1).Rows, 3);
    EXPECT_EQ(ObjectStore.FormButton(0).TargetPage, 7);
}

TEST_F(KvxFileTest, FieldsThatOnlyOldFilesFillAreReadAndWrittenAsTheFormatSays) {
    FileBuilder b;
    TPageRecord page = PageWithText(b, "p", std::string("ciao\0\0", 6));
    // The length becomes 0x12340006, whose low half is 6. Taken whole, it would run far past the
    // end of the file.
    page.TextLength |= 0x12340000; // only the low 16 bits count
    b.Add(testoHtml, page, 195);
    // Its sizes describe data that isn't in the file. The load must not look for it, and the next
    // save must still write the counts.
    TMultitextRecord deleted; // a deleted frame set keeps the counts of its last tree
    deleted.FrameSpecBytes = 112;
    deleted.FramesetHtmlLength = 30;
    deleted.FramesetHtmlOffset = 9;
    b.Add(mappaFrame, deleted, 112);
    WriteFile(Doc("old.kvx"), b.Build());

    ASSERT_EQ(LoadDocument(Doc("old.kvx").string(), 0), 1);
    EXPECT_EQ(ObjectStore.Page(0).TextLength, 6);
    EXPECT_EQ(ObjectStore.Page(0).Text, std::string("ciao\0\0", 6));
    ASSERT_TRUE(SaveDocument(Doc("again.kvx").string()));
    Bytes f = ReadFile(Doc("again.kvx"));
    const size_t records = 1978 + 25 * 12 + 4;
    EXPECT_EQ(GetI32(f.data(), records + 185), 6);
    // The position at the start of the record is worked out anew: 6, just after the page text. The
    // HTML offset at 101 keeps the 9 that was read.
    const size_t frameSet = records + GetI32(f.data(), 1978 + 12 * mappaFrame);
    EXPECT_EQ(GetI32(f.data(), frameSet), 6) << "the data position, though nothing follows";
    EXPECT_EQ(GetI32(f.data(), frameSet + 85), 112);
    EXPECT_EQ(GetI32(f.data(), frameSet + 89), 56);
    EXPECT_EQ(GetI32(f.data(), frameSet + 97), 30);
    EXPECT_EQ(GetI32(f.data(), frameSet + 101), 9);
}

TEST_F(KvxFileTest, OldTablesBecomeReadOnly) {
    FileBuilder b;
    // Version 8 has 9 entries, and the table, kind 8, is the last one.
    b.version = 8;
    b.Add(testoHtml, PageWithText(b, "p", std::string("x\0\0", 3)), 195);
    TTableRecord t;
    t.Status = 2;
    t.Rows = 4;
    t.CellColors = std::vector<int32_t>{1};
    // At 207 bytes the record lacks the last 12 of the present 219. The fields in that part can't
    // come from the file and must get their defaults, checked below.
    b.Add(tabellaHtml, t, 207);
    WriteFile(Doc("old.kvx"), b.Build());

    ASSERT_EQ(LoadDocument(Doc("old.kvx").string(), 0), 1);
    const auto& table = ObjectStore.Table(0);
    EXPECT_EQ(table.Status, 1);
    EXPECT_EQ(table.Rows, 4);
    // The builder's record says that it has colours, but a table of this age is loaded without
    // them.
    EXPECT_FALSE(table.CellColors.has_value());
    EXPECT_EQ(table.TableBackground, -1);
    EXPECT_EQ(table.ReservedColor211, 0x00FFFFFF);
    EXPECT_EQ(table.Reserved215, 0);
    ResetObjectRecord(tabellaHtml, ObjectStore.Table(0), 0);
    EXPECT_EQ(ObjectStore.Table(0).Rows, 4) << "a read-only table survives deletion";
}

// The load returns 0 although all goes well: the old file is not opened for editing, its contents
// are saved as a copy. What was converted stays in the store, where it can be checked.
TEST_F(KvxFileTest, VersionSevenFileIsConvertedIntoACopy) {
    FileBuilder b;
    b.version = 7;
    b.Add(testoHtml, PageWithText(b, std::string(75, 'T'), std::string("vecchio\0\0", 9)), 195);
    TProgramRecord prog;
    prog.Status = 2;
    prog.CommandLine.assign("notepad");
    b.Add(programma, prog, 465);
    WriteFile(Doc("v7.kvx"), b.Build());

    test::ScriptedMessageSink sink;
    EXPECT_EQ(LoadDocument(Doc("v7.kvx").string(), 0), 0);
    ASSERT_FALSE(sink.shown.empty());
    EXPECT_EQ(sink.shown[0].text, OldVersionWarning);
    // In this instance's own folder: another program converting at once writes its own.
    const std::string copy = work_.string() + "/" + InstanceHexId() + "/tmp.kvx";
    // The order matters: the copy is reported as saved before the host hears that it can turn to
    // it.
    EXPECT_EQ(host_.calls,
              (std::vector<std::string>{"hide toolbar", "saved tmp.kvx", "converted " + copy}));
    // The page was written with 5 here, but the field is not taken over from a version 7 file. The
    // title keeps 74 of its 75 characters.
    EXPECT_EQ(ObjectStore.Page(0).Multitext, -1);
    EXPECT_EQ(ObjectStore.Page(0).Title.str(), std::string(74, 'T'));
    EXPECT_EQ(ObjectStore.Program(0).CommandLine.str(), "notepad");

    Bytes converted = ReadFile(copy);
    ASSERT_GT(converted.size(), 1620u);
    EXPECT_EQ(converted[1620], 24);
    ResetDocument();
    host_.calls.clear();
    EXPECT_FALSE(fs::exists(work_ / "tmp.kvx"));
    EXPECT_TRUE(fs::exists(copy)) << "emptying the instance's folder keeps the copy";
    // The copy carries version 24, so this load is an ordinary one and returns 1.
    EXPECT_EQ(LoadDocument(copy, 0), 1);
    EXPECT_STREQ(ObjectStore.Page(0).Markup(), "vecchio");

    // A copy left there by an earlier run under the same id is never written over.
    ResetDocument();
    host_.calls.clear();
    EXPECT_EQ(LoadDocument(Doc("v7.kvx").string(), 0), 0);
    const std::string second = work_.string() + "/" + InstanceHexId() + "/tmp.2.kvx";
    EXPECT_EQ(host_.calls.back(), "converted " + second);
    EXPECT_EQ(ReadFile(copy), converted);
}

// Without a written copy the program must not end pointing at it.
TEST_F(KvxFileTest, AVersionSevenFileWhoseCopyCannotBeWrittenIsNotClosedOn) {
    FileBuilder b;
    b.version = 7;
    b.Add(testoHtml, PageWithText(b, "vecchia", std::string("vecchio\0\0", 9)), 195);
    WriteFile(Doc("v7.kvx"), b.Build());
    const Bytes before = ReadFile(Doc("v7.kvx"));
    // A plain file takes the name that the instance's folder needs, so the folder can't be created
    // and the write must fail.
    WriteFile(work_ / InstanceHexId(), std::string("a file")); // no folder, no copy there

    test::ScriptedMessageSink sink;
    EXPECT_EQ(LoadDocument(Doc("v7.kvx").string(), 0), 0);
    ASSERT_GE(sink.shown.size(), 2u) << sink.lastText();
    EXPECT_EQ(sink.shown[0].text, OldVersionWarning);
    EXPECT_EQ(sink.lastText(), "Errore nella scrittura file");
    // Searching backwards from position 0 tests only the start of the text: the result is 0
    // exactly when the line begins with the word.
    for (const std::string& call : host_.calls) EXPECT_NE(call.rfind("converted", 0), 0u) << call;
    ASSERT_FALSE(host_.calls.empty());
    EXPECT_EQ(host_.calls.back(), "failed");
    EXPECT_EQ(ReadFile(Doc("v7.kvx")), before);
}

TEST_F(KvxFileTest, UnrecognisedFormatWordIsRefusedWhateverTheMagic) {
    FileBuilder b;
    b.formatWord = 2;
    Bytes f = b.Build();
    f[0] = 'X';
    WriteFile(Doc("fmt.kvx"), f);
    // A wrong format has a message of its own, apart from the read error that other damage gives.
    test::ScriptedMessageSink sink;
    EXPECT_EQ(LoadDocument(Doc("fmt.kvx").string(), 0), 0);
    EXPECT_EQ(sink.lastText(), "Formato non riconosciuto, file:" + Doc("fmt.kvx").string());
    EXPECT_EQ(host_.calls, std::vector<std::string>{"failed"});
}

// Each case starts from the same file of 2282 + 195 + 5 = 2482 bytes and changes one thing in the
// finished bytes. The load must fail with the read error and leave no page in the store.
TEST_F(KvxFileTest, DamagedFilesAreRefusedWithoutReadingOutsideThem) {
    struct Case {
        const char* what;
        std::function<void(FileBuilder&, Bytes&)> damage;
    };
    auto pageFile = [](FileBuilder& b) {
        b.Add(testoHtml, PageWithText(b, "p", std::string("abc\0\0", 5)), 195);
    };
    // Offsets used: 1978 is the directory entry of pages, with the record size at +4 and the count
    // at +8; 2278 is the records length; 2282 is the page record, with the text position at +0 and
    // the text length at +185.
    const Case cases[] = {
        {"header cut short", [](FileBuilder&, Bytes& f) { f.resize(1000); }},
        {"directory cut short", [](FileBuilder&, Bytes& f) { f.resize(1978 + 40); }},
        {"records length past the end",
         [](FileBuilder& b, Bytes& f) {
             (void)b;
             PutI32(f.data(), 1978 + 300, 1 << 30);
         }},
        {"negative records length",
         [](FileBuilder&, Bytes& f) { PutI32(f.data(), 1978 + 300, -5); }},
        {"count above the store's limit",
         [](FileBuilder&, Bytes& f) { PutI32(f.data(), 1978 + 8, 16322); }},
        {"negative count", [](FileBuilder&, Bytes& f) { PutI32(f.data(), 1978 + 8, -1); }},
        {"records past their area", [](FileBuilder&, Bytes& f) { PutI32(f.data(), 1978 + 8, 2); }},
        {"record size 0", [](FileBuilder&, Bytes& f) { PutI32(f.data(), 1978 + 4, 0); }},
        {"negative record size", [](FileBuilder&, Bytes& f) { PutI32(f.data(), 1978 + 4, -195); }},
        {"text length 0", [](FileBuilder&, Bytes& f) { PutI32(f.data(), 2282 + 185, 0); }},
        {"text length beyond a page",
         [](FileBuilder&, Bytes& f) { PutI32(f.data(), 2282 + 185, 40000); }},
        {"text past the end", [](FileBuilder&, Bytes& f) { PutI32(f.data(), 2282 + 185, 600); }},
        {"negative text offset", [](FileBuilder&, Bytes& f) { PutI32(f.data(), 2282, -3); }},
        {"version byte larger than the file",
         [](FileBuilder&, Bytes& f) {
             // Version 255 asks for 256 entries, 3072 bytes from 1978 on, and the file ends at
             // 2500. This also brings the warning about a newer version first, so the check looks
             // at the last message only.
             f[1620] = 255;
             f.resize(2500);
         }},
    };
    for (const auto& c : cases) {
        // The store is emptied between cases, so what one leaves can't decide the next.
        ResetDocument();
        FileBuilder b;
        pageFile(b);
        Bytes f = b.Build();
        c.damage(b, f);
        WriteFile(Doc("bad.kvx"), f);
        test::ScriptedMessageSink sink;
        EXPECT_EQ(LoadDocument(Doc("bad.kvx").string(), 0), 0) << c.what;
        EXPECT_EQ(sink.lastText(), "Errore nella lettura file:" + Doc("bad.kvx").string())
            << c.what;
        EXPECT_EQ(ObjectStore.Count(testoHtml), 0) << c.what;
    }
}

// The reader's seed files, some of them damaged: each is read or refused with its message,
// and the next document opens as usual.
TEST_F(KvxFileTest, FuzzCorpusFilesAreReadOrRefusedAndTheNextDocumentOpens) {
    NewPage("Buona", "buona<BR>");
    ASSERT_TRUE(SaveDocument(Doc("good.kvx").string()));

    struct Case {
        uint8_t result;
        int32_t pages;
        std::vector<std::string> messages; // "@" stands for the file's path
    };
    const std::string readError = "Errore nella lettura file:@";
    // The last two disagree with their version byte. Version 25 expects 26 entries, which end at
    // 2290, 12 bytes past the real directory. Version 7 expects 8 and looks for the records length
    // at 1978 + 96 = 2074, inside it.
    const std::map<std::string, Case> cases = {
        {"one_empty_page.kvx", {1, 1, {}}},
        {"embedded_file_and_picture.kvx", {1, 1, {}}},
        {"table_frames_and_forms.kvx", {1, 1, {}}},
        {"sample_hypertext.kvx", {1, 4, {}}},
        // Version 25 with the directory of 25 kinds: the records length is read from the records.
        {"version_25_directory_short.kvx", {0, 0, {NewerVersionWarning, readError}}},
        // A version byte of 7 on a later file: the records area would start inside the directory.
        {"version_7.kvx", {0, 0, {OldVersionWarning, readError}}},
    };
    const fs::path corpus = fs::path(TAVO_SOURCE_DIR) / "fuzz" / "corpus" / "load_document";
    std::set<std::string> seen;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        const std::string path = entry.path().string();
        const std::string name = entry.path().filename().string();
        test::ScriptedMessageSink sink;
        const uint8_t result = LoadDocument(path, 0);
        std::vector<std::string> shown;
        for (const auto& box : sink.shown) shown.push_back(box.text);
        // Known seeds must give exactly the listed result, page count and messages; others may be
        // refused, but only with one of the two refusal messages last.
        if (auto c = cases.find(name); c != cases.end()) {
            seen.insert(name);
            std::vector<std::string> expected;
            for (std::string m : c->second.messages) {
                if (auto at = m.find('@'); at != std::string::npos) m.replace(at, 1, path);
                expected.push_back(m);
            }
            EXPECT_EQ(result, c->second.result) << name;
            EXPECT_EQ(ObjectStore.Count(testoHtml), c->second.pages) << name;
            EXPECT_EQ(shown, expected) << name;
        } else if (result != 1) {
            // A seed added later: refused, with a message that says why.
            ASSERT_FALSE(shown.empty()) << name;
            EXPECT_TRUE(shown.back() == "Errore nella lettura file:" + path ||
                        shown.back() == "Formato non riconosciuto, file:" + path)
                << name << ": " << shown.back();
        }
        EXPECT_FALSE(fs::exists(work_ / InstanceHexId() / "tmp.kvx"))
            << name << ": no converted copy";

        // One sink serves both loads, so the seed's messages are cleared before the intact
        // document is opened. Any message after that would come from state the seed left behind.
        sink.shown.clear();
        ASSERT_EQ(LoadDocument(Doc("good.kvx").string(), 0), 1) << "after " << name;
        EXPECT_TRUE(sink.shown.empty()) << "after " << name << ": " << sink.lastText();
        ASSERT_EQ(ObjectStore.Count(testoHtml), 1) << "after " << name;
        EXPECT_STREQ(ObjectStore.Page(0).Markup(), "buona<BR>") << "after " << name;
    }
    // The loop visits only the files it finds, so a listed seed that is gone would otherwise pass
    // unnoticed.
    for (const auto& [name, c] : cases) EXPECT_TRUE(seen.count(name)) << name << " is missing";
}

// Here the records themselves are wrong, so they are set before the file is built. The data area
// holds only the page's 5 bytes, which each size of 400, 560 or 1048576 exceeds; the other cases
// use a negative size or offset.
TEST_F(KvxFileTest, DamagedDataOfTablesFramesAndBlocksIsRefused) {
    struct Case {
        const char* what;
        std::function<void(FileBuilder&)> build;
    };
    const Case cases[] = {
        {"cell colours past the end",
         [](FileBuilder& b) {
             TTableRecord t;
             t.Status = 2;
             // The list must be present for the record to say that colours follow; without it the
             // size would describe nothing.
             t.CellColors = std::vector<int32_t>{1};
             t.CellColorsSize = 400;
             b.Add(tabellaHtml, t, 219);
         }},
        {"negative cell colour size",
         [](FileBuilder& b) {
             TTableRecord t;
             t.Status = 2;
             t.CellColors = std::vector<int32_t>{1};
             t.CellColorsSize = -4;
             b.Add(tabellaHtml, t, 219);
         }},
        {"frame tree past the end",
         [](FileBuilder& b) {
             TMultitextRecord m;
             m.Status = 2;
             m.FrameSpecBytes = 560;
             b.Add(mappaFrame, m, 112);
         }},
        {"frame-set HTML at a negative offset",
         [](FileBuilder& b) {
             TMultitextRecord m;
             m.Status = 2;
             m.FramesetHtmlOffset = -1;
             m.FramesetHtmlLength = 1;
             b.Add(mappaFrame, m, 112);
         }},
        {"block past the end",
         [](FileBuilder& b) {
             TFormFieldRecord r;
             r.Subtype = 1;
             r.BlockSize = 1 << 20;
             b.Add(inputStat, r, 184);
         }},
    };
    for (const auto& c : cases) {
        ResetDocument();
        FileBuilder b;
        b.Add(testoHtml, PageWithText(b, "p", std::string("abc\0\0", 5)), 195);
        c.build(b);
        WriteFile(Doc("bad.kvx"), b.Build());
        test::ScriptedMessageSink sink;
        EXPECT_EQ(LoadDocument(Doc("bad.kvx").string(), 0), 0) << c.what;
        EXPECT_EQ(sink.lastText(), "Errore nella lettura file:" + Doc("bad.kvx").string())
            << c.what;
    }
}

TEST_F(KvxFileTest, CellColoursAreFittedToTheTable) {
    FileBuilder b;
    b.Add(testoHtml, PageWithText(b, "p", std::string("abc\0\0", 5)), 195);
    TTableRecord t;
    t.Status = 2;
    t.Rows = 2;
    t.Columns = 2;
    // An empty list still marks the table as having colours. The values themselves come from the
    // data area, since a record's own bytes don't include them.
    t.CellColors = std::vector<int32_t>{};
    t.CellColorsSize = 8;
    // Two 32-bit numbers with the low byte first, 1 and 2. The table has 2 * 2 = 4 cells, so the
    // missing two are filled with -1 and the size grows from 8 to 16.
    t.DataOffset = b.AddData(std::string("\x01\0\0\0\x02\0\0\0", 8));
    b.Add(tabellaHtml, t, 219);
    WriteFile(Doc("cells.kvx"), b.Build());
    ASSERT_EQ(LoadDocument(Doc("cells.kvx").string(), 0), 1);
    EXPECT_EQ(ObjectStore.Table(0).CellColors, (std::vector<int32_t>{1, 2, -1, -1}));
    EXPECT_EQ(ObjectStore.Table(0).CellColorsSize, 16);
}

TEST_F(KvxFileTest, EmbeddedFileRunningPastTheEndIsCutAndReported) {
    FileBuilder b;
    b.Add(testoHtml, PageWithText(b, "p", std::string("abc\0\0", 5)), 195);
    TFileLinkRecord z;
    z.Status = 0;
    z.FileName.assign("C:\\doc\\a.zip");
    z.DataOffset = b.AddData("PKshort");
    // The record claims 1000 bytes where 7 are left. Unlike page text or table colours, a cut
    // embedded file doesn't stop the load: the 7 bytes are extracted and a message names the copy.
    z.FileSize = 1000;
    b.Add(zipLink, z, 89);
    WriteFile(Doc("cut.kvx"), b.Build());
    test::ScriptedMessageSink sink;
    ASSERT_EQ(LoadDocument(Doc("cut.kvx").string(), 0), 1);
    const auto& r = ObjectStore.ZipLink(0);
    EXPECT_EQ(sink.lastText(), "Errore nella scorporazione file: " + r.SourcePath());
    // The record keeps the name it came with; the place of the copy is known through SourcePath().
    EXPECT_EQ(r.FileName.str(), "C:\\doc\\a.zip");
    Bytes got = ReadFile(r.SourcePath());
    EXPECT_EQ(std::string(got.begin(), got.end()), "PKshort");
}

TEST_F(KvxFileTest, NamesOfFilesTheDocumentDidNotHoldAreNeverReadOnSave) {
    // A foreign document may name any local file in a record that embeds nothing.
    const std::string secret = Src("secret.txt", "private");
    FileBuilder b;
    b.Add(testoHtml, PageWithText(b, "p", std::string("abc\0\0", 5)), 195);
    TFileLinkRecord g;
    g.Status = 0;
    g.FileName.assign(secret);
    // Size 0 means that the document brought no contents for this name. A save that simply read
    // the named file would put a local file into the document.
    g.FileSize = 0;
    b.Add(genLink, g, 89);
    TImageRecord pic;
    pic.Status = 1;
    pic.Path.assign(secret);
    pic.CacheState = 0;
    b.Add(immagine, pic, 178);
    WriteFile(Doc("foreign.kvx"), b.Build());

    ASSERT_EQ(LoadDocument(Doc("foreign.kvx").string(), 0), 1);
    test::ScriptedMessageSink sink;
    ASSERT_TRUE(SaveDocument(Doc("again.kvx").string()));
    Bytes saved = ReadFile(Doc("again.kvx"));
    EXPECT_EQ(
        std::search(saved.begin(), saved.end(), std::begin("private"), std::end("private") - 1),
        saved.end());
    // Loaded once more to see what was stored: the name, but still no contents.
    ASSERT_EQ(LoadDocument(Doc("again.kvx").string(), 0), 1);
    EXPECT_EQ(ObjectStore.GenLink(0).FileSize, 0);
    EXPECT_EQ(ObjectStore.GenLink(0).FileName.str(), secret) << "the name itself is kept";

    // A file the user assigns afterwards is embedded as usual.
    ObjectStore.GenLink(0).FileName.assign(Src("chosen.txt", "chosen"));
    ASSERT_TRUE(SaveDocument(Doc("third.kvx").string()));
    ASSERT_EQ(LoadDocument(Doc("third.kvx").string(), 0), 1);
    EXPECT_EQ(ObjectStore.GenLink(0).FileSize, 6);
}

TEST_F(KvxFileTest, EmptyOrMissingPathFails) {
    test::ScriptedMessageSink sink;
    // An empty path fails without a message, a missing file with the read error. The host hears of
    // the failure both times.
    EXPECT_EQ(LoadDocument("", 0), 0);
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_EQ(LoadDocument(Doc("none.kvx").string(), 0), 0);
    EXPECT_EQ(sink.lastText(), "Errore nella lettura file:" + Doc("none.kvx").string());
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"failed", "failed"}));
}

} // namespace
} // namespace tavo
