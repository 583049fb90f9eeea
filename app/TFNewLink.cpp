// The object manager.
#include "app/TFNewLink.h"

#include "app/ObjectCreation.h"
#include "app/ProgramMode.h"
#include "app/StartupForms.h"
#include "document/CommonServices.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/view/TKVPreview.h"
#include "platform/ContextHelp.h"
#include "platform/ListBoxWords.h"
#include "platform/StandardControls.h"
#include "platform/StandardIcon.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace tavo {

// Lists the objects of one kind beside a preview and creates, renames, edits or resets them, or
// lets one be chosen. CurrentKind and ChosenIndex are set before the form is shown; the show event
// then runs FormShow and SetManagerMode, which fills the list and ends in RefreshSelection, where
// name, number, buttons and preview follow the current row. A row number doubles as the object's
// index in ObjectStore. Code that changes the controls itself raises filling_ to silence their
// handlers. Closing passes through done(), which leaves choice mode but keeps the chosen values
// for the caller.
LazyForm<TFNewLink> FNewLink;

namespace {

constexpr int Margin = 8; // the left of Label3
constexpr int ColumnWidth = 260;
constexpr int PreviewLeft = Margin + ColumnWidth + Margin;
constexpr int PreviewTop = 32;
constexpr int ListTop = 94;
constexpr int SizeBarHeight = 9;
// The highest ChosenIndex that SetManagerMode accepts; a higher or negative one becomes 0.
constexpr int LastIndex = 0xFFFFFE;
constexpr int HelpPage = 13;

// The order is the kind number: the combo box index is cast straight to CurrentKind and back, so
// an entry moved here would select another kind.
const char* const KindNames[] = {
    "...pagina di testo o finestra popup",
    "...URL in internet",
    "...file .zip (incorpora file)",
    "...file generico da incorporare (incorpora file)",
    "...keyword",
    "...immagine",
    "...mappa cliccabile",
    "...programma",
};

const char* const SelectFirstMessage =
    "Esegui una selezione nella casella \"Oggetto selezionato:\"\r\nSe non esiste alcun "
    "oggetto in casella, puoi crearne uno nuovo\r\nscegliendo \"Nuovo...\"";
// \xE0 is one byte of the program's single-byte text, converted by ToQString. A hex escape runs on
// over any hex digit after it, so the character that follows must not be 0-9 or a-f.
const char* const RenameFileQuestion =
    "In questo caso il nome del file identifica il path\rdove il file sar\xE0 cercato dal "
    "programma in fase\rdi creazione del file incapsulato di ipertesto.\r\rSei sicuro di "
    "volerlo cambiare?";
const char* const DeleteQuestion =
    "Con questo pulsante cancelli l'oggetto\rselezionato. Sei sicuro?";

const char* const ZipFilter = "File ZIP (*.zip)|*.zip|File di formato qualsiasi (*.*)|*.*";
const char* const MediaFilter =
    "Suono WAV (*.wav)|*.wav|Suono Midi (*.mid)|*.mid|Animazione AVI (*.avi)|*.avi|"
    "Animazione MOV (*.mov)|*.mov|File qualsiasi (*.*)|*.*";

QPushButton* Button(QWidget* parent, const char* name, const char* caption, QRect place) {
    auto* b = new QPushButton(ToQString(caption), parent);
    b->setObjectName(name);
    b->setGeometry(place);
    // In a dialog push buttons are auto-default, and Enter in Etitolo would press one of them
    // besides starting the search.
    b->setAutoDefault(false);
    return b;
}

QToolButton* SpeedButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon,
                         const char* hint, int x) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(StandardIcon(parent, icon));
    b->setToolTip(ToQString(hint));
    b->setGeometry(x, 4, 24, 24);
    b->setAutoRaise(true);
    return b;
}

QLabel* Label(QWidget* parent, const char* name, const char* text, QRect place) {
    auto* l = new QLabel(ToQString(text), parent);
    l->setObjectName(name);
    l->setGeometry(place);
    return l;
}

