// The confirmation asked before each replacement.
#include "app/TfYesNoPos.h"

#include "platform/Text.h"

namespace tavo {

TfYesNoPos* fYesNoPos = nullptr;

TfYesNoPos::TfYesNoPos(QWidget* parent) : QDialog(parent) {
    setObjectName("TfYesNoPos");
    setWindowTitle(ToQString("Sostituisco?"));
    resize(220, 90);
}

} // namespace tavo
