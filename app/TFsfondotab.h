// The table background form: none, a colour, a hatched colour or a picture for the cell
// of the last click, its row, its column or the whole table.
#pragma once

#include "document/CommonServices.h"
#include "document/TableBackground.h"

#include <QDialog>
#include <cstdint>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavo {

class PicturePreview;
struct TTableRecord;

class TFsfondotab : public QDialog {
    Q_OBJECT
public:
    // Works on `table`, at cell `cell` (row * columns + column), writing into it.
    TFsfondotab(TTableRecord& table, int cell, QWidget* parent = nullptr);

    void FormShow();
    void RGCosaModificoClick();
    void RSfondoClick();
    void BColoreSfondoClick();
    void LImmSfondoClick();
    void BImportImmagineClick();
    void BCercaClick();
    void BDomandaClick();
    void BokClick();

    // The value being edited, and whether OK (or a right click) stored one.
    int32_t Value() const { return value_; }
    bool Stored() const { return stored_; }

    QGroupBox* RGCosaModifico = nullptr;
    QGroupBox* RSfondo = nullptr;
    QListWidget* LImmSfondo = nullptr;
    PicturePreview* KVPreview1 = nullptr;
    QPushButton* Panel2 = nullptr;
    QPushButton* BColoreSfondo = nullptr;
    QPushButton* BImportImmagine = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BCerca = nullptr;
    QPushButton* BDomanda = nullptr;
    QPushButton* Bok = nullptr;
    QPushButton* Button1 = nullptr;
    QLineEdit* Etitolo = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BackgroundTarget Target() const;
    BackgroundForm Form() const;
    void SetForm(BackgroundForm form);
    void SyncPreview();
    void ApplyChoice();

    TTableRecord& table_;
    int cell_;
    QButtonGroup* targets_ = nullptr;
    QButtonGroup* forms_ = nullptr;
    ColorRef colour_ = 0x00FFFFFF; // the colour dialog's
    int32_t value_ = NoBackground;
    bool stored_ = false;
};

// The form for table record `table` at `cell`, shown modally and freed; whether it stored
// a value into the record.
bool RunTableBackgroundDialog(int32_t table, int cell, QWidget* parent);

} // namespace tavo