// The name the object manager gives its object: markup characters become '-' (URLs keep
// theirs: "?a=1&b=2" is an address), and a name another object of the kind bears becomes
// the kind's default name.
std::string AcceptableName(std::string name, size_t maxLength, uint8_t kind) {
    // The cut counts bytes and comes before the lookup, so it is the shortened name that is
    // compared with the others. Creation passes 255, renaming 127.
    if (name.size() > maxLength) name.resize(maxLength);
    if (kind == internetLink) FindNamedObject(name, maxLength, kind);
    else FindObjectByName(name, maxLength, kind);
    return name;
}

} // namespace

TFNewLink::TFNewLink(QWidget* parent) : QDialog(parent) {
    setObjectName("TFNewLink");
    setWindowTitle(ToQString("Gestione oggetti"));

    Bsize = new QToolButton(this);
    Bsize->setObjectName("Bsize");
    Bsize->setToolTip(ToQString("Riduci o espandi"));
    Bsize->setGeometry(0, 0, 600, SizeBarHeight);
    connect(Bsize, &QToolButton::clicked, this, &TFNewLink::BsizeClick);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");

    Label3 = Label(Panel1, "Label3", "Tipo di oggetto:", QRect(Margin, 6, 150, 16));
    CBanteprima = new QCheckBox(ToQString("Anteprima"), Panel1);
    CBanteprima->setObjectName("CBanteprima");
    CBanteprima->setChecked(true);
    CBanteprima->setGeometry(Margin + ColumnWidth - 100, 4, 100, 20);
    LTipoOgg = new QComboBox(Panel1);
    LTipoOgg->setObjectName("LTipoOgg");
    for (const char* name : KindNames) LTipoOgg->addItem(ToQString(name));
    LTipoOgg->setGeometry(Margin, 24, ColumnWidth, LTipoOgg->sizeHint().height());
    Label1 = Label(Panel1, "Label1", "Oggetto selezionato:", QRect(Margin, 52, 200, 16));
    Etitolo = new QLineEdit(ToQString("Oggetto"), Panel1);
    Etitolo->setObjectName("Etitolo");
    Etitolo->setGeometry(Margin, 68, ColumnWidth, Etitolo->sizeHint().height());
    LNomeOgg = new QListWidget(Panel1);
    LNomeOgg->setObjectName("LNomeOgg");
    LNomeOgg->setGeometry(Margin, ListTop, ColumnWidth, 100);
    LNomeOgg->viewport()->installEventFilter(this);

    PanelBtn = new QWidget(Panel1);
    PanelBtn->setObjectName("PanelBtn");
    PanelBtn->setGeometry(Margin, 200, ColumnWidth, 176);
    PAzioniSel = new QWidget(PanelBtn);
    PAzioniSel->setObjectName("PAzioniSel");
    PAzioniSel->setGeometry(0, 4, ColumnWidth, 56);
    // Two buttons with a gap of 4 fill the column: 260 / 2 - 2 = 128, so the second starts at 132
    // and ends at 260.
    const int half = ColumnWidth / 2 - 2;
    BProprieta = Button(PAzioniSel, "BProprieta", "Propriet\xE0...", QRect(0, 0, half, 25));
    BReplace = Button(PAzioniSel, "BReplace", "Rinomina", QRect(half + 4, 0, half, 25));
    BCerca = Button(PAzioniSel, "BCerca", "Cerca", QRect(0, 30, half, 25));
    BCancella = Button(PAzioniSel, "BCancella", "Cancella", QRect(half + 4, 30, half, 25));
    GroupBox1 = new QGroupBox(ToQString("Informazioni:"), PanelBtn);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(0, 64, ColumnWidth, 46);
    Label(GroupBox1, "Label4", "Indice:", QRect(8, 20, 50, 18));
    LabelNum = Label(GroupBox1, "LabelNum", "", QRect(60, 20, 60, 18));
    Label(GroupBox1, "Label5", "Totale:", QRect(130, 20, 50, 18));
    LabelNumOgg = Label(GroupBox1, "LabelNumOgg", "", QRect(182, 20, 70, 18));
    BCreaNuovo = Button(PanelBtn, "BCreaNuovo", "Nuova pagina...", QRect(0, 116, half, 27));
    BChiudi = Button(PanelBtn, "BChiudi", "Chiudi", QRect(half + 4, 116, half, 27));
    BInserisci = Button(PanelBtn, "BInserisci", "OK, assegna link", QRect(0, 148, ColumnWidth, 27));

    BPrecedente = SpeedButton(Panel1, "BPrecedente", QStyle::SP_ArrowBack, "Pagina precedente",
                              PreviewLeft + 100);
    Beditor = SpeedButton(Panel1, "Beditor", QStyle::SP_FileDialogDetailedView,
                          "Mostra la pagina nell'editor", PreviewLeft + 126);
    BStretch = SpeedButton(Panel1, "BStretch", QStyle::SP_TitleBarMaxButton,
                           "Adatta l'immagine all'anteprima", PreviewLeft + 152);
    BDomanda =
        SpeedButton(Panel1, "BDomanda", QStyle::SP_DialogHelpButton, "Aiuto", PreviewLeft + 178);

    // The main window must exist before this form is built, as its editor services are taken here
    // without a test for null.
    KVPreview1 = new TKVPreview(fPrinc->EditorServices(), Panel1);
    KVPreview1->setGeometry(PreviewLeft, PreviewTop, 300, 300);
    // The preview works these three widgets itself, which is why BPrecedente is connected to
    // nothing here and LabelNumOgg is not written again.
    KVPreview1->SetBackButton(BPrecedente);
    KVPreview1->SetListaOggetti(LNomeOgg);
    KVPreview1->SetLabelNumOggetti(LabelNumOgg);

    RadioButton1 = new QRadioButton(Panel1);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton1->hide();
    CheckBox1 = new QCheckBox(Panel1);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->hide();

    // activated comes only from the user, so the setCurrentIndex in SetManagerMode does not call
    // the handler again.
    connect(LTipoOgg, &QComboBox::activated, this, [this] { LTipoOggChange(); });
    // The user's choices only: what the form and its preview select there is no click.
    connect(LNomeOgg, &QListWidget::currentRowChanged, this, [this] {
        if (!filling_ && !KVPreview1->UpdatingList()) LNomeOggClick();
    });
    connect(Etitolo, &QLineEdit::textChanged, this, [this] { EtitoloChange(); });
    connect(Etitolo, &QLineEdit::returnPressed, this, &TFNewLink::BCercaClick);
    connect(BCerca, &QPushButton::clicked, this, &TFNewLink::BCercaClick);
    connect(BCreaNuovo, &QPushButton::clicked, this, &TFNewLink::BCreaNuovoClick);
    connect(BReplace, &QPushButton::clicked, this, &TFNewLink::BReplaceClick);
    connect(BProprieta, &QPushButton::clicked, this, &TFNewLink::BProprietaClick);
    connect(BCancella, &QPushButton::clicked, this, &TFNewLink::BCancellaClick);
    connect(BInserisci, &QPushButton::clicked, this, &TFNewLink::BInserisciClick);
    connect(Beditor, &QToolButton::clicked, this, &TFNewLink::BeditorClick);
    connect(BChiudi, &QPushButton::clicked, this, &TFNewLink::BChiudiClick);
    connect(BStretch, &QToolButton::clicked, this, &TFNewLink::BStretchClick);
    connect(CBanteprima, &QCheckBox::clicked, this, &TFNewLink::CBanteprimaClick);
    connect(KVPreview1, &TKVPreview::OnChange, this, &TFNewLink::KVPreview1Change);
    connect(BDomanda, &QToolButton::clicked, this, &TFNewLink::BDomandaClick);

    resize(600, 440);
    FormCreate();
}

