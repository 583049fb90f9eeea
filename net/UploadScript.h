// The upload script's five actions over the server dialogue: log-in, PUT, DEL, rights, CHPASS.
#pragma once

#include "net/HttpAnswer.h"
#include "net/UploadRequests.h"

#include <string>

namespace tavo {

class ServerDialogue;

// LastAnswerLine after an action to which no answer came at all.
inline constexpr const char* NoAnswerLine = "Nessuna risposta dal server.";

class UploadScript {
public:
    explicit UploadScript(ServerDialogue& dialogue) : dialogue_(dialogue) {}

    // Sets the dialogue's PassValue to the answer to a fresh challenge for SessionPassword;
    // "no init" when that fails ("Errore!" is shown).
    void Authenticate();
    // Logs in, then uploads the local file into `folder` as `remoteName`.
    bool PutFile(const std::string& localPath, const std::string& folder,
                 const std::string& remoteName);
    // Logs in, then deletes `name` in `folder`.
    bool DeleteServerFile(const std::string& folder, const std::string& name);
    // The rights lines into `memo`: 200 with only the body left, 0 without an HTTP answer,
    // otherwise the status.
    int RequestUserRights(MemoLines& memo);
    // Logs in with SessionPassword, then sends the new password (at most 16 characters).
    bool ChangePassword(const std::string& newPassword);

    // The challenge of an AUTHINI answer: "no pass" for a status other than 2xx.
    // Throws ERete when the answer is not HTTP.
    static std::string ReadChallenge(const MemoLines& memo);

private:
    UploadRequestFields Fields(const std::string& base) const;
    // The yes/no of the answer in MemoRxBuf; false, with NoAnswerLine, when none came.
    bool YesAnswer();
    // A text action sent with MemoRxBuf emptied first, so an exchange that fails before
    // answering is never judged by the answer of the one before.
    bool TextAction(const std::string& base, const char* action, const std::string& argument);

    ServerDialogue& dialogue_;
};

} // namespace tavo
