// The publish dialog: the user's courses, and the open hypertext put into one of them.
#include "net/forms/tFrete1.h"

#include "document/DocumentHeader.h"
#include "document/KvxFile.h"
#include "document/Messages.h"
#include "document/ProgramSettings.h"
#include "net/UploadScript.h"
#include "net/forms/TfStoDial.h"
#include "platform/ContextHelp.h"
#include "platform/Text.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

namespace tavo {
namespace {

// Slots are the event loop's edge: what they throw becomes a message.
template <class F> void Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ShowInfo(e.what());
    }
}

} // namespace

tFrete1::tFrete1(QWidget* parent) : QDialog(parent) {
    setObjectName("Frete1");
    setWindowTitle(ToQString("Rendi disponibile in rete internet l'ipertesto"));
    setFixedSize(NarrowWidth, 300);

    LabelWarn = NewLabel(this,
                         "Se sul server WWW \xE8 installato TAVOupload (contattare il sistemista "
                         "per essere registrati come utenti), \xE8 sufficiente scegliere un "
                         "argomento e premere OK per rendere disponibile su Internet l'ipertesto "
                         "corrente.",
                         {8, 6, 378, 64}, "LabelWarn");
    LabelSel = NewLabel(this,
                        "TAVOupload trovato sul server.  Scegli un corso/argomento: il tuo "
                        "ipertesto sar\xE0 riversato in rete ed aggiunto all'elenco preesistente "
                        "per il corso/argomento prescelto.",
                        {8, 6, 378, 64}, "LabelSel");
    NewLabel(this, "Utente:", {8, 80, 70, 20});
    Eutente = new QLineEdit(this);
    Eutente->setObjectName("Eutente");
    Eutente->setReadOnly(true);
    Eutente->setGeometry(80, 76, 170, 24);
    Button2 = NewButton(this, "Button2", "&Configura...", {262, 75, 124, 26});
    NewLabel(this, "Corso/argomento:", {8, 110, 200, 20});
    CBcorsi = new QComboBox(this);
    CBcorsi->setObjectName("CBcorsi");
    CBcorsi->setGeometry(8, 130, 378, 26);
    NewLabel(this, "Indirizzo dell'elenco:", {8, 164, 200, 20});
    Eindirizzo = new QLineEdit(this);
    Eindirizzo->setObjectName("Eindirizzo");
    Eindirizzo->setReadOnly(true);
    Eindirizzo->setGeometry(8, 184, 378, 24);
    NewLabel(this, "Password:", {8, 222, 70, 20});
    Epass = NewPasswordEdit(this, "Epass");
    Epass->setGeometry(80, 218, 170, 24);

    BChiudi = NewButton(this, "BChiudi", "&Ok", {8, 260, 86, 28});
    BChiudi->setDefault(true);
    Button1 = NewButton(this, "Button1", "&Annulla", {102, 260, 86, 28});
    BDomanda = NewButton(this, "BDomanda", "&?", {196, 260, 40, 28});
    BAvanzate = NewButton(this, "BAvanzate", "A&vanzate >>", {262, 260, 124, 28});

    // The advanced part, right of LLimit.
    Notebook = new QTabWidget(this);
    Notebook->setObjectName("Notebook");
    Notebook->setGeometry(NarrowWidth + 4, 6, WideWidth - NarrowWidth - 12, 248);
    auto* monitors = new QWidget;
    Notebook->addTab(monitors, "Monitors");
    NewLabel(monitors, "Lettura:", {6, 8, 64, 20});
    EdirRead = NewLowerCaseEdit(monitors, "EdirRead", 127);
    EdirRead->setGeometry(72, 4, 262, 24);
    NewLabel(monitors, "Scrittura:", {6, 38, 64, 20});
    EdirWrite = NewLowerCaseEdit(monitors, "EdirWrite", 127);
    EdirWrite->setGeometry(72, 34, 262, 24);
    MemoRxBuf = NewMemo(monitors, "MemoRxBuf");
    MemoRxBuf->setGeometry(6, 66, 160, 146);
    MemoTavoIndx = NewMemo(monitors, "MemoTavoIndx");
    MemoTavoIndx->setGeometry(172, 66, 162, 100);
    MemoClientIni = NewMemo(monitors, "MemoClientIni");
    MemoClientIni->setGeometry(172, 170, 162, 42);
    BVediMemo = NewButton(this, "BVediMemo", "<< &Nascondi", {WideWidth - 132, 260, 124, 28});

    CBdirWrite = NewHiddenCombo(this, "CBdirWrite");
    CBdirRead = NewHiddenCombo(this, "CBdirRead");
    BaltreInfo = NewButton(this, "BaltreInfo", "Altre informazioni", {0, 0, 10, 10});
    BaltreInfo->hide();
    courses_ = {CBcorsi, CBdirWrite, CBdirRead};

    connect(Button2, &QPushButton::clicked, this, &tFrete1::Button2Click);
    connect(CBcorsi, &QComboBox::activated, this, &tFrete1::CBcorsiChange);
    // Typed folders get their final "/" when the edit is left, not at every key.
    connect(EdirRead, &QLineEdit::editingFinished, this, &tFrete1::EdirReadChange);
    connect(EdirWrite, &QLineEdit::textChanged, this, &tFrete1::EdirWriteChange);
    connect(BChiudi, &QPushButton::clicked, this, &tFrete1::BChiudiClick);
    connect(Button1, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    connect(BDomanda, &QPushButton::clicked, this, &tFrete1::BDomandaClick);
    connect(BVediMemo, &QPushButton::clicked, this, &tFrete1::BVediMemoClick);
    connect(BAvanzate, &QPushButton::clicked, this, &tFrete1::BVediMemoClick);
    connect(BaltreInfo, &QPushButton::clicked, this, &tFrete1::BVediMemoClick);
}

void tFrete1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void tFrete1::SetClientWidth(int width) { setFixedSize(width, height()); }

void tFrete1::FormShow() {
    SetClientWidth(NarrowWidth);
    LoadRights();
    Epass->setText(ToQString(SessionPassword));
}

void tFrete1::ShowWarning(bool wide) {
    LabelWarn->show();
    LabelSel->hide();
    if (wide) SetClientWidth(WideWidth);
}

void tFrete1::LoadRights() {
    try {
        UseSettingsServer();
        Eutente->setText(ToQString(ProgramSettings.Utente));
        courses_.Clear();
        LabelWarn->hide();
        LabelSel->show();
        MemoRxBuf->clear();
        MemoLines answer;
        int status = UploadScript(DialogueForm().Dialogue()).RequestUserRights(answer);
        SetMemoLines(MemoRxBuf, answer);
        if (status != 200) {
            ShowWarning(true);
            return;
        }
        courses_.Fill(ParseUserRights(answer, ProgramSettings.Utente));
        if (CBcorsi->count() > 0) {
            CBcorsiChange();
        } else {
            ShowInfo("Non trovo alcuna directory sul sistema remoto\ra cui l' utente selezionato "
                     "abbia diritto di accesso.\rCambiare la configurazione, contattare il "
                     "sistemista,\ro immettere la directory manualmente.");
            ShowWarning(false);
        }
    } catch (const std::exception&) {
        ShowWarning(false);
    }
}

void tFrete1::CBcorsiChange() {
    EdirRead->setText(ToQString(courses_.ReadFolder()));
    EdirWrite->setText(ToQString(courses_.WriteFolder()));
    EdirReadChange();
    EdirWriteChange();
}

void tFrete1::EdirReadChange() {
    std::string folder = WithSlash(FromQString(EdirRead->text()));
    if (FromQString(EdirRead->text()) != folder) EdirRead->setText(ToQString(folder));
    Eindirizzo->setText(ToQString("http://" + ProgramSettings.Server + folder + "lista.html"));
}

void tFrete1::EdirWriteChange() { WriteDir = FromQString(EdirWrite->text()); }

void tFrete1::BVediMemoClick() { SetClientWidth(width() == NarrowWidth ? WideWidth : NarrowWidth); }

void tFrete1::BDomandaClick() { ShowContextHelp(30); }

void tFrete1::Button2Click() {
    if (ShowServerOptions) ShowServerOptions(this);
    LoadRights();
}

void tFrete1::BChiudiClick() {
    Guarded([this] {
        SessionPassword = FromQString(Epass->text()).substr(0, 40);
        FormPublishServer server;
        MemoLines clientIni, index;
        PublishRequest request{DocumentPath, DocHeader.Title.shown(), WriteDir,
                               FromQString(EdirRead->text())};
        bool published = PublishDocument(server, request, clientIni, index);
        SetMemoLines(MemoClientIni, clientIni);
        SetMemoLines(MemoTavoIndx, index);
        if (published) done(IDOK);
    });
}

bool PublishOpenDocument(QWidget* parent, const std::string& documentPath, bool modified,
                         const std::function<bool()>& save) {
    if (modified) {
        if (AskYesNo("E' necessario salvare il file anche in locale,\rlo faccio?") != IDYES)
            return false;
        if (!(save ? save() : SaveDocument(documentPath))) return false;
    }
    tFrete1 dialog(parent);
    dialog.SetDocumentPath(documentPath);
    return dialog.exec() == IDOK;
}

} // namespace tavo
