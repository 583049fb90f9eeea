// The print module: the program's printer, a queue of the print system or a PDF file.
#include "convert/forms/print/QtPrinterDevice.h"

extern "C" __attribute__((visibility("default"))) tavo::PrinterDevice* TavoProgramPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    static tavo::QtPrinterDevice device(printer);
    return &device;
}
