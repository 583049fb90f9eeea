// The main window's commands for the upload server: fetch, publish, delete, fetch any file.
#include "app/TfPrinc.h"

#include "net/forms/TFprendiIp.h"
#include "net/forms/TfCancella.h"
#include "net/forms/TfPrendi.h"
#include "net/forms/tFrete1.h"

namespace tavo {

void TfPrinc::Prendidallarete1Click() {
    TFprendiIp dialog(this);
    dialog.SaveOpenDocument = [this] { return Salva1Click(); };
    dialog.OpenHypertext = [this](const std::string& path) { OpenDocument(path, 1); };
    dialog.exec();
}

void TfPrinc::Mettiinrete1Click() {
    // Saving a new hypertext gives it its path: the dialog gets the path as it is
    // after the save (at most 255 characters), so `path` follows it.
    std::string path = DocumentPath().substr(0, 255);
    PublishOpenDocument(this, path, DocumentModified != 0, [this, &path] {
        bool saved = Salva1Click();
        path = DocumentPath().substr(0, 255);
        return saved;
    });
}

void TfPrinc::Manipolaindici1Click() {
    TfCancella dialog(this);
    dialog.exec();
}

void TfPrinc::Prendifileinrete1Click() {
    TfPrendi dialog(this);
    dialog.exec();
}

} // namespace tavo
