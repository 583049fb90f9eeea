// The transfer engine against a real web server on loopback, and against scripted servers
// where a real one cannot misbehave on purpose.
#include "net/ServerDialogue.h"
#include "net/UploadScript.h"

#include "document/ProgramSettings.h"

#include "FakeDialogueWindow.h"
#include "LighttpdServer.h"
#include "Loopback.h"
#include "ManualReactor.h"
#include "ScriptedMessageSink.h"
#include "ScriptedServer.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>

using namespace tavo;
using namespace tavo::test;
using namespace std::string_literals;

namespace {

class DialogueTest : public ::testing::Test {
protected:
    static LighttpdServer* server;
    static void SetUpTestSuite() { server = new LighttpdServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    DialogueTest() : window(reactor), dialogue(reactor, window) {
        dialogue.DialogueHost = "127.0.0.1";
        dialogue.DialoguePort = server->port();
        dialogue.WorkFolder = temp.path().string();
    }

    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const ShownBox& b : boxes.shown) texts.push_back(b.text);
        return texts;
    }

    ScriptedMessageSink boxes;
    ManualReactor reactor;
    FakeDialogueWindow window;
    ServerDialogue dialogue;
    TempDir temp;
};

LighttpdServer* DialogueTest::server = nullptr;

// A dialogue talking to one scripted server.
struct ScriptedDialogue {
    explicit ScriptedDialogue(ScriptedServer::Script script)
        : server(std::move(script)), window(reactor), dialogue(reactor, window) {
        dialogue.DialogueHost = "127.0.0.1";
        dialogue.DialoguePort = server.port();
    }
    ScriptedServer server;
    ScriptedMessageSink boxes;
    ManualReactor reactor;
    FakeDialogueWindow window;
    ServerDialogue dialogue;
    TempDir temp;
};

} // namespace

TEST_F(DialogueTest, DownloadsFilesByteForByte) {
    std::string nuls = FileBytes(server->documentRoot() / "binary_leading_nuls.bin");
    ASSERT_EQ(nuls[0], '\0');
    for (const char* name : {"text_lines.txt", "binary_leading_nuls.bin"}) {
        auto dest = temp / name;
        EXPECT_EQ(dialogue.DownloadToFile(std::string("/") + name, dest.string()), 200) << name;
        EXPECT_EQ(FileBytes(dest), FileBytes(server->documentRoot() / name)) << name;
    }
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(window.gauge, 100);
    EXPECT_EQ(window.statusTexts.back(), "Connessione conclusa.");
    EXPECT_EQ(dialogue.MemoTxBuf, (MemoLines{"GET /binary_leading_nuls.bin HTTP/1.0",
                                             "Content-type: application/octet-stream",
                                             "Content-encoding: binary", ""}));
    // Nothing is left beside the destination.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 2);
}

