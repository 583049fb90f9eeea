// The frame-set designer.
#include "app/Tfframes.h"

#include "app/DialogControls.h"
#include "app/ObjectCreation.h"
#include "app/StartupForms.h"
#include "app/TFNewLink.h"
#include "app/TFParsNewText.h"
#include "app/TfPrinc.h"
#include "app/logic/AppMessages.h"
#include "document/CommonServices.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/view/TKVPreview.h"
#include "net/forms/FormWidgets.h"
#include "platform/ContextHelp.h"
#include "platform/Text.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <vector>

namespace tavo {

// Runs a modal dialog in which a page area is split into nested frames, with a tree of TFrame
// objects drawn as equally nested TFramePanel widgets. Design opens it, FormShow gives WorkRecord
// a tree separate from the stored one, and BokClick copies WorkRecord back into the object store.
// Editing handlers act on SelectedFrame, so the selection has to move before the controls are
// refilled. The panels hold references to frames and are found through panels_, so they are
// dropped or rebuilt whenever frames are replaced. The showing_ flag marks control changes made by
// the code, which must not be taken for the user's edits.
LazyForm<Tfframes> fframes;

namespace {

constexpr int FramesHelpPage = 114;
const QColor Silver(192, 192, 192);
const char* const TemplateFilter = "Modelli Multitesto (*.frm)|*.frm";

// The controls below the design area, in their panel's coordinates.
constexpr int PageColumn = 304;
constexpr int PreviewColumn = 552;
constexpr int ButtonRowHeight = 36;

} // namespace

// The panel keeps references to its frame and designer, not copies, so it must be freed before
// anything handles events or paints after the frame is gone.
TFramePanel::TFramePanel(TFrame& frame, Tfframes& designer, QWidget* parent)
    : QFrame(parent), frame_(frame), designer_(designer) {
    setObjectName(ToQString(frame.Spec.Name.str()));
    // Without this the Window colour of the palette would not be painted, and that colour is how
    // SelectFrame marks the selection.
    setAutoFillBackground(true);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    QPalette p = palette();
    p.setColor(QPalette::Window, Silver);
    setPalette(p);
}

// Other buttons get QFrame's default handling, and a click on the frame already selected does
// nothing. SelectFrame must come before OnSelect: the callback ends in UpdatePreview, which writes
// the list's page into SelectedFrame and would otherwise overwrite the page of the frame being
// left.
void TFramePanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QFrame::mousePressEvent(event);
    if (&frame_ == SelectedFrame) return;
    designer_.SelectFrame(frame_);
    if (OnSelect) OnSelect(frame_);
}

// A frame without sub-frames shows its name and page.
void TFramePanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    // A divided frame is covered by the panels of its children, so its own name and page are left
    // out.
    if (!frame_.Children.empty()) return;
    QPainter p(this);
    // SelectFrame paints the selected panel black, hence the white text there and black text on
    // silver elsewhere.
    p.setPen(&frame_ == SelectedFrame ? Qt::white : Qt::black);
    const std::string text =
        frame_.Spec.Name.str() + "\n" + ObjectListName(testoHtml, frame_.Spec.Page);
    p.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, ToQString(text));
}