void TFNewLink::FormCreate() {
    // A list item is measured with a short placeholder in it.
    LNomeOgg->addItem(QStringLiteral("x"));
    // Needs the placeholder item and the two hidden buttons in place, so it runs after the
    // constructor has made every control and before the list is cleared.
    ControlMetrics = MeasureStandardControls(this);
    LNomeOgg->clear();
    ChoiceMode = false;
    Collapsed = false;
    RestoreCollapse = false;
    Beditor->setEnabled(true);
    BInserisci->hide();
}

void TFNewLink::PrepareObjectChoice(uint8_t kind, int32_t index) {
    ChoiceMode = true;
    BInserisci->show();
    Beditor->setEnabled(false);
    CurrentKind = kind;
    ChosenIndex = index;
    // A visible form would get no new show event from exec(), and FormShow would not run. hide()
    // does not pass through done(), so the choice mode set above survives; close() would reset it.
    hide();
}

// Gives -1 when no row is current; callers test for that before they use it as an object index.
int TFNewLink::SelectedIndex() const { return LNomeOgg->currentRow(); }

void TFNewLink::SetManagerMode() {
    filling_ = true;
    if (CurrentKind > programma) CurrentKind = 0;
    LTipoOgg->setCurrentIndex(CurrentKind);
    setWindowTitle(ToQString(ChoiceMode ? "Scegli l'oggetto da inserire" : "Gestione oggetti"));
    if (ChosenIndex < 0 || ChosenIndex > LastIndex) ChosenIndex = 0;
    LNomeOgg->setCurrentRow(ChosenIndex);
    KVPreview1->ClearPreviewEditor();
    KVPreview1->FillObjectList(CurrentKind);
    KVPreview1->ShowObject(ChosenIndex);
    // Set for every kind and raised to 255 for URLs below. setMaxLength also cuts the text already
    // there, but RefreshSelection writes the selected name in again afterwards.
    Etitolo->setMaxLength(75);
    switch (CurrentKind) {
    case testoHtml:
    case internetLink:
    case zipLink:
    case genLink:
    case programma:
        BInserisci->setText(ToQString("OK, assegna link"));
        if (CurrentKind == testoHtml) BCreaNuovo->setText(ToQString("Nuova pagina..."));
        else if (CurrentKind == internetLink) BCreaNuovo->setText(ToQString("Nuovo link"));
        else BCreaNuovo->setText(ToQString("Nuovo oggetto..."));
        if (CurrentKind == internetLink) Etitolo->setMaxLength(255);
        break;
    case immagine:
        BInserisci->setText(ToQString("OK, inserisci immagine"));
        BCreaNuovo->setText(ToQString("Nuova immagine..."));
        break;
    case mappaClic:
        BInserisci->setText(ToQString("OK, inserisci mappa"));
        BCreaNuovo->setText(ToQString("Nuova mappa..."));
        break;
    default: break;
    }
    // Images, maps and keywords keep the general choice title set above.
    if (ChoiceMode) {
        if (CurrentKind == testoHtml)
            setWindowTitle(ToQString("Scegli la pagina a cui vuoi che il link punti"));
        else if (CurrentKind != keyword && CurrentKind <= programma && CurrentKind != immagine &&
                 CurrentKind != mappaClic)
            setWindowTitle(ToQString("Scegli l'indirizzo o l'oggetto"));
    }
    // The row has to be set again, because the list has been filled for the new kind since the
    // first call.
    LNomeOgg->setCurrentRow(ChosenIndex);
    Beditor->setVisible(CurrentKind == testoHtml);
    filling_ = false;
    RefreshSelection(true);
}

