// Publishing, deleting and changing the password against lighttpd running the test upload script.
#include "net/CourseIndex.h"
#include "net/CoursePublisher.h"
#include "net/ServerDialogue.h"
#include "net/UploadScript.h"
#include "net/UserRights.h"

#include "document/ProgramSettings.h"

#include "FakeDialogueWindow.h"
#include "LighttpdServer.h"
#include "Loopback.h"
#include "ManualReactor.h"
#include "ScriptedMessageSink.h"
#include "ScriptedUploadScript.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>

namespace tavo {
namespace {

using namespace tavo::test;
namespace fs = std::filesystem;

// Publishes, replaces and deletes course documents and changes a password, then looks at what the
// server really holds. The tests built on this fixture each start a lighttpd with fresh files and
// reach its upload script through ServerDialogue, as the program would. Later tests swap in a
// table kept in memory, which records the order of the calls, and a script that fails one chosen
// action. ProgramSettings, SessionPassword and LastAnswerLine are globals that the calls read or
// set, so they must be right before each call. In the recorded calls the document goes up before
// the index that names it.
class Publishing : public ::testing::Test {
protected:
    Publishing()
        : server(std::make_unique<LighttpdServer>(LighttpdServer::FreshFiles())), window(reactor),
          dialogue(reactor, window), files(dialogue), script(dialogue) {
        dialogue.DialogueHost = "127.0.0.1";
        dialogue.DialoguePort = server->port();
        dialogue.WorkFolder = temp.path().string();
        ProgramSettings.LavoroPath = temp.path().string() + "/";
        ProgramSettings.Utente = "ann";
        ProgramSettings.TavoBaseDir = "/tavo/";
        ProgramSettings.TavoBaseDir2 = "/cgi-bin/cgi-tavo/";
        // The password the test script accepts at the start; the tests that expect a refusal
        // replace it, or change it on the server.
        SessionPassword = "segreto";
        document = (temp / "Rivolta.KVX").string();
        // The length is given because the text holds a NUL, which would otherwise end it after
        // ZERB: 4 + 1 + 14 = 19. The stream closes with this statement, so the file is complete
        // before it is published.
        std::ofstream(document, std::ios::binary) << std::string("ZERB\0document bytes", 19);
    }
    ~Publishing() override { SessionPassword.clear(); }

