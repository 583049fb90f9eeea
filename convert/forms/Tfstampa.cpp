// The print and export dialog.
#include "convert/forms/Tfstampa.h"

#include "convert/PrintLayout.h"
#include "convert/forms/PagePreview.h"
#include "convert/forms/PrintJob.h"
#include "convert/forms/PrinterCanvas.h"
#include "convert/forms/PrinterDevice.h"
#include "convert/forms/PrinterSetup.h"
#include "convert/forms/Tfpath.h"
#include "document/CommonServices.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"
#include "platform/ListBoxWords.h"
#include "platform/ProgramStart.h"
#include "platform/Text.h"
#include "platform/core/Paths.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

namespace tavo {

namespace {

constexpr int DesignedWidth = 780;
constexpr int DesignedHeight = 420;
constexpr int PanelLeft = 256;
constexpr int PanelWidth = 224;

QLabel* MakeLabel(QWidget* parent, const char* text, const QRect& at, const char* name = "") {
    auto* label = new QLabel(ToQString(text), parent);
    if (*name) label->setObjectName(name);
    label->setGeometry(at);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, const QRect& at) {
    auto* b = new QPushButton(ToQString(caption), parent);
    b->setObjectName(name);
    b->setGeometry(at);
    return b;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* caption, bool checked,
                     const QRect& at) {
    auto* c = new QCheckBox(ToQString(caption), parent);
    c->setObjectName(name);
    c->setChecked(checked);
    // As wide as its text: a click beside the text does not toggle it.
    c->setGeometry(at.x(), at.y(), std::min(c->sizeHint().width(), at.width()), at.height());
    return c;
}

QSpinBox* MakeSpin(QWidget* parent, const char* name, int low, int high, int value,
                   const QRect& at) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(low, high);
    s->setValue(value);
    s->setGeometry(at);
    return s;
}

QFrame* MakePanel(QWidget* parent, const char* name, const QRect& at) {
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setFrameShape(QFrame::StyledPanel);
    p->setGeometry(at);
    return p;
}

// The help compiler is started as any other program: without a shell, never waited for.
class PlatformLauncher : public ProgramLauncher {
public:
    bool Start(const std::vector<std::string>& arguments) override {
        return StartProgram(arguments.front(), {arguments.begin() + 1, arguments.end()});
    }
};

} // namespace

