// The connecting form of the server dialogue.
#include "app/TfConnect.h"

#include "platform/Text.h"

namespace tavo {

LazyForm<TfConnect> fConnect;

TfConnect::TfConnect(QWidget* parent) : QDialog(parent) {
    setObjectName("TfConnect");
    setWindowTitle(ToQString("Connessione"));
    resize(300, 80);
}

} // namespace tavo
