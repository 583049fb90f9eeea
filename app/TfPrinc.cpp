// The main window and the program's life cycle.
#include "app/TfPrinc.h"
#include "app/EditorCommands.h"
#include "app/MainMenus.h"
#include "app/SearchReplace.h"

#include "app/EditorPopups.h"
#include "app/ProgramMode.h"
#include "app/StartupForms.h"
#include "app/TFNewLink.h"
#include "app/TfEditt.h"
#include "app/TfKeyy.h"
#include "document/CommonServices.h"
#include "document/DocumentHeader.h"
#include "document/EditorInput.h"
#include "document/FrameSet.h"
#include "document/ImageCache.h"
#include "document/LayoutObjectHost.h"
#include "document/Messages.h"
#include "document/PageSearch.h"
#include "document/ProgramSettings.h"
#include "document/view/PageLoad.h"
#include "document/view/PagePainter.h"
#include "document/view/TKVEdit.h"
#include "platform/ContextHelp.h"
#include "platform/PictureFile.h"
#include "platform/StandardIcon.h"
#include "platform/Text.h"
#include "platform/core/InstanceFolders.h"
#include "platform/core/Paths.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <filesystem>

namespace tavo {

TfPrinc* fPrinc = nullptr;

namespace fs = std::filesystem;

namespace {

constexpr int ButtonRowHeight = 25;
constexpr int TipLineLeft = 24;
constexpr int TipLineHeight = 22;

// Help page, a comma, and the tip; the page explains the tip.
const char* const Tips[] = {
    "1,Per creare un collegamento seleziona il testo e premi il pulsante del link.",
    "14,Le parole chiave permettono al lettore di trovare le pagine per argomento.",
    "13,La gestione oggetti elenca tutti gli oggetti dell'ipertesto e li mostra in anteprima.",
    "70,Una tabella si crea dal menu Inserisci; le sue caselle si scrivono come il testo.",
    "114,Un multitesto mostra pi\xF9 pagine insieme, ciascuna nella sua sezione.",
    "17,Le immagini vengono incorporate nel file KVX insieme al testo.",
    "80,Una mappa cliccabile porta a pagine diverse a seconda del punto cliccato.",
    "16,Le propriet\xE0 della pagina ne cambiano titolo, colori e sfondo.",
    "30,Con TAVOupload puoi mettere il tuo ipertesto in rete per il tuo corso.",
    "51,Nel modo lettore i clic sui collegamenti portano alle pagine collegate.",
};

QFrame* MakePanel(QWidget* parent, const char* name) {
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setFrameShape(QFrame::NoFrame);
    return p;
}

QToolButton* MakeButton(QFrame* panel, int& x, const char* name, QStyle::StandardPixmap icon,
                        const char* hint, const char* text = nullptr) {
    auto* b = new QToolButton(panel);
    b->setObjectName(name);
    b->setToolTip(ToQString(hint));
    b->setIcon(StandardIcon(panel, icon));
    int w = ButtonRowHeight;
    if (text) {
        b->setText(ToQString(text));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        w = b->sizeHint().width() + 4;
    }
    b->setAutoRaise(true);
    b->setGeometry(x, 0, w, ButtonRowHeight);
    x += w;
    panel->resize(x, ButtonRowHeight);
    return b;
}

QString QtFilter(const std::string& filter) {
    // "text|patterns|text|patterns" as the dialogs' filters are written.
    QStringList parts = ToQString(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i];
        int paren = text.indexOf('(');
        if (paren > 0) text = text.left(paren).trimmed();
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        out << QStringLiteral("%1 (%2)").arg(text, patterns);
    }
    return out.join(QStringLiteral(";;"));
}

} // namespace

