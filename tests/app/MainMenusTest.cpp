// The main window's menus in the running program: every menu and item where the program's
// menus should have it, with its caption, shortcut and the modes it shows in, in the editor
// and the reader program; every item chosen with the mouse reaching its command; the
// shortcuts typed; screenshots of each menu opened.
#include "AppFixture.h"
#include "Loopback.h"
#include "ModalDriver.h"
#include "MouseAtPlace.h"
#include "Screenshots.h"

#include "app/ProgramMode.h"
#include "app/StartupForms.h"
#include "app/TFInsBmp.h"
#include "app/TFNewLink.h"
#include "app/TFParsNewText.h"
#include "app/TfEditt.h"
#include "app/TfKeyy.h"
#include "app/TfOpzProg.h"
#include "app/TfText_m.h"
#include "convert/forms/TfImpRTF.h"
#include "document/DocumentHeader.h"
#include "document/EditorEngine.h"
#include "document/ObjectRef.h"
#include "document/view/PagePainter.h"
#include "document/view/TKVEdit.h"
#include "platform/ContextHelp.h"
#include "platform/ContextHelpServer.h"
#include "platform/Text.h"
#include "platform/core/HelpMacro.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <map>
#include <set>

namespace tavo::test {
namespace {

namespace fs = std::filesystem;

// The menus as the program should show them, written from what the program is to offer
// and not from its own table. `shown`: 'A' always, 'E' in editor mode only, 'O' outside
// editor mode only, 'P' never in the reader program, 'H' never. "-" is a separator.
struct Expected {
    // Object names from the top menu down, joined by '/', as Walk builds them. The unnamed
    // separators of one menu share a path, so "File1/-" stands twice in the table.
    const char* path;
    // The '&' before a mnemonic is part of the text compared, and so is a trailing blank, as in
    // "&Salva ".
    const char* caption;
    // The shortcut in Qt's portable spelling, such as "Ctrl+S"; empty for a row that has none.
    const char* keys;
    // The letter speaks for this row alone, and the menus above it count as well.
    // File1/Rete1/Opzioni3 is 'A' but is expected only in editor mode, because File1/Rete1 is 'E'.
    char shown;
};
// CheckMenus compares this table with the menu bar by position. The rows must therefore stand in
// menu order, with the rows of a submenu straight after the submenu itself; a row put elsewhere
// makes the rows around it fail too.
const Expected Menus[] = {
    {"File1", "&File", "", 'A'},
    {"File1/Nuovo1", "&Nuovo", "", 'P'},
    {"File1/N3", "-", "", 'P'},
    {"File1/Carica1", "&Apri...", "", 'A'},
    {"File1/Salva1", "&Salva", "Ctrl+S", 'E'},
    {"File1/Salvacome1", "Salva &come...", "", 'A'},
    {"File1/-", "-", "", 'A'},
    {"File1/Rete1", "TAVO&Upload", "", 'E'},
    {"File1/Rete1/Prendidallarete1", "&Prendi dalla rete...", "", 'A'},
    {"File1/Rete1/Mettiinrete1", "Metti in &rete...", "", 'E'},
    {"File1/Rete1/Manipolaindici1", "Cancella &ipertesti...", "", 'A'},
    {"File1/Rete1/Opzioni3", "&Configura...", "", 'A'},
    {"File1/Rete1/Cambiapassword1", "C&ambia password...", "", 'A'},
    {"File1/Prendifileinrete1", "&Prendi file qualsiasi in rete...", "", 'A'},
    {"File1/Stampa1", "S&tampa...", "", 'A'},
    {"File1/Predisponistampante1", "Pre&disponi stampante...", "", 'A'},
    {"File1/Esporta1", "Esp&orta...", "", 'A'},
    {"File1/-", "-", "", 'A'},
    {"File1/Esci1", "&Esci", "", 'A'},
    {"Opzioni1", "&Opzioni", "", 'A'},
    {"Opzioni1/Opzioni2", "Opzioni &Ipertesto...", "", 'A'},
    {"Opzioni1/Opzioniprogramma1", "Opzioni &Programma", "", 'A'},
    {"Opzioni1/Opzioniprogramma1/Cambia1", "C&ambia", "", 'A'},
    {"Opzioni1/Opzioniprogramma1/Salvaopzioni1", "&Salva ", "", 'A'},
    {"Opzioni1/Opzioniprogramma1/Ricarica1", "&Ricarica", "", 'A'},
    {"Opzioni1/Modolettore1", "Modo &lettore", "Ctrl+E", 'P'},
    {"Edit2", "&Edit", "", 'A'},
    {"Edit2/Undo1", "&Undo ", "Alt+Backspace", 'E'},
    {"Edit2/Selezionabrano1", "&Seleziona brano", "", 'A'},
    {"Edit2/Taglia2", "&Taglia", "", 'E'},
    {"Edit2/Copia2", "&Copia", "", 'A'},
    {"Edit2/Incolla3", "&Incolla", "", 'E'},
    {"Edit2/-", "-", "", 'A'},
    {"Edit2/Sfondo1", "S&fondo", "Ctrl+T", 'A'},
    {"Edit2/Refresh1", "&Refresh", "Ctrl+R", 'A'},
    {"Cerca1", "&Cerca", "", 'A'},
    {"Cerca1/Cercasostituisci1", "&Cerca-sostituisci...", "Ctrl+Q", 'E'},
    {"Cerca1/Cerca2", "&Cerca...", "Ctrl+Q", 'O'},
    {"Cerca1/Cercatramiteparolachiave1", "Cerca tramite &parola chiave...", "", 'A'},
    {"Cerca1/Cercatuttelepagineche1", "Cerca &tutte le pagine che...", "", 'E'},
    {"Cerca1/-", "-", "", 'A'},
    {"Cerca1/Sommario1", "&Sommario", "", 'A'},
    {"Cerca1/Copertina1", "C&opertina", "", 'A'},
    {"Inserisci1", "&Inserisci", "", 'E'},
    {"Inserisci1/Testo1", "&Testo", "", 'A'},
    {"Inserisci1/Testo1/AsciioRTF1", "&Ascii o Rtf...", "", 'A'},
    {"Inserisci1/Testo1/Helpdiwindows1", "&Help di windows...", "", 'A'},
    {"Inserisci1/Testo1/Html1", "&Html...", "", 'A'},
    {"Inserisci1/Testo1/Programma1", "&Programma...", "", 'H'},
    {"Inserisci1/Simbolo1", "&Simbolo...", "", 'A'},
    {"Inserisci1/Immagine1", "&Immagine", "", 'A'},
    {"Inserisci1/Immagine1/Nuovaimmagine1", "&Nuova immagine...", "", 'A'},
    {"Inserisci1/Immagine1/Nuovamappacliccabile1", "N&uova mappa cliccabile...", "", 'A'},
    {"Inserisci1/Immagine1/Immagine2", "&Immagine...", "", 'A'},
    {"Inserisci1/Immagine1/Mappacliccabile2", "&Mappa cliccabile...", "", 'A'},
    {"Inserisci1/Immagine1/Immaginedaclipboard1", "In&colla immagine...", "", 'A'},
    {"Inserisci1/Immagine1/Incollamappa1", "Incolla ma&ppa...", "", 'A'},
    {"Inserisci1/Tabella1", "Ta&bella...", "", 'A'},
    {"Inserisci1/Animazione1", "&Animazione...", "", 'A'},
    {"Inserisci1/Modulo1", "M&odulo", "", 'A'},
    {"Inserisci1/Modulo1/Iniziomodulo1", "&Inizio modulo...", "", 'A'},
    {"Inserisci1/Modulo1/Elementodimodulo1", "&Elemento di modulo...", "", 'A'},
    {"Inserisci1/Modulo1/Elementodinamico1", "Elemento &dinamico...", "", 'A'},
    {"Inserisci1/Modulo1/Pulsantedimodulo1", "&Pulsante di modulo...", "", 'A'},
    {"Inserisci1/Finestra1", "&Finestra...", "", 'A'},
    {"Inserisci1/Nuovapagina1", "&Nuova pagina...", "", 'A'},
    {"Finestre1", "Fi&nestre", "", 'E'},
    {"Finestre1/Gestioneoggetti1", "&Gestione oggetti...", "", 'A'},
    {"Finestre1/Gestioneparolechiave1", "Gestione &parole chiave...", "", 'A'},
    {"Finestre1/Strumentilowlevel1", "&Strumenti low level...", "", 'A'},
    {"Finestre1/Attributidellapagina1", "&Attributi della pagina...", "", 'A'},
    {"Finestre1/Frame1", "&Multitesti (frame)...", "", 'A'},
    {"Finestre1/Formato1", "&Formati del testo...", "", 'A'},
    {"Finestre1/Toolbar1", "&Toolbar", "", 'A'},
    {"Help2", "&?", "", 'A'},
    {"Help2/Informazioni2", "&Informazioni...", "", 'A'},
    {"Help2/Help1", "&Guida...", "", 'A'},
};

// One row of the program's menus as found on its menu bar.
struct Found {
    std::string path;
    std::string caption;
    std::string keys;
    bool shown; // the row and every menu above it
};

// Adds the rows of `menu` to `out` depth first, a submenu before its own items, which is the order
// of the table. `shown` brings down whether the menus above are visible.
void Walk(QMenu* menu, const std::string& path, bool shown, std::vector<Found>& out) {
    for (QAction* a : menu->actions()) {
        // An action in a hidden submenu can still call itself visible, so its own flag counts only
        // together with that of the menus above.
        const bool visible = shown && a->isVisible();
        // A submenu is known by the name of its QMenu and not by that of the action that opens it;
        // a plain item has only its action's name.
        std::string name =
            a->menu() ? a->menu()->objectName().toStdString() : a->objectName().toStdString();
        // N3 keeps its name because its row has a visibility of its own: it is 'P', where the
        // other separators are 'A'.
        if (a->isSeparator() && name != "N3") name = "-";
        // The portable form of the shortcut does not change with the platform or the language, so
        // it can be compared with fixed text.
        out.push_back({path + "/" + name, a->isSeparator() ? "-" : FromQString(a->text()),
                       a->shortcut().toString(QKeySequence::PortableText).toStdString(), visible});
        if (a->menu()) Walk(a->menu(), path + "/" + name, visible, out);
    }
}

// Starts the walk at the menu bar. The top menus get rows of their own here, since Walk adds only
// what is inside the menu it is given.
std::vector<Found> ProgramMenus(TfPrinc& w) {
    std::vector<Found> out;
    for (QAction* a : w.menuBar()->actions()) {
        QMenu* menu = a->menu();
        // An action of the bar that opens no menu gets no row, and so does not count in the
        // comparison with the table.
        if (!menu) continue;
        const std::string name = menu->objectName().toStdString();
        out.push_back({name, FromQString(a->text()), "", a->isVisible()});
        Walk(menu, name, a->isVisible(), out);
    }
    return out;
}

// Whether a row should be shown: it and every menu above it.
bool ShouldShow(const std::string& path, bool editorMode, bool readerProgram) {
    // Rows with the same path overwrite each other here. That changes nothing as long as they have
    // the same letter, as the two "File1/-" rows have.
    std::map<std::string, char> shown;
    for (const Expected& e : Menus) shown[e.path] = e.shown;
    // Tries each head of the path from the top menu down. For "File1/Rete1/Opzioni3" these are
    // "File1", "File1/Rete1" and the whole path. When no '/' is left, `cut` is npos and the head
    // is the whole path.
    for (size_t cut = path.find('/');; cut = path.find('/', cut + 1)) {
        const std::string head = cut == std::string::npos ? path : path.substr(0, cut);
        // A path that is not in the table gives a zero letter, which falls to the default and
        // hides nothing.
        switch (shown[head]) {
        case 'E':
            if (!editorMode) return false;
            break;
        case 'O':
            if (editorMode) return false;
            break;
        case 'P':
            if (readerProgram) return false;
            break;
        case 'H': return false;
        default: break;
        }
        // The whole path was the last head tested and none hid the row. Returning here also keeps
        // the loop from going on from npos.
        if (cut == std::string::npos) return true;
    }
}

// Compares the whole menu bar with the table for one mode. `where` names the mode in the failure
// text, since the same row is checked several times in one test.
void CheckMenus(TfPrinc& w, bool editorMode, bool readerProgram, const char* where) {
    const std::vector<Found> found = ProgramMenus(w);
    // Stops before the loop when the counts differ, because the index `i` is used in both lists.
    // The assertion leaves only this function; the calling test goes on.
    ASSERT_EQ(found.size(), std::size(Menus)) << where;
    for (size_t i = 0; i < found.size(); ++i) {
        const Expected& e = Menus[i];
        const Found& f = found[i];
        EXPECT_EQ(f.path, e.path) << where;
        // The mode toggle names the mode it leads to.
        const std::string caption =
            f.path == "Opzioni1/Modolettore1" && !editorMode ? "Modo &editor" : e.caption;
        EXPECT_EQ(f.caption, caption) << e.path;
        EXPECT_EQ(f.keys, e.keys) << e.path;
        EXPECT_EQ(f.shown, ShouldShow(e.path, editorMode, readerProgram))
            << where << ": " << e.path;
    }
}

// Starts the program with help requests, file dialogs and modal windows under the test's control.
// A step for a modal window has to be given to `modal` before the command that opens it, because
// such a command returns only once its window is closed.
class MainMenusTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The socket lies in the test's own folder, and ListenForHelp opens its server on this
        // same name, so the program's help requests arrive there.
        help.socketName = QString::fromStdString((dir / "help.sock").string());
        // No reader process is started or stopped by these tests: starting one only gives back 0
        // and stopping one does nothing.
        help.startReader = [] { return int64_t(0); };
        help.stopReader = [](int64_t) {};
    }
    // The document: a cover page and an index page, the editor active on the cover.
    TfPrinc& StartEditing(const QString& exe = "/usr/bin/tavoedit") {
        // The name of the executable decides which program runs: this default starts in editor
        // mode, while a path ending in TAVORD gives the reader program.
        TfPrinc& w = Start(exe);
        w.resize(700, 500);
        int32_t index = AppendObjectSlot(testoHtml);
        ObjectStore.Page(index).Status = 0;
        ObjectStore.Page(index).Title.assign("Indice");
        // The length is given because the text holds zero bytes: 6 letters and 2 closing zeros
        // make 8. Without it the string would end at the first zero.
        ObjectStore.Page(index).SetStoredText(std::string("Indice\0\0", 8));
        DocHeader.IndexPage = index;
        QTest::qWait(350);
        w.activateWindow();
        // An EXPECT and not an ASSERT, since this function returns a value and a failing ASSERT
        // can only return nothing.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        w.Edit1->setFocus();
        // A file dialog is replaced by a note of its title and an answer without a file. A test
        // can so tell which command asked, and nothing is loaded or saved.
        w.RunFileDialog = [this](const FileDialogRequest& r) {
            fileDialogs.push_back(r.title);
            return std::optional<std::string>();
        };
        return w;
    }
    // A help server standing in for the reader: the pages asked for.
    void ListenForHelp() {
        // Keeps the page number of each macro received and answers that it was shown. Requests
        // come in while events are handled, so a test has to wait for `helpPages` to fill after it
        // asks for help.
        server = std::make_unique<ContextHelpServer>(
            [this](const std::string& macro, const std::function<void(bool)>& answer) {
                helpPages.push_back(ParseHelpMacro(macro).page);
                answer(true);
            });
        ASSERT_TRUE(server->Listen(help.socketName));
    }
    // Counts the boxes with this exact text since the sink was last emptied. Boxes add up over a
    // test, so callers compare the count before and after a command.
    int NotAvailable() const {
        int n = 0;
        for (const ShownBox& b : sink.shown) n += b.text == "Funzione non ancora disponibile.";
        return n;
    }

