// Page and form calls: the requests byte for byte, what the calls hand back, the trace, and the
// same calls answered by the project's own CGI programs under lighttpd.
#include "net/PageCalls.h"
#include "net/ServerDialogue.h"

#include "document/ProgramSettings.h"

#include "FakeDialogueWindow.h"
#include "ManualReactor.h"
#include "RecordingDialogueLog.h"
#include "ScriptedMessageSink.h"
#include "ScriptedServer.h"
#include "SharedLighttpd.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tavo;
using namespace tavo::test;
using namespace std::string_literals;

namespace {

// Drives the four page calls, CgiGet, CgiPost, CgiQuery and CgiGetFile, with sending switched off,
// against a scripted server that shows the request bytes, and against lighttpd with CGI programs.
// Form data goes in as name, \x01, value and line end; UrlEncode turns it into pairs and
// ComposeCgiRequest puts the head around them. CallFixture sets the global ProgramSettings and
// wires a ServerDialogue to a recorded trace, with message boxes captured in a list. Scripted
// answers that start with this head count as a success, and the call hands back only what follows
// it.
const std::string Ok = "HTTP/1.0 200 OK\r\nContent-type: text/plain\r\n\r\n";

// ProgramSettings is one global shared by all the tests. The copy is taken when the guard is built
// and put back when it goes, even if an ASSERT leaves the test early.
struct SettingsGuard {
    TProgramSettings saved = ProgramSettings;
    ~SettingsGuard() { ProgramSettings = saved; }
};

// A dialogue with its trace, the switch on, the scripts' folder and work folder set.
struct CallFixture {
    // With dbTest false the calls send nothing and return CgiTestAnswer. The body may change
    // ProgramSettings at once, because the settings member has already saved it: members are built
    // before the body runs.
    explicit CallFixture(bool dbTest = true) : window(reactor), dialogue(reactor, window) {
        ProgramSettings.DbTest = dbTest;
        ProgramSettings.TavoBaseDir2 = "/cgi-bin/cgi-tavo/";
        ProgramSettings.LavoroPath = temp.path().string() + "/";
        dialogue.DebugLog = &log;
    }
    // Being the first member, it is built first and destroyed last, so the old settings return
    // after the rest of the fixture is gone.
    SettingsGuard settings;
    ScriptedMessageSink boxes;
    ManualReactor reactor;
    FakeDialogueWindow window;
    ServerDialogue dialogue;
    RecordingDialogueLog log;
    TempDir temp;
};

// The path must begin with a slash, as nothing is put between it and the port.
std::string Local(uint16_t port, const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

} // namespace

TEST(UrlEncode, PairsBlanksAndEscapes) {
    // The rows fix the rules: \x01 becomes =, a CR, LF or CR LF pair becomes one &, \x02 becomes
    // %0D%0A inside a value, a blank becomes +, and a NUL ends the source. Some literals are split
    // because a hex escape takes in all the hex digits after it: \x01 followed directly by a would
    // be read as one character.
    struct Case {
        std::string source, encoded;
    } cases[] = {
        {"name\x01value\r\nother\x01"
         "a b\r",
         "name=value&other=a+b&"},
        {"\xE0*-._~/%+", "%E0*-._%7E%2F%25%2B"},
        {"a\nb\r\rc", "a&b&&c"},
        {"nota\x01uno\x02"
         "due\r\n",
         "nota=uno%0D%0Adue&"},
        {"up to\0the NUL"s, "up+to"},
    };
    for (const Case& c : cases) {
        std::string block;
        // The block starts empty, so the count of characters added equals its whole length.
        EXPECT_EQ(UrlEncode(c.source, block), c.encoded.size()) << c.encoded;
        EXPECT_EQ(block, c.encoded);
    }
    // Appended to what the block holds; a piece that does not fit is left out, and a shorter
    // one after it still goes in.
    std::string block(CgiBlockSize - 4, 'p');
    // The block is 4 short of CgiBlockSize. %E0 would bring it to CgiBlockSize - 1, which is
    // already too long, so it is left out whole; z brings it to CgiBlockSize - 3, and the count
    // returned is 1.
    EXPECT_EQ(UrlEncode("\xE0z", block), 1u);
    EXPECT_EQ(block.size(), CgiBlockSize - 3);
    EXPECT_EQ(block.back(), 'z');
}

TEST(LogInSlices, EightyCharactersALineAndRoomMadeWhenFull) {
    RecordingDialogueLog log;
    LogInSlices(std::string(200, 'a'), log);
    LogInSlices(std::string(160, 'b'), log);
    std::vector<size_t> lengths;
    for (const std::string& line : log.lines) lengths.push_back(line.size());
    // 200 characters make 80, 80 and 40. 160 fill two lines exactly, and the text still ends with
    // an empty third line.
    EXPECT_EQ(lengths, (std::vector<size_t>{80, 80, 40, 80, 80, 0}));

    RecordingDialogueLog full(6);
    for (const char* line : {"1", "2", "3", "4", "5", "6"}) full.AddLine(line);
    LogInSlices("new", full);
    // With six lines already in a log made for 6, the five oldest go and the last one stays ahead
    // of the new text.
    EXPECT_EQ(full.lines, (std::vector<std::string>{"6", "new"}));
}

TEST(PageCalls, RequestBytes) {
    // A null body makes a GET; a pointer to a body, as below, makes a POST.
    EXPECT_EQ(ComposeCgiRequest("/cgi-bin/q.cgi?a=1&b=x+y&", nullptr),
              "GET /cgi-bin/q.cgi?a=1&b=x+y& HTTP/1.0\r\n"
              "Content-type: text/plain\r\n"
              "\r\n");
    // The body's length leaves out the line end after it.
    const std::string body = "a=1&nota=riga+uno%0D%0Ariga+due&";
    // The body counts 4 for a=1&, 5 for nota=, 22 for the value with its two escapes and 1 for the
    // last &: 32. With the line end, 34 bytes follow the head.
    EXPECT_EQ(ComposeCgiRequest("/cgi-bin/q.cgi", &body),
              "POST /cgi-bin/q.cgi HTTP/1.0\r\n"
              "Content-type: application/x-www-form-urlencoded\r\n"
              "Content-length: 32\r\n"
              "\r\n"
              "a=1&nota=riga+uno%0D%0Ariga+due&\r\n");
    // Whatever their length, requests fit the send buffer with their head whole.
    const std::string huge(40000, 'd');
    const std::string post = ComposeCgiRequest("/x", &huge);
    EXPECT_LT(post.size(), CgiBlockSize);
    const size_t headEnd = post.find("\r\n\r\n") + 4;
    // The length announced must match the body as it stands in the request, not the 40000
    // characters passed in, or a server would wait for bytes that do not come. The 2 is the
    // closing line end.
    EXPECT_EQ(post.substr(0, headEnd),
              "POST /x HTTP/1.0\r\nContent-type: application/x-www-form-urlencoded\r\n"
              "Content-length: " +
                  std::to_string(post.size() - headEnd - 2) + "\r\n\r\n");
    const std::string get = ComposeCgiRequest(huge, nullptr);
    EXPECT_LT(get.size(), CgiBlockSize);
    // An overlong path may lose its tail, but the version and the headers must still close the
    // request.
    EXPECT_TRUE(get.ends_with(" HTTP/1.0\r\nContent-type: text/plain\r\n\r\n"));
}

TEST(PageCalls, SwitchedOffNothingIsSentAndEveryCallGivesTheTestAnswer) {
    CallFixture t(false);
    // A live server that would answer "no": if a call did go out, both the connection count and
    // the text would show it.
    ScriptedServer server({{Ok + "no\r\n"}});
    const std::string url = Local(server.port(), "/cgi-bin/f.cgi");
    // CgiQuery takes no URL, so it finds its server through these two fields; the other calls get
    // theirs from url.
    t.dialogue.DialogueHost = "127.0.0.1";
    t.dialogue.DialoguePort = server.port();
    const std::vector<std::function<CgiAnswer()>> calls = {
        [&] {
            return CgiGet(t.dialogue, url,
                          "a\x01"
                          "1\r\n");
        },
        [&] {
            return CgiPost(t.dialogue, url,
                           "a\x01"
                           "1\r\n");
        },
        [&] { return CgiQuery(t.dialogue, "w1", "w2", "q"); },
        [&] { return CgiGetFile(t.dialogue, url); },
    };
    for (const auto& call : calls) {
        CgiAnswer a = call();
        EXPECT_EQ(a.status, 0);
        EXPECT_EQ(a.text, CgiTestAnswer);
    }
    EXPECT_EQ(server.connections(), 0);
    EXPECT_TRUE(t.boxes.shown.empty());
    const std::string trace = t.log.Text();
    // The trace gathers all four calls, so each search below picks out the part of one of them.
    // This one fixes the order: the server contacted, the path, then the encoded command.
    EXPECT_NE(
        trace.find("\n=== GET - sto contattando il server: 127.0.0.1\n    path:/cgi-bin/f.cgi\n"
                   "--- test mode off - CMD/GET - stringa urlencodata (/80): \n"
                   "/cgi-bin/f.cgi?a=1&\n"),
        std::string::npos)
        << trace;
    EXPECT_NE(trace.find("--- test mode off - POST - stringa urlencodata (/80):\na=1&\n"),
              std::string::npos);
    // The heading lists the two words in reverse, while the command keeps them in the order
    // passed. The folder comes from TavoBaseDir2, set by the fixture.
    EXPECT_NE(trace.find("\n=== QUERY - sto contattando BLACKBOX: \n    (w2 w1)\n"
                         "--- test mode off - CMD/GET - stringa urlencodata (/80): \n"
                         "/cgi-bin/cgi-tavo/blackbox.cgi?w1+w2+q\n"),
              std::string::npos);
    EXPECT_NE(trace.find("--- test mode off - get file:\n" + url + "\n"), std::string::npos);
}

TEST(PageCalls, RequestsOnTheWire) {
    struct Case {
        const char* name;
        std::function<CgiAnswer(ServerDialogue&, uint16_t port)> call;
        std::string request;
    } cases[] = {
        {"GET with a blank and a line end in the path",
         [](ServerDialogue& d, uint16_t port) {
             // Path and data are escaped differently: a blank is %20 in the path and + in the
             // data. The line end in the path must become %0D%0A, or X-Injected would go out as a
             // header of its own. A percent sign already in a value becomes %25, so %0D arrives as
             // the text %0D.
             return CgiGet(d, Local(port, "/cgi-bin/a b.cgi\r\nX-Injected: 1"),
                           "nome\x01"
                           "Anna Maria\r\nnota\x01"
                           "due%0D%0Arighe\r\n");
         },
         "GET /cgi-bin/a%20b.cgi%0D%0AX-Injected:%201?nome=Anna+Maria&nota=due%250D%250Arighe& "
         "HTTP/1.0\r\nContent-type: text/plain\r\n\r\n"},
        {"POST",
         [](ServerDialogue& d, uint16_t port) {
             return CgiPost(d, Local(port, "/cgi-bin/post.cgi"),
                            "a\x01"
                            "1\r\nb\x01\xE8\r\n");
         },
         "POST /cgi-bin/post.cgi HTTP/1.0\r\nContent-type: application/x-www-form-urlencoded\r\n"
         "Content-length: 10\r\n\r\na=1&b=%E8&\r\n"},
        {"query with words that hold blanks",
         [](ServerDialogue& d, uint16_t port) {
             d.DialogueHost = "127.0.0.1";
             d.DialoguePort = port;
             // Here + separates the words, so a + inside a word must go as %2B, and a word's own
             // line end is escaped rather than dropped. \x37 is the digit 7, written so that it
             // does not merge with the escape before it.
             return CgiQuery(d, "la citt\xE0", "a+b\r\n", "id\x01\x37\r\n");
         },
         "GET /cgi-bin/cgi-tavo/blackbox.cgi?la%20citt%E0+a%2Bb%0D%0A+id=7& HTTP/1.0\r\n"
         "Content-type: text/plain\r\n\r\n"},
        {"file",
         [](ServerDialogue& d, uint16_t port) {
             return CgiGetFile(d, Local(port, "/dati/elenco 1.txt"));
         },
         "GET /dati/elenco%201.txt HTTP/1.0\r\nContent-type: application/octet-stream\r\n"
         "Content-encoding: binary\r\n\r\n"},
    };
    for (const Case& c : cases) {
        CallFixture t;
        const size_t headEnd = c.request.find("\r\n\r\n") + 4;
        ScriptedServer::Script script{{Ok + "risposta\r\n"}};
        // The server has to be told how much to read after the head: 0 for the GET requests, 12
        // for the POST, which is its 10 bytes of pairs and the line end.
        script.readBodyBytes = c.request.size() - headEnd;
        ScriptedServer server(script);
        CgiAnswer a = c.call(t.dialogue, server.port());
        EXPECT_EQ(server.request() + server.body(), c.request) << c.name;
        EXPECT_EQ(a.text, "risposta\r\n") << c.name;
        EXPECT_TRUE(t.boxes.shown.empty()) << c.name;
    }
}

TEST(PageCalls, AnswersHandedBack) {
    struct Case {
        const char* name;
        std::string answer;
        // A 201 is reported as plain 200, a 404 keeps its number, and an answer without an HTTP
        // status line gives 0.
        int status;
        // The text is rebuilt line by line, so the last line gets a line end even when the server
        // sent none: due comes back as due and CR LF.
        std::string text;
    } cases[] = {
        {"2xx: the body only", "HTTP/1.0 201 Created\r\nX: y\r\n\r\nuno\r\ndue", 200,
         "uno\r\ndue\r\n"},
        {"404: the whole answer", "HTTP/1.0 404 Not Found\r\nX: y\r\n\r\nmanca\r\n", 404,
         "HTTP/1.0 404 Not Found\r\nX: y\r\n\r\nmanca\r\n"},
        {"no HTTP answer", "ciao\r\n", 0, "ciao\r\n"},
        {"lines longer than a memo line stay whole", Ok + std::string(600, 'L') + "\r\nfine\r\n",
         200, std::string(600, 'L') + "\r\nfine\r\n"},
    };
    for (const Case& c : cases) {
        CallFixture t;
        ScriptedServer server({{c.answer}});
        CgiAnswer a = CgiGet(t.dialogue, Local(server.port(), "/x"), "");
        EXPECT_EQ(a.status, c.status) << c.name;
        EXPECT_EQ(a.text, c.text) << c.name;
    }
    // A server that is not there: the engine says so, and the text is empty.
    CallFixture t;
    CgiAnswer a = CgiPost(t.dialogue, Local(ClosedLoopbackPort(), "/x"),
                          "a\x01"
                          "1\r\n");
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.text, "");
    EXPECT_EQ(t.boxes.lastText(), "Problema nella connessione. Controllare i parametri.");
    // The command and the form data are traced even though no connection was made.
    EXPECT_NE(t.log.Text().find("--- cmd string\n/x\n--- post string\na=1&\n"), std::string::npos);
}

