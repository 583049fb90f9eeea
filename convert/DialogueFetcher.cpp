// The server dialogue as the web page loader's fetcher.
#include "convert/DialogueFetcher.h"

#include "net/ServerDialogue.h"

namespace tavo {

int DialogueFetcher::Get(const std::string& host, uint16_t port, std::string_view path,
                         const std::string& localFile, bool anyAnswer) {
    dialogue_.DialogueHost = host;
    dialogue_.DialoguePort = port;
    return dialogue_.DownloadToFile(path, localFile,
                                    anyAnswer ? KeepAnswer::Any : KeepAnswer::Success);
}

} // namespace tavo