    KeptHelpClient kept;
    // Refers into `kept`, which must stay declared before it: members are built in the order of
    // their declaration.
    ContextHelpClient& help = kept.c;
    std::unique_ptr<ContextHelpServer> server;
    std::vector<std::string> helpPages;
    std::vector<std::string> fileDialogs;
    ModalDriver modal;
};

// Goes to reader view and back, so that the rows hidden on the way out are also seen to return.
TEST_F(MainMenusTest, EveryMenuAndItemWithItsCaptionShortcutAndModes) {
    TfPrinc& w = StartEditing();
    ASSERT_EQ(ProgramMode, EditorMode);
    CheckMenus(w, true, false, "editor mode");
    EXPECT_TRUE(w.Sfondo1->isCheckable());
    EXPECT_TRUE(w.Sfondo1->isChecked());
    // The command is a toggle: this call leads to reader view, the next one back to the editor.
    w.Modolettore1Click();
    ASSERT_EQ(ProgramMode, ReaderView);
    CheckMenus(w, false, false, "reader view");
    w.Modolettore1Click();
    CheckMenus(w, true, false, "editor mode again");
}

// Uses Start and not StartEditing, as the reader program has no page to be edited. The name in
// capitals must be recognised too; the help test below uses small letters.
TEST_F(MainMenusTest, TheReaderProgramHasNoNewNoModeToggle) {
    TfPrinc& w = Start("/opt/tavo/TAVORD");
    ASSERT_EQ(ProgramMode, ReaderProgram);
    CheckMenus(w, false, true, "reader program");
}

