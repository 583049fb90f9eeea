// The program's printer: the one that "Predisponi stampante..." sets up and printing uses
// (a queue of the print system, or a PDF file).
#pragma once

class QPrinter;
class QWidget;

namespace tavo {

QPrinter& ProgramPrinter();
// Qt's printer set-up on the program's printer; true when the user confirmed it.
bool RunPrinterSetup(QWidget* parent);

} // namespace tavo
