// The find and replace dialogs that multi-line edits are searched with: the text to
// find, whole words, letter case, the direction (find only) and the replacement
// (replace only). They stay open beside their window and report each button.
#pragma once

#include "document/MemoSearch.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tavo {

class FindDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Find, Replace };
    explicit FindDialog(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    QString FindText() const;
    QString ReplaceText() const;
    // The options the dialog is set to, with the button last pressed.
    FindOptions Options() const;

    QLineEdit* EFind = nullptr;
    QLineEdit* EReplace = nullptr; // replace only
    QCheckBox* CBWholeWord = nullptr;
    QCheckBox* CBMatchCase = nullptr;
    QRadioButton* RBUp = nullptr; // find only
    QRadioButton* RBDown = nullptr;
    QPushButton* BFindNext = nullptr;
    QPushButton* BReplace = nullptr; // replace only
    QPushButton* BReplaceAll = nullptr;
    QPushButton* BCancel = nullptr;

signals:
    // "Trova successivo".
    void Find();
    // "Sostituisci" or "Sostituisci tutto" (Options() tells which).
    void Replace();

private:
    void Pressed(bool replace, bool replaceAll);
    void UpdateButtons();

    Kind kind_;
    bool replacePressed_ = false;
    bool replaceAllPressed_ = false;
};

} // namespace tavo