// Every item chosen with the mouse, in editor mode, and what it does.
TEST_F(MainMenusTest, EveryItemChosenWithTheMouseReachesItsCommand) {
    // Runs all the cases in one window, one after the other, then looks in the table for items
    // that no case covers. An item added to the menus needs a row in the table and a case here.
    TfPrinc& w = StartEditing();
    ListenForHelp();
    // The click on the page gives it an active editor, which the editing and insert commands need.
    QTest::mouseClick(w.PageView->PaintBox(), Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_TRUE(ActiveEditor);

    // A window that opens: its name, then it is cancelled with its close.
    auto opens = [this](const char* name, std::function<void(QWidget*)> check = {}) {
        // Gives back a function to be used as a case's `before`, so the step is queued just ahead
        // of the choice and not while the list is built. Name and check are copied because the
        // function runs after `opens` has returned.
        return [this, name, check] {
            modal.Then([name, check](QWidget* window) {
                EXPECT_EQ(window->objectName().toStdString(), name);
                if (check) check(window);
                // Without the rejection the command would not return, and the next case would not
                // be reached.
                if (auto* d = qobject_cast<QDialog*>(window)) d->reject();
            });
        };
    };
    // Three items open the same TfOpzProg window, each on another page; only the current tab tells
    // whether the right command ran.
    auto optionsPage = [](int page) {
        return [page](QWidget* window) {
            auto* tabs = window->findChild<QTabWidget*>("TabbedNotebook1");
            ASSERT_TRUE(tabs);
            EXPECT_EQ(tabs->currentIndex(), page);
        };
    };
    std::set<std::string> notAvailable;
    // A row without `before` or `after` leaves that function empty, and the loop skips it.
    struct Case {
        const char* path;
        std::function<void()> before; // sets up what the command meets
        std::function<void()> after;  // checks what it did
        // With true, the case would have to raise the number of "not available" boxes; with false,
        // as in all the rows below, the number must stay as it was.
        bool toCome = false;          // its command is still to come and says so
    };
    // The order matters, since a case finds what the earlier ones left. Salvacome1 empties
    // `fileDialogs` because Salva1 has just asked with the same title. The "abc" typed for
    // Selezionabrano1 is later cut, pasted and copied. Ricarica1 reads the options that
    // Salvaopzioni1 has just written, so the 99 set only in memory gives way to 30.
    const std::vector<Case> cases = {
        {"File1/Nuovo1",
         [&] {
             // Marked as changed, the document makes the command ask first, and the No queued here
             // answers it. Carica1 then clears the mark so that its file dialog comes without a
             // question.
             w.DocumentModified = 1;
             sink.answer(IDNO);
         },
         [&] { EXPECT_EQ(sink.lastText().substr(0, 29), "Non hai salvato il file attua"); }},
        {"File1/Carica1", [&] { w.DocumentModified = 0; },
         [&] { EXPECT_EQ(fileDialogs.back(), "Carica file KVX"); }},
        {"File1/Salva1", {}, [&] { EXPECT_EQ(fileDialogs.back(), "Salva struttura in KVX"); }},
        {"File1/Salvacome1", [&] { fileDialogs.clear(); },
         [&] { EXPECT_EQ(fileDialogs, std::vector<std::string>{"Salva struttura in KVX"}); }},
        {"File1/Rete1/Prendidallarete1", opens("FprendiIp"), {}},
        {"File1/Rete1/Mettiinrete1", opens("Frete1"), {}},
        {"File1/Rete1/Manipolaindici1", opens("fCancella"), {}},
        {"File1/Rete1/Opzioni3", opens("TfOpzProg", optionsPage(TfOpzProg::ServerPage)), {}},
        {"File1/Rete1/Cambiapassword1",
         opens("TfOpzProg", optionsPage(TfOpzProg::PasswordPage)),
         {}},
        {"File1/Prendifileinrete1", opens("fPrendi"), {}},
        {"File1/Stampa1",
         opens("fstampa", [](QWidget* d) { EXPECT_EQ(d->windowTitle(), "Stampa"); }),
         {}},
        {"File1/Predisponistampante1", opens("PrinterSetupDialog1"), {}},
        {"File1/Esporta1",
         opens("fstampa", [](QWidget* d) { EXPECT_EQ(d->windowTitle(), "Esporta"); }),
         {}},
        {"File1/Esci1",
         [&] {
             // Cancel is the answer that keeps the program running, so the remaining cases still
             // have their window.
             w.DocumentModified = 1;
             sink.answer(IDCANCEL);
         },
         [&] {
             EXPECT_EQ(sink.lastText(), "Salvo le ultime modifiche apportate all'ipertesto?");
             EXPECT_FALSE(w.Closed());
             // Cleared so that the later commands do not ask about unsaved changes.
             w.DocumentModified = 0;
         }},
        {"Opzioni1/Opzioni2", opens("TfOpz"), {}},
        {"Opzioni1/Opzioniprogramma1/Cambia1",
         opens("TfOpzProg", optionsPage(TfOpzProg::GeneralPage)),
         {}},
        {"Opzioni1/Opzioniprogramma1/Salvaopzioni1", [&] { fs::remove(Ini()); },
         [&] { EXPECT_NE(FileBytes(Ini()).find("[EditPos]"), std::string::npos); }},
        {"Opzioni1/Opzioniprogramma1/Ricarica1", [&] { ProgramSettings.NumImageCache = 99; },
         [&] { EXPECT_EQ(ProgramSettings.NumImageCache, 30); }},
        {"Opzioni1/Modolettore1",
         {},
         [&] {
             EXPECT_EQ(ProgramMode, ReaderView);
             // Back to editor mode, which the cases that follow need.
             w.Modolettore1Click();
             QTest::qWait(350);
             // After the change of mode the page is clicked again to have an active editor for the
             // Undo case, which types on it.
             QTest::mouseClick(w.PageView->PaintBox(), Qt::LeftButton, {}, QPoint(20, 10));
         }},
        {"Edit2/Undo1", [&] { QTest::keyClicks(w.Edit1, "xyz"); },
         [&] {
             EXPECT_EQ(std::string(ActiveEditor->Engine().Text).find("xyz"), std::string::npos);
             // The click readies the page for the next case, which types "abc" at once.
             QTest::mouseClick(w.PageView->PaintBox(), Qt::LeftButton, {}, QPoint(20, 10));
         }},
        {"Edit2/Selezionabrano1", [&] { QTest::keyClicks(w.Edit1, "abc"); },
         [&] { EXPECT_TRUE(ActiveEditor->Engine().HasSelection); }},
        {"Edit2/Sfondo1",
         {},
         [&] {
             EXPECT_FALSE(BackgroundPicturesShown);
             EXPECT_FALSE(w.Sfondo1->isChecked());
             // A second trigger turns the pictures on again, so the later cases find the page as
             // it was at the start.
             w.Sfondo1->trigger();
             EXPECT_TRUE(BackgroundPicturesShown);
         }},
        {"Edit2/Refresh1", {}, [&] { EXPECT_TRUE(w.Panel1->isVisible()); }},
        {"Cerca1/Cercasostituisci1", opens("TfCerca"), {}},
        {"Cerca1/Cercatramiteparolachiave1", opens("TfTrova"), {}},
        {"Cerca1/Sommario1", {}, [&] { EXPECT_EQ(CurrentPage, DocHeader.IndexPage); }},
        {"Cerca1/Copertina1", {}, [&] { EXPECT_EQ(CurrentPage, DocHeader.CoverPage); }},
        {"Inserisci1/Testo1/Helpdiwindows1",
         {},
         [&] {
             EXPECT_EQ(fileDialogs.back(),
                       "Importa ipertesto RTF in formato compatibile HCP Windows");
         }},
        // The clipboard's picture taken as a map or as a picture: the picture form is told
        // which before the paste (with no picture on the clipboard, nothing is pasted).
        {"Inserisci1/Immagine1/Incollamappa1", {}, [] { EXPECT_EQ(FInsBmp->TipoImg(), 1); }},
        {"Inserisci1/Immagine1/Immaginedaclipboard1", {}, [] { EXPECT_EQ(FInsBmp->TipoImg(), 0); }},
        // Cut, paste and copy reach the page's keys through the tool bar's buttons: the
        // page's "abc" typed above goes, comes back, and is copied.
        {"Edit2/Taglia2", [&] { w.Selezionabrano1Click(); },
         [&] {
             // The cut has to take the text off the page and also leave it on the clipboard, from
             // where the next case pastes it.
             EXPECT_EQ(std::strstr(ActiveEditor->Engine().Text, "abc"), nullptr);
             EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("\f\f"));
         }},
        {"Edit2/Incolla3",
         {},
         [&] { EXPECT_NE(std::strstr(ActiveEditor->Engine().Text, "abc"), nullptr); }},
        {"Edit2/Copia2",
         [&] {
             // The cut left text with the same beginning on the clipboard. Emptied first, the
             // clipboard can pass the check only through this copy.
             QGuiApplication::clipboard()->clear();
             w.Selezionabrano1Click();
         },
         [&] { EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("\f\f")); }},
        {"Inserisci1/Testo1/AsciioRTF1",
         {},
         [&] { EXPECT_EQ(fileDialogs.back(), "Importa testo ASCII o RTF"); }},
        // A picture or a map is chosen in the object manager.
        {"Inserisci1/Immagine1/Immagine2", opens("TFNewLink"), {}},
        {"Inserisci1/Immagine1/Nuovaimmagine1",
         opens("fcarica",
               [](QWidget* d) {
                   // The picture and the map item share the fcarica window; its title and the
                   // panel it shows tell which of them opened it.
                   EXPECT_EQ(d->windowTitle(), "Caricamento immagini");
                   EXPECT_TRUE(d->findChild<QWidget*>("PanImm")->isVisible());
               }),
         {}},
        {"Inserisci1/Immagine1/Nuovamappacliccabile1",
         opens("fcarica",
               [](QWidget* d) {
                   EXPECT_EQ(d->windowTitle(),
                             "Caricamento immagini e definizione zone cliccabili");
                   EXPECT_TRUE(d->findChild<QWidget*>("PanMappa")->isVisible());
               }),
         {}},
        {"Inserisci1/Immagine1/Mappacliccabile2", opens("TFNewLink"), {}},
        {"Inserisci1/Tabella1", opens("fTabs"), {}},
        {"Inserisci1/Animazione1", opens("fMultiM"), {}},
        {"Inserisci1/Modulo1/Iniziomodulo1", opens("Finiziof"), {}},
        {"Inserisci1/Modulo1/Elementodimodulo1", opens("Fstatic"), {}},
        {"Inserisci1/Modulo1/Elementodinamico1", opens("Fdinam"), {}},
        {"Inserisci1/Modulo1/Pulsantedimodulo1", opens("Fbottone"), {}},
        {"Inserisci1/Testo1/Html1", opens("Tfinp"),
         [&] { EXPECT_FALSE(w.BBrowseOn->isChecked()); }},
        {"Cerca1/Cercatuttelepagineche1", opens("FCercaPag"), {}},
        {"Inserisci1/Simbolo1", opens("FInsSym"), {}},
        {"Inserisci1/Finestra1", opens("FFloatFr"), {}},
        {"Inserisci1/Nuovapagina1", opens("FParsNewText"), {}},
        {"Finestre1/Gestioneparolechiave1",
         {},
         [&] {
             // This window is not modal: the command returns with it open, so it needs no driver
             // step and is looked at afterwards. It is hidden again before the next mouse choice.
             EXPECT_TRUE(fKeyy->isVisible());
             fKeyy->hide();
         }},
        {"Finestre1/Attributidellapagina1", opens("FParsNewText"), {}},
        {"Finestre1/Frame1", opens("fframes"), {}},
        {"Finestre1/Formato1", opens("FFormato"), {}},
        {"Finestre1/Strumentilowlevel1",
         {},
         [&] {
             EXPECT_TRUE(fText_m->isVisible());
             fText_m->hide();
         }},
        {"Finestre1/Gestioneoggetti1",
         {},
         [&] {
             EXPECT_TRUE(FNewLink->isVisible());
             FNewLink->hide();
         }},
        {"Finestre1/Toolbar1", [&] { fEditt->move(-500, 5000); },
         [&] { EXPECT_EQ(fEditt->pos(), QPoint(0, 0)); }},
        {"Help2/Informazioni2",
         opens("TfAbout", [](QWidget* d) { EXPECT_TRUE(d->windowTitle().endsWith(" editor")); }),
         {}},
        {"Help2/Help1",
         {},
         [&] {
             // The request travels through the socket, so it arrives some time after the item was
             // chosen.
             ASSERT_TRUE(QTest::qWaitFor([&] { return !helpPages.empty(); }, 3000));
             // The editor's guide opens on page 1; the reader program asks for 51.
             EXPECT_EQ(helpPages.back(), "1");
         }},
    };
    // Every shown item of the menus, each once: those without a case say what is missing.
    std::set<std::string> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        covered.insert(c.path);
        // Taken before the case's own preparation, so a "not available" box that appears there
        // counts as well.
        const int before = NotAvailable();
        if (c.before) c.before();
        ChooseWithTheMouse(w, c.path);
        if (c.after) c.after();
        if (c.toCome) EXPECT_GT(NotAvailable(), before);
        else EXPECT_EQ(NotAvailable(), before);
        const std::string path = c.path;
        if (c.toCome) notAvailable.insert(path.substr(path.rfind('/') + 1));
    }
    // Goes through the table for items the list forgot. One that says it is not available ends up
    // in `notAvailable` and fails the last check; one that does anything else fails at once.
    for (const Expected& e : Menus) {
        const std::string path = e.path;
        // Looks the action up by the last part of its path, so item names must differ over the
        // whole window. Unnamed separators are found under no name and are skipped.
        QAction* a =
            w.findChild<QAction*>(QString::fromStdString(path.substr(path.rfind('/') + 1)));
        // 'O' rows cannot be chosen in editor mode; the only one, Cerca2, has its own test. A path
        // without '/' is a top menu, which is no command.
        if (e.shown == 'H' || e.shown == 'O' || !a || a->menu() || a->isSeparator() ||
            covered.count(path) || path.find('/') == std::string::npos)
            continue;
        SCOPED_TRACE(path);
        const int before = NotAvailable();
        ChooseWithTheMouse(w, path);
        if (NotAvailable() == before + 1) notAvailable.insert(path.substr(path.rfind('/') + 1));
        else ADD_FAILURE() << path << " did nothing the test knows of: " << sink.lastText();
    }
    // Nothing is still to come: no item says so.
    EXPECT_EQ(notAvailable, std::set<std::string>{});
}