Tfframes::Tfframes(QWidget* parent) : QDialog(parent) {
    setObjectName("fframes");
    setWindowTitle(ToQString("Multitesto: testo composto da pi\xF9 sezioni (frames)"));
    setMinimumSize(804, 480);
    resize(804, 640);

    NewLabel(this, "Nome del multitesto:", {4, 6, 130, 22});
    Etitolo = form::NewEdit(this, "Etitolo", "", {138, 4, 300, 24}, 79);
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::Box);
    Panel1->setAutoFillBackground(true);

    PPreview = new QFrame(this);
    PPreview->setObjectName("PPreview");
    NewLabel(PPreview, "Sezione:", {4, 6, 60, 22});
    Esezione = form::NewEdit(PPreview, "Esezione", "", {100, 4, 196, 24}, 19);
    NewLabel(PPreview, "Dimensione %:", {4, 34, 94, 22});
    SEperc = form::NewSpin(PPreview, "SEperc", 5, 100, 100, {100, 32, 64, 24});
    // A size typed takes effect when it is complete (Return, or leaving the box): on the
    // way to 100 the frame would pass through 1 and 10.
    SEperc->setKeyboardTracking(false);
    NewLabel(PPreview, "Posizione %:", {172, 34, 84, 22});
    Label4 = NewLabel(PPreview, "0", {258, 34, 38, 22}, "Label4");
    NewLabel(PPreview, "Margine orizz.:", {4, 62, 94, 22});
    SEmargW = form::NewSpin(PPreview, "SEmargW", 0, 40, 2, {100, 60, 64, 24});
    NewLabel(PPreview, "vert.:", {172, 62, 40, 22});
    SEmargH = form::NewSpin(PPreview, "SEmargH", 0, 40, 2, {214, 60, 64, 24});
    RScroll = new form::RadioGroup(PPreview, "RScroll", "Barre di scorrimento", {"No", "S\xEC"},
                                   {4, 88, 292, 48}, 2);
    LabelPad = NewLabel(PPreview, "Figlio di", {4, 142, 120, 22}, "LabelPad");
    Label9 = NewLabel(PPreview, "-", {126, 142, 170, 22}, "Label9");

    Edit1 = form::NewEdit(PPreview, "Edit1", "", {PageColumn, 4, 160, 24}, 79);
    BCerca = NewButton(PPreview, "BCerca", "Cerca", {PageColumn + 164, 4, 76, 24});
    BCreaNuovo = NewButton(PPreview, "BCreaNuovo", "Nuova pagina", {PageColumn, 32, 118, 24});
    BThisPage = NewButton(PPreview, "BThisPage", "Questa pagina", {PageColumn + 122, 32, 118, 24});
    CBPage = NewList(PPreview, "CBPage", {PageColumn, 60, 240, 100});

    LabelParent = NewLabel(PPreview,
                           "Questo frame \xE8 diviso in altri frame: scegliere la pagina di "
                           "ciascuno di essi.",
                           {PreviewColumn, 4, 240, 100}, "LabelParent");
    LabelParent->setWordWrap(true);
    LabelParent->setAlignment(Qt::AlignCenter);
    LabelParent->setFrameShape(QFrame::Panel);
    LabelParent->setFrameShadow(QFrame::Sunken);
    // The preview takes its services from the main form, so fPrinc must exist before this dialog
    // is constructed.
    KVPreview1 = new TKVPreview(fPrinc->EditorServices(), PPreview);
    KVPreview1->setObjectName("KVPreview1");
    KVPreview1->SetListaOggetti(CBPage);

    PPulsanti = new QFrame(this);
    PPulsanti->setObjectName("PPulsanti");
    SERigheCol = form::NewSpin(PPulsanti, "SERigheCol", 2, 10, 2, {4, 4, 50, 28});
    BInsRighe = NewButton(PPulsanti, "BInsRighe", "Inserisci righe", {58, 4, 100, 28});
    BInsColonne = NewButton(PPulsanti, "BInsColonne", "Inserisci colonne", {162, 4, 110, 28});
    BCancellaFigli = NewButton(PPulsanti, "BCancellaFigli", "Cancella figli", {276, 4, 110, 28});
    BCancella = NewButton(PPulsanti, "BCancella", "Cancella tutto", {390, 4, 90, 28});
    Bcarica = NewButton(PPulsanti, "Bcarica", "Carica...", {484, 4, 70, 28});
    BSalva = NewButton(PPulsanti, "BSalva", "Salva...", {558, 4, 70, 28});
    Bok = NewButton(PPulsanti, "Bok", "OK", {632, 4, 60, 28});
    BAnnulla = NewButton(PPulsanti, "BAnnulla", "Annulla", {696, 4, 70, 28});
    BDomanda = NewButton(PPulsanti, "BDomanda", "?", {770, 4, 26, 28});

    connect(BInsRighe, &QPushButton::clicked, this, &Tfframes::BInsRigheClick);
    connect(BInsColonne, &QPushButton::clicked, this, &Tfframes::BInsColonneClick);
    // valueChanged also fires for setValue, so without the showing_ test filling the box for a
    // newly selected frame would count as a resize.
    connect(SEperc, &QSpinBox::valueChanged, this, [this] {
        if (!showing_) BriformattaClick();
    });
    connect(BCancella, &QPushButton::clicked, this, &Tfframes::BCancellaClick);
    connect(BCancellaFigli, &QPushButton::clicked, this, &Tfframes::BCancellaFigliClick);
    connect(RScroll, &form::RadioGroup::Clicked, this, &Tfframes::RScrollClick);
    connect(SEmargW, &QSpinBox::valueChanged, this, [this] {
        if (!showing_) SEmargWChange();
    });
    connect(SEmargH, &QSpinBox::valueChanged, this, [this] {
        if (!showing_) SEmargHChange();
    });
    // textEdited fires for typing and not for text set by code, so this connection needs no
    // showing_ test.
    connect(Esezione, &QLineEdit::textEdited, this, &Tfframes::EsezioneChange);
    // Two sources of row changes are ignored: the dialog's own, marked by showing_, and those the
    // preview makes while it updates the list it was given.
    connect(CBPage, &QListWidget::currentRowChanged, this, [this] {
        if (!showing_ && !KVPreview1->UpdatingList()) CBPageChange();
    });
    connect(KVPreview1, &TKVPreview::OnChange, this, &Tfframes::KVPreview1Change);
    connect(BCerca, &QPushButton::clicked, this, &Tfframes::BCercaClick);
    connect(Edit1, &QLineEdit::returnPressed, this, &Tfframes::BCercaClick);
    connect(BCreaNuovo, &QPushButton::clicked, this, &Tfframes::BCreaNuovoClick);
    connect(BThisPage, &QPushButton::clicked, this, &Tfframes::BThisPageClick);
    connect(Bcarica, &QPushButton::clicked, this, &Tfframes::BcaricaClick);
    connect(BSalva, &QPushButton::clicked, this, &Tfframes::BSalvaClick);
    connect(BDomanda, &QPushButton::clicked, this, &Tfframes::BDomandaClick);
    connect(Bok, &QPushButton::clicked, this, &Tfframes::BokClick);
    connect(BAnnulla, &QPushButton::clicked, this, &Tfframes::BAnnullaClick);

    // FormCreate
    WorkRecord.RootFrame.reset();
    SelectedFrame = nullptr;
    // Called directly because resizeEvent ignores sizes until DesignerOpen is set.
    FormResize();
    Panel1->hide();
}

