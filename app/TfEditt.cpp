// The editor's floating tool bar.
#include "app/TfEditt.h"

#include "app/ColourChoice.h"
#include "app/DialogCommands.h"
#include "app/EditorCommands.h"
#include "app/EditorPopups.h"
#include "app/ObjectCreation.h"
#include "app/ObjectDialogs.h"
#include "app/ProgramMode.h"
#include "app/StartupForms.h"
#include "app/TfPrinc.h"
#include "app/logic/AppMessages.h"
#include "app/logic/TextFormats.h"
#include "convert/RtfImport.h"
#include "convert/forms/TfImpRTF.h"
#include "document/EditorEngine.h"
#include "document/FormatCommands.h"
#include "document/Layout.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"
#include "document/TagSearch.h"
#include "document/TextInsertion.h"
#include "document/TextMeasurer.h"
#include "document/TextPositions.h"
#include "document/view/PageLoad.h"
#include "document/view/PagePainter.h"
#include "document/view/TKVEdit.h"
#include "platform/Text.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include <algorithm>
#include <tuple>

namespace tavo {

// Runs the editor's floating palette, which turns button presses into format commands, inserted
// objects and page colours for the editor in ActiveEditor. The checked states of the buttons are
// themselves input to ApplyFormat, so code that applies a stored format sets a button first and
// applies it afterwards. UpdateToolbarState works the other way and sets the buttons from the
// format at the caret. TextDialogColour carries the chosen text colour between the colour dialog,
// named formats and ApplyFormat. Hiding or showing the palette also matters to the main window,
// which may be moved aside on show and leave editor mode on close.
TfEditt* fEditt = nullptr;

namespace {

constexpr int ButtonSize = 21;
constexpr int Columns = 7;
// Seven buttons of 21 pixels and a margin of 4 on both sides: 155.
constexpr int PanelWidth = Columns * ButtonSize + 8;

// Four lines of text aligned as `align` (Qt::AlignLeft, AlignHCenter, AlignRight).
QIcon AlignmentIcon(Qt::Alignment align) {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 2));
    for (int i = 0; i < 4; ++i) {
        // Long and short lines alternate, 16 and 10 pixels. Aligned right they start at 2 and 8,
        // centred at 2 and 5, so the ragged side shows the alignment.
        const int width = i % 2 ? 10 : 16;
        const int left = align == Qt::AlignLeft    ? 2
                         : align == Qt::AlignRight ? 18 - width
                                                   : 10 - width / 2;
        painter.drawLine(left, 4 + i * 4, left + width, 4 + i * 4);
    }
    return QIcon(pixmap);
}

// A drawn stand-in for a theme icon the desktop does not have.
QIcon DrawnIcon(const QString& text, QColor colour = Qt::black) {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font("Liberation Sans");
    font.setBold(true);
    // Labels of three characters, such as PRE or www, need the smaller size to fit the 20-pixel
    // square.
    font.setPixelSize(text.size() > 2 ? 8 : 12);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
    return QIcon(pixmap);
}

// The desktop theme's icon, or where it has none the one `drawn` paints: the choice
// QIcon::fromTheme makes with a fallback, without painting a fallback not shown.
template <class Drawn> QIcon ThemeIconOr(const char* name, Drawn drawn) {
    QIcon themed = QIcon::fromTheme(QLatin1String(name));
    // A theme icon may be non-null and still have no sizes to draw, so both are tested.
    if (themed.isNull() || themed.availableSizes().isEmpty()) return drawn();
    return themed;
}

// Format records' size index (0-5) and the size buttons: Bsize6 is size 0, Bsize1 size 5.
int SizeButtonOf(int size) { return 5 - size; }

void BringMainToFront() {
    if (fPrinc) fPrinc->EditorServices().window.BringMainWindowToFront();
}

} // namespace

