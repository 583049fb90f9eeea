// The low-level tools window: the source view of the page, the memo each tab acts on,
// loading and saving the memo on show, find and replace through its own dialogs.
#include "AppFixture.h"
#include "MouseAtPlace.h"
#include "Screenshots.h"

#include "app/TfText_m.h"
#include "document/EditorEngine.h"
#include "document/view/TKVEdit.h"
#include "platform/FindDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

TEST(SourceViewLines, OneLineALaidOutLine) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a line feed starts every laid-out line", "\nabc\ndef", {"", "abc", "def"}},
        {"a break at the end adds no line", "abc\n", {"abc"}},
        {"an empty text shows one empty line", "", {""}},
        {"a long line shows its first 255", std::string(300, 'x'), {std::string(255, 'x')}},
        // The TABs over removed tags are left out without breaking the line.
        {"other control characters are left out", "\n<B>a\t\t\tb</B>\x01", {"", "<B>ab</B>"}},
        {"accented letters stay", "\ncaff\xE8", {"", "caff\xE8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SourceViewLines(c.text.c_str()), c.lines);
    }
}

class ToolsWindowTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        sample = (dir / "sample.kvx").string();
        fs::copy_file(fs::path(TAVO_BINARY_DIR) / "samples" / "sample.kvx", sample);
    }
    TfText_m& Open() {
        Start("/usr/bin/tavoedit", {QString::fromStdString(sample)});
        fPrinc->resize(640, 480);
        QTest::qWait(300);
        EXPECT_EQ(ClickAtItsPlace(fPrinc->BVisSorg), fPrinc->BVisSorg);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fText_m));
        fText_m->RunFileDialog = [this](const FileDialogRequest& r) {
            requests.push_back(r);
            std::optional<std::string> answer;
            if (!answers.empty()) answer = answers.front(), answers.erase(answers.begin());
            return answer;
        };
        return *fText_m;
    }
    // A tab chosen with the mouse on its place in the tab bar.
    void ClickTab(int index) {
        QTabBar* bar = fText_m->TabbedNotebook1->tabBar();
        const QPoint at = bar->mapTo(fText_m, bar->tabRect(index).center());
        QWidget* under = fText_m->childAt(at);
        ASSERT_EQ(under, bar);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(fText_m, at));
    }
    FindDialog& OpenFind(const char* text, bool replacing = false) {
        TfText_m& t = *fText_m;
        (replacing ? t.Replace1 : t.Find1)->trigger();
        FindDialog& d = replacing ? *t.ReplaceDialog1 : *t.FindDialog1;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        d.EFind->clear();
        QTest::keyClicks(d.EFind, text);
        return d;
    }
    static std::string Bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string Selected(QPlainTextEdit* memo) {
        return memo->textCursor().selectedText().toStdString();
    }
    std::string sample;
    std::vector<FileDialogRequest> requests;
    std::vector<std::string> answers;
};

