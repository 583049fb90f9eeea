// The test upload script on its own, driven with the requests the editor composes.
#include "net/UploadRequests.h"

#include "CgiScript.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tavo {
namespace {

namespace fs = std::filesystem;
using test::CgiAnswer;
using test::CgiScript;

UploadRequestFields Fields(std::string user, std::string pass, std::string base) {
    return {"/cgi-bin/cgi-tavo/", std::move(user), std::move(pass), std::move(base)};
}

// AUTHINI, then the answer to its challenge for `password`.
std::string LogIn(const CgiScript& script, const std::string& user, const std::string& password) {
    CgiAnswer challenge = script.Post(
        RequestText(ComposeTextAction(Fields(user, "no init", "xxxx"), "AUTHINI", "dummy")));
    EXPECT_EQ(challenge.status, "200 OK");
    EXPECT_FALSE(challenge.firstLine().empty());
    return HashToLetters(challenge.firstLine() + password);
}

CgiAnswer Put(const CgiScript& script, const std::string& user, const std::string& pass,
              const std::string& folder, const std::string& name, const std::string& data) {
    return script.Post(
        RequestText(ComposePutHead(Fields(user, pass, folder), name, std::int64_t(data.size()))) +
        data);
}

CgiAnswer Action(const CgiScript& script, const std::string& user, const std::string& pass,
                 const std::string& base, const std::string& action, const std::string& arg) {
    return script.Post(RequestText(ComposeTextAction(Fields(user, pass, base), action, arg)));
}

TEST(UploadScript, ItsOwnDesReproducesTheKnownAnswers) {
    CgiScript script;
    std::string command = script.script().string() + " --self-test";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(UploadScript, PutNeedsTheAnswerToAFreshChallenge) {
    CgiScript script;
    std::string data("KVX\0\x01\xFF data", 12);
    std::string answer = LogIn(script, "ann", "segreto");
    CgiAnswer put = Put(script, "ann", answer, "/corsi/storia/", "nuovo.kvx", data);
    EXPECT_EQ(put.status, "200 OK");
    EXPECT_EQ(put.firstLine().substr(0, 1), "Y");
    EXPECT_EQ(script.ReadFile(script.www() / "corsi/storia/nuovo.kvx"), data);

    // A challenge answers once; a wrong password never.
    EXPECT_EQ(Put(script, "ann", answer, "/corsi/storia/", "again.kvx", data).firstLine()[0], 'N');
    std::string wrong = LogIn(script, "ann", "sbagliata");
    EXPECT_EQ(Put(script, "ann", wrong, "/corsi/storia/", "again.kvx", data).firstLine()[0], 'N');
    EXPECT_FALSE(fs::exists(script.www() / "corsi/storia/again.kvx"));

    // A course folder that does not exist yet is made on the first upload.
    answer = LogIn(script, "ann", "segreto");
    EXPECT_EQ(Put(script, "ann", answer, "/corsi/fisica/", "lista.html", "x").firstLine()[0], 'Y');
    EXPECT_TRUE(fs::exists(script.www() / "corsi/fisica/lista.html"));
}

TEST(UploadScript, FilesGoIntoTheUsersWriteFolderAndNowhereElse) {
    CgiScript script;
    struct Case {
        const char* folder;
        const char* name;
    };
    const Case refused[] = {
        {"/corsi/anna/", "x.kvx"}, // anna's folder: "ann" is not "anna"
        {"/corsi/", "x.kvx"},      // not a write folder at all
        {"/corsi/storia/", "../x.kvx"}, {"/corsi/storia/", "sub/x.kvx"},
        {"/corsi/storia/", ".."},       {"/corsi/storia/", ""},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(std::string(c.folder) + c.name);
        std::string answer = LogIn(script, "ann", "segreto");
        CgiAnswer put = Put(script, "ann", answer, c.folder, c.name, "data");
        EXPECT_EQ(put.firstLine().substr(0, 1), "N");
    }
    EXPECT_FALSE(fs::exists(script.www() / "corsi/anna"));
    EXPECT_FALSE(fs::exists(script.www() / "corsi/x.kvx"));
    EXPECT_FALSE(fs::exists(script.www() / "corsi/storia/sub"));

    // anna herself may write there.
    std::string answer = LogIn(script, "anna", "altrapass");
    EXPECT_EQ(Put(script, "anna", answer, "/corsi/anna/", "x.kvx", "data").firstLine()[0], 'Y');
}

TEST(UploadScript, DeleteRemovesOneFileOfTheWriteFolder) {
    CgiScript script;
    std::string answer = LogIn(script, "ann", "segreto");
    CgiAnswer del = Action(script, "ann", answer, "/corsi/storia/", "DEL", "lista.html");
    EXPECT_EQ(del.firstLine()[0], 'Y');
    EXPECT_FALSE(fs::exists(script.www() / "corsi/storia/lista.html"));

    answer = LogIn(script, "ann", "segreto");
    EXPECT_EQ(Action(script, "ann", answer, "/corsi/storia/", "DEL", "lista.html").firstLine()[0],
              'N');
    EXPECT_EQ(Action(script, "ann", "no init", "/corsi/storia/", "DEL", "x").firstLine()[0], 'N');
}

TEST(UploadScript, RightsNeedTheRightsPasswordAndListEveryLine) {
    CgiScript script;
    CgiAnswer rights = Action(script, "ann", "zorb!", "dummy", "GETMYRIGHTS", "DUMMY");
    EXPECT_EQ(rights.status, "200 OK");
    ASSERT_EQ(rights.lines.size(), 3u);
    EXPECT_EQ(rights.lines[0], "ann   /corsi/storia/   /corsi/storia/   Storia moderna");
    EXPECT_EQ(rights.lines[2].substr(0, 5), "anna ");

    EXPECT_EQ(Action(script, "ann", "zorb", "dummy", "GETMYRIGHTS", "DUMMY").status,
              "403 Forbidden");
}

TEST(UploadScript, PasswordChangeIsDecipheredAndStored) {
    CgiScript script;
    std::string answer = LogIn(script, "ann", "segreto");
    CgiAnswer change =
        Action(script, "ann", answer, "dummy", "CHPASS", EncipherNewPassword("nuova1", "segreto"));
    EXPECT_EQ(change.firstLine()[0], 'Y') << change.firstLine();

    answer = LogIn(script, "ann", "segreto");
    EXPECT_EQ(Action(script, "ann", answer, "/corsi/storia/", "DEL", "lista.html").firstLine()[0],
              'N');
    answer = LogIn(script, "ann", "nuova1");
    EXPECT_EQ(Action(script, "ann", answer, "/corsi/storia/", "DEL", "lista.html").firstLine()[0],
              'Y');
    // Enciphered under another key, the new password is not taken.
    answer = LogIn(script, "ann", "nuova1");
    EXPECT_EQ(
        Action(script, "ann", answer, "dummy", "CHPASS", EncipherNewPassword("nuova2", "segreto"))
            .firstLine()[0],
        'N');
}

TEST(UploadScript, MalformedRequestsAreRefused) {
    CgiScript script;
    EXPECT_EQ(script.Run("", {"REQUEST_METHOD=GET"}).status, "405 Method Not Allowed");
    EXPECT_EQ(script.Run("user=ann\r\n", {"REQUEST_METHOD=POST", "CONTENT_LENGTH=50"}).status,
              "400 Bad Request");
    // A PUT whose size line does not match the data that follows.
    std::string answer = LogIn(script, "ann", "segreto");
    std::string request =
        RequestText(ComposePutHead(Fields("ann", answer, "/corsi/storia/"), "x.kvx", 10)) + "abc";
    EXPECT_EQ(script
                  .Run(request.substr(request.find("\r\n\r\n") + 4),
                       {"REQUEST_METHOD=POST",
                        "CONTENT_LENGTH=" +
                            std::to_string(request.size() - request.find("\r\n\r\n") - 4)})
                  .status,
              "400 Bad Request");
    EXPECT_FALSE(fs::exists(script.www() / "corsi/storia/x.kvx"));
}

} // namespace
} // namespace tavo
