// The keyword manager.
#include "app/TfKeyy.h"

#include "app/DialogControls.h"
#include "app/logic/KeywordAssignments.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/view/TKVPreview.h"
#include "platform/ContextHelp.h"
#include "platform/ListBoxWords.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

namespace tavo {

using namespace form;

// Runs the keyword window on two lists that stand for the document's tables: a row in LGlobKey is
// used as the index of a keyword, and a row in CBPage as the index of a page. Button handlers
// change the document through the KeywordAssignments functions, then bring the lists into line
// with it. A page reached through CBPage, the search box or the preview ends in ShowPageKeywords,
// which sets the KeywordPage that the page buttons act on. FormResize does the layout, and its
// result also gives BsizeClick the height to return to after a collapse.
LazyForm<TfKeyy> fKeyy;

namespace {

constexpr int HelpPage = 14;
// Both the top of PanelFree and the whole height of the collapsed window.
constexpr int SizeBarHeight = 14;
// The top of the preview in the form's free panel.
constexpr int PreviewTop = 190;
// Counted in chars of the std::string, and applied when a keyword is created or renamed, not while
// it is typed.
constexpr size_t TypedKeywordLength = 80;

} // namespace

TfKeyy::TfKeyy(const EditorApplication& editors, QWidget* parent) : QDialog(parent) {
    setObjectName("fKeyy");
    setWindowTitle(ToQString(KeywordManagerCaption));
    setModal(false);

    Bsize = new QToolButton(this);
    Bsize->setObjectName("Bsize");
    Bsize->setArrowType(Qt::UpArrow);
    Bsize->setAutoRaise(true);
    Bsize->setToolTip(ToQString("Riduci o ingrandisci la finestra"));
    // Everything except Bsize lives in this panel, so hiding it alone empties the window down to
    // the size bar.
    PanelFree = new QWidget(this);
    PanelFree->setObjectName("PanelFree");

    // The x of this label, 8, also serves as the margin that FormResize and BsizeClick read back.
    Label3 = NewLabel(PanelFree, "Parole chiave dell'ipertesto:", {8, 6, 190, 18}, "Label3");
    LGlobKey = NewList(PanelFree, "LGlobKey", {8, 26, 190, 200});
    PanelBTN = new QWidget(PanelFree);
    PanelBTN->setObjectName("PanelBTN");
    PanelBTN->resize(190, 88);
    Etitolo = NewEdit(PanelBTN, "Etitolo", "Parola chiave", {0, 0, 190, 24}, 127);
    BCreaNuova = NewButton(PanelBTN, "BCreaNuova", "Aggiungi", {0, 30, 92, 26});
    BCerca = NewButton(PanelBTN, "BCerca", "Cerca", {98, 30, 92, 26});
    BReplGlobKey = NewButton(PanelBTN, "BReplGlobKey", "Rinomina", {0, 60, 150, 26});
    SpeedButton1 = NewButton(PanelBTN, "SpeedButton1", "!", {156, 60, 34, 26});
    BCreaNuova->setToolTip(ToQString("Aggiungi la parola chiave scritta nella casella"));
    BReplGlobKey->setToolTip(ToQString("Cambia il testo della parola chiave selezionata"));
    SpeedButton1->setToolTip(ToQString("Rimetti nella casella il nome prima dell'ultima modifica"));

    NewLabel(PanelFree, "Pagina:", {206, 6, 200, 18});
    Edit1 = NewEdit(PanelFree, "Edit1", "", {206, 26, 118, 24}, 254);
    BCercaPag = NewButton(PanelFree, "BCercaPag", "Cerca", {328, 26, 46, 24});
    BPrecedente = NewButton(PanelFree, "BPrecedente", "<", {378, 26, 28, 24});
    BPrecedente->setToolTip(ToQString("Pagina precedente"));
    CBPage = NewList(PanelFree, "CBPage", {206, 54, 200, 128});

    NewLabel(PanelFree, "Parole chiave della pagina:", {414, 6, 176, 18});
    LPageKey = NewList(PanelFree, "LPageKey", {414, 26, 170, 156});
    BInsPageKey = NewButton(PanelFree, "BInsPageKey", "Aggiungi", {590, 26, 92, 26});
    BReplPageKey = NewButton(PanelFree, "BReplPageKey", "Cambia", {590, 56, 92, 26});
    BCancLocKey = NewButton(PanelFree, "BCancLocKey", "Elimina", {590, 86, 92, 26});
    BInsPageKey->setToolTip(ToQString("Assegna alla pagina la parola chiave selezionata"));
    BReplPageKey->setToolTip(ToQString("Sostituisci con la parola chiave selezionata"));
    BCancLocKey->setToolTip(ToQString("Togli la parola chiave dalla pagina"));
    CBAnteprima = NewCheckBox(PanelFree, "CBAnteprima", "Anteprima", {590, 120});
    CBAnteprima->setChecked(true);
    BDomanda = NewButton(PanelFree, "BDomanda", "?", {590, 150, 34, 26});
    BChiudi = NewButton(PanelFree, "BChiudi", "Chiudi", {628, 150, 54, 26});

    KVPreview1 = new TKVPreview(editors, PanelFree);
    KVPreview1->setGeometry(206, PreviewTop, 476, 300);
    KVPreview1->SetBackButton(BPrecedente);
    // The preview fills and moves CBPage itself, so CBPageChange has to tell those changes from
    // the user's.
    KVPreview1->SetListaOggetti(CBPage);
    connect(KVPreview1, &TKVPreview::OnChange, this, &TfKeyy::KVPreview1Change);

    connect(BInsPageKey, &QPushButton::clicked, this, &TfKeyy::BInsPageKeyClick);
    connect(BReplPageKey, &QPushButton::clicked, this, &TfKeyy::BReplPageKeyClick);
    connect(BCancLocKey, &QPushButton::clicked, this, &TfKeyy::BCancLocKeyClick);
    connect(BCreaNuova, &QPushButton::clicked, this, &TfKeyy::BCreaNuovaClick);
    connect(BReplGlobKey, &QPushButton::clicked, this, &TfKeyy::BReplGlobKeyClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfKeyy::SpeedButton1Click);
    connect(LGlobKey, &QListWidget::itemClicked, this, &TfKeyy::LGlobKeyClick);
    connect(LPageKey, &QListWidget::itemClicked, this, &TfKeyy::LPageKeyClick);
    connect(LPageKey, &QListWidget::itemDoubleClicked, this, &TfKeyy::LPageKeyDblClick);
    connect(BCerca, &QPushButton::clicked, this, &TfKeyy::BCercaClick);
    connect(Etitolo, &QLineEdit::returnPressed, this, &TfKeyy::BCercaClick);
    connect(BCercaPag, &QPushButton::clicked, this, &TfKeyy::BCercaPagClick);
    connect(Edit1, &QLineEdit::returnPressed, this, &TfKeyy::BCercaPagClick);
    connect(CBPage, &QListWidget::currentRowChanged, this, &TfKeyy::CBPageChange);
    // FormResize reads the check box, so toggling the preview is just a new layout.
    connect(CBAnteprima, &QCheckBox::clicked, this, &TfKeyy::FormResize);
    connect(Bsize, &QToolButton::clicked, this, &TfKeyy::BsizeClick);
    connect(BDomanda, &QPushButton::clicked, this, &TfKeyy::BDomandaClick);
    connect(BChiudi, &QPushButton::clicked, this, &TfKeyy::close);

    // The width reaches past BChiudi: 628 + 54 gives 682, plus 8 and 1 is 691. The height is 14 +
    // 26 + 88 + 8 + 100 = 236, which leaves LGlobKey some room above the buttons.
    setMinimumSize(BChiudi->geometry().right() + 1 + 8 + 1,
                   SizeBarHeight + LGlobKey->y() + PanelBTN->height() + 8 + 100);
    resize(700, 560);
}

void TfKeyy::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimized window is restored; the
    // lists and the selection then stay as they are.
    if (event->spontaneous()) return;
    // Disabled first because the refresh only turns on the buttons it finds a keyword for.
    for (QPushButton* b : {BInsPageKey, BReplPageKey, BReplGlobKey, BCancLocKey})
        b->setEnabled(false);
    RefreshKeywordManager();
    if (Collapsed) BsizeClick();
}

