// The keyword search dialog.
#include "app/TfTrova.h"

#include "app/TfPrinc.h"
#include "document/KeywordSearch.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "platform/Text.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace tavo {

namespace {

// The position selected in a list; -1 when none (a current item alone is no choice).
int SelectedRow(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? list->row(item) : -1;
}

} // namespace

// A click and a double click on a list go to the same handler: on a keyword it fills the topic
// list, on a topic it opens the page and closes the dialog.
TfTrova::TfTrova(QWidget* parent) : QDialog(parent) {
    setObjectName("TfTrova");
    setWindowTitle(ToQString("Trova argomenti..."));
    setFixedSize(420, 400);

    Label7 = new QLabel(ToQString("Scegli  una parola chiave:"), this);
    Label7->setObjectName("Label7");
    Label7->setGeometry(10, 8, 300, 16);
    LNomeKey = new QListWidget(this);
    LNomeKey->setObjectName("LNomeKey");
    LNomeKey->setGeometry(10, 26, 400, 150);
    Label1 = new QLabel(ToQString("Argomenti relativi alla parola chiave:"), this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(10, 184, 300, 16);
    LNomeArg = new QListWidget(this);
    LNomeArg->setObjectName("LNomeArg");
    LNomeArg->setToolTip(ToQString("Scegli l'argomento che ti interessa"));
    LNomeArg->setGeometry(10, 202, 400, 150);

    Bvisual = new QPushButton(ToQString("&Visualizza"), this);
    Bvisual->setObjectName("Bvisual");
    Bvisual->setDefault(true);
    Bvisual->setGeometry(220, 362, 92, 28);
    Button1 = new QPushButton(ToQString("&Annulla"), this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(318, 362, 92, 28);

    connect(LNomeKey, &QListWidget::itemClicked, this, &TfTrova::BtrovaClick);
    connect(LNomeKey, &QListWidget::itemDoubleClicked, this, &TfTrova::BtrovaClick);
    connect(LNomeArg, &QListWidget::itemClicked, this, &TfTrova::BvisualClick);
    connect(LNomeArg, &QListWidget::itemDoubleClicked, this, &TfTrova::BvisualClick);
    connect(Bvisual, &QPushButton::clicked, this, &TfTrova::BvisualClick);
    // The result 2 tells this button apart from accept, which gives 1, and from Escape, which
    // gives 0.
    connect(Button1, &QPushButton::clicked, this, [this] { done(2); });
    // Enter in a list works on that list instead of pressing the default button.
    LNomeKey->installEventFilter(this);
    LNomeArg->installEventFilter(this);
}

void TfTrova::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Rebuilds the keyword list from the store at each showing, so KeywordOrder and the rows of
// LNomeKey match again after the document has changed.
void TfTrova::FormShow() {
    TopicPages.clear();
    bool capped = false;
    KeywordOrder = SortedKeywords(&capped);
    if (capped) ShowInfo(TooManyKeywordsMessage);
    LNomeKey->clear();
    for (int32_t k : KeywordOrder)
        LNomeKey->addItem(ToQString(ObjectStore.Keyword(k).Keyword.shown()));
    // KeywordChoice is a row, not a keyword. Row 4 is selected again if at least five keywords
    // remain; -1 or a row past the end selects nothing. Selecting it from code sends no click, so
    // the topics wait for a click or Enter.
    if (KeywordChoice >= 0 && KeywordChoice < static_cast<int>(KeywordOrder.size()))
        LNomeKey->setCurrentRow(KeywordChoice);
}

void TfTrova::BtrovaClick() {
    // Stored before the test, so a call with nothing selected also forgets the earlier choice,
    // while the topics on show stay.
    KeywordChoice = SelectedRow(LNomeKey);
    if (KeywordChoice < 0 || KeywordChoice >= static_cast<int>(KeywordOrder.size())) return;
    // The row is turned into a keyword record through KeywordOrder, because the list is sorted and
    // its rows are not record numbers.
    TopicPages = PagesWithKeyword(KeywordOrder[static_cast<size_t>(KeywordChoice)]);
    LNomeArg->clear();
    for (int32_t p : TopicPages) LNomeArg->addItem(ToQString(ObjectStore.Page(p).Title.shown()));
}

void TfTrova::BvisualClick() {
    const int p = SelectedRow(LNomeArg);
    // TopicPages is empty from FormShow until a keyword is chosen, so this also stops a row still
    // listed from the last showing.
    if (p < 0 || p >= static_cast<int>(TopicPages.size())) return;
    if (fPrinc) fPrinc->ShowPage(TopicPages[static_cast<size_t>(p)], true, true, false);
    accept();
}

bool TfTrova::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The key is used up even when the list has no selection; passed on, it would press
            // the default button.
            if (watched == LNomeKey) BtrovaClick();
            else if (watched == LNomeArg) BvisualClick();
            else return QDialog::eventFilter(watched, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tavo