// With no current row, LabelNum and Etitolo keep what they show and the action buttons disappear,
// while the preview is still called with -1. Only pages make a difference between GoToObject and
// ShowObject; pushHistory is false where the same object is merely shown afresh, as after a
// deletion.
void TFNewLink::RefreshSelection(bool pushHistory) {
    const int selected = SelectedIndex();
    if (selected >= 0) {
        LabelNum->setText(QString::number(selected));
        Etitolo->setText(LNomeOgg->item(selected)->text());
    }
    PAzioniSel->setVisible(selected >= 0);
    if (CurrentKind == testoHtml) {
        if (pushHistory) KVPreview1->GoToObject(selected);
        else KVPreview1->ShowObject(selected);
    } else {
        KVPreview1->ClearPreviewEditor();
        KVPreview1->ShowObject(selected);
    }
    KVPreview1->setVisible(true);
    // The kind decides whether room for a preview is needed, so the layout is done again after
    // each refresh.
    FormResize();
}

std::optional<std::string> TFNewLink::ChooseImportFile(uint8_t kind) {
    FileDialogRequest request;
    request.title = "Importa file";
    request.filter = kind == zipLink ? ZipFilter : MediaFilter;
    request.initialDir = DialogInitialDir;
    request.fileName = "default";
    // Without a main window the same request goes to the default dialog.
    return fPrinc ? fPrinc->RunFileDialog(request) : RunDefaultFileDialog(request);
}

