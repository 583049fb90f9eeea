// The static form element dialog.
#include "app/TFstatic.h"

#include "app/DialogControls.h"
#include "app/logic/ElementNames.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "platform/ContextHelp.h"
#include "platform/Text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

namespace tavo {

using namespace form;

namespace {

constexpr int HelpPage = 134;
constexpr int FieldLength = 79;

struct TypeButton {
    const char* name;
    const char* caption;
};
// Entry i belongs to notebook page i and to element type i + 1, so the order must stay in step
// with StaticElementPages and with the page numbers used in the constructor.
const TypeButton TypeButtonCaptions[12] = {
    {"Bedit", "ab|"},     {"Bpass", "***"},       {"BFile", "file"}, {"BMemo", "memo"},
    {"Bhidden", "invis"}, {"BRadio", "(o)"},      {"BCheck", "[x]"}, {"Blist", "lista"},
    {"BCombo", "combo"},  {"BCommento", "<!..>"}, {"BHtml", "html"}, {"BProgramma", "1011"},
};

QTableWidget* NewGrid(QWidget* parent, const char* name, QRect at) {
    // Starts with 10 rows, the same number the row counters of both pages are created with.
    auto* grid = new QTableWidget(10, 3, parent);
    grid->setObjectName(name);
    grid->setGeometry(at);
    grid->setHorizontalHeaderLabels(
        {ToQString("Testo della casella"), ToQString("Id linea"), ToQString("X=selez.")});
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid->setColumnWidth(1, 130);
    grid->setColumnWidth(2, 70);
    return grid;
}

// Returns one entry for each grid row, blank rows included. A cell that was never filled has no
// item and item() gives null, so its text is left as the new row was built.
std::vector<OptionRow> GridRows(const QTableWidget* grid) {
    std::vector<OptionRow> rows(static_cast<size_t>(grid->rowCount()));
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < 3; ++c)
            if (const QTableWidgetItem* item = grid->item(r, c))
                rows[r][c] = FromQString(item->text());
    return rows;
}

// Sets the row count from the options, not from the counter beside the grid, and gives each cell
// an item. The grid owns the items and deletes the old ones in clearContents.
void SetGridRows(QTableWidget* grid, const std::vector<OptionRow>& rows) {
    grid->clearContents();
    grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < 3; ++c)
            grid->setItem(r, c, new QTableWidgetItem(ToQString(rows[r][c])));
}

// Places a label at y and its edit 22 below. With y = 12 the edit covers 34 to 58, which is why
// the pages put their next control at about 70.
QLineEdit* FieldEdit(QWidget* page, const char* name, const char* label, const char* text, int y) {
    NewLabel(page, label, {12, y, 400, 20});
    return NewEdit(page, name, text, {12, y + 22, 420, 24}, FieldLength);
}

} // namespace

