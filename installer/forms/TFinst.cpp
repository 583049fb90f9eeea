// The installer's wizard.
#include "installer/forms/TFinst.h"

#include "document/Messages.h"
#include "document/ProgramSettings.h"
#include "installer/DesktopInstallPlatform.h"
#include "installer/EditorIni.h"
#include "installer/InstallNames.h"
#include "installer/SetupList.h"
#include "installer/forms/TfDisk.h"
#include "installer/forms/Tfmsg.h"
#include "net/forms/TfStoDial.h"
#include "platform/DirectoryList.h"
#include "platform/ProgramStart.h"
#include "platform/Text.h"
#include "platform/core/Paths.h"
#include "platform/core/ProfileFile.h"
#include "platform/core/WindowsDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>

#include <cmath>

namespace tavo {

// Runs the installation wizard as one fixed window with a stack of pages 0 to 7. The constructor
// builds the pages, and showing the window fills them from setup.lst and the editor's ini. Buttons
// then move through the stack until "Fine" copies the controls into WizardValues and runs the
// installation, which calls back into this same window for its messages, questions and progress.
// InstallDone, MayClose, installing_ and stopRequested_ carry the state between these steps and
// decide which page a new show opens and whether a close needs a question.
TFinst* fInst = nullptr;

namespace {

constexpr int Left = 172; // where the page's content starts, right of its picture
// 524 - 172 - 10 = 342 pixels, which leaves a margin of 10 on the right; the button row ends at
// the same edge.
constexpr int Width = 524 - Left - 10;
constexpr int ButtonsTop = 306;
constexpr int MaxEdit = 127;

// The literals in this file write accented letters as single Windows-1252 bytes, such as \xE8, so
// text for the controls has to pass through here and not be handed to Qt as UTF-8.
QString Q(std::string_view cp1252) { return ToQString(cp1252); }

QLabel* Text(QWidget* page, std::string_view text, int x, int y, int w, int h,
             const char* name = nullptr) {
    // The page is the label's parent and deletes it, as with the other controls made here; callers
    // keep plain pointers.
    auto* l = new QLabel(Q(text), page);
    if (name) l->setObjectName(name);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setGeometry(x, y, w, h);
    return l;
}

QLabel* Heading(QWidget* page, std::string_view text, int y, int pointSize) {
    QLabel* l = Text(page, text, Left, y, Width, pointSize * 2 + 6);
    QFont f = l->font();
    f.setPointSize(pointSize);
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLineEdit* Edit(QWidget* parent, const char* name, std::string_view text, int x, int y, int w) {
    auto* e = new QLineEdit(Q(text), parent);
    e->setObjectName(name);
    e->setMaxLength(MaxEdit);
    e->setGeometry(x, y, w, 24);
    return e;
}

QSpinBox* Port(QWidget* parent, const char* name, int x, int y) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    // The whole port range: a server on a port above 8192 is reachable too.
    s->setRange(0, 65535);
    s->setValue(80);
    s->setGeometry(x, y, 90, 24);
    return s;
}

// The picture beside every page: a stack of pages linked to each other.
QPixmap PagePicture(int page) {
    QPixmap pm(150, 286);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 286);
    sky.setColorAt(0, QColor(18, 52, 120));
    sky.setColorAt(1, QColor(60, 130, 200));
    p.fillRect(pm.rect(), sky);
    const QPointF sheets[] = {{22, 60}, {64, 112}, {30, 168}};
    p.setPen(QPen(QColor(255, 210, 90), 2.5));
    p.drawLine(QPointF(62, 92), QPointF(84, 118));
    p.drawLine(QPointF(84, 160), QPointF(60, 178));
    for (int i = 0; i < 3; ++i) {
        QRectF sheet(sheets[i], QSizeF(58, 72));
        p.setPen(QPen(QColor(20, 30, 60), 1));
        // The lit sheet follows the page number: pages 0, 3 and 6 light the first, 1, 4 and 7 the
        // second, 2 and 5 the third.
        p.setBrush(i == page % 3 ? QColor(255, 250, 230) : QColor(235, 240, 250));
        p.drawRect(sheet);
        p.setPen(QPen(QColor(120, 130, 160), 1.5));
        for (int l = 0; l < 5; ++l)
            p.drawLine(sheet.left() + 8, sheet.top() + 12 + l * 11,
                       sheet.right() - (l == 2 ? 22 : 8), sheet.top() + 12 + l * 11);
        p.setPen(QPen(QColor(30, 90, 220), 2));
        // 34 is also the height of the third text line (12 + 2 * 11), so this blue stroke covers
        // its start and looks like a link.
        p.drawLine(sheet.left() + 8, sheet.top() + 34, sheet.left() + 30, sheet.top() + 34);
    }
    QFont f("Liberation Sans");
    f.setPointSize(20);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 14, 150, 34), Qt::AlignCenter, "TAVO");
    f.setPointSize(9);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, 252, 150, 20), Qt::AlignCenter, Q("installazione"));
    return pm;
}

