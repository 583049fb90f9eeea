// The table background form.
#include "app/TFsfondotab.h"

#include "app/ColourChoice.h"
#include "app/FormControls.h"
#include "app/ObjectCreation.h"
#include "app/PicturePreview.h"
#include "app/logic/ObjectNames.h"
#include "document/ObjectStore.h"
#include "document/Records.h"
#include "net/forms/FormWidgets.h"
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

#include <algorithm>
#include <array>

namespace tavo {

namespace {

constexpr int TableBackgroundHelpPage = 70;

// A radio group of the form: its box, and the buttons numbered from 0 in `group`.
QGroupBox* NewRadioGroup(QWidget* parent, const char* name, const char* caption,
                         const std::array<const char*, 4>& items, QRect at, QButtonGroup* group) {
    QGroupBox* box = NewGroupBox(parent, caption, at);
    box->setObjectName(name);
    // Button i gets id i and the object name of the box plus i, such as RSfondo2. The tops run 22,
    // 46, 70 and 94, so the last button ends at 116, inside the 122 pixel boxes used below.
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const std::string item = std::string(name) + std::to_string(i);
        QRadioButton* b = NewRadio(box, item.c_str(), items[static_cast<size_t>(i)],
                                   {10, 22 + 24 * i, at.width() - 20, 22});
        group->addButton(b, i);
    }
    // An exclusive group starts with nothing checked, and checkedId would then give -1.
    group->button(0)->setChecked(true);
    return box;
}

} // namespace

// Keeps a reference to the caller's record, not a copy, so the record must stay alive and in place
// as long as the dialog does.
TFsfondotab::TFsfondotab(TTableRecord& table, int cell, QWidget* parent)
    : QDialog(parent), table_(table), cell_(cell) {
    setObjectName("TFsfondotab");
    setWindowTitle(ToQString("Attributi estesi della tabella"));
    setFixedSize(520, 332);

    NewLabel(this, "Nome tabella:", {8, 12, 90, 20});
    Etitolo = NewLineEdit(this, "Etitolo", 79, {100, 8, 124, 24});
    Etitolo->setText(ToQString("Oggetto"));

    // The ids of both groups are cast straight to BackgroundTarget and BackgroundForm, so the
    // order of the captions has to follow the order of those enums.
    targets_ = new QButtonGroup(this);
    RGCosaModifico = NewRadioGroup(this, "RGCosaModifico",
                                   "Modifica:", {"casella", "riga", "colonna", "tabella"},
                                   {8, 40, 216, 122}, targets_);
    forms_ = new QButtonGroup(this);
    RSfondo = NewRadioGroup(
        this, "RSfondo",
        "Sfondo:", {"trasparente", "colore uniforme", "colore semi trasparente", "immagine"},
        {8, 166, 216, 122}, forms_);
    BColoreSfondo = NewButton(this, "BColoreSfondo", "Colore sfondo...", {8, 294, 216, 28});

    LImmSfondo = NewList(this, "LImmSfondo", {234, 8, 278, 98});
    LImmSfondo->setToolTip(ToQString("Mouse DX = \"Ok\""));
    // Mouse events of an item view are delivered to its viewport, so a filter on the list itself
    // would not see the right click.
    LImmSfondo->viewport()->installEventFilter(this);
    Edit1 = NewLineEdit(this, "Edit1", 79, {234, 112, 196, 26});
    BCerca = NewButton(this, "BCerca", "Cerca", {436, 112, 76, 26});
    BCerca->setToolTip(ToQString("Cerca oggetto con nome simile al testo in casella"));
    BImportImmagine = NewButton(this, "BImportImmagine", "Nuova immagine...", {234, 144, 278, 26});
    KVPreview1 = new PicturePreview(this);
    KVPreview1->setObjectName("KVPreview1");
    KVPreview1->setGeometry(234, 176, 278, 112);
    // The swatch covers the preview's inside, its frame left showing.
    Panel2 = new QPushButton(this);
    Panel2->setObjectName("Panel2");
    Panel2->setFlat(true);
    Panel2->setGeometry(KVPreview1->geometry().adjusted(4, 4, -4, -4));

    BDomanda = NewButton(this, "BDomanda", "&?", {234, 294, 36, 28});
    Bok = NewButton(this, "Bok", "&Ok", {316, 294, 94, 28});
    Bok->setDefault(true);
    Button1 = NewButton(this, "Button1", "&Annulla", {418, 294, 94, 28});

    connect(targets_, &QButtonGroup::idClicked, this, &TFsfondotab::RGCosaModificoClick);
    connect(forms_, &QButtonGroup::idClicked, this, &TFsfondotab::RSfondoClick);
    connect(BColoreSfondo, &QPushButton::clicked, this, &TFsfondotab::BColoreSfondoClick);
    connect(Panel2, &QPushButton::clicked, this, &TFsfondotab::BColoreSfondoClick);
    connect(LImmSfondo, &QListWidget::currentRowChanged, this, &TFsfondotab::LImmSfondoClick);
    // A click on the row that is already current does not change the row, yet it must still select
    // the picture form. A click on another row runs the handler twice, with the same result.
    connect(LImmSfondo, &QListWidget::itemClicked, this, &TFsfondotab::LImmSfondoClick);
    connect(BImportImmagine, &QPushButton::clicked, this, &TFsfondotab::BImportImmagineClick);
    connect(BCerca, &QPushButton::clicked, this, &TFsfondotab::BCercaClick);
    connect(Edit1, &QLineEdit::returnPressed, this, &TFsfondotab::BCercaClick);
    connect(BDomanda, &QPushButton::clicked, this, &TFsfondotab::BDomandaClick);
    // BokClick only stores; closing is added here because the right click in eventFilter also
    // calls BokClick and keeps the dialog open.
    connect(Bok, &QPushButton::clicked, this, [this] {
        BokClick();
        accept();
    });
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);

    // Keeps row changes during filling from reaching LImmSfondoClick, which would switch the form
    // to a picture. The row of a name also serves as the picture's index.
    const QSignalBlocker quiet(LImmSfondo);
    for (const std::string& name : ObjectNames(immagine)) LImmSfondo->addItem(ToQString(name));
}

