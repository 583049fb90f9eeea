// The main window's commands for printing and export: the printer set-up and the print
// and export dialog, opened on the page the user is on.
#include "app/StartupForms.h"
#include "app/TfPrinc.h"

#include "convert/forms/PrinterSetup.h"
#include "convert/forms/Tfstampa.h"

namespace tavo {

namespace {

void OpenPrintExportDialog(TfPrinc& window, StampaPanel panel) {
    // The dialog prints and exports what is stored: the shown page is stored first.
    window.BriformattaClick();
    RunPrintExportDialog(
        panel, window.CurrentPageId(), window.DocumentPath(), DialogInitialDir,
        [&window](const ExportSaveRequest& save) {
            FileDialogRequest request;
            request.save = true;
            request.title = save.title;
            request.filter = save.filter;
            request.defaultExt = save.defaultExt;
            request.initialDir = save.initialDir;
            return window.RunFileDialog(request);
        },
        window.EditorServices(), &window);
}

} // namespace

void TfPrinc::Stampa1Click() { OpenPrintExportDialog(*this, StampaPanel::Print); }

void TfPrinc::Esporta1Click() { OpenPrintExportDialog(*this, StampaPanel::Export); }

void TfPrinc::Predisponistampante1Click() { RunPrinterSetup(this); }

} // namespace tavo