void TFNewLink::LTipoOggChange() {
    // ChosenIndex is left alone, so the new kind opens at the index last stored there, not at the
    // row the user had clicked.
    CurrentKind = static_cast<uint8_t>(std::max(LTipoOgg->currentIndex(), 0));
    SetManagerMode();
}

void TFNewLink::LNomeOggClick() {
    RefreshSelection(true);
    if (LNomeOgg->count() == 0) ShowInfo(SelectFirstMessage);
}

void TFNewLink::EtitoloChange() {
    if (filling_ || CurrentKind == internetLink) return;
    const std::string text = FromQString(Etitolo->text());
    const std::string filtered = FilterNameChars(text);
    if (filtered == text) return;
    // setText sends the cursor to the end, so its place is kept and limited to the new length.
    // filling_ stops the nested textChanged from filtering again.
    const int cursor = Etitolo->cursorPosition();
    filling_ = true;
    Etitolo->setText(ToQString(filtered));
    Etitolo->setCursorPosition(std::min<int>(cursor, int(filtered.size())));
    filling_ = false;
}

void TFNewLink::BCercaClick() {
    const QString searched = Etitolo->text();
    std::string word = FromQString(searched);
    ListBoxWords words(LNomeOgg);
    // The search moves the current row, and without the flag that would refresh the form once more
    // through LNomeOggClick.
    filling_ = true;
    FindWordInList(word, 255, words);
    filling_ = false;
    RefreshSelection(true);
    // RefreshSelection has put the found object's name in the field; the typed text returns so
    // that the same search can be repeated.
    Etitolo->setText(searched);
}

void TFNewLink::BCreaNuovoClick() {
    const uint8_t kind = static_cast<uint8_t>(std::max(LTipoOgg->currentIndex(), 0));
    if (kind == keyword) {
        ObjectForms().ShowKeywordManager();
        return;
    }
    // Etitolo usually still holds the selected object's name, so creating without typing gives a
    // duplicate, which AcceptableName replaces.
    std::string name = AcceptableName(FromQString(Etitolo->text()), 255, kind);
    CurrentKind = kind;
    // The new object's index becomes the row SetManagerMode selects; a negative result would be
    // turned into 0 there.
    ChosenIndex = CreateObject(name, kind);
    SetManagerMode();
}

void TFNewLink::RenameListItem(int index) {
    filling_ = true;
    // takeItem hands the item over to the caller, hence the delete. It also moves the current row,
    // which is why the flag is up and the row is set again at the end.
    delete LNomeOgg->takeItem(index);
    LNomeOgg->insertItem(index, ToQString(ObjectListName(CurrentKind, index)));
    LNomeOgg->setCurrentRow(index);
    filling_ = false;
}

void TFNewLink::BReplaceClick() {
    if (CurrentKind == keyword) {
        ObjectForms().ShowKeywordManager();
        return;
    }
    // Only for these two kinds does the name also say where the file is looked for, so the user
    // confirms first.
    if ((CurrentKind == zipLink || CurrentKind == genLink) && AskYesNo(RenameFileQuestion) != IDYES)
        return;
    const std::string name = AcceptableName(FromQString(Etitolo->text()), 127, CurrentKind);
    const int selected = SelectedIndex();
    if (selected < 0 || !ObjectStore.Has(CurrentKind, selected)) return;
    NameObjectRecord(CurrentKind, ObjectStore.Record(CurrentKind, selected), name);
    RenameListItem(selected);
    if (CurrentKind == testoHtml) ObjectForms().RefreshKeywordManager();
}

