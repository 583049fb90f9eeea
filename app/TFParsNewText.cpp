// The page properties form.
#include "app/TFParsNewText.h"

#include "app/ColourChoice.h"
#include "app/FormControls.h"
#include "app/ObjectCreation.h"
#include "app/PicturePreview.h"
#include "app/Tfframes.h"
#include "app/logic/ObjectNames.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "platform/ContextHelp.h"
#include "platform/Text.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>

namespace tavo {

// Runs the dialog that edits one page's title, type, background and colours. The caller hands over
// the record with SetPageRecord before the dialog is shown, because showing it runs FormShow,
// which fills the controls from Logic. After that each handler passes its change to Logic at once
// and displays what Logic holds or answers. BokClick and reject end a showing with Logic.Ok or
// Logic.Cancel, and settled_ keeps the second from following the first.
LazyForm<TFParsNewText> FParsNewText;

namespace {

constexpr int PagePropertiesHelpPage = 16;

// Makes the button and, 6 pixels beyond its right edge, its label. QRect::right() is x + width -
// 1, so a button at x 10 and 34 wide ends at 43 and its label starts at 49. Both belong to parent,
// which deletes them.
QToolButton* NewColourButton(QWidget* parent, const char* name, const char* label, QRect at) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setGeometry(at);
    auto* l = new QLabel(ToQString(label), parent);
    l->setGeometry(at.right() + 6, at.top(), 100, at.height());
    return b;
}

} // namespace

// A designer given to SetFrameSetDesigner comes before fframes. Both are looked up at each call,
// so either may appear after this dialog was built. With neither, the answer is false and
// workIndex stays as it was.
bool TFParsNewText::DesignerInUse::Design(int32_t index, int32_t basePage, int32_t& workIndex) {
    if (designer) return designer->Design(index, basePage, workIndex);
    if (fframes) return fframes->Design(index, basePage, workIndex);
    return false;
}

