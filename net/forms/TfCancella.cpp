// The delete dialog: a published hypertext removed from a course's index and from the server.
#include "net/forms/TfCancella.h"

#include "document/Messages.h"
#include "document/ProgramSettings.h"
#include "platform/Text.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

namespace tavo {
TfCancella::TfCancella(QWidget* parent) : QDialog(parent) {
    setObjectName("fCancella");
    setWindowTitle(ToQString("Cancellazione ipertesti"));
    setFixedSize(420, 360);

    LabelSel = NewLabel(this,
                        "Questa pagina \xE8 disponibile solo se sul server \xE8 installato il "
                        "sistema TAVOupload",
                        {8, 6, 404, 36}, "LabelSel");
    NewLabel(this, "Utente:", {8, 50, 60, 20});
    Eutente = new QLineEdit(this);
    Eutente->setObjectName("Eutente");
    Eutente->setReadOnly(true);
    Eutente->setGeometry(70, 46, 180, 24);
    BConfigura = new QPushButton(ToQString("&Configura..."), this);
    BConfigura->setObjectName("BConfigura");
    BConfigura->setGeometry(288, 45, 124, 26);
    NewLabel(this, "Corsi/Argomenti disponibili:", {8, 80, 300, 20});
    CBcorsi = new QComboBox(this);
    CBcorsi->setObjectName("CBcorsi");
    CBcorsi->setGeometry(8, 100, 404, 26);
    NewLabel(this, "Ipertesti disponibili:", {8, 134, 300, 20});
    Ltavo = new QListWidget(this);
    Ltavo->setObjectName("Ltavo");
    Ltavo->setGeometry(8, 154, 404, 110);
    BCancLocKey = new QPushButton(this);
    BCancLocKey->setObjectName("BCancLocKey");
    BCancLocKey->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    BCancLocKey->setGeometry(8, 274, 40, 40);
    BCancLocKey->setToolTip(ToQString("Cancella"));
    NewLabel(this,
             "Per cancellare l'ipertesto selezionato immetti la password e premi il pulsante a "
             "fianco.",
             {56, 272, 356, 34});
    NewLabel(this, "Password:", {56, 312, 70, 20});
    Epass = NewPasswordEdit(this, "Epass");
    Epass->setGeometry(130, 308, 150, 24);
    BChiudi = new QPushButton(ToQString("&Finito"), this);
    BChiudi->setObjectName("BChiudi");
    BChiudi->setDefault(true);
    BChiudi->setGeometry(312, 322, 100, 28);

    // Outside the visible area, as the monitors of the publish dialog.
    CBdirRead = NewHiddenCombo(this, "CBdirRead");
    CBdirWrite = NewHiddenCombo(this, "CBdirWrite");
    MemoTavoIndx = NewHiddenMemo(this, "MemoTavoIndx");
    MemoRxBuf = NewHiddenMemo(this, "MemoRxBuf");
    courses_ = {CBcorsi, CBdirWrite, CBdirRead};

    connect(CBcorsi, &QComboBox::activated, this, &TfCancella::CBcorsiChange);
    connect(BConfigura, &QPushButton::clicked, this, &TfCancella::BConfiguraClick);
    connect(BCancLocKey, &QPushButton::clicked, this, &TfCancella::BCancLocKeyClick);
    connect(BChiudi, &QPushButton::clicked, this, &QDialog::accept);
}

void TfCancella::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TfCancella::FormShow() {
    LoadCourseRights(courses_, Eutente, MemoRxBuf);
    CBcorsiChange();
}

void TfCancella::CBcorsiChange() {
    try {
        LoadCourseIndex(courses_, Ltavo, index_, MemoTavoIndx, true);
    } catch (const std::exception& e) {
        ShowInfo(e.what());
    }
}

void TfCancella::BConfiguraClick() {
    if (ShowServerOptions) ShowServerOptions(this);
    FormShow();
}

void TfCancella::BCancLocKeyClick() {
    try {
        if (Epass->text().isEmpty()) {
            ShowInfo("Introdurre la password!");
            return;
        }
        if (AskYesNo("Sei sicuro?\rNon sar\xE0 possibile annullare.") != IDYES) return;
        SessionPassword = FromQString(Epass->text()).substr(0, 40);
        QListWidgetItem* item = Ltavo->currentItem();
        if (!item) {
            ShowInfo("Seleziona un ipertesto. Se non ne compaiono\rnon ci sono ipertesti "
                     "disponibili oppure la\rconfigurazione \xE8 errata.");
            return;
        }
        FormPublishServer server;
        DeletePublished(server, index_, courses_.WriteFolder(), FromQString(item->text()));
        CBcorsiChange();
    } catch (const std::exception& e) {
        ShowInfo(e.what());
    }
}

} // namespace tavo