TEST_F(MainMenusTest, OutsideEditorModeTheSearchHasNoReplacement) {
    TfPrinc& w = StartEditing();
    w.Modolettore1Click();
    // Both search items open TfCerca, so the title is what shows that this is the search alone.
    modal.Then([](QWidget* window) {
        EXPECT_EQ(window->objectName(), "TfCerca");
        EXPECT_EQ(window->windowTitle(), "Cerca");
        qobject_cast<QDialog*>(window)->reject();
    });
    ChooseWithTheMouse(w, "Cerca1/Cerca2");
}

TEST_F(MainMenusTest, TheReaderProgramsHelpAndAboutBox) {
    TfPrinc& w = Start("/opt/tavo/tavord");
    ListenForHelp();
    modal.Then([](QWidget* window) {
        EXPECT_TRUE(window->windowTitle().endsWith(" reader"));
        qobject_cast<QDialog*>(window)->reject();
    });
    ChooseWithTheMouse(w, "Help2/Informazioni2");
    // No step is queued for the guide: it opens no window here, only a request to the help server.
    ChooseWithTheMouse(w, "Help2/Help1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !helpPages.empty(); }, 3000));
    EXPECT_EQ(helpPages.back(), "51");
}

// Without an editor that has the keys, the insert commands say so instead.
TEST_F(MainMenusTest, InsertCommandsWithoutAnEditorAskForOne) {
    TfPrinc& w = StartEditing();
    // As after the page's editors were given up: none to give the keys back either.
    ActiveEditor = nullptr;
    w.LastActiveEditor = nullptr;
    for (const char* path :
         {"Inserisci1/Simbolo1", "Inserisci1/Finestra1", "Inserisci1/Immagine1/Nuovaimmagine1",
          "Inserisci1/Immagine1/Nuovamappacliccabile1"}) {
        // No driver step is queued, because the message is expected in place of the command's
        // window.
        ChooseWithTheMouse(w, path);
        EXPECT_EQ(sink.lastText(), "Selezionare una finestra editabile!") << path;
    }
}

// The tip lamp shows the help page its tip begins with.
TEST_F(MainMenusTest, TheTipLampOpensTheTipsHelpPage) {
    TfPrinc& w = StartEditing();
    ListenForHelp();
    // A tip begins with the number of its help page and a comma; here "30," must lead to page
    // "30".
    w.Memo2->setPlainText("30,Con TAVOupload puoi mettere il tuo ipertesto in rete.");
    // The memo holds a single tip, and the index has to point at it.
    w.TipIndex = 0;
    ASSERT_TRUE(w.Image5->isVisible());
    ClickAt(w.Image5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !helpPages.empty(); }, 3000));
    EXPECT_EQ(helpPages.back(), "30");
}