TfEditt::TfEditt(QWidget* parent) : QWidget(parent) {
    setObjectName("TfEditt");
    setWindowTitle(ToQString("teToolbar"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The formatting buttons take the desktop's icons where it has them.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName("Adwaita");
    if (QIcon::fallbackThemeName().isEmpty()) QIcon::setFallbackThemeName("Adwaita");
    WorkBuffer.reserve(32641);

    Bsize = new QPushButton(this);
    Bsize->setObjectName("Bsize");
    Bsize->setGeometry(0, 0, PanelWidth, 8);
    // Taking no focus on a click leaves the keyboard where it was. The buttons made by NewButton
    // and the swatches follow the same rule.
    Bsize->setFocusPolicy(Qt::NoFocus);
    connect(Bsize, &QPushButton::clicked, this, &TfEditt::BsizeClick);

    Panel3 = new QFrame(this);
    Panel3->setObjectName("Panel3");
    BuildButtons();
    BuildSwatches();

    CBFormato = new QComboBox(Panel3);
    CBFormato->setObjectName("CBFormato");
    CBFormato->setEditable(true);
    // Qt must not add typed names to the list by itself: CBFormatoKeyPress stores a new format and
    // then refills the list.
    CBFormato->setInsertPolicy(QComboBox::NoInsert);
    CBFormato->setEditText(ToQString("[nessun formato]"));
    CBFormato->lineEdit()->installEventFilter(this);
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so refilling
    // the list applies nothing. The position in the list is used directly as the format's index in
    // ObjectStore, so the list must keep the store's order.
    connect(CBFormato, &QComboBox::activated, this, [this](int index) {
        if (EditorOrMessage()) ApplyNamedFormat(index);
    });

    EditCur = new QLineEdit(Panel3);
    EditCur->setObjectName("EditCur");
    EditCur->setReadOnly(true);
    EditCur->setMaxLength(127);
    EditCur->setFocusPolicy(Qt::NoFocus);
    Etipo = new QPlainTextEdit(Panel3);
    Etipo->setObjectName("Etipo");
    Etipo->setReadOnly(true);
    Etipo->setFocusPolicy(Qt::NoFocus);

    // Stacks the controls from the bottom of the one above, so BuildButtons and BuildSwatches must
    // have run. QRect's bottom is the last pixel inside, so adding 4 leaves a gap of 3: the tops
    // come out at 133, 154, 181 and 206, and the window is 8 + 206 + 52 = 266 high.
    const int top = Panel1->geometry().bottom() + 4;
    Panel2->move(4, top);
    CBFormato->setGeometry(4, Panel2->geometry().bottom() + 4, PanelWidth - 8, 24);
    EditCur->setGeometry(4, CBFormato->geometry().bottom() + 4, PanelWidth - 8, 22);
    Etipo->setGeometry(4, EditCur->geometry().bottom() + 4, PanelWidth - 8, 52);
    Panel3->setGeometry(0, Bsize->height(), PanelWidth, Etipo->geometry().bottom() + 4);
    setFixedSize(PanelWidth, Panel3->y() + Etipo->y() + Etipo->height());
}

TfEditt::~TfEditt() = default;

// Places a button in a grid of 21-pixel cells: column 4, row 2 lands at (84, 42). With neither an
// icon name nor a fallback text the button stays without an icon until the caller sets one.
QToolButton* TfEditt::NewButton(QWidget* parent, const char* name, const char* hint,
                                const char* icon, const QString& fallback, int column, int row) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(ToQString(hint));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    button->setIconSize(QSize(16, 16));
    // Without a text to draw the caller gives the icon.
    if (icon) button->setIcon(ThemeIconOr(icon, [&] { return DrawnIcon(fallback); }));
    else if (!fallback.isEmpty()) button->setIcon(DrawnIcon(fallback));
    button->setGeometry(column * ButtonSize, row * ButtonSize, ButtonSize, ButtonSize);
    return button;
}

void TfEditt::BuildButtons() {
    Panel1 = new QFrame(Panel3);
    Panel1->setObjectName("Panel1");
    auto format = [this](const char* name, const char* hint, const char* icon,
                         const QString& fallback, int column, int row, int command) {
        QToolButton* b = NewButton(Panel1, name, hint, icon, fallback, column, row);
        // Qt flips a checkable button before it emits clicked, so ApplyFormat already reads the
        // new state. The command is captured by value because the parameter is gone when the click
        // comes.
        connect(b, &QToolButton::clicked, this, [this, command] { ApplyFormat(command); });
        return b;
    };
    auto toggle = [](QToolButton* b) {
        b->setCheckable(true);
        return b;
    };
    // Styles: a down button goes up again when pressed.
    BBold = toggle(format("BBold", "Grassetto", "format-text-bold", "B", 0, 0, FormatBold));
    BItal = toggle(format("BItal", "Italico", "format-text-italic", "I", 1, 0, FormatItalic));
    BFisso = toggle(format("BFisso", "Spaziatura fissa", nullptr, "TT", 2, 0, FormatTeletype));
    BPre = toggle(format("BPre", "Paragrafo preformattato", nullptr, "PRE", 3, 0, FormatPre));
    // Alignment: one of the three is always down.
    Bsx = toggle(
        format("Bsx", "Allinea paragrafo a sinistra", nullptr, QString(), 4, 0, FormatAlignLeft));
    Bcentro =
        toggle(format("Bcentro", "Centra paragrafo", nullptr, QString(), 5, 0, FormatAlignCentre));
    Bdx = toggle(
        format("Bdx", "Allinea paragrafo a destra", nullptr, QString(), 6, 0, FormatAlignRight));
    for (auto [b, icon, align] : {std::tuple{Bsx, "format-justify-left", Qt::AlignLeft},
                                  std::tuple{Bcentro, "format-justify-center", Qt::AlignHCenter},
                                  std::tuple{Bdx, "format-justify-right", Qt::AlignRight}})
        b->setIcon(ThemeIconOr(icon, [align] { return AlignmentIcon(align); }));
    // A button group is exclusive by default: checking one button releases the others, and a click
    // on the checked one leaves it down. The style buttons are in no group and combine freely.
    alignGroup_ = new QButtonGroup(this);
    for (QToolButton* b : {Bsx, Bcentro, Bdx}) alignGroup_->addButton(b);
    Bsx->setChecked(true);

    // Sizes: Bsize1 is the largest (FONT SIZE=6), Bsize4 the default one.
    sizeGroup_ = new QButtonGroup(this);
    // Button i stands for size index 5 - i and issues command 6 - i. So Bsize1 is size 5 with
    // command 6, and Bsize4, the red default, is size 2 with command 3.
    for (int i = 0; i < 6; ++i) {
        const std::string name = "Bsize" + std::to_string(i + 1);
        const char* hint = i == 3 ? "Dimensione di default" : "Dimensione del font";
        const int command = 6 - i;
        QToolButton* b = NewButton(Panel1, name.c_str(), hint, nullptr, QString(), i, 1);
        b->setIcon(DrawnIcon(QString::number(command), i == 3 ? Qt::red : Qt::black));
        b->setCheckable(true);
        connect(b, &QToolButton::clicked, this, [this, command] { ApplyFormat(command); });
        sizeGroup_->addButton(b);
        SizeButtons[i] = b;
    }
    SizeButtons[3]->setChecked(true);
    BFOntCol = NewButton(Panel1, "BFOntCol", "Colore testo (2.0)", nullptr, "A", 6, 1);
    ShowSwatchColour(BFOntCol, 0);
    connect(BFOntCol, &QToolButton::pressed, this, &TfEditt::FontColourMouseDown);

    Bul = format("Bul", "Tabulazione ->", "format-indent-more", "\u2192", 0, 2, FormatListStart);
    Bnul = format("Bnul", "Tabulazione <-", "format-indent-less", "\u2190", 1, 2, FormatListEnd);
    Bli = format("Bli", "Elenco", nullptr, "\u2022", 2, 2, FormatListItem);
    Bhr = format("Bhr", "Linea orizzontale", nullptr, "\u2014", 3, 2, FormatRule);

    // Like format above, but for buttons that run a handler of their own instead of a format
    // command.
    auto command = [this](const char* name, const char* hint, const char* icon,
                          const QString& fallback, int column, int row, auto handler) {
        QToolButton* b = NewButton(Panel1, name, hint, icon, fallback, column, row);
        connect(b, &QToolButton::clicked, this, handler);
        return b;
    };
    BLink = command("BLink", "Inserisci link a testo o popup", "insert-link", "L", 4, 2,
                    [this] { MakeLink(testoHtml); });
    BInternet = command("BInternet", "Inserisci link internet", "applications-internet", "www", 5,
                        2, [this] { MakeLink(internetLink); });
    BZip = command("BZip", "Inserisci link a file ZIP", "package-x-generic", "ZIP", 6, 2,
                   [this] { MakeLink(zipLink); });
    BProgramma = command("BProgramma", "Inserisce link ad una applicazione",
                         "application-x-executable", "EXE", 0, 3, [this] { MakeLink(programma); });
    BImportImmagine = command("BImportImmagine", "Inserisce immagine", "insert-image", "IMG", 1, 3,
                              [this] { InsertPictureObject(immagine, false); });
    BMappaclic = command("BMappaclic", "Inserisce mappa cliccabile", nullptr, "MAP", 2, 3,
                         [this] { InsertPictureObject(mappaClic, false); });
    Btable = command("Btable", "Inserisce tabella", "x-office-spreadsheet", "TAB", 3, 3,
                     [this] { InsertObject(tabellaHtml); });
    BStaticInput = command("BStaticInput", "Inserisce elemento modulistico", nullptr, "ab|", 4, 3,
                           [this] { InsertObject(inputStat); });
    BDinamic = command("BDinamic", "Inserisce dati dinamici", nullptr, "DIN", 5, 3,
                       [this] { InsertObject(inputDin); });
    BCGIButton = command("BCGIButton", "Inserisce pulsante invio modulo", nullptr, "OK", 6, 3,
                         [this] { InsertObject(bottoneCGI); });
    Binserform = command("Binserform", "Inserisce inizio nuovo modulo", nullptr, "<F>", 0, 4,
                         [this] { InsertObject(inizioForm); });
    BMultimedia = command("BMultimedia", "Inserisce multimedia", "applications-multimedia", "AV", 1,
                          4, [this] { InsertObject(multiMedia); });
    BImportText = command("BImportText", "Inserisce testo ASCII o RTF", "document-open", "TXT", 2,
                          4, [this] { BImportTextClick(); });
    BFloat = command("BFloat", "Finestra libera", "window-new", "FL", 3, 4, [] {
        if (fPrinc) NewFloatingFrameCommand(*fPrinc);
    });
    BSfondoC =
        command("BSfondoC", "Sfondo", "image-x-generic", "SF", 4, 4, [this] { CBSfondoClick(); });
    BSfondoC->setCheckable(true);
    // Setting the state from code emits no clicked signal, so CBSfondoClick does not run while the
    // tool bar is being built.
    BSfondoC->setChecked(true);

    // The clipboard buttons send the key combination named in their hints through the main
    // window's key handler, so button and keyboard share one path.
    BTaglia = command("BTaglia", "Taglia selezione (SHIFT+DEL)", "edit-cut", "X", 0, 5,
                      [this] { SendKey(Qt::Key_Delete, Qt::ShiftModifier); });
    BCopia = command("BCopia", "Copia selezione (CTRL+INS)", "edit-copy", "C", 1, 5,
                     [this] { SendKey(Qt::Key_Insert, Qt::ControlModifier); });
    BCopiaSpecial =
        command("BCopiaSpecial", "Copia in \"Cartella appunti\", solo testo (CTRL-C)", nullptr,
                "Tx", 2, 5, [this] { SendKey(Qt::Key_C, Qt::ControlModifier); });
    BIncolla = command("BIncolla", "Incolla (SHIFT+INS)", "edit-paste", "P", 3, 5,
                       [this] { SendKey(Qt::Key_Insert, Qt::ShiftModifier); });
    BIncollaTutto = command("BIncollaTutto", "Incolla parziale", nullptr, "P\u00BD", 4, 5,
                            [this] { SendKey(Qt::Key_V, Qt::ControlModifier); });
    Panel1->setGeometry(4, 4, Columns * ButtonSize, 6 * ButtonSize);
}

// Makes the four page colour swatches from a table whose last column points to the member that
// receives the button. Swatches are 32 wide at steps of 37, so they start at 0, 37, 74 and 111.
void TfEditt::BuildSwatches() {
    Panel2 = new QFrame(Panel3);
    Panel2->setObjectName("Panel2");
    const struct {
        const char* name;
        const char* hint;
        ColorRef colour;
        QToolButton** button;
    } swatches[] = {
        {"BTextCol", "Colore testo", 0x000000, &BTextCol},
        {"BLinkCol", "Colore Links", 0xFF0000, &BLinkCol},
        {"BFollCol", "Colore links seguiti", 0x0000FF, &BFollCol},
        {"BSfCol", "Colore sfondo", 0xC0C0C0, &BSfCol},
    };
    int x = 0;
    for (const auto& s : swatches) {
        auto* b = new QToolButton(Panel2);
        b->setObjectName(s.name);
        b->setToolTip(ToQString(s.hint));
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(x, 0, 32, 18);
        ShowSwatchColour(b, s.colour);
        // The button is captured by value, because the loop variable changes with each swatch.
        connect(b, &QToolButton::pressed, this, [this, b] { PageColourMouseDown(b); });
        *s.button = b;
        x += 37;
    }
    Panel2->resize(x, 18);
}

void TfEditt::FillFormatCombo() {
    // Silences the combo box while its entries are rebuilt, until the function returns.
    const QSignalBlocker quiet(CBFormato);
    CBFormato->clear();
    for (const std::string& name : TextFormats::FormatNames()) CBFormato->addItem(ToQString(name));
    if (CBFormato->count() > 0) CBFormato->setCurrentIndex(0);
}

void ShowNoEditorMessage() {
    if (fPrinc) {
        fPrinc->raise();
        fPrinc->activateWindow();
    }
    ShowInfo(NoEditableWindowMessage);
}

// Returns null after telling the user that no editable window is open, so callers have to test the
// result before using it.
TKVEdit* TfEditt::EditorOrMessage() {
    if (!ActiveEditor) ShowNoEditorMessage();
    return ActiveEditor;
}

// Applies one command to the active editor, taking the on or off state from the buttons as they
// stand. Whoever calls it from code must set the matching button, or TextDialogColour, beforehand.
void TfEditt::ApplyFormat(int command) {
    TKVEdit* editor = EditorOrMessage();
    if (!editor) return;
    const FormatCommandButtons buttons{BBold->isChecked(), BItal->isChecked(), BFisso->isChecked(),
                                       BPre->isChecked(), TextDialogColour};
    // The qualification is needed: inside the class the plain name finds the member function,
    // which hides the free one. MakeLink and ReadFormatAtCaret need it for the same reason.
    tavo::ApplyFormat(editor->Engine(), command, buttons, WorkBuffer);
    BringMainToFront();
}

// Shows a size without applying it, since setChecked emits no clicked signal. Size 2 presses
// SizeButtons[3]; a size outside 0 to 5 leaves no button down. For that the group must stop being
// exclusive for a moment, because an exclusive group refuses to release its checked button.
void TfEditt::PressSize(int size) {
    if (size >= 0 && size <= 5) {
        SizeButtons[SizeButtonOf(size)]->setChecked(true);
        return;
    }
    // Size 7 has no button: none is down.
    sizeGroup_->setExclusive(false);
    for (QToolButton* b : SizeButtons) b->setChecked(false);
    sizeGroup_->setExclusive(true);
}

// The inverse of PressSize: Bsize4, at position 3, gives 2. The result is -1 when no button is
// down, as after a size of 7.
int TfEditt::PressedSize() const {
    for (int i = 0; i < 6; ++i)
        if (SizeButtons[i]->isChecked()) return 5 - i;
    return -1;
}

void TfEditt::ApplyNamedFormat(int index) {
    if (!ActiveEditor || !ObjectStore.Has(formato, index)) return;
    const TCaretRecord& c = ActiveEditor->Engine().CaretState;
    // Caret and anchor at the same character mean nothing is selected, and a named format acts on
    // a selection.
    if (c.CaretChar == c.AnchorChar) return;
    const TTextFormatRecord& f = ObjectStore.TextFormat(index);
    // From here on a control is set first and its command applied next, because ApplyFormat reads
    // the controls. Swapping the two would apply the previous state.
    BBold->setChecked(f.Style & TTextFormatRecord::StyleBold);
    ApplyFormat(FormatBold);
    BItal->setChecked(f.Style & TTextFormatRecord::StyleItalic);
    ApplyFormat(FormatItalic);
    // Limits the stored index to the six sizes that have a button; the command is one higher, so
    // index 2 issues command 3.
    const int size = std::clamp<int>(f.SizeIndex, 0, 5);
    PressSize(size);
    ApplyFormat(size + 1);
    // ApplyFormat passes on TextDialogColour, not the swatch, so the variable must be set before
    // the colour command runs.
    TextDialogColour = static_cast<ColorRef>(f.Color);
    ShowSwatchColour(BFOntCol, TextDialogColour);
    ApplyFormat(FormatColour);
    BFisso->setChecked(f.Face & TTextFormatRecord::FaceFixed);
    ApplyFormat(FormatTeletype);
}

// Handles Enter in the format box. A name already in the store applies that format to the
// selection; an unknown name creates a format from the current state of the buttons.
void TfEditt::CBFormatoKeyPress() {
    if (!ActiveEditor) {
        ShowInfo(NoEditableWindowMessage);
        return;
    }
    std::string name = FromQString(CBFormato->currentText()).substr(0, 255);
    const int32_t index = FindObjectByName(name, 255, formato);
    if (index >= 0) {
        ApplyNamedFormat(index);
        return;
    }
    // A new format, as the buttons stand; nothing is applied to the text.
    const int32_t slot = AllocObjectSlot(formato);
    TTextFormatRecord& f = ObjectStore.TextFormat(slot);
    f.Status = 1;
    f.Name.assign(name.substr(0, 40));
    f.Style = (BBold->isChecked() ? TTextFormatRecord::StyleBold : 0) |
              (BItal->isChecked() ? TTextFormatRecord::StyleItalic : 0);
    f.Face = BFisso->isChecked() ? TTextFormatRecord::FaceFixed : 0;
    // With no size button down the size already in the slot's record is kept, as -1 is not a valid
    // index.
    if (const int size = PressedSize(); size >= 0) f.SizeIndex = static_cast<uint8_t>(size);
    // Read from the swatch, which UpdateToolbarState sets to the colour at the caret, while
    // TextDialogColour keeps the last colour chosen or applied.
    f.Color = static_cast<int32_t>(ButtonColour(BFOntCol));
    if (fPrinc) fPrinc->DocumentModified = 1;
    FillFormatCombo();
    // Refilling the list selects its first entry, so the new name is put back afterwards.
    CBFormato->setEditText(ToQString(f.Name.str()));
}

void TfEditt::MakeLink(uint8_t kind) {
    TKVEdit* editor = EditorOrMessage();
    if (!editor) return;
    // Goes on to choose a target only if the link was made, the AutoRicLink setting is on and the
    // main window exists.
    if (!tavo::MakeLink(editor->Engine(), kind) || !ProgramSettings.AutoRicLink || !fPrinc) return;
    // The target of the new link is chosen at once.
    const EditorEngine& e = editor->Engine();
    const int caret = e.CaretState.CaretChar;
    // Line and caret are limited to their arrays before they are used as indices; the popup then
    // opens at the caret's x position and the top of its line.
    const int line = std::clamp<int>(e.CaretState.CaretLine, 0, e.Lines->LastLine);
    const Point at{e.XPos[std::clamp(caret, 0, XPosArraySize - 1)], e.Lines->Lines[line].Top};
    fPrinc->Popups().ShowEditorPopup(*editor, PopupKind::MenuWriting, at, true);
}

// Lets the user define an object in its dialog and puts its tag at the caret. A table takes a
// separate path, because its insertion also needs the row and column counts from the stored
// record.
void TfEditt::InsertObject(uint8_t kind) {
    TKVEdit* editor = EditorOrMessage();
    if (!editor || !fPrinc) return;
    const std::optional<ObjectRef> ref =
        RunObjectDialog(kind, -1, fPrinc->EditorServices(), fPrinc);
    EditorEngine& e = editor->Engine();
    if (ref && ObjectRefKind(*ref) == tabellaHtml) {
        const TTableRecord& table = ObjectStore.Table(static_cast<int32_t>(ObjectRefIndex(*ref)));
        InsertTableAtCaret(e, *ref, table.Rows, table.Columns);
    } else if (ref) {
        PlaceObjectTag(e, e.CaretState.CaretChar, *ref);
    }
    // Runs even if the dialog gave no reference, so the caret is normalised and the main window
    // comes back to the front in either case.
    NormalizeCaret(e);
    BringMainToFront();
}

// Gets a picture or clickable map, either newly created under a fixed name or chosen in the object
// manager, and places its tag at the caret.
void TfEditt::InsertPictureObject(uint8_t kind, bool asNew) {
    TKVEdit* editor = EditorOrMessage();
    if (!editor) return;
    // The value -1 stands for no object and survives if creation fails or nothing is chosen.
    ObjectRef ref = ObjectRef(-1);
    if (asNew) {
        std::string name = "Oggetto";
        const int32_t index = CreateObject(name, kind);
        if (index >= 0) ref = MakeObjectRef(kind, static_cast<uint32_t>(index));
    } else {
        // The object manager in its choice mode; the kind chosen there counts.
        ObjectRef chosen = 0;
        if (editor->Application().objects.ChooseObject(kind, 0, chosen)) ref = chosen;
    }
    EditorEngine& e = editor->Engine();
    // The kind is read from the reference and not from the parameter, because the manager may
    // return another kind. A reference to anything but a picture or a clickable map is not placed.
    const uint8_t placed = ObjectRefKind(ref);
    if (ref != ObjectRef(-1) && (placed == immagine || placed == mappaClic))
        PlaceObjectTag(e, e.CaretState.CaretChar, ref);
    BringMainToFront();
    NormalizeCaret(e);
}

// Brings the buttons in line with the text at the caret. It does nothing outside editor mode,
// without an active editor or while PageReady is not 1. Setting the buttons emits no clicked
// signal, so the text is not reformatted.
void TfEditt::UpdateToolbarState() {
    if (ProgramMode != EditorMode || !ActiveEditor || PageReady != 1) return;
    const EditorEngine& e = ActiveEditor->Engine();
    EditCur->setText(ToQString(CaretReadout(e)));
    // Fills the member Format, from which the lines below set the buttons, so it has to come
    // first.
    ReadFormatAtCaret();
    BBold->setChecked(Format.Style & StyleBold);
    BItal->setChecked(Format.Style & StyleItalic);
    BFisso->setChecked(Format.Face & FaceTT);
    BPre->setChecked(Format.Face & FacePre);
    switch (Format.Alignment) {
    case AlignRight: Bdx->setChecked(true); break;
    case AlignCentre: Bcentro->setChecked(true); break;
    default: Bsx->setChecked(true); break;
    }
    PressSize(Format.Size);
    ShowSwatchColour(BFOntCol, Format.Color);
    ShowPageColours(e.PageTextColor(), e.PageLinkColor());
}

void TfEditt::ReadFormatAtCaret() {
    if (ActiveEditor) Format = tavo::ReadFormatAtCaret(ActiveEditor->Engine());
}

// Leaves the previous description standing when there is no text for the reference.
void TfEditt::DescribeObject(ObjectRef ref) {
    if (std::optional<std::string> text = DescribeObjectText(ref))
        Etipo->setPlainText(ToQString(*text));
}

void TfEditt::ShowPageColours(ColorRef text, ColorRef link) {
    ShowSwatchColour(BTextCol, text);
    ShowSwatchColour(BLinkCol, link);
}

void TfEditt::PageColourMouseDown(QToolButton* swatch) {
    // The handler runs on the press, and the colour dialog then takes the mouse, so the button may
    // not see its release; it is raised by hand.
    swatch->setDown(false);
    const std::optional<ColorRef> chosen = RunColorDialog(this, ButtonColour(swatch));
    if (!chosen) return;
    TKVEdit* editor = EditorOrMessage();
    if (!editor) return;
    TPageRecord* page = editor->Engine().PageRecord;
    if (!page) return;
    const auto value = static_cast<int32_t>(*chosen);
    if (swatch == BTextCol) page->TextColor = value;
    else if (swatch == BLinkCol) page->LinkColor = value;
    else if (swatch == BFollCol) page->VisitedColor = value;
    else page->BackColor = value;
    ShowSwatchColour(swatch, *chosen);
    // Text and link colours go through a new layout, while the background is just painted again.
    if (swatch == BTextCol || swatch == BLinkCol) RelayoutAndPaint(*editor);
    else if (swatch == BSfCol) editor->PaintBox()->update();
    // The colours are part of the page: closing without saving must ask.
    if (fPrinc) fPrinc->DocumentModified = 1;
    BringMainToFront();
}

// Remembers the chosen colour and applies it to the text. The choice is kept even with no editor
// open; ApplyFormat then shows the message.
void TfEditt::FontColourMouseDown() {
    BFOntCol->setDown(false);
    const std::optional<ColorRef> chosen = RunColorDialog(this, TextDialogColour, "ColorDialog2");
    if (!chosen) return;
    TextDialogColour = *chosen;
    ShowSwatchColour(BFOntCol, *chosen);
    ApplyFormat(FormatColour);
}

void TfEditt::SendKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (!EditorOrMessage() || !fPrinc) return;
    fPrinc->Edit1KeyDown(qtKey, modifiers);
}