std::optional<std::string> RunDefaultFileDialog(const FileDialogRequest& r) {
    QFileDialog dialog(nullptr, ToQString(r.title), PathToQString(r.initialDir),
                       QtFilter(r.filter));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (r.folder) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    } else if (r.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!r.defaultExt.empty()) dialog.setDefaultSuffix(ToQString(r.defaultExt).toLower());
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!r.fileName.empty()) dialog.selectFile(PathToQString(ToLocalPath(r.fileName)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return PathFromQString(dialog.selectedFiles().first());
}

TfPrinc::TfPrinc(const QString& executablePath, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), RunFileDialog(RunDefaultFileDialog), arguments_(arguments) {
    setObjectName("TfPrinc");
    setWindowTitle(ToQString("TAVO-new"));
    BuildControls();
    BuildMenus();
    setMinimumSize(401, 200);
    resize(620, 550);
    FormCreate(executablePath);
    BuildHelpAndTools();
}

TfPrinc::~TfPrinc() {
    // The editors go before what they were made with.
    delete PageView;
    PageView = nullptr;
    SetDocumentHost(previousHost_);
    SetDocumentFileHost(previousFileHost_);
    SetFrameTreeCodec(previousFrameCodec_);
    SetPictureLoader(previousLoader_);
    if (fPrinc == this) fPrinc = nullptr;
}

void TfPrinc::BuildControls() {
    Client = new QWidget(this);
    Client->setObjectName("Client");
    setCentralWidget(Client);
    Client->installEventFilter(this);

    int x = 0;
    Plettore = MakePanel(Client, "Plettore");
    BPrecedente = MakeButton(Plettore, x, "BPrecedente", QStyle::SP_ArrowBack, "Indietro");
    BIndice = MakeButton(Plettore, x, "BIndice", QStyle::SP_FileDialogListView, "Indice");
    Bcopertina = MakeButton(Plettore, x, "Bcopertina", QStyle::SP_DirHomeIcon, "Copertina");
    BIndElem = MakeButton(Plettore, x, "BIndElem", QStyle::SP_ArrowLeft, "Sfoglia sequenziale");
    BAvElem = MakeButton(Plettore, x, "BAvElem", QStyle::SP_ArrowRight, "Sfoglia sequenziale");
    BCerca = MakeButton(Plettore, x, "BCerca", QStyle::SP_FileDialogContentsView,
                        "Cerca tramite parola chiave");
    Bcarica =
        MakeButton(Plettore, x, "Bcarica", QStyle::SP_DialogOpenButton, "Carica nuovo ipertesto");

    int left = Plettore->width() + 6;
    x = 0;
    PAvInd = MakePanel(Client, "PAvInd");
    BModoTesto =
        MakeButton(PAvInd, x, "BModoTesto", QStyle::SP_FileDialogDetailedView, "Scrittura");
    BModoLink = MakeButton(PAvInd, x, "BModoLink", QStyle::SP_CommandLink, "Navigazione");
    BModoTesto->setCheckable(true);
    BModoLink->setCheckable(true);
    BFrame =
        MakeButton(PAvInd, x, "BFrame", QStyle::SP_TitleBarNormalButton, "Multitesto (frames)");
    BFrame->setCheckable(true);
    BFrame->setChecked(true);
    Briformatta =
        MakeButton(PAvInd, x, "Briformatta", QStyle::SP_BrowserReload, "Riformatta testo");
    Bpro = MakeButton(PAvInd, x, "Bpro", QStyle::SP_FileDialogInfoView,
                      "Modifica propriet\xE0 della pagina");
    BNewPageScolleg =
        MakeButton(PAvInd, x, "BNewPageScolleg", QStyle::SP_FileIcon, "Nuova pagina scollegata");
    BGestOgg = MakeButton(PAvInd, x, "BGestOgg", QStyle::SP_DirIcon, "Gestione oggetti");
    BGestKey = MakeButton(PAvInd, x, "BGestKey", QStyle::SP_FileLinkIcon, "Gestione parole chiave");
    BCercaOgg = MakeButton(PAvInd, x, "BCercaOgg", QStyle::SP_FileDialogContentsView,
                           "Cerca tutte le pagine che...");
    PAvInd->move(left, 0);

    x = 0;
    Panel2 = MakePanel(Client, "Panel2");
    BModoEdit =
        MakeButton(Panel2, x, "BModoEdit", QStyle::SP_DialogApplyButton, "Modo lettore/editor");
    BModoEdit->setCheckable(true);
    BBrowseOn = MakeButton(Panel2, x, "BBrowseOn", QStyle::SP_DriveNetIcon, "Browser on/off");
    BBrowseOn->setCheckable(true);
    Image4 = new QLabel(Panel2);
    Image4->setObjectName("Image4");
    Image4->setPixmap(StandardIcon(this, QStyle::SP_BrowserStop).pixmap(16, 16));
    Image4->hide();
    BInterrompi =
        MakeButton(Panel2, x, "BInterrompi", QStyle::SP_BrowserStop, "Interrompi", "Interrompi");
    BInterrompi->setIcon(QIcon(Image4->pixmap()));
    BInterrompi->setEnabled(false); // no command ever enables it
    BVisSorg =
        MakeButton(Panel2, x, "BVisSorg", QStyle::SP_FileDialogDetailedView, "Strumenti low level");

    x = 0;
    Pbrowse = MakePanel(Client, "Pbrowse");
    BPrecedModoBrowse =
        MakeButton(Pbrowse, x, "BPrecedModoBrowse", QStyle::SP_ArrowBack, "Indietro");
    BImportHTMLPage = MakeButton(Pbrowse, x, "BImportHTMLPage", QStyle::SP_DialogSaveButton,
                                 "Importa pagina HTML");
    Eurl = new QLineEdit(Pbrowse);
    Eurl->setObjectName("Eurl");
    Eurl->setGeometry(x + 2, 1, 300, ButtonRowHeight - 2);
    Pbrowse->resize(x + 304, ButtonRowHeight);
    Pbrowse->hide();

    Image5 = new QLabel(Client);
    Image5->setObjectName("Image5");
    Image5->setToolTip(ToQString("Per ulteriori informazioni"));
    Image5->setPixmap(StandardIcon(this, QStyle::SP_MessageBoxInformation).pixmap(18, 18));
    Image5->setGeometry(3, ButtonRowHeight + 2, 18, 18);
    Image5->setCursor(Qt::PointingHandCursor);
    Image5->installEventFilter(this);

    Memo1 = new QPlainTextEdit(Client);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setBackgroundRole(QPalette::Window);
    // A click gives it the focus for a moment: Memo1Enter hands it on to Edit1.
    Memo1->setFocusPolicy(Qt::ClickFocus);
    Memo1->installEventFilter(this);

    Memo2 = new QPlainTextEdit(Client);
    Memo2->setObjectName("Memo2");
    QStringList tips;
    for (const char* t : Tips) tips << ToQString(t);
    Memo2->setPlainText(tips.join('\n'));
    Memo2->hide();

    Panel1 = MakePanel(Client, "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(pal);
    // The editors never take the focus: this small borderless edit under the page
    // view holds it and hands the keys on to the active editor.
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName("Edit1");
    Edit1->setFrame(false);
    Edit1->setStyleSheet(QStringLiteral("background: transparent"));
    Edit1->setGeometry(0, 0, 65, 25);
    Edit3 = new QLineEdit(Client);
    Edit3->setObjectName("Edit3");
    Edit3->setGeometry(-100, -100, 10, 10);

    auto oneShot = [this](const char* name, int ms) {
        auto* t = new QTimer(this);
        t->setObjectName(name);
        t->setInterval(ms);
        t->setSingleShot(true);
        return t;
    };
    TimLink = oneShot("TimLink", 100);
    TimNewHyper = oneShot("TimNewHyper", 100);
    TimSelfLink = oneShot("TimSelfLink", 100);
    TimerHideCurs = oneShot("TimerHideCurs", 500);
    TimPalette = oneShot("TimPalette", 250);
    TimSalva = new QTimer(this);
    TimSalva->setObjectName("TimSalva");
    TimSalva->setInterval(60000);
    connect(TimSelfLink, &QTimer::timeout, TimSelfLink, &QTimer::stop);
    connect(TimSalva, &QTimer::timeout, this, &TfPrinc::TimSalvaTimer);
    for (QFrame* panel : {Plettore, PAvInd, Pbrowse}) panel->installEventFilter(this);
    BuildNavigation();
}

void TfPrinc::BuildMenus() {
    BuildMainMenus(*this);
    File1 = MenuNamed(*this, "File1");
    Opzioni1 = MenuNamed(*this, "Opzioni1");
    Cerca1 = MenuNamed(*this, "Cerca1");
    Help2 = MenuNamed(*this, "Help2");
    Rete1 = MenuNamed(*this, "Rete1");
    struct Named {
        QAction*& action;
        const char* name;
    };
    const Named named[] = {
        {Prendidallarete1, "Prendidallarete1"},
        {Mettiinrete1, "Mettiinrete1"},
        {Manipolaindici1, "Manipolaindici1"},
        {Prendifileinrete1, "Prendifileinrete1"},
        {Stampa1, "Stampa1"},
        {Predisponistampante1, "Predisponistampante1"},
        {Esporta1, "Esporta1"},
        {Nuovo1, "Nuovo1"},
        {N3, "N3"},
        {Carica1, "Carica1"},
        {Salva1, "Salva1"},
        {Salvacome1, "Salvacome1"},
        {Esci1, "Esci1"},
        {Modolettore1, "Modolettore1"},
        {Help1, "Help1"},
        {Informazioni2, "Informazioni2"},
        {Cercasostituisci1, "Cercasostituisci1"},
        {Cerca2, "Cerca2"},
        {Sommario1, "Sommario1"},
        {Copertina1, "Copertina1"},
        {Sfondo1, "Sfondo1"},
    };
    for (const Named& n : named) n.action = MenuAction(*this, n.name);
    Cerca2->setVisible(false);
}

void TfPrinc::FormCreate(const QString& executablePath) {
    // The 125-colour palette: five levels of each primary.
    static constexpr int Levels[5] = {0, 63, 127, 191, 255};
    for (int i = 0; i < 125; ++i)
        ScreenPalette[i] = qRgb(Levels[i % 5], Levels[(i / 5) % 5], Levels[i / 25]);
    LinkCursor = QCursor(Qt::PointingHandCursor);
    LinkCursor2 = QCursor(Qt::PointingHandCursor);
    EditHandCursor = QCursor(Qt::IBeamCursor);
    SetDocumentPath("");
    ScratchBitmap = QImage(1, 1, QImage::Format_RGB32);
    FormVariables.clear();
    LoadedObjectList.clear();
    UrlHistory.clear();
    PageHistory.clear();
    ResourceMap.clear();
    ImageCache.clear();

    if (!IsReaderExecutable(PathFromQString(executablePath))) {
        ProgramMode = EditorMode;
        IsEditorProgram = 1;
        SetProgramName("TAVOedit");
    } else {
        HideReaderProgramMenus(*this);
        BModoEdit->setVisible(false);
        BImportHTMLPage->setVisible(false);
        BBrowseOn->setVisible(false);
        SetProgramName("TAVOreader");
        ProgramMode = ReaderProgram;
        IsEditorProgram = 0;
    }
    editorServices_ = std::make_unique<ProgramEditorServices>(*this);
    popups_ = std::make_unique<EditorPopupMenus>(*this);
    programServices_ = std::make_unique<ProgramWindowServices>(*this);
    windowServices_ = programServices_.get();
    static PictureFileLoader pictureFiles;
    previousLoader_ = SetPictureLoader(&pictureFiles);
    // The application's activation, beside the window's own (changeEvent).
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive) AppActivate();
        else if (s == Qt::ApplicationInactive) FormDeactivate();
    });
    previousHost_ = SetDocumentHost(this);
    previousFileHost_ = SetDocumentFileHost(this);
    // Stored frame trees are read into frames and written back from them.
    static FrameSetCodec frameSets;
    previousFrameCodec_ = SetFrameTreeCodec(&frameSets);
    if (!fPrinc) fPrinc = this;
}

