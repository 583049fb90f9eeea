// The server-dialogue form: status line, gauge and the stop buttons.
#include "net/forms/TfStoDial.h"

#include "platform/Text.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace tavo {

TfStoDial* fStoDial = nullptr;

TfStoDial::TfStoDial(QWidget* parent) : QDialog(parent) {
    setObjectName("fStoDial");
    setWindowTitle(ToQString("Sto dialogando con la rete..."));
    setFixedSize(313, 92);

    Label1 = new QLabel(ToQString("Ready"), this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(8, 8, 297, 17);

    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName("Gauge1");
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setGeometry(8, 30, 297, 20);

    BChiudi = new QPushButton(ToQString("Stop!"), this);
    BChiudi->setObjectName("BChiudi");
    BChiudi->setGeometry(116, 58, 81, 27);

    BFconnect = new QPushButton(ToQString("Stop!"), this);
    BFconnect->setObjectName("BFconnect");
    BFconnect->setGeometry(116, 58, 81, 27);
    BFconnect->hide();

    if (!fStoDial) fStoDial = this;
}

TfStoDial::~TfStoDial() {
    if (fStoDial == this) fStoDial = nullptr;
}

} // namespace tavo