// The busy cursor's ten frames: a ring of dots of which one turns.
std::vector<QCursor> BusyCursors() {
    std::vector<QCursor> frames;
    for (int frame = 0; frame < 10; ++frame) {
        QPixmap pm(32, 32);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        for (int dot = 0; dot < 10; ++dot) {
            // The angle runs clockwise from the top in steps of 36 degrees: dot 0 lies at (16, 5),
            // and dot 5 opposite it at (16, 27).
            double a = dot * 2 * M_PI / 10;
            QPointF c(16 + 11 * std::sin(a), 16 - 11 * std::cos(a));
            // How many frames ago the blue dot stood here. In frame 2, dot 2 has age 0, dot 1 age
            // 1 (opacity 210) and dot 3 age 9 (opacity 50), so the tail fades behind the turning
            // dot and the opacity stays above zero.
            int age = (frame - dot + 10) % 10;
            p.setPen(QPen(Qt::white, 1));
            p.setBrush(age == 0 ? QColor(20, 60, 200) : QColor(40, 40, 40, 230 - age * 20));
            p.drawEllipse(c, age == 0 ? 4.0 : 3.0, age == 0 ? 4.0 : 3.0);
        }
        frames.emplace_back(pm, 16, 16);
    }
    return frames;
}

} // namespace

