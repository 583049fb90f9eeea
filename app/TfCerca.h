// The search form of search and replace: the search text, the replacement and the scope.
#pragma once

#include "app/LazyForm.h"
#include "document/PString.h"

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavo {

// What the search dialog closes with: the button pressed.
enum SearchResult : int {
    SearchOnPage = 1,      // "Cerca"
    SearchCancelled = 2,   // "Annulla"
    ReplaceEverywhere = 3, // "Sost. globale"
    ReplaceOnPage = 4,     // "Sostituisci"
    SearchEverywhere = 5,  // "Cerca globale"
};

class TfCerca : public QDialog {
    Q_OBJECT
public:
    explicit TfCerca(QWidget* parent = nullptr);

    void FormCreate();
    void FormShow();
    void FormClose();

    // The texts as the search compares them, written whenever the form closes.
    PString<127> EscapedSearchText;
    PString<127> EscapedReplaceText;

    QLabel* Label1 = nullptr;
    QLineEdit* Ecerca = nullptr;
    QPushButton* BChiudi = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button2 = nullptr;
    QFrame* PSost = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Esost = nullptr;
    QPushButton* BSost = nullptr;
    QPushButton* BSostG = nullptr;
    QCheckBox* CB = nullptr;
    QLabel* Label2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
};

// The one instance, created at program start.
extern LazyForm<TfCerca> fCerca;

} // namespace tavo
