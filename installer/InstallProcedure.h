// The installation behind the wizard's "Fine": the wizard's values into the settings, the
// work folder, the files from the install server or the disks, then tavoedit.ini, the
// reader, the program group, the document type and the command of the last page.
#pragma once

#include "installer/ProgramGroup.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

// RGinst's items.
enum class InstallSource { Internet = 0, Disk = 1 };

// What the wizard holds when "Fine" is pressed.
struct WizardValues {
    std::string Elavoro; // the destination folder as typed
    InstallSource RGinst = InstallSource::Disk;
    // Page 2: the install server.
    std::string EInstPath = "/tavo/install";
    std::string EInstServer;
    std::optional<int> SEInstPorta = 80; // nothing when the value cannot be read
    // Page 3: the upload data, for tavoedit.ini.
    std::string Eserver;
    int SEPorta = 80;
    std::string ETavoBase = "/tavo/";
    std::string Etavobase2 = "/cgi-bin/cgi-tavo/";
    std::string EUtente;
    // Page 4 and the install list.
    bool CBcdrom = false; // documents stay on the CD-ROM
    bool CustomInstall = false;
    std::string MainHypertext = "selfhelp.kvx";
    std::string SourceFolder; // the install source folder
    bool Win95 = true;        // the desktop keeps items apart: no DeleteItem first
};

// The command of the last page's launch button: a program and its arguments.
struct LaunchCommand {
    std::string program;
    std::vector<std::string> arguments;
    // As one line, each part that holds a blank or a quote in double quotes.
    std::string Text() const;
};

enum class InstallEnd {
    Installed, // files in place and registered
    Failed,    // the messages said why; the wizard stays on its page
    Declined,  // the user answered No to a question that ends the installation
    Stopped,   // the user left the installation from the disk prompt: the program closes
};

struct InstallOutcome {
    InstallEnd end = InstallEnd::Failed;
    std::string programName; // "tavoedit" or "tavord"
    LaunchCommand launch;
};

// What the procedure shows and asks, and the wizard's page controls it drives.
class InstallPrompts {
public:
    virtual ~InstallPrompts() = default;
    virtual void ShowInstallInfo(std::string_view text) = 0;
    virtual int AskInstallYesNo(std::string_view text) = 0; // IDYES or IDNO
    // The disk prompt with `path` in its edit: the path the user gave, or nothing when he
    // left the installation from it (and confirmed).
    virtual std::optional<std::string> AskForDisk(std::string_view path,
                                                  std::string_view message) = 0;
    virtual void ShowGauge(bool shown) = 0;
    virtual void SetGauge(int percent) = 0;            // at most 100
    virtual void SetVersionText(std::string_view) = 0; // LabelVer
    virtual void SetFileText(std::string_view) = 0;    // LFilName, repainted at once
    virtual void SetBusy(bool busy) = 0;               // the cursor animation of an expansion
    // Now and then during a long expansion, for the window and the animation.
    virtual void KeepAlive() {}
    // The user closed the window during the installation and confirmed it.
    virtual bool StopRequested() const { return false; }
};

// What the procedure needs of the system around it.
class InstallPlatform {
public:
    virtual ~InstallPlatform() = default;
    // The server dialogue's server, then a text and a file from it (the HTTP status).
    virtual void SetServer(const std::string& host, std::uint16_t port) = 0;
    virtual int FetchServerText(const std::string& path, std::vector<std::string>& lines) = 0;
    virtual int DownloadToFile(const std::string& path, const std::string& localFile) = 0;
    // The program manager's conversation, in which document items open with
    // `documentProgram`; nothing when it cannot be opened.
    virtual std::unique_ptr<ProgramGroupLink>
    ConnectProgramGroup(const std::string& documentProgram) = 0;
    // Documents of the system open with `program` on the desktop.
    virtual bool RegisterDocumentType(const std::string& program) = 0;
};

// Copies a whole file unless source and target are the same file; a failure shows
// "Errore copiando il file: <source> su:<target>". True when copied.
bool CopyWholeFile(const std::string& source, const std::string& target, InstallPrompts& prompts);

// The whole installation, run to its end. ProgramSettings takes the wizard's values.
InstallOutcome RunInstallation(const WizardValues& values, InstallPrompts& prompts,
                               InstallPlatform& platform);

} // namespace tavo
