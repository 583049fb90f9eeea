// Reading a hypertext in the main window: the page on show, links through the
// deferred timers, the navigation buttons, the history and the modes.
#include "AppFixture.h"
#include "Screenshots.h"

#include "app/EditorCommands.h"
#include "app/ProgramMode.h"
#include "app/TfEditt.h"
#include "document/DocumentHeader.h"
#include "document/KvxFile.h"
#include "document/Records.h"
#include "document/view/PageLoad.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

// The program's own window services with the network left out: web pages and the
// address dialog come from the test where it gives them.
struct OfflineServices : ProgramWindowServices {
    using ProgramWindowServices::ProgramWindowServices;
    // When set, this stands in for the program's page loader and returns the number of the page to
    // show; the tests use -1 for an address that can't be read. While it is empty, the call goes
    // on to ProgramWindowServices.
    std::function<int32_t(const std::string*)> load;
    // An unset function and an empty answer differ: unset runs the program's own dialog, while a
    // function returning an empty optional stands for a dialog the user cancelled.
    std::function<std::optional<std::string>()> address;
    int32_t LoadBrowsePage(const std::string* html) override {
        return load ? load(html) : ProgramWindowServices::LoadBrowsePage(html);
    }
    std::optional<std::string> RunHtmlAddressDialog() override {
        return address ? address() : ProgramWindowServices::RunHtmlAddressDialog();
    }
};

// Each test gets its own copy of the built sample, so it may change, store or reload the document
// without touching the file other tests start from. Page changes run on timers, which is why the
// helpers wait before a result is checked.
class PageDisplayTest : public AppTest {
protected:
    // The replacement is made and installed at the first call; later calls return the same object
    // and ignore `w`. A test can therefore swap `load` or `address` between two steps without
    // installing anything again.
    OfflineServices& Offline(TfPrinc& w) {
        if (!offline) {
            offline = std::make_unique<OfflineServices>(w);
            w.ReplaceServices(*offline);
        }
        return *offline;
    }
    std::unique_ptr<OfflineServices> offline;
    void SetUp() override {
        // The base set-up has to run first, because `dir` is used right after it.
        AppTest::SetUp();
        sample = (dir / "sample.kvx").string();
        fs::copy_file(fs::path(TAVO_BINARY_DIR) / "samples" / "sample.kvx", sample);
    }
    // The program's name decides the mode: the default path starts the editor, "/usr/bin/tavord"
    // the reader. The fixed size gives the layout and the screenshots the same width in every run,
    // and the wait lets the palette timer bring the editor into writing mode before the test goes
    // on.
    TfPrinc& Open(const QString& exe = "/usr/bin/tavoedit") {
        TfPrinc& w = Start(exe, {QString::fromStdString(sample)});
        w.resize(640, 480);
        Settle();
        return w;
    }
    // Lets the navigation and palette timers fire and pictures load.
    static void Settle(int ms = 350) { QTest::qWait(ms); }
    // Presses the button through click(), so neither its position nor what covers it matters, but
    // a disabled button does nothing. The 150 ms let a page jump happen yet can end before the
    // palette timer, so tests that need writing mode call Settle() again. A missing button fails
    // the test but ends just this helper, not the test body.
    void Click(const char* name) {
        auto* b = Find<QToolButton>(name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
        Settle(150);
    }
    // Reads PageView at every call, so it follows the view the window holds at that moment; a
    // reference kept across a page change may be stale. PageView must not be null here.
    TKVEdit& View() { return *fPrinc->PageView; }
    void Shoot(const std::string& name) { SaveScreenshot(*fPrinc, name); }
    // The history stores places in the form of a link: for page 2 the entry is "tavo:", the
    // document's path, a blank and "2".
    std::string HistoryEntry(int page) const {
        return "tavo:" + sample + " " + std::to_string(page);
    }

    std::string sample;
};

TEST_F(PageDisplayTest, ADocumentOnTheCommandLineOpensOnItsCoverInEditorMode) {
    TfPrinc& w = Open();
    ASSERT_NE(w.PageView, nullptr);
    EXPECT_EQ(w.DocumentPath(), sample);
    EXPECT_EQ(CurrentPage, CoverPage);
    EXPECT_EQ(ProgramMode, EditorMode);
    EXPECT_EQ(WritingMode, 1); // the palette timer has entered writing mode
    EXPECT_TRUE(Find<QToolButton>("BModoTesto")->isChecked());
    EXPECT_EQ(PageReady, 1);
    EXPECT_EQ(ActiveEditor, w.PageView);
    EXPECT_GT(View().Engine().Lines->LastLine, 3);
    // Only the cover: the empty hypertext of the start cannot be gone back to.
    EXPECT_EQ(w.PageHistory, std::vector<std::string>{HistoryEntry(CoverPage)});
    Shoot("cover_editor");
}

// What `make run` shows: the built sample named on the command line.
TEST_F(PageDisplayTest, TheBuiltSampleOpensUnmodifiedUnderItsName) {
    // The built file itself is opened here, not the fixture's copy, so its bytes are read
    // beforehand and compared at the end.
    const std::string built = (fs::path(TAVO_BINARY_DIR) / "samples" / "sample.kvx").string();
    std::ifstream in(built, std::ios::binary);
    const std::string before{std::istreambuf_iterator<char>(in), {}};
    // Without this check a missing file would pass the last comparison, as both reads would give
    // an empty string.
    ASSERT_FALSE(before.empty());
    TfPrinc& w = Start("/usr/bin/tavoedit", {QString::fromStdString(built)});
    // The timers must have fired before the checks, so that entering writing mode is shown not to
    // mark the document as modified.
    Settle();
    EXPECT_EQ(w.windowTitle(), "TAVOedit-sample.kvx");
    EXPECT_EQ(w.DocumentPath(), built);
    EXPECT_EQ(w.DocumentModified, 0);
    EXPECT_EQ(ObjectStore.Count(testoHtml), 4);
    EXPECT_EQ(CurrentPage, CoverPage);
    // Unmodified: closing asks nothing and leaves the file as it was.
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
    std::ifstream again(built, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), before);
}