TFinst::TFinst(QString sourceFolder, QWidget* parent)
    : QMainWindow(parent), sourceFolder_(std::move(sourceFolder)) {
    setObjectName("Finst");
    setWindowTitle(Q("TAVOtool: installazione di TAVOedit"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The size is fixed because the pages place their controls by pixel, without layouts.
    setFixedSize(ClientWidth, ClientHeight);
    // File names can then be added straight to the folder. An empty folder stays empty, since a
    // slash alone would turn it into the root.
    if (!sourceFolder_.isEmpty() && !sourceFolder_.endsWith('/') && !sourceFolder_.endsWith('\\'))
        sourceFolder_ += '/';

    PageControl = new QStackedWidget(this);
    PageControl->setObjectName("PageControl");
    setCentralWidget(PageControl);
    // Needs PageControl, to which MakePage adds each page.
    BuildPages();

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // Only sets the pace, two frames a second; the timer runs between SetBusy(true) and
    // SetBusy(false).
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TFinst::Timer1Timer);

    // FormCreate.
    InstallDone = false;
    Win95 = true;
    cursors_ = BusyCursors();
    // The first wizard becomes the global one and a further one leaves it alone; the destructor
    // clears the pointer under the same condition, so DestroyInstallerForms need not.
    if (!fInst) fInst = this;
}

TFinst::~TFinst() {
    if (fInst == this) fInst = nullptr;
}

QWidget* TFinst::MakePage(int page) {
    auto* w = new QWidget;
    // Names count from 1 while pages count from 0: page 0 is TabSheet1.
    w->setObjectName(QString("TabSheet%1").arg(page + 1));
    auto* picture = new QLabel(w);
    picture->setObjectName("Image1");
    picture->setPixmap(PagePicture(page));
    picture->setGeometry(10, 10, 150, 286);
    picture->setFrameShape(QFrame::Panel);
    picture->setFrameShadow(QFrame::Sunken);
    auto* rule = new QFrame(w);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(Left, ButtonsTop - 8, Width, 2);
    // The stack numbers its pages in the order they are added. ShowPage relies on that number
    // being equal to the index in Pages, so pages must be made in ascending order.
    PageControl->addWidget(w);
    Pages[page] = w;
    return w;
}

// Buttons sit at slot 0 ("< Indietro"), 1 ("Avanti >" or the last page's main button) and
// 2 ("&Esci") of the button row.
QPushButton* TFinst::PageButton(QWidget* page, const char* name, const char* text, int slot,
                                std::function<void()> onClick) {
    auto* b = new QPushButton(Q(text), page);
    b->setObjectName(name);
    // The window is the connection's context, so a handler that captures it is cut off when the
    // window goes.
    if (onClick) connect(b, &QPushButton::clicked, this, std::move(onClick));
    const int widths[] = {88, 88, 88};
    // Counted from the right edge: slot 2 starts at 426, slot 1 at 330 and slot 0 at 234, each 88
    // wide with a gap of 8.
    int x = 524 - 10 - 88;
    if (slot == 1) x -= 88 + 8;
    if (slot == 0) x -= 2 * (88 + 8);
    b->setGeometry(x, ButtonsTop, widths[slot], 28);
    return b;
}

void TFinst::BuildPages() {
    for (int i = 0; i < PageCount; ++i) MakePage(i);
    // Pages 0 to 5 leave through BannullaClick; the two done pages get their own exit buttons
    // further down.
    for (int i = 0; i < 6; ++i) {
        Bannulla[i] = PageButton(Pages[i], "Bannulla", "&Esci", 2, [this] { BannullaClick(); });
        Bannulla[i]->setObjectName(QString("Bannulla%1").arg(i));
    }

    // 0: welcome.
    QWidget* p = Pages[0];
    Heading(p, "TAVOtool", 12, 16);
    Heading(p, "Installazione di TAVOedit", 48, 11);
    Text(p, "Benvenuto nel programma di installazione di TAVOedit. ", Left, 84, Width, 20);
    Text(p,
         "TAVOedit \xE8 il programma con cui si scrivono ipertesti: pagine di testo e finestre, "
         "collegamenti, immagini e mappe cliccabili, tabelle, moduli e filmati, raccolti in un "
         "solo documento che si legge anche con il lettore TAVOrd.",
         Left, 112, Width, 84);
    Text(p,
         "Con il sistema TAVOupload gli ipertesti si pubblicano sul server web della propria "
         "organizzazione, nei corsi o negli argomenti a cui si ha accesso, direttamente dal "
         "programma.",
         Left, 200, Width, 70);
    BAvanti = PageButton(p, "BAvanti", "Avanti >", 1, [this] { BAvantiClick(); });

    // 1: source.
    p = Pages[1];
    Text(p,
         "E' necessario scegliere la sorgente dell'installazione, cio\xE8 occorre dire al "
         "programma di installazione dove deve cercare i files di cui necessita.",
         Left, 12, Width, 56);
    Text(p,
         "Se stai installando il programma da dischetto, hard disk o CD-ROM scegli \"da "
         "disco\", se invece stai facendo l'installazione on-line dalla rete Internet, scegli "
         "\"da rete internet\".",
         Left, 72, Width, 72);
    RGinst = new QGroupBox(Q("Tipo di installazione:"), p);
    RGinst->setObjectName("RGinst");
    RGinst->setGeometry(Left, 156, 220, 84);
    RGinstInternet = new QRadioButton(Q("da rete Internet"), RGinst);
    RGinstInternet->setObjectName("RGinst0");
    RGinstInternet->setGeometry(14, 26, 190, 22);
    RGinstDisk = new QRadioButton(Q("da disco"), RGinst);
    RGinstDisk->setObjectName("RGinst1");
    RGinstDisk->setGeometry(14, 52, 190, 22);
    RGinstDisk->setChecked(true);
    // A radio button takes clicks on its circle and text only: no wider than they are.
    for (QRadioButton* r : {RGinstInternet, RGinstDisk}) r->resize(r->sizeHint().width(), 22);
    SpeedButton2 = PageButton(p, "SpeedButton2", "< Indietro", 0, [this] { ShowPage(0); });
    SpeedButton3 = PageButton(p, "SpeedButton3", "Avanti >", 1, [this] {
        // PCdrom is created later, with page 4; the handler reads the member only on a click, when
        // all pages exist. Showing it first undoes an earlier choice of the Internet, for which
        // the CD-ROM option is hidden.
        PCdrom->setVisible(true);
        if (RGinstInternet->isChecked()) {
            ShowPage(2);
            PCdrom->setVisible(false);
        } else {
            // An installation from disk has no use for the server data, so page 2 is skipped.
            ShowPage(3);
        }
    });

    // 2: internet source.
    p = Pages[2];
    Text(p,
         "E' necessario comunicare al programma l' indirizzo di rete da cui effettuare "
         "l'installazione. Normalmente dovrebbe essere sufficiente lasciare l'indirizzo gi\xE0 "
         "presente in casella, e premere semplicemente \"Avanti\".",
         Left, 12, Width, 90);
    auto* net = new QGroupBox(Q("Installazione da rete"), p);
    net->setObjectName("GroupBox1");
    net->setGeometry(Left, 110, Width, 150);
    Text(net, "Path di rete", 12, 30, 100, 20);
    EInstPath = Edit(net, "EInstPath", DefaultInstallPath, 112, 26, Width - 126);
    Text(net, "Server", 12, 70, 100, 20);
    EInstServer = Edit(net, "EInstServer", DefaultInstallServer, 112, 66, Width - 126);
    Text(net, "Porta", 12, 110, 100, 20);
    SEInstPorta = Port(net, "SEInstPorta", 112, 106);
    SpeedButton5 = PageButton(p, "SpeedButton5", "< Indietro", 0, [this] { ShowPage(1); });
    SpeedButton6 = PageButton(p, "SpeedButton6", "Avanti >", 1, [this] { ShowPage(3); });

    // 3: upload data.
    p = Pages[3];
    Text(p,
         "Se la tua organizzazione utilizza il sistema TAVOupload, contattando il responsabile "
         "potrai ricevere i dati corretti da immettere nelle caselle seguenti.   ",
         Left, 8, Width, 52);
    auto* up = new QGroupBox(Q("Dati TAVOupload"), p);
    up->setObjectName("GroupBox2");
    up->setGeometry(Left, 60, Width, 172);
    const char* labels[] = {"Utente", "Base dir di TAVO", "TAVOupload", "Server", "Porta"};
    for (int i = 0; i < 5; ++i) Text(up, labels[i], 12, 28 + i * 28, 110, 20);
    EUtente = Edit(up, "EUtente", "", 122, 24, Width - 136);
    // Replaces the 127 characters that Edit allows, so that the name keeps to the limit of the
    // settings.
    EUtente->setMaxLength(int(MaxSettingUser));
    ETavoBase = Edit(up, "ETavoBase", "/tavo/", 122, 52, Width - 136);
    Etavobase2 = Edit(up, "Etavobase2", "/cgi-bin/cgi-tavo/", 122, 80, Width - 136);
    Eserver = Edit(up, "Eserver", "", 122, 108, Width - 136);
    SEPorta = Port(up, "SEPorta", 122, 136);
    Text(p,
         "In caso di indecisione premi \"Avanti\":  questi parametri non sono fondamentali, e "
         "possono essere immessi/modificati successivamente usando \"Opzioni|Cambia\". ",
         Left, 238, Width, 56);
    // Goes back the way the user came: to the source choice for a disk, to the server data for the
    // Internet.
    SpeedButton7 = PageButton(p, "SpeedButton7", "< Indietro", 0,
                              [this] { ShowPage(RGinstDisk->isChecked() ? 1 : 2); });
    SpeedButton8 = PageButton(p, "SpeedButton8", "Avanti >", 1, [this] { ShowPage(4); });

    // 4: destination.
    p = Pages[4];
    Text(p,
         "Immetti la locazione dove desideri installare il programma, o scegli una directory "
         "esistente, quindi premi \"Fine\". ",
         Left, 6, Width, 52);
    Text(p, "Destinazione sul PC:", Left, 60, Width, 18);
    Elavoro = Edit(p, "Elavoro", "", Left, 78, Width);
    DirectoryListBox2 = new DirectoryListBox(p);
    DirectoryListBox2->setObjectName("DirectoryListBox2");
    DirectoryListBox2->setGeometry(Left, 106, 200, 116);
    DriveComboBox2 = new DriveComboBox(p);
    DriveComboBox2->setObjectName("DriveComboBox2");
    DriveComboBox2->setGeometry(Left, 226, 200, 24);
    connect(DirectoryListBox2, &DirectoryListBox::DirectoryChanged, this,
            &TFinst::DirectoryListBox2Change);
    // A new drive reaches the destination edit only when its folder can be opened; otherwise the
    // typed text stays.
    connect(DriveComboBox2, &DriveComboBox::DriveChanged, this, [this](const QString& root) {
        if (DirectoryListBox2->SetDirectory(root))
            DirectoryListBox2Change(DirectoryListBox2->Directory());
    });
    PCdrom = new QFrame(p);
    PCdrom->setObjectName("PCdrom");
    static_cast<QFrame*>(PCdrom)->setFrameShape(QFrame::StyledPanel);
    PCdrom->setGeometry(Left + 210, 106, Width - 210, 70);
    CBcdrom = new QCheckBox(Q("Installazione"), PCdrom);
    CBcdrom->setObjectName("CBcdrom");
    CBcdrom->setGeometry(8, 6, Width - 226, 22);
    CBcdrom->resize(CBcdrom->sizeHint().width(), 22);
    LCdrom = Text(PCdrom, "salvaspazio da CD-ROM", 8, 30, Width - 226, 36, "Label17");
    LabelVer = Text(p, "", Left + 210, 182, Width - 210, 66, "LabelVer");
    LFilName = Text(p, "", Left, 254, Width, 18, "LFilName");
    // SetFileText shortens the name to one line's width, which wrapping would defeat.
    LFilName->setWordWrap(false);
    Gauge1 = new QProgressBar(p);
    Gauge1->setObjectName("Gauge1");
    Gauge1->setRange(0, 100);
    Gauge1->setGeometry(Left, 274, Width, 18);
    Gauge1->hide();
    // CustomInstall is read at the click, since FormShow sets it long after the button is made.
    SpeedButton9 =
        PageButton(p, "SpeedButton9", "< Indietro", 0, [this] { ShowPage(CustomInstall ? 5 : 3); });
    BOk = PageButton(p, "BOk", "Fine", 1, [this] { BOkClick(); });

    // 5: custom install.
    p = Pages[5];
    Heading(p, "TAVOtool", 8, 14);
    Heading(p, "Installazione custom ipertesti", 40, 11);
    Text(p, "Benvenuto nel programma di installazione di:", Left, 72, Width, 18);
    Memo2 = new QPlainTextEdit(p);
    Memo2->setObjectName("Memo2");
    Memo2->setReadOnly(true);
    Memo2->setGeometry(Left, 92, Width, 150);
    LSingolare = Text(p,
                      "Premendo \"Avanti\" sarai guidato nell'installazione sul tuo Hard Disk "
                      "dell' ipertesto.",
                      Left, 248, Width, 40, "LSingolare");
    LPlurale = Text(p,
                    "Premendo \"Avanti\" sarai guidato nell'installazione sul tuo Hard Disk "
                    "degli ipertesti.",
                    Left, 248, Width, 40, "LPlurale");
    // Both wordings lie on the same spot; FormShow leaves one of them visible.
    LPlurale->hide();
    // A custom install goes straight to the destination. Pages 1 to 3 are never shown, so the
    // source stays "da disco" and the upload data stay as FormShow loaded them.
    SpeedButton12 = PageButton(p, "SpeedButton12", "Avanti >", 1, [this] { ShowPage(4); });

    // 6 and 7: done.
    for (int page : {6, 7}) {
        QLabel* h =
            Heading(Pages[page], "L'installazione \xE8 stata completata con successo.", 12, 11);
        // Heading allows 11 * 2 + 6 = 28 pixels, one line; this sentence may wrap onto a second.
        h->resize(Width, 48);
    }
    Text(Pages[6],
         "A questo punto \xE8 possibile vedere subito l'ipertesto, oppure uscire dal programma "
         "di installazione e vedere l'ipertesto in un secondo momento.",
         Left, 70, Width, 60);
    Text(Pages[6],
         "Per vedere l' ipertesto in un secondo momento sar\xE0 sufficiente aprire la cartella "
         "\"TAVO\" e cliccare sull' ipertesto desiderato. Gli utenti di Windows95 potranno "
         "raggiungere l'ipertesto scegliendo TAVO alla voce \xB0Programmi\" del men\xF9 Avvio.",
         Left, 138, Width, 110);
    Text(Pages[7],
         "A questo punto \xE8 possibile lanciare il programma TAVOedit per editare un nuovo "
         "ipertesto.",
         Left, 70, Width, 44);
    Text(Pages[7],
         "Per lanciare TAVOedit in un secondo momento sar\xE0 sufficiente aprire la cartella "
         "\"TAVO\" e cliccare sull' icona \"TAVO\". Gli utenti di Windows95 possono scegliere "
         "TAVO alla voce \xB0Programmi\" del men\xF9 Avvio.",
         Left, 120, Width, 90);
    Text(Pages[7], "Per vedere la guida on-line \xE8 sufficiente scegliere \"?|Guida...\"", Left,
         218, Width, 40);
    // Both done pages share these two handlers; what the launch button starts depends on Launch,
    // not on the page.
    auto launch = [this] { SpeedButton1Click(); };
    auto leave = [this] { SpeedButton4Click(); };
    SpeedButton1 = PageButton(Pages[6], "SpeedButton1", "&Vedi l'ipertesto", 1, launch);
    SpeedButton4 = PageButton(Pages[6], "SpeedButton4", "&Esci", 2, leave);
    SpeedButton10 = PageButton(Pages[7], "SpeedButton10", "&Lancia TAVOedit", 1, launch);
    SpeedButton11 = PageButton(Pages[7], "SpeedButton11", "&Esci", 2, leave);
    // The longer captions need 128 pixels. Growing to the left, from 330 to 290, keeps the right
    // edge and the gap to "&Esci"; these pages have no back button in the way.
    for (QPushButton* b : {SpeedButton1, SpeedButton10})
        b->setGeometry(b->x() - 40, b->y(), b->width() + 40, b->height());
}

int TFinst::CurrentPage() const { return PageControl->currentIndex(); }

void TFinst::ShowPage(int page) { PageControl->setCurrentIndex(page); }

void TFinst::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A spontaneous show comes from the window system, for instance after minimising. Running
    // FormShow then would throw the user back to the start and reload the fields.
    if (!event->spontaneous()) FormShow();
}