    bool Publish(const std::string& course, const std::string& title) {
        // The course is passed as both the folder written to and the folder the index is read
        // from. clientIni and index are members, so a second Publish in one test starts from what
        // the first left in them.
        return PublishDocument(files, {document, title, course, course}, clientIni, index);
    }
    std::string Served(const std::string& path) const {
        // The path must not start with a slash: joining an absolute path would drop the document
        // root. ServedIndex cuts the slash off its course for the same reason.
        return FileBytes(server->documentRoot() / path);
    }
    IndexLines ServedIndex(const std::string& course) const {
        IndexLines lines;
        std::ifstream in(server->documentRoot() / course.substr(1) / "lista.html",
                         std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            // getline stops at LF and leaves the CR of a CR LF pair, which must go before lines
            // are compared. A file that is not there gives an empty list.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

    ScriptedMessageSink boxes;
    TempDir temp;
    // Held by pointer so that a test can shut the server down halfway and see that it is gone.
    std::unique_ptr<LighttpdServer> server;
    ManualReactor reactor;
    FakeDialogueWindow window;
    // The dialogue is handed the reactor and the window, and files and script are handed the
    // dialogue, so the order of these members must stay: what is used is built earlier and
    // destroyed later.
    ServerDialogue dialogue;
    DialoguePublishServer files;
    UploadScript script;
    std::string document;
    MemoLines clientIni, index;
};

TEST_F(Publishing, RightsListTheUsersCourses) {
    MemoLines memo;
    ASSERT_EQ(script.RequestUserRights(memo), 200);
    std::vector<CourseRight> rights = ParseUserRights(memo, "ann");
    ASSERT_EQ(rights.size(), 2u);
    EXPECT_EQ(rights[0].writeFolder, "/corsi/storia/");
    EXPECT_EQ(rights[0].readFolder, "/corsi/storia/");
    // The blanks in front of the description are kept as the script sent them.
    EXPECT_EQ(rights[0].description, "   Storia moderna");
    EXPECT_EQ(rights[1].writeFolder, "/corsi/fisica/");
    EXPECT_EQ(dialogue.MemoTxBuf[6], "base=dummy");
    // The request for the rights does not carry the SessionPassword that the fixture set.
    EXPECT_EQ(dialogue.MemoTxBuf[5], "pass=zorb!");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Publishing, IntoAnEmptyCourseTheIndexComesFromTheTemplate) {
    ASSERT_TRUE(Publish("/corsi/fisica/", "Rivolte & rivoluzioni"));
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText();
    // The document was Rivolta.KVX on disk: the name is put in lower case for the server, while
    // the bytes, NUL included, stay as they were.
    EXPECT_EQ(Served("corsi/fisica/rivolta.kvx"), FileBytes(document));
    IndexLines served = ServedIndex("/corsi/fisica/");
    // The new entry takes three lines, namely the mark with the file name, the link, and the
    // title, and goes in just before the line that closes the list. The & of the title is written
    // as &amp; because the index is HTML.
    EXPECT_EQ(served, (IndexLines{"<HTML><HEAD><TITLE>Ipertesti del corso</TITLE></HEAD>", "<BODY>",
                                  "<H1>Ipertesti disponibili</H1>", "<UL>", "<!=rivolta.kvx>",
                                  "<LI><A HREF=\"/corsi/fisica/rivolta.kvx\">",
                                  "Rivolte &amp; rivoluzioni</A>", "<!/ fine della lista>", "</UL>",
                                  "</BODY></HTML>"}));
}

TEST_F(Publishing, IntoACourseWithEntriesAndAgainReplacingTheEntry) {
    IndexLines before = ServedIndex("/corsi/storia/");
    ASSERT_TRUE(Publish("/corsi/storia/", "Prima edizione"));
    IndexLines after = ServedIndex("/corsi/storia/");
    EXPECT_EQ(EntryNames(after),
              (std::vector<std::string>{"programma.kvx", "rivoluzione.kvx", "rivolta.kvx"}));
    // One entry is three lines. With the title at 12 and the closing line at 13, the new entry is
    // the last in the list.
    EXPECT_EQ(after.size(), before.size() + 3);
    EXPECT_EQ(after[12], "Prima edizione</A>");
    EXPECT_EQ(after[13], "<!/ fine della lista>");

    // Again: asked, answered No: nothing changes.
    boxes.answer(IDNO);
    EXPECT_FALSE(Publish("/corsi/storia/", "Seconda edizione"));
    EXPECT_EQ(boxes.lastText(),
              "E' gi\xE0 presente un ipertesto con lo stesso nome\r\nvuoi sostituirlo?");
    EXPECT_EQ(ServedIndex("/corsi/storia/"), after);

    boxes.answer(IDYES);
    ASSERT_TRUE(Publish("/corsi/storia/", "Seconda edizione"));
    IndexLines replaced = ServedIndex("/corsi/storia/");
    // The same size and the same position for the title show that the old entry was replaced where
    // it stood, not removed and added again.
    EXPECT_EQ(replaced.size(), after.size());
    EXPECT_EQ(replaced[12], "Seconda edizione</A>");
    EXPECT_EQ(EntryNames(replaced), EntryNames(after));
}

TEST_F(Publishing, DeleteRemovesTheEntryAndTheFile) {
    ASSERT_TRUE(Publish("/corsi/storia/", "Da cancellare"));
    // DeletePublished works on the index it is given, so the current one is fetched first; the
    // copy left from Publish is not relied on.
    ASSERT_EQ(files.FetchServerText("/corsi/storia/lista.html", index), 200);
    EXPECT_TRUE(DeletePublished(files, index, "/corsi/storia/", "rivolta.kvx"));
    EXPECT_FALSE(fs::exists(server->documentRoot() / "corsi/storia/rivolta.kvx"));
    EXPECT_EQ(EntryNames(ServedIndex("/corsi/storia/")),
              (std::vector<std::string>{"programma.kvx", "rivoluzione.kvx"}));

    // A file that is not there: the script says no, and the user is told.
    index.push_back("<!=rivolta.kvx>");
    EXPECT_FALSE(DeletePublished(files, index, "/corsi/storia/", "rivolta.kvx"));
    // Only the fixed start of the message is compared, 36 characters, because the script's own
    // answer follows it.
    EXPECT_EQ(boxes.lastText().substr(0, 36), "Per qualche motivo non sono riuscito");
}

TEST_F(Publishing, PasswordChangeThenLogInWithTheNewPassword) {
    ASSERT_TRUE(script.ChangePassword("nuova1")) << LastAnswerLine;
    // nuova1 has 6 characters, but the last line sent has 32, as many as a 16-byte digest written
    // with two characters a byte.
    EXPECT_EQ(dialogue.MemoTxBuf.back().size(), 32u);
    EXPECT_FALSE(Publish("/corsi/storia/", "Con la vecchia")); // SessionPassword is still the old
    // ChangePassword changes the password on the server and leaves SessionPassword alone, so the
    // caller has to set it before the next upload.
    SessionPassword = "nuova1";
    EXPECT_TRUE(Publish("/corsi/storia/", "Con la nuova"));
}

TEST_F(Publishing, AWrongPasswordPublishesNothing) {
    SessionPassword = "sbagliata";
    IndexLines before = ServedIndex("/corsi/storia/");
    EXPECT_FALSE(Publish("/corsi/storia/", "Titolo"));
    // The script's refusals start with N and a blank, and the user is shown that line unchanged.
    EXPECT_EQ(LastAnswerLine.substr(0, 2), "N ");
    EXPECT_EQ(boxes.lastText(), LastAnswerLine);
    EXPECT_EQ(ServedIndex("/corsi/storia/"), before);
    EXPECT_FALSE(fs::exists(server->documentRoot() / "corsi/storia/rivolta.kvx"));
}

// The server goes away after the index went up: the document's upload gets no answer.
class VanishingServer : public PublishServer {
public:
    // Takes the fixture's owning pointer by reference, so that it can destroy the server the other
    // calls depend on.
    VanishingServer(PublishServer& real, std::unique_ptr<LighttpdServer>& server)
        : real_(real), server_(server) {}
    int FetchServerText(const std::string& path, MemoLines& memo) override {
        return real_.FetchServerText(path, memo);
    }
    bool PutFile(const std::string& local, const std::string& folder,
                 const std::string& remote) override {
        bool ok = real_.PutFile(local, folder, remote);
        // The first upload is complete and its result kept before the server goes; the next
        // request finds nobody at the port.
        server_.reset();
        return ok;
    }
    bool DeleteServerFile(const std::string& folder, const std::string& name) override {
        return real_.DeleteServerFile(folder, name);
    }

private:
    PublishServer& real_;
    std::unique_ptr<LighttpdServer>& server_;
};

TEST_F(Publishing, TheServerGoingAwayBetweenTheUploadsIsAFailure) {
    VanishingServer vanishing(files, server);
    EXPECT_FALSE(PublishDocument(
        vanishing, {document, "Titolo", "/corsi/storia/", "/corsi/storia/"}, clientIni, index));
    EXPECT_EQ(server, nullptr);
    // The first upload was answered, so this also shows that its good answer does not linger in
    // LastAnswerLine when the second gets none.
    EXPECT_EQ(LastAnswerLine, NoAnswerLine);
    EXPECT_EQ(boxes.lastText(), NoAnswerLine);
}

// The document would go to one folder while the index is read from another, which refuses. A 404
// means that there is no index yet and a new one may be made; after a 403 one may exist, and going
// on could replace it with a list of a single entry.
TEST_F(Publishing, AnIndexThatCannotBeReadStopsBeforeAnythingIsSent) {
    // /cgi-bin/ serves only scripts: lista.html there is refused with 403, not missing.
    EXPECT_FALSE(PublishDocument(files, {document, "Titolo", "/corsi/storia/", "/cgi-bin/"},
                                 clientIni, index));
    EXPECT_EQ(boxes.lastText(), IndexUnreachable);
    EXPECT_FALSE(fs::exists(server->documentRoot() / "corsi/storia/rivolta.kvx"));
    // The stop comes so early that no index has been written to the work folder either.
    EXPECT_FALSE(fs::exists(temp / "lista.html"));
}

// A server answering from a table, keeping what is put and every call.
class TableServer : public PublishServer {
public:
    std::map<std::string, std::pair<int, MemoLines>> answers; // absent: 404
    std::vector<std::string> calls;
    std::map<std::string, std::string> put; // remote name: bytes

    int FetchServerText(const std::string& path, MemoLines& memo) override {
        calls.push_back("GET " + path);
        auto found = answers.find(path);
        // A 404 still fills the memo, as a real server would with its error page, so a caller that
        // ignores the status would take this text for an index.
        memo = found == answers.end() ? MemoLines{"not found"} : found->second.second;
        return found == answers.end() ? 404 : found->second.first;
    }
    bool PutFile(const std::string& local, const std::string& folder,
                 const std::string& remote) override {
        calls.push_back("PUT " + folder + remote);
        // The bytes are read during the call, so they are kept even if the local file changes
        // later. The key leaves out the folder: a second put under the same name replaces the
        // first.
        put[remote] = FileBytes(local);
        return true;
    }
    bool DeleteServerFile(const std::string& folder, const std::string& name) override {
        calls.push_back("DEL " + folder + name);
        return true;
    }
};

TEST(PublishDocument, RefusedNamesAndAMissingTemplate) {
    // The three pieces that surround the address and the title in an entry: the first goes before
    // the address, the second after it, and the third after the title.
    const MemoLines clientIni{"<LI><A HREF=\"", "\">", "</A>"};
    struct Case {
        const char* name;
        const char* document;
        int templateStatus;
        bool published;
        const char* box;
        // Empty for the refused names: they are turned down before anything is fetched, not just
        // before the upload.
        std::vector<std::string> calls;
        const char* index; // the lista.html put, when one is
    } cases[] = {
        {"markup in the name", "Un<titolo>.kvx", 200, false, NameNotPublishable, {}, nullptr},
        {"control character in the name",
         "tab\there.kvx",
         200,
         false,
         NameNotPublishable,
         {},
         nullptr},
        // No index and no template either: the index is the entry alone, never an error page.
        {"template unreachable",
         "Rivolta.kvx",
         500,
         true,
         "File di template non raggiungibile.",
         {"GET /tavo/client.ini", "GET /corsi/storia/lista.html", "GET /tavo/template.htm",
          "PUT /corsi/storia/rivolta.kvx", "PUT /corsi/storia/lista.html"},
         "<!=rivolta.kvx>\r\n<LI><A HREF=\"/corsi/storia/rivolta.kvx\">\r\nLa rivolta</A>\r\n"},
    };
    ProgramSettings.TavoBaseDir = "/tavo/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessageSink boxes;
        TempDir temp;
        ProgramSettings.LavoroPath = temp.path().string() + "/";
        std::string document = (temp / c.document).string();
        std::ofstream(document, std::ios::binary) << "document bytes";
        TableServer server;
        server.answers["/tavo/client.ini"] = {200, clientIni};
        // lista.html has no row in the table, so it gives 404 and the template is asked for. When
        // that fails with 500, its text must not get into the new index.
        server.answers["/tavo/template.htm"] = {c.templateStatus, {"error page"}};
        MemoLines gotIni, index;
        EXPECT_EQ(PublishDocument(server,
                                  {document, "La rivolta", "/corsi/storia/", "/corsi/storia/"},
                                  gotIni, index),
                  c.published);
        EXPECT_EQ(boxes.lastText(), c.box);
        // The whole list is compared, so the order counts too: the document goes before the index,
        // which therefore does not name a file that has yet to arrive.
        EXPECT_EQ(server.calls, c.calls);
        if (c.index) {
            EXPECT_EQ(server.put["lista.html"], c.index);
        }
    }
}

// The server dialogue against an upload script that fails one action (UploadScriptFailing).
struct MisbehavingScript {
    // The failing action is known by a piece of the request text, and failure is the raw answer
    // sent for it.
    explicit MisbehavingScript(std::string action, std::string failure)
        : server(UploadScriptFailing(std::move(action), std::move(failure))), window(reactor),
          dialogue(reactor, window), files(dialogue) {
        dialogue.DialogueHost = "127.0.0.1";
        dialogue.DialoguePort = server.port();
        dialogue.WorkFolder = temp.path().string();
        ProgramSettings.LavoroPath = temp.path().string() + "/";
        ProgramSettings.Utente = "ann";
        ProgramSettings.TavoBaseDir = "/tavo/";
        ProgramSettings.TavoBaseDir2 = "/cgi-bin/cgi-tavo/";
    }
    // Looks through the requests the server recorded, which shows whether the index was sent
    // whatever the calls returned.
    bool IndexSent() const { return IndexSentIn(server.requests()); }

