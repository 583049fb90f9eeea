// Web browsing in the program as it is wired: pages of a real web server browsed, gone
// back from, kept in the document and saved with their pictures.
#include "AppFixture.h"

#include "app/ProgramMode.h"
#include "app/Tfinp.h"
#include "convert/UrlResolve.h"
#include "convert/WebPageLoader.h"
#include "document/Messages.h"

#include "MouseAtPlace.h"
#include "Screenshots.h"
#include "SharedLighttpd.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

// Drives the program's main window against a lighttpd server and checks what browsing leaves in
// the object store, the picture cache and the recorded messages. Each test starts the window with
// Open, goes through the address dialog with BrowseTo, and then moves on with toolbar presses or
// typed addresses. The steps share global state, chiefly ObjectStore, CurrentPage and ProgramMode,
// so every check depends on the steps before it in the same test. Settings have to be in the ini
// before Open, and page or picture indexes have to be noted before the step whose effect on them
// is checked.
class WebBrowsingServer : public SharedLighttpd<AppTest> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        WriteIni("[Opzioni]\r\nLavoroPath=" + work + "\r\nBrowse=1\r\n");
    }

    // Start comes after the ini is written, since the settings are there for the program to find
    // as it starts. The wait after the resize lets the layout finish before anything is clicked by
    // its position.
    TfPrinc& Open() {
        TfPrinc& w = Start();
        w.resize(760, 560);
        Settle();
        return w;
    }
    // qWait keeps the event loop running, so timers, repaints and socket events are handled during
    // the wait, which a plain sleep would hold up.
    static void Settle(int ms = 400) { QTest::qWait(ms); }
    // ClickAtItsPlace returns the widget that took the click, so a result other than the button
    // means that something lies over it. A missing button ends only this helper: the calling test
    // runs on.
    void Press(const char* name) {
        auto* b = Find<QToolButton>(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(ClickAtItsPlace(b), b) << name << " is covered";
        Settle(150);
    }
    // Presses "Browser on/off" and answers the address dialog as a user would.
    void BrowseTo(const std::string& address, bool byBrowsing = false) {
        // The answer is queued before the button is pressed, because the dialog runs its own event
        // loop inside that press. The timer fires in that loop, with the dialog already visible;
        // queued afterwards, it would come too late and the press would wait for an answer.
        QTimer::singleShot(0, [address, byBrowsing, this] {
            ASSERT_TRUE(finp->isVisible());
            shownCaption = finp->windowTitle();
            if (byBrowsing) {
                EXPECT_EQ(ClickAtItsPlace(finp->BSfoglia), finp->BSfoglia);
                // A dialog still open after the file chooser has to be cancelled, or the press
                // that opened it would not return.
                if (finp->isVisible()) PressDialogButton(finp->BAnnulla);
                return;
            }
            // keyClicks inserts at the cursor, so text already in the field would be mixed with
            // the address.
            finp->Edit1->clear();
            QTest::keyClicks(finp->Edit1, QString::fromStdString(address));
            EXPECT_EQ(PressDialogButton(finp->BOk), finp->BOk);
        });
        Press("BBrowseOn");
    }
    // Types an address into the browsing bar and presses Enter.
    void TypeAddress(const std::string& address) {
        QLineEdit* e = fPrinc->Eurl;
        EXPECT_EQ(ClickAtItsPlace(e), e);
        e->selectAll();
        QTest::keyClicks(e, QString::fromStdString(address));
        QTest::keyClick(e, Qt::Key_Return);
        Settle(150);
    }
    static std::string Title(int32_t page) { return ObjectStore.Page(page).Title.str(); }
    // The pictures in the cache, its mark left out.
    static size_t FilesIn(const fs::path& folder) {
        // With the error code, a folder that cannot be opened gives the end iterator at once
        // instead of throwing. A cache that does not exist therefore counts as 0 files.
        size_t n = 0;
        std::error_code ec;
        for (auto it = fs::directory_iterator(folder, ec); it != fs::directory_iterator(); ++it)
            if (it->path().filename().string()[0] != '.') ++n;
        return n;
    }
    static std::vector<int32_t> PicturesOf(int32_t page) {
        std::vector<int32_t> out;
        // A picture stands in the markup as "<$05" and six hex digits of its index: "<$0500000A"
        // gives 10. Results follow the order of the text and repeats are kept, so a picture placed
        // twice is listed twice.
        const std::string text = ObjectStore.Page(page).Markup();
        for (size_t p = text.find("<$05"); p != std::string::npos; p = text.find("<$05", p + 1))
            out.push_back(std::stoi(text.substr(p + 4, 6), nullptr, 16));
        return out;
    }
    std::string OldPage() const { return server->url("/web/corso.1999/index.htm"); }

    // Noted while the dialog is up, inside the timer's answer, for the test to compare once
    // BrowseTo has returned.
    QString shownCaption;
};

