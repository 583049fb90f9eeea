// The address dialog of web browsing and HTML import.
#include "app/Tfinp.h"

#include "platform/Text.h"

namespace tavo {

Tfinp* finp = nullptr;

Tfinp::Tfinp(QWidget* parent) : QDialog(parent) {
    setObjectName("Tfinp");
    setWindowTitle(ToQString("Visualizza/importa HTML"));
    resize(420, 120);
}

} // namespace tavo
