// The print command's job: the chosen pages laid out and drawn on the printer sheet by
// sheet, with the gauge moved and "Interrompi" asked after each page.
#pragma once

#include "convert/ExportJob.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

class PrinterDevice;

struct PrintRequest {
    std::vector<int32_t> Pages; // in list order
    int32_t ImageScale = 300;
    bool SavePaper = true; // "Risparmia carta"
    std::string DocumentPath;
};

// Prints at the sizes of ProgramSettings.PrintFontSizeTable. A printer that will not print,
// a sheet with no room or no memory for the layout is told with its message and ends the job.
void PrintPages(PrinterDevice& printer, const PrintRequest& request, ExportProgress& progress);

} // namespace tavo
