// The floating frame form.
#include "app/TFFloatFr.h"

#include "app/ColourChoice.h"
#include "app/FormControls.h"
#include "app/ObjectCreation.h"
#include "app/logic/ObjectNames.h"
#include "convert/forms/PagePreview.h"
#include "document/ObjectStore.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

namespace tavo {

// Moves a FloatingFrameForm between the widgets and Logic, which opens and stores the record.
// `exec` calls FormShow, where Logic.Open fills the form for the record set beforehand and its
// values go into the widgets. OK gathers them again through Form, and the dialog closes as
// accepted only if Logic.Ok reports Stored. The row of LImmSfondo serves as the page index for
// both the preview and the stored frame, so the list must keep the order of the pages in the
// store.
TFFloatFr::TFFloatFr(const EditorApplication& editors, QWidget* parent) : QDialog(parent) {
    setObjectName("FFloatFr");
    setWindowTitle(ToQString("Finestre libere (B)"));
    setFixedSize(620, 420);

    NewLabel(this, "Pagina mostrata nella finestra:", {8, 6, 260, 20});
    LImmSfondo = NewList(this, "LImmSfondo", {8, 26, 260, 180});
    Edit1 = NewLineEdit(this, "Edit1", 75, {8, 212, 176, 26});
    BCerca = NewButton(this, "BCerca", "Cerca", {190, 212, 78, 26});
    BNuovaPag = NewButton(this, "BNuovaPag", "Nuova pagina", {8, 244, 260, 28});

    CBperc = NewCheckBox(this, "CBperc", "Dimensioni in percentuale", {8, 282});
    // Hidden, it carries `commandsMain` from FormShow back to Form, so that an edit does not lose
    // the value.
    CheckBox1 = NewCheckBox(this, "CheckBox1", "comanda finestra principale", {8, 282});
    CheckBox1->setChecked(true);
    CheckBox1->hide();
    NewLabel(this, "Larghezza:", {8, 312, 80, 22});
    Ewi = NewLineEdit(this, "Ewi", 5, {88, 310, 50, 26});
    NewLabel(this, "Altezza:", {148, 312, 70, 22});
    Ehe = NewLineEdit(this, "Ehe", 5, {218, 310, 50, 26});
    NewLabel(this, "Margine vert.:", {8, 346, 90, 22});
    SEmargH = NewSpinEdit(this, "SEmargH", 0, FloatingFrame::MaxMargin, {98, 344, 50, 26});
    NewLabel(this, "oriz.:", {160, 346, 50, 22});
    SEmargW = NewSpinEdit(this, "SEmargW", 0, FloatingFrame::MaxMargin, {210, 344, 58, 26});

    KVPreview1 = new PagePreview(editors, this);
    KVPreview1->setGeometry(280, 26, 332, 246);
    RScroll = NewGroupBox(this, "Barre di scorrimento", {280, 280, 160, 76});
    RScroll->setObjectName("RScroll");
    ScrollNo = NewRadio(RScroll, "ScrollNo", "No", {10, 22, 140, 22});
    ScrollSi = NewRadio(RScroll, "ScrollSi", "S\xEC", {10, 46, 140, 22});
    NewLabel(this, "Colore del bordo:", {452, 284, 160, 20});
    BBorderCol = new QToolButton(this);
    BBorderCol->setObjectName("BBorderCol");
    BBorderCol->setGeometry(452, 306, 50, 30);
    // The button has no `clicked` connection; eventFilter catches the mouse press instead.
    BBorderCol->installEventFilter(this);

    BOkay = NewButton(this, "BOkay", "OK", {412, 382, 96, 28});
    BOkay->setDefault(true);
    BAnnulla = NewButton(this, "BAnnulla", "Annulla", {516, 382, 96, 28});

    connect(LImmSfondo, &QListWidget::currentRowChanged, this, &TFFloatFr::LImmSfondoClick);
    connect(BCerca, &QPushButton::clicked, this, &TFFloatFr::BCercaClick);
    connect(Edit1, &QLineEdit::returnPressed, this, &TFFloatFr::BCercaClick);
    connect(BNuovaPag, &QPushButton::clicked, this, &TFFloatFr::BNuovaPagClick);
    connect(BOkay, &QPushButton::clicked, this, &TFFloatFr::BOkayClick);
    connect(BAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

// The record is opened before anything appears, so a failure returns Rejected without the window
// ever showing.
int TFFloatFr::exec() {
    if (!FormShow()) return QDialog::Rejected;
    return QDialog::exec();
}

bool TFFloatFr::FormShow() {
    FloatingFrameForm form;
    if (!Logic.Open(form)) return false;
    CBperc->setChecked(form.percent);
    CheckBox1->setChecked(form.commandsMain);
    Ewi->setText(ToQString(form.width));
    Ehe->setText(ToQString(form.height));
    // Both margins must come from Logic.Open as numbers, since std::stoi throws on empty or other
    // text.
    SEmargH->setValue(std::stoi(form.marginHeight));
    SEmargW->setValue(std::stoi(form.marginWidth));
    (form.scroll == 1 ? ScrollSi : ScrollNo)->setChecked(true);
    ShowSwatchColour(BBorderCol, form.border);
    FillPageList(form.shownPage);
    return true;
}

// The reverse of FormShow. Width and height go out as typed, with no check here, and `shownPage`
// is -1 when no row is current.
FloatingFrameForm TFFloatFr::Form() const {
    FloatingFrameForm form;
    form.percent = CBperc->isChecked();
    form.commandsMain = CheckBox1->isChecked();
    form.width = FromQString(Ewi->text());
    form.height = FromQString(Ehe->text());
    form.marginHeight = FromQString(SEmargH->cleanText());
    form.marginWidth = FromQString(SEmargW->cleanText());
    form.scroll = ScrollSi->isChecked() ? 1 : 0;
    form.border = ButtonColour(BBorderCol);
    form.shownPage = LImmSfondo->currentRow();
    return form;
}

void TFFloatFr::FillPageList(int32_t selected) {
    {
        // Without the blocker, clearing the list and setting the row would each run
        // LImmSfondoClick. It ends with the inner block, and the preview is then updated once.
        const QSignalBlocker quiet(LImmSfondo);
        LImmSfondo->clear();
        for (const std::string& name : ObjectNames(testoHtml)) LImmSfondo->addItem(ToQString(name));
        LImmSfondo->setCurrentRow(selected);
    }
    // Asks the list for its row instead of using `selected`: an index outside the list leaves row
    // -1, which ShowPage ignores.
    ShowPage(LImmSfondo->currentRow());
}

// With no page chosen the preview keeps what it showed before.
void TFFloatFr::ShowPage(int32_t page) {
    if (page >= 0) KVPreview1->ShowObject(page);
}

void TFFloatFr::BOkayClick() {
    // With any other outcome the form stays open and the entries are kept.
    if (Logic.Ok(Form()) == FloatingFrame::Outcome::Stored) accept();
}

void TFFloatFr::BNuovaPagClick() {
    std::string name = FromQString(Edit1->text());
    const int32_t page = CreateObject(name, testoHtml);
    // A negative index means no page was made; the list and the typed name then stay unchanged.
    if (page < 0) return;
    FillPageList(page);
    // The name is shown as CreateObject left it, which may differ from what was typed.
    Edit1->setText(ToQString(name));
}

void TFFloatFr::BCercaClick() {
    FindEditWordInList(Edit1, LImmSfondo, 75);
    // If the row found was already current, no currentRowChanged is sent, so the page is shown
    // from here.
    ShowPage(LImmSfondo->currentRow());
}

// Runs on every change of the current row, by arrow keys as well as by mouse.
void TFFloatFr::LImmSfondoClick() { ShowPage(LImmSfondo->currentRow()); }

bool TFFloatFr::eventFilter(QObject* watched, QEvent* event) {
    if (watched == BBorderCol && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        BBorderColMouseDown();
        // Returning true keeps the press from the button, which therefore does not go down; other
        // mouse buttons take the usual path.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFFloatFr::BBorderColMouseDown() {
    // The swatch itself holds the colour until Form reads it. A cancelled dialog gives no value
    // and leaves it as it was.
    if (const auto chosen = RunColorDialog(this, ButtonColour(BBorderCol)))
        ShowSwatchColour(BBorderCol, *chosen);
}

} // namespace tavo