void TfEditt::CBSfondoClick() {
    // Set before BriformattaClick, so that the flag already has its new value when that runs. The
    // menu item is brought into step in between, if it is found.
    BackgroundPicturesShown = BSfondoC->isChecked();
    if (!fPrinc) return;
    if (auto* item = fPrinc->findChild<QAction*>("Sfondo1"))
        item->setChecked(BSfondoC->isChecked());
    fPrinc->BriformattaClick();
}

void TfEditt::BImportTextClick() {
    TKVEdit* editor = EditorOrMessage();
    if (!editor || !fPrinc) return;
    FileDialogRequest request;
    request.title = "Importa testo ASCII o RTF";
    request.filter = "File testo (*.txt)|*.txt|File Word RTF (*.RTF)|*.rtf|Tutti i file (*.*)|*.*";
    request.initialDir = DialogInitialDir;
    const std::optional<std::string> path = fPrinc->RunFileDialog(request);
    if (!path) return;
    // The order matters: the position in this table is the type tested below, 0 for plain text and
    // 1 for RTF.
    static constexpr ExtensionTable Known = {".TXT", ".RTF", "", ""};
    int type = ClassifyExtension(*path, Known);
    // An unknown extension is the user's decision: yes treats the file as text, type 0, and no
    // gives -1, which ends in the unknown format message.
    if (type > 1)
        type = AskYesNo("Non conosco questa estensione: lo considero\run file di testo?") == IDYES
                   ? 0
                   : -1;
    if (type == 0) {
        if (!ImportTextFile(editor->Engine(), *path)) ShowInfo("Problemi nel caricamento");
    } else if (type == 1) {
        // The host lives on the stack and is passed by address, so the dialog must be finished
        // with it when the call returns.
        ProgramRtfImportHost host(*fPrinc);
        RunRtfImportDialog(*path, PlainRtfImport, &host, fPrinc);
    } else {
        ShowInfo("Formato sconosciuto!");
    }
}

