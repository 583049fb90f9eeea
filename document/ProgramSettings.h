// The program's options, held for the whole run and kept in tavoedit.ini, and the
// program paths of program links kept per document in prog.ini.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tavo {

class ProfileFile;

constexpr size_t MaxSettingPath = 127; // LavoroPath, HcpPath, Server, TavoBaseDir(2)
constexpr size_t MaxSettingUser = 40;  // Utente
constexpr size_t MaxDocumentPath = 79; // File1 of DefaultFile
constexpr int ExtensionRows = 40;      // rows 1..40 of the extension table
constexpr int FontSizeCount = 7;       // markup font sizes 1..7

using FontSizes = std::array<int16_t, FontSizeCount>;

inline constexpr FontSizes DefaultFontSizes = {6, 8, 10, 12, 16, 20, 28};
inline constexpr FontSizes DefaultRtfHalfPointSizes = {12, 16, 20, 24, 32, 40, 56};

// One row of the table that assigns programs to file extensions.
struct ExtensionRow {
    std::string ext;  // "ext<i>": the extension
    std::string comm; // "comm<i>": a comment
    std::string path; // "path<i>": the program that opens such files
};

struct TProgramSettings {
    // [Opzioni]
    bool NonCaricareIm60 = false; // pictures are not loaded
    bool AutoRicLink = true;      // ask for the target when a link is made
    bool FastRedraw = true;       // fast redraw while typing
    bool StampaTras1 = true;      // print pictures in transparent mode 1
    bool DbTest = false;          // page and form calls really go to servers
    bool Browse = false;          // http:// links are shown in web browsing
    bool Sugg = true;             // the tip line is shown in editor mode
    bool Virgolette = true;       // typographic quotes; read, never written
    std::string LavoroPath;       // the work folder, ending with a separator; held whole
    std::string HcpPath;          // the help compiler; empty: none
    int16_t NumImageCache = 30;   // pictures kept in the image cache
    int32_t CacheOrd = 0;         // number of the next web cache file

    // [Font], [PrintFont], [RTFDoubleFont]: keys size0..size6
    FontSizes FontSizeTable = DefaultFontSizes;
    FontSizes PrintFontSizeTable = DefaultFontSizes;
    FontSizes RtfHalfPointSizeTable = DefaultRtfHalfPointSizes;

    // [Rete]
    std::string Server;                              // the upload server's address; empty: none set
    int32_t Porta = 80;                              // its port
    std::string TavoBaseDir = "/tavo/";              // server folder of client.ini and template.htm
    std::string TavoBaseDir2 = "/cgi-bin/cgi-tavo/"; // server folder of the scripts
    std::string Utente;                              // user name on the upload server

    // [Extensions]: index 1..40 are the rows; index 0 is the table's heading row,
    // never read from or written to the file.
    std::array<ExtensionRow, ExtensionRows + 1> Extensions;

    // [DefaultFile] File1: the document path (the editor program reopens it).
    std::string DocumentPath;
};

// The defaults: those of a program started without tavoedit.ini.
TProgramSettings DefaultProgramSettings();
// The default work folder: $XDG_DATA_HOME/tavo/ (usually ~/.local/share/tavo/).
std::string DefaultLavoroPath();

extern TProgramSettings ProgramSettings;
// The upload password typed in this run; never stored, cleared by ReadSettings.
extern std::string SessionPassword;
// The export format of the print and export dialog; ReadSettings sets it to 0.
extern int ExportType;

// Positions of the main window and the tool bar, in [EditPos] and [ToolPos].
struct WindowPositions {
    int EditTop = 0;
    int EditLeft = 165;
    int EditHeight = 550;
    int EditWidth = 620;
    int ToolTop = 0;
    int ToolLeft = 0;
};

// The settings file: tavoedit.ini in the Windows directory.
std::filesystem::path SettingsFilePath();

// Reads [Opzioni], the font tables, [Rete] and [Extensions] into ProgramSettings;
// in the editor program File1 becomes DocumentPath, in the reader it is cleared.
// Clears SessionPassword and sets ExportType to 0. Missing file or keys give the
// defaults (the font tables' defaults are their current values); strings are cut to
// their limits, numbers that do not parse or do not fit give the default.
void ReadSettings(const std::filesystem::path& fileName, bool editorProgram);
void ReadSettings(const ProfileFile& ini, bool editorProgram);

WindowPositions ReadWindowPositions(const std::filesystem::path& fileName);
WindowPositions ReadWindowPositions(const ProfileFile& ini);

// Writes ProgramSettings (all of [Opzioni] but Virgolette) and the extension rows
// whose extension is not empty (the keys of the others are removed), keeping every
// other key of the file. With
// `positions`, a main window whose Top is above 600 is moved to Top 0 and one whose
// Left is above 800 to Left 0 (in *positions too, for the caller to apply), then
// [EditPos], [ToolPos] and File1 are written (empty for a document path longer than
// File1 holds). False when the file cannot be written.
bool WriteSettings(const std::filesystem::path& fileName, WindowPositions* positions);
void WriteSettings(ProfileFile& ini, WindowPositions* positions);

// prog.ini in the work folder, section [Programmi], key "p" + index + the
// document's file name without folder: a program link's command line for that document.
std::filesystem::path ProgIniPath();
std::string ReadProgramCommand(int programIndex, std::string_view documentPath);
bool WriteProgramCommand(int programIndex, std::string_view documentPath,
                         std::string_view commandLine);

} // namespace tavo
