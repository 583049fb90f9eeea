// The form start dialog: where a form of the page goes and how it is sent.
#pragma once

#include "app/logic/FormObjectForms.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tavo {

namespace form {
class RadioGroup;
}
using form::RadioGroup;

class TFiniziof : public QDialog {
    Q_OBJECT
public:
    explicit TFiniziof(QWidget* parent = nullptr);

    void PrepareNewFormStart() { FormStartIndex = -1; }
    void SetFormStartIndex(int32_t index) { FormStartIndex = index; }

    int32_t FormStartIndex = -1;
    // The form start after OK: kind 23 in the top byte; -1 until then.
    int32_t FormStartRef = -1;

    void FormShow();
    void BokClick();
    void Button2Click();

    RadioGroup* Razione;
    QLineEdit* Eazione;
    QCheckBox* CBputEncType;
    QLineEdit* Eenctype;
    QPushButton *Bok, *BAnnulla, *Button2;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace tavo
