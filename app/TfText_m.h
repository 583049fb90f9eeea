// The author's low-level tools window: page source, the server calls' trace, and the
// parameters and answer of the last form submission.
#pragma once

#include <QWidget>

class QPlainTextEdit;
class QTabWidget;

namespace tavo {

class TfText_m : public QWidget {
    Q_OBJECT
public:
    explicit TfText_m(QWidget* parent = nullptr);

    QTabWidget* TabbedNotebook1 = nullptr;
    QPlainTextEdit* VSMemo = nullptr;     // "Vedi sorgente"
    QPlainTextEdit* MdbTestLog = nullptr; // "Log dati dinamici"
    QPlainTextEdit* MPostGet = nullptr;   // "Contenuto di Post o Get"
    QPlainTextEdit* MPGresult = nullptr;  // "Risultato di Post o Get"
};

// The one instance, created at program start.
extern TfText_m* fText_m;

} // namespace tavo
