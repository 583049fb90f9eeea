// The form button dialog: a button that sends its form, with text or a picture, or
// empties it; in extended use it calls a page named by its "pagid" name.
#pragma once

#include "app/logic/FormObjectForms.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavo {

struct EditorApplication;

namespace form {
class RadioGroup;
}
using form::RadioGroup;
class TKVPreview;

class TFbottone : public QDialog {
    Q_OBJECT
public:
    // `editors`: what the preview's editor is made with.
    explicit TFbottone(const EditorApplication& editors, QWidget* parent = nullptr);

    void PrepareNewFormButton() { ButtonIndex = -1; }
    void SetFormButtonIndex(int32_t index) { ButtonIndex = index; }

    int32_t ButtonIndex = -1;
    // The button after OK: kind 22 in the top byte; -1 until then.
    int32_t ButtonRef = -1;

    void FillLists();
    void ShowType();
    void FormShow();
    void BokClick();
    void CBlinkChange();
    void EnameChange();
    void LImmSfondoClick();
    void LImmSfondoRightClick();
    void RtipoClick();
    void BImportImmagineClick();
    void BCercaClick();
    void BDomandaClick();

    QLineEdit* Ecaption;
    RadioGroup* Rtipo;
    QComboBox* CBlink;
    QListWidget* LImmSfondo;
    TKVPreview* KVPreview1;
    QPushButton* BImportImmagine;
    QLineEdit* Edit1;
    QPushButton* BCerca;
    QLineEdit* Ename;
    QPushButton *Bok, *BAnnulla, *BDomanda;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tavo
