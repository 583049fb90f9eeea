// The symbol form.
#include "app/TFInsSym.h"

#include "app/logic/SymbolGrid.h"
#include "platform/Text.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>

namespace tavo {

namespace {
// Shows the characters of SymbolGrid in a fixed grid and hands the picked one back in ChosenChar.
// The constructor lays out the dialog once, and FormShow fills the cells again whenever the
// program shows it. Pressing a cell or moving the current one puts an enlarged copy of the
// character over the grid, and the mouse release, caught in the event filter, takes it away. OK
// converts the current cell to its character before accepting, so the caller reads ChosenChar
// after that.
constexpr int CellWidth = 18, CellHeight = 22;
constexpr int GridLeft = 8, GridTop = 8;
} // namespace

TFInsSym::TFInsSym(QWidget* parent) : QDialog(parent) {
    setObjectName("FInsSym");
    setWindowTitle(ToQString("Inserisci simbolo"));

    StringGrid1 = new QTableWidget(SymbolGrid::Rows, SymbolGrid::Columns, this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    // The minimum goes down first, so that a style's larger minimum cannot hold the cells above 18
    // by 22.
    StringGrid1->horizontalHeader()->setMinimumSectionSize(CellWidth);
    StringGrid1->verticalHeader()->setMinimumSectionSize(CellHeight);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(CellWidth);
    StringGrid1->verticalHeader()->setDefaultSectionSize(CellHeight);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setFont(QFont("Times New Roman", 11));
    StringGrid1->setFrameShape(QFrame::Box);
    // Each cell and its grid line, and the frame around them.
    const int frame = 2 * StringGrid1->frameWidth();
    StringGrid1->setGeometry(GridLeft, GridTop, SymbolGrid::Columns * (CellWidth + 1) + frame,
                             SymbolGrid::Rows * (CellHeight + 1) + frame);
    // Mouse events of an item view arrive at its viewport, not at the table.
    StringGrid1->viewport()->installEventFilter(this);

    Panel1 = new QLabel(this);
    Panel1->setObjectName("Panel1");
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setAutoFillBackground(true);
    Panel1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Panel1->resize(46, 46);
    Panel1->hide();

    const int below = StringGrid1->geometry().bottom() + 12;
    // QRect::right() is left + width - 1, hence the + 1 in setFixedSize, which leaves 8 pixels on
    // both sides of the grid.
    const int right = StringGrid1->geometry().right();
    Button2 = new QPushButton(ToQString("OK"), this);
    Button2->setObjectName("Button2");
    Button2->setDefault(true);
    Button2->setGeometry(right - 200, below, 96, 28);
    Button1 = new QPushButton(ToQString("Annulla"), this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(right - 96, below, 96, 28);
    setFixedSize(right + GridLeft + 1, below + 28 + 10);

    connect(StringGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { StringGrid1SelectCell(column, row); });
    // A press on the cell that is already current changes nothing, so currentCellChanged alone
    // would miss it. Both signals give row first, the method takes column first.
    connect(StringGrid1, &QTableWidget::cellPressed, this,
            [this](int row, int column) { StringGrid1SelectCell(column, row); });
    connect(Button2, &QPushButton::clicked, this, &TFInsSym::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

void TFInsSym::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TFInsSym::FormShow() {
    for (int r = 0; r < SymbolGrid::Rows; ++r)
        for (int c = 0; c < SymbolGrid::Columns; ++c) {
            const char ch = static_cast<char>(SymbolGrid::CodeAt(c, r));
            // The view needs its length of 1, as ch has no terminator. The table owns the item,
            // and setItem deletes the one it replaces.
            auto* item = new QTableWidgetItem(ToQString(std::string_view(&ch, 1)));
            item->setTextAlignment(Qt::AlignCenter);
            StringGrid1->setItem(r, c, item);
        }
    QFont big = StringGrid1->font();
    big.setPointSize(24);
    Panel1->setFont(big);
    Panel1->hide();
}

void TFInsSym::StringGrid1SelectCell(int column, int row) {
    if (column < 0 || row < 0) return;
    const QTableWidgetItem* item = StringGrid1->item(row, column);
    Panel1->setText(item ? item->text() : QString());
    // Panel1 is a sibling of the grid, so its position needs the grid's own offset in the dialog.
    const Point at = SymbolGrid::MagnifierAt(column, row, CellWidth, CellHeight,
                                             {StringGrid1->x(), StringGrid1->y()});
    Panel1->move(at.x, at.y);
    Panel1->show();
    Panel1->raise();
}

void TFInsSym::StringGrid1MouseUp() { Panel1->hide(); }

bool TFInsSym::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid1->viewport() && event->type() == QEvent::MouseButtonRelease)
        StringGrid1MouseUp();
    return QDialog::eventFilter(watched, event);
}

void TFInsSym::Button2Click() {
    // With no current cell Qt gives -1, and OK then takes the cell at 0, 0.
    const int row = std::max(StringGrid1->currentRow(), 0);
    const int column = std::max(StringGrid1->currentColumn(), 0);
    ChosenChar = static_cast<char>(SymbolGrid::CodeAt(column, row));
    accept();
}

} // namespace tavo