// Every control gets a Qt parent, so none is deleted by hand. The connections come last, when all
// the controls that the handlers use exist.
TFParsNewText::TFParsNewText(QWidget* parent) : QDialog(parent) {
    setObjectName("FParsNewText");
    setWindowTitle(ToQString("Caratteristiche del nuovo testo"));
    setFixedSize(600, 436);

    auto* title = new QLabel(ToQString("Titolo:"), this);
    title->setGeometry(8, 10, 50, 20);
    Etitolo = NewLineEdit(this, "Etitolo", 79, {60, 8, 238, 24});
    Etitolo->setText(ToQString("mai vista"));

    RTipoTesto = NewGroupBox(this, "Tipo di testo", {8, 40, 290, 96});
    RTipoTesto->setObjectName("RTipoTesto");
    TipoNormale = NewRadio(RTipoTesto, "TipoNormale", "Pagina normale", {10, 20, 270, 22});
    TipoPopup = NewRadio(RTipoTesto, "TipoPopup", "Finestra 'pop up'", {10, 44, 270, 22});
    TipoMultitesto = NewRadio(RTipoTesto, "TipoMultitesto", "Multitesto", {10, 68, 270, 22});
    types_ = new QButtonGroup(this);
    // The button ids are the PageTypeChoice values themselves: idClicked delivers a choice that
    // RTipoTestoClick can cast, and ShowChoice finds the button by the same number.
    types_->addButton(TipoNormale, NormalPageChoice);
    types_->addButton(TipoPopup, PopupChoice);
    types_->addButton(TipoMultitesto, MultitextChoice);

    BProprietaMul =
        NewButton(this, "BProprietaMul", "Propriet\xE0 multitesto...", {8, 142, 290, 28});
    Label4 = new QLabel(ToQString("Una pagina multitesto mostra un insieme di pagine, una per "
                                  "ogni frame. La pagina stessa \xE8 mostrata solo dai browser "
                                  "che non sanno mostrare i frame."),
                        this);
    Label4->setObjectName("Label4");
    Label4->setWordWrap(true);
    Label4->setGeometry(8, 174, 290, 62);

    auto* colours = NewGroupBox(this, "Colori", {8, 240, 290, 146});
    Btextcol = NewColourButton(colours, "Btextcol", "Testo", {10, 22, 34, 26});
    BlinkCol = NewColourButton(colours, "BlinkCol", "Link", {10, 52, 34, 26});
    BFollCol = NewColourButton(colours, "BFollCol", "Link visitati", {10, 82, 34, 26});
    BSfCol = NewColourButton(colours, "BSfCol", "Sfondo", {10, 112, 34, 26});

    RSfondo = NewGroupBox(this, "Sfondo", {310, 4, 282, 50});
    RSfondo->setObjectName("RSfondo");
    SfondoNessuno = NewRadio(RSfondo, "SfondoNessuno", "Nessuno", {10, 22, 120, 22});
    SfondoImmagine = NewRadio(RSfondo, "SfondoImmagine", "Immagine", {140, 22, 130, 22});
    LImmSfondo = NewList(this, "LImmSfondo", {310, 60, 282, 106});
    // A list widget receives its mouse events on the viewport, so a filter on the list itself
    // would miss the right click.
    LImmSfondo->viewport()->installEventFilter(this);
    Edit1 = NewLineEdit(this, "Edit1", 79, {310, 172, 200, 26});
    BCerca = NewButton(this, "BCerca", "Cerca", {516, 172, 76, 26});
    BImportImmagine = NewButton(this, "BImportImmagine", "Nuova immagine...", {310, 204, 282, 26});
    KVPreview1 = new PicturePreview(this);
    KVPreview1->setGeometry(310, 236, 282, 150);
    Panel2 = new QLabel(this);
    Panel2->setObjectName("Panel2");
    // Without this the label would not paint its Window colour, which UpdateBackground uses to
    // show the plain background.
    Panel2->setAutoFillBackground(true);
    Panel2->setFrameShape(QFrame::Panel);
    Panel2->setFrameShadow(QFrame::Sunken);
    // The panel lies exactly over the preview; hiding or showing it switches between picture and
    // plain colour.
    Panel2->setGeometry(KVPreview1->geometry());

    BDomanda = NewButton(this, "BDomanda", "?", {8, 398, 32, 28});
    Bok = NewButton(this, "Bok", "OK", {392, 398, 96, 28});
    Bok->setDefault(true);
    Button1 = NewButton(this, "Button1", "Annulla", {496, 398, 96, 28});

    // textEdited reports only the user's typing, so the title that FormShow puts in the box is not
    // sent back to Logic.
    connect(Etitolo, &QLineEdit::textEdited, this,
            [this](const QString& text) { Logic.SetTitle(FromQString(text)); });
    connect(types_, &QButtonGroup::idClicked, this, &TFParsNewText::RTipoTestoClick);
    connect(SfondoNessuno, &QRadioButton::clicked, this, &TFParsNewText::RSfondoClick);
    connect(SfondoImmagine, &QRadioButton::clicked, this, &TFParsNewText::RSfondoClick);
    // currentRowChanged covers the keyboard and a move to another row. itemClicked is needed as
    // well for a click on the row that is already current, for example to return to the picture
    // after "Nessuno".
    connect(LImmSfondo, &QListWidget::currentRowChanged, this, &TFParsNewText::LImmSfondoClick);
    connect(LImmSfondo, &QListWidget::itemClicked, this, &TFParsNewText::LImmSfondoClick);
    connect(BCerca, &QPushButton::clicked, this, &TFParsNewText::BCercaClick);
    connect(Edit1, &QLineEdit::returnPressed, this, &TFParsNewText::BCercaClick);
    connect(BImportImmagine, &QPushButton::clicked, this, &TFParsNewText::BImportImmagineClick);
    connect(Btextcol, &QToolButton::clicked, this, [this] { ColourClick(PageColour::Text); });
    connect(BlinkCol, &QToolButton::clicked, this, [this] { ColourClick(PageColour::Link); });
    connect(BFollCol, &QToolButton::clicked, this, [this] { ColourClick(PageColour::Visited); });
    connect(BSfCol, &QToolButton::clicked, this, [this] { ColourClick(PageColour::Background); });
    connect(BProprietaMul, &QPushButton::clicked, this, &TFParsNewText::BProprietaMulClick);
    connect(Bok, &QPushButton::clicked, this, &TFParsNewText::BokClick);
    connect(Button1, &QPushButton::clicked, this, &TFParsNewText::Button1Click);
    connect(BDomanda, &QPushButton::clicked, this, &TFParsNewText::BDomandaClick);
}

