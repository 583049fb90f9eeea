// The page properties form.
#include "app/TFParsNewText.h"

#include "platform/Text.h"

namespace tavo {

TFParsNewText* FParsNewText = nullptr;

TFParsNewText::TFParsNewText(QWidget* parent) : QDialog(parent) {
    setObjectName("TFParsNewText");
    setWindowTitle(ToQString("Caratteristiche del nuovo testo"));
    resize(520, 400);
}

} // namespace tavo
