// The export command's dispatch: one file or a file a page for every type, the help
// project with its contents topic, stopping between pages, and the help compiler's turn.
#include "ConvertFixture.h"

#include "convert/ExportJob.h"
#include "document/DocumentHeader.h"
#include "document/ProgramSettings.h"

#include "TempDir.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace tavo {
namespace {

using namespace tavo::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
namespace fs = std::filesystem;

// Runs the export command on ten small pages and judges it by the files it leaves in a temporary
// folder. An ExportRequest says what to write, RunExport writes it page by page, and this progress
// object records the percentages and can ask for a stop in between. The help compiler is offered
// in a separate step, OfferHelpCompiler, which works on a project path and a launcher that merely
// records what it is told to start.
class Gauge : public ExportProgress {
public:
    void Progress(int percent) override { percents.push_back(percent); }
    // The stop is asked for once exactly abortAfter reports have come in. A count is never -1, so
    // by default the export runs to its end.
    bool AbortRequested() override { return int(percents.size()) == abortAfter; }
    std::vector<int> percents;
    int abortAfter = -1;
};

// Keeps the argument lists instead of starting programs; setting starts to false plays a launch
// that fails.
class RecordingLauncher : public ProgramLauncher {
public:
    bool Start(const std::vector<std::string>& arguments) override {
        started.push_back(arguments);
        return starts;
    }
    std::vector<std::vector<std::string>> started;
    bool starts = true;
};

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
}

class ExportJobTest : public ConvertTest {
protected:
    ExportJobTest() {
        // Title, text and index share one number, so a file can be traced to its page by what it
        // contains.
        for (int i = 0; i < 10; ++i)
            UserPage("Pagina " + std::to_string(i), "Testo <B>" + std::to_string(i) + "</B><BR>");
        // The folder is passed with its closing slash.
        request.Folder = dir.path().string() + "/";
    }
    TempDir dir;
    ExportRequest request;
    Gauge gauge;
};

TEST_F(ExportJobTest, AFileForEachChosenPage) {
    struct Case {
        TExportType type;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {PlainText, {"f_3.ASC", "f_7.ASC"}},
        {ParagraphText, {"f_3.TXT", "f_7.TXT"}},
        {RtfDocument, {"f_3.RTF", "f_7.RTF"}},
        {HtmlPages, {"00000003.htm", "00000007.htm"}},
    };
    for (const Case& c : cases) {
        // A new folder for each type keeps the files of the earlier types out of the listing.
        TempDir folder;
        request.Folder = folder.path().string() + "/";
        request.Type = c.type;
        request.OneFile = false;
        request.Pages = {3, 7};
        // The gauge is shared by the cases, so the percentages of the case before have to go.
        gauge.percents.clear();
        RunExport(request, gauge);
        EXPECT_EQ(FilesIn(folder.path()), c.files) << int(c.type);
        // Progress comes after each page: one of two is 50, two of two 100.
        EXPECT_THAT(gauge.percents, ElementsAre(50, 100));
        const std::string first = ReadBytes(folder / c.files[0]);
        if (c.type == RtfDocument) {
            EXPECT_THAT(first, StartsWith("{\\rtf1"));
            // With a file for each page, each RTF file needs its own header and closing brace.
            EXPECT_TRUE(BracesBalance(first));
        } else if (c.type == HtmlPages) {
            EXPECT_THAT(first, HasSubstr("<TITLE>Pagina 3\r\n"));
        } else {
            EXPECT_THAT(first, StartsWith("Pagina 3, pagina 3\r\n"));
        }
    }
}

TEST_F(ExportJobTest, OneFileHoldsEveryPageAndEndsTheRtf) {
    request.Type = RtfDocument;
    request.OneFileName = "tutto.rtf";
    request.Pages = {0, 1, 2};
    RunExport(request, gauge);
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"tutto.rtf"});
    const std::string rtf = ReadBytes(dir / "tutto.rtf");
    EXPECT_EQ(rtf.back(), '}');
    EXPECT_TRUE(BracesBalance(rtf));
    // The expected bytes come from the page writers themselves, so this checks the order of
    // header, pages and closing brace and not the RTF of a page.
    StringOutput expected;
    ExportBuffer buffer(expected);
    const RtfExportContext context = WriteRtfHeader(buffer, request.Paper, false);
    for (int32_t p : request.Pages) WriteRtfPage(buffer, p, context);
    buffer.Append("}");
    buffer.Flush();
    EXPECT_EQ(rtf, expected.bytes);
    // Percentages are rounded down: one page of three gives 33, two give 66.
    EXPECT_THAT(gauge.percents, ElementsAre(33, 66, 100));

    // Nothing chosen still makes the file, a document with no page.
    request.Pages.clear();
    request.OneFileName = "vuoto.rtf";
    RunExport(request, gauge);
    EXPECT_TRUE(BracesBalance(ReadBytes(dir / "vuoto.rtf")));
}

