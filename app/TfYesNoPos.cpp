// The confirmation asked before each replacement.
#include "app/TfYesNoPos.h"

#include "platform/Text.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace tavo {

LazyForm<TfYesNoPos> fYesNoPos;

TfYesNoPos::TfYesNoPos(QWidget* parent) : QDialog(parent) {
    setObjectName("TfYesNoPos");
    setWindowTitle(ToQString("Sostituisco?"));
    setFixedSize(220, 60);
    BSi = new QPushButton(ToQString("&Si"), this);
    BSi->setObjectName("BSi");
    BSi->setGeometry(15, 15, 90, 28);
    BSi->setDefault(true);
    BNo = new QPushButton(ToQString("&No"), this);
    BNo->setObjectName("BNo");
    BNo->setGeometry(115, 15, 90, 28);
    connect(BSi, &QPushButton::clicked, this, [this] { done(1); });
    connect(BNo, &QPushButton::clicked, this, [this] { done(7); });
}

// Every show puts the question back in the top-left corner of the screen, even
// after the user has moved it.
void TfYesNoPos::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QScreen* screen = QGuiApplication::primaryScreen();
    move(screen ? screen->geometry().topLeft() : QPoint(0, 0));
}

} // namespace tavo