    ScriptedServer server;
    ScriptedMessageSink boxes;
    ManualReactor reactor;
    FakeDialogueWindow window;
    ServerDialogue dialogue;
    DialoguePublishServer files;
    TempDir temp;
};

TEST(MisbehavingUploadScript, AFailedActionShowsItsOwnAnswerAndTheIndexStaysAsItWas) {
    // The box text breaks its lines with a bare CR. The two at the end leave an empty line before
    // the server's answer, which each delete row adds.
    const std::string deleteFailure = "Per qualche motivo non sono riuscito\ra cancellare "
                                      "fisicamente il file.\rControlla la password.\r\r";
    struct Case {
        const char* name;
        const char* action; // the request the script fails
        std::string answer;
        bool publish; // else delete
        // What the user sees of the answer: the status line and the body line for the 500, the
        // status line without its Location for the redirection, and a note that it is not HTTP
        // before the junk line.
        std::string box;
    } cases[] = {
        {"document refused with 500", "actn=PUT\r\nrivolta.kvx\r\n",
         "HTTP/1.0 500 Internal Server Error\r\n\r\nN disco pieno\r\n", true,
         "HTTP/1.0 500 Internal Server Error\rN disco pieno"},
        {"delete answered by a redirection", "actn=DEL",
         "HTTP/1.1 302 Found\r\nLocation: /altrove/\r\n\r\n", false,
         deleteFailure + "HTTP/1.1 302 Found"},
        {"delete answered by junk", "actn=DEL", "<html>errore</html>\r\n", false,
         deleteFailure + "La risposta non \xE8 HTTP 1.0\r<html>errore</html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MisbehavingScript t(c.action, c.answer);
        // Set here and cleared at the end of the round, since MisbehavingScript leaves this global
        // alone.
        SessionPassword = "segreto";
        std::string document = (t.temp / "Rivolta.kvx").string();
        std::ofstream(document, std::ios::binary) << "document bytes";
        MemoLines clientIni, index;
        if (c.publish) {
            EXPECT_FALSE(PublishDocument(t.files,
                                         {document, "Titolo", "/corsi/storia/", "/corsi/storia/"},
                                         clientIni, index));
        } else {
            // The index is written by hand, so the delete needs no fetch first and its request is
            // the one that fails.
            index = {"<UL>", "<!=rivolta.kvx>", "<LI>", "Rivolta</A>", "<!/ fine>"};
            EXPECT_FALSE(DeletePublished(t.files, index, "/corsi/storia/", "rivolta.kvx"));
            // After a failed delete the entry must still be in the memo, or the list would no
            // longer mention a file that is still on the server.
            EXPECT_EQ(EntryNames(index), std::vector<std::string>{"rivolta.kvx"});
        }
        EXPECT_EQ(t.boxes.lastText(), c.box);
        EXPECT_FALSE(t.IndexSent());
        SessionPassword.clear();
    }
}

} // namespace
} // namespace tavo
