// The dynamic form element dialog: a field of a form filled when its page is shown,
// from a file or from a database query run by the server, in one of twelve types.
#pragma once

#include "app/logic/FormElementForms.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace tavo {

namespace form {
class TabbedNotebook;
}
using form::TabbedNotebook;

class TFdinam : public QDialog {
    Q_OBJECT
public:
    explicit TFdinam(QWidget* parent = nullptr);

    void PrepareNewDynamicElement() { DynamicIndex = -1; }
    void SetDynamicElementIndex(int32_t index) { DynamicIndex = index; }

    int32_t DynamicIndex = -1;
    // The element after OK: kind 21 in the top byte; -1 until then.
    int32_t DynamicRef = -1;

    void FormShow();
    void BokClick();
    void TNote1Change(int page);
    void TypeButtonClick(int page);
    void ListBox2Click();
    void Button2Click();
    void Memo1DblClick();
    void BDomandaClick();

    DynamicElementForm ReadForm() const;
    void ShowForm(const DynamicElementForm& form);

    TabbedNotebook* TNcreadin;
    QLineEdit *Efile, *Etest, *Eserver, *EDBname;
    QPlainTextEdit *Memo1, *Memo15;
    QPushButton* Button2;
    TabbedNotebook* TNote1;
    std::array<QToolButton*, 12> TypeButtons{};
    QLineEdit *ENameEdit, *ENameMemo, *ENameHidden, *ENameRS, *EvalueRS, *ENameCBS, *EValueCS,
        *EnameList, *EnameCombo, *EnameRadio;
    QSpinBox *ESize, *ERowsM, *EColsM, *ERows, *Ecols, *Espaces, *EnumRemarks;
    QCheckBox* CBMultiple;
    QListWidget* ListBox2;
    QPushButton *Bok, *BAnnulla, *BDomanda;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tavo