// The global pointer is cleared when it refers to this instance, so later tests of fframes do not
// see a destroyed form.
Tfframes::~Tfframes() {
    FreePanels();
    if (fframes == this) fframes = nullptr;
}

// Runs the dialog modally; a negative index starts a new multitext. workIndex is written on OK
// alone, and may then be -1, when BokClick has discarded a multitext of one frame. After Cancel
// the caller's value is untouched.
bool Tfframes::Design(int32_t index, int32_t basePage, int32_t& workIndex) {
    if (index < 0) PrepareNewMultitext();
    else SetMultitextIndex(index);
    BasePage = basePage;
    const bool ok = exec() == QDialog::Accepted;
    if (ok) workIndex = WorkIndex;
    return ok;
}

// Gives null both when the record has no tree and when its root object is not a TFrameSet, so
// callers have one test to make.
TFrameSet* Tfframes::WorkTree() const {
    return dynamic_cast<TFrameSet*>(WorkRecord.RootFrame.get());
}

TFramePanel* Tfframes::PanelOf(const TFrame* frame) const {
    auto it = panels_.find(frame);
    return it == panels_.end() ? nullptr : it->second;
}

void Tfframes::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Running FormShow for those would reload the record and lose the edits in progress.
    if (!event->spontaneous()) FormShow();
}

