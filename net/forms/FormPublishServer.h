// Publishing's server behind the one dialogue form, and the hook to the program options.
#pragma once

#include "net/CoursePublisher.h"

#include <functional>
#include <string>

class QWidget;

namespace tavo {

class TfStoDial;

// The one dialogue form; throws std::runtime_error when the program has none.
TfStoDial& DialogueForm();

// Publishing's server: the dialogue form, its work folder and the upload script.
class FormPublishServer : public PublishServer {
public:
    int FetchServerText(const std::string& path, MemoLines& memo) override;
    bool PutFile(const std::string& localPath, const std::string& folder,
                 const std::string& remoteName) override;
    bool DeleteServerFile(const std::string& folder, const std::string& name) override;
};

// Set by the main window: the program options on their server page. Without it the
// "Configura" buttons only read the rights again.
extern std::function<void(QWidget* parent)> ShowServerOptions;

// Sets the dialogue form's server from the settings Server and Porta.
void UseSettingsServer();

} // namespace tavo