TEST_F(DialogueTest, TwentyMegabytesWithTheGaugeReachingAHundred) {
    std::string big(20 * 1024 * 1024, '\0');
    std::mt19937 rng(7);
    for (auto& c : big) c = static_cast<char>(rng());
    server->AddFile("big.bin", big);
    std::vector<int> seen;
    window.duringWait = [&](FakeDialogueWindow& w) {
        if (dialogue.DialogueState() == TransferState::ReceivingFile &&
            (seen.empty() || seen.back() != w.gauge))
            seen.push_back(w.gauge);
    };
    auto dest = temp / "big.bin";
    EXPECT_EQ(dialogue.DownloadToFile("/big.bin", dest.string()), 200);
    EXPECT_TRUE(FileBytes(dest) == big);
    EXPECT_EQ(window.gauge, 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "the gauge went back";
    EXPECT_GT(seen.size(), 3u);
}

TEST_F(DialogueTest, FailedDownloadsLeaveTheDestinationAsItWas) {
    auto dest = temp / "kept.txt";
    std::ofstream(dest) << "precious";

    EXPECT_EQ(dialogue.DownloadToFile("/missing.txt", dest.string()), 404);
    EXPECT_TRUE(boxes.shown.empty());

    dialogue.DialoguePort = ClosedLoopbackPort();
    EXPECT_EQ(dialogue.DownloadToFile("/text_lines.txt", dest.string()), 0);
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{"Problema nella connessione. Controllare i parametri."}));
    EXPECT_FALSE(boxes.shown[0].taskModal);
    EXPECT_EQ(boxes.shown[0].title, "TAVOtool-KR: informazione");

    // A script that declares more than it writes and exits: the server closes early.
    dialogue.DialoguePort = server->port();
    EXPECT_EQ(dialogue.DownloadToFile("/cgi-bin/closes_early.cgi", dest.string()), 0);
    EXPECT_EQ(boxes.lastText(), "Problema nella connessione. Controllare i parametri.");
    EXPECT_EQ(boxes.shown.size(), 2u);

    EXPECT_EQ(FileBytes(dest), "precious");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 1);
    EXPECT_EQ(dialogue.DownloadToFile("/text_lines.txt", ""), 0);
}