void TfKeyy::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    ReleaseWindowHandle(this);
}

void TfKeyy::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}

// The order counts: FillObjectList gives CBPage its rows, and ShowPageKeywords then reads the
// current row to learn the page. Without the document's arrays nothing is touched.
void TfKeyy::RefreshKeywordManager() {
    if (!ObjectStore.HasArrays()) return;
    FillGlobalKeywords();
    KVPreview1->GoToObject(KeywordStartPage);
    KVPreview1->SetOggetto(testoHtml);
    KVPreview1->FillObjectList(testoHtml);
    ShowPageKeywords();
}

// Names are added in the order GlobalKeywords gives them, since the row is later passed on as the
// keyword's index. An empty list returns early and enables no button.
void TfKeyy::FillGlobalKeywords() {
    LGlobKey->clear();
    for (const std::string& k : GlobalKeywords()) LGlobKey->addItem(ToQString(k));
    if (LGlobKey->count() == 0) return;
    LGlobKey->setCurrentRow(0);
    BInsPageKey->setEnabled(true);
    BReplGlobKey->setEnabled(true);
}

// With no row chosen, or a row whose page does not exist, KeywordPage and its list keep their
// former values.
void TfKeyy::ShowPageKeywords() {
    const int page = CBPage->currentRow();
    if (page < 0 || !ObjectStore.Has(testoHtml, page)) return;
    KeywordPage = page;
    SetEditText(Edit1, ObjectListName(testoHtml, page));
    FillPageKeywords();
}

