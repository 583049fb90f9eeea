// The static form element dialog: one field of a form, of twelve types, each on its
// own notebook page with its type button.
#pragma once

#include "app/logic/FormElementForms.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QToolButton;

namespace tavo {

namespace form {
class TabbedNotebook;
}
using form::TabbedNotebook;

class TFstatic : public QDialog {
    Q_OBJECT
public:
    explicit TFstatic(QWidget* parent = nullptr);

    void PrepareNewStaticElement() { StaticIndex = -1; }
    void SetStaticElementIndex(int32_t index) { StaticIndex = index; }

    int32_t StaticIndex = -1;
    // The element after OK: kind 20 in the top byte; -1 until then.
    int32_t StaticRef = -1;

    void FormShow();
    void BokClick();
    void noteChange(int page);
    void TypeButtonClick(int page);
    void Erows7Change();
    void Erows8Change();
    void BDomandaClick();

    // The form's values, and the controls filled from them.
    StaticElementForm ReadForm() const;
    void ShowForm(const StaticElementForm& form);

    QLineEdit* Ename;
    TabbedNotebook* note;
    // Bedit .. BProgramma, type 1 first.
    std::array<QToolButton*, 12> TypeButtons{};
    // Types 1-3.
    std::array<QLineEdit*, 3> Values{};    // EValue, EValue2, EvalueFile
    std::array<QSpinBox*, 3> Sizes{};      // Esize, Esize2, EsizeFile
    std::array<QCheckBox*, 3> ShowFlags{}; // CBputvalue, CBPutValue2, CBputvalueFile
    QSpinBox *Ecols, *Erows;
    QCheckBox* CBPutValue3;
    QPlainTextEdit* MemoMemo;
    QLineEdit *Evalue4, *Evalue5, *EValue6;
    QCheckBox *CBChecked, *CBChecked6, *CBmultiple;
    QSpinBox *Esize7, *Erows7, *Erows8;
    QTableWidget *StringGrid1, *StringGrid2;
    QPlainTextEdit *MemoComm, *MemoHtml;
    QLineEdit* Edit1;
    QPushButton *Bok, *BAnnulla, *BDomanda;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace tavo