Tfstampa::Tfstampa(StampaPanel panel, const EditorApplication& editors, QWidget* parent)
    : QDialog(parent), panel_(panel) {
    setObjectName("fstampa");
    setWindowTitle(ToQString(panel == StampaPanel::Print ? "Stampa" : "Esporta"));

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(0, 0, PanelLeft + PanelWidth + 8, DesignedHeight);
    LNomeOgg = new QListWidget(Panel1);
    LNomeOgg->setObjectName("LNomeOgg");
    LNomeOgg->setSelectionMode(QAbstractItemView::MultiSelection);
    LNomeOgg->setGeometry(8, 8, 240, 286);
    Etitolo = new QLineEdit(Panel1);
    Etitolo->setObjectName("Etitolo");
    Etitolo->setMaxLength(254);
    Etitolo->setGeometry(8, 300, 168, 26);
    Etitolo->installEventFilter(this);
    BCerca = MakeButton(Panel1, "BCerca", "Cerca", QRect(180, 300, 68, 26));
    BCerca->setToolTip(ToQString("Cerca pagina con nome simile al testo in casella"));
    BCerca->setAutoDefault(false);
    Btutto = MakeButton(Panel1, "Btutto", "&Tutte", QRect(8, 332, 110, 28));
    Btutto->setAutoDefault(false);
    cSelezEstesa =
        MakeCheck(Panel1, "cSelezEstesa", "Selezione estesa", false, QRect(124, 334, 128, 24));
    CBSelez = MakeCheck(Panel1, "CBSelez", "Naviga=seleziona", true, QRect(8, 364, 128, 24));
    CBAnteprima = MakeCheck(Panel1, "CBAnteprima", "Anteprima", true, QRect(140, 364, 110, 24));
    BChiudi =
        MakeButton(Panel1, "BChiudi", "C&hiudi", QRect(PanelLeft + PanelWidth - 110, 382, 110, 30));
    BChiudi->setAutoDefault(false);

    // The print panel.
    PStampa = MakePanel(Panel1, "PStampa", QRect(PanelLeft, 8, PanelWidth, 300));
    MakeLabel(PStampa, "Scala:", QRect(8, 8, 200, 20));
    MakeLabel(PStampa, "immagini:", QRect(8, 34, 100, 24));
    Escala = MakeSpin(PStampa, "Escala", 2, 10000, 300, QRect(112, 34, 100, 26));
    MakeLabel(PStampa, "testo (%)", QRect(8, 66, 100, 24));
    Escalatxt = MakeSpin(PStampa, "Escalatxt", 40, 1000, 100, QRect(112, 66, 100, 26));
    CBrisparmia =
        MakeCheck(PStampa, "CBrisparmia", "Risparmia carta", true, QRect(8, 104, 208, 24));
    Ctra = MakeCheck(PStampa, "Ctra", "Modo trasparente 1", true, QRect(8, 132, 208, 24));
    BStampa = MakeButton(PStampa, "BStampa", "S&tampa", QRect(8, 258, 208, 32));

    // The export panel.
    Pesporta = MakePanel(Panel1, "Pesporta", QRect(PanelLeft, 8, PanelWidth, 300));
    CBtipo = new QComboBox(Pesporta);
    CBtipo->setObjectName("CBtipo");
    for (const char* type :
         {"RTF, rich text format", "RTF: crea help di Windows con HCP", "ASCII",
          "ASCII con CR-LF solo a fine paragrafo", "HTML (elem. dinamici, frames e mappe esclusi)"})
        CBtipo->addItem(ToQString(type));
    CBtipo->setGeometry(8, 8, 208, 26);
    // The list opens as wide as its longest type.
    CBtipo->view()->setMinimumWidth(CBtipo->view()->sizeHintForColumn(0) + 24);
    COneFile = MakeCheck(Pesporta, "COneFile", "Un solo file", true, QRect(8, 42, 208, 24));
    MakeLabel(Pesporta, "Pagina (larg,alt):", QRect(8, 76, 208, 20));
    Epaperw = MakeSpin(Pesporta, "Epaperw", 2, 10000, 600, QRect(8, 98, 100, 26));
    Epaperh = MakeSpin(Pesporta, "Epaperh", 2, 10000, 850, QRect(116, 98, 100, 26));
    MakeLabel(Pesporta, "Margini (lati, s/s)", QRect(8, 132, 208, 20));
    Emargw = MakeSpin(Pesporta, "Emargw", 2, 10000, 50, QRect(8, 154, 100, 26));
    EMargh = MakeSpin(Pesporta, "EMargh", 2, 10000, 50, QRect(116, 154, 100, 26));
    BEsporta = MakeButton(Pesporta, "BEsporta", "E&sporta", QRect(8, 258, 208, 32));

    PStampa->setVisible(panel == StampaPanel::Print);
    Pesporta->setVisible(panel == StampaPanel::Export);
    (panel == StampaPanel::Print ? BStampa : BEsporta)->setDefault(true);

    // Shown over the panel while the pages are printed or exported.
    Pinterr = MakePanel(this, "Pinterr", QRect(PanelLeft, 316, PanelWidth, 58));
    Gauge1 = new QProgressBar(Pinterr);
    Gauge1->setObjectName("Gauge1");
    Gauge1->setRange(0, 100);
    Gauge1->setGeometry(8, 6, PanelWidth - 16, 16);
    Button3 = MakeButton(Pinterr, "Button3", "&Interrompi", QRect(8, 26, PanelWidth - 16, 26));
    Button3->setAutoDefault(false);
    Pinterr->hide();

    LabelVideo =
        MakeLabel(this, "A video:", QRect(PanelLeft + PanelWidth + 16, 8, 80, 18), "LabelVideo");
    KVPreview1 = new PagePreview(editors, this);
    KVPreview1->move(PanelLeft + PanelWidth + 16, 28);

    for (int32_t p = 0; p < ObjectStore.Count(testoHtml); ++p)
        LNomeOgg->addItem(ToQString(ObjectStore.Page(p).Title.shown()));

    connect(CBtipo, &QComboBox::activated, this, &Tfstampa::CBtipoChange);
    connect(cSelezEstesa, &QCheckBox::clicked, this, &Tfstampa::cSelezEstesaClick);
    // A list's click is also the move of its current entry by the keys.
    connect(LNomeOgg, &QListWidget::currentRowChanged, this, &Tfstampa::LNomeOggClick);
    connect(CBAnteprima, &QCheckBox::clicked, this, &Tfstampa::CBAnteprimaClick);
    connect(BCerca, &QPushButton::clicked, this, &Tfstampa::BCercaClick);
    connect(Btutto, &QPushButton::clicked, this, &Tfstampa::BtuttoClick);
    connect(Button3, &QPushButton::clicked, this, &Tfstampa::Button3Click);
    connect(BStampa, &QPushButton::clicked, this, &Tfstampa::BStampaClick);
    connect(BEsporta, &QPushButton::clicked, this, &Tfstampa::BEsportaClick);
    connect(BChiudi, &QPushButton::clicked, this, &QDialog::reject);

    resize(DesignedWidth, DesignedHeight);
    widthWithPreview_ = DesignedWidth;
}