TFstatic::TFstatic(QWidget* parent) : QDialog(parent) {
    setObjectName("Fstatic");
    setWindowTitle(ToQString(StaticElementCaption));
    setFixedSize(668, 530);

    NewLabel(this,
             "Identificatore da passare al CGI o alla pagina successiva (Per i \"Bottoni radio\" "
             "\xE8 l'identificatore del gruppo di bottoni):",
             {8, 6, 652, 36});
    Ename = NewEdit(this, "Ename", "identificatore", {8, 42, 320, 24}, FieldLength);
    KeepFiltered(Ename, FieldIdentifier);

    std::vector<const char*> tabs(std::begin(StaticElementPages), std::end(StaticElementPages));
    note = new TabbedNotebook(this, "note", tabs, {76, 76, 584, 400}, 4);
    auto* typeGroup = new QButtonGroup(this);
    // The button column runs beside the notebook: button i starts at 76 + 33 * i, so the last one
    // covers 439 to 470, and the notebook ends at 476. The group is exclusive, and each id is the
    // page number that TypeButtonClick receives.
    for (int i = 0; i < 12; ++i) {
        QToolButton* b = NewToolButton(this, TypeButtonCaptions[i].name,
                                       TypeButtonCaptions[i].caption, {8, 76 + i * 33, 60, 31});
        b->setCheckable(true);
        b->setToolTip(ToQString(StaticElementPages[i]));
        typeGroup->addButton(b, i);
        this->TypeButtons[i] = b;
    }
    // The two connections keep buttons and tabs in step in both directions. They do not loop,
    // because noteChange checks a button from code and that does not emit idClicked.
    connect(typeGroup, &QButtonGroup::idClicked, this, &TFstatic::TypeButtonClick);
    connect(note, &TabbedNotebook::Changed, this, &TFstatic::noteChange);

    const char* const valueNames[] = {"EValue", "EValue2", "EvalueFile"};
    const char* const sizeNames[] = {"Esize", "Esize2", "EsizeFile"};
    const char* const showNames[] = {"CBputvalue", "CBPutValue2", "CBputvalueFile"};
    // The first three pages share one layout. Index t picks the same page in Values, Sizes and
    // ShowFlags here, and the same entry of edits in ShowForm and ReadForm.
    for (int t = 0; t < 3; ++t) {
        QWidget* page = note->Page(t);
        Values[t] = FieldEdit(page, valueNames[t],
                              "Contenuto iniziale:", "eventuale contenuto iniziale", 12);
        NewLabel(page, "Larghezza in caratteri:", {12, 72, 170, 22});
        Sizes[t] = NewSpin(page, sizeNames[t], 1, 254, 20, {186, 70, 70, 24});
        ShowFlags[t] = NewCheckBox(page, showNames[t], "Visualizza contenuto iniziale", {12, 104});
        ShowFlags[t]->setChecked(true);
    }

    QWidget* memoPage = note->Page(3);
    NewLabel(memoPage, "Colonne:", {12, 14, 70, 22});
    Ecols = NewSpin(memoPage, "Ecols", 3, 100, 40, {84, 12, 64, 24});
    NewLabel(memoPage, "Righe:", {166, 14, 60, 22});
    Erows = NewSpin(memoPage, "Erows", 2, 254, 10, {228, 12, 64, 24});
    CBPutValue3 = NewCheckBox(memoPage, "CBPutValue3", "Visualizza contenuto iniziale", {12, 44});
    CBPutValue3->setChecked(true);
    MemoMemo = NewMemo(memoPage, "MemoMemo", "eventuale testo iniziale", {12, 74, 556, 238});

    Evalue4 = FieldEdit(note->Page(4), "Evalue4", "Contenuto:", "testo", 12);

    QWidget* radioPage = note->Page(5);
    Evalue5 =
        FieldEdit(radioPage, "Evalue5", "Identificatore del bottone:", "identificatorebottone", 12);
    CBChecked = NewCheckBox(radioPage, "CBChecked", "Inizialmente segnato", {12, 72});
    NewLabel(radioPage,
             "E' importante assegnare l'identificatore del gruppo di bottoni radio (casella "
             "\"Identificatore da passare al CGI...\"). Se due o pi\xF9 bottoni radio appartengono "
             "allo stesso gruppo, solo uno pu\xF2 risultare premuto.",
             {12, 108, 556, 60});

    QWidget* checkPage = note->Page(6);
    EValue6 = FieldEdit(checkPage, "EValue6", "Valore ON del bottone", "on", 12);
    CBChecked6 = NewCheckBox(checkPage, "CBChecked6", "Inizialmente segnato", {12, 72});

    QWidget* listPage = note->Page(7);
    CBmultiple = NewCheckBox(listPage, "CBmultiple",
                             "Abilita scelta di pi\xF9 voci in contemporanea", {12, 10});
    NewLabel(listPage, "Righe visualizzate:", {12, 40, 140, 22});
    // Esize7 is how many lines the list shows at once, while Erows7 is how many options it has and
    // sets the height of the grid.
    Esize7 = NewSpin(listPage, "Esize7", 1, 254, 10, {152, 38, 64, 24});
    NewLabel(listPage, "Righe totali:", {240, 40, 100, 22});
    Erows7 = NewSpin(listPage, "Erows7", 2, 254, 10, {340, 38, 64, 24});
    StringGrid1 = NewGrid(listPage, "StringGrid1", {12, 70, 556, 242});

    QWidget* comboPage = note->Page(8);
    NewLabel(comboPage, "Righe totali:", {12, 14, 100, 22});
    Erows8 = NewSpin(comboPage, "Erows8", 2, 254, 10, {112, 12, 64, 24});
    StringGrid2 = NewGrid(comboPage, "StringGrid2", {12, 44, 556, 268});
    // Connected only once both counters and both grids exist, since the handlers use these
    // pointers without a check.
    connect(Erows7, &QSpinBox::valueChanged, this, &TFstatic::Erows7Change);
    connect(Erows8, &QSpinBox::valueChanged, this, &TFstatic::Erows8Change);

    NewLabel(note->Page(9),
             "Il testo seguente sar\xE0 inserito nell'HTML come commento: se il server lo supporta "
             "\xE8 possibile inserire comandi mascherati. I caratteri < e > non sono disponibili.",
             {12, 8, 556, 40});
    MemoComm = NewMemo(note->Page(9), "MemoComm", "", {12, 52, 556, 260});
    NewLabel(
        note->Page(10),
        "Il testo seguente sar\xE0 inserito nell'HTML direttamente. E' necessario fare molta "
        "attenzione a cosa si scrive, perch\xE9 il layout della parte di pagina che seguir\xE0 "
        "questo testo potrebbe essere negativamente influenzato da comandi errati.",
        {12, 8, 556, 56});
    MemoHtml = NewMemo(note->Page(10), "MemoHtml", "", {12, 68, 556, 244});
    NewLabel(note->Page(11),
             "Inserisci il path del programma che il server deve lanciare, ed eventuali parametri:",
             {12, 12, 556, 40});
    Edit1 = NewEdit(note->Page(11), "Edit1", "", {12, 56, 556, 24});

    Bok = NewButton(this, "Bok", "&Ok", {404, 490, 80, 30});
    Bok->setDefault(true);
    BAnnulla = NewButton(this, "BAnnulla", "&Annulla", {492, 490, 80, 30});
    BDomanda = NewButton(this, "BDomanda", "&?", {580, 490, 80, 30});
    connect(Bok, &QPushButton::clicked, this, &TFstatic::BokClick);
    connect(BAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(BDomanda, &QPushButton::clicked, this, &TFstatic::BDomandaClick);
}

void TFstatic::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only shows made by the program load the element; a restore by the window system would
    // otherwise throw away unsaved edits and grid cells.
    if (!event->spontaneous()) FormShow();
}

