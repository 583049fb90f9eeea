// The upload script's five actions over the server dialogue: log-in, PUT, DEL, rights, CHPASS.
#include "net/UploadScript.h"

#include "document/ProgramSettings.h"
#include "net/RightsPassword.h"
#include "net/ServerDialogue.h"

namespace tavo {

UploadRequestFields UploadScript::Fields(const std::string& base) const {
    return {ProgramSettings.TavoBaseDir2, ProgramSettings.Utente.substr(0, MaxSettingUser),
            dialogue_.PassValue, base};
}

std::string UploadScript::ReadChallenge(const MemoLines& memo) {
    if (memo.empty() || !HasHttpVersion(memo[0])) throw ERete();
    if (!IsSuccessStatus(memo[0])) return "no pass";
    return FirstBodyLine(memo);
}

void UploadScript::Authenticate() {
    dialogue_.PassValue = std::string(NoInitPass);
    try {
        dialogue_.MemoTxBuf =
            ComposeTextAction(Fields(std::string(AuthIniBase)), "AUTHINI", AuthIniArgument);
        dialogue_.MemoRxBuf.clear();
        dialogue_.SendRequest(dialogue_.MemoRxBuf, &dialogue_.MemoTxBuf);
        std::string challenge = ReadChallenge(dialogue_.MemoRxBuf);
        dialogue_.PassValue = HashToLetters(challenge + SessionPassword.substr(0, 40));
    } catch (const std::exception&) {
        dialogue_.PassValue = std::string(NoInitPass);
        dialogue_.ShowDialogueInfo("Errore!");
    }
}

bool UploadScript::YesAnswer() {
    if (dialogue_.MemoRxBuf.empty()) {
        LastAnswerLine = NoAnswerLine;
        return false;
    }
    return dialogue_.CheckYesAnswer(dialogue_.MemoRxBuf);
}

bool UploadScript::TextAction(const std::string& base, const char* action,
                              const std::string& argument) {
    LastAnswerLine.clear(); // what an earlier action answered is never this one's answer
    try {
        dialogue_.MemoTxBuf = ComposeTextAction(Fields(base), action, argument);
        dialogue_.MemoRxBuf.clear();
        dialogue_.SendRequest(dialogue_.MemoRxBuf, &dialogue_.MemoTxBuf);
        return YesAnswer();
    } catch (const std::exception&) {
        dialogue_.ShowDialogueInfo("Errore!");
        return false;
    }
}

bool UploadScript::PutFile(const std::string& localPath, const std::string& folder,
                           const std::string& remoteName) {
    LastAnswerLine.clear();
    Authenticate();
    try {
        ComposePutHead(Fields(folder), remoteName, 0); // refuses what would split the request
    } catch (const EUnsafeRequestText&) {
        dialogue_.ShowDialogueInfo("Errore!");
        return false;
    }
    dialogue_.MemoRxBuf.clear();
    UploadOutcome outcome = dialogue_.UploadFile(localPath, [&](std::int64_t size) {
        dialogue_.MemoTxBuf = ComposePutHead(Fields(folder), remoteName, size);
    });
    if (outcome == UploadOutcome::Stopped || outcome == UploadOutcome::ReadError) {
        LastAnswerLine = outcome == UploadOutcome::Stopped ? "" : NoAnswerLine;
        return false;
    }
    return YesAnswer();
}

bool UploadScript::DeleteServerFile(const std::string& folder, const std::string& name) {
    Authenticate();
    return TextAction(folder, "DEL", name);
}

bool UploadScript::ChangePassword(const std::string& newPassword) {
    Authenticate();
    std::string value =
        EncipherNewPassword(newPassword.substr(0, 16), SessionPassword.substr(0, 40));
    return TextAction(std::string(DummyBase), "CHPASS", value);
}

int UploadScript::RequestUserRights(MemoLines& memo) {
    dialogue_.PassValue = RightsRequestPassword();
    try {
        dialogue_.MemoTxBuf =
            ComposeTextAction(Fields(std::string(DummyBase)), "GETMYRIGHTS", RightsArgument);
        memo.clear();
        dialogue_.SendRequest(memo, &dialogue_.MemoTxBuf);
        return StripAnswerHeader(memo);
    } catch (const std::exception&) {
        dialogue_.ShowDialogueInfo("Errore!");
        return 0;
    }
}

} // namespace tavo