void TfPrinc::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TfPrinc::FormShow() {
    move(0, 0);
    ActiveEditor = nullptr;
    LastActiveEditor = nullptr;
    PageView = nullptr;
    SearchText.assign("");
    ReplacementText.assign("");
    SaveReminderMinutes = 15;
    SaveReminderCount = 0;
    TimSalva->stop();

    ReadSettings(SettingsFilePath(), IsEditorProgram == 1);
    WorkSubdir = "tmp\\";
    PaletteDevice = 0; // screens here are never palette devices

    if (!ObjectStore.AllocateArrays()) {
        ShowInfo(OutOfMemoryMessage);
        EndProgram(3);
        return;
    }

    WindowPositions pos = ReadWindowPositions(SettingsFilePath());
    move(pos.EditLeft, pos.EditTop);
    resize(pos.EditWidth, pos.EditHeight);
    if (fEditt) fEditt->move(pos.ToolLeft, pos.ToolTop);

    ResetDocument();
    // Instances that were killed leave their extracted files behind.
    RemoveStaleInstanceFolders(ProgramSettings.LavoroPath, InstanceHexId());
    RecreateCacheFolder();
    // The document opened now: an argument's, or the last one for the editor started
    // without any ("needhelp" opens none).
    std::optional<std::string> opened;
    if (arguments_.isEmpty()) {
        if (IsEditorProgram && !DocumentPath().empty()) opened = DocumentPath();
    } else if (arguments_.first() != QLatin1String("needhelp")) {
        opened = PathFromQString(arguments_.first());
    }
    // An opened document empties the store before its first page is shown, and shows the
    // empty document itself when it cannot be read: the empty one is made only where
    // none is opened.
    if (!opened) StartNewDocument();

    if (!arguments_.isEmpty()) {
        move(x(), y() + 20);
        if (fEditt) fEditt->move(fEditt->x(), fEditt->y() + 20);
    }
    if (opened) {
        OpenDocument(*opened, 1);
    } else if (!arguments_.isEmpty() || !IsEditorProgram) {
        // "needhelp", or the reader without a document.
        SetDocumentPath("");
        if (!arguments_.isEmpty() && IsEditorProgram) ProgramMode = ReaderView;
        EnterReaderView();
    } else {
        EnterEditorMode();
    }
    ShowTipOfTheDay();
    FormResize();
}