void TfKeyy::FillPageKeywords() {
    LPageKey->clear();
    for (const std::string& k : PageKeywords(KeywordPage)) LPageKey->addItem(ToQString(k));
    if (LPageKey->count() > 0) LPageKey->setCurrentRow(0);
    EnablePageButtons();
}

void TfKeyy::EnablePageButtons() {
    const bool any = SelectedRow(LPageKey) >= 0;
    BCancLocKey->setEnabled(any);
    BReplPageKey->setEnabled(any);
}

int32_t TfKeyy::SelectedGlobal() const { return SelectedRow(LGlobKey); }

void TfKeyy::SelectGlobal(int32_t index) {
    LGlobKey->setCurrentRow(index);
    if (index < 0) LGlobKey->clearSelection();
}

// The count taken before the insertion is the row of the new last keyword: with 3 keywords in rows
// 0 to 2, the new one is selected in row 3. The refill selects row 0, so the final selection must
// follow it. A refused insertion leaves the list alone.
void TfKeyy::BInsPageKeyClick() {
    const int32_t global = SelectedGlobal();
    if (global < 0 || KeywordPage < 0) return;
    const int n = PageKeywordCount(KeywordPage);
    if (!AddPageKeyword(KeywordPage, global)) return;
    FillPageKeywords();
    LPageKey->setCurrentRow(n);
}

void TfKeyy::BReplPageKeyClick() {
    const int p = SelectedRow(LPageKey);
    const int32_t global = SelectedGlobal();
    if (p < 0 || global < 0) return;
    // The row in LPageKey is the keyword's position within the page, so only that item's text
    // needs changing, without a refill.
    ReplacePageKeyword(KeywordPage, p, global);
    LPageKey->item(p)->setText(LGlobKey->item(global)->text());
    LPageKey->setCurrentRow(p);
}

void TfKeyy::BCancLocKeyClick() {
    const int p = SelectedRow(LPageKey);
    if (p < 0) return;
    RemovePageKeyword(KeywordPage, p);
    // takeItem hands the item over to the caller, which must delete it.
    delete LPageKey->takeItem(p);
    // The row above becomes current: removing row 2 selects row 1. Removing row 0 selects nothing,
    // even if others remain, and EnablePageButtons then turns off both buttons until a row is
    // chosen.
    LPageKey->setCurrentRow(p - 1);
    if (p - 1 < 0) LPageKey->clearSelection();
    EnablePageButtons();
}

void TfKeyy::BCreaNuovaClick() {
    std::string text = EditText(Etitolo);
    if (text.size() > TypedKeywordLength) text.resize(TypedKeywordLength);
    const KeywordEdit made = CreateKeyword(text);
    // A keyword that already exists is selected rather than added twice; a negative index means
    // none was made.
    if (made.present) {
        SelectGlobal(made.index);
        return;
    }
    if (made.index < 0) return;
    LGlobKey->addItem(ToQString(ObjectListName(keyword, made.index)));
    const int position = LGlobKey->count() - 1;
    // Row and keyword index must agree, because the other handlers use one as the other. When they
    // differ the user is told, and the new row is still selected.
    if (position != made.index) ShowInfo(KeywordListOutOfStepMessage);
    SelectGlobal(position);
    BInsPageKey->setEnabled(true);
    BReplGlobKey->setEnabled(true);
}

void TfKeyy::BReplGlobKeyClick() {
    std::string text = EditText(Etitolo);
    if (text.size() > TypedKeywordLength) text.resize(TypedKeywordLength);
    const int32_t selected = SelectedGlobal();
    // LastRenamedKeyword is handed over here and is the text SpeedButton1Click offers again.
    const KeywordEdit renamed = RenameKeyword(selected, text, LastRenamedKeyword);
    if (renamed.present) {
        SelectGlobal(renamed.index);
        return;
    }
    if (renamed.index >= 0) {
        LGlobKey->item(renamed.index)->setText(ToQString(ObjectListName(keyword, renamed.index)));
        SelectGlobal(renamed.index);
    }
    // The page's list shows keyword texts, so it may hold the old name. The refill also moves its
    // selection to the first row.
    FillPageKeywords();
}