TEST_F(ToolsWindowTest, TheViewSourceButtonShowsThePageOfTheActiveEditor) {
    TfText_m& t = Open();
    ASSERT_TRUE(t.isVisible());
    const QStringList lines = t.VSMemo->toPlainText().split('\n');
    const std::vector<std::string> expected = SourceViewLines(ActiveEditor->Engine().Text);
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(expected.size()));
    EXPECT_EQ(lines[0], "") << "the text starts with a line feed";
    EXPECT_TRUE(t.VSMemo->toPlainText().contains("Benvenuti"));
    EXPECT_FALSE(t.VSMemo->toPlainText().contains('\t'));
    // The source follows the page once the view is refreshed by a double click.
    fPrinc->ShowPage(1, true, true, false);
    QTest::mouseDClick(t.VSMemo->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(t.VSMemo->toPlainText().contains("Un'immagine nel testo"));
    // A double click on the trace empties it.
    t.MdbTestLog->setPlainText("GET /x HTTP/1.0");
    ClickTab(1);
    QTest::mouseDClick(t.MdbTestLog->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(t.MdbTestLog->toPlainText().isEmpty());
    // Without an active editor turning to the source leaves it as it was.
    const QString before = t.VSMemo->toPlainText();
    ActiveEditor = nullptr;
    ClickTab(0);
    EXPECT_EQ(t.VSMemo->toPlainText(), before);
}

// Each tab's memo is the one the File and Search commands act on: the answer's tab
// too, so saving there writes the answer and not the memo seen before it.
TEST_F(ToolsWindowTest, EachTabActsOnItsOwnMemo) {
    TfText_m& t = Open();
    const std::pair<int, QPlainTextEdit*> tabs[] = {
        {1, t.MdbTestLog}, {2, t.MPostGet}, {3, t.MPGresult}, {0, t.VSMemo}};
    for (auto [tab, memo] : tabs) {
        ClickTab(tab);
        EXPECT_EQ(t.TabbedNotebook1->currentIndex(), tab);
        EXPECT_EQ(t.CurrentMemo, memo) << tab;
    }
    t.MPostGet->setPlainText("nome=Anna");
    t.MPGresult->setPlainText("<HTML>risposta</HTML>");
    ClickTab(2);
    ClickTab(3);
    answers.push_back((dir / "risposta.txt").string());
    t.Save1->trigger();
    EXPECT_EQ(Bytes(dir / "risposta.txt"), "<HTML>risposta</HTML>\r\n");
}

TEST_F(ToolsWindowTest, FilesOfTheMemoOnShow) {
    TfText_m& t = Open();
    ClickTab(2);
    // Save after New asks for a name, as Save As does.
    t.New1->trigger();
    EXPECT_TRUE(t.MPostGet->toPlainText().isEmpty());
    t.Save1->trigger();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].filter, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    EXPECT_EQ(requests[0].defaultExt, "TXT");

    // Open: lines with either break, Windows-1252, the caption names the file.
    const fs::path folder = dir / "una cartella";
    fs::create_directories(folder);
    std::ofstream(folder / "page.txt", std::ios::binary) << "uno\r\ndue\ntre caff\xE8\r\n";
    answers.push_back((folder / "page.txt").string());
    t.Open1->trigger();
    EXPECT_EQ(t.MPostGet->toPlainText(), QString::fromUtf8("uno\ndue\ntre caffè"));
    EXPECT_EQ(t.windowTitle(), "Visualizza sorgente - page.txt");

    // Save As writes there and names it; Save then writes the same file.
    answers.push_back((folder / "notes.txt").string());
    t.SaveAs1->trigger();
    EXPECT_EQ(t.windowTitle(), "Visualizza sorgente - notes.txt");
    EXPECT_EQ(Bytes(folder / "notes.txt"), "uno\r\ndue\r\ntre caff\xE8\r\n");
    t.MPostGet->setPlainText("cambiato");
    const size_t asked = requests.size();
    t.Save1->trigger();
    EXPECT_EQ(requests.size(), asked) << "Save knows its file";
    EXPECT_EQ(Bytes(folder / "notes.txt"), "cambiato\r\n");
    EXPECT_EQ(Bytes(folder / "page.txt"), "uno\r\ndue\ntre caff\xE8\r\n");

    // A file that cannot be read leaves the memo and the caption as they were.
    answers.push_back((folder / "missing.txt").string());
    t.Open1->trigger();
    EXPECT_EQ(sink.lastText(), "Non riesco a leggere il file " + (folder / "missing.txt").string());
    EXPECT_EQ(t.MPostGet->toPlainText(), "cambiato");
    EXPECT_EQ(t.windowTitle(), "Visualizza sorgente - notes.txt");
    // One that cannot be written leaves the old file whole.
    answers.push_back((dir / "no" / "such" / "x.txt").string());
    t.SaveAs1->trigger();
    EXPECT_EQ(sink.lastText(),
              "Non riesco a scrivere il file " + (dir / "no" / "such" / "x.txt").string());
    EXPECT_EQ(t.windowTitle(), "Visualizza sorgente - notes.txt");
}

TEST_F(ToolsWindowTest, FindThroughItsDialog) {
    TfText_m& t = Open();
    ClickTab(2);
    t.MPostGet->setPlainText("concat cat\ndog cat");
    FindDialog& d = OpenFind("cat");
    EXPECT_EQ(ClickAtItsPlace(d.BFindNext), d.BFindNext);
    EXPECT_EQ(t.MPostGet->textCursor().selectionStart(), 3);
    // Whole words: the next one after the selection, across the line break.
    ClickAtItsPlace(d.CBWholeWord);
    ASSERT_TRUE(d.CBWholeWord->isChecked());
    ClickAtItsPlace(d.BFindNext);
    EXPECT_EQ(t.MPostGet->textCursor().selectionStart(), 7);
    ClickAtItsPlace(d.BFindNext);
    EXPECT_EQ(t.MPostGet->textCursor().selectionStart(), 15);
    EXPECT_EQ(Selected(t.MPostGet), "cat");
    ClickAtItsPlace(d.BFindNext);
    EXPECT_EQ(sink.lastText(), "Non riesco a trovare \"cat\".");
    EXPECT_EQ(t.MPostGet->textCursor().selectionStart(), 15) << "the selection stays";
    // Upward, back to the first.
    ClickAtItsPlace(d.RBUp);
    ClickAtItsPlace(d.CBWholeWord);
    ClickAtItsPlace(d.BFindNext);
    EXPECT_EQ(t.MPostGet->textCursor().selectionStart(), 7);
    d.close();
}

