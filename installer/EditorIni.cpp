// tavoedit.ini as the installer reads and writes it.
#include "installer/EditorIni.h"

#include "document/ProgramSettings.h"
#include "platform/core/Paths.h"
#include "platform/core/ProfileFile.h"
#include "platform/core/WindowsDir.h"

namespace tavo {

namespace {
std::string Cut(std::string s, size_t max) {
    if (s.size() > max) s.resize(max);
    return s;
}
} // namespace

void ReadEditorIni(std::string_view fileName) {
    ProfileFile ini(WindowsFile(fileName));
    std::string lavoro = ini.ReadString("Opzioni", "LavoroPath", DefaultLavoroPath());
    ProgramSettings.LavoroPath =
        Cut(IsAbsoluteWorkFolder(lavoro) ? lavoro : DefaultLavoroPath(), MaxSettingPath);
    ProgramSettings.Utente = Cut(ini.ReadString("Rete", "Utente", ""), MaxSettingUser);
}

bool WriteEditorIni(std::string_view fileName) {
    const TProgramSettings& s = ProgramSettings;
    ProfileFile ini(WindowsFile(fileName));
    ini.WriteString("Opzioni", "LavoroPath", Cut(s.LavoroPath, MaxSettingPath));
    ini.WriteString("DefaultFile", "File1", "");
    ini.WriteString("Rete", "Server", Cut(s.Server, MaxSettingPath));
    ini.WriteInteger("Rete", "Porta", s.Porta);
    ini.WriteString("Rete", "Utente", Cut(s.Utente, MaxSettingUser));
    ini.WriteString("Rete", "TavoBaseDir", Cut(s.TavoBaseDir, MaxSettingPath));
    ini.WriteString("Rete", "TavoBaseDir2", Cut(s.TavoBaseDir2, MaxSettingPath));
    return ini.Save();
}

} // namespace tavo