// Only a cache folder the program made is emptied: one of the same name that the user made
// (a work folder set to a folder of the user's) keeps its files.
void TfPrinc::RecreateCacheFolder() {
    std::optional<std::string> cache = CacheFolderOf(ProgramSettings.LavoroPath);
    if (!cache) return;
    if (IsOwnedFolder(*cache)) DeleteTempFolder(*cache);
    MakeOwnedFolder(*cache);
}

void TfPrinc::RemoveCacheFolder() {
    std::optional<std::string> cache = CacheFolderOf(ProgramSettings.LavoroPath);
    if (!cache || !IsOwnedFolder(*cache)) return;
    DeleteTempFolder(*cache);
    ReleaseOwnedFolder(*cache);
}

void TfPrinc::ShowTipOfTheDay() {
    QStringList lines = Memo2->toPlainText().split('\n');
    if (lines.isEmpty()) return;
    // Once a tip is on show, the next one is another: asked for a new tip, the
    // same one again would look like no answer.
    const bool shown = !Memo1->toPlainText().isEmpty() && TipIndex >= 0 && TipIndex < lines.size();
    if (shown && lines.size() > 1) {
        const int other = static_cast<int>(QRandomGenerator::global()->bounded(lines.size() - 1));
        TipIndex = other < TipIndex ? other : other + 1;
    } else {
        TipIndex = static_cast<int>(QRandomGenerator::global()->bounded(lines.size()));
    }
    const QString& line = lines[TipIndex];
    int comma = line.indexOf(',');
    Memo1->setPlainText(comma < 0 ? line : line.mid(comma + 1));
}