void TFinst::FormShow() {
    // BOkClick shows the window again after a success; the wizard must not start over then.
    if (InstallDone) {
        ShowPage(CustomInstall ? 6 : 7);
        return;
    }
    MayClose = false;
    MainHypertext = DefaultMainHypertext;
    ShowPage(0);
    CustomInstall = false;

    const std::string source = FromQString(sourceFolder_);
    const bool cdrom = IsCdromSource(source);
    CBcdrom->setEnabled(cdrom);
    LCdrom->setEnabled(cdrom);

    // What the controls hold now serves as fallback, so a key absent from setup.lst leaves its
    // control unchanged. The fields not filled here fall back to the defaults of SetupConfig.
    SetupConfig shown;
    shown.InstServer = FromQString(EInstServer->text());
    shown.InstPath = FromQString(EInstPath->text());
    shown.InstPort = SEInstPorta->value();
    shown.Server = FromQString(Eserver->text());
    shown.Porta = SEPorta->value();
    shown.TavoBaseDir = FromQString(ETavoBase->text());
    shown.TavoBaseDir2 = FromQString(Etavobase2->text());
    const SetupConfig c =
        ReadSetupConfig(ProfileFile(FindFileNoCase(ToLocalPath(source), "setup.lst")), shown);
    CustomInstall = c.CustomInstall;
    MainHypertext = c.MainHypertext;
    // Only a count of 1 takes the singular; 0 takes the plural like 2 does.
    LSingolare->setVisible(c.NumeroIpertesti == 1);
    LPlurale->setVisible(c.NumeroIpertesti != 1);
    EInstServer->setText(Q(c.InstServer));
    EInstPath->setText(Q(c.InstPath));
    // The spin box limits the value to its range: a port of 70000 in the list becomes 65535.
    SEInstPorta->setValue(c.InstPort);
    Eserver->setText(Q(c.Server));
    SEPorta->setValue(c.Porta);
    ETavoBase->setText(Q(c.TavoBaseDir));
    Etavobase2->setText(Q(c.TavoBaseDir2));

    if (CustomInstall) {
        Memo2->clear();
        // CONTENTS describes the hypertexts to the user. The installation can go on without it, so
        // a failure to open it only puts a notice in the memo.
        QFile contents(PathToQString(FindFileNoCase(ToLocalPath(source), "contents").string()));
        if (contents.open(QIODevice::ReadOnly)) {
            QString text = Q(contents.readAll().toStdString());
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            Memo2->setPlainText(text);
        } else {
            Memo2->setPlainText(Q("Non riesco a trovare il file CONTENTS, che\ncontiene le "
                                  "informazioni sugli ipertesti da installare."));
        }
        // Replaces the welcome page chosen above as the starting page.
        ShowPage(5);
        setWindowTitle(Q("Installazione custom ipertesti"));
    }

    ReadEditorIni("tavoedit.ini");
    // The user name comes from the ini alone; setup.lst has no preset for it.
    EUtente->setText(Q(ProgramSettings.Utente));
    // The work folder of the settings is offered when the list can open it, and the drive box then
    // follows; otherwise the edit offers the default folder.
    if (DirectoryListBox2->SetDirectory(Q(ToLocalPath(ProgramSettings.LavoroPath)))) {
        Elavoro->setText(Q(ProgramSettings.LavoroPath));
        DriveComboBox2->ShowDriveOf(DirectoryListBox2->Directory());
    } else {
        ProgramSettings.LavoroPath = FromQString(DirectoryListBox2->Directory());
        Elavoro->setText(Q(DefaultLavoroPath()));
    }
}