// The shortcuts of the Edit menu typed on the page.
TEST_F(MainMenusTest, EditShortcutsFromThePage) {
    TfPrinc& w = StartEditing();
    QTest::mouseClick(w.PageView->PaintBox(), Qt::LeftButton, {}, QPoint(20, 10));
    w.Edit1->setFocus();
    // The keys go to the widget with the focus, so the rest of the test means nothing unless the
    // page's Edit1 has it.
    ASSERT_EQ(QApplication::focusWidget(), w.Edit1);

    QTest::keyClick(w.Edit1, Qt::Key_T, Qt::ControlModifier);
    EXPECT_FALSE(BackgroundPicturesShown);
    EXPECT_FALSE(w.Sfondo1->isChecked());
    // Typed twice, the shortcut must bring back both the pictures and the item's check mark.
    QTest::keyClick(w.Edit1, Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(BackgroundPicturesShown);
    EXPECT_TRUE(w.Sfondo1->isChecked());

    // Refresh hides Panel1 and shows it again before the key press returns, so the panel looks the
    // same before and after. Counting its Hide events is what proves that the refresh took place.
    int hidden = 0;
    struct Counter : QObject {
        int* n;
        explicit Counter(int* n) : n(n) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Hide) ++*n;
            // False lets the event go on to the panel; the filter only counts.
            return false;
        }
    } counter(&hidden);
    w.Panel1->installEventFilter(&counter);
    QTest::keyClick(w.Edit1, Qt::Key_R, Qt::ControlModifier);
    // Taken off at once, so hides caused by the later typing do not count.
    w.Panel1->removeEventFilter(&counter);
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(w.Panel1->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.Edit1); // the keys stay with the page

    QTest::keyClicks(w.Edit1, "qwerty");
    ASSERT_NE(std::string(ActiveEditor->Engine().Text).find("qwerty"), std::string::npos);
    QTest::keyClick(w.Edit1, Qt::Key_Backspace, Qt::AltModifier);
    // Checked again after the undo, because the next line reads the text through this pointer.
    ASSERT_TRUE(ActiveEditor);
    EXPECT_EQ(std::string(ActiveEditor->Engine().Text).find("qwerty"), std::string::npos);
}

