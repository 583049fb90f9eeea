// The server-dialogue form: status line, gauge and the stop buttons over the transfer engine.
#include "net/forms/TfStoDial.h"

#include "document/Messages.h"
#include "document/ProgramSettings.h"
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
    setModal(true);

    Label1 = new QLabel(ToQString("Ready"), this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(10, 8, 293, 18);

    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName("Gauge1");
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setGeometry(10, 30, 293, 20);

    BChiudi = new QPushButton(ToQString("Stop!"), this);
    BChiudi->setObjectName("BChiudi");
    BChiudi->setGeometry(116, 58, 81, 27);
    connect(BChiudi, &QPushButton::clicked, this, &TfStoDial::BChiudiClick);

    BFconnect = new QPushButton(ToQString("Stop!"), this);
    BFconnect->setObjectName("BFconnect");
    BFconnect->setGeometry(116, 58, 81, 27);
    BFconnect->hide();
    connect(BFconnect, &QPushButton::clicked, this, [this] { done(ModalConnectStopped); });

    // Outside the client area, as on the original form.
    Label2 = new QLabel(ToQString("Debug"), this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(10, 120, 60, 16);

    try {
        engine_ = std::make_unique<ServerDialogue>(reactor_, *this, DefaultServer);
    } catch (const ESockError&) {
        ShowMessage(MessageKind::Info, TitleInfo,
                    "WinSocket non installato correttamente:\rnon sar\xE0 possibile utilizzare "
                    "l'installazione\rda rete.",
                    false);
        throw;
    }

    if (!fStoDial) fStoDial = this;
}

TfStoDial::~TfStoDial() {
    if (fStoDial == this) fStoDial = nullptr;
}

int TfStoDial::FetchServerText(std::string_view path, MemoLines& memo) {
    engine_->WorkFolder = ProgramSettings.LavoroPath;
    return engine_->FetchServerText(path, memo);
}

void TfStoDial::SetStatusText(std::string_view text) { Label1->setText(ToQString(text)); }

void TfStoDial::SetGauge(std::int64_t percent) {
    if (percent >= 0 && percent <= 100) Gauge1->setValue(static_cast<int>(percent));
}

void TfStoDial::ShowConnectStop(bool shown) { BFconnect->setVisible(shown); }
void TfStoDial::ShowStop(bool shown) { BChiudi->setVisible(shown); }

void TfStoDial::BChiudiClick() { engine_->StopPressed(); }

void TfStoDial::reject() {
    if (!isVisible()) return;
    if (BFconnect->isVisible()) done(ModalConnectStopped);
    else BChiudiClick();
}

} // namespace tavo