void TFinst::DirectoryListBox2Change(const QString& folder) {
    // The destination ends in one slash: `/home/tavo` becomes `/home/tavo/`, while the root `/` is
    // not doubled.
    Elavoro->setText(folder.endsWith('/') ? folder : folder + '/');
}

void TFinst::BAvantiClick() {
    ShowPage(1);
    PCdrom->setVisible(true);
}

void TFinst::BannullaClick() { close(); }

WizardValues TFinst::Values() const {
    // A copy of the controls, taken once: what the window shows later does not reach a running
    // installation.
    WizardValues v;
    v.Elavoro = FromQString(Elavoro->text());
    v.RGinst = RGinstInternet->isChecked() ? InstallSource::Internet : InstallSource::Disk;
    v.EInstPath = FromQString(EInstPath->text());
    v.EInstServer = FromQString(EInstServer->text());
    v.SEInstPorta = SEInstPorta->value();
    v.Eserver = FromQString(Eserver->text());
    v.SEPorta = SEPorta->value();
    v.ETavoBase = FromQString(ETavoBase->text());
    v.Etavobase2 = FromQString(Etavobase2->text());
    v.EUtente = FromQString(EUtente->text());
    // A tick counts only while the box is enabled, which FormShow does only for a CD-ROM source.
    v.CBcdrom = CBcdrom->isEnabled() && CBcdrom->isChecked();
    v.CustomInstall = CustomInstall;
    v.MainHypertext = MainHypertext;
    v.SourceFolder = FromQString(sourceFolder_);
    v.Win95 = Win95;
    return v;
}