TEST(PageCalls, PasswordsAreSentButShownMasked) {
    CallFixture t;
    ScriptedServer::Script script{{Ok + "ok\r\n"}};
    // u=ann& is 6 bytes, pw=segreto99& is 13 and the line end 2, which makes 21.
    script.readBodyBytes = 21;
    ScriptedServer server(script);
    // CgiData carries the same form twice: the first text is what goes to the server, the second
    // what the memo and the trace may show.
    CgiPost(t.dialogue, Local(server.port(), "/p"),
            CgiData("u\x01"
                    "ann\r\npw\x01segreto99\r\n",
                    "u\x01"
                    "ann\r\npw\x01********\r\n"));
    EXPECT_EQ(server.body(), "u=ann&pw=segreto99&\r\n");
    std::string memo;
    for (const std::string& line : t.dialogue.MemoTxBuf) memo += line + "\n";
    EXPECT_EQ(memo.find("segreto99"), std::string::npos) << memo;
    // Finding the masked pair proves that the request did reach the memo; without it, the search
    // above would also pass on an empty memo.
    EXPECT_NE(memo.find("pw=********&"), std::string::npos) << memo;
    EXPECT_EQ(t.log.Text().find("segreto99"), std::string::npos) << t.log.Text();
}

namespace {

// The class adds nothing to its base but a name: TEST_F files the tests under it, and they reach
// lighttpd through the inherited server.
class PageCallsServer : public SharedLighttpd<::testing::Test, LighttpdServer::FormTargets> {};

} // namespace