void TFNewLink::BProprietaClick() {
    const int selected = SelectedIndex();
    if (CurrentKind == keyword || selected < 0 || !ObjectStore.Has(CurrentKind, selected)) return;
    // Stored before the dialog runs, so both values stay changed even when it is cancelled.
    ChosenIndex = selected;
    ChosenRef = MakeObjectRef(CurrentKind, uint32_t(selected));
    if (CurrentKind == internetLink) {
        ShowInfo("Usa rinomina!");
        return;
    }
    if (!RunCreateDialog(CurrentKind, ObjectStore.Record(CurrentKind, selected), selected)) return;
    RenameListItem(selected);
    filling_ = true;
    Etitolo->setText(LNomeOgg->item(selected)->text());
    filling_ = false;
    RefreshSelection(true);
    // In manager mode the main window is reformatted with the edited object, and the form then
    // comes back to the front. A choice in progress leaves the main window as it is.
    if (!ChoiceMode) {
        if (fPrinc) fPrinc->BriformattaClick();
        raise();
    }
}

void TFNewLink::BCancellaClick() {
    if (CurrentKind == keyword) return;
    const int selected = SelectedIndex();
    if (selected < 0 || !ObjectStore.Has(CurrentKind, selected)) {
        ShowInfo("Seleziona prima un oggetto da cancellare!");
        return;
    }
    if (AskYesNo(DeleteQuestion) != IDYES) return;
    // The shown pages keep what was typed into them: they are stored before the record
    // goes, and shown again without storing, so the deleted page's text stays deleted.
    if (CurrentKind == testoHtml && fPrinc && fPrinc->PageView) fPrinc->PageView->StoreAllPages();
    // The record is reset in place and its row stays, so no other index shifts: with object 3
    // deleted, object 4 is still 4 and references to it hold.
    ResetObjectRecord(CurrentKind, ObjectStore.Record(CurrentKind, selected), selected);
    filling_ = true;
    LNomeOgg->item(selected)->setText(ToQString(DefaultObjectTitle));
    LNomeOgg->setCurrentRow(selected);
    filling_ = false;
    if (CurrentKind == testoHtml && fPrinc) fPrinc->ShowPage(CurrentPage, false, false, false);
    RefreshSelection(false);
    raise();
}

void TFNewLink::BInserisciClick() {
    CurrentKind = static_cast<uint8_t>(std::max(LTipoOgg->currentIndex(), 0));
    ChosenIndex = SelectedIndex();
    ChosenRef = MakeObjectRef(CurrentKind, uint32_t(ChosenIndex));
    // With no row the form stays open, so the reference just built from -1 is not delivered as an
    // accepted choice.
    if (ChosenIndex < 0) {
        ShowInfo(SelectFirstMessage);
        return;
    }
    // FormClose runs inside done() but leaves CurrentKind, ChosenRef and ChosenIndex untouched for
    // the caller.
    done(QDialog::Accepted);
}

void TFNewLink::BeditorClick() {
    const int selected = SelectedIndex();
    if (CurrentKind != testoHtml || selected < 0 || !fPrinc) return;
    fPrinc->ShowPage(selected, true, true, false);
}

void TFNewLink::BChiudiClick() {
    ActiveEditor = nullptr;
    // On a visible dialog close() goes through reject() to done(), so FormClose runs on this way
    // out too.
    close();
}

void TFNewLink::BStretchClick() { KVPreview1->SetStretch(!KVPreview1->Stretch()); }

void TFNewLink::CBanteprimaClick() {
    FormResize();
    RefreshSelection(false);
}

// The preview has moved the selection itself, so only the number and name follow. RefreshSelection
// would send the object back to the preview.
void TFNewLink::KVPreview1Change() {
    const int selected = SelectedIndex();
    if (selected < 0) return;
    LabelNum->setText(QString::number(selected));
    Etitolo->setText(LNomeOgg->item(selected)->text());
}

void TFNewLink::BDomandaClick() { ShowContextHelp(HelpPage); }

void TFNewLink::BsizeClick() {
    // Set before resize(), whose resize event makes FormResize choose its layout by this flag.
    Collapsed = height() > Bsize->height();
    if (Collapsed) {
        resize(width(), Bsize->height());
    } else {
        Panel1->show();
        // The preview reaches to the margin above the bottom: the form gets its height back.
        const QPoint previewTop = KVPreview1->mapTo(this, QPoint(0, 0));
        // The collapsed layout does not touch the preview, so its height still tells the old size.
        // A form 440 high has a preview of 391 starting at 41, and 41 + 391 + 8 gives 440 again.
        resize(width(), previewTop.y() + KVPreview1->height() + Margin);
    }
}

