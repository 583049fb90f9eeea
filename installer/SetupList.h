// setup.lst, the install list in the install source folder: what kind of install it is, the
// wizard's presets, and the files of each disk.
#pragma once

#include <string>
#include <string_view>

namespace tavo {

class ProfileFile;

// Shown until a setup.lst says otherwise.
constexpr const char* DefaultInstallServer = "127.0.0.1";
constexpr const char* DefaultInstallPath = "/tavo/install";
constexpr const char* DefaultMainHypertext = "selfhelp.kvx";

struct SetupConfig {
    // [Configurazione]
    bool CustomInstall = false;                       // Lettore
    std::string MainHypertext = DefaultMainHypertext; // IpertestoPrincipale
    int NumeroIpertesti = 1;                          // 1: the singular wording
    // [NetworkInstallPath]
    std::string InstServer = DefaultInstallServer;
    std::string InstPath = DefaultInstallPath;
    int InstPort = 80;
    // [Rete]: the presets of the upload data
    std::string Server;
    int Porta = 80;
    std::string TavoBaseDir = "/tavo/";
    std::string TavoBaseDir2 = "/cgi-bin/cgi-tavo/";
};

// The list's values over `defaults`; a missing or unreadable list leaves them all.
SetupConfig ReadSetupConfig(const ProfileFile& list, const SetupConfig& defaults = {});

// Entry `file` of disk `disk` ([Disco<disk>] file<file>) in upper case; "." when the key is
// missing or empty, which ends the disk's list.
std::string DiskEntry(const ProfileFile& list, int disk, int file);
// Whether disk `disk` exists: its file0 is neither missing nor empty.
bool DiskExists(const ProfileFile& list, int disk);

} // namespace tavo