TEST_F(DialogueTest, StopWhileConnectingAndWhileReceiving) {
    auto dest = temp / "kept.bin";
    std::ofstream(dest) << "old";
    window.duringWait = [](FakeDialogueWindow& w) {
        if (w.connectStopShown) w.SetModalResult(ModalConnectStopped);
    };
    EXPECT_EQ(dialogue.DownloadToFile("/text_lines.txt", dest.string()), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Interrotto dall'utente"}));

    server->AddFile("stop.bin", std::string(8 * 1024 * 1024, 's'));
    boxes.shown.clear();
    window.duringWait = [&](FakeDialogueWindow& w) {
        if (!w.connectStopShown && dialogue.DialogueState() == TransferState::ReceivingFile)
            dialogue.StopPressed();
    };
    EXPECT_EQ(dialogue.DownloadToFile("/stop.bin", dest.string()), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Interrotto dall'utente!"}));
    EXPECT_EQ(FileBytes(dest), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 1);

    // The dialogue is ready for the next exchange.
    window.duringWait = nullptr;
    EXPECT_EQ(dialogue.DownloadToFile("/text_lines.txt", dest.string()), 200);
}

TEST_F(DialogueTest, TextExchangeKeepsALastLineWithoutLineEnd) {
    MemoLines answer{"stale"};
    MemoLines request{"GET /answer_without_line_end.txt HTTP/1.0", ""};
    dialogue.SendRequest(answer, &request);
    ASSERT_GE(answer.size(), 3u);
    EXPECT_TRUE(StartsWithHttpVersion(answer[0]));
    EXPECT_EQ(answer.back(), "Y tutto bene");
    EXPECT_TRUE(dialogue.CheckYesAnswer(answer));
    EXPECT_EQ(LastAnswerLine, "Y tutto bene");
    EXPECT_EQ(window.statusTexts.back(), "Y tutto bene");
}

TEST_F(DialogueTest, TextExchangeWithAScriptAndFromTheSendBuffer) {
    MemoLines answer;
    dialogue.SetSendText("POST /cgi-bin/echo.cgi HTTP/1.0\r\nContent-length:5\r\n\r\nab\xE8\r\n");
    dialogue.SendRequest(answer, nullptr);
    ASSERT_EQ(StripAnswerHeader(answer), 200);
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(answer[0].substr(0, 9), "Y POST 5 ");
    // The request memo was left untouched by an exchange from the send buffer.
    EXPECT_TRUE(dialogue.MemoTxBuf.empty());
}

TEST_F(DialogueTest, FetchServerTextLoadsTheBodyLines) {
    MemoLines memo{"old"};
    EXPECT_EQ(dialogue.FetchServerText("/text_lines.txt", memo), 200);
    EXPECT_EQ(memo, (MemoLines{"Prima riga", "Seconda riga con \xE8", "terza riga"}));
    // An error page reaches the memo like any body.
    EXPECT_EQ(dialogue.FetchServerText("/missing.txt", memo), 404);
    EXPECT_FALSE(memo.empty());
    dialogue.DialoguePort = ClosedLoopbackPort();
    EXPECT_EQ(dialogue.FetchServerText("/text_lines.txt", memo), 0);
    EXPECT_TRUE(memo.empty());
}

TEST_F(DialogueTest, UploadSendsHeadAndFileWhole) {
    std::string data(300000, '\0');
    std::mt19937 rng(3);
    for (auto& c : data) c = static_cast<char>(rng());
    auto file = temp / "up.bin";
    std::ofstream(file, std::ios::binary) << data;

    UploadOutcome outcome = dialogue.UploadFile(file.string(), [&](std::int64_t size) {
        dialogue.MemoTxBuf = {"POST /cgi-bin/cgi-tavo/echo.cgi HTTP/1.0",
                              "Content-type: application/octet-stream", "Content-encoding: binary",
                              "Content-length:" + std::to_string(size), ""};
    });
    EXPECT_EQ(outcome, UploadOutcome::Completed);
    MemoLines answer = dialogue.MemoRxBuf;
    ASSERT_EQ(StripAnswerHeader(answer), 200);
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(answer[0].substr(0, 14), "Y POST 300000 ");
    EXPECT_TRUE(dialogue.CheckYesAnswer(dialogue.MemoRxBuf));
    EXPECT_GE(window.maxGauge, 80);

    EXPECT_EQ(dialogue.UploadFile((temp / "none.bin").string(), [](std::int64_t) {}),
              UploadOutcome::ReadError);
    EXPECT_EQ(boxes.lastText(), "Errore in lettura file!");
}

TEST(DialogueScripted, AnswersOfOtherServers) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        int status;
        bool kept;
        const char* box;
    } cases[] = {
        {"HTTP/1.1 status line",
         {"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n\0\0ab"s},
         200,
         true,
         nullptr},
        {"header and body in pieces",
         {"HTTP/1.0 200 OK\r\nContent-", "Length: 6\r", "\n\r\n\0\0"s, "abcd"},
         200,
         true,
         nullptr},
        {"closes before answering", {}, 400, false, nullptr},
        {"closes in the body",
         {"HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\nshort"},
         0,
         false,
         "Problema nella connessione. Controllare i parametri."},
        {"closes in the header",
         {"HTTP/1.0 200 OK\r\nContent-Le"},
         0,
         false,
         "Problema nella connessione. Controllare i parametri."},
        {"length without blank",
         {"HTTP/1.0 200 OK\r\nContent-Length:4\r\n\r\nabcd"},
         0,
         false,
         "Problema nella connessione. Controllare i parametri."},
        {"no length", {"HTTP/1.0 200 OK\r\n\r\nabcd"}, 200, true, nullptr},
        {"status not a number", {"HTTP/1.0 2x0 OK\r\n\r\nabcd"}, 400, false, nullptr},
        {"no status line", {"hello\r\n\r\nabcd"}, 400, false, nullptr},
        {"long header line",
         {"HTTP/1.0 200 OK\r\nX-Long: " + std::string(70000, 'l') + "\r\n\r\nabcd"},
         200,
         true,
         nullptr},
    };
    for (const Case& c : cases) {
        const std::vector<std::string>& pieces = c.pieces;
        ScriptedDialogue t({pieces});
        auto& [server, boxes, reactor, window, dialogue, temp] = t;
        auto dest = temp / "out.bin";
        std::ofstream(dest) << "before";
        EXPECT_EQ(dialogue.DownloadToFile("/x", dest.string()), c.status) << c.name;
        std::string expected = c.kept ? std::string() : "before";
        if (c.kept) {
            std::string all;
            for (const std::string& p : pieces) all += p;
            expected = all.substr(all.find("\r\n\r\n") + 4);
        }
        EXPECT_EQ(FileBytes(dest), expected) << c.name;
        EXPECT_EQ(boxes.lastText(), c.box ? c.box : "") << c.name;
        EXPECT_EQ(server.request(), "GET /x HTTP/1.0\r\nContent-type: application/octet-stream\r\n"
                                    "Content-encoding: binary\r\n\r\n")
            << c.name;
    }
}