void Tfframes::FormShow() {
    // Set before anything can fail, so that the early rejection below still goes through the
    // cleanup in FormClose.
    DesignerOpen = true;
    SelectedFrame = nullptr;
    try {
        WorkIndex = EditIndex < 0 ? AllocObjectSlot(mappaFrame) : EditIndex;
    } catch (const ECreazioneTab&) {
        ShowInfo(CreationLimitMessage);
        // The show event arrives while the dialog is still being opened; posting the rejection to
        // the event loop lets exec start before it is ended.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    WorkRecord = ObjectStore.Multitext(WorkIndex);
    form::SetEditText(Etitolo, WorkRecord.Name.str());
    // Holds the tree the record had on opening until FormClose, even if OK replaces it in the
    // store.
    PreviousRoot = WorkRecord.RootFrame;
    if (FrameSetRoot(WorkRecord)) {
        // The tree is edited as a copy, the bytes of a template with its pages read back,
        // so the record keeps its own tree until OK.
        const Bytes copy = TemplateBytes(WorkRecord);
        ReadTemplate(copy, WorkRecord, true, BasePage);
    } else {
        // A record without a usable tree starts from a default root, so ShowTree below has
        // something to display.
        CreateDefaultRoot(WorkRecord, BasePage);
    }
    ShowTree();
    // Opened from the page properties, the designer cannot make a page: that takes the
    // page properties form, which is open beneath it with the page it is editing.
    BCreaNuovo->setEnabled(!(FParsNewText && FParsNewText->isVisible()));
    KVPreview1->SetOggetto(testoHtml);
    // The list's row number serves as the page index throughout the dialog, so it must be filled
    // before pages are selected by row.
    KVPreview1->FillObjectList(testoHtml);
    Panel1->show();
    StoreName();
    // ShowTree ran before the list was filled, so the page shown has to be set again here: a new
    // multitext takes BasePage, an existing one the page stored in its selected frame.
    if (EditIndex < 0) BThisPageClick();
    else if (SelectedFrame) ShowFrameInfo(*SelectedFrame);
    FormResize();
}

// The name is filtered first and cut afterwards to 79 characters, the same limit given to the edit
// box.
void Tfframes::StoreName() {
    std::string name = FilterNameChars(form::EditText(Etitolo));
    WorkRecord.Name.assign(name.substr(0, 79));
}

// accept and reject both lead here in QDialog, so this one override covers OK, Cancel and the
// window's close button.
void Tfframes::done(int result) {
    FormClose(result);
    QDialog::done(result);
}

void Tfframes::FormClose(int result) {
    // Makes a second call harmless, as well as a close without a completed opening.
    if (!DesignerOpen) return;
    // Panels go before the trees are released, since they refer to the frames in them;
    // SelectedFrame is cleared for the same reason.
    FreePanels();
    SelectedFrame = nullptr;
    KVPreview1->ClearPreviewEditor();
    // After OK the store's record holds the new tree and the old one goes; otherwise the
    // working copy goes and the record keeps its tree.
    PreviousRoot.reset();
    WorkRecord.RootFrame.reset();
    (void)result;
    DesignerOpen = false;
    Panel1->hide();
}

void Tfframes::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (DesignerOpen) FormResize();
}

