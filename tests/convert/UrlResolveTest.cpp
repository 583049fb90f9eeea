// Resolving web addresses against the page being loaded, and fetching its pictures.
#include "convert/UrlResolve.h"

#include "WebFixture.h"

#include <gtest/gtest.h>

namespace tavo::test {
namespace {

// Checks how addresses are split, made absolute, turned into local page files and fetched as
// pictures. The steps share one global base, BrowseBase, which holds either a server or a local
// file: resolving a page sets it, and later relative addresses are read against it. Many checks
// therefore depend on the calls before them, and the order of lines matters. A fake fetcher
// records its requests, so the tests can also prove that nothing was asked of a server.
TEST(UrlParts, DirectoriesAndExtensions) {
    struct Case {
        const char* in;
        const char* directory;
        const char* extension;
    } cases[] = {
        {"/a/b.html", "/a/", ".HTM"},
        {"b.html", "/", ".HTM"},
        {"/", "/", ""},
        {"", "/", ""},
        {"a\\b.Gif", "a\\", ".GIF"},
        {"/img/pic.gif?v=2", "/img/", ".GIF"},
        {"/dir.x/file", "/dir.x/", ".X/F"}, // the search does not stop at a folder
        {".htaccess", "/", ""},             // the first character is never looked at
        {"/p.jpeg", "/", ".JPE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractUrlDirectory(c.in), c.directory) << c.in;
        // An extension is at most four characters, dot included, in upper case: ".jpeg" gives
        // ".JPE", and in "/dir.x/file" the four characters run over the slash.
        EXPECT_EQ(GetUpperExtension(c.in), c.extension) << c.in;
    }
}

// One table serves both kinds of base. A reference with a scheme stays as written, one starting
// with a slash replaces the path, and others are put behind the page's folder; ".." is kept rather
// than folded.
TEST(MakeAbsoluteUrl, AgainstAServerPageAndAgainstALocalFile) {
    struct Case {
        const char* reference;
        const char* againstServer;
        const char* againstFile;
    } cases[] = {
        {"c.gif", "http://h:80/a/c.gif", "file:///web/c.gif"},
        {"/c.gif", "http://h:80/c.gif", "file:///c.gif"},
        {"", "http://h:80/a/", "file:///web/"},
        {"../up/x.gif", "http://h:80/a/../up/x.gif", "file:///web/../up/x.gif"},
        {"cgi?q=a=b", "http://h:80/a/cgi?q=a=b", "file:///web/cgi?q=a=b"},
        {"HTTP://HOST/X.GIF", "HTTP://HOST/X.GIF", "HTTP://HOST/X.GIF"},
        {"https://x.org/y", "https://x.org/y", "https://x.org/y"},
        {"mailto:a@b.it", "mailto:a@b.it", "mailto:a@b.it"},
    };
    for (const Case& c : cases) {
        // Cleared before each half, so that the server base and the file base are never set
        // together.
        BrowseBase = TBrowseBase{};
        // No port is given here, yet the results carry ":80".
        SetBrowseBase("http://h/a/b.html");
        std::string s = c.reference;
        MakeAbsoluteUrl(s, 255);
        EXPECT_EQ(s, c.againstServer) << c.reference;

        BrowseBase = TBrowseBase{};
        BrowseBase.File = "/web/p.htm";
        s = c.reference;
        MakeAbsoluteUrl(s, 255);
        EXPECT_EQ(s, c.againstFile) << c.reference;
    }
    std::string longer(300, 'x');
    MakeAbsoluteUrl(longer, 255);
    EXPECT_EQ(longer.size(), 255u);
}

class ResolveTest : public WebTest {};

TEST_F(ResolveTest, PageAddressesAreFetchedOrReadWhereTheyLie) {
    fetcher.Serve("/dir/page.htm", "<P>uno");
    fetcher.Serve("/dir/due.htm", "<P>due");
    // Pages from a server share this one file, so each fetch replaces the page before it.
    const std::string tmp = Work("tmpbrows.htm");

    EXPECT_EQ(ResolvePageUrl("http://h:8080/dir/page.htm", fetcher), tmp);
    ASSERT_EQ(fetcher.requests.size(), 1u);
    EXPECT_EQ(fetcher.requests[0].host, "h");
    EXPECT_EQ(fetcher.requests[0].port, 8080);
    EXPECT_EQ(fetcher.requests[0].path, "/dir/page.htm");
    EXPECT_TRUE(fetcher.requests[0].anyAnswer) << "a page shows what the server answered";
    EXPECT_EQ(Bytes(tmp), "<P>uno");

    // Relative to the page on the server: its folder, or the server's root.
    EXPECT_EQ(ResolvePageUrl("due.htm", fetcher), tmp);
    EXPECT_EQ(fetcher.requests.back().path, "/dir/due.htm");
    EXPECT_EQ(Bytes(tmp), "<P>due");
    // The fake has nothing under this path; its error answer is stored as the page because any
    // answer is accepted.
    ResolvePageUrl("/radice.htm", fetcher);
    EXPECT_EQ(fetcher.requests.back().path, "/radice.htm");
    EXPECT_EQ(Bytes(tmp), "<H1>Not Found</H1>");

    // A transfer that fails leaves no earlier page to be shown in its place.
    fetcher.unreachable = true;
    // The name is returned even when the transfer fails, so a caller has to look whether the file
    // exists.
    EXPECT_EQ(ResolvePageUrl("http://h/dir/page.htm", fetcher), tmp);
    EXPECT_FALSE(std::filesystem::exists(tmp));

    const size_t fetched = fetcher.requests.size();
    // From here on pages are local, and the request count taken above must not change.
    EXPECT_EQ(ResolvePageUrl("file:///x/y.html", fetcher), "/x/y.html");
    EXPECT_TRUE(BrowseBase.Host.empty());
    // Relative to the file just resolved, which becomes the new base in its turn: "z.html" lies in
    // "/x/", then "sub\w.html" moves the base to "/x/sub/" with its backslash turned round.
    EXPECT_EQ(ResolvePageUrl("z.html", fetcher), "/x/z.html");
    EXPECT_EQ(ResolvePageUrl("sub\\w.html", fetcher), "/x/sub/w.html");
    EXPECT_EQ(ResolvePageUrl("/abs/Page.HTML", fetcher), "/abs/Page.HTML");
    // Another scheme leaves the base as it is: its file again.
    EXPECT_EQ(ResolvePageUrl("https://secure.example/", fetcher), "/abs/Page.HTML");
    EXPECT_EQ(fetcher.requests.size(), fetched);

    EXPECT_EQ(ResolvePageUrl("http:///senza-host", fetcher), "");
    // Without a base there is no file to fall back on, so an unsupported scheme gives an empty
    // name, unlike the https case above.
    ForgetBrowseBase();
    EXPECT_EQ(ResolvePageUrl("ftp://h/x.htm", fetcher), "");
}

TEST_F(ResolveTest, EachPictureAddressIsFetchedOncePerLoadIntoTheCache) {
    SetBrowseBase("http://h/pagina.htm");
    fetcher.Serve("/img/a.gif", SmallGif(2, 2, false));
    // The name is the cache number 0x1A as eight hexadecimal digits, followed by the extension of
    // the address.
    const std::string a = CacheFolder() + "/0000001A.GIF";
    EXPECT_EQ(FetchResource("http://h:80/img/a.gif", resources, fetcher), a);
    EXPECT_EQ(FetchResource("http://h:80/img/a.gif", resources, fetcher), a);
    EXPECT_EQ(fetcher.requests.size(), 1u);
    // Unlike a page, a picture does not accept any answer, so an error page is not stored as an
    // image.
    EXPECT_FALSE(fetcher.requests[0].anyAnswer);
    // Four lines per address: the address, the local file and two fixed texts. A later lookup
    // finds the address here and asks for nothing.
    EXPECT_EQ(resources, (ResourceMapLines{"http://h:80/img/a.gif", a, "date time ", "content"}));
    EXPECT_EQ(ProgramSettings.CacheOrd, 0x1B);
    EXPECT_EQ(Bytes(a), SmallGif(2, 2, false));

    // A failure is remembered too, and not tried again in the same load.
    EXPECT_EQ(FetchResource("http://h:80/img/manca.gif", resources, fetcher), "");
    EXPECT_EQ(FetchResource("http://h:80/img/manca.gif", resources, fetcher), "");
    EXPECT_EQ(fetcher.requests.size(), 2u);
    EXPECT_EQ(resources.size(), 8u);
    EXPECT_EQ(resources[5], "");
    EXPECT_FALSE(std::filesystem::exists(CacheFolder() + "/0000001B.CCH"));

    resources.clear(); // the next load fetches again, into a new name
    // The number is 1C rather than 1B because the failed fetch used one up.
    EXPECT_EQ(FetchResource("http://h:80/img/a.gif", resources, fetcher),
              CacheFolder() + "/0000001C.GIF");
}

// Extensions from an address are used just when they can stand in a file name: "/dir.x/file" would
// give ".X/F", whose slash would point to another folder, so the file gets none.
TEST_F(ResolveTest, ACachedPictureIsNamedInsideTheCacheWhateverItsAddress) {
    struct Case {
        const char* path;
        const char* extension;
    } cases[] = {
        {"/img/pic.gif?v=2", ".GIF"},
        {"/img/senza", ""},
        {"/foto.jpeg", ".JPE"},
        {"/dir.x/file", ""},
        {"/a.g?b", ""},
        {"/a.b:c", ""},
        {"/a..", ""},
        {"/x.\\..", ""},
        {"/x./..", ""},
    };
    SetBrowseBase("http://h/");
    for (const Case& c : cases) {
        fetcher.Serve(c.path, SmallGif(1, 1, false));
        const std::string local =
            FetchResource(std::string("http://h") + c.path, resources, fetcher);
        ASSERT_FALSE(local.empty()) << c.path;
        const std::filesystem::path p(local);
        EXPECT_EQ(p.parent_path().string(), CacheFolder()) << c.path;
        EXPECT_EQ(p.extension().string(), c.extension) << c.path;
        // The eight digits stay whole, so the dots of an address such as "/a.." do not reach the
        // name.
        EXPECT_EQ(p.stem().string().size(), 8u) << c.path;
        EXPECT_TRUE(std::filesystem::is_regular_file(p)) << c.path;
    }
}

// The scheme is compared with its case, and a refused address leaves neither a request nor a line
// in the map.
TEST_F(ResolveTest, OnlyLowerCaseHttpIsFetchedAndLocalFilesOnlyForLocalPages) {
    const std::string picture = WriteFile("Web/Img/X.gif", SmallGif(1, 1, false));
    BrowseBase.File = Work("Web/p.htm");
    for (const char* address : {"HTTP://H/X.GIF", "https://h/x.gif", "ftp://h/x.gif", "x.gif"})
        EXPECT_EQ(FetchResource(address, resources, fetcher), "") << address;
    EXPECT_TRUE(fetcher.requests.empty());
    EXPECT_TRUE(resources.empty());

    // Local names are taken as written.
    EXPECT_EQ(FetchResource("file://" + picture, resources, fetcher), picture);
    // Differs from the written file just in the case of its letters, which is enough for it not to
    // be found on a case-sensitive file system.
    EXPECT_EQ(FetchResource("file://" + Work("web/img/x.gif"), resources, fetcher), "");
    EXPECT_TRUE(resources.empty());

    SetBrowseBase("http://h/p.htm");
    EXPECT_EQ(FetchResource("file://" + picture, resources, fetcher), "")
        << "a page from a server names no file of this machine";

    // With a work folder that is not an absolute path the fetch is given up before the server is
    // asked.
    ProgramSettings.LavoroPath = "relativo/";
    EXPECT_EQ(FetchResource("http://h/img/a.gif", resources, fetcher), "");
    EXPECT_TRUE(fetcher.requests.empty());
}

} // namespace
} // namespace tavo::test
