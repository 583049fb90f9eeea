// The installer's system on this desktop.
#include "installer/DesktopInstallPlatform.h"

#include "document/CommonServices.h"
#include "document/ProgramSettings.h"
#include "net/ServerDialogue.h"
#include "platform/core/InstanceFolders.h"
#include "platform/core/Paths.h"

#include <filesystem>

namespace tavo {

namespace fs = std::filesystem;

DesktopInstallPlatform::DesktopInstallPlatform(ServerDialogue& dialogue, DesktopFolders folders)
    : dialogue_(dialogue), folders_(std::move(folders)) {}

void DesktopInstallPlatform::SetServer(const std::string& host, std::uint16_t port) {
    dialogue_.DialogueHost = host;
    dialogue_.DialoguePort = port;
}

int DesktopInstallPlatform::FetchServerText(const std::string& path,
                                            std::vector<std::string>& lines) {
    dialogue_.WorkFolder = ProgramSettings.LavoroPath;
    int status = dialogue_.FetchServerText(path, lines);
    // Nothing of the transfer is left among the installed files.
    fs::path folder = fs::path(ToLocalPath(ProgramSettings.LavoroPath)) / InstanceHexId();
    EmptyInstanceFolder(folder.string());
    return status;
}

int DesktopInstallPlatform::DownloadToFile(const std::string& path, const std::string& localFile) {
    return dialogue_.DownloadToFile(path, localFile);
}

std::unique_ptr<ProgramGroupLink>
DesktopInstallPlatform::ConnectProgramGroup(const std::string& documentProgram) {
    return std::make_unique<DesktopProgramGroup>(folders_, documentProgram);
}

bool DesktopInstallPlatform::RegisterDocumentType(const std::string& program) {
    return tavo::RegisterDocumentType(folders_, program);
}

} // namespace tavo
