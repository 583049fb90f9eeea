// The dialogue form as publishing's server.
#include "net/forms/FormPublishServer.h"

#include "document/ProgramSettings.h"
#include "net/UploadRequests.h"
#include "net/UploadScript.h"
#include "net/forms/TfStoDial.h"

#include <stdexcept>

namespace tavo {

std::function<void(QWidget* parent)> ShowServerOptions;

TfStoDial& DialogueForm() {
    if (!fStoDial) throw std::runtime_error("no server dialogue");
    return *fStoDial;
}

int FormPublishServer::FetchServerText(const std::string& path, MemoLines& memo) {
    return DialogueForm().FetchServerText(RequestPathText(path), memo);
}

bool FormPublishServer::PutFile(const std::string& localPath, const std::string& folder,
                                const std::string& remoteName) {
    return UploadScript(DialogueForm().Dialogue()).PutFile(localPath, folder, remoteName);
}

bool FormPublishServer::DeleteServerFile(const std::string& folder, const std::string& name) {
    return UploadScript(DialogueForm().Dialogue()).DeleteServerFile(folder, name);
}

void UseSettingsServer() {
    DialogueForm().SetServer(ProgramSettings.Server, uint16_t(ProgramSettings.Porta));
}

} // namespace tavo
