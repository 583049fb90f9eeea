// The frame-set designer.
#include "app/Tfframes.h"

#include "platform/Text.h"

namespace tavo {

Tfframes* fframes = nullptr;

Tfframes::Tfframes(QWidget* parent) : QDialog(parent) {
    setObjectName("Tfframes");
    setWindowTitle(ToQString("Multitesto: testo composto da pi\xF9 sezioni (frames)"));
    resize(640, 480);
}

} // namespace tavo
