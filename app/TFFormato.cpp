// The text formats form.
#include "app/TFFormato.h"

#include "app/ColourChoice.h"
#include "app/FormControls.h"
#include "app/TfEditt.h"
#include "app/TfPrinc.h"
#include "convert/forms/PagePreview.h"
#include "document/ObjectStore.h"
#include "platform/Text.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

namespace tavo {

namespace {

// Keeps the buttons and the sample page in step with the formats held by Logic. Choosing a format
// runs ShowFormat, which sets the buttons from Logic and draws the sample; a change of style, size
// or colour goes the other way through BBoldClick and is stored straight away. The row in
// CBFormato is the index given to Logic, so the list must match the stored formats in order and
// number. FormShow opens Logic, and `done` closes it through FormClose, with `open_` marking that
// a close is due.
constexpr int DefaultSizeIndex = 2;

QToolButton* NewToggle(QWidget* parent, const char* name, const QString& text, QRect at) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setCheckable(true);
    b->setGeometry(at);
    return b;
}

} // namespace

TFFormato::TFFormato(const EditorApplication& editors, QWidget* parent) : QDialog(parent) {
    setObjectName("FFormato");
    setWindowTitle(ToQString("Formati del testo"));
    setFixedSize(560, 400);

    auto* listLabel = new QLabel(ToQString("Formati:"), this);
    listLabel->setGeometry(8, 8, 200, 20);
    CBFormato = new QComboBox(this);
    CBFormato->setObjectName("CBFormato");
    CBFormato->setGeometry(8, 28, 260, 26);
    auto* nameLabel = new QLabel(ToQString("Nome:"), this);
    nameLabel->setGeometry(8, 62, 200, 20);
    Etitolo = NewLineEdit(this, "Etitolo", 40, {8, 82, 260, 26});
    Etitolo->setText(ToQString("Oggetto"));
    BCreaNuovo = NewButton(this, "BCreaNuovo", "Nuovo formato", {8, 116, 124, 28});
    BReplace = NewButton(this, "BReplace", "Rinomina", {144, 116, 124, 28});
    BCancella = NewButton(this, "BCancella", "Cancella", {8, 150, 124, 28});

    auto* style = new QLabel(ToQString("Stile:"), this);
    style->setGeometry(290, 8, 200, 20);
    BBold = NewToggle(this, "BBold", "G", {290, 28, 30, 28});
    QFont f = BBold->font();
    f.setBold(true);
    BBold->setFont(f);
    BBold->setToolTip(ToQString("Grassetto"));
    BItal = NewToggle(this, "BItal", "C", {324, 28, 30, 28});
    f = BItal->font();
    f.setItalic(true);
    BItal->setFont(f);
    BItal->setToolTip(ToQString("Corsivo"));
    BFisso = NewToggle(this, "BFisso", "fi", {358, 28, 30, 28});
    BFisso->setFont(QFont("Courier New", BFisso->font().pointSize()));
    BFisso->setToolTip(ToQString("Spaziatura fissa"));

    auto* size = new QLabel(ToQString("Dimensione:"), this);
    size->setGeometry(290, 62, 200, 20);
    sizes_ = new QButtonGroup(this);
    // At most one size can be down at a time; ShowButtons has to lift this rule to show none.
    sizes_->setExclusive(true);
    static const char* const names[] = {"Bsize6", "Bsize5", "Bsize4", "Bsize3", "Bsize2", "Bsize1"};
    for (int i = 0; i < TextFormats::SizeButtons; ++i) {
        Bsize[i] = NewToggle(this, names[i], QString::number(i + 1), {290 + i * 34, 82, 30, 28});
        QFont sf = Bsize[i]->font();
        // The digits grow with the size they stand for, from 9 pixels at index 0 to 9 + 2 * 5 = 19
        // at index 5.
        sf.setPixelSize(9 + 2 * i);
        Bsize[i]->setFont(sf);
        // The group id is the size index, so `checkedId` gives it directly, or -1 when no size is
        // down.
        sizes_->addButton(Bsize[i], i);
    }
    // Index 2 is the button labelled 3, as the labels start from 1.
    Bsize[DefaultSizeIndex]->setToolTip(ToQString("Dimensione di default"));
    Bsize[DefaultSizeIndex]->setStyleSheet("color: red;");

    auto* colour = new QLabel(ToQString("Colore:"), this);
    colour->setGeometry(290, 118, 60, 20);
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setGeometry(350, 114, 40, 30);
    BFOntCol = new QToolButton(Panel1);
    BFOntCol->setObjectName("BFOntCol");
    BFOntCol->setGeometry(3, 3, 34, 24);
    BFOntCol->installEventFilter(this);
    ShowSwatchColour(BFOntCol, 0);

    KVPreview1 = new PagePreview(editors, this);
    KVPreview1->setGeometry(8, 188, 544, 164);

    Button3 = NewButton(this, "Button3", "Chiudi", {456, 362, 96, 28});
    Button3->setDefault(true);
    Button1 = NewButton(this, "Button1", "OK", {352, 362, 96, 28});
    Button1->hide();

    // Only a choice by the user sends `activated`; code that changes the row must call ShowFormat
    // itself.
    connect(CBFormato, &QComboBox::activated, this, &TFFormato::CBFormatoClick);
    connect(BCreaNuovo, &QPushButton::clicked, this, &TFFormato::BCreaNuovoClick);
    connect(BReplace, &QPushButton::clicked, this, &TFFormato::BReplaceClick);
    connect(BCancella, &QPushButton::clicked, this, &TFFormato::BCancellaClick);
    // `clicked`, like `idClicked` below, is not sent by setChecked. ShowButtons can thus set the
    // buttons without storing them back into the format.
    for (QToolButton* b : {BBold, BItal, BFisso})
        connect(b, &QToolButton::clicked, this, &TFFormato::BBoldClick);
    connect(sizes_, &QButtonGroup::idClicked, this, &TFFormato::BBoldClick);
    // Closing counts as accepted because the changes are already stored; there is nothing left to
    // confirm.
    connect(Button3, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

void TFFormato::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show, such as a restore after minimising, would otherwise open Logic again and
    // jump back to the first format.
    if (!event->spontaneous()) FormShow();
}

void TFFormato::FormShow() {
    // Tells `done` that there is a Logic to close; a dialog that was not shown skips FormClose.
    open_ = true;
    FillFormatList();
    Logic.Open();
    if (CBFormato->count() > 0) CBFormato->setCurrentIndex(0);
    ShowFormat();
}

void TFFormato::FillFormatList() {
    const QSignalBlocker quiet(CBFormato);
    CBFormato->clear();
    for (const std::string& name : TextFormats::FormatNames()) CBFormato->addItem(ToQString(name));
    // The first addItem makes row 0 current, so the choice is taken back here. Until a caller or
    // the user picks a row, button changes reach no stored format.
    CBFormato->setCurrentIndex(-1);
}

// Takes the whole state each time, not just the button that changed. The size is -1 when none is
// down, and the colour is read from the swatch.
FormatButtons TFFormato::Buttons() const {
    FormatButtons b;
    b.bold = BBold->isChecked();
    b.italic = BItal->isChecked();
    b.fixed = BFisso->isChecked();
    b.sizeIndex = sizes_->checkedId();
    b.colour = ButtonColour(BFOntCol);
    return b;
}

void TFFormato::ShowButtons(const FormatButtons& b) {
    BBold->setChecked(b.bold);
    BItal->setChecked(b.italic);
    BFisso->setChecked(b.fixed);
    // The index must be below SizeButtons; a negative one means the format has no size to show.
    if (b.sizeIndex >= 0) {
        Bsize[b.sizeIndex]->setChecked(true);
    } else if (QAbstractButton* down = sizes_->checkedButton()) {
        // An exclusive group refuses to release its checked button, so the rule is suspended for
        // this one call.
        sizes_->setExclusive(false);
        down->setChecked(false);
        sizes_->setExclusive(true);
    }
    ShowSwatchColour(BFOntCol, b.colour);
}

void TFFormato::ShowSample() {
    // A new editor for each sample, so that it lays the new text out from the start.
    KVPreview1->ShowObject(Logic.PreviewPage);
}

// Logic.ShowFormat has to run before the sample is drawn, as it is the step that tells Logic which
// format is meant.
void TFFormato::ShowFormat() {
    const int index = CBFormato->currentIndex();
    if (index < 0) return;
    ShowButtons(Logic.ShowFormat(index));
    ShowSample();
}

// Serves the style and size buttons and the colour. With no format chosen nothing is stored, but
// the buttons keep their state for BCreaNuovoClick.
void TFFormato::BBoldClick() {
    const int index = CBFormato->currentIndex();
    if (index < 0) return;
    Logic.StoreButtons(index, Buttons());
    ShowSample();
}

void TFFormato::CBFormatoClick() {
    ShowFormat();
    const int index = CBFormato->currentIndex();
    // Puts the chosen name in the edit box, so that renaming starts from it.
    if (index >= 0) Etitolo->setText(CBFormato->itemText(index));
}

bool TFFormato::eventFilter(QObject* watched, QEvent* event) {
    if (watched == BFOntCol && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        BFOntColMouseDown();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFFormato::BFOntColMouseDown() {
    if (const auto chosen = RunColorDialog(this, ButtonColour(BFOntCol))) {
        // The swatch must change first, because BBoldClick stores the colour that Buttons reads
        // from it.
        ShowSwatchColour(BFOntCol, *chosen);
        BBoldClick();
    }
}

// The new format takes the buttons as they stand. A negative result leaves the list alone;
// otherwise the list is rebuilt with no row chosen, and the box shows the name as CreateFormat
// left it.
void TFFormato::BCreaNuovoClick() {
    std::string name = FromQString(Etitolo->text());
    if (Logic.CreateFormat(name, Buttons()) < 0) return;
    FillFormatList();
    Etitolo->setText(ToQString(name));
}

void TFFormato::BReplaceClick() {
    const int p = CBFormato->currentIndex();
    if (p < 0) return;
    const QString text = Etitolo->text();
    Logic.RenameFormat(p, FromQString(text));
    // With p = 2 the new name goes in at row 2, the old one moves to 3 and is removed there. The
    // current row moves along with the old item, so it is set back afterwards.
    CBFormato->insertItem(p, text);
    CBFormato->removeItem(p + 1);
    CBFormato->setCurrentIndex(p);
}

void TFFormato::BCancellaClick() {
    const int p = CBFormato->currentIndex();
    if (p < 0 || !Logic.DeleteFormat(p)) return;
    // The row stays and only takes the default name, so the formats after it keep their indices.
    CBFormato->setItemText(p, ToQString(DefaultFormatName));
    CBFormato->setCurrentIndex(p);
    ShowFormat();
}

void TFFormato::done(int result) {
    // "Chiudi", Esc and the window's close button all end here, so Logic is closed whichever way
    // the user leaves.
    if (open_) FormClose();
    QDialog::done(result);
}

void TFFormato::FormClose() {
    open_ = false;
    KVPreview1->hide();
    Logic.Close();
    // The editor has its own list of formats, which must follow the names changed here. It may not
    // exist, and its list may be shorter than the selected row.
    if (fEditt) {
        fEditt->FillFormatCombo();
        const int selected = CBFormato->currentIndex();
        if (selected >= 0 && selected < fEditt->CBFormato->count())
            fEditt->CBFormato->setCurrentIndex(selected);
    }
}

void RunTextFormatsDialog(TfPrinc& main) {
    TFFormato dialog(main.EditorServices(), &main);
    dialog.exec();
}

} // namespace tavo
