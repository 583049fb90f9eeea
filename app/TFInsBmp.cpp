// The form that turns a clipboard picture into a file.
#include "app/TFInsBmp.h"

#include "platform/Text.h"

namespace tavo {

TFInsBmp* FInsBmp = nullptr;

TFInsBmp::TFInsBmp(QWidget* parent) : QDialog(parent) {
    setObjectName("TFInsBmp");
    setWindowTitle(ToQString("Inserimento immagini da Cartella Appunti"));
    resize(480, 360);
}

} // namespace tavo
