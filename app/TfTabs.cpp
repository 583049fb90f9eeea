// The table properties dialog.
#include "app/TfTabs.h"

#include "app/DialogControls.h"
#include "document/CommonServices.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "platform/ContextHelp.h"
#include "platform/Text.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>

namespace tavo {

using namespace form;

namespace {
constexpr int HelpPage = 70;
// How near an edge the pointer grips it.
constexpr int EdgeGrip = 3;
} // namespace

TableHeaderBar::TableHeaderBar(QWidget* parent) : QWidget(parent) {
    setObjectName("Header1");
    setMouseTracking(true);
}

void TableHeaderBar::SetSections(const std::vector<int>& widths,
                                 const std::vector<QString>& captions) {
    widths_ = widths;
    captions_ = captions;
    update();
}

int TableHeaderBar::SectionEdge(int c) const {
    int x = 0;
    for (int i = 0; i <= c && i < static_cast<int>(widths_.size()); ++i) x += widths_[i];
    return x;
}

int TableHeaderBar::EdgeAt(int x) const {
    for (int c = 0; c < static_cast<int>(widths_.size()); ++c)
        if (std::abs(SectionEdge(c) - x) <= EdgeGrip) return c;
    return -1;
}

void TableHeaderBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    int x = 0;
    for (size_t c = 0; c < widths_.size(); ++c) {
        const QRect section(x, 0, widths_[c], height());
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(section.topLeft(), section.topRight());
        p.drawLine(section.topLeft(), section.bottomLeft());
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(section.topRight(), section.bottomRight());
        p.drawLine(section.bottomLeft(), section.bottomRight());
        p.setPen(palette().color(QPalette::ButtonText));
        if (c < captions_.size()) p.drawText(section, Qt::AlignCenter, captions_[c]);
        x += widths_[c];
    }
}

void TableHeaderBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragged_ = EdgeAt(event->position().toPoint().x());
}

void TableHeaderBar::mouseMoveEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    setCursor(dragged_ >= 0 || EdgeAt(x) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
    if (dragged_ < 0 || !(event->buttons() & Qt::LeftButton)) return;
    const int left = SectionEdge(dragged_) - widths_[dragged_];
    const int width = std::max(0, x - left);
    if (Sizing && Sizing(dragged_, width)) widths_[dragged_] = width;
    update();
}

void TableHeaderBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || dragged_ < 0) return;
    mouseMoveEvent(event);
    dragged_ = -1;
    if (Sized) Sized();
}

// The sketch of the grid below the header.
class TfTabs::Sketch : public QWidget {
public:
    explicit Sketch(TfTabs& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {
        setObjectName("Pbox");
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!isEnabled()) return;
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        dialog_.Label1->hide();
        const TableProperties::Sketch s =
            dialog_.Logic.GridSketch(0, dialog_.headerWidth_, 0, height() - 1);
        p.setPen(Qt::black);
        const int bottom = s.rowLines.empty() ? height() - 1 : s.rowLines.back();
        for (int x : s.columnLines) p.drawLine(x, 0, x, bottom);
        for (int y : s.rowLines) p.drawLine(0, y, s.columnLines.back(), y);
        p.drawLine(0, 0, s.columnLines.back(), 0);
    }

private:
    TfTabs& dialog_;
};

TfTabs::TfTabs(QWidget* parent) : QDialog(parent) {
    setObjectName("fTabs");
    setWindowTitle(ToQString(TableDialogCaption));
    setFixedSize(560, 430);

    NewLabel(this, "Nome:", {8, 12, 60, 22});
    Etitolo = NewEdit(this, "Etitolo", "", {70, 10, 260, 24}, 75);
    KeepFiltered(Etitolo, FilterNameChars);

    PRigheCol = new QWidget(this);
    PRigheCol->setObjectName("PRigheCol");
    PRigheCol->setGeometry(346, 4, 206, 64);
    NewLabel(PRigheCol, "Righe:", {0, 6, 80, 22});
    SERighe = NewSpin(PRigheCol, "SERighe", 1, TableProperties::MaxRows, 1, {86, 4, 80, 24});
    NewLabel(PRigheCol, "Colonne:", {0, 36, 80, 22});
    SEcolonne = NewSpin(PRigheCol, "SEcolonne", 1, 200, 1, {86, 34, 80, 24});
    connect(SERighe, &QSpinBox::valueChanged, this, &TfTabs::SERigheChange);
    connect(SEcolonne, &QSpinBox::valueChanged, this, &TfTabs::SEcolonneChange);
    LNuova = NewLabel(this, FixedTableNote, {346, 8, 206, 56}, "LNuova");

    const char* const spinLabels[] = {
        "Bordo:", "Spaziatura celle:", "Margine celle:", "Larghezza (%):", "Altezza (%):"};
    QSpinBox** spins[] = {&SEBordo, &SEcellspace, &SEcellpadd, &SEwidth, &SEHeight};
    const char* const spinNames[] = {"SEBordo", "SEcellspace", "SEcellpadd", "SEwidth", "SEHeight"};
    for (int i = 0; i < 5; ++i) {
        QLabel* label = NewLabel(this, spinLabels[i], {8, 48 + i * 28, 112, 22});
        *spins[i] = NewSpin(this, spinNames[i], 0, i < 3 ? 20 : 100, 0, {122, 46 + i * 28, 60, 24});
        if (i == 4) LabelHeight = label;
    }
    LabelHeight->hide();
    SEHeight->hide();

    RAllineaH = new RadioGroup(this, "RAllineaH", "Allineamento orizzontale",
                               {"Sinistra", "Destra", "Centro"}, {196, 74, 170, 100});
    RAllineaV = new RadioGroup(this, "RAllineaV", "Allineamento verticale",
                               {"In alto", "Al centro", "In basso"}, {376, 74, 176, 100});

    NewLabel(this,
             "Larghezza delle colonne (trascina i bordi delle intestazioni):", {8, 180, 544, 20});
    Header1 = new TableHeaderBar(this);
    Header1->setGeometry(8, 202, 540, 22);
    Header1->Sizing = [this](int c, int w) { return Header1Sizing(c, w); };
    Header1->Sized = [this] { Header1Sized(); };
    Pbox = new Sketch(*this, this);
    Pbox->setGeometry(8, 224, 540, 120);
    Pbox->setEnabled(false);
    Label1 = NewLabel(Pbox, "Schema della tabella", {8, 8, 300, 20}, "Label1");

    LVecchia = NewLabel(this, OldTableNote, {8, 350, 544, 36}, "LVecchia");

    Bok = NewButton(this, "Bok", "&Ok", {296, 394, 80, 28});
    Bok->setDefault(true);
    Button1 = NewButton(this, "Button1", "Annulla", {384, 394, 80, 28});
    BDomanda = NewButton(this, "BDomanda", "&?", {472, 394, 80, 28});
    connect(Bok, &QPushButton::clicked, this, &TfTabs::BokClick);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BDomanda, &QPushButton::clicked, this, &TfTabs::BDomandaClick);
}