void TFParsNewText::SetPageRecord(TPageRecord& record, int32_t index) {
    Logic.SetPageRecord(record, index);
}

// The pointer is kept without ownership, so the designer must live as long as it is set here.
// Passing nullptr returns to fframes.
void TFParsNewText::SetFrameSetDesigner(FrameSetDesigner* designer) {
    designer_.designer = designer;
}

void TFParsNewText::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Refilling the controls then would run FormShow in the middle of an edit.
    if (!event->spontaneous()) FormShow();
}

void TFParsNewText::FormShow() {
    // Arms Logic.Cancel again for this showing; the form is reused, and settled_ is still true
    // from the last one.
    settled_ = false;
    ShowBulletColour(Btextcol, Logic.Colour(PageColour::Text));
    ShowBulletColour(BlinkCol, Logic.Colour(PageColour::Link));
    ShowBulletColour(BFollCol, Logic.Colour(PageColour::Visited));
    ShowBulletColour(BSfCol, Logic.Colour(PageColour::Background));
    Etitolo->setText(ToQString(Logic.WorkPage.Title.shown()));
    ShowBackgroundList();
    // TypeReady is false while the page's present type goes through ChooseType, and true again
    // before a click can arrive. This lets Logic tell the first display from a choice by the user.
    Logic.TypeReady = false;
    ShowChoice(Logic.ChooseType(Logic.ShownType()));
    Logic.TypeReady = true;
    (Logic.ShownBackground() == BackgroundPicture ? SfondoImmagine : SfondoNessuno)
        ->setChecked(true);
    // Must stay last: it reads the list row and the radio button that were set just above.
    UpdateBackground();
}

void TFParsNewText::ShowBackgroundList() {
    // clear and setCurrentRow would emit currentRowChanged, and LImmSfondoClick would then switch
    // the page to a picture background merely because the list was rebuilt.
    const QSignalBlocker quiet(LImmSfondo);
    LImmSfondo->clear();
    for (const std::string& name : ObjectNames(immagine)) LImmSfondo->addItem(ToQString(name));
    // The stored picture is limited to the last row: picture 7 in a list of 5 selects row 4. An
    // empty list keeps row -1.
    if (LImmSfondo->count() > 0)
        LImmSfondo->setCurrentRow(std::min(Logic.ShownPicture(), LImmSfondo->count() - 1));
    // Called directly because the blocked signals cannot update the preview.
    KVPreview1->ShowObject(LImmSfondo->currentRow());
}

void TFParsNewText::ShowChoice(PageTypeChoice choice) {
    // A choice without a button leaves the present mark alone. setChecked does not emit idClicked,
    // so this never leads back into RTipoTestoClick.
    if (QAbstractButton* b = types_->button(choice)) b->setChecked(true);
}

BackgroundChoice TFParsNewText::ChosenBackground() const {
    return SfondoImmagine->isChecked() ? BackgroundPicture : NoBackgroundPicture;
}

int32_t TFParsNewText::SelectedPicture() const { return LImmSfondo->currentRow(); }

// The common end of every background change: it reads the controls, tells Logic, then shows the
// result. With a picture background but no selected row, Logic is told and the preview area stays
// as it was.
void TFParsNewText::UpdateBackground() {
    const BackgroundChoice choice = ChosenBackground();
    const int32_t selected = SelectedPicture();
    Logic.UpdateBackground(choice, selected);
    if (choice == NoBackgroundPicture) {
        QPalette p = Panel2->palette();
        // Read after Logic.UpdateBackground, so the panel shows the colour that Logic holds once
        // it knows the new choice.
        p.setColor(QPalette::Window, ToQColor(Logic.Colour(PageColour::Background)));
        Panel2->setPalette(p);
        Panel2->show();
        Panel2->raise();
    } else if (selected >= 0) {
        KVPreview1->ShowObject(selected);
        Panel2->hide();
    }
}

