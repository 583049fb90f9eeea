// The frame-set designer: a page divided into rows and columns of frames, each frame sized
// and given a page, on a private copy of the frame-set record that OK stores.
#pragma once

#include "app/LazyForm.h"
#include "app/logic/PageProperties.h"
#include "document/FrameDesign.h"
#include "document/Records.h"

#include <QDialog>
#include <QFrame>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace tavo {

class TKVPreview;
namespace form {
class RadioGroup;
}

// A frame of the tree on screen in the design area: silver, black while selected.
class TFramePanel : public QFrame {
    Q_OBJECT
public:
    TFramePanel(TFrame& frame, class Tfframes& designer, QWidget* parent);
    TFrame& Frame() const { return frame_; }
    // Fired by a click on a frame that was not the selected one, after it was selected.
    std::function<void(TFrame&)> OnSelect;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TFrame& frame_;
    Tfframes& designer_;
};

class Tfframes : public QDialog, public FrameSetDesigner {
    Q_OBJECT
public:
    explicit Tfframes(QWidget* parent = nullptr);
    ~Tfframes() override;

    // The caller's side: a new frame set, or the one at `index`; then BasePage and exec().
    void PrepareNewMultitext() { EditIndex = -1; }
    void SetMultitextIndex(int32_t index) { EditIndex = index; }
    // FrameSetDesigner: the designer opened modally on a frame set of page `basePage`.
    bool Design(int32_t index, int32_t basePage, int32_t& workIndex) override;

    // The panel showing `frame` in the design area; nullptr when it has none.
    TFramePanel* PanelOf(const TFrame* frame) const;
    TFrameSet* WorkTree() const;

    void FormShow();
    void FormClose(int result);
    void FormResize();
    void ShowTree();
    void ShowFrameInfo(TFrame& frame);
    void SelectFrame(TFrame& frame);
    void PlaceFrames(TFrame& frame);
    void BInsRigheClick() { Divide(true); }
    void BInsColonneClick() { Divide(false); }
    void BriformattaClick();
    void BCancellaClick();
    void BCancellaFigliClick();
    void RScrollClick(int index);
    void SEmargWChange();
    void SEmargHChange();
    void EsezioneChange();
    void CBPageChange();
    void UpdatePreview();
    void KVPreview1Change();
    void BCercaClick();
    void BCreaNuovoClick();
    void BThisPageClick();
    void BcaricaClick();
    void BSalvaClick();
    void BDomandaClick();
    void BokClick();
    void BAnnullaClick() { reject(); }

    TMultitextRecord WorkRecord;
    int32_t EditIndex = -1;
    int32_t WorkIndex = -1;
    int32_t BasePage = 0;
    std::shared_ptr<FrameTree> PreviousRoot;
    bool DesignerOpen = false;

    QLineEdit* Etitolo = nullptr;
    QFrame* Panel1 = nullptr;
    QFrame* PPreview = nullptr;
    QFrame* PPulsanti = nullptr;
    QLineEdit* Esezione = nullptr;
    QSpinBox* SEperc = nullptr;
    QLabel* Label4 = nullptr;
    QSpinBox* SEmargW = nullptr;
    QSpinBox* SEmargH = nullptr;
    form::RadioGroup* RScroll = nullptr;
    QLabel* LabelPad = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BCerca = nullptr;
    QPushButton* BCreaNuovo = nullptr;
    QPushButton* BThisPage = nullptr;
    QListWidget* CBPage = nullptr;
    TKVPreview* KVPreview1 = nullptr;
    QLabel* LabelParent = nullptr; // behind the preview: what a parent frame is
    QSpinBox* SERigheCol = nullptr;
    QPushButton* BInsRighe = nullptr;
    QPushButton* BInsColonne = nullptr;
    QPushButton* BCancellaFigli = nullptr;
    QPushButton* BCancella = nullptr;
    QPushButton* Bcarica = nullptr;
    QPushButton* BSalva = nullptr;
    QPushButton* Bok = nullptr;
    QPushButton* BAnnulla = nullptr;
    QPushButton* BDomanda = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Divide(bool rows);
    void ClearTree();
    // The panels of the tree, made again from the frames.
    void BuildPanels();
    void FreePanels();
    // The shown frame's values, without their change handlers storing them back.
    void StoreName();
    void ShowPosition(const TFrame& frame);

    std::map<const TFrame*, TFramePanel*> panels_;
    std::string templateName_;
    bool showing_ = false;
};

// The one instance, created at program start.
extern LazyForm<Tfframes> fframes;

} // namespace tavo
