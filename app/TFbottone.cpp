// The form button dialog.
#include "app/TFbottone.h"

#include "app/DialogControls.h"
#include "app/ObjectCreation.h"
#include "app/logic/ElementNames.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/view/TKVPreview.h"
#include "platform/ContextHelp.h"
#include "platform/Text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>

namespace tavo {

using namespace form;

namespace {
// Edits one form button: its text, type, picture, identifier and the page it calls. The caller
// sets ButtonIndex before showing the dialog; FormShow loads that button, and BokClick commits the
// controls and leaves the result in ButtonIndex and ButtonRef. The identifier and the page box
// follow each other, since CBlinkChange writes a name from the page and EnameChange reads the page
// back from the name. Clicking, searching or importing a picture also changes the type to the
// image button.
constexpr int HelpPage = 138;
constexpr int FieldLength = 79;
// The place of "Immissione dati (immagine)" in Rtipo. BokClick stores the same number as the type,
// so reordering the radio texts would change the meaning of stored buttons.
constexpr int ImageButton = 1;
} // namespace

TFbottone::TFbottone(const EditorApplication& editors, QWidget* parent) : QDialog(parent) {
    setObjectName("Fbottone");
    setWindowTitle(ToQString(FormButtonCaption));
    setFixedSize(570, 470);

    NewLabel(this, "Testo del bottone:", {8, 8, 260, 20});
    Ecaption = NewEdit(this, "Ecaption", "Testo del bottone", {8, 28, 266, 24}, FieldLength);
    Rtipo = new RadioGroup(this, "Rtipo", "Tipo di pulsante",
                           {"Immissione dati (testo)", "Immissione dati (immagine)", "Reset dati"},
                           {8, 62, 266, 100});
    Rtipo->SetItemIndex(0);
    NewLabel(this, "USO ESTESO: pagina chiamata:", {8, 172, 266, 20});
    CBlink = new QComboBox(this);
    CBlink->setObjectName("CBlink");
    CBlink->setGeometry(8, 192, 266, 26);
    NewLabel(this, "Identificatore del bottone (opzionale)", {8, 230, 266, 20});
    Ename = NewEdit(this, "Ename", "", {8, 250, 266, 24}, FieldLength);

    NewLabel(this, "Immagine del bottone:", {284, 8, 278, 20});
    LImmSfondo = new QListWidget(this);
    LImmSfondo->setObjectName("LImmSfondo");
    LImmSfondo->setGeometry(284, 28, 278, 130);
    // Mouse presses reach the list's viewport and not the list, so the filter has to sit there.
    LImmSfondo->viewport()->installEventFilter(this);
    Edit1 = NewEdit(this, "Edit1", "", {284, 164, 190, 26}, 254);
    BCerca = NewButton(this, "BCerca", "Cerca", {478, 164, 84, 26});
    BCerca->setToolTip(ToQString("Cerca oggetto con nome simile al testo in casella"));
    BImportImmagine = NewButton(this, "BImportImmagine", "Nuova immagine...", {284, 196, 150, 28});
    KVPreview1 = new TKVPreview(editors, this);
    KVPreview1->setGeometry(284, 230, 278, 190);
    // The preview gets the list because FillLists fills it through KVPreview1.
    KVPreview1->SetListaOggetti(LImmSfondo);

    Bok = NewButton(this, "Bok", "&Ok", {306, 430, 80, 30});
    Bok->setDefault(true);
    BAnnulla = NewButton(this, "BAnnulla", "&Annulla", {394, 430, 80, 30});
    BDomanda = NewButton(this, "BDomanda", "&?", {482, 430, 80, 30});

    connect(Rtipo, &RadioGroup::Clicked, this, &TFbottone::RtipoClick);
    // activated reports only a choice by the user, so setting the index in code does not overwrite
    // the identifier.
    connect(CBlink, &QComboBox::activated, this, &TFbottone::CBlinkChange);
    // textChanged also reports text set by the program, which is why EnameChange blocks the
    // signals of Ename around its own write.
    connect(Ename, &QLineEdit::textChanged, this, &TFbottone::EnameChange);
    connect(LImmSfondo, &QListWidget::itemClicked, this, &TFbottone::LImmSfondoClick);
    connect(BImportImmagine, &QPushButton::clicked, this, &TFbottone::BImportImmagineClick);
    connect(BCerca, &QPushButton::clicked, this, &TFbottone::BCercaClick);
    connect(Bok, &QPushButton::clicked, this, &TFbottone::BokClick);
    connect(BAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(BDomanda, &QPushButton::clicked, this, &TFbottone::BDomandaClick);
}

void TFbottone::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Restoring a minimised window also brings a show event, a spontaneous one; loading the button
    // again then would discard the user's edits.
    if (!event->spontaneous()) FormShow();
}

bool TFbottone::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LImmSfondo->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // The position is relative to the viewport, which is what itemAt expects. A right
            // click below the last row finds no item and is swallowed without effect.
            if (QListWidgetItem* item = LImmSfondo->itemAt(mouse->position().toPoint())) {
                // The row must be current before the dialog is closed with OK, because BokClick
                // reads the picture from it.
                LImmSfondo->setCurrentItem(item);
                LImmSfondoRightClick();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Rebuilds both lists from the store. The rows of CBlink are page indexes, so BokClick can store
// currentIndex as the target page.
void TFbottone::FillLists() {
    KVPreview1->SetOggetto(immagine);
    KVPreview1->FillObjectList(immagine);
    const QSignalBlocker quiet(CBlink);
    // Remembered before clear resets it.
    const int chosen = CBlink->currentIndex();
    CBlink->clear();
    for (int32_t p = 0; p < ObjectStore.Count(testoHtml); ++p)
        CBlink->addItem(ToQString(ObjectListName(testoHtml, p)));
    // Needed even when nothing was chosen, because an empty combo box selects the first item added
    // to it. A page that no longer exists gives -1: index 4 with 3 pages left shows no page.
    CBlink->setCurrentIndex(chosen < CBlink->count() ? chosen : -1);
}

void TFbottone::ShowType() {
    // The text type hides the preview and the image type shows it at the selected row. The reset
    // type leaves it as it is.
    switch (Rtipo->ItemIndex()) {
    case 0: KVPreview1->hide(); break;
    case ImageButton:
        KVPreview1->show();
        if (SelectedRow(LImmSfondo) >= 0) KVPreview1->GoToObject(SelectedRow(LImmSfondo));
        break;
    default: break;
    }
}

// The lists are filled first, because the stored page and picture are checked against their
// lengths. Without a stored button at ButtonIndex the controls keep their contents.
void TFbottone::FormShow() {
    // Cleared at each showing, so that after a cancel the caller does not find the reference of an
    // earlier button.
    ButtonRef = -1;
    FillLists();
    if (ButtonIndex >= 0 && ObjectStore.Has(bottoneCGI, ButtonIndex)) {
        const FormButtonForm f = LoadFormButton(ObjectStore.FormButton(ButtonIndex));
        Rtipo->SetItemIndex(f.type);
        SetEditText(Ecaption, f.caption);
        // The name first: the page stored with it is the one shown, whatever the name says.
        SetEditText(Ename, f.name);
        {
            const QSignalBlocker quiet(CBlink);
            CBlink->setCurrentIndex(f.targetPage < CBlink->count() ? f.targetPage : -1);
        }
        // A picture index outside the list, such as -1 for none, leaves the selection alone.
        if (f.picture >= 0 && f.picture < LImmSfondo->count()) {
            KVPreview1->ShowObject(f.picture);
            LImmSfondo->setCurrentRow(f.picture);
        }
    }
    ShowType();
}

void TFbottone::BokClick() {
    FormButtonForm f;
    // ItemIndex may be negative when no type is marked; this counts as type 0.
    f.type = std::max(Rtipo->ItemIndex(), 0);
    f.caption = EditText(Ecaption);
    f.name = EditText(Ename);
    f.targetPage = CBlink->currentIndex();
    f.picture = SelectedRow(LImmSfondo);
    // The commit works on a copy, so ButtonIndex changes only when it succeeds.
    int32_t index = ButtonIndex;
    try {
        ButtonRef = static_cast<int32_t>(CommitFormButton(index, f));
    } catch (const ECreazioneTab&) {
        ShowInfo(OutOfMemoryMessage);
        // The dialog stays open with all its entries, so the user can try again or cancel.
        return;
    }
    ButtonIndex = index;
    accept();
}

void TFbottone::CBlinkChange() {
    // Choosing a page replaces whatever identifier was typed. An index of -1 names no page and
    // leaves the identifier alone.
    if (CBlink->currentIndex() >= 0) SetEditText(Ename, PageButtonName(CBlink->currentIndex()));
}

void TFbottone::EnameChange() {
    const ButtonNameReading r = ReadButtonName(EditText(Ename), ObjectStore.Count(testoHtml));
    // Written back only when the reading changed the name, because setting the text moves the
    // cursor to the end and would disturb typing in the middle.
    if (r.name != EditText(Ename)) {
        const QSignalBlocker quiet(Ename);
        SetEditText(Ename, r.name);
    }
    const QSignalBlocker quiet(CBlink);
    CBlink->setCurrentIndex(r.page);
}

void TFbottone::LImmSfondoClick() {
    Rtipo->SetItemIndex(ImageButton);
    ShowType();
}

void TFbottone::LImmSfondoRightClick() {
    LImmSfondoClick();
    BokClick();
}

void TFbottone::RtipoClick() { ShowType(); }

void TFbottone::BImportImmagineClick() {
    std::string name = "Immagine " + std::to_string(ObjectStore.Count(immagine));
    const int32_t made = CreateObject(name, immagine);
    if (made < 0) return;
    // Gives the new picture its row, which the next line selects by the index that CreateObject
    // returned.
    FillLists();
    LImmSfondo->setCurrentRow(made);
    Rtipo->SetItemIndex(ImageButton);
    ShowType();
}

void TFbottone::BCercaClick() {
    FindEditWordInList(Edit1, LImmSfondo, 254);
    // The type becomes the image button whatever the search found.
    LImmSfondoClick();
}

void TFbottone::BDomandaClick() { ShowContextHelp(HelpPage); }

} // namespace tavo
