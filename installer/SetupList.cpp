// Reading setup.lst.
#include "installer/SetupList.h"

#include "platform/core/ProfileFile.h"
#include "platform/core/TextCase.h"

namespace tavo {

namespace {
// Turns the install list into a SetupConfig and looks up the files of its disks by numbered
// section and key, so disk 2, file 0 is `file0` in `Disco2`. Nothing is kept between calls: each
// reads the list it is given.
std::string DiskSection(int disk) { return "Disco" + std::to_string(disk); }
std::string FileKey(int file) { return "file" + std::to_string(file); }
} // namespace

SetupConfig ReadSetupConfig(const ProfileFile& list, const SetupConfig& d) {
    // Each field is assigned below with the caller's value as fallback; a new field left out would
    // silently keep its built-in default instead.
    SetupConfig c;
    c.CustomInstall = list.ReadBool("Configurazione", "Lettore", d.CustomInstall);
    c.MainHypertext = list.ReadString("Configurazione", "IpertestoPrincipale", d.MainHypertext);
    c.NumeroIpertesti = list.ReadInteger("Configurazione", "NumeroIpertesti", d.NumeroIpertesti);
    c.InstServer = list.ReadString("NetworkInstallPath", "Server", d.InstServer);
    c.InstPath = list.ReadString("NetworkInstallPath", "Path", d.InstPath);
    c.InstPort = list.ReadInteger("NetworkInstallPath", "Port", d.InstPort);
    c.Server = list.ReadString("Rete", "Server", d.Server);
    c.Porta = list.ReadInteger("Rete", "Porta", d.Porta);
    c.TavoBaseDir = list.ReadString("Rete", "TavoBaseDir", d.TavoBaseDir);
    c.TavoBaseDir2 = list.ReadString("Rete", "TavoBaseDir2", d.TavoBaseDir2);
    return c;
}

std::string DiskEntry(const ProfileFile& list, int disk, int file) {
    std::string entry = UpperCp1252(list.ReadString(DiskSection(disk), FileKey(file), "."));
    // An empty value ends the list as a missing key does: it names no file.
    return entry.empty() ? "." : entry;
}

bool DiskExists(const ProfileFile& list, int disk) {
    // Only file0 counts: a disk whose list starts at file1 does not exist.
    return !list.ReadString(DiskSection(disk), "file0", "").empty();
}

} // namespace tavo