TEST(DialogueScripted, LongAnswerLinesAreCutNeverWaitedOn) {
    std::string answer = "HTTP/1.0 200 OK\r\n\r\n" + std::string(100000, 'a') + "\r\nY dopo\r\n" +
                         std::string(254, 'b') + "\r\r\n";
    ScriptedDialogue t({{answer}});
    MemoLines memo;
    MemoLines request{"GET / HTTP/1.0", ""};
    t.dialogue.SendRequest(memo, &request);
    ASSERT_EQ(memo.size(), 5u);
    EXPECT_EQ(memo[2], std::string(255, 'a'));
    EXPECT_EQ(memo[3], "Y dopo");
    EXPECT_EQ(memo[4], std::string(254, 'b') + "\r");
}

TEST(DialogueScripted, AnEarlyAnswerDoesNotSpoilTheUpload) {
    // The server answers as soon as it has the head and reads the file afterwards.
    std::string data(2 * 1024 * 1024, '\0');
    std::mt19937 rng(11);
    for (auto& c : data) c = static_cast<char>('A' + rng() % 26);
    ScriptedDialogue t({{"HTTP/1.0 200 OK\r\n\r\nN vietato\r\n"}, true, data.size(), true});
    auto& [server, boxes, reactor, window, dialogue, temp] = t;
    auto& d = dialogue; // lambdas capture a plain reference
    auto file = temp / "up.bin";
    std::ofstream(file, std::ios::binary) << data;
    UploadOutcome outcome = dialogue.UploadFile(file.string(), [&](std::int64_t size) {
        d.MemoTxBuf = {"POST /u HTTP/1.0", "Content-length:" + std::to_string(size), ""};
    });
    EXPECT_NE(outcome, UploadOutcome::Stopped);
    EXPECT_TRUE(server.body() == data.substr(0, server.body().size()))
        << "file data was overwritten";
    EXPECT_EQ(server.body().size(), data.size());
    EXPECT_FALSE(dialogue.CheckYesAnswer(dialogue.MemoRxBuf));
    EXPECT_EQ(LastAnswerLine, "N vietato");
}

TEST(DialogueScripted, StoppingAnUploadClosesItsFile) {
    // The server takes the head and then reads nothing, so the upload is still going.
    ScriptedDialogue t({{""}, true, 0, false, 300});
    auto& [server, boxes, reactor, window, dialogue, temp] = t;
    auto& d = dialogue; // lambdas capture a plain reference
    auto file = temp / "big.bin";
    std::ofstream(file, std::ios::binary) << std::string(64 * 1024 * 1024, 'u');
    const auto& path = file;
    auto isOpen = [&] {
        std::error_code ec;
        for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd"))
            if (std::filesystem::read_symlink(fd.path(), ec) == path) return true;
        return false;
    };
    window.duringWait = [&](FakeDialogueWindow& w) {
        if (!w.connectStopShown && d.DialogueState() == TransferState::Sending) {
            EXPECT_TRUE(isOpen());
            d.StopPressed();
        }
    };
    UploadOutcome outcome = dialogue.UploadFile(file.string(), [&](std::int64_t size) {
        d.MemoTxBuf = {"POST /u HTTP/1.0", "Content-length:" + std::to_string(size), ""};
    });
    EXPECT_EQ(outcome, UploadOutcome::Stopped);
    EXPECT_EQ(boxes.lastText(), "Interrotto dall'utente!");
    EXPECT_FALSE(isOpen());
}

