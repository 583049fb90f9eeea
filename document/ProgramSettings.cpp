// The program's options and their settings files.
#include "document/ProgramSettings.h"

#include "platform/core/Paths.h"
#include "platform/core/ProfileFile.h"
#include "platform/core/WindowsDir.h"

namespace tavo {

namespace {

constexpr const char* Opzioni = "Opzioni";
constexpr const char* Rete = "Rete";
constexpr const char* Extensions = "Extensions";
constexpr const char* DefaultFile = "DefaultFile";
constexpr const char* EditPos = "EditPos";
constexpr const char* ToolPos = "ToolPos";

struct FontTableKeys {
    const char* section;
    FontSizes TProgramSettings::*table;
};
constexpr FontTableKeys FontTables[] = {
    {"Font", &TProgramSettings::FontSizeTable},
    {"PrintFont", &TProgramSettings::PrintFontSizeTable},
    {"RTFDoubleFont", &TProgramSettings::RtfHalfPointSizeTable},
};

struct BoolKey {
    const char* key;
    bool TProgramSettings::*field;
    bool written;
};
constexpr BoolKey BoolKeys[] = {
    {"NonCaricareIm60", &TProgramSettings::NonCaricareIm60, true},
    {"AutoRicLink", &TProgramSettings::AutoRicLink, true},
    {"FastRedraw", &TProgramSettings::FastRedraw, true},
    {"StampaTras1", &TProgramSettings::StampaTras1, true},
    {"DbTest", &TProgramSettings::DbTest, true},
    {"Browse", &TProgramSettings::Browse, true},
    {"Sugg", &TProgramSettings::Sugg, true},
    {"Virgolette", &TProgramSettings::Virgolette, false},
};

std::string Cut(std::string s, size_t max) {
    if (s.size() > max) s.resize(max);
    return s;
}

std::string SizeKey(int i) { return "size" + std::to_string(i); }

} // namespace

// Never cut to the setting's length: a cut path names another folder (a sibling the cut
// invents, or a parent of the user's), in which the program would make and empty its own.
std::string DefaultLavoroPath() {
    std::string p = (UserDataHome() / "tavo").string();
    if (!EndsWithSeparator(p)) p += '/';
    return p;
}

TProgramSettings DefaultProgramSettings() {
    TProgramSettings s;
    s.LavoroPath = DefaultLavoroPath();
    return s;
}

TProgramSettings ProgramSettings = DefaultProgramSettings();
std::string SessionPassword;
int ExportType = 0;

std::filesystem::path SettingsFilePath() { return WindowsFile("tavoedit.ini"); }

void ReadSettings(const std::filesystem::path& fileName, bool editorProgram) {
    ReadSettings(ProfileFile(fileName), editorProgram);
}

void ReadSettings(const ProfileFile& ini, bool editorProgram) {
    const TProgramSettings d = DefaultProgramSettings();
    TProgramSettings& s = ProgramSettings;

    for (const BoolKey& b : BoolKeys) s.*b.field = ini.ReadBool(Opzioni, b.key, d.*b.field);
    // Read whole, as the default is held whole: a folder is never cut into another.
    s.LavoroPath = ini.ReadString(Opzioni, "LavoroPath", d.LavoroPath);
    // Empty, relative or another system's drive ("c:\kvx\"): no folder the
    // program may extract into or empty, so documents would lose their
    // embedded files at the next save. The default folder serves instead.
    if (!IsAbsoluteWorkFolder(s.LavoroPath)) s.LavoroPath = d.LavoroPath;
    s.HcpPath = Cut(ini.ReadString(Opzioni, "HcpPath", d.HcpPath), MaxSettingPath);
    s.NumImageCache = ini.ReadSmallInt(Opzioni, "NumImageCache", d.NumImageCache);
    s.CacheOrd = ini.ReadInteger(Opzioni, "CacheOrd", d.CacheOrd);

    for (const FontTableKeys& f : FontTables) {
        FontSizes& table = s.*f.table;
        for (int i = 0; i < FontSizeCount; ++i)
            table[i] = ini.ReadSmallInt(f.section, SizeKey(i), table[i]);
    }

    s.Server = Cut(ini.ReadString(Rete, "Server", d.Server), MaxSettingPath);
    s.Porta = ini.ReadInteger(Rete, "Porta", d.Porta);
    if (s.Porta < 0 || s.Porta > 65535) s.Porta = d.Porta;
    s.TavoBaseDir = Cut(ini.ReadString(Rete, "TavoBaseDir", d.TavoBaseDir), MaxSettingPath);
    s.TavoBaseDir2 = Cut(ini.ReadString(Rete, "TavoBaseDir2", d.TavoBaseDir2), MaxSettingPath);
    s.Utente = Cut(ini.ReadString(Rete, "Utente", d.Utente), MaxSettingUser);

    for (int i = 1; i <= ExtensionRows; ++i) {
        std::string n = std::to_string(i);
        s.Extensions[i].ext = ini.ReadString(Extensions, "ext" + n, "");
        s.Extensions[i].comm = ini.ReadString(Extensions, "comm" + n, "");
        s.Extensions[i].path = ini.ReadString(Extensions, "path" + n, "");
    }

    s.DocumentPath =
        editorProgram ? Cut(ini.ReadString(DefaultFile, "File1", ""), MaxDocumentPath) : "";
    SessionPassword.clear();
    ExportType = 0;
}

WindowPositions ReadWindowPositions(const std::filesystem::path& fileName) {
    return ReadWindowPositions(ProfileFile(fileName));
}

WindowPositions ReadWindowPositions(const ProfileFile& ini) {
    WindowPositions d, p;
    p.EditTop = ini.ReadInteger(EditPos, "Top", d.EditTop);
    p.EditLeft = ini.ReadInteger(EditPos, "Left", d.EditLeft);
    p.EditHeight = ini.ReadInteger(EditPos, "Height", d.EditHeight);
    p.EditWidth = ini.ReadInteger(EditPos, "Width", d.EditWidth);
    p.ToolTop = ini.ReadInteger(ToolPos, "Top", d.ToolTop);
    p.ToolLeft = ini.ReadInteger(ToolPos, "Left", d.ToolLeft);
    return p;
}

bool WriteSettings(const std::filesystem::path& fileName, WindowPositions* positions) {
    ProfileFile ini(fileName);
    WriteSettings(ini, positions);
    return ini.Save();
}

void WriteSettings(ProfileFile& ini, WindowPositions* positions) {
    const TProgramSettings& s = ProgramSettings;
    for (const BoolKey& b : BoolKeys)
        if (b.written) ini.WriteBool(Opzioni, b.key, s.*b.field);
    // A stored work folder that names no folder here was read as the default
    // one: while that default stands it is left as the user wrote it, for the
    // system it was written on.
    // One that does not fit the setting is not written (cut, it would name another folder):
    // the key keeps what it held, and a default that long is found again at the next start.
    const std::string stored = ini.ReadString(Opzioni, "LavoroPath", "");
    if ((stored.empty() || IsAbsoluteWorkFolder(stored) || s.LavoroPath != DefaultLavoroPath()) &&
        s.LavoroPath.size() <= MaxSettingPath)
        ini.WriteString(Opzioni, "LavoroPath", s.LavoroPath);
    ini.WriteString(Opzioni, "HcpPath", Cut(s.HcpPath, MaxSettingPath));
    ini.WriteInteger(Opzioni, "NumImageCache", s.NumImageCache);
    ini.WriteInteger(Opzioni, "CacheOrd", s.CacheOrd);

    for (const FontTableKeys& f : FontTables)
        for (int i = 0; i < FontSizeCount; ++i)
            ini.WriteInteger(f.section, SizeKey(i), (s.*f.table)[i]);

    ini.WriteString(Rete, "Server", Cut(s.Server, MaxSettingPath));
    ini.WriteInteger(Rete, "Porta", s.Porta);
    ini.WriteString(Rete, "TavoBaseDir", Cut(s.TavoBaseDir, MaxSettingPath));
    ini.WriteString(Rete, "TavoBaseDir2", Cut(s.TavoBaseDir2, MaxSettingPath));
    ini.WriteString(Rete, "Utente", Cut(s.Utente, MaxSettingUser));

    // A row whose extension was cleared loses its keys: left in the file, they would
    // bring the row back at the next start.
    for (int i = 1; i <= ExtensionRows; ++i) {
        const ExtensionRow& r = s.Extensions[i];
        std::string n = std::to_string(i);
        if (r.ext.empty()) {
            for (const char* key : {"ext", "comm", "path"}) ini.DeleteKey(Extensions, key + n);
            continue;
        }
        ini.WriteString(Extensions, "ext" + n, r.ext);
        ini.WriteString(Extensions, "comm" + n, r.comm);
        ini.WriteString(Extensions, "path" + n, r.path);
    }

    if (!positions) return;
    if (positions->EditTop > 600) positions->EditTop = 0;
    if (positions->EditLeft > 800) positions->EditLeft = 0;
    ini.WriteInteger(EditPos, "Top", positions->EditTop);
    ini.WriteInteger(EditPos, "Left", positions->EditLeft);
    ini.WriteInteger(EditPos, "Height", positions->EditHeight);
    ini.WriteInteger(EditPos, "Width", positions->EditWidth);
    ini.WriteInteger(ToolPos, "Top", positions->ToolTop);
    ini.WriteInteger(ToolPos, "Left", positions->ToolLeft);
    // A longer path is not cut: cut, it would name another file at the next start.
    ini.WriteString(DefaultFile, "File1",
                    s.DocumentPath.size() <= MaxDocumentPath ? s.DocumentPath : std::string());
}

std::filesystem::path ProgIniPath() {
    const std::string& lavoro = ProgramSettings.LavoroPath;
    return FindFileNoCase(ToLocalPath(lavoro), "prog.ini");
}

namespace {
std::string ProgramKey(int programIndex, std::string_view documentPath) {
    return "p" + std::to_string(programIndex) + FileNamePart(documentPath);
}
} // namespace

std::string ReadProgramCommand(int programIndex, std::string_view documentPath) {
    return ProfileFile(ProgIniPath())
        .ReadString("Programmi", ProgramKey(programIndex, documentPath), "");
}

bool WriteProgramCommand(int programIndex, std::string_view documentPath,
                         std::string_view commandLine) {
    ProfileFile ini(ProgIniPath());
    ini.WriteString("Programmi", ProgramKey(programIndex, documentPath), commandLine);
    return ini.Save();
}

} // namespace tavo