// Stacks the design area, the properties and the button row by the window's height. At 804 by 640
// the design area starts at y 32 and is 640 * 3 / 5 - 32 = 352 high, the buttons start at 600, and
// the properties fill 388 to 596, a height of 208.
void Tfframes::FormResize() {
    const int w = width();
    const int h = height();
    const int left = 4;
    Panel1->setGeometry(left, 32, w - left - 4, h * 3 / 5 - 32);
    PPulsanti->setGeometry(left, h - 4 - ButtonRowHeight, w - left - 4, ButtonRowHeight);
    // QRect's bottom is y + height - 1, so the 1 brings it to the first free row and the 4 is the
    // gap: 383 becomes 388 in the example above.
    const int previewTop = Panel1->geometry().bottom() + 1 + 4;
    PPreview->setGeometry(left, previewTop, w - left - 4, PPulsanti->y() - 4 - previewTop);
    const int ph = PPreview->height();
    CBPage->setGeometry(PageColumn, 60, 240, std::max(ph - 60, 20));
    const QRect preview(PreviewColumn, 0, std::max(PPreview->width() - PreviewColumn, 20), ph);
    KVPreview1->setGeometry(preview);
    // The notice and the preview share one rectangle; ShowFrameInfo shows one or the other,
    // depending on whether the frame is divided.
    LabelParent->setGeometry(preview);
    if (TFrameSet* tree = WorkTree(); tree && tree->Root) {
        if (TFramePanel* root = PanelOf(tree->Root)) {
            // The root is sized first because the frames below take their sizes from their
            // parents' panels.
            root->setGeometry(0, 0, Panel1->width(), Panel1->height());
            PlaceFrames(*tree->Root);
        }
    }
}

void Tfframes::FreePanels() {
    for (auto& [frame, panel] : panels_) {
        panel->OnSelect = nullptr;
        // Panels are nested widgets, and deleting one deletes its children too. Detaching each
        // first means it is destroyed once, by its own deleteLater, in whatever order the map
        // yields them; it also hides the panel at once.
        panel->setParent(nullptr);
        panel->deleteLater();
    }
    panels_.clear();
}

// Walks the tree with an explicit stack instead of recursion. A frame's panel is created before
// its children are pushed, because it becomes their parent widget.
void Tfframes::BuildPanels() {
    FreePanels();
    TFrameSet* tree = WorkTree();
    if (!tree || !tree->Root) return;
    std::vector<std::pair<TFrame*, QWidget*>> pending{{tree->Root, Panel1}};
    while (!pending.empty()) {
        auto [frame, into] = pending.back();
        pending.pop_back();
        auto* panel = new TFramePanel(*frame, *this, into);
        panel->OnSelect = [this](TFrame& f) { ShowFrameInfo(f); };
        panels_[frame] = panel;
        // Pushed in reverse so that the last-in, first-out stack creates siblings in their order
        // in Children.
        for (auto it = frame->Children.rbegin(); it != frame->Children.rend(); ++it)
            pending.emplace_back(*it, panel);
    }
    for (auto& [frame, panel] : panels_) panel->show();
}

// Places a frame and everything beneath it, parents first: each rectangle is computed from the
// size its parent panel has by then. A frame without a panel is skipped together with its
// sub-frames.
void Tfframes::PlaceFrames(TFrame& frame) {
    std::vector<TFrame*> pending{&frame};
    while (!pending.empty()) {
        TFrame* f = pending.back();
        pending.pop_back();
        TFramePanel* panel = PanelOf(f);
        if (!panel) continue;
        if (QWidget* parent = panel->parentWidget()) {
            // When PlaceFrame gives no rectangle, the panel keeps its present geometry.
            if (const std::optional<Rect> r =
                    PlaceFrame(f->Spec, parent->width(), parent->height()))
                panel->setGeometry(r->left, r->top, r->width(), r->height());
        }
        pending.insert(pending.end(), f->Children.rbegin(), f->Children.rend());
    }
}

// Moves the selection and its colours but does not refill the controls; callers follow it with
// ShowFrameInfo.
void Tfframes::SelectFrame(TFrame& frame) {
    if (&frame == SelectedFrame) return;
    auto colour = [this](TFrame* f, const QColor& c) {
        if (TFramePanel* panel = PanelOf(f)) {
            QPalette p = panel->palette();
            p.setColor(QPalette::Window, c);
            panel->setPalette(p);
            panel->update();
        }
    };
    if (SelectedFrame) colour(SelectedFrame, Silver);
    SelectedFrame = &frame;
    colour(&frame, Qt::black);
}

