// The program's printer and its set-up dialog.
#include "convert/forms/PrinterSetup.h"

#include <QPrintDialog>
#include <QPrinter>

namespace tavo {

QPrinter& ProgramPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

bool RunPrinterSetup(QWidget* parent) {
    QPrintDialog dialog(&ProgramPrinter(), parent);
    dialog.setObjectName("PrinterSetupDialog1");
    // Chosen here, used by the print command: the pages are chosen there.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace tavo