TEST_F(PageCallsServer, FormsReachAStandardCgiByGetAndByPost) {
    // A value's own line ends go as %0D%0A, so the note stays one variable.
    const std::string sent = "nome\x01"
                             "Anna Maria\r\n"
                             "nota\x01riga uno\x02riga due\r\n"
                             "citt\xE0\x01"
                             "Forl\xEC\r\n";
    const std::string encoded = "nome=Anna+Maria&nota=riga+uno%0D%0Ariga+due&citt%E0=Forl%EC&";
    // As the page shows it.
    const std::string shown =
        "nome=Anna+Maria&amp;nota=riga+uno%0D%0Ariga+due&amp;citt%E0=Forl%EC&amp;";
    for (bool post : {false, true}) {
        CallFixture t;
        const std::string url = server->url("/cgi-bin/formecho.cgi");
        CgiAnswer a = post ? CgiPost(t.dialogue, url, sent) : CgiGet(t.dialogue, url, sent);
        const std::string& page = a.text;
        EXPECT_EQ(a.status, 200) << page;
        EXPECT_NE(page.find("Metodo: "s + (post ? "POST" : "GET")), std::string::npos) << page;
        if (post) {
            EXPECT_NE(page.find("CONTENT_TYPE: application/x-www-form-urlencoded<br>"),
                      std::string::npos)
                << page;
            // The CGI sees the length of the pairs alone, without the line end that a POST sends
            // after them.
            EXPECT_NE(page.find("CONTENT_LENGTH: " + std::to_string(encoded.size()) + "<br>"),
                      std::string::npos)
                << page;
            EXPECT_NE(page.find("Corpo: " + shown + "</p>"), std::string::npos) << page;
        } else {
            EXPECT_NE(page.find("QUERY_STRING: " + shown + "<br>"), std::string::npos) << page;
        }
        // Three, not four: the & after the last pair opens no further variable, and the line end
        // inside the note does not split it.
        EXPECT_NE(page.find("Variabili: 3"), std::string::npos) << page;
        EXPECT_NE(page.find("<li>nome = Anna Maria</li>"), std::string::npos) << page;
        EXPECT_NE(page.find("<li>nota = riga uno<br>riga due</li>"), std::string::npos) << page;
        EXPECT_NE(page.find("<li>citt\xE0 = Forl\xEC</li>"), std::string::npos) << page;
        EXPECT_TRUE(t.boxes.shown.empty());
    }
}

