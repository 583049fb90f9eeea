// The floating frame form: which page a floating frame shows inside a page, its size,
// margins, scroll bars and border colour.
#pragma once

#include "app/logic/FloatingFrame.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace tavo {

struct EditorApplication;
class PagePreview;

class TFFloatFr : public QDialog {
    Q_OBJECT
public:
    // `editors`: what the preview's editor is made with.
    explicit TFFloatFr(const EditorApplication& editors, QWidget* parent = nullptr);

    void PrepareNewFloatingFrame() { Logic.PrepareNewFloatingFrame(); }
    void SetFloatingFrameIndex(int32_t index) { Logic.SetFloatingFrameIndex(index); }

    // False when the record is no floating frame: the form is then not to be shown.
    bool FormShow();
    void BOkayClick();
    void BNuovaPagClick();
    void BCercaClick();
    void LImmSfondoClick();
    void BBorderColMouseDown();

    // Shows the form (FormShow first); Accepted when a frame was stored (FloatRef).
    int exec() override;

    FloatingFrame Logic;

    QListWidget* LImmSfondo = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BCerca = nullptr;
    QPushButton* BNuovaPag = nullptr;
    PagePreview* KVPreview1 = nullptr;
    QCheckBox* CBperc = nullptr;
    QCheckBox* CheckBox1 = nullptr; // hidden
    QLineEdit* Ewi = nullptr;
    QLineEdit* Ehe = nullptr;
    QSpinBox* SEmargH = nullptr;
    QSpinBox* SEmargW = nullptr;
    QGroupBox* RScroll = nullptr;
    QRadioButton* ScrollNo = nullptr;
    QRadioButton* ScrollSi = nullptr;
    QToolButton* BBorderCol = nullptr;
    QPushButton* BOkay = nullptr;
    QPushButton* BAnnulla = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FloatingFrameForm Form() const;
    void FillPageList(int32_t selected);
    void ShowPage(int32_t page);
};

} // namespace tavo