void TFinst::BOkClick() {
    // The installation opens boxes and handles events while it runs, so this handler could be
    // entered again; a second run would work on the same files and controls.
    if (installing_) return;
    installing_ = true;
    // A stop left over from an earlier try would end this one at once.
    stopRequested_ = false;
    // Declared before `platform`, which works with the dialogue, so that it is destroyed after it.
    // It is filled only when no global dialogue exists.
    std::unique_ptr<TfStoDial> ownDialogue;
    TfStoDial* dialogue = fStoDial;
    if (!dialogue) dialogue = (ownDialogue = std::make_unique<TfStoDial>()).get();
    DesktopInstallPlatform platform(dialogue->Dialogue(), DesktopFolders::OfUser());
    // Returns only when the installation has ended. Until then the window stays alive through its
    // own callbacks.
    InstallOutcome out = RunInstallation(Values(), *this, platform);
    installing_ = false;

    switch (out.end) {
    case InstallEnd::Installed:
        Launch = out.launch;
        for (QPushButton* b : {SpeedButton1, SpeedButton10}) b->setToolTip(Q(Launch.Text()));
        // Must be set before show() below: that runs FormShow, which without it would reset the
        // wizard to its first page.
        InstallDone = true;
        MayClose = true;
        raise();
        activateWindow();
        // Becoming a stay-on-top window shows it again, on its done page.
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        show();
        ShowPage(CustomInstall ? 6 : 7);
        break;
    case InstallEnd::Stopped:
        // The user has already confirmed leaving, so closeEvent must not ask again.
        MayClose = true;
        close();
        break;
    case InstallEnd::Failed:
    case InstallEnd::Declined: break; // the destination page stays, for another try
    }
}

