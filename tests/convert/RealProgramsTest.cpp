// RTF written by real word processors imported, and our RTF read by real programs:
// LibreOffice, AbiWord and pandoc write the inputs at run time; LibreOffice,
// pdfinfo and unrtf read what the exporter writes.
#include "ConvertFixture.h"

#include "document/DocumentHeader.h"
#include "document/KvxFile.h"
#include "document/ProgramSettings.h"

#include "TempDir.h"

#include <chrono>
#include <filesystem>
#include <regex>
#include <set>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavo {
namespace {

using namespace tavo::test;
namespace fs = std::filesystem;

// Runs real word processors and RTF readers as child processes and checks the importer and
// exporter against them. Import tests write a small source into a temporary folder, have a program
// turn it into RTF, import that file and compare its text and page count with the file's own \page
// words. Export tests first collect the words of the loaded pages, then export in both modes and
// look for those words in what the readers extract. One launcher starts the children and reports
// success only for exit status 0. A test whose main program is not on PATH is skipped.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // With <= an empty last entry is still tried: for "/a:" the second pass starts at 3, the size,
    // and yields an empty folder, which means the current one.
    while (start <= dirs.size()) {
        // The last entry has no colon after it, so find gives npos and min cuts it back to the end
        // of the string.
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body;
// inside a helper it would leave only the helper and the test would go on.
#define REQUIRE_PROGRAM(name)                                                                      \
    if (!OnPath(name)) GTEST_SKIP() << (name) << " is not installed (Debian package list names it)"

// Runs a program without a shell, its output into `outputFile` (or nowhere), for
// at most two minutes. True when it ended with status 0.
bool RunProgram(const std::vector<std::string>& args, const fs::path& outputFile = {},
                const fs::path& folder = {}) {
    const pid_t pid = fork();
    if (pid < 0) return false;
    // The child leaves only through exec or _exit. Returning from here would leave a second copy
    // of the test process running the remaining tests.
    if (pid == 0) {
        const int out = open(outputFile.empty() ? "/dev/null" : outputFile.c_str(),
                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_RDWR);
        // 126 marks a failed setup and 127 a failed exec; both are non-zero, so the parent reports
        // them as false like any other failure.
        if (out < 0 || null < 0) _exit(126);
        // A program that reads standard input meets end of file at once instead of waiting for the
        // terminal, and its error messages are dropped.
        dup2(null, 0), dup2(out, 1), dup2(null, 2);
        // The output file is already open by now, so a relative outputFile is resolved against the
        // caller's folder, while relative names in args are resolved against this one.
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
        // The pointers borrow the strings in args, which outlive the exec. execvp needs the
        // closing null and takes non-const pointers, hence the cast.
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    // 1200 waits of 100 ms make the two minutes. WNOHANG gives 0 while the child still runs, so
    // the loop polls instead of blocking.
    for (int waited = 0; waited < 1200; ++waited) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The kill comes before a blocking waitpid, which collects the dead child so that it does not
    // stay behind as a zombie.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

class RealPrograms : public ConvertTest {
protected:
    // LibreOffice headless with a profile of this test's own, so that tests running
    // side by side do not meet in one.
    bool Office(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"soffice",
                                        "-env:UserInstallation=file://" + (temp / "lo").string(),
                                        "--headless", "--norestore"};
        all.insert(all.end(), args.begin(), args.end());
        // The working folder is temp and no output folder is named, so callers can pass bare file
        // names and find the converted file beside its source.
        return RunProgram(all, {}, temp.path());
    }

    std::string Write(const std::string& name, const std::string& bytes) {
        const fs::path path = temp / name;
        // The unnamed stream is closed at the end of this statement, so the bytes are on disk
        // before a program is started on the file.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // The texts of the pages of a plain import of `rtf`, joined.
    std::string ImportedText(const std::string& rtf, int32_t& pages) {
        // Emptying the document and the recorded messages makes the page count and the later check
        // for no messages speak of this import alone, even when a test imports twice.
        ResetDocument();
        boxes.shown.clear();
        ImportFile(rtf, PlainRtfImport);
        pages = ObjectStore.Count(testoHtml);
        std::string all;
        for (int32_t p = 0; p < pages; ++p) all += PageText(p);
        return all;
    }

    TempDir temp;
};

// Page breaks in an RTF file: the control word \page, not \pagebb and the like.
int PageBreaks(const std::string& rtf) {
    const std::regex word(R"(\\page(?![a-z]))");
    return int(std::distance(std::sregex_iterator(rtf.begin(), rtf.end(), word), {}));
}

const char* const SourceHtml =
    "<html><head><meta charset=\"utf-8\"><title>Prova</title></head><body>\n"
    "<p>Primo paragrafo con <b>grassetto</b> e <i>corsivo</i>.</p>\n"
    "<p>Secondo paragrafo, citt\xC3\xA0 e caff\xC3\xA8.</p>\n"
    "<p style=\"page-break-before: always\">Seconda pagina dopo un salto.</p>\n"
    "<p>Ultimo paragrafo.</p>\n</body></html>\n";

// The same four paragraphs as the HTML source, so both share one set of expectations; here the
// page break is an explicit element rather than a style.
const char* const SourceAbw =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<abiword template=\"false\" xmlns=\"http://www.abisource.com/awml.dtd\">\n<section>\n"
    "<p>Primo paragrafo con <c props=\"font-weight:bold\">grassetto</c> e "
    "<c props=\"font-style:italic\">corsivo</c>.</p>\n"
    "<p>Secondo paragrafo, citt\xC3\xA0 e caff\xC3\xA8.</p>\n"
    "<p><pbr/>Seconda pagina dopo un salto.</p>\n<p>Ultimo paragrafo.</p>\n"
    "</section>\n</abiword>\n";

// The parts are in the page format the importer writes, with upper-case tags and entities without
// a semicolon. Each is searched for alone, so the breaks and page ends between paragraphs do not
// matter.
void ExpectEveryParagraph(const std::string& text, const std::string& who) {
    for (const char* part : {"Primo paragrafo con <B>grassetto</B> e <I>corsivo</I>.",
                             "Secondo paragrafo, citt&agrave e caff&egrave.",
                             "Seconda pagina dopo un salto.", "Ultimo paragrafo."})
        EXPECT_NE(text.find(part), std::string::npos) << who << ": " << part << " in\n" << text;
}

TEST_F(RealPrograms, ImportsWhatLibreOfficeWrites) {
    REQUIRE_PROGRAM("soffice");
    Write("source.html", SourceHtml);
    ASSERT_TRUE(Office(
        {"--infilter=HTML (StarWriter)", "--convert-to", "rtf:Rich Text Format", "source.html"}));
    const std::string rtf = (temp / "source.rtf").string();
    int32_t pages = 0;
    const std::string text = ImportedText(rtf, pages);
    ExpectEveryParagraph(text, "LibreOffice");
    // Breaks separate pages, so one \page means two pages. The count is taken from the file
    // because the writing program decides how the style's break is expressed.
    EXPECT_EQ(pages, PageBreaks(ReadBytes(rtf)) + 1);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText();
}

TEST_F(RealPrograms, ImportsWhatAbiWordWrites) {
    REQUIRE_PROGRAM("abiword");
    Write("source.html", SourceHtml);
    Write("source.abw", SourceAbw);
    // The order matters: each import empties the document, so the checks after the loop see the
    // pages of source.abw.
    for (const char* source : {"source.html", "source.abw"}) {
        const std::string rtf = (temp / (std::string(source) + ".rtf")).string();
        ASSERT_TRUE(RunProgram({"abiword", "--to=rtf", "-o", rtf, (temp / source).string()}));
        int32_t pages = 0;
        const std::string text = ImportedText(rtf, pages);
        ExpectEveryParagraph(text, source);
        EXPECT_EQ(pages, PageBreaks(ReadBytes(rtf)) + 1) << source;
        EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText();
    }
    // The native file's page break is a \page: two pages, each with its own text.
    EXPECT_EQ(ObjectStore.Count(testoHtml), 2);
    EXPECT_NE(PageText(1).find("Seconda pagina dopo un salto."), std::string::npos);
    EXPECT_EQ(PageText(0).find("Seconda pagina"), std::string::npos);
}

TEST_F(RealPrograms, ImportsWhatPandocWrites) {
    REQUIRE_PROGRAM("pandoc");
    Write("source.html", SourceHtml);
    const std::string rtf = (temp / "source.rtf").string();
    // Without -s pandoc writes a fragment with no RTF header or font table, and the importer
    // refuses such a file.
    ASSERT_TRUE(
        RunProgram({"pandoc", "-s", "-t", "rtf", "-o", rtf, (temp / "source.html").string()}));
    int32_t pages = 0;
    const std::string text = ImportedText(rtf, pages);
    ExpectEveryParagraph(text, "pandoc");
    EXPECT_EQ(pages, PageBreaks(ReadBytes(rtf)) + 1);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText();
}

// The words of the text of every page (plain ASCII words of three letters or
// more), as the plain-text exporter gives them.
std::set<std::string> WordsOfEveryPage() {
    std::set<std::string> words;
    StringOutput out;
    ExportBuffer buffer(out);
    // Pages with Status 3 are passed over, as they are when CheckExport counts pages, so words and
    // page breaks describe the same set.
    for (int32_t p = 0; p < ObjectStore.Count(testoHtml); ++p)
        if (ObjectStore.Page(p).Status != 3)
            WriteTextPage(buffer, "", p, ObjectStore.Page(p).Text, TextExportKind::ParagraphText);
    const std::string& text = out.bytes;
    // An accented letter ends a match, so "città" gives "citt", which can be found whatever
    // encoding a reader writes.
    const std::regex word("[A-Za-z]{3,}");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word);
         it != std::sregex_iterator(); ++it)
        if (it->str() != "pagina") words.insert(it->str());
    return words;
}

// Words are matched as substrings, so this shows that no text was lost, not that its order or
// number of occurrences was kept.
void ExpectWords(const std::set<std::string>& words, const std::string& text,
                 const std::string& who) {
    for (const std::string& w : words)
        EXPECT_NE(text.find(w), std::string::npos) << who << " lacks " << w << " in\n" << text;
}

class RealProgramsExport : public RealPrograms {
protected:
    // Writes the hypertext's RTF in both modes and has it read by every reader.
    void CheckExport(const std::string& name) {
        const std::set<std::string> words = WordsOfEveryPage();
        // With an empty set ExpectWords would pass without checking anything.
        ASSERT_FALSE(words.empty());
        for (bool help : {false, true}) {
            const std::string rtf = ExportRtf(help);
            const std::string base = name + (help ? "_help" : "_plain");
            Write(base + ".rtf", rtf);
            EXPECT_TRUE(BracesBalance(rtf)) << base;
            int32_t used = 0;
            for (int32_t p = 0; p < ObjectStore.Count(testoHtml); ++p)
                used += ObjectStore.Page(p).Status != 3;
            // The exporter closes each page with \page, the last included, so three used pages
            // give three breaks, not two.
            EXPECT_EQ(PageBreaks(rtf), used) << base;

            if (OnPath("unrtf")) {
                ASSERT_TRUE(RunProgram({"unrtf", "--text", base + ".rtf"}, temp / (base + ".unrtf"),
                                       temp.path()));
                ExpectWords(words, ReadBytes((temp / (base + ".unrtf")).string()), "unrtf");
            }
            ASSERT_TRUE(Office({"--convert-to", "txt:Text", base + ".rtf"})) << base;
            ExpectWords(words, ReadBytes((temp / (base + ".txt")).string()), "LibreOffice");
            // LibreOffice drops a page break before a paragraph that opens with a
            // footnote, as every help topic does; help files are for the help compiler.
            if (help) continue;
            ASSERT_TRUE(Office({"--convert-to", "pdf", base + ".rtf"})) << base;
            if (OnPath("pdfinfo")) {
                ASSERT_TRUE(
                    RunProgram({"pdfinfo", base + ".pdf"}, temp / (base + ".info"), temp.path()));
                std::smatch m;
                const std::string info = ReadBytes((temp / (base + ".info")).string());
                ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))"))) << info;
                // The closing break adds no sheet, so sheets equal breaks as long as each page's
                // text fits on one sheet.
                EXPECT_EQ(std::stoi(m[1]), PageBreaks(rtf)) << base;
            }
            // Kept for a person to look at.
            const fs::path shots = fs::path(TAVO_BINARY_DIR) / "screenshots";
            fs::create_directories(shots);
            // Without overwrite_existing the copy would throw on the second run, when the file is
            // already there.
            fs::copy_file(temp / (base + ".pdf"), shots / ("rtf_export_" + base + ".pdf"),
                          fs::copy_options::overwrite_existing);
        }
    }
};