void TFsfondotab::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

BackgroundTarget TFsfondotab::Target() const {
    return static_cast<BackgroundTarget>(std::max(targets_->checkedId(), 0));
}

BackgroundForm TFsfondotab::Form() const {
    return static_cast<BackgroundForm>(std::max(forms_->checkedId(), 0));
}

void TFsfondotab::SetForm(BackgroundForm form) {
    // Checking a button from code does not emit idClicked, so RSfondoClick does not run and the
    // caller must call ApplyChoice itself.
    forms_->button(static_cast<int>(form))->setChecked(true);
}

// Resets value_, then lets RGCosaModificoClick read the background of the checked target, which
// ends in ApplyChoice and sets value_ again.
void TFsfondotab::FormShow() {
    value_ = NoBackground;
    SyncPreview();
    RGCosaModificoClick();
}

void TFsfondotab::SyncPreview() { KVPreview1->ShowObject(std::max(LImmSfondo->currentRow(), 0)); }

// The one place that derives value_ and the visible preview from the chosen form, colour_ and the
// current row. Call it after changing any of these, or OK stores a value that no longer matches
// the screen.
void TFsfondotab::ApplyChoice() {
    const BackgroundForm form = Form();
    switch (form) {
    case BackgroundForm::None:
        value_ = NoBackground;
        Panel2->hide();
        KVPreview1->hide();
        break;
    case BackgroundForm::Colour:
    case BackgroundForm::Hatched:
        value_ = BackgroundValue(form, colour_, -1);
        // The swatch takes only the low three bytes: 0x02FF8040 is shown as 0x00FF8040, while
        // colour_ keeps its top byte.
        ShowSwatchColour(Panel2, colour_ & 0x00FFFFFF);
        KVPreview1->show();
        Panel2->show();
        // The swatch lies over the preview, so it has to be on top to be seen and clicked.
        Panel2->raise();
        break;
    case BackgroundForm::Picture:
        Panel2->hide();
        KVPreview1->show();
        KVPreview1->ShowObject(LImmSfondo->currentRow());
        value_ = BackgroundValue(form, 0, LImmSfondo->currentRow());
        break;
    }
}