void TfTabs::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TfTabs::FormShow() {
    Logic.Open();
    LVecchia->setVisible(Logic.ShowsOldTableNote());
    const TableForm f = Logic.Form();
    loading_ = true;
    SetSpinValue(SEcellpadd, f.padding);
    SetSpinValue(SEcellspace, f.spacing);
    SetSpinValue(SEHeight, f.heightPercent);
    SetSpinValue(SEwidth, f.widthPercent);
    SetSpinValue(SEBordo, f.border);
    RAllineaV->SetItemIndex(f.vAlign);
    RAllineaH->SetItemIndex(f.hAlign);
    SetEditText(Etitolo, f.name);
    SetSpinValue(SERighe, f.rows);
    SetSpinValue(SEcolonne, f.columns);
    headerWidth_ = TableProperties::HeaderWidth(Header1->width());
    Header1->resize(headerWidth_, Header1->height());
    AssegnaSbarra();
    Pbox->setEnabled(true);
    Aggiorna();
    Pbox->update();
    loading_ = false;
    const bool open = Logic.RowsAndColumnsOpen();
    PRigheCol->setVisible(open);
    LNuova->setVisible(!open);
}

TableForm TfTabs::ReadForm() const {
    TableForm f;
    f.name = EditText(Etitolo);
    f.rows = SERighe->value();
    f.columns = SEcolonne->value();
    f.border = SEBordo->value();
    f.padding = SEcellpadd->value();
    f.spacing = SEcellspace->value();
    f.heightPercent = SEHeight->value();
    f.widthPercent = SEwidth->value();
    f.vAlign = std::max(RAllineaV->ItemIndex(), 0);
    f.hAlign = std::max(RAllineaH->ItemIndex(), 0);
    return f;
}

void TfTabs::Aggiorna() { Logic.Aggiorna(ReadForm()); }

void TfTabs::SERigheChange() {
    if (loading_) return;
    const int rows = Logic.RowsChanged(SERighe->value());
    if (rows != SERighe->value()) SERighe->setValue(rows);
    Pbox->update();
}

void TfTabs::SEcolonneChange() {
    if (loading_) return;
    const int n = Logic.ColumnsChanged(SEcolonne->value());
    if (n != SEcolonne->value()) SEcolonne->setValue(n);
    Pbox->update();
    AssegnaSbarra();
}

void TfTabs::AssegnaSbarra() {
    std::vector<QString> captions;
    const std::vector<int> widths = Logic.SectionWidths(headerWidth_);
    for (size_t c = 0; c < widths.size(); ++c)
        captions.push_back(ToQString(Logic.SectionCaption(static_cast<int>(c))));
    Header1->SetSections(widths, captions);
}

bool TfTabs::Header1Sizing(int column, int width) {
    if (!Logic.SizeSection(column, width, headerWidth_, ReadForm())) return false;
    std::vector<int> widths = Header1->SectionWidths();
    const std::vector<int> now = Logic.SectionWidths(headerWidth_);
    if (column + 1 < static_cast<int>(widths.size())) widths[column + 1] = now[column + 1];
    widths.back() = now.back();
    widths[column] = width;
    std::vector<QString> captions;
    for (size_t c = 0; c < widths.size(); ++c)
        captions.push_back(ToQString(Logic.SectionCaption(static_cast<int>(c))));
    Header1->SetSections(widths, captions);
    Pbox->update();
    return true;
}

void TfTabs::Header1Sized() { AssegnaSbarra(); }

void TfTabs::BokClick() {
    try {
        Logic.Commit(ReadForm());
    } catch (const ECreazioneTab&) {
        ShowInfo(OutOfMemoryMessage);
        return;
    }
    accept();
}

void TfTabs::BDomandaClick() { ShowContextHelp(HelpPage); }

} // namespace tavo
