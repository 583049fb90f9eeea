// The low-level tools window.
#include "app/TfText_m.h"

#include "platform/Text.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavo {

TfText_m* fText_m = nullptr;

namespace {

QPlainTextEdit* AddMemo(QTabWidget* tabs, const char* name, const char* firstLine,
                        const char* caption) {
    auto* memo = new QPlainTextEdit;
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setBackgroundRole(QPalette::Button);
    memo->setPlainText(ToQString(firstLine));
    tabs->addTab(memo, ToQString(caption));
    return memo;
}

} // namespace

TfText_m::TfText_m(QWidget* parent) : QWidget(parent) {
    setObjectName("TfText_m");
    setWindowTitle(ToQString("Strumenti tecnici low level"));
    resize(580, 366);
    TabbedNotebook1 = new QTabWidget(this);
    TabbedNotebook1->setObjectName("TabbedNotebook1");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TabbedNotebook1);
    VSMemo = AddMemo(TabbedNotebook1, "VSMemo", "VSMemo", "Vedi sorgente");
    VSMemo->setFont(QFont(QStringLiteral("MS Sans Serif"), 11));
    MdbTestLog = AddMemo(TabbedNotebook1, "MdbTestLog", "MdbTestLog", "Log dati dinamici");
    MPostGet = AddMemo(TabbedNotebook1, "MPostGet", "MPostGet", "Contenuto di Post o Get");
    MPGresult = AddMemo(TabbedNotebook1, "MPGresult", "MPGResult", "Risultato di Post o Get");
}

} // namespace tavo