SaveReminder TfPrinc::Reminder() const {
    return {TimSalva->isActive(), SaveReminderMinutes, SaveReminderCount};
}

void TfPrinc::SetReminder(const SaveReminder& reminder) {
    TimSalva->setInterval(60000);
    if (reminder.enabled) TimSalva->start();
    else TimSalva->stop();
    SaveReminderMinutes = reminder.minutes;
    SaveReminderCount = reminder.count;
}

// One tick a minute; the question comes when the period is full.
void TfPrinc::TimSalvaTimer() {
    // Saving while a page's layout waits on a server would store a page half laid out.
    if (TimersHeld()) return;
    TimSalva->stop();
    if (++SaveReminderCount >= SaveReminderMinutes) {
        SaveReminderCount = 0;
        if (AskYesNo("Promemoria: vuoi salvare?") == IDYES) Salva1Click();
    }
    TimSalva->start();
}

void TfPrinc::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) FormActivate();
        else FormDeactivate();
    } else if (event->type() == QEvent::WindowStateChange) {
        FormResize();
    }
}

void TfPrinc::Memo1Enter() {
    Edit1->setFocus();
    ShowTipOfTheDay();
}

void TfPrinc::FormActivate() {
    // Hints are drawn in the colour of window backgrounds.
    QPalette hints = QToolTip::palette();
    hints.setColor(QPalette::ToolTipBase, palette().color(QPalette::Base));
    hints.setColor(QPalette::ToolTipText, palette().color(QPalette::Text));
    QToolTip::setPalette(hints);
    if (fEditt && fEditt->isMinimized()) fEditt->showNormal();
    // The page's editor that last had the keys gets them back from whatever
    // editor (a preview, a dialog's) took them while the window was inactive.
    if (auto* last = qobject_cast<TKVEdit*>(LastActiveEditor)) last->SetActiveEditor();
    if (ActiveEditor) ShowCaretMarks(ActiveEditor->Engine());
    KeyToEdit3 = 1;
}

