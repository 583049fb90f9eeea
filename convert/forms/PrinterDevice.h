// The program's printer as printing and its set-up see it: a paint device that gives
// sheets, with its set-up dialog.
//
// The printer is a module of its own (tavo_print.so, beside the program), loaded the
// first time the printer is asked for: what the print system needs is not loaded at
// every start. The module answers with `PrinterEntry`, a function that gives the one
// printer of the program.
#pragma once

#include <QString>

class QPaintDevice;
class QWidget;

namespace tavo {

class PrinterDevice {
public:
    virtual ~PrinterDevice() = default;
    // What is painted on: the sheet being printed.
    virtual QPaintDevice& Device() = 0;
    // The job's name in the print system.
    virtual void SetDocName(const QString& name) = 0;
    // False when the printer did not give a new sheet.
    virtual bool NewPage() = 0;
    // The print system stopped the job.
    virtual bool Aborted() const = 0;
    // The print system's set-up dialog on this printer, with only the printer and its
    // paper to choose; true when the user confirmed it.
    virtual bool RunSetup(QWidget* parent) = 0;
};

// The module's file, looked for beside the program in any case of its letters.
inline constexpr const char* PrintModuleFile = "tavo_print.so";
inline constexpr const char* PrinterEntry = "TavoProgramPrinter";

} // namespace tavo