void TFParsNewText::RTipoTestoClick(int choice) {
    // Qt has already marked the clicked button. The answer of ChooseType decides in the end, so
    // the mark moves if it names another type.
    ShowChoice(Logic.ChooseType(static_cast<PageTypeChoice>(choice)));
}

void TFParsNewText::RSfondoClick() { UpdateBackground(); }

// Taking a picture also means wanting a picture background. The row is read from the list in
// UpdateBackground, so eventFilter can call this without an argument.
void TFParsNewText::LImmSfondoClick() {
    SfondoImmagine->setChecked(true);
    UpdateBackground();
}

void TFParsNewText::BCercaClick() {
    FindEditWordInList(Edit1, LImmSfondo, 79);
    // Done here as well because a search that leaves the current row unchanged emits no
    // currentRowChanged. The picture background is chosen whatever the search found.
    SfondoImmagine->setChecked(true);
    UpdateBackground();
}

void TFParsNewText::BImportImmagineClick() {
    // The proposed name uses the number of pictures before the new one is made: with 3 stored it
    // is "Immagine 3".
    std::string name = "Immagine " + std::to_string(ObjectStore.Count(immagine));
    const int32_t made = CreateObject(name, immagine);
    if (made < 0) return;
    // The new picture has no row until the list is rebuilt. The rebuild selects the picture Logic
    // knows, so the new one is selected afterwards, its index serving as the row.
    ShowBackgroundList();
    // Keeps the row change from running LImmSfondoClick; the two calls below do its work once.
    const QSignalBlocker quiet(LImmSfondo);
    LImmSfondo->setCurrentRow(made);
    SfondoImmagine->setChecked(true);
    UpdateBackground();
}

void TFParsNewText::ColourClick(PageColour which) {
    // Indexed by the value of PageColour, so this order must follow that enumeration.
    QToolButton* buttons[] = {Btextcol, BlinkCol, BFollCol, BSfCol};
    QToolButton* button = buttons[static_cast<int>(which)];
    if (const auto chosen = RunColorDialog(this, Logic.Colour(which))) {
        Logic.SetColour(which, *chosen);
        ShowBulletColour(button, *chosen);
        // A colour for the background means a background without picture.
        if (which == PageColour::Background) SfondoNessuno->setChecked(true);
    }
    // Runs after the radio button is set, so a new background colour appears in the panel at once.
    // After a cancelled colour dialog it passes on the unchanged choice.
    if (which == PageColour::Background) UpdateBackground();
}

// The type shown after editing the frame set is the one EditFrameSet returns.
void TFParsNewText::BProprietaMulClick() { ShowChoice(Logic.EditFrameSet()); }

void TFParsNewText::BokClick() {
    // Set before closing, so that a later reject does not undo what Logic.Ok has done.
    settled_ = true;
    Logic.Ok(ChosenBackground(), SelectedPicture());
    accept();
}

// Goes through reject, as Escape and the window's close button do, so all of them cancel in the
// same way.
void TFParsNewText::Button1Click() { reject(); }

void TFParsNewText::reject() {
    // Lets Logic.Cancel run at most once for each showing, and not at all after OK.
    if (!settled_) {
        settled_ = true;
        Logic.Cancel();
    }
    QDialog::reject();
}

void TFParsNewText::BDomandaClick() { ShowContextHelp(PagePropertiesHelpPage); }

bool TFParsNewText::eventFilter(QObject* watched, QEvent* event) {
    // A right click on a picture takes it and closes the dialog with OK.
    if (RightPressedRow(LImmSfondo, watched, event)) {
        // Comes before BokClick because it marks the picture background, which BokClick then reads
        // and passes to Logic.Ok.
        LImmSfondoClick();
        BokClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tavo
