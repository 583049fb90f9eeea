// The program's printer: the one that "Predisponi stampante..." sets up and printing uses
// (a queue of the print system, or a PDF file).
#pragma once

class QWidget;

namespace tavo {

class PrinterDevice;

// The printer of the print module beside the program, loaded on the first call; null
// when the module cannot be loaded.
PrinterDevice* ProgramPrinter();
// The printer's set-up; true when the user confirmed it. Without a printer it says so.
bool RunPrinterSetup(QWidget* parent);
// What is said when the printer cannot be had or will not print.
inline constexpr const char* PrinterProblemMessage = "Problemi con lo spooler di stampa";

} // namespace tavo
