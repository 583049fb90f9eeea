// The keyword manager.
#include "app/TfKeyy.h"

#include "platform/Text.h"

namespace tavo {

TfKeyy* fKeyy = nullptr;

TfKeyy::TfKeyy(QWidget* parent) : QDialog(parent) {
    setObjectName("TfKeyy");
    setWindowTitle(ToQString("Gestione delle \"parole chiave\""));
    resize(560, 420);
}

} // namespace tavo
