// The program's role and ways of working.
#include "app/ProgramMode.h"

#include "platform/core/Paths.h"
#include "platform/core/TextCase.h"

namespace tavo {

TProgramMode ProgramMode = EditorMode;
uint8_t WritingMode = 0;
int16_t CurrentPage = 0;
uint8_t PageReady = 0;
std::string BrowseUrl;
int32_t PageBeforeBrowse = 0;
TProgramMode ModeBeforeBrowse = EditorMode;

bool EnsureHostSlash(std::string& address, size_t maxLength) {
    // Characters 9 onwards (1-based): "http://" and the host's first character never count.
    for (size_t i = address.size(); i >= 9; --i)
        if (address[i - 1] == '/' || address[i - 1] == '\\') return false;
    address += "/";
    if (address.size() > maxLength) address.resize(maxLength);
    return true;
}

bool IsReaderExecutable(std::string_view executablePath) {
    std::string name = UpperCp1252(FileNamePart(executablePath));
    return name == "TAVORD.EXE" || name == "TAVORD";
}

} // namespace tavo
