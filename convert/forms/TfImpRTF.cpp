// The RTF import dialog.
#include "convert/forms/TfImpRTF.h"

#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"
#include "platform/ContextHelp.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QToolButton>

namespace tavo {

namespace {

// Asks for the options of an RTF import, runs it, and reports on it in the same window. The
// options panel and the report panel share one area, and showing the dialog brings the options
// back. The first OK copies the controls into the import's options and starts it; the import then
// calls back into the dialog with pages, keywords and progress. The second OK shows the imported
// page and closes. The started_ flag divides the two phases and blocks cancelling once the import
// has begun.
constexpr int HelpPage = 15;

// An object name is set just for labels that are given one; the rest stay anonymous captions.
QLabel* NewLabel(QWidget* parent, const char* text, QRect at, const char* name = nullptr) {
    auto* label = new QLabel(ToQString(text), parent);
    if (name) label->setObjectName(name);
    label->setGeometry(at);
    return label;
}

// The check boxes share one column and width, so a caller chooses just the height at which the box
// stands.
QCheckBox* NewCheck(QWidget* parent, const char* name, const char* text, int y, bool ticked,
                    const char* hint = nullptr) {
    auto* box = new QCheckBox(ToQString(text), parent);
    box->setObjectName(name);
    box->setGeometry(232, y, 352, 22);
    box->setChecked(ticked);
    if (hint) box->setToolTip(ToQString(hint));
    return box;
}

QPushButton* NewButton(QWidget* parent, const char* name, const char* text, QRect at) {
    auto* button = new QPushButton(ToQString(text), parent);
    button->setObjectName(name);
    button->setGeometry(at);
    return button;
}

} // namespace

// Builds both phases at once with fixed positions; what depends on Mode or on the settings waits
// for FormShow, since Mode is assigned after construction.
TfImpRTF::TfImpRTF(RtfImportHost* host, QWidget* parent) : QDialog(parent), host_(host) {
    setObjectName("fImpRTF");
    setFixedSize(593, 370);

    // The options.
    PPars = new QWidget(this);
    PPars->setObjectName("PPars");
    PPars->setGeometry(0, 0, 593, 322);
    NewLabel(PPars, "Font a passo fisso:", {8, 8, 216, 20});
    LNomiFontFissi = new QListWidget(PPars);
    LNomiFontFissi->setObjectName("LNomiFontFissi");
    LNomiFontFissi->setGeometry(8, 28, 216, 130);
    LNomiFontFissi->setToolTip(ToQString("Usa il pulsante per aggiungere font"));
    // The list starts from the default names, and FormShow does not refill it: names added stay
    // for the dialog's life.
    for (const char* name : DefaultFixedFontNames) LNomiFontFissi->addItem(ToQString(name));
    Etitolo = new QLineEdit(ToQString("Nuovo font"), PPars);
    Etitolo->setObjectName("Etitolo");
    Etitolo->setMaxLength(79);
    Etitolo->setGeometry(8, 164, 216, 24);
    BCreaNuovo = NewButton(PPars, "BCreaNuovo", "Aggiungi &nuovo", {8, 192, 216, 28});

    NewLabel(PPars, "Traduzione dimensioni (in 1/2pt.):", {232, 8, 352, 20});
    for (int i = 0; i < 6; ++i) {
        // Two rows of three: i = 4 falls in column 1, row 1, at x = 232 + 118 = 350 and y = 30 +
        // 30 = 60, with its spin box 46 further right.
        const QRect at(232 + (i % 3) * 118, 30 + (i / 3) * 30, 112, 24);
        NewLabel(PPars, "", {at.x(), at.y(), 44, 24})
            ->setText(ToQString("Dim. " + std::to_string(i + 1)));
        SizeEdits[i] = new QSpinBox(PPars);
        SizeEdits[i]->setObjectName(ToQString("Edit" + std::to_string(i + 1)));
        // The range also bounds what FormShow puts in: a setting below 6 shows as 6 and one above
        // 50 as 50, and starting the import writes that value back.
        SizeEdits[i]->setRange(6, 50);
        SizeEdits[i]->setGeometry(at.x() + 46, at.y(), 62, 24);
    }
    CheckBox2 = NewCheck(PPars, "CheckBox2", "Trascura le immagini", 96, true);
    CheckBox2->setEnabled(false);
    CBRimpi = NewCheck(PPars, "CBRimpi", "Rimpicciolisci font Fissi rispetto agli altri", 120, true,
                       "I font fissi solitamente sembrano troppo grandi");
    const char* const reworkHint =
        "Utile se si \xE8 elaborato un RTF anzich\xE9 il formato nativo del wordprocessor";
    CBnofinepar = NewCheck(PPars, "CBnofinepar", "Ignora i fine paragrafo", 144, false, reworkHint);
    CBnocolor = NewCheck(PPars, "CBnocolor", "Ignora i colori del testo", 168, true, reworkHint);
    CBNoFontDim = NewCheck(PPars, "CBNoFontDim", "Ignora comandi di dimensione font", 192, true);

    // Both notes take this one rectangle; FormShow leaves a single one visible according to the
    // mode.
    const QRect note(8, 236, 577, 80);
    Label9 = NewLabel(PPars,
                      "Se desiderate importare sorgenti HELP di windows che si dividono in pi\xF9 "
                      "file \xE8 sufficiente importarli uno dopo l'altro: se non ci sono errori "
                      "(rilevabili con l'help compiler HCP) i files saranno linkati "
                      "automaticamente da TAVO.",
                      note, "Label9");
    Label10 = NewLabel(PPars,
                       "E' consigliabile non rielaborare mai un file RTF con il vostro "
                       "wordprocessor.  E' meglio salvare ogni fase intermedia del lavoro nel "
                       "formato nativo del vostro w.p. (es. Word), e solo a lavoro finito salvare "
                       "in RTF per permettere l'import in TAVO.",
                       note, "Label10");
    for (QLabel* label : {Label9, Label10}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    // The report, in the same place.
    PReport = new QWidget(this);
    PReport->setObjectName("PReport");
    PReport->setGeometry(0, 0, 593, 322);
    Label2 = NewLabel(PReport, "Pagine importate:", {8, 8, 300, 20}, "Label2");
    LPagineImp = new QListWidget(PReport);
    LPagineImp->setObjectName("LPagineImp");
    LPagineImp->setGeometry(8, 28, 330, 226);
    Label3 = NewLabel(PReport, "Keywords nuove:", {346, 8, 238, 20}, "Label3");
    LKeyImp = new QListWidget(PReport);
    LKeyImp->setObjectName("LKeyImp");
    LKeyImp->setGeometry(346, 28, 238, 226);
    Label4 = NewLabel(PReport, "", {8, 262, 240, 22}, "Label4");
    Label5 = NewLabel(PReport, "---", {206, 262, 120, 22}, "Label5");
    Gauge1 = new QProgressBar(PReport);
    Gauge1->setObjectName("Gauge1");
    Gauge1->setRange(0, 100);
    Gauge1->setGeometry(8, 290, 577, 22);
    PReport->hide();

    BDomanda = new QToolButton(this);
    BDomanda->setObjectName("BDomanda");
    BDomanda->setText(ToQString("&?"));
    BDomanda->setGeometry(8, 332, 36, 30);
    BAnnulla = NewButton(this, "BAnnulla", "&Annulla", {385, 332, 96, 30});
    BChiudi = NewButton(this, "BChiudi", "&OK", {489, 332, 96, 30});
    BChiudi->setDefault(true);
    // Lies exactly over BChiudi, so the swap of the two looks like one OK button whose action
    // changes.
    BChiudi2 = NewButton(this, "BChiudi2", "&OK", {489, 332, 96, 30});
    BChiudi2->hide();

    connect(BChiudi, &QPushButton::clicked, this, &TfImpRTF::BChiudiClick);
    connect(BChiudi2, &QPushButton::clicked, this, &TfImpRTF::BChiudi2Click);
    connect(BAnnulla, &QPushButton::clicked, this, &TfImpRTF::BAnnullaClick);
    connect(BCreaNuovo, &QPushButton::clicked, this, &TfImpRTF::BCreaNuovoClick);
    connect(BDomanda, &QToolButton::clicked, this, &TfImpRTF::BDomandaClick);
}

TfImpRTF::~TfImpRTF() = default;

void TfImpRTF::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; they must not throw away a report and return to the options.
    if (!event->spontaneous()) FormShow();
}

void TfImpRTF::FormShow() {
    // Drops the previous import and its flag, so that a dialog shown again starts from the
    // options.
    import_.reset();
    started_ = false;
    BChiudi2->hide();
    BChiudi->show();
    BChiudi->setDefault(true);
    BAnnulla->show();
    PPars->show();
    PReport->hide();
    const bool plain = Mode == PlainRtfImport;
    // Help sources get the note on importing several files in turn, plain text the one on keeping
    // the native format.
    Label9->setVisible(!plain);
    Label10->setVisible(plain);
    setWindowTitle(ToQString(plain ? "Importa normale testo RTF, di una o pi\xF9 pagine"
                                   : "Importa sorgente RTF di un HELP di Windows"));
    for (int i = 0; i < 6; ++i)
        SizeEdits[i]->setValue(ProgramSettings.RtfHalfPointSizeTable[size_t(i)]);
}

// Starts the import with what the controls hold. The options are gathered and the report is made
// visible before ImportRtfFile is called, because the import reports into those widgets while it
// works.
void TfImpRTF::BChiudiClick() {
    // A second click must not start another import over the current one.
    if (started_) return;
    started_ = true;
    RtfImportOptions options;
    for (int i = 0; i < 6; ++i) {
        // Commits a number still being typed, which value() might not yet reflect.
        SizeEdits[i]->interpretText();
        const int16_t value = int16_t(SizeEdits[i]->value());
        // Kept in the program's settings as well, so the next showing of the dialog offers the
        // same sizes.
        ProgramSettings.RtfHalfPointSizeTable[size_t(i)] = value;
        options.HalfPointSizes[size_t(i)] = value;
    }
    BChiudi->hide();
    BChiudi2->show();
    BChiudi2->setDefault(true);
    BAnnulla->hide();
    // The boxes say "ignore" while these options say "use", hence the negation; the two lines for
    // paragraph ends and shrinking copy their boxes directly.
    options.SizesOn = !CBNoFontDim->isChecked();
    options.ColoursOn = !CBnocolor->isChecked();
    options.NoParEnds = CBnofinepar->isChecked();
    options.ShrinkFixed = CBRimpi->isChecked();
    // Emptied first, so that the names in the list are the whole set, whatever the options start
    // with.
    options.FixedFontNames.clear();
    for (int i = 0; i < LNomiFontFissi->count(); ++i)
        options.FixedFontNames.push_back(FromQString(LNomiFontFissi->item(i)->text()));
    if (host_) options.TextColour = host_->ToolbarTextColour();
    LPagineImp->clear();
    LKeyImp->clear();
    Label4->setText(ToQString("Importazione in corso. Pag:"));
    Label5->setText("0");
    Gauge1->setValue(0);
    Gauge1->show();
    PPars->hide();
    PReport->show();
    // repaint() draws at once, without waiting for the event loop, which does not run again until
    // this handler gives control back.
    for (QWidget* w : {static_cast<QWidget*>(Label4), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(Label2)})
        w->repaint();

    RtfImportReport* report = this;
    // The options are moved away here and must not be read afterwards. The import is a member
    // because BChiudi2Click still asks it which page to show.
    import_ = std::make_unique<RtfImport>(std::move(options), report, host_);
    // Taken before the import begins, while the count covers just the pages already in the store.
    import_->SetFirstPageIndex(ObjectStore.Count(testoHtml));
    import_->ImportRtfFile(FileName, Mode);
}

// Without a host there is nowhere to show the page, and the dialog is simply accepted.
void TfImpRTF::BChiudi2Click() {
    if (import_ && host_) host_->ShowImportedPage(import_->PageToShow());
    accept();
}

void TfImpRTF::BAnnullaClick() {
    // The flag goes back to false in FormShow alone, so cancelling stays blocked after the import
    // has finished too.
    if (started_) return;
    QDialog::reject();
}

// Escape cancels only before the import; after it the report's OK closes.
void TfImpRTF::reject() {
    if (!started_) QDialog::reject();
}

void TfImpRTF::BCreaNuovoClick() { LNomiFontFissi->addItem(Etitolo->text()); }

void TfImpRTF::BDomandaClick() { ShowContextHelp(HelpPage); }

void TfImpRTF::PageListed(const std::string& text) { LPagineImp->addItem(ToQString(text)); }

void TfImpRTF::KeywordListed(const std::string& keyword) { LKeyImp->addItem(ToQString(keyword)); }

// Called while the import runs, so both widgets are repainted at once to keep the count and gauge
// moving.
void TfImpRTF::Progress(int32_t pagesDone, int percent) {
    Label5->setText(QString::number(pagesDone));
    Gauge1->setValue(percent);
    Label5->repaint();
    Gauge1->repaint();
}

// Changes the caption and hides the gauge, but leaves the dialog open: the lists stay readable
// until the report's OK.
void TfImpRTF::Finished() {
    Label4->setText(ToQString("Importazione conclusa. Pagine:"));
    Gauge1->hide();
    Label4->repaint();
}

int RunRtfImportDialog(const std::string& fileName, TRtfImportMode mode, RtfImportHost* host,
                       QWidget* parent) {
    TfImpRTF dialog(host, parent);
    // File name and mode must be set before exec(), whose show event reads the mode for the title
    // and the note. The result is QDialog's accepted code after the report's OK and its rejected
    // code after a cancel.
    dialog.FileName = fileName;
    dialog.Mode = mode;
    return dialog.exec();
}

} // namespace tavo