// The buttons that stand for menu items give the same commands, pressed with the mouse.
TEST_F(MainMenusTest, ButtonsGiveTheCommandsOfTheirItems) {
    TfPrinc& w = StartEditing();
    ClickAt(w.BGestOgg);
    EXPECT_TRUE(FNewLink->isVisible());
    FNewLink->hide();
    // Three steps for the three buttons that open a modal window, used in the order queued:
    // BCercaOgg opens FCercaPag, then Bpro and BNewPageScolleg each open FParsNewText.
    for (const char* dialog : {"FCercaPag", "FParsNewText", "FParsNewText"}) {
        modal.Then([dialog](QWidget* window) {
            EXPECT_EQ(window->objectName(), dialog);
            qobject_cast<QDialog*>(window)->reject();
        });
    }
    ClickAt(w.BCercaOgg);
    ClickAt(w.Bpro);
    ClickAt(w.BNewPageScolleg);
    ClickAt(w.BGestKey);
    EXPECT_TRUE(fKeyy->isVisible());
    fKeyy->hide();
    ClickAt(w.Bcarica);
    // Exactly one request, so none of the buttons pressed before Bcarica asked for a file.
    ASSERT_EQ(fileDialogs.size(), 1u);
    EXPECT_EQ(fileDialogs[0], "Carica file KVX");
    modal.Then([](QWidget* window) {
        EXPECT_EQ(window->objectName(), "TfTrova");
        qobject_cast<QDialog*>(window)->reject();
    });
    ClickAt(w.BCerca);
    ClickAt(w.BVisSorg);
    EXPECT_TRUE(fText_m->isVisible());
}

