// The object manager.
#include "app/TFNewLink.h"

#include "platform/StandardControls.h"
#include "platform/Text.h"

namespace tavo {

TFNewLink* FNewLink = nullptr;

TFNewLink::TFNewLink(QWidget* parent) : QDialog(parent) {
    setObjectName("TFNewLink");
    setWindowTitle(ToQString("Gestione oggetti"));
    resize(600, 440);
    ControlMetrics = MeasureStandardControls(this);
}

} // namespace tavo