void TFinst::SpeedButton1Click() {
    std::string error;
    // When the program does not start, the user is told to open it from its icon; the wizard
    // closes in both cases.
    if (!StartProgram(Launch.program, Launch.arguments, &error))
        ShowInstallInfo("C'\xE8 qualche problema nel caricamento automatico.\r"
                        "Prova a cliccare tu stesso l'icona.");
    close();
}

void TFinst::SpeedButton4Click() { close(); }

void TFinst::closeEvent(QCloseEvent* event) {
    // True once the installation has succeeded or been stopped; until then each close asks first.
    if (MayClose) {
        event->accept();
        return;
    }
    if (AskInstallYesNo("Con questa scelta interrompi l'installazione\rSei sicuro?") != IDYES) {
        event->ignore();
        return;
    }
    if (installing_) {
        // The installation stops at its next file and closes the window then.
        stopRequested_ = true;
        // BOkClick is still waiting for RunInstallation, which uses this window for its prompts,
        // so the window must outlast it.
        event->ignore();
        return;
    }
    event->accept();
}

void TFinst::Timer1Timer() {
    // Counts 1 to 10 and round again: 9 gives 10, 10 gives 1. The cursors are numbered from 0,
    // hence the - 1 below.
    CursorFrame = CursorFrame % 10 + 1;
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(cursors_[CursorFrame - 1]);
}

