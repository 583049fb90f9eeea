// Publishing a hypertext into a course: its entry in the course's lista.html, then the uploads.
#include "net/CoursePublisher.h"

#include "document/Messages.h"
#include "document/ProgramSettings.h"
#include "net/CourseIndex.h"
#include "net/ServerDialogue.h"
#include "net/UploadRequests.h"
#include "net/UploadScript.h"
#include "platform/core/Paths.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace tavo {

int DialoguePublishServer::FetchServerText(const std::string& path, MemoLines& memo) {
    return dialogue_.FetchServerText(RequestPathText(path), memo);
}

bool DialoguePublishServer::PutFile(const std::string& localPath, const std::string& folder,
                                    const std::string& remoteName) {
    return UploadScript(dialogue_).PutFile(localPath, folder, remoteName);
}

bool DialoguePublishServer::DeleteServerFile(const std::string& folder, const std::string& name) {
    return UploadScript(dialogue_).DeleteServerFile(folder, name);
}

std::string PublishedName(const std::string& documentPath) {
    std::string name = LowerAscii(FileNamePart(documentPath)).substr(0, 79);
    bool plain = SafeFileName(name) == name && std::none_of(name.begin(), name.end(), [](char c) {
                     return uint8_t(c) < 32 || c == '>' || c == '<';
                 });
    return plain ? name : std::string();
}

bool SaveLines(const MemoLines& lines, const std::string& path) {
    std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = true;
    for (const std::string& line : lines)
        ok = ok && std::fwrite(line.data(), 1, line.size(), f) == line.size() &&
             std::fwrite("\r\n", 1, 2, f) == 2;
    ok = (std::fclose(f) == 0) && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool DeletePublished(PublishServer& server, MemoLines& index, const std::string& writeFolder,
                     const std::string& name) {
    auto at = FindEntry(index, LowerAscii(EntryMarker(name.substr(0, 79))));
    if (!at) return true;
    // The file goes first: an index without the entry goes up only once the file is gone, so
    // the course never stops listing a hypertext that is still there.
    if (!server.DeleteServerFile(writeFolder, name.substr(0, 79))) {
        std::string message = "Per qualche motivo non sono riuscito\ra cancellare fisicamente il "
                              "file.\rControlla la password.";
        if (!LastAnswerLine.empty()) message += "\r\r" + LastAnswerLine;
        ShowInfo(message);
        return false;
    }
    DeleteEntry(index, *at);
    std::string local = JoinPath(ProgramSettings.LavoroPath, "tmp.tmp");
    if (SaveLines(index, local)) server.PutFile(local, writeFolder, "lista.html");
    return true;
}

bool PublishDocument(PublishServer& server, const PublishRequest& request, MemoLines& clientIni,
                     MemoLines& index) {
    std::string name = PublishedName(request.documentPath);
    if (name.empty()) {
        ShowInfo(NameNotPublishable);
        return false;
    }
    const std::string& base = ProgramSettings.TavoBaseDir;
    if (server.FetchServerText(base + "client.ini", clientIni) != 200) return false;
    IndexLines entry = EntryLines(name, request.writeFolder, request.title, clientIni);

    int status = server.FetchServerText(request.readFolder + "lista.html", index);
    if (status == 200) {
        if (auto at = FindEntry(index, entry[0])) {
            if (AskYesNo(
                    "E' gi\xE0 presente un ipertesto con lo stesso nome\r\nvuoi sostituirlo?") !=
                IDYES)
                return false;
            DeleteEntry(index, *at);
        }
    } else if (status == 404) {
        // Only a course without an index starts from the template; an error page is no
        // template, so a failed fetch leaves an empty index rather than its text.
        if (server.FetchServerText(base + "template.htm", index) != 200) {
            ShowInfo("File di template non raggiungibile.");
            index.clear();
        }
    } else {
        ShowInfo(IndexUnreachable);
        return false;
    }

    size_t at = InsertionPoint(index, name);
    index.insert(index.begin() + long(at), entry.begin(), entry.end());

    std::string local = JoinPath(ProgramSettings.LavoroPath, "lista.html");
    if (!SaveLines(index, local)) {
        ShowInfo("Errore in scrittura file!");
        return false;
    }
    // The document goes first: the index lists it only once it is there.
    if (server.PutFile(request.documentPath, request.writeFolder, name) &&
        server.PutFile(local, request.writeFolder, "lista.html"))
        return true;
    if (!LastAnswerLine.empty()) ShowInfo(LastAnswerLine);
    return false;
}

} // namespace tavo
