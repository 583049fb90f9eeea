// Status lines, yes/no answers and URL parts.
#include "net/HttpAnswer.h"

#include <gtest/gtest.h>

using namespace tavo;

TEST(SplitUrl, HostPortPathAndFileName) {
    struct Case {
        const char* url;
        const char* host;
        std::uint16_t port;
        const char* path;
        const char* file;
    } cases[] = {
        {"http://www.example.test:8080/dir/page.htm", "www.example.test", 8080, "/dir/page.htm",
         "page.htm"},
        {"HTTP://host/dir/page.htm", "host", 80, "/dir/page.htm", "page.htm"},
        {"http://host:abc/x.htm", "host", 80, "/x.htm", "x.htm"},
        {"http://host\\dir\\f.kvx", "host", 80, "\\dir\\f.kvx", "f.kvx"},
        {"www.example.test/dir/page.htm", "", 80, "/dir/page.htm", "page.htm"},
        {"http://host", "host", 80, "", "host"},
        {"ab", "", 80, "", "ab"},
    };
    for (const Case& c : cases) {
        SplitUrlResult r = SplitUrl(c.url);
        EXPECT_EQ(r.host, c.host) << c.url;
        EXPECT_EQ(r.port, c.port) << c.url;
        EXPECT_EQ(r.path, c.path) << c.url;
        EXPECT_EQ(r.fileName, c.file) << c.url;
    }
    EXPECT_EQ(SplitUrl("http://h/" + std::string(200, 'a')).path.size(), 127u);
}

TEST(CheckYesAnswer, StatusAndFirstBodyLine) {
    struct Case {
        MemoLines memo;
        bool yes;
        const char* last; // LastAnswerLine afterwards: for a failure, what came instead
    } cases[] = {
        {{"HTTP/1.0 200 OK", "Content-Type: text/plain", "", "Y fatto", "altro"}, true, "Y fatto"},
        {{"HTTP/1.1 200 OK", "", "yes"}, true, "yes"}, // servers of today answer 1.1
        {{"HTTP/1.0 200 OK", "", "N negato"}, false, "N negato"},
        {{"HTTP/1.0 200 OK", "Server: x"}, false, ""},
        // Never the line of an earlier answer: the status line and the first body line.
        {{"HTTP/1.0 302 Found", "Location: /x", "", "Y"}, false, "HTTP/1.0 302 Found\rY"},
        {{"HTTP/1.1 500 Internal Server Error"}, false, "HTTP/1.1 500 Internal Server Error"},
    };
    for (const Case& c : cases) {
        LastAnswerLine = "keep";
        EXPECT_EQ(CheckYesLines(c.memo), c.yes) << c.memo[0];
        EXPECT_EQ(LastAnswerLine, c.last) << c.memo[0];
    }
    LastAnswerLine = "keep";
    EXPECT_THROW(CheckYesLines({"<html>", "", "Y"}), ERete);
    EXPECT_EQ(LastAnswerLine, "La risposta non \xE8 HTTP 1.0\r<html>");
    EXPECT_THROW(CheckYesLines({}), ERete);
    EXPECT_EQ(LastAnswerLine, "La risposta non \xE8 HTTP 1.0");
    try {
        CheckYesLines({"HTTP/2 200"});
    } catch (const ERete& e) {
        EXPECT_STREQ(e.what(), "La risposta non \xE8 HTTP 1.0");
    }
}

TEST(StripAnswerHeader, KeepsBodyOnSuccessOnly) {
    MemoLines ok{"HTTP/1.1 200 OK", "A: b", "", "riga 1", "", "riga 3"};
    EXPECT_EQ(StripAnswerHeader(ok), 200);
    EXPECT_EQ(ok, (MemoLines{"riga 1", "", "riga 3"}));

    MemoLines missing{"HTTP/1.0 404 Not Found", "", "nada"};
    EXPECT_EQ(StripAnswerHeader(missing), 404);
    EXPECT_EQ(missing.size(), 3u);

    MemoLines other{"garbage"};
    EXPECT_EQ(StripAnswerHeader(other), 0);
    MemoLines bad{"HTTP/1.0 4x4 ?"};
    EXPECT_THROW(StripAnswerHeader(bad), EConvertError);
}

TEST(DownloadHeader, StatusAndContentLengthLines) {
    struct Case {
        std::vector<const char*> lines;
        int status;
        std::int64_t declared;
        std::int64_t gauge; // what the gauge divides by
        bool fails;
    } cases[] = {
        {{"HTTP/1.1 200 OK", "content-length: 44"}, 200, 44, 44, false},
        {{"HTTP/1.0 404 Not Found", "Server: x"}, 404, -1, 1, false},
        {{"HTTP/1.0 2x0 OK"}, 400, -1, 1, false},
        {{"Content-Length: 0"}, 400, 0, 1, false},
        {{"Content-Length: -5"}, 400, 0, 1, false},
        {{"Content-Length:44"}, 400, -1, 1, true}, // no blank after the colon
        {{"Content-Length: 4x"}, 400, -1, 1, true},
        {{"X-Status: HTTP/1.0 500"}, 400, -1, 1, false}, // only at column 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines[0]);
        DownloadHeader header;
        bool failed = false;
        try {
            for (const char* line : c.lines) ReadDownloadHeaderLine(line, header);
        } catch (const EConvertError&) {
            failed = true;
        }
        EXPECT_EQ(failed, c.fails);
        EXPECT_EQ(header.status, c.status);
        EXPECT_EQ(header.declaredLength, c.declared);
        EXPECT_EQ(header.gaugeLength, c.gauge);
    }
}

TEST(DownloadHeader, TheGaugeOfTwoHundredMegabytes) {
    // Beyond 21,474,836 bytes the product with 100 no longer fits in 32 bits.
    DownloadHeader header;
    ReadDownloadHeaderLine("Content-Length: 209715200", header);
    ASSERT_EQ(header.gaugeLength, 209715200);
    EXPECT_EQ(GaugePercent(21474837, header.gaugeLength), 10);
    EXPECT_EQ(GaugePercent(104857600, header.gaugeLength), 50);
    EXPECT_EQ(GaugePercent(209715199, header.gaugeLength), 99);
    EXPECT_EQ(GaugePercent(209715200, header.gaugeLength), 100);
    EXPECT_EQ(GaugePercent(5, 0), 500); // no length: values above 100, which the gauge ignores
    // A length near the 64-bit limit, as a fuzzed answer declared it.
    ReadDownloadHeaderLine("content-Length: 000007955707616455426048", header);
    EXPECT_EQ(GaugePercent(header.gaugeLength / 2, header.gaugeLength), 50);
    EXPECT_EQ(GaugePercent(INT64_MAX, INT64_MAX), 100);
}

TEST(MemoLinesOfText, LineEndsAndTheFirstNul) {
    EXPECT_EQ(MemoLinesOfText("a\r\nb\nc\rd"), (MemoLines{"a", "b", "c", "d"}));
    EXPECT_EQ(MemoLinesOfText("a\r\n\r\n"), (MemoLines{"a", ""}));
    EXPECT_EQ(MemoLinesOfText(std::string("ab\0c\r\nd", 7)), MemoLines{"ab"});
    EXPECT_TRUE(MemoLinesOfText("").empty());
}
