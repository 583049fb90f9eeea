// The installer's system on this desktop: transfers through the server dialogue, the
// program group and the document type as freedesktop entries.
#pragma once

#include "installer/DesktopEntries.h"
#include "installer/InstallProcedure.h"

namespace tavo {

class ServerDialogue;

class DesktopInstallPlatform : public InstallPlatform {
public:
    DesktopInstallPlatform(ServerDialogue& dialogue, DesktopFolders folders);

    void SetServer(const std::string& host, std::uint16_t port) override;
    // The list goes through the work folder's instance folder, removed again once read.
    int FetchServerText(const std::string& path, std::vector<std::string>& lines) override;
    int DownloadToFile(const std::string& path, const std::string& localFile) override;
    std::unique_ptr<ProgramGroupLink>
    ConnectProgramGroup(const std::string& documentProgram) override;
    bool RegisterDocumentType(const std::string& program) override;

private:
    ServerDialogue& dialogue_;
    DesktopFolders folders_;
};

} // namespace tavo
