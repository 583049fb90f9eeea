// The web page loader's transfers through the server dialogue's GET into a file.
#pragma once

#include "convert/UrlResolve.h"

namespace tavo {

class ServerDialogue;

class DialogueFetcher : public ResourceFetcher {
public:
    explicit DialogueFetcher(ServerDialogue& dialogue) : dialogue_(dialogue) {}
    int Get(const std::string& host, uint16_t port, std::string_view path,
            const std::string& localFile, bool anyAnswer) override;

private:
    ServerDialogue& dialogue_;
};

} // namespace tavo