// Only fills the box; the keyword itself changes when BReplGlobKey is pressed.
void TfKeyy::SpeedButton1Click() { SetEditText(Etitolo, LastRenamedKeyword); }

void TfKeyy::LGlobKeyClick() {
    const int32_t selected = SelectedGlobal();
    if (selected < 0) return;
    BInsPageKey->setEnabled(true);
    BReplGlobKey->setEnabled(true);
    Etitolo->setText(LGlobKey->item(selected)->text());
}

void TfKeyy::LPageKeyClick() {
    if (SelectedRow(LPageKey) < 0) return;
    BCancLocKey->setEnabled(true);
    BReplPageKey->setEnabled(true);
}

// The page's list holds texts only, so the keyword is looked up by name. Selecting it by code
// emits no itemClicked, and Etitolo keeps its text.
void TfKeyy::LPageKeyDblClick() {
    QListWidgetItem* item = LPageKey->currentItem();
    if (!item) return;
    SelectGlobal(FindKeyword(FromQString(item->text())));
}

void TfKeyy::BCercaClick() { FindEditWordInList(Etitolo, LGlobKey, 127); }

void TfKeyy::BCercaPagClick() {
    // The page found is shown by the list's own change.
    FindEditWordInList(Edit1, CBPage, 254);
    // Needed when the page found is already current: no row change is signalled then, and Edit1
    // would keep the typed text instead of the page's name.
    ShowPageKeywords();
}

void TfKeyy::CBPageChange() {
    // The preview filling or moving the list is no choice of the user's.
    if (KVPreview1->UpdatingList()) return;
    const int page = CBPage->currentRow();
    if (page < 0) return;
    // Skipped when the preview already shows this page, so it is not loaded again.
    if (page != KVPreview1->CurrentIndex()) KVPreview1->GoToObject(page);
    ShowPageKeywords();
}

void TfKeyy::KVPreview1Change() { ShowPageKeywords(); }

void TfKeyy::BsizeClick() {
    if (!Collapsed) {
        // Set before the resize, because the resize event runs FormResize, which must stop early
        // to leave the preview's geometry intact.
        Collapsed = true;
        PanelFree->hide();
        Bsize->setArrowType(Qt::DownArrow);
        // Lowered first, since Qt would otherwise hold the window at its full minimum height.
        setMinimumHeight(SizeBarHeight);
        resize(width(), SizeBarHeight);
    } else {
        // The preview kept its place while the form was collapsed: its bottom is the
        // height to come back to.
        const int expanded = SizeBarHeight + KVPreview1->geometry().bottom() + 1 + Label3->x();
        Collapsed = false;
        PanelFree->show();
        Bsize->setArrowType(Qt::UpArrow);
        resize(width(), expanded);
        setMinimumHeight(SizeBarHeight + LGlobKey->y() + PanelBTN->height() + 8 + 100);
    }
    FormResize();
}

// For a 700 by 560 window the panel is 546 high, PanelBTN goes to y 450, LGlobKey gets 416 and the
// preview 348. The max with 0 keeps a small window from giving negative sizes.
void TfKeyy::FormResize() {
    const int m = Label3->x();
    Bsize->setGeometry(0, 0, width(), SizeBarHeight);
    if (Collapsed) return;
    PanelFree->setGeometry(0, SizeBarHeight, width(), height() - SizeBarHeight);
    const int h = PanelFree->height();
    PanelBTN->move(m, h - m - PanelBTN->height());
    LGlobKey->setGeometry(LGlobKey->x(), LGlobKey->y(), LGlobKey->width(),
                          std::max(0, PanelBTN->y() - m - LGlobKey->y()));
    const bool preview = CBAnteprima->isChecked();
    KVPreview1->setVisible(preview);
    // Without the preview, both page lists reach down to the bottom of PanelBTN, 538 in that
    // example; with it they stop at 190 - 8 = 182, which makes CBPage 128 high.
    int listsBottom = PanelBTN->geometry().bottom() + 1;
    if (preview) {
        KVPreview1->setGeometry(KVPreview1->x(), PreviewTop,
                                std::max(0, width() - m - KVPreview1->x()),
                                std::max(0, h - m - PreviewTop));
        listsBottom = PreviewTop - m;
    }
    CBPage->resize(CBPage->width(), std::max(0, listsBottom - CBPage->y()));
    LPageKey->resize(LPageKey->width(), std::max(0, listsBottom - LPageKey->y()));
}

void TfKeyy::BDomandaClick() { ShowContextHelp(HelpPage); }

} // namespace tavo