TEST_F(PageDisplayTest, ALinkIsFollowedThroughTimLinkAndBackReturns) {
    TfPrinc& w = Open();
    TKVEdit* before = w.PageView;
    // What an editor does when a page link is clicked.
    View().Engine().Setup.NavigationTimer->Arm(TablePage);
    EXPECT_TRUE(w.TimLink->isActive());
    EXPECT_EQ(w.PageView, before) << "the jump waits for the timer";
    Settle(200);
    EXPECT_EQ(CurrentPage, TablePage);
    EXPECT_FALSE(w.TimLink->isActive());
    ASSERT_EQ(w.PageHistory.size(), 2u);

    // Going back from two entries drops the one of the page on show and takes the one before it,
    // so one entry is left and not three.
    Click("BPrecedente");
    EXPECT_EQ(CurrentPage, CoverPage);
    // The entry taken is pushed again when its page is shown.
    EXPECT_EQ(w.PageHistory, std::vector<std::string>{HistoryEntry(CoverPage)});
    Click("BPrecedente"); // one entry: nothing happens
    EXPECT_EQ(CurrentPage, CoverPage);
    EXPECT_EQ(w.PageHistory.size(), 1u);
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

TEST_F(PageDisplayTest, SequenceButtonsWrapToTheCoverAndIndexAndCoverJump) {
    TfPrinc& w = Open();
    // The cover is moved from page 0 to page 1 so that a wrap to the header's cover can be told
    // from a wrap to the first page.
    DocHeader.CoverPage = PicturePage;
    DocHeader.IndexPage = TablePage;
    struct Step {
        const char* button;
        int page;
    } steps[] = {{"BAvElem", PicturePage}, {"BAvElem", TablePage},     {"BAvElem", FramesPage},
                 {"BAvElem", PicturePage}, {"BIndElem", CoverPage},    {"BIndElem", PicturePage},
                 {"BIndice", TablePage},   {"Bcopertina", PicturePage}};
    // Starting on page 0, the forward button gives 1, 2, 3 and then the cover, 1. The back button
    // gives 0 and then, before the first page, the cover again and not the last page. Index and
    // cover then jump to 2 and 1.
    for (const Step& s : steps) {
        Click(s.button);
        EXPECT_EQ(CurrentPage, s.page) << s.button;
    }
    // The opening entry and the eight steps make nine: the sequence, index and cover buttons all
    // add to the history, moves backwards included.
    EXPECT_EQ(w.PageHistory.size(), 1u + std::size(steps));
    DocHeader.IndexPage = 99; // outside the pages: nothing
    Click("BIndice");
    EXPECT_EQ(CurrentPage, PicturePage);
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

TEST_F(PageDisplayTest, HistoryKeepsTheLastHundredPages) {
    TfPrinc& w = Open();
    w.PageHistory.clear();
    // The 101 shows run through pages 0, 1, 2 in turn. The first, page 0, falls out at the limit
    // of 100, so the oldest entry left is that of i = 1, page 1; the newest is i = 100, also page
    // 1.
    for (int i = 0; i < 101; ++i) w.ShowPage(i % 3, true, true, false);
    ASSERT_EQ(w.PageHistory.size(), 100u);
    EXPECT_EQ(w.PageHistory.back(), HistoryEntry(100 % 3));
    EXPECT_EQ(w.PageHistory.front(), HistoryEntry(1)); // the first one went
}

TEST_F(PageDisplayTest, AMissingPageKeepsTheViewAndTheReadyState) {
    TfPrinc& w = Open();
    TKVEdit* before = w.PageView;
    // The sample has pages 0 to 3, so 4 is the first number outside. The message holds just that
    // number, and the view, the current page and the history must stay as they were.
    w.ShowPage(4, true, true, false);
    EXPECT_EQ(sink.lastText(), "4");
    EXPECT_EQ(w.PageView, before);
    EXPECT_EQ(CurrentPage, CoverPage);
    EXPECT_EQ(PageReady, 1);
    EXPECT_EQ(w.PageHistory.size(), 1u);
}

TEST_F(PageDisplayTest, UndoDropsUnstoredChangesAndReformatStoresThem) {
    TfPrinc& w = Open();
    // Changes the text in the view alone; the page record keeps its old text until something
    // stores the view. That gap is what undo and reformat treat differently.
    auto setText = [&](const char* text) {
        View().SetPageText(text);
        View().Relayout();
    };
    // A copy, taken before the view is changed, to compare with the record after the undo.
    const std::string stored = ObjectStore.Page(CoverPage).Text;
    setText("cambiato");
    w.Undo1Click();
    EXPECT_EQ(ObjectStore.Page(CoverPage).Text, stored);
    EXPECT_NE(std::string(View().Engine().Text).find("Benvenuti"), std::string::npos);

    setText("cambiato");
    Click("Briformatta");
    // Stored through the normalising copy, which keeps the layout's line feeds.
    EXPECT_EQ(ObjectStore.Page(CoverPage).Markup(), std::string("\ncambiato"));
    // Undo and reformat both show the page again, but neither may count as a visit, so the history
    // still has its one entry.
    EXPECT_EQ(w.PageHistory.size(), 1u);
}

TEST_F(PageDisplayTest, TheModeToggleKeepsTheScrollPosition) {
    TfPrinc& w = Open();
    w.resize(520, 260);
    Settle();
    QScrollBar* bar = View().ScrollBox()->verticalScrollBar();
    // A scroll bar limits a value to its maximum, so with a shorter page the position 40 could not
    // be set and the later comparisons would fail for the wrong reason.
    ASSERT_GT(bar->maximum(), 40) << "the cover must be taller than the window";
    View().SetVerticalScrollPosition(40);

    Click("BModoEdit"); // to reader view
    EXPECT_EQ(ProgramMode, ReaderView);
    EXPECT_EQ(WritingMode, 0);
    EXPECT_TRUE(Find<QFrame>("PAvInd")->isHidden());
    EXPECT_EQ(w.Modolettore1->text(), QString("Modo &editor"));
    EXPECT_EQ(View().VerticalScrollPosition(), 40);
    Shoot("cover_reader");

    Click("BModoEdit"); // back to editor mode
    EXPECT_EQ(ProgramMode, EditorMode);
    EXPECT_EQ(WritingMode, 0) << "navigation lasts until the palette timer";
    // The click's own wait is too short for the palette timer, hence the zero checked just before.
    // After this longer wait writing mode is on, and it must not have moved the scroll position.
    Settle();
    EXPECT_EQ(WritingMode, 1);
    EXPECT_EQ(View().Engine().Setup.Editing, 1);
    EXPECT_EQ(View().VerticalScrollPosition(), 40);
}

// A position beyond 16 bits survives the toggle and the reformat.
TEST_F(PageDisplayTest, ATallPageKeepsAScrollPositionBeyond32767) {
    TfPrinc& w = Open();
    // The largest font and 900 broken lines make the page tall enough: about 39 pixels a line
    // already pass 35000.
    std::string text = "<FONT SIZE=7>";
    for (int i = 0; i < 900; ++i) text += "riga " + std::to_string(i) + "<BR>\n";
    // The closing zero is added by hand, so it is part of the string handed to the record.
    ObjectStore.Page(PicturePage).SetStoredText(text + '\0');
    w.ShowPage(PicturePage, true, true, true);
    QScrollBar* bar = View().ScrollBox()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 35000);
    // 35000 lies above 32767; squeezed into a signed 16-bit number it would come back as -30536.
    // The toggle both ways and the reformat each have to hand it on whole.
    View().SetVerticalScrollPosition(35000);
    Click("BModoEdit");
    EXPECT_EQ(View().VerticalScrollPosition(), 35000);
    Click("BModoEdit");
    Settle();
    EXPECT_EQ(View().VerticalScrollPosition(), 35000);
    Click("Briformatta");
    EXPECT_EQ(View().VerticalScrollPosition(), 35000);
}

// However narrow the window, every button of the rows is whole and uncovered
// ("Interrompi" at the right end included), and the tip line and the page area
// start below the rows.
TEST_F(PageDisplayTest, TheButtonRowsWrapSoNoButtonIsCutOff) {
    TfPrinc& w = Open();
    QWidget* client = w.centralWidget();
    for (bool editor : {true, false}) {
        if (!editor) Click("BModoEdit");
        for (int width : {401, 480, 640, 1000}) {
            w.resize(width, 400);
            // Measured afresh for each width, since the rows wrap differently and their lower edge
            // moves.
            int rowsBottom = 0;
            for (auto* b : client->findChildren<QToolButton*>()) {
                // Buttons hidden in the present mode are skipped; isVisibleTo asks about the state
                // inside the client area, not whether the window itself is on the screen.
                if (!b->isVisibleTo(client)) continue;
                // Buttons may sit inside panels, so their corners are brought into the client
                // area's coordinates before they are compared.
                const QRect r(b->mapTo(client, QPoint(0, 0)), b->size());
                const std::string name = b->objectName().toStdString();
                EXPECT_TRUE(client->rect().contains(r)) << name << " at width " << width;
                // childAt gives the topmost widget at the point, so a panel or another button
                // lying over the centre shows up here even when the rectangle fits.
                EXPECT_EQ(client->childAt(r.center()), b) << name << " at width " << width;
                rowsBottom = std::max(rowsBottom, r.bottom());
            }
            // The loop passes over hidden buttons in silence, so this one is checked by name: it
            // must be among those shown.
            EXPECT_TRUE(w.BInterrompi->isVisibleTo(client));
            EXPECT_GT(w.Panel1->y(), rowsBottom) << width;
            if (w.Memo1->isVisibleTo(client)) {
                EXPECT_GT(w.Memo1->y(), rowsBottom) << width;
            }
            if (width == 401) Shoot(editor ? "narrow_editor" : "narrow_reader");
        }
    }
}

TEST_F(PageDisplayTest, TheReaderProgramHasNoEditorMode) {
    TfPrinc& w = Open("/usr/bin/tavord");
    EXPECT_EQ(ProgramMode, ReaderProgram);
    // In the reader program this request has no effect, and EnterWritingMode answers false; the
    // mode stays ReaderProgram after both.
    w.EnterEditorMode();
    EXPECT_EQ(ProgramMode, ReaderProgram);
    EXPECT_FALSE(w.EnterWritingMode());
    EXPECT_EQ(WritingMode, 0);
    EXPECT_FALSE(Find<QToolButton>("BModoEdit")->isVisible());
}

// Adds a second document in a subdirectory, a copy of the sample, so the same page numbers are
// valid in both and only the path tells which one is open.
class LinkToAnotherHypertext : public PageDisplayTest {
protected:
    void SetUp() override {
        PageDisplayTest::SetUp();
        fs::create_directories(dir / "altri");
        other = (dir / "altri" / "secondo.kvx").string();
        fs::copy_file(sample, other);
    }
    std::string other;
};

TEST_F(LinkToAnotherHypertext, ARelativeLinkOpensTheFileBesideTheDocument) {
    TfPrinc& w = Open();
    // The answer is set before the call because the question is asked while the link is being
    // followed.
    sink.answer(IDYES);
    w.FollowHypertextLink("tavo:altri/secondo.kvx 2");
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(
        sink.shown[0].text,
        "Devo caricare un altro ipertesto. Le modifiche non\rsalvate andranno perse.\rProcedo?");
    Settle();
    EXPECT_EQ(w.DocumentPath(), other);
    EXPECT_EQ(CurrentPage, TablePage);
    // The link was relative, but the history gets the full path, so going back doesn't depend on
    // which document is open at that time.
    EXPECT_EQ(w.PageHistory.back(), "tavo:" + other + " 2");
}

TEST_F(LinkToAnotherHypertext, NamesWithBlanksKeepThemAndBackReturnsIntoThem) {
    fs::create_directories(dir / "con spazio");
    const std::string spaced = (dir / "con spazio" / "un file.kvx").string();
    fs::copy_file(sample, spaced);
    TfPrinc& w = Open();
    sink.answer(IDYES);
    // The path itself contains blanks, so the page number has to be what follows the last one: the
    // file is "con spazio/un file.kvx" and the page 2.
    w.FollowHypertextLink("tavo:con spazio/un file.kvx 2");
    Settle();
    ASSERT_EQ(w.DocumentPath(), spaced);
    EXPECT_EQ(CurrentPage, TablePage);
    // Forward goes from page 2 to 3. Going back then has to split a history entry whose path has
    // blanks, and must find that it names the open document.
    Click("BAvElem");
    Click("BPrecedente"); // back inside the same document: no question
    Settle(150);
    EXPECT_EQ(CurrentPage, TablePage);
    EXPECT_EQ(w.DocumentPath(), spaced);
    EXPECT_EQ(sink.shown.size(), 1u) << sink.lastText();
}

TEST_F(LinkToAnotherHypertext, NoKeepsTheDocumentAndAMissingFileIsReported) {
    TfPrinc& w = Open();
    sink.answer(IDNO);
    w.FollowHypertextLink("tavo:altri/secondo.kvx 2");
    Settle();
    EXPECT_EQ(w.DocumentPath(), sample);

    sink.answer(IDYES);
    // A link may leave out the page number. The report names the full path, made from the open
    // document's directory, and the document stays open.
    w.FollowHypertextLink("tavo:manca.kvx");
    Settle();
    EXPECT_EQ(sink.lastText(), "Non trovo il file: " + (dir / "manca.kvx").string());
    EXPECT_EQ(w.DocumentPath(), sample);
}

TEST_F(LinkToAnotherHypertext, ALinkToTheOpenDocumentArmsTimLinkWithoutAsking) {
    TfPrinc& w = Open();
    // The path equals that of the open document, so this is handled as a jump to a page: nothing
    // is reloaded and no changes are at risk.
    w.FollowHypertextLink("tavo:" + sample + " 1");
    EXPECT_TRUE(w.TimLink->isActive());
    Settle(200);
    EXPECT_EQ(CurrentPage, PicturePage);
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

TEST_F(LinkToAnotherHypertext, OutsideEditorModeAModifiedDocumentIsNotDroppedWithoutAsking) {
    TfPrinc& w = Open();
    Click("BModoEdit");
    ASSERT_EQ(ProgramMode, ReaderView);
    // Unmodified: the reader goes straight on.
    w.FollowHypertextLink("tavo:altri/secondo.kvx 1");
    Settle();
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
    EXPECT_EQ(w.DocumentPath(), other);
    ASSERT_EQ(ProgramMode, EditorMode) << "an opened hypertext is shown for editing";

    // A browse loader that shows the address as a new page of the hypertext.
    Offline(w).load = [](const std::string*) -> int32_t {
        // The slot is added at the end of the page list and its number returned. Status 0 puts it
        // in use, as a free slot carries the free mark of its kind.
        const int32_t p = AppendObjectSlot(testoHtml);
        ObjectStore.Page(p).Status = 0;
        ObjectStore.Page(p).SetStoredText(BrowseUrl + '\0');
        return p;
    };
    struct Row {
        TProgramMode mode;
        void (*enter)(TfPrinc&);
    } rows[] = {{ReaderView, [](TfPrinc& w) { w.Modolettore1Click(); }},
                {WebBrowsing, [](TfPrinc& w) {
                     // The address must be set before the page is opened, because the loader above
                     // reads BrowseUrl and not its argument.
                     BrowseUrl = "http://www.example.org/";
                     w.OpenWebPage();
                 }}};
    for (const Row& row : rows) {
        row.enter(w);
        ASSERT_EQ(ProgramMode, row.mode);
        // The sink gathers messages over both rows, so it is emptied to make the count of one
        // belong to this row.
        sink.shown.clear();
        w.DocumentModified = 1;
        sink.answer(IDNO);
        // The open document now lies in "altri", so the relative path climbs one level to reach
        // the sample again.
        w.FollowHypertextLink("tavo:../sample.kvx 0");
        Settle();
        ASSERT_EQ(sink.shown.size(), 1u) << int(row.mode);
        // Answering no must leave mode, path and the modified mark alone; the second row starts
        // from the state the first one left.
        EXPECT_EQ(ProgramMode, row.mode);
        EXPECT_EQ(w.DocumentPath(), other) << int(row.mode);
        EXPECT_EQ(w.DocumentModified, 1) << int(row.mode);
    }
}

TEST_F(PageDisplayTest, ALinkWhosePageIsNoNumberIsReportedAndNotFollowed) {
    TfPrinc& w = Open();
    // "tre" is not a number. Neither the timer for a page jump nor the one for another hypertext
    // may be started, and one message is shown.
    w.FollowHypertextLink("tavo:" + sample + " tre");
    EXPECT_FALSE(w.TimLink->isActive());
    EXPECT_FALSE(w.TimNewHyper->isActive());
    EXPECT_EQ(sink.shown.size(), 1u);
}

TEST_F(PageDisplayTest, KeysReachingEdit1MarkTheDocumentModified) {
    TfPrinc& w = Open();
    EXPECT_EQ(w.DocumentModified, 0);
    // An arrow key changes no text, yet it marks the document as modified too: the mark follows
    // the key, not its effect.
    QTest::keyClick(w.Edit1, Qt::Key_Left);
    EXPECT_EQ(w.DocumentModified, 1);
    QTest::keyClick(w.Edit1, Qt::Key_A);
    // Edit1 takes the keys for the page and keeps none of the text itself, so it stays empty after
    // a letter.
    EXPECT_TRUE(w.Edit1->text().isEmpty());
}

TEST_F(PageDisplayTest, ScreenshotsOfTheSamplePages) {
    TfPrinc& w = Open();
    for (auto [page, name] : {std::pair{PicturePage, "picture"}, std::pair{TablePage, "table"}}) {
        w.ShowPage(page, true, true, false);
        Settle();
        Shoot(std::string(name) + "_editor");
        Click("BModoEdit");
        Shoot(std::string(name) + "_reader");
        // Back to the editor before the next round, since the click is a toggle and the next page
        // is to be shown in editor mode first.
        Click("BModoEdit");
        Settle();
    }
    w.ShowPage(CoverPage, true, true, false);
    Settle();
    Click("BModoEdit");
    ASSERT_EQ(View().VerticalScrollPosition(), 0);
    Shoot("cover_reader_full");
    Click("BModoEdit");
    Settle();
    w.activateWindow();
    w.Edit1->setFocus();
    SelectRange(View(), 40, 160);
    Shoot("cover_selection"); // grabbing paints the page, marks last
    EXPECT_TRUE(View().Engine().SelectionDrawn);
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

} // namespace
} // namespace tavo::test

namespace tavo::test {
namespace {

// The function changes the string in place and returns whether it added the slash. A backslash
// after the host counts as the start of a path, and an address with another scheme is left alone.
TEST(EnsureHostSlash, OnlyAHostWithoutPathGetsItsSlash) {
    struct Case {
        const char* in;
        const char* out;
        bool added;
    } cases[] = {{"http://www.example.org", "http://www.example.org/", true},
                 {"http://www.example.org/doc", "http://www.example.org/doc", false},
                 {"http://h\\x", "http://h\\x", false},
                 {"file:///tmp/a.html", "file:///tmp/a.html", false},
                 {"http://a", "http://a/", true}};
    for (const Case& c : cases) {
        std::string s = c.in;
        EXPECT_EQ(EnsureHostSlash(s, 255), c.added) << c.in;
        EXPECT_EQ(s, c.out);
    }
    std::string full(255, 'x');
    // Seven characters replace seven, so the string keeps its 255. The slash would make 256; the
    // result is still true, but the length stays at the limit.
    full.replace(0, 7, "http://");
    EXPECT_TRUE(EnsureHostSlash(full, 255));
    EXPECT_EQ(full.size(), 255u);
}

// Browsing without a network: the loader writes down the address it is asked for and makes a page
// whose text is that address, so a test can compare both the requests and the pages.
class WebBrowsingTest : public PageDisplayTest {
protected:
    TfPrinc& Browse() {
        TfPrinc& w = Open();
        // A browse loader that shows the address as a new page of the hypertext.
        Offline(w).load = [this](const std::string*) -> int32_t {
            loads.push_back(BrowseUrl);
            // The address is noted before this test, so failed loads are recorded too. "rotto" in
            // an address stands for a page that can't be read.
            if (BrowseUrl.find("rotto") != std::string::npos) return -1;
            const int32_t p = AppendObjectSlot(testoHtml);
            ObjectStore.Page(p).Status = 0;
            ObjectStore.Page(p).SetStoredText(BrowseUrl + '\0');
            return p;
        };
        return w;
    }
    std::vector<std::string> loads;
};

TEST_F(WebBrowsingTest, BrowsingShowsThePagesAndBackReturnsToThePageBefore) {
    TfPrinc& w = Browse();
    // Browsing starts away from the cover, so the end of the test can tell a return to the page
    // before from a jump to the cover.
    w.ShowPage(TablePage, true, true, false);
    // The host is given without a path; the loader must then see it with the slash added.
    Offline(w).address = [] { return std::optional<std::string>("http://www.example.org"); };
    Click("BBrowseOn");
    EXPECT_EQ(ProgramMode, WebBrowsing);
    EXPECT_EQ(loads, std::vector<std::string>{"http://www.example.org/"});
    EXPECT_TRUE(Find<QFrame>("Pbrowse")->isVisible());
    EXPECT_FALSE(Find<QFrame>("Plettore")->isVisible());
    EXPECT_EQ(w.Eurl->text(), QString("http://www.example.org/"));
    const int first = CurrentPage;

    w.Eurl->setText("http://www.example.org/due.html");
    // The carriage return is the Enter key in the address field, which loads what was typed there.
    w.EurlKeyPress('\r');
    // The loader adds a page at the end for each request, even for an address seen before, so a
    // later load has a higher number.
    EXPECT_GT(CurrentPage, first);
    EXPECT_EQ(w.UrlHistory.size(), 2u);

    Click("BPrecedModoBrowse"); // two addresses: the first again, one left
    EXPECT_EQ(loads.back(), "http://www.example.org/");
    EXPECT_EQ(w.UrlHistory.size(), 1u);
    Click("BPrecedModoBrowse"); // one address: browsing ends
    EXPECT_EQ(ProgramMode, EditorMode);
    EXPECT_EQ(CurrentPage, TablePage);
    EXPECT_FALSE(Find<QToolButton>("BBrowseOn")->isChecked());
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

TEST_F(WebBrowsingTest, AFirstPageThatCannotBeReadRestoresTheModeAndSaysSo) {
    TfPrinc& w = Browse();
    // Reader view is chosen first: were the mode merely reset to the editor after the failure, the
    // check below would notice.
    Click("BModoEdit");
    ASSERT_EQ(ProgramMode, ReaderView);
    Offline(w).address = [] { return std::optional<std::string>("http://rotto/x"); };
    Click("BBrowseOn");
    EXPECT_EQ(ProgramMode, ReaderView);
    EXPECT_EQ(CurrentPage, CoverPage);
    EXPECT_EQ(sink.lastText(), "Non riesco a interpretare: http://rotto/x");

    Offline(w).address = [] { return std::optional<std::string>(); };
    Click("BBrowseOn"); // cancelled: the button comes up again
    EXPECT_FALSE(Find<QToolButton>("BBrowseOn")->isChecked());
    EXPECT_EQ(ProgramMode, ReaderView);
}

TEST_F(WebBrowsingTest, KeepingABrowsedPageMakesItEditable) {
    TfPrinc& w = Browse();
    BrowseUrl = "http://www.example.org/";
    // Opens the page straight from BrowseUrl, without the address dialog.
    w.OpenWebPage();
    const int browsed = CurrentPage;
    const size_t history = w.PageHistory.size();
    Click("BImportHTMLPage");
    EXPECT_EQ(ProgramMode, EditorMode);
    EXPECT_EQ(CurrentPage, browsed);
    // Keeping the page shows it again in editor mode and adds one entry to the history, although
    // the page number doesn't change.
    EXPECT_EQ(w.PageHistory.size(), history + 1);
    EXPECT_TRUE(BrowseUrl.empty());
    Settle();
    EXPECT_EQ(WritingMode, 1);
}

TEST_F(PageDisplayTest, ClosingTheToolBarInEditorModeSwitchesToReaderViewOnce) {
    Open();
    ASSERT_TRUE(fEditt->isVisible());
    // Closing the tool bar with its own window button counts as leaving editor mode, so the mode
    // changes with it.
    fEditt->close();
    EXPECT_EQ(ProgramMode, ReaderView);
    EXPECT_FALSE(fEditt->isVisible());
    Click("BModoEdit");
    ASSERT_EQ(ProgramMode, EditorMode);
    Click("BModoEdit"); // the toggle closes the tool bar without toggling again
    // If closing the tool bar inside the toggle switched the mode once more, the program would be
    // back in editor mode here.
    EXPECT_EQ(ProgramMode, ReaderView);
}

} // namespace
} // namespace tavo::test