TEST_F(RealProgramsExport, TheSampleHypertext) {
    REQUIRE_PROGRAM("soffice");
    const std::string sample = std::string(TAVO_BINARY_DIR) + "/samples/sample.kvx";
    TProgramSettings saved = ProgramSettings;
    // LavoroPath is pointed at the temporary folder before loading; the saved settings are put
    // back at the end because ProgramSettings is shared with other tests.
    ProgramSettings.LavoroPath = temp.path().string() + "/";
    ASSERT_EQ(LoadDocument(sample, 0), 1);
    CheckExport("sample");
    ResetDocument();
    ProgramSettings = saved;
}

TEST_F(RealProgramsExport, AHypertextWithATableAndNestedLists) {
    REQUIRE_PROGRAM("soffice");
    BuildExportHypertext();
    // The name matters: CheckExport leaves hypertext_plain.rtf in temp, and the table check below
    // converts that file.
    CheckExport("hypertext");
    // The table comes out as two rows of three cells.
    ASSERT_TRUE(Office({"--convert-to", "html:HTML (StarWriter)", "hypertext_plain.rtf"}));
    const std::string html = ReadBytes((temp / "hypertext_plain.html").string());
    // [\s\S] also crosses line ends, which a dot would not, and the lazy *? stops at the first
    // closing tag, so each match is one cell.
    const std::regex cell(R"(<td[ >][\s\S]*?</td>)", std::regex::icase);
    const std::regex row(R"(<tr[ >])", std::regex::icase);
    EXPECT_EQ(std::distance(std::sregex_iterator(html.begin(), html.end(), row), {}), 2) << html;
    std::vector<std::string> cells;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), cell);
         it != std::sregex_iterator(); ++it)
        cells.push_back(it->str());
    // This must stop the test on a wrong count, because the loop below indexes six cells, in
    // reading order row by row.
    ASSERT_EQ(cells.size(), 6u) << html;
    const char* texts[] = {"a1", "b1", "c1", "a2", "b2", "c2"};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NE(cells[i].find(texts[i]), std::string::npos) << cells[i];
}

} // namespace
} // namespace tavo