void TfPrinc::FormDeactivate() {
    if (ActiveEditor) StopCaretBlink(ActiveEditor->Engine());
}

void TfPrinc::AppActivate() {
    if (ActiveEditor) ShowCaretMarks(ActiveEditor->Engine());
}

bool TfPrinc::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Client && event->type() == QEvent::Resize) FormResize();
    // A button panel shown or hidden (modes, web browsing) may change the rows.
    if ((watched == Plettore || watched == PAvInd || watched == Pbrowse) && shown_ &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        FormResize();
    if (watched == Edit1) {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Edit1's text never changes, so the platform's editing chords of a line
            // edit (Ctrl+E is end of line on X11) must not keep the menus' shortcuts
            // from their commands; a chord that is no shortcut comes as a key press.
            // Plain keys stay the line edit's, as typing is.
            if (static_cast<QKeyEvent*>(event)->modifiers() &
                (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
                event->ignore();
                return true;
            }
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            ForwardKey(event);
            return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        default: break;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        // The page's keys always go through Edit1; the address box keeps the focus
        // only while web browsing.
        if (watched == Edit3 || (watched == Eurl && !Pbrowse->isVisible()))
            QTimer::singleShot(0, this, [this] { Edit1->setFocus(); });
        if (watched == Memo1) QTimer::singleShot(0, this, &TfPrinc::Memo1Enter);
    }
    if (watched == Image5 && event->type() == QEvent::MouseButtonRelease) {
        Image5Click();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfPrinc::FormResize() {
    if (isMinimized()) {
        if (fEditt) fEditt->showMinimized();
    } else if (isMaximized() && fEditt && fEditt->isVisible()) {
        // The tool bar keeps its place at the screen's corner and the main window
        // takes the rest of the screen beside it.
        QTimer::singleShot(0, this, [this] {
            if (!fEditt || !isMaximized()) return;
            QRect screen = this->screen()->availableGeometry();
            fEditt->showNormal();
            fEditt->move(screen.topLeft());
            int left = fEditt->frameGeometry().width();
            showNormal();
            setGeometry(screen.left() + left, screen.top(), screen.width() - left, screen.height());
        });
    }
    if (width() <= 400 || height() < 200) resize(std::max(width(), 401), std::max(height(), 200));

    const int clientWidth = Client->width();
    const int clientHeight = Client->height();
    int top = PlaceButtonRows(clientWidth);
    if (ProgramMode == EditorMode && ProgramSettings.Sugg) {
        Memo1->setGeometry(TipLineLeft, top, clientWidth - TipLineLeft - 2, TipLineHeight);
        Image5->move(3, top + 1);
        Memo1->show();
        Image5->show();
        top = Memo1->y() + Memo1->height() + 1;
    } else {
        Memo1->hide();
        Image5->hide();
    }
    Panel1->setGeometry(0, top, clientWidth, std::max(0, clientHeight - top - 1));
    ResizePageView();
}

// The reader panel (or the browsing one) and the editor panel from the left, Panel2
// against the right edge, each on the first row where it fits whole: a narrow window
// gets a second row of buttons instead of buttons cut off at its edge.
int TfPrinc::PlaceButtonRows(int width) {
    constexpr int Gap = 6;
    constexpr int RowStep = ButtonRowHeight + 1;
    std::vector<int> freeFrom{0}; // per row, the x where its free room begins
    for (QFrame* panel : {Plettore, Pbrowse, PAvInd}) {
        if (panel->isHidden()) continue;
        if (freeFrom.back() > 0 && freeFrom.back() + panel->width() > width) freeFrom.push_back(0);
        panel->move(freeFrom.back(), static_cast<int>(freeFrom.size() - 1) * RowStep);
        freeFrom.back() += panel->width() + Gap;
    }
    size_t row = 0;
    while (row < freeFrom.size() && freeFrom[row] > 0 && freeFrom[row] + Panel2->width() > width)
        ++row;
    if (row == freeFrom.size()) freeFrom.push_back(0);
    Panel2->move(std::max(freeFrom[row], width - Panel2->width()), static_cast<int>(row) * RowStep);
    return static_cast<int>(freeFrom.size()) * RowStep;
}

bool TfPrinc::FormCloseQuery() {
    if (!DocumentModified || !IsEditorProgram) return true;
    switch (AskYesNoCancel("Salvo le ultime modifiche apportate all'ipertesto?")) {
    case IDYES: return Salva1Click(); // closes only once the document is really saved
    case IDNO: return true;
    default: return false;
    }
}

void TfPrinc::closeEvent(QCloseEvent* event) {
    if (closing_) return event->accept();
    if (!FormCloseQuery()) return event->ignore();
    closing_ = true;
    FormClose();
    event->accept();
    if (fPrinc == this) QCoreApplication::exit(0);
}

void TfPrinc::FormClose() {
    Edit1->hide();
    Panel1->hide();
    ResetDocument();

    WriteProgramSettings();

    ObjectStore.FreeArrays();
    ScratchBitmap = QImage();
    ClearFormVariables();
    ImageCache.clear();
    LoadedObjectList.clear();
    UrlHistory.clear();
    PageHistory.clear();
    ResourceMap.clear();
    RemoveCacheFolder();
}

void TfPrinc::WriteProgramSettings() {
    WindowPositions pos;
    pos.EditTop = y();
    pos.EditLeft = x();
    pos.EditHeight = height();
    pos.EditWidth = width();
    if (fEditt) {
        pos.ToolTop = fEditt->y();
        pos.ToolLeft = fEditt->x();
    }
    std::filesystem::path ini = SettingsFilePath();
    // The places and the last document in the file are the editor program's: the
    // reader, started beside it for help or on its own, leaves them as they are.
    const bool editor = IsEditorProgram == 1;
    if (!WriteSettings(ini, editor ? &pos : nullptr))
        ShowInfo("Non riesco a scrivere le impostazioni nel file " + ini.string());
    if (editor) move(pos.EditLeft, pos.EditTop);
}

void TfPrinc::Salvaopzioni1Click() { WriteProgramSettings(); }

void TfPrinc::Ricarica1Click() {
    // The file's last document is the one to open at the next start; the open
    // document keeps its own path, or the next save would write it over another file.
    const std::string open = DocumentPath();
    ReadSettings(SettingsFilePath(), IsEditorProgram == 1);
    SetDocumentPath(open);
}

void TfPrinc::ClearFormVariables() { FormVariables.clear(); }

void TfPrinc::Esci1Click() { close(); }

const EditorApplication& TfPrinc::EditorServices() const { return editorServices_->Application(); }

const std::string& TfPrinc::DocumentPath() const { return ProgramSettings.DocumentPath; }

void TfPrinc::SetDocumentPath(const std::string& path) { ProgramSettings.DocumentPath = path; }

void TfPrinc::Help1Click() { ShowContextHelp(Modolettore1->isVisible() ? 1 : 51); }

void TfPrinc::StoreAllPages() {
    if (PageView) PageView->StoreAllPages();
}

void TfPrinc::ReleasePageView() {
    delete PageView;
    PageView = nullptr;
    ActiveEditor = nullptr;
    LastActiveEditor = nullptr;
}

void TfPrinc::DocumentHeaderReset(const TDocumentHeader&) {}

void TfPrinc::ClearFormatList() {
    if (fEditt && fEditt->CBFormato) fEditt->CBFormato->clear();
}

// --- File menu ---

void TfPrinc::StartNewDocument() {
    try {
        int32_t page = AppendObjectSlot(testoHtml);
        ObjectStore.Page(page).Status = 0;
        ShowPage(0, true, true, false);
    } catch (const ECreazioneTab&) {
        ShowInfo(OutOfMemoryMessage);
    } catch (const std::bad_alloc&) {
        ShowInfo(OutOfMemoryMessage);
    }
}

bool TfPrinc::MayDropDocument(const char* question) {
    // The reader program never changes a document, so it has nothing to lose.
    if (!DocumentModified || !IsEditorProgram) return true;
    return AskYesNo(question) == IDYES;
}

void TfPrinc::Nuovo1Click() {
    if (!MayDropDocument(
            "Non hai salvato il file attuale:\r\nSei sicuro di volerne creare uno nuovo?"))
        return;
    NewDocument();
}

void TfPrinc::NewDocument() {
    if (FNewLink.Made()) FNewLink->close();
    if (fKeyy.Made()) fKeyy->close();
    // The pages of a document that was never saved cannot be gone back to.
    ForgetUnnamedHistory();
    ResetDocument();
    SetDocumentPath("");
    StartNewDocument();
    DocumentModified = 0;
    if (!Modolettore1->isVisible()) {
        close();
        return;
    }
    ProgramMode = ReaderView;
    EnterEditorMode();
    DocHeader.ReadOnly = 0;
    setWindowTitle(ToQString("TAVO-new"));
}

void TfPrinc::Carica1Click() {
    if (!MayDropDocument(
            "Non hai salvato il file attuale:\r\nSei sicuro di volerne caricare uno nuovo?"))
        return;
    const bool hadName = !FileNamePart(DocumentPath()).empty();
    FileDialogRequest request;
    request.title = "Carica file KVX";
    request.filter = "File KVX (*.kvx)|*.kvx";
    request.initialDir = DialogInitialDir;
    request.fileName = DocumentPath();
    if (FNewLink.Made() && FNewLink->isVisible()) FNewLink->close();
    if (fKeyy.Made() && fKeyy->isVisible()) fKeyy->close();
    std::optional<std::string> chosen = RunFileDialog(request);
    if (!chosen) return;
    if (hadName)
        if (auto folder = WorkFolderChild(ProgramSettings.LavoroPath, InstanceHexId()))
            EmptyInstanceFolder(*folder);
    OpenDocument(*chosen, 1);
}

bool TfPrinc::Salva1Click() {
    if (DocumentPath().empty()) return Salvacome1Click();
    return SaveDocument(DocumentPath());
}

bool TfPrinc::Salvacome1Click() {
    FileDialogRequest request;
    request.save = true;
    request.title = "Salva struttura in KVX";
    request.filter = "File KVX (*.kvx)|*.kvx";
    request.defaultExt = "KVX";
    request.initialDir = DialogInitialDir;
    request.fileName = DocumentPath();
    std::optional<std::string> chosen = RunFileDialog(request);
    if (!chosen) return false;
    if (!SaveDocument(*chosen)) return false;
    // The pages visited before the first save are pages of this file now.
    if (DocumentPath().empty()) NameUnnamedHistory(*chosen);
    SetDocumentPath(*chosen);
    return true;
}

bool TfPrinc::OpenDocument(const std::string& path, uint8_t pushHistory) {
    return LoadDocument(path, pushHistory) == 1;
}

// --- the window's part of saving and loading ---

void TfPrinc::SaveStarted(const std::string& fileName) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(ToQString(ProgramName() + "|" + fileName));
}

void TfPrinc::DocumentSaved(const std::string& fileName) {
    DocumentModified = 0;
    setWindowTitle(ToQString(ProgramName() + "-" + fileName));
}

void TfPrinc::SaveEnded() { QApplication::restoreOverrideCursor(); }

void TfPrinc::LoadStarted() {
    Panel1->hide();
    // The document being replaced, if it never had a path, cannot be gone back to:
    // so Back never leaves an opened document for the empty one of the start.
    ForgetUnnamedHistory();
}

void TfPrinc::DocumentPathChanged(const std::string& path) { SetDocumentPath(path); }

void TfPrinc::HideToolBar() {
    if (fEditt) fEditt->hide();
}

void TfPrinc::DocumentLoaded(int32_t coverPage, uint8_t pushHistory, const std::string& fileName) {
    DocumentModified = 0;
    if (ProgramMode == ReaderView) ProgramMode = EditorMode;
    Modolettore1Click();
    ShowPage(coverPage, pushHistory != 0, false, false);
    setWindowTitle(ToQString(ProgramName() + "-" + fileName));
}

void TfPrinc::DocumentConverted(const std::string& copyPath) {
    SetDocumentPath(copyPath);
    DocumentModified = 0;
    close(); // the settings are written on the way out, so the next start opens the copy
}

void TfPrinc::LoadFailed() { NewDocument(); }

void TfPrinc::LoadEnded(bool readOnly) {
    if (closing_) return;
    Panel1->show();
    if (!readOnly) EnterEditorMode();
    if (fEditt) fEditt->FillFormatCombo();
}

} // namespace tavo