TEST_F(ExportJobTest, InterrompiStopsBetweenPages) {
    request.Type = PlainText;
    request.OneFile = false;
    request.Pages = {0, 1, 2, 3};
    // The second report follows the second page, so pages 2 and 3 are never written.
    gauge.abortAfter = 2;
    RunExport(request, gauge);
    EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"f_0.ASC", "f_1.ASC"}));
}

TEST_F(ExportJobTest, HelpSourcesGetTheirProject) {
    DocHeader.Title.assign("Manuale");
    // The contents topic is made from this page's title and index: upper case, '_' for the space,
    // then _ID2.
    DocHeader.IndexPage = 2;
    ObjectStore.Page(2).Title.assign("Indice generale");
    request.Type = RtfHelpSource;
    // Only the last extension is replaced for the project, so "manual.v2" stays whole.
    request.OneFileName = "manual.v2.rtf";
    request.Pages = {0, 2};
    RunExport(request, gauge);
    EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"manual.v2.HPJ", "manual.v2.rtf"}));
    EXPECT_EQ(ReadBytes(dir / "manual.v2.HPJ"),
              "[OPTIONS]\r\nTITLE=Manuale\r\nCONTENTS=INDICE_GENERALE_ID2\r\n"
              "CITATION=This help file was build with Brenvale TAVOedit\r\n\r\n"
              "[FILES]\r\nmanual.v2.rtf\r\n[CONFIG]\r\nBROWSEBUTTONS()\r\n");
    // The RTF must carry the same topic name, or the project's CONTENTS line would point to
    // nothing.
    EXPECT_THAT(ReadBytes(dir / "manual.v2.rtf"), HasSubstr("INDICE_GENERALE_ID2"));

    // An index page beyond the pages names no contents topic.
    DocHeader.IndexPage = 10;
    EXPECT_EQ(HelpProjectText("m.rtf"), "[OPTIONS]\r\nTITLE=Manuale\r\n[FILES]\r\nm.rtf\r\n"
                                        "[CONFIG]\r\nBROWSEBUTTONS()\r\n");
}

TEST_F(ExportJobTest, TheHelpCompilerRunsOnTheProjectWhenAsked) {
    // The quotes keep the path with its space as one argument; the project is added as the last
    // one.
    ProgramSettings.HcpPath = "wine \"/opt/help tools/hcp.exe\"";
    const std::string project = (dir / "manual.v2.HPJ").string();
    // Two old help files show which of them is removed before the compiler starts.
    for (const char* name : {"manual.hlp", "manual.v2.hlp"}) std::ofstream(dir / name) << "old";
    RecordingLauncher launcher;

    // After No nothing is started and the old help file stays.
    boxes.answer(IDNO);
    OfferHelpCompiler(project, launcher);
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_EQ(boxes.lastText(),
              "Lancio il compilatore di Help di Windows: \r\nwine \"/opt/help "
              "tools/hcp.exe\"\r\nper realizzare dal file RTF un help di Windows?");
    EXPECT_TRUE(fs::exists(dir / "manual.v2.hlp"));

    boxes.answer(IDYES);
    OfferHelpCompiler(project, launcher);
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_THAT(launcher.started[0], ElementsAre("wine", "/opt/help tools/hcp.exe", project));
    // The help file the compiler writes goes, not one that only shares the first name part.
    EXPECT_FALSE(fs::exists(dir / "manual.v2.hlp"));
    EXPECT_TRUE(fs::exists(dir / "manual.hlp"));

    // When the launch fails a second box follows the question, so the last text is the error.
    launcher.starts = false;
    boxes.answer(IDYES);
    OfferHelpCompiler(project, launcher);
    EXPECT_EQ(boxes.lastText().substr(0, 17), "Errore eseguendo:");
    // The settings are global and this fixture does not restore them, so the test puts the
    // defaults back.
    ProgramSettings = DefaultProgramSettings();
}

TEST_F(ExportJobTest, AFileThatCannotBeWrittenIsAWriteError) {
    request.Type = PlainText;
    request.OneFileName = "tutto.txt";
    // RunExport does not create the missing folder; the failed write reaches the caller as an
    // exception.
    request.Folder = dir.path().string() + "/missing/";
    request.Pages = {0};
    EXPECT_THROW(RunExport(request, gauge), ExportWriteError);
}

} // namespace
} // namespace tavo