void TFNewLink::FormShow() {
    // A collapsed manager opened for a choice is expanded here and RestoreCollapse becomes true;
    // the next showing in manager mode finds the two flags different, collapses it again and sets
    // RestoreCollapse to false.
    if (Collapsed != RestoreCollapse) {
        BsizeClick();
        RestoreCollapse = ChoiceMode;
    }
    Bsize->setVisible(!ChoiceMode);
    SetManagerMode();
}

void TFNewLink::FormClose() {
    Beditor->setEnabled(true);
    BInserisci->hide();
    // Must come before ChoiceMode is cleared, since the handle is released only when the manager
    // closes.
    if (!ChoiceMode) ReleaseWindowHandle(this);
    ChoiceMode = false;
}

void TFNewLink::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TFNewLink::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as after minimizing, and must not reset the
    // selection.
    if (!event->spontaneous()) FormShow();
}

void TFNewLink::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}

bool TFNewLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LNomeOgg->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // The press is swallowed, so it does not select the row under the mouse: the
            // properties are those of the row already current.
            BProprietaClick();
            return true;
        }
        // A click in an empty list changes no row and sends no signal, so the hint to create an
        // object is started from here.
        if (LNomeOgg->count() == 0) LNomeOggClick();
    }
    return QDialog::eventFilter(watched, event);
}

void TFNewLink::FormResize() {
    // The resize() calls below can come back here through resizeEvent.
    if (resizing_) return;
    resizing_ = true;
    if (Collapsed) {
        Bsize->setGeometry(0, 0, width(), SizeBarHeight);
        if (height() != Bsize->height()) resize(width(), Bsize->height());
        resizing_ = false;
        return;
    }
    int w = width();
    int h = height();
    // The least height is 9 + 94 + 176 + 8 + 100 = 387, which leaves the list exactly 100 above
    // the buttons.
    h = std::max(h, SizeBarHeight + ListTop + PanelBtn->height() + Margin + 100);
    const bool previewed =
        (CurrentKind == testoHtml || CurrentKind == immagine || CurrentKind == mappaClic) &&
        CBanteprima->isChecked();
    // With a preview the form may be wider but must show the last tool button: 454 + 24 + 1 + 8 =
    // 487. Without one the width is fixed at 276, where the preview's width comes out as -8 and is
    // held at 0.
    if (previewed) w = std::max(w, BDomanda->x() + BDomanda->width() + 1 + Margin);
    else w = LNomeOgg->x() + LNomeOgg->width() + Margin;
    if (w != width() || h != height()) resize(w, h);
    Bsize->setGeometry(0, 0, w, SizeBarHeight);
    Panel1->setGeometry(0, SizeBarHeight, w, h - SizeBarHeight);
    const int panelHeight = h - SizeBarHeight;
    KVPreview1->setGeometry(PreviewLeft, PreviewTop, std::max(w - Margin - PreviewLeft, 0),
                            std::max(panelHeight - Margin - PreviewTop, 0));
    PanelBtn->move(Margin, panelHeight - PanelBtn->height() - Margin);
    LNomeOgg->resize(LNomeOgg->width(), std::max(PanelBtn->y() - LNomeOgg->y(), 0));
    resizing_ = false;
}

void OpenObjectManager(uint8_t kind, int32_t index) {
    if (!FNewLink) return;
    // Both are set before show(), because a hidden form reads them in FormShow during its show
    // event; one already visible gets no such event and needs the direct call below.
    FNewLink->CurrentKind = kind;
    FNewLink->ChosenIndex = index;
    if (FNewLink->Collapsed) FNewLink->BsizeClick();
    // Shown already, it only follows the new kind and object.
    if (FNewLink->isVisible()) FNewLink->SetManagerMode();
    FNewLink->show();
    FNewLink->showNormal();
    FNewLink->raise();
}

void BGestOggClick() {
    if (ProgramMode == EditorMode) OpenObjectManager(testoHtml, CurrentPage);
}

} // namespace tavo