void Tfframes::ShowTree() {
    // Forgets the old selection, which may point to a frame already deleted. It also keeps
    // SelectFrame from returning early when the root was selected before, which would leave its
    // new panel silver.
    SelectedFrame = nullptr;
    TFrameSet* tree = WorkTree();
    if (!tree || !tree->Root) {
        FreePanels();
        ShowInfo("Problema!");
        return;
    }
    BuildPanels();
    TFramePanel* root = PanelOf(tree->Root);
    root->setGeometry(0, 0, Panel1->width(), Panel1->height());
    root->show();
    // Selected before its details are shown, because ShowFrameInfo writes the page through
    // SelectedFrame.
    SelectFrame(*tree->Root);
    ShowFrameInfo(*tree->Root);
    PlaceFrames(*tree->Root);
}

void Tfframes::ShowPosition(const TFrame& frame) {
    Label4->setText(QString::number(frame.Spec.PositionPercent));
}

// Fills the controls from a frame that must already be SelectedFrame. showing_ is a plain flag,
// not a counter, so it is lowered around UpdatePreview and raised again for the remaining boxes.
void Tfframes::ShowFrameInfo(TFrame& frame) {
    showing_ = true;
    const TFrameSpec& s = frame.Spec;
    // A page outside the list clears the row; UpdatePreview then returns at once and the frame
    // keeps its stored page number.
    if (s.Page >= 0 && s.Page < CBPage->count()) CBPage->setCurrentRow(s.Page);
    else CBPage->setCurrentRow(-1);
    showing_ = false;
    UpdatePreview();
    showing_ = true;
    RScroll->SetItemIndex(s.Scrolling ? 1 : 0);
    SEperc->setValue(s.SizePercent);
    SEmargW->setValue(s.MarginWidth);
    SEmargH->setValue(s.MarginHeight);
    ShowPosition(frame);
    form::SetEditText(Esezione, s.Name.str());
    const bool leaf = frame.Children.empty();
    LabelPad->setText(ToQString(leaf ? "Figlio di" : "Genitore, figlio di"));
    KVPreview1->setVisible(leaf);
    LabelParent->setVisible(!leaf);
    Label9->setText(frame.Parent ? ToQString(frame.Parent->Spec.Name.str()) : QString("-"));
    showing_ = false;
}

void Tfframes::Divide(bool rows) {
    TFrameSet* tree = WorkTree();
    if (!tree) return;
    int count = 1;
    if (const std::optional<int> n = form::ReadSpin(SERigheCol)) count = *n;
    else form::SetSpinValue(SERigheCol, 1);
    const int32_t chosen = FNewLink ? FNewLink->ChosenIndex : 0;
    TFrame* frame = SelectedFrame;
    // DivideFrame returns null on success or the text to show on refusal. After a success the
    // frame must not be null, since its children and panel are used below.
    if (const char* refused = DivideFrame(*tree, frame, rows, count, chosen)) {
        ShowInfo(refused);
        return;
    }
    // The new frames get panels inside the divided one, the rest stay as they are.
    TFramePanel* parent = PanelOf(frame);
    for (TFrame* child : frame->Children) {
        auto* panel = new TFramePanel(*child, *this, parent);
        panel->OnSelect = [this](TFrame& f) { ShowFrameInfo(f); };
        // Registered before PlaceFrames, which looks the panel up through panels_ and would skip a
        // frame not found there.
        panels_[child] = panel;
        panel->show();
        PlaceFrames(*child);
    }
    // Repaints the divided frame, which no longer draws its name and page now that it has
    // children.
    parent->update();
    KVPreview1->setVisible(false);
    LabelParent->setVisible(true);
    LabelPad->setText(ToQString("Genitore, figlio di"));
}