TEST(DialogueScripted, UploadScriptActionsSendTheseBytes) {
    // Every connection gets the same answer: its body line is the challenge of the log-in and
    // the (refusing) answer of the action that follows. The values were computed apart from
    // our MD5 and DES: the digest of "sfida" + "vecchia10", and "nuova" enciphered for it.
    const std::string head = "POST /cgi-bin/cgi-tavo/tavoup.cgi HTTP/1.0\r\n"
                             "Content-type: text/plain\r\n"
                             "Content-length:";
    const std::string answer = "HMCKIKMAMKDCHCFHOLAFEMDHFICACJIL";
    const std::string pass = "pass=" + answer + "\r\n";
    struct Case {
        const char* name;
        // Runs the action; true when its result and what it left are as they should be.
        std::function<bool(UploadScript&, ServerDialogue&)> run;
        std::string request;
    } cases[] = {
        {"CHPASS",
         [](UploadScript& s, ServerDialogue&) {
             return !s.ChangePassword("nuova") && LastAnswerLine == "sfida";
         },
         head + "108\r\n\r\nuser=ann\r\n" + pass +
             "base=dummy\r\nactn=CHPASS\r\nFGMHDJAKIBMDNDJIPCILFHNFFBFOCEMF\r\n"},
        {"DEL",
         [](UploadScript& s, ServerDialogue&) {
             return !s.DeleteServerFile("/corsi/storia/", "a.kvx") && LastAnswerLine == "sfida";
         },
         head + "87\r\n\r\nuser=ann\r\n" + pass + "base=/corsi/storia/\r\nactn=DEL\r\na.kvx\r\n"},
        {"GETMYRIGHTS",
         [](UploadScript& s, ServerDialogue&) {
             MemoLines memo;
             return s.RequestUserRights(memo) == 200 && memo == MemoLines{"sfida"};
         },
         head + "59\r\n\r\nuser=ann\r\npass=zorb!\r\nbase=dummy\r\nactn=GETMYRIGHTS\r\n"
                "DUMMY\r\n"},
        {"AUTHINI",
         [&](UploadScript& s, ServerDialogue& d) {
             s.Authenticate();
             return d.PassValue == answer;
         },
         head + "56\r\n\r\nuser=ann\r\npass=no init\r\nbase=xxxx\r\nactn=AUTHINI\r\n"
                "dummy\r\n"},
    };
    std::string user = ProgramSettings.Utente, scripts = ProgramSettings.TavoBaseDir2;
    ProgramSettings.Utente = "ann";
    ProgramSettings.TavoBaseDir2 = "/cgi-bin/cgi-tavo/";
    SessionPassword = "vecchia10";
    for (const Case& c : cases) {
        // The requests are small enough to arrive with their head.
        ScriptedDialogue t({{"HTTP/1.0 200 OK\r\nContent-type: text/plain\r\n\r\nsfida\r\n"}});
        UploadScript script(t.dialogue);
        LastAnswerLine.clear();
        EXPECT_TRUE(c.run(script, t.dialogue)) << c.name;
        EXPECT_EQ(t.server.request() + t.server.body(), c.request) << c.name;
        EXPECT_TRUE(t.boxes.shown.empty()) << c.name;
    }
    SessionPassword.clear();
    ProgramSettings.Utente = user;
    ProgramSettings.TavoBaseDir2 = scripts;
}