// ---- the installation's boxes and page controls ----

void TFinst::ShowInstallInfo(std::string_view text) {
    raise();
    activateWindow();
    // The pointer is not assigned here: the box has to enter itself in fmsg when constructed, as
    // this window does in fInst, because the next line uses it. The window is its parent.
    if (!fmsg) new Tfmsg(this);
    fmsg->ShowText(text);
}

int TFinst::AskInstallYesNo(std::string_view text) {
    raise();
    activateWindow();
    QString body = Q(text);
    // The pairs go first; otherwise `a\r\nb` would get two line breaks. The messages of this file
    // use a bare '\r', which the next line converts.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QChar('\r'), QChar('\n'));
    QMessageBox box(QMessageBox::Information, Q("Installazione di TAVO"), body,
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName("AskInstallYesNo");
    // Keeps Qt from reading a '<' in a path or message as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.button(QMessageBox::Yes)->setText(Q("S\xEC"));
    box.button(QMessageBox::No)->setText(Q("No"));
    // Escape or closing the box counts as No, so the question about leaving cannot be confirmed by
    // accident.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? IDYES : IDNO;
}

std::optional<std::string> TFinst::AskForDisk(std::string_view path, std::string_view message) {
    if (!fDisk) new TfDisk(this);
    // The prompt asks its own questions through this window's box. Set before every use, so it
    // also holds for a prompt created elsewhere.
    fDisk->AskYesNo = [this](std::string_view t) { return AskInstallYesNo(t); };
    return fDisk->Ask(path, message);
}

void TFinst::ShowGauge(bool shown) { Gauge1->setVisible(shown); }

void TFinst::SetGauge(int percent) {
    Gauge1->setValue(std::clamp(percent, 0, 100));
    // Painted at once, since the installation holds the event loop and a normal update would wait.
    Gauge1->repaint();
}

void TFinst::SetVersionText(std::string_view text) { LabelVer->setText(Q(text)); }

void TFinst::SetFileText(std::string_view text) {
    const QString full = Q(text);
    LFilName->setToolTip(full);
    // Cut in the middle, so that the start of the path and the file name stay readable; the
    // tooltip keeps the full text.
    LFilName->setText(LFilName->fontMetrics().elidedText(full, Qt::ElideMiddle, LFilName->width()));
    LFilName->repaint();
}

void TFinst::SetBusy(bool busy) {
    // Qt stacks override cursors. This test makes repeated calls harmless: a second SetBusy(true)
    // pushes nothing, and a SetBusy(false) without a start does not pop a cursor set by someone
    // else.
    const bool shown = QApplication::overrideCursor() != nullptr && Timer1->isActive();
    if (busy && !shown) {
        CursorFrame = 1;
        QApplication::setOverrideCursor(cursors_[0]);
        Timer1->start();
    } else if (!busy && shown) {
        Timer1->stop();
        QApplication::restoreOverrideCursor();
    }
}

// Lets repaints and the cursor timer through but holds back mouse and keys, so no button handler
// runs in the middle of an expansion; Qt delivers the held input later.
void TFinst::KeepAlive() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

} // namespace tavo
