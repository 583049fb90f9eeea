// The program options dialog.
#include "app/TfOpzProg.h"

#include "app/FormControls.h"
#include "app/TfPrinc.h"
#include "document/Messages.h"
#include "document/ProgramSettings.h"
#include "net/HttpAnswer.h"
#include "net/UploadScript.h"
#include "net/forms/TfStoDial.h"
#include "net/forms/UploadForms.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace tavo {

namespace {

constexpr int PageWidth = 560;
constexpr int FieldLeft = 240; // the edits of the labelled rows
// 560 - 240 - 24 = 296, which leaves a margin of 24 to the right of the edits.
constexpr int FieldWidth = PageWidth - FieldLeft - 24;
constexpr int EditHeight = 22;
constexpr int ButtonHeight = 25;

// Description and pattern are separated by a bar, the form in which the file dialog request
// receives its filter.
constexpr const char* AnyFileFilter = "File di formato qualsiasi (*.*)|*.*";
constexpr const char* WorkFolderMessage =
    "La directory di lavoro deve essere indicata per intero,\r"
    "a partire dalla radice (per esempio /home/utente/tavo/).";

// The number a box shows, nothing when its text is none.
std::optional<int> BoxNumber(const QSpinBox* box) {
    // The text is parsed because value() still gives a number when the box has been emptied.
    // cleanText leaves out any prefix or suffix.
    bool ok = false;
    const int value = box->cleanText().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::string Text(const QLineEdit* edit) { return FromQString(edit->text()); }

std::string GridCell(const QTableWidget* grid, int row, int column) {
    // A table cell has no item until one is set, so a null pointer here stands for an empty cell.
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? FromQString(item->text()) : std::string();
}

void SetGridCell(QTableWidget* grid, int row, int column, const std::string& text) {
    // An existing item is reused; a new one passes to the table, which owns and deletes it.
    if (QTableWidgetItem* item = grid->item(row, column)) item->setText(ToQString(text));
    else grid->setItem(row, column, new QTableWidgetItem(ToQString(text)));
}

void FollowUserEdit(const QLineEdit* edit) {
    // The user name goes into the settings while it is being typed, not at OK. That is how the
    // server and password pages share it, and Annulla does not take it back. The cut counts bytes,
    // whereas the edit's own limit counts characters.
    ProgramSettings.Utente = Text(edit).substr(0, MaxSettingUser);
}

} // namespace

// Builds the five pages and then the buttons common to them. FormShow loads the settings at each
// show, and BChiudiClick checks and applies them. Three things do not wait for OK: the user name,
// the daily suggestion box and the default font sizes are written to ProgramSettings at once.
TfOpzProg::TfOpzProg(QWidget* parent) : QDialog(parent) {
    setObjectName("TfOpzProg");
    setWindowTitle(ToQString("Opzioni del programma"));
    setFixedSize(PageWidth + 18, 392);

    TabbedNotebook1 = new QTabWidget(this);
    TabbedNotebook1->setObjectName("TabbedNotebook1");
    TabbedNotebook1->setGeometry(6, 6, PageWidth + 6, 340);
    // The order of these captions must follow the Page values, since those serve both as indexes
    // into page and as tab numbers.
    const char* const pages[] = {"Generali", "Editor", "Programmi di estensione",
                                 "Sistema TAVOupload", "Password"};
    QWidget* page[5];
    for (int i = 0; i < 5; ++i) {
        // Created without a parent: addTab gives the page to the notebook, which then owns it.
        page[i] = new QWidget;
        TabbedNotebook1->addTab(page[i], ToQString(pages[i]));
    }
    BuildGeneralPage(page[GeneralPage]);
    BuildEditorPage(page[EditorPage]);
    BuildExtensionsPage(page[ExtensionsPage]);
    BuildServerPage(page[ServerPage]);
    BuildPasswordPage(page[PasswordPage]);

    BChiudi = NewButton(this, "BChiudi", "&OK", QRect(PageWidth - 184, 356, 90, ButtonHeight));
    BChiudi->setDefault(true);
    BAnnulla =
        NewButton(this, "BAnnulla", "&Annulla", QRect(PageWidth - 84, 356, 90, ButtonHeight));
    connect(BChiudi, &QPushButton::clicked, this, &TfOpzProg::BChiudiClick);
    connect(BAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    // Connected only after the tabs exist, because adding the first tab already emits
    // currentChanged.
    connect(TabbedNotebook1, &QTabWidget::currentChanged, this, &TfOpzProg::TabbedNotebook1Change);
    // Sets up the grid's headers, so BuildExtensionsPage must have created the grid by now.
    FormCreate();
}

void TfOpzProg::BuildGeneralPage(QWidget* page) {
    CBImmagini60 = NewCheckBox(page, "CBImmagini60", "Non caricare immagini ", QPoint(10, 12));
    NewLabel(page, "Immagini in cache:", QRect(FieldLeft, 14, 140, 18));
    ENumImageCache = NewSpinEdit(page, "ENumImageCache", MinImageCache, MaxImageCache,
                                 QRect(FieldLeft + 150, 10, 70, EditHeight));

    QGroupBox* local =
        NewGroupBox(page, "Configurazione locale:", QRect(6, 44, PageWidth - 12, 80));
    NewLabel(local, "Directory di lavoro:", QRect(10, 24, 300, 18));
    // The work folder is used whole even when the settings file cannot hold it (a long
    // data folder, a deep folder chosen): cut by the box, it would name another folder.
    Elavoro = NewLineEdit(local, "Elavoro", MaxWorkFolderText,
                          QRect(10, 44, PageWidth - 140, EditHeight));
    Button5 =
        NewButton(local, "Button5", "&Sfoglia...", QRect(PageWidth - 122, 42, 95, ButtonHeight));
    connect(Button5, &QPushButton::clicked, this, &TfOpzProg::Button5Click);

    QGroupBox* fonts = NewGroupBox(page, "Dimensioni font (dal pi\xF9 piccolo al pi\xF9 grande):",
                                   QRect(6, 134, PageWidth - 12, 80));
    for (int box = 0; box < FontSizeCount; ++box) {
        // The boxes stand 52 apart and are 48 wide, leaving gaps of 4: box 0 starts at 10, box 1
        // at 62, box 5 at 270.
        const std::string name = "Edit" + std::to_string(box);
        QSpinBox* spin = NewSpinEdit(fonts, name.c_str(), MinFontSize, MaxFontSize,
                                     QRect(10 + box * 52, 34, 48, EditHeight));
        FontSizeBoxes[box] = spin;
        // The signal also follows every setValue made by ShowFontSizes. Without the flag, each box
        // being refreshed would be taken for an edit and start another refresh.
        connect(spin, &QSpinBox::valueChanged, this, [this, box](int value) {
            if (!showingFontSizes_) FontSizeChanged(box, value);
        });
    }
    // The seventh size is kept and written back, never shown.
    FontSizeBoxes[FontSizeRow::Visible]->hide();

    SpinButton1 = new QWidget(fonts);
    SpinButton1->setObjectName("SpinButton1");
    // Box 5, the last one visible, ends at 270 + 48 = 318, so the arrows at 326 stand just to its
    // right. The two buttons, 17 high each, fill the 34 of this holder.
    SpinButton1->setGeometry(326, 28, 20, 34);
    SpinButton1Up = new QToolButton(SpinButton1);
    SpinButton1Up->setObjectName("SpinButton1Up");
    SpinButton1Up->setArrowType(Qt::UpArrow);
    SpinButton1Up->setGeometry(0, 0, 20, 17);
    // While the button is held down, clicked is emitted repeatedly, and each repeat makes one spin
    // step.
    SpinButton1Up->setAutoRepeat(true);
    SpinButton1Down = new QToolButton(SpinButton1);
    SpinButton1Down->setObjectName("SpinButton1Down");
    SpinButton1Down->setArrowType(Qt::DownArrow);
    SpinButton1Down->setGeometry(0, 17, 20, 17);
    SpinButton1Down->setAutoRepeat(true);
    connect(SpinButton1Up, &QToolButton::clicked, this, &TfOpzProg::SpinButton1UpClick);
    connect(SpinButton1Down, &QToolButton::clicked, this, &TfOpzProg::SpinButton1DownClick);
    Button2 = NewButton(fonts, "Button2", "&Default", QRect(370, 32, 85, ButtonHeight));
    connect(Button2, &QPushButton::clicked, this, &TfOpzProg::Button2Click);
}

void TfOpzProg::BuildEditorPage(QWidget* page) {
    CheckBox1 = NewCheckBox(page, "CheckBox1", "Promemoria salvataggio:  ogni", QPoint(10, 12));
    EditTime = NewSpinEdit(page, "EditTime", MinReminderBox, MaxReminderBox,
                           QRect(FieldLeft, 10, 56, EditHeight));
    EditTime->setValue(MinReminderBox);
    NewLabel(page, "minuti", QRect(FieldLeft + 64, 14, 80, 18));
    CBFastRedraw = NewCheckBox(page, "CBFastRedraw", "Ridisegno veloce", QPoint(10, 44));
    CBAutoRicLink =
        NewCheckBox(page, "CBAutoRicLink", "Autorichiedi assegnazione nuovi link", QPoint(10, 68));
    CBSugg = NewCheckBox(page, "CBSugg", "Suggerimento del giorno", QPoint(10, 92));
    CBdbtest = NewCheckBox(page, "CBdbtest", "Test dati dinamici (richiede conn. Internet)",
                           QPoint(10, 116));
    CBbrowse =
        NewCheckBox(page, "CBbrowse", "Browse (richiede conn. Internet attiva)", QPoint(10, 140));
    // clicked is used rather than toggled so that setChecked in FormShow does not write the
    // setting or lay out the main window again.
    connect(CBSugg, &QCheckBox::clicked, this, &TfOpzProg::CBSuggClick);

    QGroupBox* advanced = NewGroupBox(page, "Avanzate:", QRect(6, 172, PageWidth - 12, 82));
    NewLabel(advanced, "Programma compilatore di RTF in Help di Windows (HCP):",
             QRect(10, 24, PageWidth - 40, 18));
    EhcpPath = NewLineEdit(advanced, "EhcpPath", MaxOptionsPath,
                           QRect(10, 46, PageWidth - 140, EditHeight));
    Button4 =
        NewButton(advanced, "Button4", "&Sfoglia...", QRect(PageWidth - 122, 44, 95, ButtonHeight));
    connect(Button4, &QPushButton::clicked, this, &TfOpzProg::Button4Click);
}

void TfOpzProg::BuildExtensionsPage(QWidget* page) {
    NewLabel(page,
             "Quando TAVO trover\xE0 un link ad un file con una delle seguenti estensioni, "
             "avvier\xE0 il programma corrispondente a lato, passando il file come parametro.",
             QRect(8, 6, PageWidth - 16, 36));
    // The cells have no items yet; FormShow creates them through SetGridCell.
    StringGrid1 = new QTableWidget(ExtensionRows, 3, page);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setGeometry(6, 46, PageWidth - 12, 222);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // A single click only selects a cell, which is enough for BSfogliaClick to know its row.
    // Editing starts with a double click, the edit key or by typing.
    StringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    StringGrid1->verticalHeader()->hide();
    BSfoglia =
        NewButton(page, "BSfoglia", "&Sfoglia...", QRect(PageWidth - 107, 276, 95, ButtonHeight));
    connect(BSfoglia, &QPushButton::clicked, this, &TfOpzProg::BSfogliaClick);
}

void TfOpzProg::BuildServerPage(QWidget* page) {
    QGroupBox* net = NewGroupBox(page, "Configurazione di rete:", QRect(6, 8, PageWidth - 12, 190));
    // Places the label and returns the rectangle for its edit, so one call yields an aligned row.
    // For y = 26 the label is at 29, nearer the middle of the edit, and the edit runs from 240 for
    // 296.
    auto row = [net](const char* label, int y) {
        NewLabel(net, label, QRect(10, y + 3, FieldLeft - 20, 18));
        return QRect(FieldLeft, y, FieldWidth, EditHeight);
    };
    Eserver = NewLineEdit(net, "Eserver", MaxOptionsPath, row("Server HTTP:", 26));
    SEporta = NewSpinEdit(net, "SEporta", 0, MaxPort, row("Porta:", 58));
    // The port box first takes the rectangle of a whole row and is then narrowed from 296 to 90.
    SEporta->resize(90, EditHeight);
    Eutente = NewLineEdit(net, "Eutente", MaxSettingUser, row("Identificatore utente TAVOup:", 90));
    EtavoBaseDir =
        NewLineEdit(net, "EtavoBaseDir", MaxOptionsPath, row("Directory remota di TAVOup:", 122));
    ETavobasedir2 = NewLineEdit(net, "ETavobasedir2", MaxOptionsPath, row("Upload:", 154));
    BCambiaPass =
        NewButton(page, "BCambiaPass", "&Cambia password...", QRect(8, 210, 160, ButtonHeight));
    // textChanged also follows setText, so a name put in by code passes through EutenteChange and
    // is written back to the settings.
    connect(Eutente, &QLineEdit::textChanged, this, &TfOpzProg::EutenteChange);
    connect(BCambiaPass, &QPushButton::clicked, this, &TfOpzProg::BCambiaPassClick);
}

void TfOpzProg::BuildPasswordPage(QWidget* page) {
    NewLabel(page, "Tramite questa finestra puoi cambiare la tua password nel sistema TAVOupload.",
             QRect(8, 8, PageWidth - 16, 36));
    auto row = [page](const char* label, int y) {
        NewLabel(page, label, QRect(10, y + 3, FieldLeft - 20, 18));
        // These edits lie directly on the page, while those of the server page lie in a group box
        // placed at 6. The extra 6 makes both columns start at the same place, 246.
        return QRect(FieldLeft + 6, y, FieldWidth, EditHeight);
    };
    EUtente2 =
        NewLineEdit(page, "EUtente2", MaxSettingUser, row("Identificatore utente TAVOup:", 52));
    Evecchia = NewPasswordEdit(page, "Evecchia");
    // The old and new passwords have separate limits; both edits for the new one share the same
    // limit, so the repeated text can match a new password of full length.
    Evecchia->setMaxLength(MaxOldPassword);
    Evecchia->setGeometry(row("Vecchia password:", 84));
    Enuova = NewPasswordEdit(page, "Enuova");
    Enuova->setMaxLength(MaxNewPassword);
    Enuova->setGeometry(row("Nuova password:", 116));
    Enuova1 = NewPasswordEdit(page, "Enuova1");
    Enuova1->setMaxLength(MaxNewPassword);
    Enuova1->setGeometry(row("Ripeti la nuova password:", 148));
    BCambia = NewButton(page, "BCambia", "&Cambia", QRect(FieldLeft + 6, 186, 100, ButtonHeight));
    connect(EUtente2, &QLineEdit::textChanged, this, &TfOpzProg::EUtente2Change);
    connect(BCambia, &QPushButton::clicked, this, &TfOpzProg::BCambiaClick);
}

void TfOpzProg::FormCreate() {
    StringGrid1->setHorizontalHeaderLabels(
        {ToQString("Estens."), ToQString("Commento"), ToQString("Path programma da richiamare")});
    StringGrid1->setColumnWidth(0, 60);
    StringGrid1->setColumnWidth(1, 200);
    // The program's path takes the rest of the grid's width.
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
}

void TfOpzProg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show caused by the window system must not reload the settings over unsaved edits.
    if (!event->spontaneous()) FormShow();
}

void TfOpzProg::FormShow() {
    // The reminder belongs to the main window and not to the settings; without that window a
    // default one is used.
    const ProgramOptionsForm f =
        PresetProgramOptions(ProgramSettings, fPrinc ? fPrinc->Reminder() : SaveReminder{});
    // The form counts extension rows from 1 and the grid from 0, so Extensions[1] goes into grid
    // row 0.
    for (int row = 1; row <= ExtensionRows; ++row) {
        SetGridCell(StringGrid1, row - 1, 0, f.Extensions[row].ext);
        SetGridCell(StringGrid1, row - 1, 1, f.Extensions[row].comm);
        SetGridCell(StringGrid1, row - 1, 2, f.Extensions[row].path);
    }
    EtavoBaseDir->setText(ToQString(f.TavoBaseDir));
    ETavobasedir2->setText(ToQString(f.TavoBaseDir2));
    Eserver->setText(ToQString(f.Server));
    SEporta->setValue(f.Porta);
    // Both user boxes start from the same value, and their change handlers write it back to the
    // settings.
    Eutente->setText(ToQString(f.Utente));
    EUtente2->setText(ToQString(f.Utente));
    EhcpPath->setText(ToQString(f.HcpPath));
    Elavoro->setText(ToQString(f.LavoroPath));
    CBbrowse->setChecked(f.Browse);
    CBSugg->setChecked(f.Sugg);
    CBImmagini60->setChecked(f.NonCaricareIm60);
    CBAutoRicLink->setChecked(f.AutoRicLink);
    CBFastRedraw->setChecked(f.FastRedraw);
    CBdbtest->setChecked(f.DbTest);
    CheckBox1->setChecked(f.ReminderOn);
    // The minutes and the cache size are optional in the form because a box can be unreadable at
    // OK. Here they are dereferenced unchecked, so PresetProgramOptions has to supply both.
    EditTime->setValue(*f.ReminderMinutes);
    ENumImageCache->setValue(*f.NumImageCache);
    // The editing copy starts from the settings' table. Changes stay in fontSizes_ until OK,
    // except for the Default button.
    fontSizes_.Reset(ProgramSettings.FontSizeTable);
    ShowFontSizes();
}

// Copies values and limits from fontSizes_ into the boxes in two passes, with the change handlers
// silenced throughout.
void TfOpzProg::ShowFontSizes() {
    showingFontSizes_ = true;
    for (int box = 0; box < FontSizeCount; ++box) {
        QSpinBox* spin = FontSizeBoxes[box];
        // A box still holding a narrower range would clamp the new value: one limited to 12 could
        // not take 14. Each is therefore opened to the full range first.
        spin->setRange(MinFontSize, MaxFontSize);
        if (spin->value() != fontSizes_.Value(box)) spin->setValue(fontSizes_.Value(box));
    }
    // The limits of each box come from fontSizes_ and can only be set once its new value is in
    // place.
    for (int box = 0; box < FontSizeCount; ++box)
        FontSizeBoxes[box]->setRange(fontSizes_.Min(box), fontSizes_.Max(box));
    showingFontSizes_ = false;
}

void TfOpzProg::FontSizeChanged(int box, int value) {
    // The model gets the new value first, and then all boxes are refreshed, because the limits of
    // the others may have moved with it.
    fontSizes_.Set(box, value);
    ShowFontSizes();
}

void TfOpzProg::SpinButton1UpClick() {
    // The step is made in fontSizes_, not in the boxes, so how the sizes move together is decided
    // in one place.
    fontSizes_.SpinUp();
    ShowFontSizes();
}

void TfOpzProg::SpinButton1DownClick() {
    fontSizes_.SpinDown();
    ShowFontSizes();
}

void TfOpzProg::Button2Click() {
    // The table takes the defaults at once, also when the dialog is then cancelled.
    ProgramSettings.FontSizeTable = OptionsDefaultFontSizes;
    // The dialog's copy takes the defaults only for the visible sizes. The hidden one keeps its
    // present value, and since ReadForm reads the hidden box too, that value is passed on at OK.
    FontSizes shown = OptionsDefaultFontSizes;
    shown[FontSizeRow::Visible] = static_cast<int16_t>(fontSizes_.Value(FontSizeRow::Visible));
    fontSizes_.Reset(shown);
    ShowFontSizes();
}

// Only gathers what the controls hold and changes nothing; ApplyProgramOptions decides what to do
// with it.
ProgramOptionsForm TfOpzProg::ReadForm() const {
    ProgramOptionsForm f;
    // The reverse of the shift in FormShow: grid row 0 returns to Extensions[1].
    for (int row = 1; row <= ExtensionRows; ++row)
        f.Extensions[row] = {GridCell(StringGrid1, row - 1, 0), GridCell(StringGrid1, row - 1, 1),
                             GridCell(StringGrid1, row - 1, 2)};
    f.LavoroPath = Text(Elavoro);
    f.HcpPath = Text(EhcpPath);
    f.NonCaricareIm60 = CBImmagini60->isChecked();
    f.Browse = CBbrowse->isChecked();
    f.Sugg = CBSugg->isChecked();
    f.FastRedraw = CBFastRedraw->isChecked();
    f.AutoRicLink = CBAutoRicLink->isChecked();
    f.DbTest = CBdbtest->isChecked();
    // Left empty when the box shows no number, so that whoever applies the form can tell this from
    // a real value. The font sizes and reminder minutes are read in the same way.
    f.NumImageCache = BoxNumber(ENumImageCache);
    for (int box = 0; box < FontSizeCount; ++box) f.FontSizes[box] = BoxNumber(FontSizeBoxes[box]);
    f.Server = Text(Eserver);
    f.Porta = SEporta->value();
    f.Utente = Text(Eutente);
    f.TavoBaseDir = Text(EtavoBaseDir);
    f.TavoBaseDir2 = Text(ETavobasedir2);
    f.ReminderOn = CheckBox1->isChecked();
    f.ReminderMinutes = BoxNumber(EditTime);
    return f;
}

void TfOpzProg::BChiudiClick() {
    // Checked before anything is applied, so a refused folder leaves settings and reminder
    // unchanged and the dialog open.
    if (!IsUsableWorkFolder(Text(Elavoro))) {
        ShowInfo(WorkFolderMessage);
        // The general page must be in front first, otherwise the focus would go to an edit the
        // user cannot see.
        TabbedNotebook1->setCurrentIndex(GeneralPage);
        Elavoro->setFocus();
        return;
    }
    // Works on a copy of the current reminder, which ApplyProgramOptions receives and which goes
    // back to the main window below.
    SaveReminder reminder = fPrinc ? fPrinc->Reminder() : SaveReminder{};
    ApplyProgramOptions(ReadForm(), ProgramSettings, reminder);
    // These calls come after the settings have been written, so the main window works with the new
    // values.
    if (fPrinc) {
        fPrinc->BriformattaClick();
        fPrinc->SetReminder(reminder);
    }
    accept();
}

// An empty result means there is no choice to take over, and the callers then leave their field
// alone. The folder flag asks for a directory instead of a file.
std::optional<std::string> TfOpzProg::BrowseForFile(bool folder, const std::string& current) {
    FileDialogRequest request;
    request.folder = folder;
    request.filter = AnyFileFilter;
    request.fileName = current;
    // The main window runs the dialog when it exists; otherwise the default one is used, so
    // browsing works without it.
    return fPrinc ? fPrinc->RunFileDialog(request) : RunDefaultFileDialog(request);
}

void TfOpzProg::Button5Click() {
    if (auto chosen = BrowseForFile(true, Text(Elavoro))) Elavoro->setText(ToQString(*chosen));
}

void TfOpzProg::Button4Click() {
    if (auto chosen = BrowseForFile(false, Text(EhcpPath))) EhcpPath->setText(ToQString(*chosen));
}

void TfOpzProg::BSfogliaClick() {
    const int row = StringGrid1->currentRow();
    // The current row is -1 when no cell has been selected, and there is then nowhere to put a
    // path.
    if (row < 0) return;
    // Only the program's path, in column 2, is replaced; extension and comment remain for the user
    // to type.
    if (auto chosen = BrowseForFile(false, GridCell(StringGrid1, row, 2)))
        SetGridCell(StringGrid1, row, 2, *chosen);
}

void TfOpzProg::TabbedNotebook1Change(int page) {
    // Each user box is refreshed when its page comes to the front. Typing "ab" on the server page
    // stores "ab" in the settings, and opening the password page then puts "ab" into EUtente2.
    if (page == ServerPage) Eutente->setText(ToQString(ProgramSettings.Utente));
    if (page == PasswordPage) EUtente2->setText(ToQString(ProgramSettings.Utente));
}

void TfOpzProg::CBSuggClick() {
    // Written at once, because FormResize right after may depend on it. ReadForm reads the same
    // box again at OK.
    ProgramSettings.Sugg = CBSugg->isChecked();
    if (fPrinc) fPrinc->FormResize();
}

void TfOpzProg::EutenteChange() { FollowUserEdit(Eutente); }

void TfOpzProg::EUtente2Change() { FollowUserEdit(EUtente2); }

// Changing the page also raises currentChanged, which brings the user name into EUtente2.
void TfOpzProg::BCambiaPassClick() { TabbedNotebook1->setCurrentIndex(PasswordPage); }

void TfOpzProg::BCambiaClick() {
    const std::string old = Text(Evecchia);
    const std::string fresh = Text(Enuova);
    // The three entries are checked before any contact with the server; on a problem the dialog
    // stays open for correction.
    if (auto problem = NewPasswordProblem(old, fresh, Text(Enuova1))) {
        ShowInfo(*problem);
        return;
    }
    try {
        // The saved server, not what the server page may show unsaved.
        UseSettingsServer();
        // ChangePassword is passed only the new password, so the old one is put into the session
        // beforehand, cut to the session's limit.
        SessionPassword = old.substr(0, MaxSessionPassword);
        // A refusal returned as false is explained by the server's last answer line; failures
        // thrown as exceptions show their own text instead.
        if (!UploadScript(DialogueForm().Dialogue()).ChangePassword(fresh))
            ShowInfo(LastAnswerLine);
    } catch (const std::exception& e) {
        ShowInfo(e.what());
    }
    // Closes after success and after failure alike. It does not pass through BChiudiClick, so
    // pending edits on the other pages are not applied.
    accept();
}

void RunProgramOptions(QWidget* parent, TfOpzProg::Page page) {
    TfOpzProg dialog(parent);
    // Choosing the page before exec lets a caller open the dialog directly on, say, the password
    // page. The fields are loaded afterwards, when the dialog is shown.
    dialog.TabbedNotebook1->setCurrentIndex(page);
    dialog.exec();
}

} // namespace tavo
