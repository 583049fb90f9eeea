// The installer's part of tavoedit.ini in the Windows directory: the two presets it reads
// and the settings it writes for the editor.
#pragma once

#include <string_view>

namespace tavo {

// [Opzioni] LavoroPath and [Rete] Utente into ProgramSettings. A work folder that names no
// folder of this machine (none, relative, another system's drive) reads as the default one.
void ReadEditorIni(std::string_view fileName);

// [Opzioni] LavoroPath, [DefaultFile] File1 emptied, [Rete] Server, Porta, Utente,
// TavoBaseDir and TavoBaseDir2 from ProgramSettings; every other line of the file stays.
// The file is found in the Windows directory without regard to case. False when it cannot
// be written.
bool WriteEditorIni(std::string_view fileName);

} // namespace tavo