// Loads the background of the newly chosen target. A part that ReadBackground leaves empty keeps
// its present setting. A choice made for the previous target but not stored is dropped, since
// value_ is worked out afresh.
void TFsfondotab::RGCosaModificoClick() {
    const ShownBackground shown = ReadBackground(TargetBackground(table_, Target(), cell_));
    if (shown.colour) colour_ = *shown.colour;
    if (shown.picture) {
        // Without the blocker the row change would run LImmSfondoClick, forcing the picture form
        // before the form read from the table is set.
        const QSignalBlocker quiet(LImmSfondo);
        LImmSfondo->setCurrentRow(*shown.picture);
    }
    if (shown.form) SetForm(*shown.form);
    ApplyChoice();
}

void TFsfondotab::RSfondoClick() { ApplyChoice(); }

void TFsfondotab::BColoreSfondoClick() {
    // Picking a colour makes sense only for the two colour forms, so the others switch to the
    // uniform one and a hatched form stays hatched. The switch comes before the colour dialog, so
    // it remains even if that is cancelled and colour_ is unchanged.
    if (Form() == BackgroundForm::None || Form() == BackgroundForm::Picture)
        SetForm(BackgroundForm::Colour);
    if (const auto chosen = RunColorDialog(this, colour_)) colour_ = *chosen;
    ApplyChoice();
}

void TFsfondotab::LImmSfondoClick() {
    SetForm(BackgroundForm::Picture);
    ApplyChoice();
}

void TFsfondotab::BImportImmagineClick() {
    std::string name = "Immagine " + std::to_string(ObjectStore.Count(immagine));
    // A negative result means no picture was made. The list is refilled in either case, but the
    // chosen form and value_ then stay as they were.
    const int32_t made = CreateObject(name, immagine);
    {
        const QSignalBlocker quiet(LImmSfondo);
        LImmSfondo->clear();
        for (const std::string& n : ObjectNames(immagine)) LImmSfondo->addItem(ToQString(n));
        if (made >= 0) LImmSfondo->setCurrentRow(made);
    }
    SyncPreview();
    if (made < 0) return;
    SetForm(BackgroundForm::Picture);
    ApplyChoice();
}

void TFsfondotab::BCercaClick() {
    FindEditWordInList(Edit1, LImmSfondo, 79);
    SetForm(BackgroundForm::Picture);
    ApplyChoice();
}

void TFsfondotab::BDomandaClick() { ShowContextHelp(TableBackgroundHelpPage); }

void TFsfondotab::BokClick() {
    // Writes to the target checked at this moment. stored_ is not cleared again, so a right click
    // followed by Annulla still counts as stored.
    StoreBackground(table_, Target(), cell_, value_);
    stored_ = true;
}

bool TFsfondotab::eventFilter(QObject* watched, QEvent* event) {
    // A right click on a picture takes it and stores it; the form stays open.
    if (RightPressedRow(LImmSfondo, watched, event)) {
        LImmSfondoClick();
        BokClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool RunTableBackgroundDialog(int32_t table, int cell, QWidget* parent) {
    if (!ObjectStore.Has(tabellaHtml, table)) return false;
    TFsfondotab form(ObjectStore.Table(table), cell, parent);
    form.exec();
    // The result of exec is not used, because a right click can store a value before the dialog is
    // cancelled.
    return form.Stored();
}

} // namespace tavo