// StaticRef returns to -1 so that a cancelled dialog reports nothing. The first page and its
// button are selected before the index is tested, which gives a new element a definite type.
void TFstatic::FormShow() {
    StaticRef = -1;
    note->SetPageIndex(0);
    TypeButtons[0]->setChecked(true);
    if (StaticIndex < 0 || !ObjectStore.Has(inputStat, StaticIndex)) {
        StringGrid1->setRowCount(10);
        StringGrid2->setRowCount(10);
        return;
    }
    ShowForm(LoadStaticElement(ObjectStore.FormField(StaticIndex)));
}

// Fills the controls of all twelve pages, not just the visible one. ReadForm is its counterpart,
// so a field added to one has to be added to the other.
void TFstatic::ShowForm(const StaticElementForm& f) {
    // Types count from 1 and pages from 0: type 5 opens page 4, the hidden field.
    note->SetPageIndex(f.type - 1);
    // Called directly so that the button is right even when the page does not change, as with type
    // 1 after FormShow has already selected page 0.
    noteChange(f.type - 1);
    SetEditText(Ename, f.name);
    for (int t = 0; t < 3; ++t) {
        SetEditText(Values[t], f.edits[t].value);
        SetSpinValue(Sizes[t], f.edits[t].width);
        ShowFlags[t]->setChecked(f.edits[t].show);
    }
    CBPutValue3->setChecked(f.memoShow);
    SetSpinValue(Ecols, f.memoColumns);
    SetSpinValue(Erows, f.memoRows);
    SetMemoText(MemoMemo, f.memoText);
    SetEditText(Evalue4, f.hiddenValue);
    SetEditText(Evalue5, f.radioValue);
    CBChecked->setChecked(f.radioChecked);
    SetEditText(EValue6, f.checkValue);
    CBChecked6->setChecked(f.checkChecked);
    SetSpinValue(Esize7, f.listRows);
    CBmultiple->setChecked(f.listMultiple);
    // The counter is set before the grid is filled, because its change handler resizes the grid.
    // SetGridRows then has the last word on the row count, so a counter limited to 254 cannot cut
    // the rows loaded.
    SetSpinValue(Erows7, static_cast<int>(f.listOptions.size()));
    SetGridRows(StringGrid1, f.listOptions);
    SetSpinValue(Erows8, static_cast<int>(f.comboOptions.size()));
    SetGridRows(StringGrid2, f.comboOptions);
    SetMemoText(MemoComm, f.comment);
    SetMemoText(MemoHtml, f.html);
    SetEditText(Edit1, f.program);
}

