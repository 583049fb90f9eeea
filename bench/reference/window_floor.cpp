// The floor under the start-up benchmark: the least Qt program's rich-text box with,
// around it, bare widgets of the kinds and numbers the program's two windows show at
// start, and nothing behind them: a menu bar of 15 menus with 107 items, 13 separators
// and 9 popup menus; a row of 22 tool buttons (their icons plain filled squares, cheaper
// than any picture), a tip line and the hidden memos and fields of the main window; a
// tool window of 36 buttons with drawn letters, 4 colour swatches, an editable list, a
// field and a memo. It ends after the rich-text box's first paint, as the others do.
#include "FirstPaint.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <vector>

namespace {

QIcon Square(QColor colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

QIcon Letters(const QString& text) {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font("Liberation Sans");
    font.setBold(true);
    font.setPixelSize(text.size() > 2 ? 8 : 12);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
    return QIcon(pixmap);
}

void BuildMenus(QMainWindow& window) {
    std::vector<QMenu*> menus;
    for (const char* title :
         {"&File", "&Opzioni", "&Edit", "&Cerca", "&Inserisci", "Fi&nestre", "&?"})
        menus.push_back(window.menuBar()->addMenu(QString::fromLatin1(title)));
    for (int i = 0; i < 8; ++i)
        menus.push_back(menus[size_t(i % 7)]->addMenu(QStringLiteral("Sottomenu %1").arg(i)));
    for (int i = 0; i < 107; ++i) {
        QAction* item = menus[size_t(i % 15)]->addAction(QStringLiteral("Voce %1...").arg(i));
        if (i % 9 == 0) item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_A + i % 26)));
        if (i % 4 == 0) item->setCheckable(true);
    }
    for (int i = 0; i < 13; ++i) menus[size_t(i % 15)]->addSeparator();
    for (int i = 0; i < 9; ++i) {
        auto* popup = new QMenu(&window);
        for (int j = 0; j < 6; ++j) popup->addAction(QStringLiteral("Comando %1").arg(j));
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QFile file(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    if (!file.open(QIODevice::ReadOnly)) return 1;

    QMainWindow window;
    window.resize(620, 550);
    BuildMenus(window);
    auto* client = new QWidget;
    window.setCentralWidget(client);
    auto* row = new QFrame(client);
    row->setGeometry(0, 0, 620, 26);
    for (int i = 0; i < 22; ++i) {
        auto* button = new QToolButton(row);
        button->setIcon(Square(QColor::fromHsv(i * 16, 160, 200)));
        button->setIconSize(QSize(16, 16));
        button->setToolTip(QStringLiteral("Pulsante %1").arg(i));
        button->setGeometry(i * 25 + 2, 2, 23, 22);
    }
    auto* tipIcon = new QLabel(client);
    tipIcon->setPixmap(Square(Qt::blue).pixmap(16, 16));
    tipIcon->setGeometry(2, 28, 18, 18);
    auto* tip = new QPlainTextEdit(client);
    tip->setReadOnly(true);
    tip->setPlainText(QStringLiteral("Un consiglio del giorno."));
    tip->setGeometry(22, 27, 596, 20);
    for (int i = 0; i < 2; ++i) {
        (new QPlainTextEdit(client))->hide();
        (new QLineEdit(client))->hide();
    }
    QTextEdit page(client);
    page.setGeometry(0, 48, 620, 480);
    page.setHtml(QString::fromLatin1(file.readAll()));

    QWidget tools(nullptr, Qt::Tool);
    tools.resize(155, 285);
    (new QPushButton(&tools))->setGeometry(0, 0, 155, 8);
    const char* letters[] = {"B",   "I",  "TT", "PRE", "L", "C", "R", "6", "5",  "4", "3",   "2",
                             "1",   "A",  "+",  "-",   "*", "_", "@", "Z", "G",  "M", "MAP", "=",
                             "DIN", "OK", "<>", "AV",  "F", "S", "X", "Y", "Tx", "P", "V",   "Q"};
    int n = 0;
    for (const char* text : letters) {
        auto* button = new QToolButton(&tools);
        button->setIcon(Letters(QString::fromLatin1(text)));
        button->setIconSize(QSize(16, 16));
        button->setGeometry(4 + n % 7 * 21, 12 + n / 7 * 21, 21, 21);
        ++n;
    }
    for (int i = 0; i < 4; ++i) {
        auto* swatch = new QToolButton(&tools);
        swatch->setIcon(Square(QColor::fromHsv(i * 90, 255, 255)));
        swatch->setGeometry(4 + i * 37, 140, 33, 18);
    }
    auto* formats = new QComboBox(&tools);
    formats->setEditable(true);
    formats->setEditText(QStringLiteral("[nessun formato]"));
    formats->setGeometry(4, 162, 147, 24);
    (new QLineEdit(&tools))->setGeometry(4, 190, 147, 22);
    (new QPlainTextEdit(&tools))->setGeometry(4, 216, 147, 52);

    FirstPaint quit;
    page.viewport()->installEventFilter(&quit);
    window.show();
    tools.show();
    return app.exec();
}