namespace {

// The upload script's actions against servers that answer wrongly or not at all.
struct UploadScriptCase {
    const char* name;
    ScriptedServer::Script script;
    // Runs the action; true when its result and what it left are as they should be.
    std::function<bool(UploadScript&, ServerDialogue&)> run;
    std::vector<std::string> boxes;
    int connections;
};

void RunUploadScriptCases(const std::vector<UploadScriptCase>& cases) {
    std::string user = ProgramSettings.Utente, scripts = ProgramSettings.TavoBaseDir2;
    ProgramSettings.Utente = "ann";
    ProgramSettings.TavoBaseDir2 = "/cgi-bin/cgi-tavo/";
    SessionPassword = "vecchia10";
    for (const UploadScriptCase& c : cases) {
        ScriptedDialogue t(c.script);
        UploadScript script(t.dialogue);
        LastAnswerLine = "stale";
        EXPECT_TRUE(c.run(script, t.dialogue)) << c.name << ": " << LastAnswerLine;
        std::vector<std::string> texts;
        for (const ShownBox& b : t.boxes.shown) texts.push_back(b.text);
        EXPECT_EQ(texts, c.boxes) << c.name;
        EXPECT_EQ(t.server.connections(), c.connections) << c.name;
    }
    SessionPassword.clear();
    ProgramSettings.Utente = user;
    ProgramSettings.TavoBaseDir2 = scripts;
}

} // namespace

TEST(DialogueScripted, AnActionLeftUnansweredFailsWhateverTheLogInAnswered) {
    // The log-in gets a "Y" answer; the action's connection is closed before any answer. The
    // action must not read the log-in's answer as its own.
    ScriptedServer::Script loginOnly{
        {"HTTP/1.0 200 OK\r\nContent-type: text/plain\r\n\r\nY sfida\r\n"}};
    loginOnly.answeredConnections = 1;
    auto noAnswer = [] { return LastAnswerLine == NoAnswerLine; };
    RunUploadScriptCases({
        {"DEL",
         loginOnly,
         [&](UploadScript& s, ServerDialogue&) {
             return !s.DeleteServerFile("/corsi/storia/", "a.kvx") && noAnswer();
         },
         {},
         2},
        {"CHPASS",
         loginOnly,
         [&](UploadScript& s, ServerDialogue&) { return !s.ChangePassword("nuova") && noAnswer(); },
         {},
         2},
    });
}

TEST(DialogueScripted, UploadScriptActionsShowErroreOnWhatTheyCannotRead) {
    const std::string yes = "HTTP/1.0 200 OK\r\n\r\nY\r\n";
    RunUploadScriptCases({
        // No status line: the log-in cannot take a challenge, and DEL cannot check its answer.
        {"answer without status line",
         {{"hello\r\n\r\nY\r\n"}},
         [](UploadScript& s, ServerDialogue& d) {
             return !s.DeleteServerFile("/corsi/storia/", "a.kvx") && d.PassValue == "no init";
         },
         {"Errore!", "Errore!"},
         2},
        {"rights status not a number",
         {{"HTTP/1.0 4x4 ?\r\n\r\n"}},
         [](UploadScript& s, ServerDialogue&) {
             MemoLines memo;
             return s.RequestUserRights(memo) == 0;
         },
         {"Errore!"},
         1},
        // A name that would add a line of its own to the request is never sent.
        {"DEL of a name with a line end",
         {{yes}},
         [](UploadScript& s, ServerDialogue&) {
             return !s.DeleteServerFile("/corsi/storia/", "a.kvx\r\nactn=DEL");
         },
         {"Errore!"},
         1},
        {"PUT under a name with a line end",
         {{yes}},
         [](UploadScript& s, ServerDialogue&) {
             return !s.PutFile("unused.kvx", "/corsi/storia/", "a.kvx\nb");
         },
         {"Errore!"},
         1},
    });
}