TEST_F(PageCallsServer, QueryScriptAndFilesFillDynamicFields) {
    CallFixture t;
    t.dialogue.DialogueHost = "127.0.0.1";
    t.dialogue.DialoguePort = server->port();
    CgiAnswer list = CgiQuery(t.dialogue, "citta", "tutte", "");
    EXPECT_EQ(list.status, 200);
    // The lines come in threes, and the third is empty for Roma and Napoli. Blank lines must
    // survive, or the later groups would shift.
    EXPECT_EQ(list.text, "Roma\r\nrm\r\n\r\nMilano\r\nmi\r\nX\r\nNapoli\r\nna\r\n\r\n");
    CgiAnswer echo = CgiQuery(t.dialogue, "eco 1", "w+2",
                              "a\x01"
                              "b c\r\n");
    // The script sees both words and the data decoded, so the blank and the + arrive as they were
    // passed.
    EXPECT_EQ(echo.text, "eco 1|w+2|a=b c&\r\n");
    CgiAnswer lines = CgiQuery(t.dialogue, "lunga", "", "");
    EXPECT_EQ(lines.text, std::string(400, 'x') + "\r\nfine\r\n");

    CgiAnswer file = CgiGetFile(t.dialogue, server->url("/text_lines.txt"));
    EXPECT_EQ(file.text, "Prima riga\r\nSeconda riga con \xE8\r\nterza riga\r\n");
    // For a file the status is the number of bytes received, not an HTTP code, so callers must not
    // compare it with 200.
    EXPECT_EQ(file.status, static_cast<int>(file.text.size()));
    EXPECT_TRUE(t.boxes.shown.empty());
}