Tfstampa::~Tfstampa() = default;

void Tfstampa::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void Tfstampa::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}

void Tfstampa::done(int result) {
    FormClose();
    QDialog::done(result);
}

bool Tfstampa::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the search box searches; it never presses the default button.
    if (watched == Etitolo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BCercaClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tfstampa::FormShow() {
    helpExport_ = false;
    CBtipo->setCurrentIndex(std::clamp(ExportType, 0, ExportTypeCount - 1));
    ApplyExportType();
    if (panel_ == StampaPanel::Print && ProgramPrinter())
        Escala->setValue(PrinterImageScale(*ProgramPrinter()));
    FormResize();
    PreviewListedPage(CurrentPage, true);
}

void Tfstampa::FormResize() {
    const QRect preview = KVPreview1->geometry();
    int w = width(), h = height();
    if (CBAnteprima->isChecked()) w = std::max(w, LabelVideo->geometry().right() + 1 + 8);
    else w = preview.left() - 8;
    h = std::max(h, Panel1->mapTo(this, BChiudi->geometry().bottomLeft()).y() + 1 + 8);
    if (w != width() || h != height()) {
        resize(w, h); // comes back here
        return;
    }
    KVPreview1->setVisible(CBAnteprima->isChecked());
    KVPreview1->resize(std::max(w - 8 - preview.left(), 1), std::max(h - 8 - preview.top(), 1));
}

void Tfstampa::FormClose() { ProgramSettings.StampaTras1 = Ctra->isChecked(); }

void Tfstampa::ApplyExportType() {
    const TExportType type = TExportType(CBtipo->currentIndex());
    helpExport_ = type == RtfHelpSource;
    if (helpExport_) {
        COneFile->setChecked(true);
        COneFile->setEnabled(false);
    } else if (type == HtmlPages) {
        COneFile->setChecked(false);
        COneFile->setEnabled(false);
    } else {
        COneFile->setEnabled(true);
    }
}

void Tfstampa::CBtipoChange(int index) {
    ExportType = index;
    ApplyExportType();
}

void Tfstampa::cSelezEstesaClick() {
    LNomeOgg->setSelectionMode(cSelezEstesa->isChecked() ? QAbstractItemView::ExtendedSelection
                                                         : QAbstractItemView::MultiSelection);
}

void Tfstampa::PreviewListedPage(int index, bool select) {
    if (index < 0 || index >= LNomeOgg->count()) return;
    if (select) {
        LNomeOgg->item(index)->setSelected(true);
        LNomeOgg->setCurrentRow(index, QItemSelectionModel::NoUpdate);
        LNomeOgg->scrollToItem(LNomeOgg->item(index));
    }
    if (CBAnteprima->isChecked()) KVPreview1->ShowObject(index);
}

void Tfstampa::LNomeOggClick() { PreviewListedPage(LNomeOgg->currentRow(), false); }

void Tfstampa::CBAnteprimaClick() {
    if (CBAnteprima->isChecked()) {
        resize(std::max(width(), widthWithPreview_), height());
        PreviewListedPage(LNomeOgg->currentRow(), false);
    } else {
        widthWithPreview_ = width();
    }
    FormResize();
}

void Tfstampa::BCercaClick() {
    std::string word = FromQString(Etitolo->text());
    ListBoxWords list(LNomeOgg);
    const int found = FindWordInList(word, 254, list);
    if (found != WordNotFound) PreviewListedPage(found, true);
}

void Tfstampa::BtuttoClick() {
    const int count = LNomeOgg->count();
    int selected = 0;
    for (int i = 0; i < count; ++i) selected += LNomeOgg->item(i)->isSelected() ? 1 : 0;
    QSignalBlocker quiet(LNomeOgg);
    if (count > 0 && selected == count) {
        LNomeOgg->clearSelection();
        Btutto->setText(ToQString("&Tutte"));
    } else if (panel_ == StampaPanel::Print && count > 100) {
        // Never the whole of a long hypertext on paper at once: the next hundred pages,
        // and the focus moves on with them, so the next press gives the hundred after.
        const int focused = std::max(LNomeOgg->currentRow(), 0);
        for (int i = std::max(focused - 99, 0); i <= focused; ++i)
            LNomeOgg->item(i)->setSelected(false);
        const int last = std::min(focused + 100, count - 1);
        for (int i = focused + 1; i <= last; ++i) LNomeOgg->item(i)->setSelected(true);
        LNomeOgg->setCurrentRow(last, QItemSelectionModel::NoUpdate);
        LNomeOgg->scrollToItem(LNomeOgg->item(last));
        Btutto->setText(ToQString("&Prossime 100"));
    } else {
        LNomeOgg->selectAll();
        Btutto->setText(ToQString("&Nessuna"));
    }
}

void Tfstampa::Button3Click() { abort_ = true; }

std::vector<int32_t> Tfstampa::SelectedPages() const {
    std::vector<int32_t> pages;
    for (int i = 0; i < LNomeOgg->count(); ++i)
        if (LNomeOgg->item(i)->isSelected()) pages.push_back(i);
    return pages;
}

void Tfstampa::Progress(int percent) {
    Gauge1->setValue(percent);
    // The gauge is drawn, and "Interrompi" can be pressed, between the pages.
    QApplication::processEvents();
}

bool Tfstampa::AbortRequested() { return abort_; }

void Tfstampa::BStampaClick() {
    const int32_t imageScale = Escala->value();
    ProgramSettings.PrintFontSizeTable =
        PrintFontSizes(ProgramSettings.FontSizeTable, Escalatxt->value());
    const std::vector<int32_t> pages = SelectedPages();
    if (pages.empty()) return; // no page, no job
    PrinterDevice* printer = ProgramPrinter();
    if (!printer) return ShowInfo(PrinterProblemMessage);
    BStampa->setEnabled(false);
    abort_ = false;
    Gauge1->setValue(0);
    Pinterr->show();
    Pinterr->raise();
    printer->SetDocName(ToQString("TAVOStampa:-)" + DocumentPath));
    PrintRequest request;
    request.Pages = pages;
    request.ImageScale = imageScale;
    request.SavePaper = CBrisparmia->isChecked();
    request.DocumentPath = DocumentPath;
    PrintPages(*printer, request, *this);
    Pinterr->hide();
    BStampa->setEnabled(true);
}

bool Tfstampa::ChooseDestination(ExportRequest& request) {
    if (request.OneFile) {
        ExportSaveRequest save;
        save.title = "Nome file esportato:";
        save.filter = IsRtfExport(request.Type) ? "File RTF (*.rtf)|*.rtf"
                                                : "File di formato qualsiasi (*.*)|*.*";
        save.defaultExt = std::string(ExportExtensionTable[request.Type].substr(1));
        save.initialDir = DialogInitialDir;
        const std::optional<std::string> file = RunSaveDialog ? RunSaveDialog(save) : std::nullopt;
        if (!file || file->empty()) return false;
        request.OneFileName = FileNamePart(*file);
        request.Folder = FolderPart(*file);
        if (request.Folder.empty()) request.Folder = "./";
        return !request.OneFileName.empty();
    }
    Tfpath chooser(this);
    chooser.setWindowTitle(ToQString("Destinazione per i files esportati:"));
    if (request.Type == HtmlPages) chooser.resize(chooser.width(), chooser.TallClientHeight());
    if (chooser.exec() != QDialog::Accepted) return false;
    request.Folder = chooser.ChosenFolder;
    return true;
}

void Tfstampa::BEsportaClick() {
    Panel1->setEnabled(false);
    ExportRequest request;
    request.Type = TExportType(CBtipo->currentIndex());
    request.OneFile = COneFile->isChecked();
    request.Paper = {Epaperw->value(), Epaperh->value(), Emargw->value(), EMargh->value()};
    request.Pages = SelectedPages();
    if (!ChooseDestination(request)) {
        Panel1->setEnabled(true);
        return;
    }
    abort_ = false;
    Gauge1->setValue(0);
    Pinterr->show();
    Pinterr->raise();
    bool finished = false;
    try {
        RunExport(request, *this);
        if (request.Type == RtfHelpSource) {
            PlatformLauncher launcher;
            OfferHelpCompiler(HelpProjectPath(request), launcher);
        }
        finished = true;
    } catch (const std::exception&) {
        ShowInfo("Errore in scrittura");
    }
    Pinterr->hide();
    Panel1->setEnabled(true);
    if (finished) accept();
}

void RunPrintExportDialog(StampaPanel panel, int32_t currentPage, const std::string& documentPath,
                          const std::string& dialogInitialDir, ExportSaveDialog saveDialog,
                          const EditorApplication& editors, QWidget* parent) {
    Tfstampa dialog(panel, editors, parent);
    dialog.CurrentPage = currentPage;
    dialog.DocumentPath = documentPath;
    dialog.DialogInitialDir = dialogInitialDir;
    dialog.RunSaveDialog = std::move(saveDialog);
    dialog.exec();
}

} // namespace tavo