TEST(DialogueScripted, ChunkedDownloadsAreDecodedAndKeptOnlyWhole) {
    const std::string head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n";
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        int status;
        const char* file;
        const char* box;
    } cases[] = {
        {"whole, sizes and data in pieces",
         {head + "Content-Length: 2\r\n\r\n4\r", "\nab\0d\r\na;na"s, "me=x\r\n0123456789\r\n0\r\n",
          "Trailer: x\r\n\r\n"},
         200,
         "ab\0d0123456789",
         nullptr},
        {"without its last chunk",
         {head + "\r\n4\r\nabcd\r\n"},
         0,
         "before",
         "Problema nella connessione. Controllare i parametri."},
        {"size that is no number",
         {head + "\r\nzz\r\nabcd\r\n0\r\n\r\n"},
         0,
         "before",
         "Problema nella connessione. Controllare i parametri."},
    };
    for (const Case& c : cases) {
        ScriptedDialogue t({c.pieces});
        auto dest = t.temp / "out.bin";
        std::ofstream(dest) << "before";
        EXPECT_EQ(t.dialogue.DownloadToFile("/x", dest.string()), c.status) << c.name;
        std::string file = c.status == 200 ? std::string(c.file, 14) : std::string(c.file);
        EXPECT_EQ(FileBytes(dest), file) << c.name;
        EXPECT_EQ(t.boxes.lastText(), c.box ? c.box : "") << c.name;
    }
}

TEST(DialogueScripted, TextAnswersInChunksAndCutShort) {
    const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    // The digest of "sfida" + "vecchia10" as letters (see UploadScriptActionsSendTheseBytes).
    const std::string sfidaAnswer = "HMCKIKMAMKDCHCFHOLAFEMDHFICACJIL";
    const char* cut = "Problema nella connessione. Controllare i parametri.";
    // The log-in is answered well; the action as given.
    auto actionAnswers = [](std::string action) {
        ScriptedServer::Script script;
        script.answer = [action](const std::string& request) {
            if (request.find("actn=AUTHINI") != std::string::npos)
                return std::vector<std::string>{"HTTP/1.0 200 OK\r\n\r\nsfida\r\n"};
            return std::vector<std::string>{action};
        };
        return script;
    };
    RunUploadScriptCases({
        {"challenge in chunks",
         {{chunked + "3\r\nsfi\r\n4\r\nda\r\n\r\n0\r\n\r\n"}},
         [&](UploadScript& s, ServerDialogue& d) {
             s.Authenticate();
             return d.PassValue == sfidaAnswer;
         },
         {},
         1},
        {"rights in chunks",
         {{chunked + "A\r\nann /c/ /c\r\n8\r\n/ Storia\r\n0\r\n\r\n"}},
         [](UploadScript& s, ServerDialogue&) {
             MemoLines memo;
             return s.RequestUserRights(memo) == 200 && memo == MemoLines{"ann /c/ /c/ Storia"};
         },
         {},
         1},
        {"rights shorter than declared",
         {{"HTTP/1.0 200 OK\r\nContent-Length: 60\r\n\r\nann /c/ /c/ Storia\r\nmario /cors"}},
         [](UploadScript& s, ServerDialogue&) {
             MemoLines memo;
             return s.RequestUserRights(memo) == 0 && memo.empty();
         },
         {cut},
         1},
        {"DEL answer shorter than declared",
         actionAnswers("HTTP/1.0 200 OK\r\nContent-Length: 20\r\n\r\nY"),
         [](UploadScript& s, ServerDialogue&) {
             return !s.DeleteServerFile("/corsi/storia/", "a.kvx") &&
                    LastAnswerLine == NoAnswerLine;
         },
         {cut},
         2},
        {"DEL answer without its last chunk",
         actionAnswers(chunked + "1\r\nY\r\n"),
         [](UploadScript& s, ServerDialogue&) {
             return !s.DeleteServerFile("/corsi/storia/", "a.kvx") &&
                    LastAnswerLine == NoAnswerLine;
         },
         {cut},
         2},
        {"DEL answered in chunks",
         actionAnswers(chunked + "9\r\nY fatto\r\n\r\n0\r\n\r\n"),
         [](UploadScript& s, ServerDialogue&) {
             return s.DeleteServerFile("/corsi/storia/", "a.kvx") && LastAnswerLine == "Y fatto";
         },
         {},
         2},
    });
}
