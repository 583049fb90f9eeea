// The fetch dialog for any file: a web address downloaded into a local folder.
#include "net/forms/TfPrendi.h"

#include "document/Messages.h"
#include "document/ProgramSettings.h"
#include "net/HttpAnswer.h"
#include "net/UploadRequests.h"
#include "net/forms/TfStoDial.h"
#include "platform/Text.h"
#include "platform/core/Paths.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeView>

namespace tavo {
namespace {

QLineEdit* NewEdit(QWidget* parent, const char* name, QRect geometry) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(127);
    edit->setGeometry(geometry);
    return edit;
}

} // namespace

TfPrendi::TfPrendi(QWidget* parent) : QDialog(parent) {
    setObjectName("fPrendi");
    setWindowTitle(ToQString("Prendi dalla rete..."));
    setFixedSize(560, 400);

    auto* remote = new QGroupBox(ToQString("Prendi file dalla locazione remota:"), this);
    remote->setGeometry(8, 6, 544, 120);
    Efile = NewEdit(remote, "Efile", {8, 26, 488, 24});
    Efile->setMaxLength(255);
    Button2 = new QPushButton("?", remote);
    Button2->setObjectName("Button2");
    Button2->setGeometry(502, 25, 34, 26);
    NewLabel(remote, "Percorso:", {8, 60, 70, 20});
    Erete = NewEdit(remote, "Erete", {80, 56, 456, 24});
    Erete->setReadOnly(true);
    NewLabel(remote, "Server:", {8, 90, 70, 20});
    EServer = NewEdit(remote, "EServer", {80, 86, 280, 24});
    NewLabel(remote, "Porta:", {372, 90, 50, 20});
    Eporta = NewEdit(remote, "Eporta", {424, 86, 112, 24});

    auto* save = new QGroupBox(ToQString("Salva in:"), this);
    save->setGeometry(8, 132, 544, 222);
    Edit1 = NewEdit(save, "Edit1", {8, 24, 528, 24});
    folders.Build(save);
    folders.DirectoryListBox1->setGeometry(8, 54, 528, 128);
    folders.DriveComboBox1->setGeometry(8, 188, 528, 26);

    BOk = new QPushButton(ToQString("&Ok"), this);
    BOk->setObjectName("BOk");
    BOk->setDefault(true);
    BOk->setGeometry(8, 364, 100, 28);
    Button1 = new QPushButton(ToQString("&Annulla"), this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(116, 364, 100, 28);
    Button3 = new QPushButton(ToQString("&Browser"), this);
    Button3->setObjectName("Button3");
    Button3->setGeometry(452, 364, 100, 28);

    InitialUrl.clear();
    connect(Efile, &QLineEdit::textChanged, this, &TfPrendi::EfileChange);
    connect(BOk, &QPushButton::clicked, this, &TfPrendi::BOkClick);
    connect(Button2, &QPushButton::clicked, this, &TfPrendi::Button2Click);
    connect(Button1, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    connect(Button3, &QPushButton::clicked, this, [this] { done(BrowserResult); });
}

void TfPrendi::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TfPrendi::FormShow() {
    BOk->setEnabled(true);
    EServer->setText(ToQString(ProgramSettings.Server));
    Eporta->setText(QString::number(ProgramSettings.Porta));
    if (fStoDial) UseSettingsServer();
    Efile->setText(ToQString(InitialUrl));
}

void TfPrendi::EfileChange() {
    SplitUrlResult url = SplitUrl(FromQString(Efile->text()));
    Edit1->setText(ToQString(url.fileName));
    EServer->setText(ToQString(url.host));
    Eporta->setText(QString::number(url.port));
    Erete->setText(ToQString(url.path));
}

void TfPrendi::BOkClick() {
    try {
        BOk->setEnabled(false);
        bool isNumber = false;
        int port = Eporta->text().toInt(&isNumber);
        if (!isNumber || port < 0 || port > 65535) {
            port = 80;
            Eporta->setText("80");
        }
        DialogueForm().SetServer(FromQString(EServer->text()), uint16_t(port));
        // A URL's tail becomes one name inside the chosen folder.
        std::string name = SafeFileName(FromQString(Edit1->text()));
        if (name.empty()) {
            ShowInfo("Occorre un nome per il file da salvare");
            BOk->setEnabled(true);
            return;
        }
        std::string destination = WithSlash(folders.Folder()) + name;
        DialogueForm().DownloadToFile(RequestPathText(FromQString(Erete->text())), destination);
        done(IDCANCEL);
    } catch (const std::exception& e) {
        ShowInfo(e.what());
        BOk->setEnabled(true);
    }
}

void TfPrendi::Button2Click() {
    std::string server = ProgramSettings.Server.empty() ? "www.server.it" : ProgramSettings.Server;
    ShowInfo("Introdurre ad esempio:\r\rhttp://" + server + ProgramSettings.TavoBaseDir +
             "esempio.kvx");
}

void TfPrendi::done(int result) {
    if (fStoDial) fStoDial->AbortDialogue();
    QDialog::done(result);
}

} // namespace tavo
