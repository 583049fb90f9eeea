// Exported HTML as people open it: headless Chromium reads the pages (their anchors,
// pictures and form fields in its DOM, and a screenshot), linkchecker walks every link
// from index.htm. Skipped only where a program is missing.
#include "ConvertFixture.h"

#include "convert/ExportJob.h"
#include "convert/HtmlExport.h"
#include "document/DocumentHeader.h"
#include "document/KvxFile.h"
#include "document/ProgramSettings.h"

#include "TempDir.h"
#include "Tools.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <regex>
#include <unistd.h>

namespace tavo {
namespace {

using namespace tavo::test;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

// The shell is needed because command -v is built into it; it exits with 0 only when the name is
// found. The name is pasted in unquoted, so pass a plain program name without blanks.
bool OnPath(const std::string& program) {
    return RunTool({"sh", "-c", "command -v " + program}) == 0;
}

// GTEST_SKIP returns from the function it stands in, so this belongs in the test body itself, not
// in a helper, and ahead of the steps that change the settings or the document; a skipped test
// then leaves nothing to undo.
#define REQUIRE_PROGRAM(name)                                                                      \
    if (!OnPath(name)) GTEST_SKIP() << name << " is not installed (Debian package list names it)"

// The export asks this object whether to stop; answering false each time lets it go through all
// the requested pages.
class NoProgress : public ExportProgress {
    void Progress(int) override {}
    bool AbortRequested() override { return false; }
};

class HtmlBrowserTest : public ConvertTest {
protected:
    // Every page exported into `out/`, as the export command does.
    void ExportAll() {
        fs::create_directories(out);
        ExportRequest request;
        request.Type = HtmlPages;
        request.OneFile = false;
        request.Folder = out.string() + "/";
        // Slots with Status 3 are passed over. The index is also the page's number in links and
        // file names, so a skipped slot leaves a gap in the numbering and does not shift the later
        // pages.
        for (int32_t p = 0; p < ObjectStore.Count(testoHtml); ++p)
            if (ObjectStore.Page(p).Status != 3) request.Pages.push_back(p);
        NoProgress progress;
        RunExport(request, progress);
    }

    std::vector<std::string> Chromium(std::vector<std::string> args) {
        // The timeout command ends a browser that hangs and then returns a status other than 0,
        // which Dom reports as a failure. The profile lies in the test's temporary folder, so a
        // run does not meet the settings or the lock of a browser the user has open.
        std::vector<std::string> argv = {"timeout",
                                         "90",
                                         "chromium",
                                         "--headless",
                                         "--disable-gpu",
                                         "--disable-quic",
                                         "--no-first-run",
                                         "--disable-background-networking",
                                         "--disable-component-update",
                                         "--disable-sync",
                                         "--user-data-dir=" + (temp / "profile").string()};
        // Chromium will not start as root with its sandbox; users are not root.
        if (geteuid() == 0) argv.push_back("--no-sandbox");
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
    }
    // What comes back is Chromium's serialised DOM, not the bytes of the file: tag and attribute
    // names are in lower case and attribute values are quoted. Where the exporter writes WIDTH=50%
    // the dump has width="50%", and expected texts must be written that way.
    std::string Dom(const std::string& page) {
        const fs::path dump = temp / (page + ".dom");
        EXPECT_EQ(
            RunTool(Chromium({"--dump-dom", "file://" + (out / page).string()}), "", dump.string()),
            0);
        return ReadBytes(dump.string());
    }
    void Screenshot(const std::string& page, const std::string& name) {
        const fs::path shots = fs::path(TAVO_BINARY_DIR) / "screenshots";
        fs::create_directories(shots);
        const fs::path shot = shots / (name + ".png");
        // An old picture of the same name would satisfy the check below even if the browser wrote
        // nothing, and the browser's exit status is not looked at here.
        fs::remove(shot);
        RunTool(Chromium({"--window-size=900,700", "--screenshot=" + shot.string(),
                          "file://" + (out / page).string()}));
        EXPECT_TRUE(fs::exists(shot));
    }
    // The links linkchecker finds broken, from index.htm on.
    std::vector<std::string> BrokenLinks() {
        const fs::path report = temp / "links.csv";
        // linkchecker also returns a failure status when it does find broken links, so the status
        // is left alone and the answer is taken from the report.
        RunTool({"timeout", "120", "linkchecker", "--no-status", "--no-warnings", "-o", "csv",
                 (out / "index.htm").string()},
                "", report.string());
        std::vector<std::string> broken;
        std::istringstream lines(ReadBytes(report.string()));
        // Lines starting with # are remarks and the one starting with urlname; is the heading. Any
        // other line that is not empty is one finding, and its first column is the address as the
        // page has it: a line beginning with Use KVX!; gives Use KVX!.
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line[0] != '#' && line.rfind("urlname;", 0) != 0)
                broken.push_back(line.substr(0, line.find(';')));
        return broken;
    }