TEST_F(WebBrowsingServer, APageWithPicturesIsBrowsedAndBackReturnsToThePageBefore) {
    TfPrinc& w = Open();
    // Kept for two checks at the end: going back must land on this page, and it is the one page
    // the final sweep leaves out.
    const int32_t before = CurrentPage;
    ASSERT_EQ(ProgramMode, EditorMode);

    BrowseTo(OldPage());
    EXPECT_EQ(shownCaption, QString("Visualizza/importa HTML"));
    ASSERT_EQ(ProgramMode, WebBrowsing) << sink.lastText();
    const int32_t browsed = CurrentPage;
    EXPECT_EQ(Title(browsed), "Corso di Storia 1999");
    EXPECT_EQ(w.Eurl->text().toStdString(), OldPage());
    EXPECT_TRUE(Find<QFrame>("Pbrowse")->isVisible());
    // Each picture once: four in the cache, the missing one remembered as missing.
    EXPECT_EQ(FilesIn(fs::path(work) / "cache"), 4u);
    // Five entries against four cached files: the picture that could not be fetched has an entry
    // too, with an empty line in it, and the page carries a text in its place.
    ASSERT_EQ(w.ResourceMap.size(), 5 * ResourceMapLinesPerEntry);
    EXPECT_EQ(w.ResourceMap[9], "") << w.ResourceMap[8];
    EXPECT_NE(std::string(ObjectStore.Page(browsed).Markup()).find("[figura mancante]"),
              std::string::npos);
    Settle();
    SaveScreenshot(w, "browsed_page_reader");
    w.PageView->SetVerticalScrollPosition(100000); // the form at the end
    Settle(150);
    SaveScreenshot(w, "browsed_page_form_reader");
    const std::vector<int32_t> pictures = PicturesOf(browsed);
    // Five references come from four files, since the logo is counted twice. The missing picture
    // became text and adds none.
    ASSERT_EQ(pictures.size(), 5u) << "the logo twice, the flag, the squares, the arms";
    for (int32_t p : pictures) EXPECT_TRUE(ObjectStore.Image(p).Picture) << p;

    TypeAddress(server->url("/web/corso.1999/programma.htm"));
    EXPECT_EQ(Title(CurrentPage), "Programma");
    EXPECT_EQ(w.UrlHistory.size(), 2u);
    // The indexes were collected while their page was on show. Moving to another page must free
    // these pictures even though the history still leads back to it.
    for (int32_t p : pictures) EXPECT_EQ(ObjectStore.Image(p).Status, 3) << "released";

    // The history shrinks from 2 to 1 here and the first page returns. The second press finds no
    // earlier page and leaves browsing for the editor.
    Press("BPrecedModoBrowse");
    EXPECT_EQ(Title(CurrentPage), "Corso di Storia 1999");
    EXPECT_EQ(w.UrlHistory.size(), 1u);
    Press("BPrecedModoBrowse");
    EXPECT_EQ(ProgramMode, EditorMode);
    EXPECT_EQ(CurrentPage, before);
    EXPECT_FALSE(Find<QToolButton>("BBrowseOn")->isChecked());
    // Browsing leaves nothing behind: the browsed page, its pictures, links, table and form.
    for (uint8_t kind :
         {testoHtml, internetLink, immagine, tabellaHtml, inputStat, bottoneCGI, inizioForm})
        for (int32_t i = 0; i < ObjectStore.Count(kind); ++i)
            if (!(kind == testoHtml && i == before)) {
                // The mark of a free slot depends on the kind, hence FreeMarkOfKind. The sweep
                // covers every slot of seven kinds, so it holds only while the starting document
                // has no such object besides its one page.
                EXPECT_EQ(ObjectStore.Record(kind, i).StatusByte(), FreeMarkOfKind(kind))
                    << int(kind) << ":" << i;
            }
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

TEST_F(WebBrowsingServer, AnImportedPageKeepsItsPicturesAfterSaveAndReopen) {
    TfPrinc& w = Open();
    BrowseTo(OldPage());
    ASSERT_EQ(ProgramMode, WebBrowsing) << sink.lastText();
    const int32_t page = CurrentPage;
    Press("BImportHTMLPage");
    Settle();
    EXPECT_EQ(ProgramMode, EditorMode);
    EXPECT_EQ(WritingMode, 1);
    // Importing keeps the page in its slot: the index is the one it had while browsed, and only
    // the mode around it changes.
    EXPECT_EQ(CurrentPage, page);
    SaveScreenshot(w, "imported_page_editor");

    // Browsing again later gives back only what that browsing made.
    BrowseTo(server->url("/web/moderno/index.html"));
    ASSERT_EQ(ProgramMode, WebBrowsing) << sink.lastText();
    Settle();
    SaveScreenshot(w, "browsed_modern_page_reader");
    Press("BPrecedModoBrowse");
    ASSERT_EQ(ProgramMode, EditorMode);
    EXPECT_EQ(CurrentPage, page);
    const std::vector<int32_t> pictures = PicturesOf(page);
    ASSERT_EQ(pictures.size(), 5u);
    // Leaving the second browsing frees pictures again, and status 3 on one of these would mean
    // that it had taken the imported page's as well.
    for (int32_t p : pictures) EXPECT_NE(ObjectStore.Image(p).Status, 3) << p;
    EXPECT_EQ(ObjectStore.Table(0).Status, 2);

    const std::string saved = (dir / "corso.kvx").string();
    // Stands in for the file chooser and answers with the path at once. The lambda holds saved by
    // reference, so the string must outlive the last dialog that can be asked for.
    w.RunFileDialog = [&](const FileDialogRequest&) { return std::optional<std::string>(saved); };
    ASSERT_TRUE(w.Salvacome1Click());
    // The window's closing steps, without the end of the application that follows them.
    w.FormClose();
    DestroyStartupForms();

    TfPrinc& again = Start("/usr/bin/tavoedit", {QString::fromStdString(saved)});
    again.resize(760, 560);
    Settle();
    int32_t found = -1;
    // The reopened document may number its pages differently, so the page is looked up by title
    // among those with status 0 instead of by the old index.
    for (int32_t i = 0; i < ObjectStore.Count(testoHtml); ++i)
        if (ObjectStore.Page(i).Status == 0 && Title(i) == "Corso di Storia 1999") found = i;
    ASSERT_GE(found, 0);
    again.ShowPage(found, true, true, false);
    Settle();
    for (int32_t p : PicturesOf(found)) {
        const TImageRecord& r = ObjectStore.Image(p);
        EXPECT_TRUE(fs::is_regular_file(r.SourcePath())) << r.SourcePath();
        // The saved document must not lean on the browsing cache: each picture's file has to lie
        // in another folder.
        EXPECT_NE(fs::path(r.SourcePath()).parent_path().filename(), "cache") << r.SourcePath();
        EXPECT_TRUE(r.Picture) << r.SourcePath();
    }
    SaveScreenshot(again, "imported_page_reopened");
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

TEST_F(WebBrowsingServer, TheBrowseSwitchStopsServersButNotLocalFiles) {
    WriteIni("[Opzioni]\r\nLavoroPath=" + work + "\r\nBrowse=0\r\n");
    TfPrinc& w = Open();
    BrowseTo(OldPage());
    EXPECT_EQ(ProgramMode, EditorMode);
    // One press gives two messages in this order: first that browsing is disabled, then that the
    // address could not be read. The mode stays with the editor.
    ASSERT_EQ(sink.shown.size(), 2u);
    EXPECT_EQ(sink.shown[0].text, BoxText(BrowseDisabledMessage));
    EXPECT_EQ(sink.shown[1].text, "Non riesco a interpretare: " + OldPage());

    // A local copy of the pages, chosen with "Sfoglia".
    const fs::path copy = dir / "sito";
    fs::copy(fs::path(TAVO_TESTS_DIR) / "server" / "htdocs" / "web", copy,
             fs::copy_options::recursive);
    const std::string local = (copy / "corso.1999" / "index.htm").string();
    std::vector<FileDialogRequest> asked;
    w.RunFileDialog = [&](const FileDialogRequest& r) {
        asked.push_back(r);
        return std::optional<std::string>(local);
    };
    // The two expected messages are dropped, so the last check of the test speaks for the local
    // pages alone.
    sink.shown.clear();
    BrowseTo("", true);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Vedi file HTML");
    EXPECT_EQ(asked[0].filter, "Hypertext Markup Language (*.htm,*.html)|*.htm;*.html|"
                               "Formato qualsiasi (*.*)|*.*");
    ASSERT_EQ(ProgramMode, WebBrowsing) << sink.lastText();
    EXPECT_EQ(w.Eurl->text().toStdString(), "file://" + local);
    EXPECT_EQ(w.Eurl->cursorPosition(), 0) << "the address shows its start";
    EXPECT_EQ(Title(CurrentPage), "Corso di Storia 1999");
    // Local pictures beside a local page; a query string names no file there.
    EXPECT_EQ(PicturesOf(CurrentPage).size(), 4u);
    // The server gave five references and the disk gives four: the picture asked for with a query
    // string is left as its text.
    EXPECT_NE(std::string(ObjectStore.Page(CurrentPage).Markup()).find("Scacchiera"),
              std::string::npos);
    EXPECT_EQ(FilesIn(fs::path(work) / "cache"), 0u);
    Settle();
    SaveScreenshot(w, "browsed_local_page_reader");

    // An address typed in the bar forgets the page before it: a relative one names no
    // file then, and browsing goes back to that page, silently.
    TypeAddress("programma.htm");
    EXPECT_EQ(ProgramMode, WebBrowsing);
    EXPECT_EQ(Title(CurrentPage), "Corso di Storia 1999");
    // The failed address adds nothing to the history. The full file address typed next needs no
    // page to start from, so the same programma.htm opens.
    EXPECT_EQ(w.UrlHistory.size(), 1u);
    TypeAddress("file://" + (copy / "corso.1999" / "programma.htm").string());
    EXPECT_EQ(Title(CurrentPage), "Programma");
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

TEST_F(WebBrowsingServer, CancellingTheAddressDialogOrItsFileChooserBrowsesNothing) {
    TfPrinc& w = Open();
    // An empty optional is the chooser's answer when the user cancels it.
    w.RunFileDialog = [](const FileDialogRequest&) { return std::optional<std::string>(); };
    BrowseTo("", true);
    EXPECT_EQ(ProgramMode, EditorMode);
    // The button must come up again by itself, or it would show browsing as on while the editor is
    // active.
    EXPECT_FALSE(Find<QToolButton>("BBrowseOn")->isChecked());
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
    // Here the address dialog itself is refused, without its file chooser. The timer is again set
    // before the press, since the dialog holds the press until it closes.
    QTimer::singleShot(0, [] { SaveScreenshot(*finp, "address_dialog"), finp->reject(); });
    Press("BBrowseOn");
    EXPECT_EQ(ProgramMode, EditorMode);
}

} // namespace
} // namespace tavo::test