// Asks ResizeFrame for the typed percentage and brings box and panels into line with the outcome.
// Each correction of the box blocks its signals, as setValue would otherwise call this method
// again.
void Tfframes::BriformattaClick() {
    TFrame* frame = SelectedFrame;
    switch (ResizeFrame(frame, SEperc->value())) {
    case ResizeOutcome::Unchanged:
        // The root has no parent to share space with, so its box goes back to 100.
        if (frame && !frame->Parent) {
            const QSignalBlocker quiet(SEperc);
            SEperc->setValue(100);
        }
        break;
    case ResizeOutcome::Alone: {
        const QSignalBlocker quiet(SEperc);
        SEperc->setValue(100);
        break;
    }
    case ResizeOutcome::Resized:
        // Siblings share the parent's space, so changing one size can move the others; all of them
        // are placed again with their sub-frames.
        for (TFrame* sibling : frame->Parent->Children) PlaceFrames(*sibling);
        ShowPosition(*frame);
        break;
    // The box returns to the size the frame still has. The inner block ends before the message
    // opens, so the spin box's signals are not left blocked while that runs.
    case ResizeOutcome::Refused: {
        {
            const QSignalBlocker quiet(SEperc);
            SEperc->setValue(frame->Spec.SizePercent);
        }
        ShowInfo(TryElsewhereMessage);
        break;
    }
    }
}

void Tfframes::ClearTree() {
    // The panels must go first, because CreateDefaultRoot replaces the tree whose frames they
    // refer to.
    FreePanels();
    CreateDefaultRoot(WorkRecord, BasePage);
    ShowTree();
    BThisPageClick();
}

void Tfframes::BCancellaClick() {
    if (AskYesNo("Vuoi davvero cancellare tutti i frame?") == IDYES) ClearTree();
}

void Tfframes::BCancellaFigliClick() {
    TFrame* frame = SelectedFrame;
    TFrameSet* tree = WorkTree();
    // Removing the root's children amounts to starting over, so this case takes the ClearTree
    // path, which also puts BasePage back, and does so without the question BCancellaClick asks.
    if (frame && !frame->Parent) return ClearTree();
    if (!frame || !tree) return ShowInfo("Seleziona ");
    if (!frame->Children.empty()) {
        DeleteSubFrames(*tree, *frame);
        // Panels of the deleted frames would be left with dangling references, so all are rebuilt
        // at once; the selection moves to the root.
        ShowTree();
    } else {
        ShowInfo("La casella selezionata non ha\rfigli da cancellare!");
        frame->Spec.HasSubFrames = 0;
    }
}

void Tfframes::RScrollClick(int index) {
    // Index 1 is the second choice, "S\xEC"; any other index turns scroll bars off.
    if (SelectedFrame) SelectedFrame->Spec.Scrolling = index == 1 ? 1 : 0;
}

void Tfframes::SEmargWChange() {
    // The box runs from 0 to 40, so the value fits the byte it is stored in.
    if (SelectedFrame) SelectedFrame->Spec.MarginWidth = static_cast<uint8_t>(SEmargW->value());
}

void Tfframes::SEmargHChange() {
    if (SelectedFrame) SelectedFrame->Spec.MarginHeight = static_cast<uint8_t>(SEmargH->value());
}

void Tfframes::EsezioneChange() {
    if (!SelectedFrame) return;
    // The stored name is filtered and cut to 19 characters, but the box is not rewritten, which
    // would disturb the cursor during typing.
    SelectedFrame->Spec.Name.assign(FilterNameChars(form::EditText(Esezione)).substr(0, 19));
    if (TFramePanel* panel = PanelOf(SelectedFrame)) panel->update();
}

void Tfframes::CBPageChange() {
    if (SelectedFrame && CBPage->currentRow() >= 0) SelectedFrame->Spec.Page = CBPage->currentRow();
    UpdatePreview();
}

// Applies the list's current row to the selected frame, the preview and the title box. It writes
// as well as displays, so SelectedFrame must be right before it is called. With no row selected
// nothing changes.
void Tfframes::UpdatePreview() {
    const int page = CBPage->currentRow();
    if (page < 0) return;
    if (SelectedFrame) {
        SelectedFrame->Spec.Page = page;
        if (TFramePanel* panel = PanelOf(SelectedFrame)) panel->update();
    }
    KVPreview1->GoToObject(page);
    form::SetEditText(Edit1, ObjectStore.Page(page).Title.str());
}

