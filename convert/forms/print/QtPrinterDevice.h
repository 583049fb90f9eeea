// A `PrinterDevice` over a Qt printer: the print module's, and one a program that links
// Qt's print support makes for itself.
#pragma once

#include "convert/forms/PrinterDevice.h"

#include <QPrintDialog>
#include <QPrinter>

namespace tavo {

class QtPrinterDevice final : public PrinterDevice {
public:
    explicit QtPrinterDevice(QPrinter& printer) : printer_(printer) {}

    QPaintDevice& Device() override { return printer_; }
    void SetDocName(const QString& name) override { printer_.setDocName(name); }
    bool NewPage() override { return printer_.newPage(); }
    bool Aborted() const override { return printer_.printerState() == QPrinter::Aborted; }
    bool RunSetup(QWidget* parent) override {
        QPrintDialog dialog(&printer_, parent);
        dialog.setObjectName("PrinterSetupDialog1");
        // Chosen here, used by the print command: the pages are chosen there.
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        return dialog.exec() == QDialog::Accepted;
    }

private:
    QPrinter& printer_;
};

} // namespace tavo
