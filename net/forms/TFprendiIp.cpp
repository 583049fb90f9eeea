// The fetch dialog for hypertexts: a course's hypertexts, one downloaded and perhaps opened.
#include "net/forms/TFprendiIp.h"

#include "document/KvxFile.h"
#include "document/Messages.h"
#include "document/ProgramSettings.h"
#include "net/UploadRequests.h"
#include "net/forms/TfStoDial.h"
#include "platform/Text.h"
#include "platform/core/Paths.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeView>

namespace tavo {
TFprendiIp::TFprendiIp(QWidget* parent) : QDialog(parent) {
    setObjectName("FprendiIp");
    setWindowTitle(ToQString("Prendi un ipertesto KVX dalla rete Internet"));
    setFixedSize(560, 380);

    LabelSel = NewLabel(this,
                        "Questa finestra \xE8 utilizzabile solo se sul server \xE8 installato il "
                        "sistema TAVOupload.",
                        {8, 6, 544, 20}, "LabelSel");
    auto* net = new QGroupBox(ToQString("Ipertesto da prendere dalla rete Internet:"), this);
    net->setGeometry(8, 30, 270, 300);
    NewLabel(net, "Utente:", {8, 28, 54, 20});
    Eutente = new QLineEdit(net);
    Eutente->setObjectName("Eutente");
    Eutente->setReadOnly(true);
    Eutente->setGeometry(64, 24, 196, 24);
    BConfigura = new QPushButton(ToQString("&Configura..."), net);
    BConfigura->setObjectName("BConfigura");
    BConfigura->setGeometry(136, 54, 124, 26);
    CBcorsi = new QComboBox(net);
    CBcorsi->setObjectName("CBcorsi");
    CBcorsi->setGeometry(8, 86, 252, 26);
    Ltavo = new QListWidget(net);
    Ltavo->setObjectName("Ltavo");
    Ltavo->setGeometry(8, 118, 252, 172);

    auto* save = new QGroupBox(ToQString("Salva in:"), this);
    save->setGeometry(286, 30, 266, 300);
    Edit1 = new QLineEdit(save);
    Edit1->setObjectName("Edit1");
    Edit1->setMaxLength(127);
    Edit1->setGeometry(8, 24, 250, 24);
    folders.Build(save);
    folders.DirectoryListBox1->setGeometry(8, 54, 250, 200);
    folders.DriveComboBox1->setGeometry(8, 262, 250, 26);

    BEdita = new QPushButton(ToQString("&Edita"), this);
    BEdita->setObjectName("BEdita");
    BEdita->setDefault(true);
    BEdita->setGeometry(8, 342, 100, 28);
    BOk = new QPushButton(ToQString("&Prendi"), this);
    BOk->setObjectName("BOk");
    BOk->setGeometry(116, 342, 100, 28);
    BAnnulla = new QPushButton(ToQString("&Annulla"), this);
    BAnnulla->setObjectName("BAnnulla");
    BAnnulla->setGeometry(452, 342, 100, 28);

    CBdirRead = NewHiddenCombo(this, "CBdirRead");
    CBdirWrite = NewHiddenCombo(this, "CBdirWrite");
    MemoTavoIndx = NewHiddenMemo(this, "MemoTavoIndx");
    MemoRxBuf = NewHiddenMemo(this, "MemoRxBuf");
    courses_ = {CBcorsi, CBdirWrite, CBdirRead};

    OpenHypertext = [](const std::string& path) { LoadDocument(path, 1); };

    connect(CBcorsi, &QComboBox::activated, this, &TFprendiIp::CBcorsiChange);
    connect(BConfigura, &QPushButton::clicked, this, &TFprendiIp::BConfiguraClick);
    connect(Ltavo, &QListWidget::itemClicked, this, &TFprendiIp::LtavoClick);
    connect(BOk, &QPushButton::clicked, this, &TFprendiIp::BOkClick);
    connect(BEdita, &QPushButton::clicked, this, &TFprendiIp::BEditaClick);
    connect(BAnnulla, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

void TFprendiIp::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TFprendiIp::FormShow() {
    BOk->setEnabled(true);
    BEdita->setEnabled(true);
    LoadCourseRights(courses_, Eutente, MemoRxBuf);
    CBcorsiChange();
    folders.Refresh();
}

void TFprendiIp::CBcorsiChange() {
    try {
        LoadCourseIndex(courses_, Ltavo, index_, MemoTavoIndx, false);
    } catch (const std::exception& e) {
        ShowInfo(e.what());
    }
}

void TFprendiIp::BConfiguraClick() {
    if (ShowServerOptions) ShowServerOptions(this);
    FormShow();
    raise();
    activateWindow();
}

void TFprendiIp::LtavoClick() {
    if (QListWidgetItem* item = Ltavo->currentItem()) Edit1->setText(item->text());
}

// The program's own work folders are named by 8 hexadecimal digits beginning with 0.
bool TFprendiIp::InTemporaryFolder() {
    std::string last = FileNamePart(folders.Folder());
    if (last.empty() || last[0] != '0') return false;
    ShowInfo("Non \xE8 possibile scaricare l'ipertesto in questa directory temporanea!");
    folders.Refresh();
    return true;
}

bool TFprendiIp::Download() {
    QListWidgetItem* item = Ltavo->currentItem();
    if (!item) {
        ShowInfo("Selezionare un corso, quindi selezionare\run ipertesto nella lista \"Ipertesti "
                 "disponibili\"");
        return false;
    }
    // Names from the index and the typed name both become one name inside the folder.
    std::string name = SafeFileName(FromQString(Edit1->text()));
    std::string remote = SafeFileName(FromQString(item->text()));
    if (name.empty() || remote.empty()) {
        ShowInfo("Occorre un nome per il file da salvare");
        return false;
    }
    BOk->setEnabled(false);
    BEdita->setEnabled(false);
    UseSettingsServer();
    destination_ = (WithSlash(folders.Folder()) + name).substr(0, 255);
    int status = DialogueForm().DownloadToFile(RequestPathText(courses_.ReadFolder() + remote),
                                               destination_);
    if (status != 200) ShowInfo("File non presente o errore in ricezione");
    return true;
}

void TFprendiIp::BOkClick() {
    try {
        if (InTemporaryFolder()) return;
        if (Download()) done(IDOK);
    } catch (const std::exception& e) {
        ShowInfo(e.what());
    }
}

void TFprendiIp::BEditaClick() {
    try {
        if (InTemporaryFolder()) return;
        if (!Ltavo->currentItem()) {
            ShowInfo("Selezionare un corso, quindi selezionare\run ipertesto nella lista "
                     "\"Ipertesti disponibili\"");
            return;
        }
        // A save that did not happen (cancelled, or the write failed) stops here, so the
        // document the user wanted kept is not replaced by the download.
        if (AskYesNo("Con questa scelta editerai il file preso dalla rete.\rVuoi salvare le "
                     "ultime modifiche al file attuale?") == IDYES &&
            SaveOpenDocument && !SaveOpenDocument())
            return;
        if (!Download()) return;
        if (OpenHypertext) OpenHypertext(destination_);
        done(IDOK);
    } catch (const std::exception& e) {
        ShowInfo(e.what());
    }
}

} // namespace tavo
