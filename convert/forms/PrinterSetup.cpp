// The program's printer and its set-up dialog.
#include "convert/forms/PrinterSetup.h"

#include "convert/forms/PrinterDevice.h"
#include "document/Messages.h"
#include "platform/ProgramModule.h"

namespace tavo {

// Gives the program's one printer and runs its set-up. The static keeps the first answer, null
// included, so a module that failed to load is not tried again in this run.
PrinterDevice* ProgramPrinter() {
    static PrinterDevice* const printer =
        ModuleObject<PrinterDevice>(ProgramFolder(), PrintModuleFile, PrinterEntry);
    return printer;
}

bool RunPrinterSetup(QWidget* parent) {
    PrinterDevice* printer = ProgramPrinter();
    if (!printer) {
        ShowInfo(PrinterProblemMessage);
        return false;
    }
    return printer->RunSetup(parent);
}

} // namespace tavo