// Collects every page whatever the type, so the values of unselected pages travel along too; type
// tells which page was in front.
StaticElementForm TFstatic::ReadForm() const {
    StaticElementForm f;
    // The reverse of ShowForm: page 4 gives type 5.
    f.type = note->PageIndex() + 1;
    f.name = EditText(Ename);
    for (int t = 0; t < 3; ++t)
        f.edits[t] = {EditText(Values[t]), ReadSpin(Sizes[t]), ShowFlags[t]->isChecked()};
    f.memoColumns = ReadSpin(Ecols);
    f.memoRows = ReadSpin(Erows);
    f.memoShow = CBPutValue3->isChecked();
    f.memoText = MemoText(MemoMemo);
    f.hiddenValue = EditText(Evalue4);
    f.radioValue = EditText(Evalue5);
    f.radioChecked = CBChecked->isChecked();
    f.checkValue = EditText(EValue6);
    f.checkChecked = CBChecked6->isChecked();
    f.listMultiple = CBmultiple->isChecked();
    f.listRows = ReadSpin(Esize7);
    f.listOptions = GridRows(StringGrid1);
    f.comboOptions = GridRows(StringGrid2);
    f.comment = MemoText(MemoComm);
    f.html = MemoText(MemoHtml);
    f.program = EditText(Edit1);
    return f;
}

void TFstatic::BokClick() {
    // The index is passed as a local copy and written back only after the commit succeeds. If
    // memory runs out, StaticIndex and StaticRef stay as they were, and the dialog remains open
    // with the user's input.
    int32_t index = StaticIndex;
    OptionBlock kept;
    try {
        StaticRef = static_cast<int32_t>(CommitStaticElement(index, ReadForm(), kept));
    } catch (const ECreazioneTab&) {
        ShowInfo(OutOfMemoryMessage);
        return;
    }
    StaticIndex = index;
    // The element is already committed here, so this message only tells the user that options were
    // cut and how many remain. The dialog closes afterwards either way.
    if (kept.cut) ShowInfo(OptionsCutMessage(kept.options));
    accept();
}

void TFstatic::noteChange(int page) {
    // The range test keeps a page number such as -1 from indexing outside the twelve buttons.
    if (page >= 0 && page < 12) TypeButtons[page]->setChecked(true);
}

void TFstatic::TypeButtonClick(int page) { note->SetPageIndex(page); }

// Lowering the counter deletes the rows beyond it with their text: going from 10 to 4 and back to
// 10 leaves the last six rows blank.
void TFstatic::Erows7Change() { StringGrid1->setRowCount(Erows7->value()); }
void TFstatic::Erows8Change() { StringGrid2->setRowCount(Erows8->value()); }

void TFstatic::BDomandaClick() { ShowContextHelp(HelpPage); }

} // namespace tavo
