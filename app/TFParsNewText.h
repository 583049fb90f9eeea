// The page properties form: title, page type, background and colours of a page.
#pragma once

#include "app/LazyForm.h"
#include "app/logic/PageProperties.h"

#include <QDialog>
#include <cstdint>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tavo {

class PicturePreview;

class TFParsNewText : public QDialog {
    Q_OBJECT

    // Forwards to the designer in use, so that it can change after the form is made.
    class DesignerInUse : public FrameSetDesigner {
    public:
        bool Design(int32_t index, int32_t basePage, int32_t& workIndex) override;
        FrameSetDesigner* designer = nullptr;
    };
    DesignerInUse designer_;

public:
    explicit TFParsNewText(QWidget* parent = nullptr);

    // The page record to edit (-1: a page being made); then exec(): Accepted means the
    // record now holds what the dialog showed.
    void SetPageRecord(TPageRecord& record, int32_t index);
    // The frame-set designer that "Multitesto" opens; nullptr: the program's own.
    void SetFrameSetDesigner(FrameSetDesigner* designer);
    // The designer in use, which the main window's frame-set command opens too.
    FrameSetDesigner& Designer() { return designer_; }

    void FormShow();
    void UpdateBackground();
    void RTipoTestoClick(int choice);
    void RSfondoClick();
    void LImmSfondoClick();
    void BCercaClick();
    void BImportImmagineClick();
    void ColourClick(PageColour which);
    void BProprietaMulClick();
    void BokClick();
    void Button1Click(); // Annulla
    void BDomandaClick();

    PageProperties Logic{designer_};

    QLineEdit* Etitolo = nullptr;
    QGroupBox* RTipoTesto = nullptr;
    QRadioButton* TipoNormale = nullptr;
    QRadioButton* TipoPopup = nullptr;
    QRadioButton* TipoMultitesto = nullptr;
    QGroupBox* RSfondo = nullptr;
    QRadioButton* SfondoNessuno = nullptr;
    QRadioButton* SfondoImmagine = nullptr;
    QListWidget* LImmSfondo = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BCerca = nullptr;
    QPushButton* BImportImmagine = nullptr;
    PicturePreview* KVPreview1 = nullptr;
    QLabel* Panel2 = nullptr;
    QToolButton* Btextcol = nullptr;
    QToolButton* BlinkCol = nullptr;
    QToolButton* BFollCol = nullptr;
    QToolButton* BSfCol = nullptr;
    QPushButton* BProprietaMul = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Bok = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* BDomanda = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowChoice(PageTypeChoice choice);
    BackgroundChoice ChosenBackground() const;
    int32_t SelectedPicture() const;
    void ShowBackgroundList();
    QButtonGroup* types_ = nullptr;
    bool settled_ = false; // OK or Cancel has run for this showing
};

// The one instance, created at program start.
extern LazyForm<TFParsNewText> FParsNewText;

} // namespace tavo