// F3 repeats the search from the window's keys; before any text it finds nothing.
TEST_F(ToolsWindowTest, FindNextKey) {
    TfText_m& t = Open();
    EXPECT_FALSE(t.FindNext1->isEnabled()) << "until the find dialog has been opened";
    ClickTab(1);
    t.MdbTestLog->setPlainText("uno due uno");
    FindDialog& d = OpenFind("");
    t.activateWindow();
    QTest::qWait(50);
    QTest::keyClick(&t, Qt::Key_F3);
    EXPECT_EQ(sink.lastText(), "Non riesco a trovare \"\".");
    QTest::keyClicks(d.EFind, "uno");
    t.activateWindow();
    QTest::qWait(50);
    QTest::keyClick(&t, Qt::Key_F3);
    EXPECT_EQ(t.MdbTestLog->textCursor().selectionStart(), 0);
    QTest::keyClick(&t, Qt::Key_F3);
    EXPECT_EQ(t.MdbTestLog->textCursor().selectionStart(), 8);
    d.close();
}

TEST_F(ToolsWindowTest, ReplaceAndReplaceAll) {
    TfText_m& t = Open();
    ClickTab(2);
    struct Case {
        const char* name;
        bool wholeWord;
        const char* result;
    };
    for (const Case& c : {Case{"any text", false, "dog condog dog\ndog"},
                          Case{"whole words", true, "dog concat dog\ndog"}}) {
        SCOPED_TRACE(c.name);
        t.MPostGet->setPlainText("cat concat cat\nCAT");
        FindDialog& d = OpenFind("cat", true);
        QTest::keyClicks(d.EReplace, "dog");
        if (d.CBWholeWord->isChecked() != c.wholeWord) ClickAtItsPlace(d.CBWholeWord);
        ASSERT_EQ(d.CBWholeWord->isChecked(), c.wholeWord);
        ClickAtItsPlace(d.BReplaceAll);
        EXPECT_EQ(t.MPostGet->toPlainText(), c.result);
        EXPECT_TRUE(sink.shown.empty()) << "Replace All reports nothing";
        d.EReplace->clear();
        d.close();
    }
    // The selection is replaced when it equals the find text in any case, even with
    // match case set; the next match is then selected for the next Replace.
    t.MPostGet->setPlainText("CAT cat");
    QTextCursor c = t.MPostGet->textCursor();
    c.setPosition(0);
    c.setPosition(3, QTextCursor::KeepAnchor);
    t.MPostGet->setTextCursor(c);
    FindDialog& d = OpenFind("cat", true);
    QTest::keyClicks(d.EReplace, "gatto");
    if (d.CBWholeWord->isChecked()) ClickAtItsPlace(d.CBWholeWord);
    ClickAtItsPlace(d.CBMatchCase);
    ClickAtItsPlace(d.BReplace);
    EXPECT_EQ(t.MPostGet->toPlainText(), "gatto cat");
    EXPECT_EQ(t.MPostGet->textCursor().selectionStart(), 6);
    ClickAtItsPlace(d.BReplace);
    EXPECT_EQ(t.MPostGet->toPlainText(), "gatto gatto");
    EXPECT_EQ(sink.lastText(), "Non riesco a trovare \"cat\".");
    d.close();
}

TEST_F(ToolsWindowTest, Screenshots) {
    TfText_m& t = Open();
    t.MdbTestLog->setPlainText("MdbTestLog\nGET /cgi-bin/blackbox.cgi?pagid=3 HTTP/1.0\n"
                               "HTTP/1.0 200 OK\nContent-Type: text/html");
    t.MPostGet->setPlainText(QString::fromUtf8("nome=Anna\r\ncittà=Pisa").replace("\r", ""));
    t.MPGresult->setPlainText("<HTML><BODY>Grazie, Anna.</BODY></HTML>");
    const char* names[] = {"tools_source", "tools_log", "tools_postget", "tools_result"};
    for (int tab = 0; tab < 4; ++tab) {
        ClickTab(tab);
        QTest::qWait(30);
        EXPECT_TRUE(SaveScreenshot(t, names[tab]));
    }
    FindDialog& d = OpenFind("cat", true);
    QTest::keyClicks(d.EReplace, "dog");
    EXPECT_TRUE(SaveScreenshot(d, "tools_replace_dialog"));
    d.close();
    FindDialog& f = OpenFind("Benvenuti");
    EXPECT_TRUE(SaveScreenshot(f, "tools_find_dialog"));
    f.close();
}

} // namespace
} // namespace tavo::test
