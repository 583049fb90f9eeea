// The program's own help hypertext, as the reader shows it: every page the program
// asks for is there with its text, at the number it is asked by.
#include "AppFixture.h"
#include "Screenshots.h"

#include "app/ProgramMode.h"
#include "document/DocumentHeader.h"

#include <QPlainTextEdit>
#include <QTest>

#include <filesystem>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

class HelpHypertextTest : public AppTest {
protected:
    TfPrinc& Open() {
        const std::string help = (dir / "selfhelp.kvx").string();
        fs::copy_file(fs::path(TAVO_BINARY_DIR) / "selfhelp.kvx", help);
        TfPrinc& w = Start("/usr/bin/tavord", {QString::fromStdString(help)});
        w.resize(760, 560);
        QTest::qWait(100);
        return w;
    }
};

TEST_F(HelpHypertextTest, EveryPageTheProgramAsksForHasItsText) {
    TfPrinc& w = Open();
    ASSERT_EQ(w.windowTitle(), "TAVOreader-selfhelp.kvx");
    EXPECT_EQ(DocHeader.CoverPage, 0);
    EXPECT_EQ(DocHeader.ReadOnly, 1);
    struct Asked {
        const char* by;
        int page;
    };
    std::vector<Asked> asked = {
        {"Guida in the editor", 1},
        {"Guida in the reader", 51},
        {"object manager", 13},
        {"keyword manager", 14},
        {"RTF import", 15},
        {"page properties", 16},
        {"picture dialog", 17},
        {"clickable map", 80},
        {"publish dialog", 30},
        {"multimedia", 64},
        {"tables and their background", 70},
        {"frame-set designer", 114},
        {"static form element", 134},
        {"dynamic form element", 135},
        {"form start", 136},
        {"form button", 138},
    };
    // The tips' lamp asks for the page in front of the tip on show.
    for (const QString& tip : w.Memo2->toPlainText().split('\n'))
        asked.push_back({"a tip", tip.section(',', 0, 0).toInt()});
    for (const Asked& a : asked) {
        SCOPED_TRACE(std::string(a.by) + ", page " + std::to_string(a.page));
        ASSERT_TRUE(ObjectStore.Has(testoHtml, a.page));
        const TPageRecord& page = ObjectStore.Page(a.page);
        EXPECT_EQ(page.Status, 0);
        EXPECT_FALSE(page.Title.str().empty());
        // A heading and a real explanation, not an empty page.
        EXPECT_GT(std::string(page.Markup()).size(), 300u);
        w.ShowPage(a.page, true, true, false);
        EXPECT_EQ(CurrentPage, a.page);
        EXPECT_EQ(PageReady, 1);
    }
    // Every page of the document has text, not only those.
    for (int p = 0; p < ObjectStore.Count(testoHtml); ++p)
        EXPECT_GT(std::string(ObjectStore.Page(p).Markup()).size(), 100u) << p;
}

TEST_F(HelpHypertextTest, Screenshots) {
    TfPrinc& w = Open();
    for (auto [page, name] : {std::pair{0, "help_cover"}, std::pair{13, "help_object_manager"},
                              std::pair{56, "help_keyword_search"}}) {
        w.ShowPage(page, true, true, false);
        QTest::qWait(50);
        EXPECT_TRUE(SaveScreenshot(w, name));
    }
}

} // namespace
} // namespace tavo::test