// Takes over the page the preview has moved to by itself. The list's row stays where it was, so
// the frame's page can differ from the highlighted row.
void Tfframes::KVPreview1Change() {
    const int32_t page = KVPreview1->CurrentIndex();
    if (page < 0 || !SelectedFrame) return;
    SelectedFrame->Spec.Page = page;
    if (TFramePanel* panel = PanelOf(SelectedFrame)) panel->update();
}

void Tfframes::BCercaClick() {
    const QString typed = Edit1->text();
    FindEditWordInList(Edit1, CBPage, 79);
    UpdatePreview();
    // UpdatePreview puts the found page's title in the box; restoring the typed text lets the same
    // search be repeated.
    Edit1->setText(typed);
}

void Tfframes::BCreaNuovoClick() {
    std::string name = form::EditText(Edit1);
    const int32_t page = CreateObject(name, testoHtml);
    if (page < 0) return;
    // The list is refilled before the row is selected, since the new page has no row in it until
    // then.
    KVPreview1->FillObjectList(testoHtml);
    form::SetEditText(Edit1, name);
    // The row's signal is silenced and CBPageChange called once by hand. This also covers a row
    // that was already current, for which Qt sends no signal.
    showing_ = true;
    CBPage->setCurrentRow(page);
    showing_ = false;
    CBPageChange();
}

void Tfframes::BThisPageClick() {
    showing_ = true;
    // If BasePage has no row, for example when it is -1, the current row stays and CBPageChange
    // applies that one.
    if (BasePage >= 0 && BasePage < CBPage->count()) CBPage->setCurrentRow(BasePage);
    showing_ = false;
    CBPageChange();
}

void Tfframes::BcaricaClick() {
    FileDialogRequest request;
    request.title = "Carica file reticolo Multitesto";
    request.filter = TemplateFilter;
    request.fileName = templateName_;
    request.initialDir = DialogInitialDir;
    const std::optional<std::string> path =
        fPrinc ? fPrinc->RunFileDialog(request) : RunDefaultFileDialog(request);
    if (!path) return;
    // The old panels are freed before LoadTemplate puts another tree in WorkRecord; ShowTree then
    // builds the new ones and selects its root.
    FreePanels();
    LoadTemplate(*path, WorkRecord, false, BasePage);
    ShowTree();
}

void Tfframes::BSalvaClick() {
    FileDialogRequest request;
    request.save = true;
    request.title = "Salva reticolo di un Multitesto";
    request.filter = TemplateFilter;
    // Lower case: the open dialog's filter finds only names ending in ".frm" here.
    request.defaultExt = "frm";
    request.fileName = templateName_;
    request.initialDir = DialogInitialDir;
    const std::optional<std::string> path =
        fPrinc ? fPrinc->RunFileDialog(request) : RunDefaultFileDialog(request);
    if (!path) return;
    SaveTemplate(*path, WorkRecord);
    // Offered as the file name the next time either the load or the save dialog opens.
    templateName_ = *path;
}

void Tfframes::BDomandaClick() { ShowContextHelp(FramesHelpPage); }

void Tfframes::BokClick() {
    TFrameSet* tree = WorkTree();
    TMultitextRecord& stored = ObjectStore.Multitext(WorkIndex);
    // A root without children is no frame set, so the record is reset rather than kept. The dialog
    // is still accepted, and WorkIndex at -1 tells Design's caller that no multitext remains.
    if (!tree || !tree->Root || tree->Root->Children.empty()) {
        ShowInfo("La pagina non contiene che un frame: \xE8 stato cancellato.");
        stored = WorkRecord;
        ResetObjectRecord(mappaFrame, stored, WorkIndex);
        WorkIndex = -1;
    } else {
        StoreName();
        WorkRecord.Status = 2;
        // The store now shares the edited tree, so when FormClose resets WorkRecord's pointer the
        // tree itself survives.
        stored = WorkRecord;
    }
    accept();
}

} // namespace tavo
