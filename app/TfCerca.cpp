// The search form of search and replace.
#include "app/TfCerca.h"

#include "platform/Text.h"

namespace tavo {

TfCerca* fCerca = nullptr;

TfCerca::TfCerca(QWidget* parent) : QDialog(parent) {
    setObjectName("TfCerca");
    setWindowTitle(ToQString("Cerca"));
    resize(360, 150);
}

} // namespace tavo