// Folds the tool bar down to its thin top bar or opens it again, judging by the present height.
// The height is fixed, so it has to be set anew; the open height uses the constructor's formula
// and must change with it.
void TfEditt::BsizeClick() {
    if (height() > Bsize->height()) {
        Panel3->hide();
        setFixedHeight(Bsize->height());
    } else {
        Panel3->show();
        setFixedHeight(Panel3->y() + Etipo->y() + Etipo->height());
    }
}

void TfEditt::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window, and must not rearrange the windows again.
    if (fPrinc && !event->spontaneous()) {
        const int width = frameGeometry().width();
        const QRect screen = fPrinc->screen()->availableGeometry();
        const QRect main = fPrinc->frameGeometry();
        // True when the main window leaves no room for the tool bar on either side. With a tool
        // bar 160 wide on a 1920 screen starting at 0, a main window from 0 to 1900 qualifies: 0 <
        // 160 and 1760 < 1900. It then moves to 160.
        if (main.left() < width && screen.width() - width < main.left() + main.width()) {
            move(screen.left(), pos().y());
            fPrinc->move(screen.left() + width, fPrinc->y());
            // resize takes the size without the frame, so the frame's share of the width is
            // subtracted to make the whole window fit the remaining space.
            fPrinc->resize(screen.width() - width - (main.width() - fPrinc->width()),
                           fPrinc->height());
        }
    }
    // Arms closeEvent on each show, so closing the tool bar leaves editor mode unless the flag has
    // been cleared since.
    LeaveEditorOnClose = 1;
    FillFormatCombo();
}

void TfEditt::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // The window still counts as visible while its close event is handled, so the visibility test
    // rules out a close of a tool bar that is already hidden.
    if (isVisible() && LeaveEditorOnClose && fPrinc) fPrinc->Modolettore1Click();
}

// Keys typed while the tool bar is the active window go to the page.
void TfEditt::keyPressEvent(QKeyEvent* event) {
    // The main window comes forward first, so that the keys after this one go there directly.
    BringMainToFront();
    const std::string typed = FromQString(event->text());
    // Keys without text, such as arrows, and combinations with Ctrl are not passed on; of the text
    // typed, the first character is sent.
    if (fPrinc && !typed.empty() && !(event->modifiers() & Qt::ControlModifier))
        fPrinc->Edit1KeyPress(typed[0]);
    event->accept();
}

bool TfEditt::eventFilter(QObject* watched, QEvent* event) {
    if (watched == CBFormato->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Covers the main Enter key and the one on the number pad. Returning true keeps the key
        // from the line edit, so it is handled once.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CBFormatoKeyPress();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tavo
