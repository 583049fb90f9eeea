// The web page loader: pages from files, from servers and from memory, the limits of a
// page file, the Browse switch, and what the release of a browsed page frees and keeps.
#include "convert/WebPageLoader.h"

#include "convert/DialogueFetcher.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "net/ServerDialogue.h"
#include "platform/core/GifTransparency.h"

#include "FakeDialogueWindow.h"
#include "ManualReactor.h"
#include "SharedLighttpd.h"
#include "WebFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace tavo::test {
namespace {

// Loads web pages into the document and checks the stored page, the objects made with it and their
// release. A load takes an address or an answer already in memory, resolves it against the base
// left by the load before, and returns a page index, or -1 when there is no page. What it made is
// listed in the fixture's loaded vector, which the release then takes to free the slots. The first
// tests use local files and the fake fetcher; the later ones go through the server dialogue to a
// running web server.
class LoaderTest : public WebTest {
protected:
    int32_t Load(const std::string& url, const std::string* html = nullptr) {
        return LoadBrowsePage(context, url, html);
    }
    static std::string TextOf(int32_t page) { return ObjectStore.Page(page).Markup(); }
    // A freed slot stays in the store with its kind's free mark in the status byte, so counts do
    // not shrink and this mark is what tells it from one in use.
    static bool Free(uint8_t kind, int32_t index) {
        return ObjectStore.Record(kind, index).StatusByte() == FreeMarkOfKind(kind);
    }
};

// The rows stand on both sides of the limit: 32619 bytes pass silently, and one more is dropped
// with a warning, while the page is still loaded.
TEST_F(LoaderTest, APageFileIsReadUpToItsLimit) {
    struct Case {
        size_t bytes;
        size_t imported;
        bool warned;
    } cases[] = {{0, 0, false}, {32619, 32619, false}, {32620, 32619, true}, {40000, 32619, true}};
    for (const Case& c : cases) {
        // Empties the document but not the loaded list, which is why the last entry is compared
        // below.
        ResetDocument();
        sink.shown.clear();
        const std::string file = WriteFile("pagina.htm", std::string(c.bytes, 'x'));
        const int32_t page = Load("file://" + file);
        ASSERT_GE(page, 0) << c.bytes;
        const std::string text = TextOf(page);
        // The x's are counted because the import adds markup of its own, as the empty file shows.
        EXPECT_EQ(std::count(text.begin(), text.end(), 'x'), std::ptrdiff_t(c.imported)) << c.bytes;
        if (c.bytes == 0) {
            EXPECT_EQ(text, "\n<BR>");
        }
        ASSERT_EQ(sink.shown.size(), c.warned ? 1u : 0u) << c.bytes;
        if (c.warned) {
            EXPECT_EQ(sink.shown[0].kind, MessageKind::Warning);
            EXPECT_EQ(sink.lastText(), BrowseFileTooLongMessage);
        }
        EXPECT_TRUE(std::filesystem::exists(file)) << "a local page stays where it is";
        EXPECT_EQ(ObjectStore.Page(page).Status, 0);
        EXPECT_EQ(loaded.back(), MakeObjectRef(testoHtml, uint32_t(page)));
    }
}

TEST_F(LoaderTest, ThePageIsNormalisedAndStoredWithItsTitle) {
    // The tags are left open and crossed on purpose, and the colour holds the start of an object
    // tag, which must not reach the stored text as a reference.
    const std::string file = WriteFile(
        "p.htm", "<TITLE>Titolo</TITLE><B>grassetto<I>e</B> <FONT COLOR=\"<$07000000\">x");
    const int32_t page = Load("file://" + file);
    ASSERT_GE(page, 0);
    const TPageRecord& p = ObjectStore.Page(page);
    EXPECT_EQ(p.Title.str(), "Titolo");
    // The stored length counts the closing zero byte as well.
    EXPECT_EQ(p.TextLength, int32_t(p.Text.size()));
    EXPECT_EQ(p.Text.back(), '\0');
    EXPECT_EQ(std::string(p.Markup()).find("$07"), std::string::npos)
        << "nothing in an attribute becomes an object of the document";
}

// With the switch off an http address is refused before any request, and so is an answer in memory
// that belongs to one. Files on this machine still load.
TEST_F(LoaderTest, TheBrowseSwitchStopsServerAddressesOnly) {
    ProgramSettings.Browse = false;
    fetcher.Serve("/p.htm", "<B>x</B>");
    EXPECT_EQ(Load("http://h/p.htm"), -1);
    EXPECT_EQ(sink.lastText(), BrowseDisabledMessage);
    EXPECT_TRUE(fetcher.requests.empty());
    const std::string html = "<B>risposta</B>";
    EXPECT_EQ(Load("http://h/cgi", &html), -1) << "a form answer from a server too";

    // Cleared so that the last check speaks for the local pages alone.
    sink.shown.clear();
    const std::string file = WriteFile("sito/a.htm", "<B>a</B>");
    WriteFile("sito/b.htm", "<B>b</B>");
    EXPECT_GE(Load("file://" + file), 0);
    EXPECT_GE(Load("b.htm"), 0) << "a relative address beside the last page";
    // The low 24 bits of a reference are the object's index; its kind stands above them.
    EXPECT_NE(TextOf(loaded.back() & 0xFFFFFF).find("<B>b</B>"), std::string::npos);
    // The same answer in memory is accepted once its address is a file.
    EXPECT_GE(Load("file://" + file, &html), 0);
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

TEST_F(LoaderTest, APageThatIsNotThereIsNoPage) {
    // Taken before the failures, so that slots added by them can be told from older ones. A failed
    // load may add a page slot, but must leave it free.
    const uint16_t pages = ObjectStore.Count(testoHtml);
    EXPECT_EQ(Load("file://" + Work("manca.htm")), -1);
    EXPECT_EQ(Load("file://" + Work("")), -1) << "a folder is no page";
    // The server now gives nothing, so the temporary page file is missing and the load fails just
    // as for a missing local file.
    fetcher.unreachable = true;
    EXPECT_EQ(Load("http://h/p.htm"), -1);
    EXPECT_EQ(Load("ftp://h/p.htm"), -1);
    EXPECT_TRUE(sink.shown.empty()) << "the caller reports it";
    for (int32_t i = pages; i < ObjectStore.Count(testoHtml); ++i) EXPECT_TRUE(Free(testoHtml, i));
}

TEST_F(LoaderTest, AServerPageIsFetchedReadAndItsCopyDeleted) {
    // Neither address has a folder, so both must resolve against "/dir/" and keep port 81.
    fetcher.Serve("/dir/p.htm", "<A HREF=q.htm>q</A><IMG SRC=a.gif>");
    fetcher.Serve("/dir/a.gif", SmallGif(2, 2, false));
    const int32_t page = Load("http://h:81/dir/p.htm");
    ASSERT_GE(page, 0);
    EXPECT_FALSE(std::filesystem::exists(Work("tmpbrows.htm")));
    EXPECT_EQ(ObjectStore.Url(0).Address(), "http://h:81/dir/q.htm");
    // One picture makes four lines, the first being its full address.
    EXPECT_EQ(resources.size(), 4u);
    EXPECT_EQ(resources[0], "http://h:81/dir/a.gif");
    // Objects are listed in the order they are made, with the page last, after the link and
    // picture found in its text.
    EXPECT_EQ(loaded,
              (std::vector<ObjectRef>{MakeObjectRef(internetLink, 0), MakeObjectRef(immagine, 0),
                                      MakeObjectRef(testoHtml, uint32_t(page))}));
}

// The text comes from memory, yet its address still matters: "dopo.htm" is resolved beside
// "modulo.cgi", with port 80 filled in.
TEST_F(LoaderTest, AnAnswerInMemoryResolvesAgainstItsAddressOrTheBaseBefore) {
    const std::string html = "<A HREF=dopo.htm>avanti</A>";
    ASSERT_GE(Load("http://h/cgi-bin/modulo.cgi", &html), 0);
    EXPECT_EQ(ObjectStore.Url(0).Address(), "http://h:80/cgi-bin/dopo.htm");
    ASSERT_GE(Load("tavo:altro", &html), 0);
    EXPECT_EQ(ObjectStore.Url(0).Address(), "http://h:80/cgi-bin/dopo.htm")
        << "another address keeps the base before it";
    EXPECT_TRUE(fetcher.requests.empty());
}

// A page may point at a picture or link the document already holds. Those records are reused and
// left out of the loaded list, so that the release cannot free what the user owns.
TEST_F(LoaderTest, ReleaseFreesWhatTheLoadMadeAndKeepsTheDocumentsOwn) {
    const std::string logo = WriteFile("sito/logo.gif", SmallGif(4, 4, false));
    const int32_t ownPicture = AllocObjectSlot(immagine);
    // The same file that the page shows as "logo.gif", so the load can find this record again.
    ObjectStore.Image(ownPicture).Path.assign(logo);
    ObjectStore.Image(ownPicture).Status = 0;
    const int32_t ownLink = AllocObjectSlot(internetLink);
    ObjectStore.Url(ownLink).SetAddress("http://www.example.org/");
    ObjectStore.Url(ownLink).Status = 0;

    const std::string page =
        WriteFile("sito/index.htm",
                  "<IMG SRC=logo.gif><IMG SRC=altro.gif><A HREF=\"http://www.example.org/\">x</A>"
                  "<A HREF=y.htm>y</A><TABLE><TR><TD><FORM ACTION=a><INPUT NAME=n><SELECT NAME=s>"
                  "<OPTION>o</SELECT><TEXTAREA NAME=t>t</TEXTAREA><INPUT TYPE=SUBMIT></TABLE>");
    WriteFile("sito/altro.gif", SmallGif(2, 2, false));
    std::map<uint8_t, uint16_t> counts;
    for (int round = 0; round < 3; ++round) {
        const int32_t p = Load("file://" + page);
        ASSERT_GE(p, 0);
        // Counted after the first load, when the slots exist; the later rounds must get by with
        // the same number.
        if (round == 0)
            for (uint8_t kind : {testoHtml, internetLink, immagine, tabellaHtml, inputStat,
                                 bottoneCGI, inizioForm})
                counts[kind] = ObjectStore.Count(kind);
        // Copied before the release, so the check below does not depend on what becomes of the
        // list.
        const std::vector<ObjectRef> made = loaded;
        // Nine, because "logo.gif" and the example link are missing from it: they belong to the
        // document. What is left is "y.htm", "altro.gif", the table, the form start, the input,
        // list and text area, the submit button and the page.
        EXPECT_EQ(made.size(), 9u)
            << "link, picture, table, form start, three fields, button, page";
        ReleaseBrowseObjects(loaded);
        for (ObjectRef ref : made) {
            const auto kind = ObjectRefKind(ref);
            const auto index = static_cast<int32_t>(ObjectRefIndex(ref));
            EXPECT_TRUE(Free(kind, index)) << int(kind) << ":" << index;
        }
        // Checked in each round, since a release that freed them would do harm only at a later
        // load.
        EXPECT_FALSE(Free(immagine, ownPicture));
        EXPECT_FALSE(Free(internetLink, ownLink));
        EXPECT_EQ(ObjectStore.Url(ownLink).Address(), "http://www.example.org/");
    }
    // Browsing page after page fills no slots: each load takes those the last one gave back.
    for (const auto& [kind, count] : counts) EXPECT_EQ(ObjectStore.Count(kind), count) << int(kind);
}

TEST_F(LoaderTest, AFailedImportSaysSoAndLeavesItsObjectsForTheRelease) {
    const std::string page = WriteFile("p.htm", "<A HREF=x>x</A><TABLE><TR><TD>a</TABLE>");
    int allowed = 0;
    // Counts requests for records and leaves other allocations alone. With 2 allowed, the counter
    // reads 2, then 1, and at 0 the third request is refused.
    SetAllocationFailureHook(
        [&](StoreAllocation what) { return what == StoreAllocation::Record && allowed-- <= 0; });
    allowed = 2; // the page and the link; the table's record fails
    // Expected rather than asserted, so the test goes on to the line that removes the hook even if
    // this fails.
    EXPECT_EQ(Load("file://" + page), -1);
    // The hook refers to a local variable, so it has to go before the test returns.
    SetAllocationFailureHook(nullptr);
    EXPECT_EQ(sink.lastText(), BrowsePageFailedMessage);
    // The page gave its slot back itself and is not listed; the link made before the failure is,
    // and waits for the release.
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(ObjectRefKind(loaded[0]), internetLink);
    EXPECT_TRUE(Free(testoHtml, 0));
    ReleaseBrowseObjects(loaded);
    EXPECT_TRUE(Free(internetLink, 0));
}

// Against a real web server: the pages of tests/server/htdocs/web.
class BrowseServerTest : public SharedLighttpd<WebTest> {
protected:
    // Counts the transfers that reach the server dialogue.
    struct CountingFetcher : ResourceFetcher {
        explicit CountingFetcher(ResourceFetcher& inner) : inner(inner) {}
        int Get(const std::string& host, uint16_t port, std::string_view path,
                const std::string& localFile, bool anyAnswer) override {
            // Counted before the call is passed on, so a transfer that fails counts too.
            ++gets[std::string(path)];
            return inner.Get(host, port, path, localFile, anyAnswer);
        }
        ResourceFetcher& inner;
        std::map<std::string, int> gets;
    };

    // Uses the live context; the inherited one would ask the fake fetcher.
    int32_t Browse(const std::string& path) {
        return LoadBrowsePage(live, server->url(path), nullptr);
    }
    // Kept in load order, so the positions match the order of the pictures in the page.
    std::vector<int32_t> Pictures() const {
        std::vector<int32_t> out;
        for (ObjectRef r : loaded)
            if (ObjectRefKind(r) == immagine) out.push_back(int32_t(ObjectRefIndex(r)));
        return out;
    }

    // Each of these is built on the one before it, so the order of declaration is also the order
    // they need; they are taken down in reverse.
    ManualReactor reactor;
    FakeDialogueWindow window{reactor};
    ServerDialogue dialogue{reactor, window};
    DialogueFetcher http{dialogue};
    CountingFetcher counting{http};
    BrowseContext live{counting, resources, loaded};
};

// Follows one page through the import: what was asked of the server, which pictures became
// objects, and how table, form and links were stored.
TEST_F(BrowseServerTest, AnOldStylePageWithItsPicturesEachFetchedOnce) {
    const int32_t page = Browse("/web/corso.1999/index.htm");
    ASSERT_GE(page, 0) << sink.lastText();
    const std::string text = ObjectStore.Page(page).Markup();
    EXPECT_EQ(ObjectStore.Page(page).Title.str(), "Corso di Storia 1999");
    EXPECT_EQ(ObjectStore.Page(page).BackColor, 0x00E0FFFF);

    const std::string img = "/web/corso.1999/img/";
    // Six paths, each asked once, including the logo that stands twice in the page and the picture
    // the server does not have.
    EXPECT_EQ(counting.gets, (std::map<std::string, int>{{"/web/corso.1999/index.htm", 1},
                                                         {img + "logo.gif", 1},
                                                         {img + "bandiera.gif", 1},
                                                         {img + "mancante.gif", 1},
                                                         {img + "quadri.gif?v=2", 1},
                                                         {img + "stemma", 1}}));
    const std::vector<int32_t> pictures = Pictures();
    ASSERT_EQ(pictures.size(), 4u) << "logo, flag, squares and arms; the missing one is none";
    std::vector<std::string> names;
    for (int32_t i : pictures) {
        const TImageRecord& r = ObjectStore.Image(i);
        EXPECT_EQ(std::filesystem::path(r.SourcePath()).parent_path().string(), CacheFolder());
        names.push_back(std::filesystem::path(r.SourcePath()).extension().string());
    }
    // The last picture, "stemma", has no extension, so the search for a dot runs back to the
    // folder "corso.1999" and takes four characters from there: ".199".
    EXPECT_EQ(names, (std::vector<std::string>{".GIF", ".GIF", ".GIF", ".199"}));
    EXPECT_EQ(ObjectStore.Image(pictures[0]).Transparent, GifTransparent);
    EXPECT_EQ(ObjectStore.Image(pictures[1]).Transparent, GifNotTransparent);
    const std::string logo = MakeObjectTag(MakeObjectRef(immagine, uint32_t(pictures[0])));
    // The first and last place of the tag differ only if it occurs more than once; both places
    // share one image record.
    EXPECT_NE(text.find(logo), text.rfind(logo)) << "the logo is shown twice";
    EXPECT_NE(text.find("[figura mancante]"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(Work("tmpbrows.htm")));

    EXPECT_EQ(ObjectStore.Count(tabellaHtml), 1);
    EXPECT_EQ(ObjectStore.Table(0).Rows, 4);
    EXPECT_EQ(ObjectStore.Table(0).Columns, 2);
    EXPECT_EQ(ObjectStore.Table(0).WidthPercent, 80);
    EXPECT_EQ(ObjectStore.FormStart(0).Subtype, 2);
    // A form's action is stored without the server, while the link checked below is a full
    // address.
    EXPECT_EQ(ObjectStore.FormStart(0).Action.str(), "/cgi-bin/iscrivi.cgi");
    EXPECT_EQ(ObjectStore.Count(inputStat), 4);
    EXPECT_EQ(ObjectStore.Count(bottoneCGI), 2);
    EXPECT_EQ(ObjectStore.Url(0).Address(), server->url("/web/corso.1999/programma.htm"));
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

TEST_F(BrowseServerTest, AModernPageInLowerCase) {
    const int32_t page = Browse("/web/moderno/index.html");
    ASSERT_GE(page, 0) << sink.lastText();
    const std::string text = ObjectStore.Page(page).Markup();
    EXPECT_EQ(ObjectStore.Page(page).Title.str(), "Pagina moderna");
    // Numeric entities stay in the markup as written, here and in the line with "&#8217;".
    EXPECT_NE(text.find("La lettera &#x41; e il <B>grassetto</B>"), std::string::npos) << text;
    EXPECT_NE(text.find("Prima riga<BR>\nseconda riga, l&#8217;ultima."), std::string::npos)
        << text;
    EXPECT_NE(text.find(MakeObjectTag(MakeObjectRef(immagine, 0))), std::string::npos) << text;
    EXPECT_NE(text.find("immagine remota"), std::string::npos) << "an https picture is not fetched";
    // The map has one entry per path, so a request for the remote picture would make it three.
    EXPECT_EQ(counting.gets.size(), 2u) << "the page and its own picture";
    EXPECT_EQ(counting.gets.count("/web/moderno/foto.png"), 1u);
    EXPECT_EQ(ObjectStore.Url(0).Address(), "https://www.example.org/");
    // The ".." stays in the stored address and is left for the server to fold, as the load at the
    // end of this test shows.
    EXPECT_EQ(ObjectStore.Url(1).Address(), "http://127.0.0.1:" + std::to_string(server->port()) +
                                                "/web/moderno/../corso.1999/index.htm");
    EXPECT_EQ(ObjectStore.Table(0).Rows, 2);
    EXPECT_EQ(ObjectStore.Table(0).WidthPercent, 60);
    TFormFieldRecord& list = ObjectStore.FormField(1);
    EXPECT_EQ(list.Subtype, 8);
    EXPECT_EQ(list.WidthChars(), 3);
    EXPECT_EQ(list.MultipleSelection(), 1);
    // The text area's content is kept with a closing zero byte, which the comparison has to
    // include.
    EXPECT_EQ(*ObjectStore.FormField(2).Block, std::string("Ciao") + '\0');
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();

    // Followed from here, the relative link reaches the old page.
    const std::string next = ObjectStore.Url(1).Address();
    // The address was copied out first, since the release frees the link's record.
    ReleaseBrowseObjects(loaded);
    const int32_t old = LoadBrowsePage(live, next, nullptr);
    ASSERT_GE(old, 0) << sink.lastText();
    EXPECT_EQ(ObjectStore.Page(old).Title.str(), "Corso di Storia 1999");
}

// A missing page is still a page: the server's error text is loaded and gets an index, unlike an
// unreachable server, which gives -1.
TEST_F(BrowseServerTest, AServersErrorPageIsShownAsItsAnswer) {
    const int32_t page = Browse("/web/manca.htm");
    ASSERT_GE(page, 0);
    EXPECT_NE(std::string(ObjectStore.Page(page).Markup()).find("404"), std::string::npos);
}

} // namespace
} // namespace tavo::test