// Before a picture's pop-up cuts, copies or deletes it, exactly its tag is selected.
TEST_F(MainMenusTest, TheClickedPictureIsSelectedAsItsTagAlone) {
    TfPrinc& w = StartEditing();
    const int32_t picture = AllocObjectSlot(immagine);
    ObjectStore.Image(picture).Status = 1;
    // No file of this name is created: the selection is to work on the tag in the text, whether or
    // not the picture can be loaded.
    ObjectStore.Image(picture).Path.assign((dir / "manca.png").string());
    const std::string tag = MakeObjectTag(MakeObjectRef(immagine, uint32_t(picture)));
    ObjectStore.Page(0).SetStoredText("prima " + tag + " dopo" + std::string(2, '\0'));
    w.ShowPage(0, false, false, false);
    QTest::mouseClick(w.PageView->PaintBox(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(ActiveEditor);
    const EditorEngine& e = ActiveEditor->Engine();
    // The position is searched for in the editor's own text, since that is what
    // SelectClickedObject counts in.
    const int at = static_cast<int>(std::string(e.Text).find(tag));
    // "prima " stands before the tag, so 0 would be wrong, and a tag that is not found gives -1
    // and fails here too.
    ASSERT_GT(at, 0);
    w.SelectClickedObject(at);
    EXPECT_TRUE(e.HasSelection);
    // The caret may stand at either end of the selection, so the ends are put in order before they
    // are compared.
    const int from = std::min<int>(e.CaretState.CaretChar, e.CaretState.AnchorChar);
    const int to = std::max<int>(e.CaretState.CaretChar, e.CaretState.AnchorChar);
    EXPECT_EQ(from, at);
    // A tag is 11 characters long. One that starts at 6 is selected from 6 to 17, without the
    // blank that follows it.
    EXPECT_EQ(to, at + 11);

    ActiveEditor = nullptr; // without an editor, nothing is selected
    w.SelectClickedObject(at);
}

// The frame-set command on the shown page: the designer opened on a new frame set of that
// page; cancelled, the page stays as it was; OK makes it the frame set's base.
TEST_F(MainMenusTest, TheFrameSetCommandOpensTheDesignerOnTheShownPage) {
    // Stands in for the frame designer without a window. It notes what it was asked and, only when
    // `accept` is set, makes a frame set and hands its index back through `workIndex`.
    struct Designer : FrameSetDesigner {
        bool accept = false;
        std::vector<std::pair<int32_t, int32_t>> opened; // index, base page
        bool Design(int32_t index, int32_t basePage, int32_t& workIndex) override {
            opened.emplace_back(index, basePage);
            // False is the answer of a cancelled designer; `workIndex` is then left untouched.
            if (!accept) return false;
            workIndex = AllocObjectSlot(mappaFrame);
            ObjectStore.Multitext(workIndex).Status = 2;
            return true;
        }
    } designer;
    TfPrinc& w = StartEditing();
    const int32_t page = w.CurrentPageId();
    ASSERT_GE(page, 0);
    TPageRecord& record = ObjectStore.Page(page);
    ASSERT_EQ(record.Status, 0);
    // Starts from an unchanged document, so the later checks show that cancelling leaves it so and
    // that OK marks it.
    w.DocumentModified = 0;

    // The program's own designer, cancelled: the page keeps its type.
    modal.Then([](QWidget* window) {
        EXPECT_EQ(window->objectName(), "fframes");
        PressToClose(window->findChild<QWidget*>("BAnnulla"));
    });
    ChooseWithTheMouse(w, "Finestre1/Frame1");
    QTest::qWait(20);
    EXPECT_EQ(record.Status, 0);
    EXPECT_EQ(record.Multitext, -1);

    FParsNewText->SetFrameSetDesigner(&designer);
    ChooseWithTheMouse(w, "Finestre1/Frame1");
    ASSERT_EQ(designer.opened.size(), 1u);
    // The index -1 asks for a new frame set, and the shown page is given as its base.
    EXPECT_EQ(designer.opened[0], std::make_pair(int32_t(-1), page));
    EXPECT_EQ(record.Status, 0);
    EXPECT_EQ(record.Multitext, -1);
    EXPECT_EQ(w.DocumentModified, 0);

    designer.accept = true;
    ChooseWithTheMouse(w, "Finestre1/Frame1");
    // Once accepted, the page goes from status 0 to 2 and its Multitext from -1 to the index of
    // the new frame set.
    EXPECT_EQ(record.Status, 2);
    EXPECT_GE(record.Multitext, 0);
    EXPECT_EQ(w.DocumentModified, 1);
    // `designer` lives only as long as this test, while the form was given its address, so the
    // address is taken back.
    FParsNewText->SetFrameSetDesigner(nullptr);
}

// The Help-source import from the Inserisci menu: a file whose path is longer than 127
// characters is read whole, and after the report's OK the first page made is shown with the
// object manager open on it.
TEST_F(MainMenusTest, TheHelpSourceImportReadsALongPathAndShowsItsFirstPage) {
    TfPrinc& w = StartEditing();
    // A folder name of 130 characters passes the 127 by itself, wherever the test's folder lies,
    // and still fits the 255 that common file systems allow for one name.
    const fs::path folder = dir / std::string(130, 'c');
    fs::create_directories(folder);
    const fs::path file = folder / "guida.rtf";
    fs::copy_file(std::string(TAVO_TESTS_DIR) + "/convert/fixtures/help_project_index.rtf", file);
    ASSERT_GT(file.string().size(), 127u);
    // Takes the place of the fixture's dialog, which chooses no file, so that the import goes on
    // with this one.
    w.RunFileDialog = [&](const FileDialogRequest&) { return std::optional(file.string()); };
    bool reported = false;
    modal.Then([&](QWidget* window) {
        auto* d = qobject_cast<TfImpRTF*>(window);
        ASSERT_TRUE(d);
        // The first button runs the import with the dialog still open; the report's own button,
        // BChiudi2, can be seen only after that.
        ASSERT_EQ(PressDialogButton(d->BChiudi), d->BChiudi);
        // Read before the last press, which closes the dialog and its buttons with it.
        reported = d->BChiudi2->isVisible();
        PressDialogButton(d->BChiudi2);
    });
    // New pages take the indexes from this count on. With 2 pages before, the page shown after the
    // import must be 2 or higher.
    const int pagesBefore = ObjectStore.Count(testoHtml);
    ChooseWithTheMouse(w, "Inserisci1/Testo1/Helpdiwindows1");
    EXPECT_TRUE(reported);
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
    EXPECT_GE(ObjectStore.Count(testoHtml), pagesBefore + 2);
    EXPECT_GE(CurrentPage, pagesBefore);
    ASSERT_TRUE(FNewLink);
    EXPECT_TRUE(FNewLink->isVisible());
    EXPECT_EQ(FNewLink->CurrentKind, testoHtml);
    // The object manager has to point at the very page on view, not merely be open on the list of
    // pages.
    EXPECT_EQ(FNewLink->ChosenIndex, CurrentPage);
    FNewLink->hide();
}

TEST_F(MainMenusTest, ScreenshotsOfEachMenu) {
    TfPrinc& w = StartEditing();
    for (const char* name :
         {"File1", "Opzioni1", "Edit2", "Cerca1", "Inserisci1", "Finestre1", "Help2"}) {
        QMenu* menu = w.findChild<QMenu*>(name);
        ASSERT_TRUE(menu);
        QMenuBar* bar = w.menuBar();
        // Clicks the middle of the menu's title, where the bar has drawn it, so the menu opens as
        // it does for a user.
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000)) << name;
        QTest::qWait(50);
        EXPECT_TRUE(SaveScreenshot(*menu, std::string("menu_") + name));
        // On the X server, the menu over the window as the user sees it.
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            EXPECT_TRUE(w.screen()->grabWindow(0).save(QString::fromStdString(
                ScreenshotPath(std::string("menu_") + name + "_screen").string())));
        }
        // An open menu takes the mouse for itself, so it is closed before the next title is
        // clicked.
        menu->hide();
        QTest::qWait(20);
    }
}

} // namespace
} // namespace tavo::test
