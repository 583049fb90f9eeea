// The program's role and ways of working.
#include "app/ProgramMode.h"

#include "platform/core/Paths.h"
#include "platform/core/TextCase.h"

namespace tavo {

TProgramMode ProgramMode = EditorMode;
uint8_t WritingMode = 0;
int16_t CurrentPage = 0;

bool IsReaderExecutable(std::string_view executablePath) {
    std::string name = UpperCp1252(FileNamePart(executablePath));
    return name == "TAVORD.EXE" || name == "TAVORD";
}

} // namespace tavo
