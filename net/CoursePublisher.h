// Publishing a hypertext into a course: its entry in the course's lista.html, then the uploads.
#pragma once

#include "net/HttpAnswer.h"

#include <string>

namespace tavo {

class ServerDialogue;

// What publishing, deleting and fetching need of the server.
class PublishServer {
public:
    virtual ~PublishServer() = default;
    // The HTTP status (0 when the exchange failed); the body's lines go to `memo`.
    virtual int FetchServerText(const std::string& path, MemoLines& memo) = 0;
    virtual bool PutFile(const std::string& localPath, const std::string& folder,
                         const std::string& remoteName) = 0;
    virtual bool DeleteServerFile(const std::string& folder, const std::string& name) = 0;
};

// The server dialogue and the upload script behind it.
class DialoguePublishServer : public PublishServer {
public:
    explicit DialoguePublishServer(ServerDialogue& dialogue) : dialogue_(dialogue) {}
    int FetchServerText(const std::string& path, MemoLines& memo) override;
    bool PutFile(const std::string& localPath, const std::string& folder,
                 const std::string& remoteName) override;
    bool DeleteServerFile(const std::string& folder, const std::string& name) override;

private:
    ServerDialogue& dialogue_;
};

struct PublishRequest {
    std::string documentPath; // the saved hypertext file
    std::string title;        // the title in its header
    std::string writeFolder;  // the course's write folder (WriteDir)
    std::string readFolder;   // the course's read folder, ending with "/"
};

// Publishing's own messages, beside those of the server dialogue.
inline constexpr const char* IndexUnreachable =
    "Non riesco a leggere l'indice del corso (lista.html):\rl'ipertesto non \xE8 stato "
    "pubblicato.";
inline constexpr const char* NameNotPublishable =
    "Il nome del file non pu\xF2 essere usato in rete:\rrinominare l'ipertesto e riprovare.";

// Fetches client.ini and the course index (template.htm for a course that has none: a 404),
// asks before replacing an entry of the same name, inserts the entry, writes the index to
// the work folder and uploads the document and then, once it is there, the index. True when
// both uploads succeeded; otherwise the answer that failed is shown (LastAnswerLine).
// Any other failure to read the index stops before anything is sent. The memos receive
// client.ini and the index as they were built, for the dialog's monitors.
bool PublishDocument(PublishServer& server, const PublishRequest& request, MemoLines& clientIni,
                     MemoLines& index);

// Deletes the file `name` in the write folder and then removes its entry from the course
// index and uploads the index there (its result is not looked at). With no entry of that
// name nothing is deleted. False, with the message and the server's answer, when the file
// could not be deleted; the index then stays as it was.
bool DeletePublished(PublishServer& server, MemoLines& index, const std::string& writeFolder,
                     const std::string& name);

// The document's name as published: the file name of the path, lower case, at most 79
// characters. Empty when it could not be one name on the server and in the index.
std::string PublishedName(const std::string& documentPath);

// Writes lines with CR LF through a temporary file beside `path`. False on failure.
bool SaveLines(const MemoLines& lines, const std::string& path);

} // namespace tavo