    TempDir temp;
    // Initialised from temp, so it must stay declared after it.
    fs::path out = temp / "export";
};

TEST_F(HtmlBrowserTest, TheSampleHypertext) {
    REQUIRE_PROGRAM("chromium");
    REQUIRE_PROGRAM("linkchecker");
    // The settings are global. The copy is put back before the checks, which need only the files
    // in the export folder.
    TProgramSettings saved = ProgramSettings;
    ProgramSettings.LavoroPath = temp.path().string() + "/";
    ASSERT_EQ(LoadDocument(std::string(TAVO_BINARY_DIR) + "/samples/sample.kvx", 0), 1);
    ExportAll();
    ResetDocument();
    ProgramSettings = saved;

    EXPECT_TRUE(fs::exists(out / "index.htm"));
    EXPECT_TRUE(fs::exists(out / "00000001.htm"));
    EXPECT_TRUE(fs::exists(out / "00000002.htm"));
    EXPECT_THAT(BrokenLinks(), ::testing::IsEmpty());
    const std::string cover = Dom("index.htm");
    EXPECT_THAT(cover, HasSubstr("<a href=\"00000001.htm\">pagina con l'immagine</a>"));
    EXPECT_THAT(cover, HasSubstr("<a href=\"http://www.example.org/\">example.org</a>"));
    EXPECT_THAT(Dom("00000001.htm"), HasSubstr("src=\"sample_picture.bmp\""));
    EXPECT_THAT(Dom("00000002.htm"), HasSubstr("<td width=\"50%\""));
    Screenshot("index.htm", "html_export_sample_cover");
}

TEST_F(HtmlBrowserTest, AHypertextWithATableAFormAndAnAddedPicture) {
    REQUIRE_PROGRAM("chromium");
    REQUIRE_PROGRAM("linkchecker");
    // A picture added after the document was opened, from a folder of its own whose path
    // is longer than the record's field.
    const fs::path pictures = temp / std::string(90, 'p');
    fs::create_directories(pictures);
    fs::copy_file(fs::path(TAVO_BINARY_DIR) / "samples" / "sample_picture.bmp",
                  pictures / "aggiunta.bmp");
    const int32_t picture = AllocObjectSlot(immagine);
    ObjectStore.Image(picture).Status = 1;
    ObjectStore.Image(picture).Alias.assign("Aggiunta");
    ObjectStore.Image(picture).SetSourcePath((pictures / "aggiunta.bmp").string());
    const int32_t table = AllocObjectSlot(tabellaHtml);
    TTableRecord& t = ObjectStore.Table(table);
    t.Status = 2;
    t.Rows = 2;
    t.Columns = 2;
    t.ColumnWidths = {40, 60};
    const int32_t start = AllocObjectSlot(inizioForm);
    ObjectStore.FormStart(start).Subtype = 1;
    ObjectStore.FormStart(start).Action.assign("http://www.example.org/cgi-bin/cerca");
    const int32_t field = AllocObjectSlot(inputStat);
    ObjectStore.FormField(field).Subtype = 1;
    ObjectStore.FormField(field).Name.assign("parola");
    ObjectStore.FormField(field).WidthChars() = 30;
    const int32_t list = AllocObjectSlot(inputStat);
    ObjectStore.FormField(list).Subtype = 9;
    ObjectStore.FormField(list).Name.assign("dove");
    // Three lines make one option: label, value and a mark, and a mark that is not empty selects
    // it. Titoli has the value t and is selected; Testi has the value testo and an empty mark.
    ObjectStore.FormField(list).SetBlockText("Titoli\nt\nx\nTesti\ntesto\n\n");
    const int32_t button = AllocObjectSlot(bottoneCGI);
    ObjectStore.FormButton(button).Subtype = 1;
    ObjectStore.FormButton(button).Caption.assign("Cerca");
    const int32_t program = AllocObjectSlot(programma);
    ObjectStore.Program(program).Status = 2;
    auto tag = [](uint8_t kind, int32_t i) { return MakeObjectTag(MakeObjectRef(kind, i)); };

    // A reference is eight hex digits, two for the kind and six for the index. Pages have kind 00,
    // so $00000001 is the page that only the next call makes. The four cells follow the table's
    // tag, parted by three TF marks and closed by TE.
    UserPage("Indice", "<B>Indice</B><BR>Vai alla <$00000001>seconda pagina<%> oppure " +
                           tag(programma, program) + "lancia<%>.<BR>" + tag(immagine, picture) +
                           "<BR>" + tag(tabellaHtml, table) + "a<TF>b<TF>c<TF>d<TE>" +
                           tag(inizioForm, start) + "Cerca: " + tag(inputStat, field) +
                           tag(inputStat, list) + tag(bottoneCGI, button) + "<BR>");
    UserPage("Seconda", "Torna all'<$00000000>indice<%>.<BR>");
    ExportAll();

    // The copy can match only if the exporter read the whole long path and not just what fits the
    // record's fixed field.
    EXPECT_EQ(ReadBytes((out / "aggiunta.bmp").string()),
              ReadBytes((pictures / "aggiunta.bmp").string()));
    // The one link that cannot be followed is the program's placeholder.
    EXPECT_THAT(BrokenLinks(), ::testing::ElementsAre("Use KVX!"));
    const std::string index = Dom("index.htm");
    EXPECT_THAT(index, HasSubstr("<a href=\"00000001.htm\">seconda pagina</a>"));
    EXPECT_THAT(index, HasSubstr("alt=\"[Aggiunta]\" src=\"aggiunta.bmp\""));
    EXPECT_THAT(index,
                HasSubstr("<form method=\"GET\" action=\"http://www.example.org/cgi-bin/cerca\">"));
    EXPECT_THAT(index, HasSubstr("<input name=\"parola\" size=\"30\">"));
    EXPECT_THAT(index, HasSubstr("<option value=\"t\" selected=\"\">Titoli"));
    EXPECT_THAT(index, HasSubstr("<input type=\"submit\" value=\"Cerca\">"));
    // Text blocks of form fields can be stored with a closing zero byte, as the importer does;
    // none may reach the page.
    EXPECT_EQ(std::count(index.begin(), index.end(), '\0'), 0);
    // Each exported cell carries attributes, so a blank follows its tag name. Two rows of two
    // columns make 4.
    const std::regex cells("<td ");
    EXPECT_EQ(std::distance(std::sregex_iterator(index.begin(), index.end(), cells),
                            std::sregex_iterator()),
              4);
    EXPECT_THAT(Dom("00000001.htm"), HasSubstr("<a href=\"index.htm\">indice</a>"));
    Screenshot("index.htm", "html_export_hypertext");
}

} // namespace
} // namespace tavo
