// The object usage search.
#include "app/TFCercaPag.h"

#include "app/DialogControls.h"
#include "app/logic/ObjectUsage.h"
#include "document/ObjectStore.h"
#include "document/view/TKVPreview.h"
#include "platform/Text.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>

namespace tavo {

using namespace form;

namespace {

// Lists the pages that use a chosen object: the left half picks the object, the right half shows
// the results. Choosing a kind refills the object list through KVPreview1, and choosing an object
// drops the earlier results. BCercaClick then hands FindPagesUsing hooks that add pages, move the
// gauge and ask whether to stop. The stop hook also handles window events, so other slots can run
// in the middle of BCercaClick; they end the scan by setting StopRequested. SearchIndex goes in as
// the object to look for and, after OK, holds the page to show.
constexpr int ObjectListTop = 72;
constexpr int ObjectPreviewTop = 260;
constexpr int ObjectPreviewBottom = 476;
// While a search runs, the window answers (and "Interrompi..." is heard) this often.
constexpr int EventsEveryMs = 30;

bool ShownInPreview(uint8_t kind) {
    return kind == testoHtml || kind == immagine || kind == mappaClic;
}

} // namespace

TFCercaPag::TFCercaPag(const EditorApplication& editors, QWidget* parent) : QDialog(parent) {
    setObjectName("FCercaPag");
    setWindowTitle(ToQString(UsageSearchCaption));
    setFixedSize(760, 520);

    LTipoOgg = new QComboBox(this);
    LTipoOgg->setObjectName("LTipoOgg");
    LTipoOgg->setGeometry(8, 8, 360, 26);
    // LTipoOggChange takes the row number as the kind, so these items must stand in the order of
    // the kind values.
    for (const char* item : UsageSearchKinds) LTipoOgg->addItem(ToQString(item));
    Etitolo = NewEdit(this, "Etitolo", "", {8, 40, 270, 26}, 254);
    BCercaOgg = NewButton(this, "BCercaOgg", "Cerca", {282, 40, 86, 26});
    BCercaOgg->setToolTip(ToQString("Cerca oggetto con nome simile al testo in casella"));
    LNomeOgg = new QListWidget(this);
    LNomeOgg->setObjectName("LNomeOgg");
    LNomeOgg->setGeometry(8, ObjectListTop, 360, ObjectPreviewTop - 8 - ObjectListTop);
    LNomeOgg->setFlow(QListView::TopToBottom);
    KVPreview1 = new TKVPreview(editors, this);
    KVPreview1->setGeometry(8, ObjectPreviewTop, 360, ObjectPreviewBottom - ObjectPreviewTop);
    BPrecedente = NewButton(this, "BPrecedente", "<", {8, 484, 32, 28});
    BPrecedente->setToolTip(ToQString("Pagina precedente"));
    KVPreview1->SetBackButton(BPrecedente);
    // ShowSearchKind has the preview fill this list and then reads its count, so the list must be
    // handed over before the window is shown.
    KVPreview1->SetListaOggetti(LNomeOgg);

    BCerca = NewButton(this, "BCerca", "Inizia ricerca", {380, 8, 140, 26});
    PRicerca = new QFrame(this);
    PRicerca->setObjectName("PRicerca");
    PRicerca->setGeometry(528, 8, 224, 26);
    Gauge1 = new QProgressBar(PRicerca);
    Gauge1->setObjectName("Gauge1");
    Gauge1->setGeometry(0, 0, 128, 26);
    Gauge1->setRange(0, 100);
    BInterrompi = NewButton(PRicerca, "BInterrompi", "Interrompi...", {132, 0, 92, 26});
    PRicerca->hide();
    NewLabel(this, "Pagine trovate:", {380, 40, 372, 20});
    ListaPag = new QListWidget(this);
    ListaPag->setObjectName("ListaPag");
    ListaPag->setGeometry(380, 60, 372, 140);
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(380, 208, 372, 268);
    auto* none = NewLabel(Panel1, NoPageFoundText, {0, 0, 372, 268});
    none->setAlignment(Qt::AlignCenter);
    // Has the same rectangle as Panel1 and, being made later, lies above it: hiding this preview
    // uncovers the label that says no page was found.
    KVPreview2 = new TKVPreview(editors, this);
    KVPreview2->setObjectName("KVPreview2");
    KVPreview2->setGeometry(Panel1->geometry());
    KVPreview2->hide();

    Beditor = NewButton(this, "Beditor", "Editor", {380, 484, 96, 28});
    Beditor->setToolTip(ToQString("Mostra nell'editor la pagina trovata"));
    BEditPP = NewButton(this, "BEditPP", "Pagina scelta", {484, 484, 110, 28});
    BEditPP->setToolTip(ToQString("Mostra nell'editor la pagina scelta a sinistra"));
    BChiudi = NewButton(this, "BChiudi", "Chiudi", {672, 484, 80, 28});

    // `activated` comes only from the user's choice, so the setCurrentIndex in ShowSearchKind does
    // not lead back into LTipoOggChange.
    connect(LTipoOgg, &QComboBox::activated, this, &TFCercaPag::LTipoOggChange);
    connect(LNomeOgg, &QListWidget::itemClicked, this, [this] { RefreshChosenObject(true); });
    connect(BCercaOgg, &QPushButton::clicked, this, &TFCercaPag::BCercaOggClick);
    connect(Etitolo, &QLineEdit::returnPressed, this, &TFCercaPag::BCercaOggClick);
    connect(BCerca, &QPushButton::clicked, this, &TFCercaPag::BCercaClick);
    connect(BInterrompi, &QPushButton::clicked, this, &TFCercaPag::BInterrompiClick);
    connect(ListaPag, &QListWidget::itemClicked, this, &TFCercaPag::ListaPagClick);
    connect(Beditor, &QPushButton::clicked, this, &TFCercaPag::BeditorClick);
    connect(BEditPP, &QPushButton::clicked, this, &TFCercaPag::BEditPPClick);
    connect(BChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

void TFCercaPag::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show, such as a restore after minimising, must not reload the list, as that
    // would throw away the pages found.
    if (!event->spontaneous()) ShowSearchKind();
}

void TFCercaPag::done(int result) {
    // A search under way ends with the window.
    StopRequested = true;
    QDialog::done(result);
}

void TFCercaPag::LTipoOggChange() {
    StopRequested = true;
    // With no current row the index is -1, which is raised to 0 before the cast; otherwise it
    // would become 255.
    SearchKind = static_cast<uint8_t>(std::max(LTipoOgg->currentIndex(), 0));
    // The old index belongs to the list of another kind, so the new one starts at its first
    // object.
    SearchIndex = 0;
    ShowSearchKind();
}

void TFCercaPag::ShowSearchKind() {
    if (!ObjectStore.HasArrays()) return;
    LTipoOgg->setCurrentIndex(SearchKind);
    const bool shown = ShownInPreview(SearchKind);
    // Pages, pictures and maps have short names and a preview: two columns above it.
    LNomeOgg->setWrapping(shown);
    // With the preview the list is 260 - 8 - 72 = 180 pixels high; without it, it runs down to 476
    // and is 404 high.
    LNomeOgg->setGeometry(8, ObjectListTop, 360,
                          (shown ? ObjectPreviewTop - 8 : ObjectPreviewBottom) - ObjectListTop);
    // Cells half as wide as the viewport give the two columns; the empty size in the other branch
    // turns the grid off again.
    if (shown) LNomeOgg->setGridSize(QSize(LNomeOgg->viewport()->width() / 2, 18));
    else LNomeOgg->setGridSize(QSize());
    KVPreview1->setVisible(shown);
    KVPreview1->ClearPreviewEditor();
    KVPreview1->SetOggetto(SearchKind);
    KVPreview1->FillObjectList(SearchKind);
    KVPreview1->GoToObject(SearchIndex);
    // The range can be tested only after the list is filled; an index outside it selects nothing
    // here.
    if (SearchIndex >= 0 && SearchIndex < LNomeOgg->count()) LNomeOgg->setCurrentRow(SearchIndex);
    BEditPP->setVisible(SearchKind == testoHtml);
    RefreshChosenObject(true);
}

// The results belong to the object chosen before, so they are cleared and a running scan is told
// to stop. With no row selected, the name box and the object preview stay as they are.
// `pushHistory` makes a difference for pages only.
void TFCercaPag::RefreshChosenObject(bool pushHistory) {
    StopRequested = true;
    KVPreview2->hide();
    ListaPag->clear();
    FoundPages.clear();
    const int selected = SelectedRow(LNomeOgg);
    if (selected < 0) return;
    if (SearchKind == testoHtml) {
        if (pushHistory) KVPreview1->GoToObject(selected);
        else KVPreview1->ShowObject(selected);
    } else {
        KVPreview1->ClearPreviewEditor();
        KVPreview1->ShowObject(selected);
    }
    Etitolo->setText(LNomeOgg->item(selected)->text());
}

// Returns only when the scan has ended or been stopped. `searching_` keeps a second scan from
// starting inside the first while events are handled.
void TFCercaPag::BCercaClick() {
    const int selected = SelectedRow(LNomeOgg);
    if (selected < 0 || searching_) return;
    SearchIndex = selected;
    Gauge1->setValue(0);
    PRicerca->show();
    // Choosing the object left this flag true; unless it is cleared, the first poll would end the
    // scan.
    StopRequested = false;
    FoundPages.clear();
    ListaPag->clear();
    KVPreview2->hide();
    searching_ = true;
    BCerca->setEnabled(false);
    // Handling events may delete the window. The pointer then turns null, and the hooks and the
    // code after the scan leave the members alone.
    QPointer<TFCercaPag> alive(this);
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    UsageScanHooks hooks;
    hooks.stopRequested = [&] {
        // With polls at 10, 20 and 30 ms only the third handles events, so frequent polls cost the
        // scan little.
        if (sinceEvents.elapsed() >= EventsEveryMs) {
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
        // `alive` is tested first because StopRequested is a member and cannot be read once the
        // window is gone.
        return !alive || StopRequested;
    };
    hooks.progress = [&](int percent) {
        if (!alive) return;
        Gauge1->setValue(percent);
        Gauge1->repaint();
    };
    hooks.found = [&](int32_t page) {
        if (!alive) return;
        FoundPages.push_back(page);
        ListaPag->addItem(ToQString(ObjectListName(testoHtml, page)));
        // The first page is previewed at once, while the scan goes on; later ones only join the
        // list.
        if (FoundPages.size() == 1) {
            KVPreview2->show();
            KVPreview2->GoToObject(page);
        }
    };
    FindPagesUsing(SearchKind, SearchIndex, hooks);
    if (!alive) return;
    searching_ = false;
    BCerca->setEnabled(true);
    // After "Interrompi..." the pages found so far stay and the first is selected. If another
    // object was chosen meanwhile, the list is empty and this is skipped.
    if (!FoundPages.empty()) {
        ListaPag->setCurrentRow(0);
        KVPreview2->GoToObject(FoundPages[0]);
    }
    PRicerca->hide();
}

void TFCercaPag::BInterrompiClick() { StopRequested = true; }

void TFCercaPag::ListaPagClick() {
    const int row = SelectedRow(ListaPag);
    // Rows of ListaPag and entries of FoundPages run in parallel: row 2 is FoundPages[2].
    if (row < 0 || row >= static_cast<int>(FoundPages.size())) return;
    KVPreview2->show();
    KVPreview2->GoToObject(FoundPages[row]);
}

void TFCercaPag::BeditorClick() {
    const int row = SelectedRow(ListaPag);
    if (row < 0 || row >= static_cast<int>(FoundPages.size())) return;
    SearchIndex = FoundPages[row];
    // Goes through `done`, which also stops a scan still under way.
    accept();
}

// The button is visible only for the page kind, so the row on the left is itself a page index.
void TFCercaPag::BEditPPClick() {
    const int selected = SelectedRow(LNomeOgg);
    if (selected < 0) return;
    SearchIndex = selected;
    accept();
}

void TFCercaPag::BCercaOggClick() {
    FindEditWordInList(Etitolo, LNomeOgg, 254);
    // A row selected by code sends no itemClicked, so the refresh has to be called here.
    RefreshChosenObject(true);
}

} // namespace tavo
