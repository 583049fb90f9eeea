// The dynamic form element dialog.
#include "app/TFdinam.h"

#include "app/DialogControls.h"
#include "app/logic/ElementNames.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "platform/ContextHelp.h"
#include "platform/Text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

namespace tavo {

using namespace form;

namespace {

// Edits a form element whose content is delivered at run time by a file or by a database query.
// One notebook, TNcreadin, picks the source, and the other, TNote1, has a page for each of twelve
// element types, mirrored by a column of buttons. FormShow loads the element at DynamicIndex and
// ShowForm spreads it over the controls; ReadForm gathers them again for BokClick, which commits
// the element and sets DynamicRef. Pages count from 0 and stored types from 1, and ShowForm and
// ReadForm convert between them.
constexpr int HelpPage = 135;
constexpr int IdentifierLength = 79;
constexpr int FillFieldLength = 127;
// The page shown first for a new element. It counts from 0, so the stored type of a list is 6.
constexpr int ListPage = 5;

struct TypeButton {
    const char* name;
    const char* caption;
};
// The position here is at once the button's id, the page in TNote1 and the index into Samples and
// DynamicElementPages. For example "Blist" is entry 5, opens page 5 and is stored as type 6. A
// change of order must be made in all of these together, and it would also change the meaning of
// stored types.
const TypeButton TypeButtonCaptions[12] = {
    {"Bedit", "ab|"},        {"BMemo", "memo"},    {"Bhidden", "invis"}, {"BRadioSingle", "(o)"},
    {"BCheckSingle", "[x]"}, {"Blist", "lista"},   {"BCombo", "combo"},  {"BTable", "tab"},
    {"BRadio", "(o)(o)"},    {"BCheck", "[x][x]"}, {"BDinList", "link"}, {"BLibero", "html"},
};

// What each type's source delivers, shown as a sample beside its page.
const char* const Samples[12] = {
    "Testo iniziale della casella",
    "Prima riga del testo\nSeconda riga del testo",
    "valore nascosto",
    "Testo del bottone\ny",
    "Testo della casella\nn",
    "Roma\nrm\nn\nMilano\nmi\ny\nNapoli\nna\nn",
    "Milano\nmi\ny\nRoma\nrm\nn\nNapoli\nna\nn",
    "Nome\nCitt\xE0\nRossi\nRoma\nBianchi\nMilano",
    "Roma\nrm\ny\nMilano\nmi\nn",
    "Arte\narte\nx\nMusica\nmusica\nn",
    "Pagina principale\nhttp://www.example.org/\nIl sito dell'esempio",
    "<B>Risultato</B> dell'interrogazione<BR>",
};

// Accented letters are written as single bytes with \x escapes. Such an escape takes in every
// hexadecimal digit after it, so a letter from a to f directly behind one would become part of it;
// here a space or a comma follows each.
const char* const FreeOutputPreview =
    "TAVOserver scriver\xE0 direttamente sullo schermo come HTML la stringa che ricever\xE0, "
    "senza alcun postprocessing. Sar\xE0 vostra responsabilit\xE0 evitare pasticci nella "
    "visualizzazione.";

// Ordinary content of Memo1, not a placeholder that disappears by itself. It stays until the user
// erases it or ShowForm replaces it with a stored query.
const char* const QueryHelp =
    "Scrivi qui l'interrogazione del database. Un identificatore tra virgolette (per esempio "
    "\"codice\") \xE8 sostituito dal valore del campo di quel nome nel modulo della pagina "
    "precedente, quando quel modulo usa il metodo esteso.\r\nDoppio clic per clear.";

// Shown in Memo15, which Button2 lays over the source fields and takes away again.
const char* const BlackboxHelp =
    "L'interrogazione \xE8 inviata a blackbox.cgi sul server indicato, che la esegue sul "
    "database scelto e restituisce il testo con cui l'elemento \xE8 riempito, nel formato "
    "mostrato a sinistra di ogni tipo.\r\n"
    "Per usare nell'interrogazione i dati scritti dal lettore, si usano due pagine: la prima "
    "contiene un modulo con metodo esteso e un bottone che chiama la seconda; nella seconda "
    "l'elemento dinamico scrive tra virgolette il nome del campo della prima pagina, che "
    "sar\xE0 sostituito dal valore inserito.\r\n"
    "Per scrivere le virgolette stesse nell'interrogazione le si raddoppia (\"\").\r\n"
    "Gli identificatori che iniziano con 'pagid' sono riservati ai bottoni che chiamano una "
    "pagina.";

// Puts the label above its field at the given x. The filter applies to whatever is made here, so
// the button identifier and the ON value are limited to the same characters as the field names.
QLineEdit* Identifier(QWidget* page, const char* name, const char* label, const char* text, int x) {
    NewLabel(page, label, {x, 8, 200, 20});
    QLineEdit* edit = NewEdit(page, name, text, {x, 28, 200, 24}, IdentifierLength);
    KeepFiltered(edit, FieldIdentifier);
    return edit;
}

// Uses the same two heights as Identifier, label at 8 and field at 28, so that both kinds line up
// on a page and the caller chooses only x.
QSpinBox* Spin(QWidget* page, const char* name, const char* label, int low, int high, int value,
               int x) {
    NewLabel(page, label, {x, 8, 130, 20});
    return NewSpin(page, name, low, high, value, {x, 28, 70, 24});
}

} // namespace

// The texts and numbers given to the fields here are the defaults of a new element, since FormShow
// sets no field when there is nothing stored to load.
TFdinam::TFdinam(QWidget* parent) : QDialog(parent) {
    setObjectName("Fdinam");
    setWindowTitle(ToQString(DynamicElementCaption));
    setFixedSize(764, 650);

    NewLabel(this, "Scegli la modalit\xE0 di riempimento dell'elemento dinamico:", {8, 6, 600, 20});
    // The page number is also the stored fill mode: 0 for a file, 1 for blackbox.
    TNcreadin =
        new TabbedNotebook(this, "TNcreadin", {"Da file", "Da blackbox"}, {8, 28, 748, 200}, 2);
    QWidget* file = TNcreadin->Page(0);
    NewLabel(file,
             "In questo modo di funzionamento TAVO riempie l'elemento scelto leggendo il file "
             "seguente:",
             {8, 6, 728, 20});
    Efile = NewEdit(file, "Efile", "", {8, 28, 728, 24}, FillFieldLength);
    NewLabel(file,
             "E' possibile specificare l'equivalente indirizzo http del file (ove disponibile), "
             "sar\xE0 utilizzato nella versione windows dell'ipertesto, e sar\xE0 utile nella fase "
             "di test:",
             {8, 60, 728, 36});
    Etest = NewEdit(file, "Etest", "", {8, 98, 728, 24}, FillFieldLength);

    QWidget* box = TNcreadin->Page(1);
    NewLabel(box, "L'elemento \xE8 riempito con un'interrogazione database.", {8, 6, 400, 20});
    NewLabel(box, "Server:", {8, 32, 70, 22});
    Eserver = NewEdit(box, "Eserver", "", {80, 30, 220, 24}, FillFieldLength);
    NewLabel(box, "Database:", {8, 62, 70, 22});
    EDBname = NewEdit(box, "EDBname", "", {80, 60, 220, 24}, FillFieldLength);
    Button2 = NewButton(box, "Button2", "&?", {8, 94, 40, 26});
    Memo1 = NewMemo(box, "Memo1", QueryHelp, {310, 6, 426, 160});
    // Double clicks in the memo arrive at its viewport, so the filter is set there and not on
    // Memo1.
    Memo1->viewport()->installEventFilter(this);
    // Made after the source fields and overlapping them, so it covers them when shown. It starts
    // at x 56 while Button2 ends at 47, which leaves the button free to close the help again.
    Memo15 = NewMemo(box, "Memo15", BlackboxHelp, {56, 6, 680, 160});
    Memo15->setReadOnly(true);
    Memo15->hide();
    connect(Button2, &QPushButton::clicked, this, &TFdinam::Button2Click);
    Button2->raise();

    std::vector<const char*> tabs(std::begin(DynamicElementPages), std::end(DynamicElementPages));
    TNote1 = new TabbedNotebook(this, "TNote1", tabs, {76, 236, 680, 366}, 4);
    auto* typeGroup = new QButtonGroup(this);
    // Each button is 28 high and 30 below the one before: the last, number 11, starts at 566 and
    // ends at 594, within the notebook's lower edge at 602.
    for (int i = 0; i < 12; ++i) {
        QToolButton* b = NewToolButton(this, TypeButtonCaptions[i].name,
                                       TypeButtonCaptions[i].caption, {8, 236 + i * 30, 62, 28});
        b->setCheckable(true);
        b->setToolTip(ToQString(DynamicElementPages[i]));
        typeGroup->addButton(b, i);
        TypeButtons[i] = b;
    }
    // Button and page follow each other through these two connections. No loop arises, because
    // setChecked in TNote1Change does not emit idClicked.
    connect(typeGroup, &QButtonGroup::idClicked, this, &TFdinam::TypeButtonClick);
    connect(TNote1, &TabbedNotebook::Changed, this, &TFdinam::TNote1Change);

    ENameEdit = Identifier(TNote1->Page(0), "ENameEdit", "Identificatore:", "idcasella", 8);
    ESize = Spin(TNote1->Page(0), "ESize", "Larghezza:", 2, 80, 20, 220);
    ENameMemo = Identifier(TNote1->Page(1), "ENameMemo", "Identificatore:", "idboxtesto", 8);
    ERowsM = Spin(TNote1->Page(1), "ERowsM", "Righe:", 2, 100, 10, 220);
    EColsM = Spin(TNote1->Page(1), "EColsM", "Colonne:", 2, 100, 40, 300);
    ENameHidden = Identifier(TNote1->Page(2), "ENameHidden", "Identificatore:", "idhidden", 8);
    ENameRS =
        Identifier(TNote1->Page(3), "ENameRS", "Identificatore del gruppo:", "idradiosingolo", 8);
    EvalueRS =
        Identifier(TNote1->Page(3), "EvalueRS", "Identificatore del bottone:", "idbottone", 220);
    ENameCBS = Identifier(TNote1->Page(4), "ENameCBS", "Identificatore:", "idchecksingolo", 8);
    EValueCS = Identifier(TNote1->Page(4), "EValueCS", "Valore ON:", "on", 220);
    EnameList = Identifier(TNote1->Page(5), "EnameList", "Identificatore:", "idlista", 8);
    ERows = Spin(TNote1->Page(5), "ERows", "Righe:", 1, 254, 2, 220);
    CBMultiple = NewCheckBox(TNote1->Page(5), "CBMultiple", "Permetti multiselezione", {300, 28});
    EnameCombo = Identifier(TNote1->Page(6), "EnameCombo", "Identificatore:", "idcombo", 8);
    Ecols = Spin(TNote1->Page(7), "Ecols", "Colonne:", 1, 254, 2, 8);
    EnameRadio = Identifier(TNote1->Page(8), "EnameRadio", "Identificatore:", "islistaradio", 8);
    NewLabel(
        TNote1->Page(9),
        "Il valore di una casella segnata \xE8 \"on\"; l'identificatore di ogni casella arriva "
        "con i dati.",
        {8, 8, 660, 40});
    Espaces = Spin(TNote1->Page(10), "Espaces", "Spazio tra righe:", 0, 254, 1, 8);
    EnumRemarks = Spin(TNote1->Page(10), "EnumRemarks", "Righe di commento:", 0, 254, 1, 150);

    // Each type: a sample of what its source delivers, and how the server shows it.
    for (int t = 0; t < 12; ++t) {
        QWidget* page = TNote1->Page(t);
        NewLabel(page, "File oppure output ASCII di blackbox", {8, 62, 320, 20});
        QPlainTextEdit* sample = NewMemo(page, nullptr, "", {8, 82, 320, 180});
        // These names count from 1, like the stored types: page 0 holds "Sample1".
        sample->setObjectName(QString("Sample%1").arg(t + 1));
        sample->setPlainText(ToQString(Samples[t]));
        sample->setReadOnly(true);
        NewLabel(page, "Preview output di TAVOserver", {340, 62, 320, 20});
        const QRect at(340, 82, 320, 180);
        QWidget* preview = nullptr;
        // Builds a likeness of what the reader would see for the sample on the left. Most cases
        // leave the control in preview, to be placed and disabled after the switch.
        switch (t) {
        case 0:
            preview = new QLineEdit(ToQString(Samples[0]), page);
            preview->resize(320, 24);
            break;
        case 1: preview = new QPlainTextEdit(ToQString(Samples[1]), page); break;
        case 2: preview = new QLabel(ToQString("(campo invisibile)"), page); break;
        case 3: preview = new QRadioButton(ToQString("Testo del bottone"), page); break;
        case 4: preview = new QCheckBox(ToQString("Testo della casella"), page); break;
        case 5:
            // Not assigned to preview, so it stays enabled and takes clicks; ListBox2Click then
            // puts the selection back.
            ListBox2 = new QListWidget(page);
            ListBox2->setObjectName("ListBox2");
            ListBox2->addItems({ToQString("Roma"), ToQString("Milano"), ToQString("Napoli")});
            connect(ListBox2, &QListWidget::itemClicked, this, &TFdinam::ListBox2Click);
            ListBox2->setGeometry(at.x(), at.y(), 200, 60);
            break;
        case 6: {
            // Milano comes first because the sample marks it "y", and a combo box shows its first
            // item.
            auto* combo = new QComboBox(page);
            combo->addItems({ToQString("Milano"), ToQString("Roma"), ToQString("Napoli")});
            preview = combo;
            preview->resize(200, 26);
            break;
        }
        case 7: {
            auto* table = new QTableWidget(3, 2, page);
            const char* cells[] = {"Nome", "Citt\xE0", "Rossi", "Roma", "Bianchi", "Milano"};
            // Fills the cells row by row from the flat list: item 3, "Roma", goes to row 1, column
            // 1. The table owns the items afterwards.
            for (int c = 0; c < 6; ++c)
                table->setItem(c / 2, c % 2, new QTableWidgetItem(ToQString(cells[c])));
            preview = table;
            break;
        }
        case 8:
        case 9: {
            // The two buttons share this container, so disabling it disables both.
            preview = new QWidget(page);
            const char* items[] = {t == 8 ? "Roma" : "Arte", t == 8 ? "Milano" : "Musica"};
            for (int i = 0; i < 2; ++i) {
                // The two kinds have different pointer types, so one side is cast to the common
                // base for the conditional expression to compile.
                QAbstractButton* b = t == 8
                                         ? static_cast<QAbstractButton*>(new QRadioButton(preview))
                                         : new QCheckBox(preview);
                b->setText(ToQString(items[i]));
                // The first item is marked, as in the samples, where Roma carries "y" and Arte
                // "x".
                b->setChecked(i == 0);
                b->setGeometry(0, i * 24, 200, 22);
            }
            break;
        }
        case 10:
            preview = NewLabel(page, "<u>Pagina principale</u><br>Il sito dell'esempio", at);
            // Set explicitly so that the tags are rendered without relying on the label's own
            // detection.
            static_cast<QLabel*>(preview)->setTextFormat(Qt::RichText);
            break;
        case 11: preview = NewLabel(page, FreeOutputPreview, at); break;
        }
        // Null only for the list page, which placed its control itself.
        if (preview) {
            preview->move(at.topLeft());
            // The types left out already have their size: the edit box and the combo box keep
            // their single-line height, and the two labels were made with the full rectangle.
            if (t != 0 && t != 6 && t != 10 && t != 11) preview->resize(at.size());
            preview->setEnabled(false);
        }
    }

    Bok = NewButton(this, "Bok", "&Ok", {500, 612, 80, 30});
    Bok->setDefault(true);
    BAnnulla = NewButton(this, "BAnnulla", "&Annulla", {588, 612, 80, 30});
    BDomanda = NewButton(this, "BDomanda", "&?", {676, 612, 80, 30});
    connect(Bok, &QPushButton::clicked, this, &TFdinam::BokClick);
    connect(BAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(BDomanda, &QPushButton::clicked, this, &TFdinam::BDomandaClick);
}

void TFdinam::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show made by the program loads the element. One from the window system, as after
    // minimising, would overwrite the user's edits.
    if (!event->spontaneous()) FormShow();
}

bool TFdinam::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Memo1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        Memo1DblClick();
        // Ends the event here, so the memo does not also treat the double click as selecting a
        // word.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Prepares each showing: the first source page, the list type, and no result. If DynamicIndex
// names no stored element it stops there, and the fields keep what they hold.
void TFdinam::FormShow() {
    DynamicRef = -1;
    // Marks Milano, the entry with "y" in the list sample.
    ListBox2->setCurrentRow(1);
    TNcreadin->SetPageIndex(0);
    TNote1->SetPageIndex(ListPage);
    // Set directly as well, so the mark does not depend on the notebook reporting a change when
    // the page was already the current one.
    TypeButtons[ListPage]->setChecked(true);
    if (DynamicIndex < 0 || !ObjectStore.Has(inputDin, DynamicIndex)) return;
    ShowForm(LoadDynamicElement(ObjectStore.DynamicField(DynamicIndex)));
}

// The counterpart of ReadForm: a field added to the element has to be handled in both. It expects
// a type from 1 to 12.
void TFdinam::ShowForm(const DynamicElementForm& f) {
    // Stored types count from 1, so type 6 opens page 5.
    TNote1->SetPageIndex(f.type - 1);
    TNote1Change(f.type - 1);
    TNcreadin->SetPageIndex(f.fillMode);
    // Only the fields of the stored source are filled; those on the other source page keep their
    // text.
    if (f.fillMode == 0) {
        SetEditText(Efile, f.file);
        SetEditText(Etest, f.httpAddress);
    } else {
        SetEditText(EDBname, f.database);
        SetEditText(Eserver, f.server);
        SetMemoText(Memo1, f.query);
    }
    // The fields of all types are filled, not just those of the stored one, so every page shows
    // values from the loaded form if the user changes the type.
    SetEditText(ENameEdit, f.editName);
    SetSpinValue(ESize, f.editWidth);
    SetEditText(ENameMemo, f.memoName);
    SetSpinValue(ERowsM, f.memoRows);
    SetSpinValue(EColsM, f.memoColumns);
    SetEditText(ENameHidden, f.hiddenName);
    SetEditText(ENameRS, f.radioGroup);
    SetEditText(EvalueRS, f.radioValue);
    SetEditText(ENameCBS, f.checkName);
    SetEditText(EValueCS, f.checkValue);
    SetEditText(EnameList, f.listName);
    SetSpinValue(ERows, f.listRows);
    CBMultiple->setChecked(f.listMultiple);
    SetEditText(EnameCombo, f.comboName);
    SetSpinValue(Ecols, f.tableColumns);
    SetEditText(EnameRadio, f.radioListName);
    SetSpinValue(Espaces, f.lineSpacing);
    SetSpinValue(EnumRemarks, f.remarkLines);
}

// Collects every page, including those not in view. The type and the fill mode tell which of the
// values belong to the user's choice.
DynamicElementForm TFdinam::ReadForm() const {
    DynamicElementForm f;
    // Reverses the shift made in ShowForm: page 5 becomes type 6.
    f.type = TNote1->PageIndex() + 1;
    f.fillMode = TNcreadin->PageIndex();
    f.file = EditText(Efile);
    f.httpAddress = EditText(Etest);
    f.server = EditText(Eserver);
    f.database = EditText(EDBname);
    f.query = MemoText(Memo1);
    f.editName = EditText(ENameEdit);
    f.editWidth = ReadSpin(ESize);
    f.memoName = EditText(ENameMemo);
    f.memoRows = ReadSpin(ERowsM);
    f.memoColumns = ReadSpin(EColsM);
    f.hiddenName = EditText(ENameHidden);
    f.radioGroup = EditText(ENameRS);
    f.radioValue = EditText(EvalueRS);
    f.checkName = EditText(ENameCBS);
    f.checkValue = EditText(EValueCS);
    f.listName = EditText(EnameList);
    f.listRows = ReadSpin(ERows);
    f.listMultiple = CBMultiple->isChecked();
    f.comboName = EditText(EnameCombo);
    f.tableColumns = ReadSpin(Ecols);
    f.radioListName = EditText(EnameRadio);
    f.lineSpacing = ReadSpin(Espaces);
    f.remarkLines = ReadSpin(EnumRemarks);
    return f;
}

void TFdinam::BokClick() {
    // A copy, so that a failed commit leaves DynamicIndex as the caller set it.
    int32_t index = DynamicIndex;
    try {
        DynamicRef = static_cast<int32_t>(CommitDynamicElement(index, ReadForm()));
    } catch (const ECreazioneTab&) {
        ShowInfo(OutOfMemoryMessage);
        // Returns without accept, which keeps the dialog open with everything the user entered.
        return;
    }
    DynamicIndex = index;
    accept();
}

void TFdinam::TNote1Change(int page) {
    // There are twelve buttons, so a page number outside 0 to 11, such as -1 for no page, is
    // ignored.
    if (page >= 0 && page < 12) TypeButtons[page]->setChecked(true);
}

// Qt has already marked the button; only the page has to follow.
void TFdinam::TypeButtonClick(int page) { TNote1->SetPageIndex(page); }

// The preview list can be clicked but not changed: a click on Roma or Napoli returns to Milano, as
// the sample says.
void TFdinam::ListBox2Click() { ListBox2->setCurrentRow(1); }

// The same button opens and closes the help.
void TFdinam::Button2Click() { Memo15->setVisible(!Memo15->isVisible()); }

void TFdinam::Memo1DblClick() { Memo1->clear(); }

void TFdinam::BDomandaClick() { ShowContextHelp(HelpPage); }

} // namespace tavo
