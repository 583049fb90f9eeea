// The main window's menu table and the menus built from it.
#include "app/MainMenus.h"

#include "app/EditorPopups.h"
#include "app/SearchReplace.h"
#include "app/TFInsBmp.h"
#include "app/TFNewLink.h"
#include "app/TfEditt.h"
#include "app/TfPrinc.h"
#include "document/Messages.h"
#include "platform/Text.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <map>
#include <string>

namespace tavo {

namespace {

using R = MenuRow;
using S = MenuShown;

// Fits BGestOggClick, which is called without the window, to the command shape of the table: a
// plain function taking the main window. The window argument is left unnamed because nothing here
// uses it.
void ObjectManager(TfPrinc&) { BGestOggClick(); }

// The handler is a template argument rather than a captured value, so each use in the table yields
// a plain function whose address can stand in a constexpr row. Only a handler without parameters
// that returns void matches; for any other shape a row can hold a captureless lambda that makes
// the call, as the rows Salva1 and Cerca2 do.
template <void (TfPrinc::*Handler)()> void Run(TfPrinc& w) { (w.*Handler)(); }
// Works like Run, with the pop-up command fixed at compile time. The pop-ups object is asked of
// the window at the moment of the click, so the table holds no pointer to it and can exist before
// any window does.
template <PopupCommand Command> void Pop(TfPrinc& w) { w.Popups().Run(Command); }

// The tool bar's button gives the command, so that menu and tool bar behave alike.
template <QToolButton* TfEditt::*Button> void Tool(TfPrinc&) {
    // Both the form and its button are tested at the time of the click, so the command does
    // nothing while either is missing. A disabled QToolButton ignores click(), so the menu item
    // has no effect then either, though its own action is not greyed here. The parentheses around
    // the member access are needed because -> binds tighter than ->*.
    if (fEditt && fEditt->*Button) (fEditt->*Button)->click();
}

// A picture or a map pasted from the clipboard: the picture form is told which first.
template <int Type> void PasteAs(TfPrinc& w) {
    // Type is 0 in the row that pastes a picture and 1 in the row that pastes a map. Without the
    // picture form this step is skipped and the paste is still asked for.
    if (FInsBmp) FInsBmp->SetTipoImg(Type);
    // This has to come second: click() emits its signal before it returns, so whatever is
    // connected directly to the button runs inside this call and would find the previous type if
    // the order were reversed.
    Tool<&TfEditt::BIncolla>(w);
}

// A default-made combination holds Qt::Key_unknown without modifiers. Here it only marks a row
// without a shortcut: BuildMainMenus compares against it and never hands it to an action.
constexpr QKeyCombination NoKey{};
// Ctrl(Qt::Key_S) gives Ctrl+S, or Command+S on macOS, where Qt maps ControlModifier to the
// Command key. It must stay constexpr because the rows of the constexpr table call it.
constexpr QKeyCombination Ctrl(Qt::Key key) { return QKeyCombination(Qt::ControlModifier, key); }

// clang-format off
constexpr MenuEntry Table[] = {
    {R::Menu, nullptr, "File1", "&File", NoKey, S::Always, nullptr, false},
    {R::Item, "File1", "Nuovo1", "&Nuovo", NoKey, S::EditorProgram, Run<&TfPrinc::Nuovo1Click>, false},
    {R::Separator, "File1", "N3", "", NoKey, S::EditorProgram, nullptr, false},
    {R::Item, "File1", "Carica1", "&Apri...", NoKey, S::Always, Run<&TfPrinc::Carica1Click>, false, "Bcarica"},
    {R::Item, "File1", "Salva1", "&Salva", Ctrl(Qt::Key_S), S::EditorMode,
     [](TfPrinc& w) { w.Salva1Click(); }, false},
    {R::Item, "File1", "Salvacome1", "Salva &come...", NoKey, S::Always,
     [](TfPrinc& w) { w.Salvacome1Click(); }, false},
    {R::Separator, "File1", "N1", "", NoKey, S::Always, nullptr, false},
    {R::Menu, "File1", "Rete1", "TAVO&Upload", NoKey, S::EditorMode, nullptr, false},
    {R::Item, "Rete1", "Prendidallarete1", "&Prendi dalla rete...", NoKey, S::Always,
     Run<&TfPrinc::Prendidallarete1Click>, false},
    {R::Item, "Rete1", "Mettiinrete1", "Metti in &rete...", NoKey, S::EditorMode,
     Run<&TfPrinc::Mettiinrete1Click>, false},
    {R::Item, "Rete1", "Manipolaindici1", "Cancella &ipertesti...", NoKey, S::Always,
     Run<&TfPrinc::Manipolaindici1Click>, false},
    {R::Item, "Rete1", "Opzioni3", "&Configura...", NoKey, S::Always, Run<&TfPrinc::Opzioni3Click>, false},
    {R::Item, "Rete1", "Cambiapassword1", "C&ambia password...", NoKey, S::Always,
     Run<&TfPrinc::Cambiapassword1Click>, false},
    {R::Item, "File1", "Prendifileinrete1", "&Prendi file qualsiasi in rete...", NoKey, S::Always,
     Run<&TfPrinc::Prendifileinrete1Click>, false},
    {R::Item, "File1", "Stampa1", "S&tampa...", NoKey, S::Always, Run<&TfPrinc::Stampa1Click>, false},
    {R::Item, "File1", "Predisponistampante1", "Pre&disponi stampante...", NoKey, S::Always,
     Run<&TfPrinc::Predisponistampante1Click>, false},
    {R::Item, "File1", "Esporta1", "Esp&orta...", NoKey, S::Always, Run<&TfPrinc::Esporta1Click>, false},
    {R::Separator, "File1", "N2", "", NoKey, S::Always, nullptr, false},
    {R::Item, "File1", "Esci1", "&Esci", NoKey, S::Always, Run<&TfPrinc::Esci1Click>, false},

    {R::Menu, nullptr, "Opzioni1", "&Opzioni", NoKey, S::Always, nullptr, false},
    {R::Item, "Opzioni1", "Opzioni2", "Opzioni &Ipertesto...", NoKey, S::Always,
     Run<&TfPrinc::Opzioni2Click>, false},
    {R::Menu, "Opzioni1", "Opzioniprogramma1", "Opzioni &Programma", NoKey, S::Always, nullptr, false},
    {R::Item, "Opzioniprogramma1", "Cambia1", "C&ambia", NoKey, S::Always, Run<&TfPrinc::Cambia1Click>, false},
    {R::Item, "Opzioniprogramma1", "Salvaopzioni1", "&Salva ", NoKey, S::Always,
     Run<&TfPrinc::Salvaopzioni1Click>, false},
    {R::Item, "Opzioniprogramma1", "Ricarica1", "&Ricarica", NoKey, S::Always,
     Run<&TfPrinc::Ricarica1Click>, false},
    {R::Item, "Opzioni1", "Modolettore1", "Modo &lettore", Ctrl(Qt::Key_E), S::EditorProgram,
     Run<&TfPrinc::Modolettore1Click>, false},

    {R::Menu, nullptr, "Edit2", "&Edit", NoKey, S::Always, nullptr, false},
    {R::Item, "Edit2", "Undo1", "&Undo ", QKeyCombination(Qt::AltModifier, Qt::Key_Backspace),
     S::EditorMode, Run<&TfPrinc::Undo1Click>, false},
    {R::Item, "Edit2", "Selezionabrano1", "&Seleziona brano", NoKey, S::Always,
     Run<&TfPrinc::Selezionabrano1Click>, false},
    {R::Item, "Edit2", "Taglia2", "&Taglia", NoKey, S::EditorMode, Tool<&TfEditt::BTaglia>, true},
    {R::Item, "Edit2", "Copia2", "&Copia", NoKey, S::Always, Tool<&TfEditt::BCopia>, true},
    {R::Item, "Edit2", "Incolla3", "&Incolla", NoKey, S::EditorMode, Tool<&TfEditt::BIncolla>, true},
    {R::Separator, "Edit2", "N4", "", NoKey, S::Always, nullptr, false},
    {R::Check, "Edit2", "Sfondo1", "S&fondo", Ctrl(Qt::Key_T), S::Always, Run<&TfPrinc::Sfondo1Click>, false},
    {R::Item, "Edit2", "Refresh1", "&Refresh", Ctrl(Qt::Key_R), S::Always, Run<&TfPrinc::Refresh1Click>, false},

    // Search with replacement in editor mode, without it elsewhere: one of the two is
    // shown at a time, so Ctrl+Q always means one.
    {R::Menu, nullptr, "Cerca1", "&Cerca", NoKey, S::Always, nullptr, false},
    {R::Item, "Cerca1", "Cercasostituisci1", "&Cerca-sostituisci...", Ctrl(Qt::Key_Q), S::EditorMode,
     [](TfPrinc& w) { Cercasostituisci1Click(w); }, false},
    {R::Item, "Cerca1", "Cerca2", "&Cerca...", Ctrl(Qt::Key_Q), S::OutsideEditor,
     [](TfPrinc& w) { Cercasostituisci1Click(w); }, false},
    {R::Item, "Cerca1", "Cercatramiteparolachiave1", "Cerca tramite &parola chiave...", NoKey,
     S::Always, Run<&TfPrinc::BCercaClick>, false, "BCerca"},
    {R::Item, "Cerca1", "Cercatuttelepagineche1", "Cerca &tutte le pagine che...", NoKey,
     S::EditorMode, Run<&TfPrinc::BCercaOggClick>, false, "BCercaOgg"},
    {R::Separator, "Cerca1", "N5", "", NoKey, S::Always, nullptr, false},
    {R::Item, "Cerca1", "Sommario1", "&Sommario", NoKey, S::Always, Run<&TfPrinc::BIndiceClick>, false},
    {R::Item, "Cerca1", "Copertina1", "C&opertina", NoKey, S::Always, Run<&TfPrinc::BcopertinaClick>, false},

    {R::Menu, nullptr, "Inserisci1", "&Inserisci", NoKey, S::EditorMode, nullptr, false},
    {R::Menu, "Inserisci1", "Testo1", "&Testo", NoKey, S::Always, nullptr, false},
    {R::Item, "Testo1", "AsciioRTF1", "&Ascii o Rtf...", NoKey, S::Always, Tool<&TfEditt::BImportText>, true},
    {R::Item, "Testo1", "Helpdiwindows1", "&Help di windows...", NoKey, S::Always,
     Run<&TfPrinc::BImpRTFClick>, false},
    {R::Item, "Testo1", "Html1", "&Html...", NoKey, S::Always, Run<&TfPrinc::Html1Click>, false},
    {R::Item, "Testo1", "Programma1", "&Programma...", NoKey, S::Never, nullptr, false},
    {R::Item, "Inserisci1", "Simbolo1", "&Simbolo...", NoKey, S::Always, Run<&TfPrinc::Simbolo1Click>, false},
    {R::Menu, "Inserisci1", "Immagine1", "&Immagine", NoKey, S::Always, nullptr, false},
    {R::Item, "Immagine1", "Nuovaimmagine1", "&Nuova immagine...", NoKey, S::Always,
     Run<&TfPrinc::Nuovaimmagine1Click>, true},
    {R::Item, "Immagine1", "Nuovamappacliccabile1", "N&uova mappa cliccabile...", NoKey, S::Always,
     Run<&TfPrinc::Nuovamappacliccabile1Click>, true},
    {R::Item, "Immagine1", "Immagine2", "&Immagine...", NoKey, S::Always, Tool<&TfEditt::BImportImmagine>, true},
    {R::Item, "Immagine1", "Mappacliccabile2", "&Mappa cliccabile...", NoKey, S::Always, Tool<&TfEditt::BMappaclic>, true},
    {R::Item, "Immagine1", "Immaginedaclipboard1", "In&colla immagine...", NoKey, S::Always, PasteAs<0>, true},
    {R::Item, "Immagine1", "Incollamappa1", "Incolla ma&ppa...", NoKey, S::Always, PasteAs<1>, true},
    {R::Item, "Inserisci1", "Tabella1", "Ta&bella...", NoKey, S::Always, Tool<&TfEditt::Btable>, true},
    {R::Item, "Inserisci1", "Animazione1", "&Animazione...", NoKey, S::Always, Tool<&TfEditt::BMultimedia>, true},
    {R::Menu, "Inserisci1", "Modulo1", "M&odulo", NoKey, S::Always, nullptr, false},
    {R::Item, "Modulo1", "Iniziomodulo1", "&Inizio modulo...", NoKey, S::Always, Tool<&TfEditt::Binserform>, true},
    {R::Item, "Modulo1", "Elementodimodulo1", "&Elemento di modulo...", NoKey, S::Always, Tool<&TfEditt::BStaticInput>, true},
    {R::Item, "Modulo1", "Elementodinamico1", "Elemento &dinamico...", NoKey, S::Always, Tool<&TfEditt::BDinamic>, true},
    {R::Item, "Modulo1", "Pulsantedimodulo1", "&Pulsante di modulo...", NoKey, S::Always, Tool<&TfEditt::BCGIButton>, true},
    {R::Item, "Inserisci1", "Finestra1", "&Finestra...", NoKey, S::Always, Run<&TfPrinc::Finestra1Click>, false},
    {R::Item, "Inserisci1", "Nuovapagina1", "&Nuova pagina...", NoKey, S::Always,
     Run<&TfPrinc::BNewPageScollegClick>, false, "BNewPageScolleg"},

    {R::Menu, nullptr, "Finestre1", "Fi&nestre", NoKey, S::EditorMode, nullptr, false},
    {R::Item, "Finestre1", "Gestioneoggetti1", "&Gestione oggetti...", NoKey, S::Always, ObjectManager, false, "BGestOgg"},
    {R::Item, "Finestre1", "Gestioneparolechiave1", "Gestione &parole chiave...", NoKey, S::Always,
     Run<&TfPrinc::BGestKeyClick>, false, "BGestKey"},
    {R::Item, "Finestre1", "Strumentilowlevel1", "&Strumenti low level...", NoKey, S::Always,
     Run<&TfPrinc::BVisSorgClick>, false, "BVisSorg"},
    {R::Item, "Finestre1", "Attributidellapagina1", "&Attributi della pagina...", NoKey, S::Always,
     Run<&TfPrinc::BproClick>, false, "Bpro"},
    {R::Item, "Finestre1", "Frame1", "&Multitesti (frame)...", NoKey, S::Always, Run<&TfPrinc::Frame1Click>, false},
    {R::Item, "Finestre1", "Formato1", "&Formati del testo...", NoKey, S::Always, Run<&TfPrinc::Formato1Click>, false},
    {R::Item, "Finestre1", "Toolbar1", "&Toolbar", NoKey, S::Always, Run<&TfPrinc::Mostratoolbar1Click>, false},

    {R::Menu, nullptr, "Help2", "&?", NoKey, S::Always, nullptr, false},
    {R::Item, "Help2", "Informazioni2", "&Informazioni...", NoKey, S::Always,
     Run<&TfPrinc::Informazioni2Click>, false},
    {R::Item, "Help2", "Help1", "&Guida...", NoKey, S::Always, Run<&TfPrinc::Help1Click>, false},

    // The editor's pop-up menus: items shown, hidden and captioned by the click's plan
    // (EditorPopups), each carried out on the editor of the last click.
    {R::Popup, nullptr, "PopBlocchi", "", NoKey, S::Always, nullptr, false},
    {R::Item, "PopBlocchi", "Copiatesto2", "&Copia testo", NoKey, S::Always, Pop<PopupCommand::CopyPlainText>, false},
    {R::Separator, "PopBlocchi", "N9", "", NoKey, S::Always, nullptr, false},
    {R::Item, "PopBlocchi", "Taglia1", "&Taglia", NoKey, S::Always, Pop<PopupCommand::Cut>, false},
    {R::Item, "PopBlocchi", "Copia1", "C&opia", NoKey, S::Always, Pop<PopupCommand::Copy>, false},
    {R::Item, "PopBlocchi", "Incolla1", "I&ncolla", NoKey, S::Always, Pop<PopupCommand::Paste>, false},
    {R::Item, "PopBlocchi", "Elimina1", "&Elimina", NoKey, S::Always, Pop<PopupCommand::Delete>, false},
    {R::Separator, "PopBlocchi", "N7", "", NoKey, S::Always, nullptr, false},
    {R::Item, "PopBlocchi", "Selezionatutto1", "&Seleziona tutto", NoKey, S::Always, Pop<PopupCommand::SelectAll>, false},
    {R::Separator, "PopBlocchi", "N13", "", NoKey, S::Always, nullptr, false},
    {R::Item, "PopBlocchi", "Proprietaframe1", "&Propriet\xE0 sezione...", NoKey, S::Always, Pop<PopupCommand::ObjectProperties>, false},
    {R::Item, "PopBlocchi", "Proprietfinestralibera1", "Propriet\xE0 &finestra libera...", NoKey, S::Always, Pop<PopupCommand::FloatingFrameProperties>, false},
    {R::Item, "PopBlocchi", "Mostratoolbar1", "&Mostra toolbar", NoKey, S::Always, Pop<PopupCommand::ShowToolbar>, false},
    {R::Popup, nullptr, "PopImmagine", "", NoKey, S::Always, nullptr, false},
    {R::Item, "PopImmagine", "SeguiLink1", "Segui &Link", NoKey, S::Always, Pop<PopupCommand::FollowLink>, false},
    {R::Item, "PopImmagine", "Sostituisciquestaimmagine1", "&Sostituisci immagine qui...", NoKey, S::Always, Pop<PopupCommand::ReplaceObject>, false},
    {R::Item, "PopImmagine", "SettaProprieta1", "&Cambia questa immagine ovunque...", NoKey, S::Always, Pop<PopupCommand::ObjectProperties>, false},
    {R::Separator, "PopImmagine", "N27", "", NoKey, S::Always, nullptr, false},
    {R::Item, "PopImmagine", "Taglia3", "&Taglia", NoKey, S::Always, Pop<PopupCommand::CutObject>, false},
    {R::Item, "PopImmagine", "Copia3", "C&opia", NoKey, S::Always, Pop<PopupCommand::CopyObject>, false},
    {R::Item, "PopImmagine", "Incolla4", "I&ncolla", NoKey, S::Always, Pop<PopupCommand::Paste>, false},
    {R::Item, "PopImmagine", "Elimina2", "&Elimina", NoKey, S::Always, Pop<PopupCommand::DeleteObject>, false},
    {R::Item, "PopImmagine", "SalvaImmagine2", "S&alva...", NoKey, S::Always, Pop<PopupCommand::SaveImage>, false},
    {R::Item, "PopImmagine", "Copiainclipboard1", "Copia in Cartella &Appunti", NoKey, S::Always, Pop<PopupCommand::CopyPicture>, false},
    {R::Popup, nullptr, "PopMappaClic", "", NoKey, S::Always, nullptr, false},
    {R::Item, "PopMappaClic", "SeguiLink2", "Segui &Link", NoKey, S::Always, Pop<PopupCommand::FollowLink>, false},
    {R::Item, "PopMappaClic", "SostMappa1", "&Sostituisci mappa qui...", NoKey, S::Always, Pop<PopupCommand::ReplaceObject>, false},
    {R::Item, "PopMappaClic", "CambiaMappa1", "&Cambia questa mappa ovunque...", NoKey, S::Always, Pop<PopupCommand::ObjectProperties>, false},
    {R::Separator, "PopMappaClic", "N28", "", NoKey, S::Always, nullptr, false},
    {R::Item, "PopMappaClic", "Taglia4", "&Taglia", NoKey, S::Always, Pop<PopupCommand::CutObject>, false},
    {R::Item, "PopMappaClic", "Copia4", "C&opia", NoKey, S::Always, Pop<PopupCommand::CopyObject>, false},
    {R::Item, "PopMappaClic", "Incolla5", "I&ncolla", NoKey, S::Always, Pop<PopupCommand::Paste>, false},
    {R::Item, "PopMappaClic", "Elimina3", "&Elimina", NoKey, S::Always, Pop<PopupCommand::DeleteObject>, false},
    {R::Item, "PopMappaClic", "MenuItem4", "S&alva...", NoKey, S::Always, Pop<PopupCommand::SaveImage>, false},
    {R::Item, "PopMappaClic", "Copiainclipboard2", "Copia in Cartella &Appunti", NoKey, S::Always, Pop<PopupCommand::CopyPicture>, false},
    {R::Popup, nullptr, "PopInternetLink", "", NoKey, S::Always, nullptr, false},
    {R::Item, "PopInternetLink", "SostLink1", "&Sostituisci questa URL...", NoKey, S::Always, Pop<PopupCommand::ReplaceObject>, false},
    {R::Item, "PopInternetLink", "CambiaLink1", "&Cambia questa URL ovunque...", NoKey, S::Always, Pop<PopupCommand::ObjectManager>, false},
    {R::Item, "PopInternetLink", "Prendidallarete2", "&Prendi dalla rete...", NoKey, S::Always, Pop<PopupCommand::FetchUrl>, false},
    {R::Popup, nullptr, "PopGenLink", "", NoKey, S::Always, nullptr, false},
    {R::Item, "PopGenLink", "SostLink2", "&Sostituisci questo link a file...", NoKey, S::Always, Pop<PopupCommand::ReplaceObject>, false},
    {R::Item, "PopGenLink", "CambiaLink2", "&Cambia questo link ovunque...", NoKey, S::Always, Pop<PopupCommand::ObjectManager>, false},
    {R::Item, "PopGenLink", "SalvaGenLink", "S&alva...", NoKey, S::Always, Pop<PopupCommand::SaveLinkedFile>, false},
    {R::Item, "PopGenLink", "Visualizzalousandoilprogrammaassociato1", "&Visualizzalo usando il programma associato...", NoKey, S::Always, Pop<PopupCommand::OpenWithProgram>, false},
    {R::Popup, nullptr, "PopProgramma", "", NoKey, S::Always, nullptr, false},
    {R::Item, "PopProgramma", "SostProgramma1", "&Sostituisci il programma lanciato da questo link...", NoKey, S::Always, Pop<PopupCommand::ObjectManager>, false},
    {R::Item, "PopProgramma", "CambiaProgOvunque1", "&Cambia questo programma ovunque...", NoKey, S::Always, Pop<PopupCommand::ObjectProperties>, false},
    {R::Item, "PopProgramma", "Test1", "&Esegui", NoKey, S::Always, Pop<PopupCommand::RunProgram>, false},
    {R::Popup, nullptr, "PopTabellaHtml", "", NoKey, S::Always, nullptr, false},
    {R::Menu, "PopTabellaHtml", "testo1", "&Testo", NoKey, S::Always, nullptr, false},
    {R::Item, "testo1", "Incolla2", "I&ncolla", NoKey, S::Always, Pop<PopupCommand::Paste>, false},
    {R::Separator, "PopTabellaHtml", "N11", "", NoKey, S::Always, nullptr, false},
    {R::Item, "PopTabellaHtml", "ProprietaTabella1", "&Propriet\xE0 tabella...", NoKey, S::Always, Pop<PopupCommand::TableProperties>, false},
    {R::Separator, "PopTabellaHtml", "N12", "", NoKey, S::Always, nullptr, false},
    {R::Menu, "PopTabellaHtml", "Righe1", "&Righe", NoKey, S::Always, nullptr, false},
    {R::Item, "Righe1", "AggiungiRighe1", "Inserisci riga &dopo", NoKey, S::Always, Pop<PopupCommand::InsertRowAfter>, false},
    {R::Item, "Righe1", "Inseriscirigaprima1", "Inserisci riga &prima", NoKey, S::Always, Pop<PopupCommand::InsertRowBefore>, false},
    {R::Item, "Righe1", "Eliminarigacorrente1", "&Elimina riga corrente", NoKey, S::Always, Pop<PopupCommand::DeleteRow>, false},
    {R::Menu, "PopTabellaHtml", "Colonne1", "&Colonne", NoKey, S::Always, nullptr, false},
    {R::Item, "Colonne1", "Aggiungicolonne1", "Inserisci colonna &dopo", NoKey, S::Always, Pop<PopupCommand::InsertColumnAfter>, false},
    {R::Item, "Colonne1", "Inseriscicolonnaprima1", "Inserisci colonna &prima", NoKey, S::Always, Pop<PopupCommand::InsertColumnBefore>, false},
    {R::Item, "Colonne1", "Eliminacolonnacorrente1", "&Elimina colonna corrente", NoKey, S::Always, Pop<PopupCommand::DeleteColumn>, false},
    {R::Separator, "PopTabellaHtml", "N45", "", NoKey, S::Always, nullptr, false},
    {R::Item, "PopTabellaHtml", "SfondoTab3", "&Sfondo...", NoKey, S::Always, Pop<PopupCommand::TableBackground>, false},
    {R::Item, "PopTabellaHtml", "Selezionatabella1", "Seleziona &tabella", NoKey, S::Always, Pop<PopupCommand::SelectTable>, false},
    {R::Popup, nullptr, "PopInput", "", NoKey, S::Always, nullptr, false},
    {R::Item, "PopInput", "ProprietaOgg", "Propriet\xE0 Oggetto...", NoKey, S::Always, Pop<PopupCommand::ElementProperties>, false},
};
// clang-format on

// Menus and pop-ups of the table by name, while they are built.
using MenuMap = std::map<std::string, QMenu*>;

// Looks among the menus already built, so a parent's row must stand above the rows of its children
// in the table. The parent must not be null, since it is turned into a std::string key: rows
// without one must not get here. The match is case-sensitive, and the table relies on it: "Testo1"
// is the submenu of Inserisci1, while "testo1" belongs to PopTabellaHtml.
QMenu* ParentOf(const MenuEntry& e, MenuMap& menus) {
    auto it = menus.find(e.parent);
    // Null means that no menu or pop-up of that name exists yet. A Menu row then lands on the menu
    // bar, but Item, Check and Separator rows use the result without a test, so their parent has
    // to be spelled exactly as its own row spells it.
    return it == menus.end() ? nullptr : it->second;
}

// The one way a row is carried out, shared by its menu action and by the window button tied to it,
// so that both behave alike.
void RunCommand(TfPrinc& window, const MenuEntry& e) {
    // A row may have no command: Programma1 is an item with none, and choosing such a row does
    // nothing, not even the activation step below.
    if (!e.command) return;
    e.command(window);
    // Runs after the command has returned, so it works on the state the command left behind. The
    // rows that ask for it are those that go through a tool bar button and the two that make a new
    // picture or a new clickable map.
    if (e.activate) window.FormActivate();
}

// Works for menus as well as for items and separators, because MenuAction finds both kinds by
// name. A name that is not found is passed over. Qt also disables an action it hides, so the
// shortcut of a hidden item does not fire; this is what lets two rows share Ctrl+Q.
void SetShown(const TfPrinc& window, const MenuEntry& e, bool shown) {
    if (QAction* action = MenuAction(window, e.name)) action->setVisible(shown);
}

} // namespace

// The span refers to the table itself, which has static storage, so the rows and references to
// them stay valid for the whole run and nothing is copied.
std::span<const MenuEntry> MainMenuTable() { return Table; }

// Goes through the table once, top to bottom, so the order of the rows is the order on screen.
// Call it once per window, after the window's buttons exist: a second call would add every menu
// again and connect the buttons twice. All rows are built whatever their mode, so until
// ShowModeMenus has run both search items are visible with the same shortcut.
void BuildMainMenus(TfPrinc& window) {
    MenuMap menus;
    for (const MenuEntry& e : Table) {
        // Captions can hold single-byte accented letters such as \xE0, so they need an explicit
        // conversion. Passed as a plain char pointer they would be read as UTF-8, in which a lone
        // \xE0 is malformed.
        const QString caption = ToQString(e.caption);
        QAction* action = nullptr;
        switch (e.row) {
        case R::Menu: {
            // File1 has no parent and goes on the menu bar; Rete1 names File1 and becomes a
            // submenu of it. The test for null comes first because ParentOf cannot take a missing
            // name.
            QMenu* parent = e.parent ? ParentOf(e, menus) : nullptr;
            QMenu* menu = parent ? parent->addMenu(caption) : window.menuBar()->addMenu(caption);
            menu->setObjectName(e.name);
            menus[e.name] = menu;
            // The action that stands for the menu in its bar or parent menu. Taking it here lets
            // the shared steps after the switch treat a menu like any other row, and it is also
            // what gets hidden when the menu does not suit the mode.
            action = menu->menuAction();
            break;
        }
        case R::Popup: {
            // A pop-up is attached to no bar or menu; the window is its parent, so it is deleted
            // with the window and can be found again through MenuNamed.
            auto* menu = new QMenu(&window);
            menu->setObjectName(e.name);
            menus[e.name] = menu;
            // Leaves the switch and the rest of the pass at once: a pop-up has no action here, and
            // the steps below would use a null pointer.
            continue;
        }
        // Separators are named like items further down, so that one can be hidden together with
        // its neighbours, as N3 is with Nuovo1.
        case R::Separator: action = ParentOf(e, menus)->addSeparator(); break;
        case R::Item:
        case R::Check: action = ParentOf(e, menus)->addAction(caption); break;
        }
        // A menu's name is already on its QMenu, and MenuAction reaches the action from there. The
        // other rows have only their action to carry the name, and without it they could not be
        // shown or hidden later.
        if (e.row != R::Menu) action->setObjectName(e.name);
        // A check row starts ticked. Setting the tick from code emits toggled, not triggered, so
        // the row's command does not run while the menus are being built.
        if (e.row == R::Check) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (e.shortcut != NoKey) action->setShortcut(QKeySequence(e.shortcut));
        // Only rows that are never shown are settled here. Those that depend on the mode or on the
        // program are left visible for ShowModeMenus and HideReaderProgramMenus to decide.
        if (e.shown == S::Never) action->setVisible(false);
        // The lambda keeps a reference to the row beyond the end of this loop. That holds because
        // e refers to an element of the static table; if the loop copied its rows, the reference
        // would dangle. The window is the context object, so the connection ends when the window
        // is destroyed.
        if (e.row == R::Item || e.row == R::Check)
            QObject::connect(action, &QAction::triggered, &window,
                             [&window, &e] { RunCommand(window, e); });
        // Rows that name a button run the same command from it: Bcarica does what Carica1 does. A
        // button not found in the window is skipped without notice and the menu item still works.
        // Hiding the item later does not touch the button, whose visibility is not managed here.
        if (e.button)
            if (auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(e.button)))
                QObject::connect(button, &QAbstractButton::clicked, &window,
                                 [&window, &e] { RunCommand(window, e); });
    }
}

// Needs the menus built first, since names not found are ignored, and can be called at each change
// of mode. With editorMode true, Cercasostituisci1 appears and Cerca2 goes; with false, the
// reverse. Rows of the other kinds keep the state they have, so items already hidden by
// HideReaderProgramMenus stay hidden.
void ShowModeMenus(TfPrinc& window, bool editorMode) {
    for (const MenuEntry& e : Table) {
        if (e.shown == S::EditorMode) SetShown(window, e, editorMode);
        if (e.shown == S::OutsideEditor) SetShown(window, e, !editorMode);
    }
}

// Takes away Nuovo1, its separator N3 and Modolettore1, and with the last its Ctrl+E. It works in
// one direction only: no function here shows these rows again for a window once it has run. Like
// ShowModeMenus, it has no effect before the menus are built.
void HideReaderProgramMenus(TfPrinc& window) {
    for (const MenuEntry& e : Table)
        if (e.shown == S::EditorProgram) SetShown(window, e, false);
}

// The search goes down through all descendants, which it must, because a submenu is a child of its
// parent menu and not of the window. The first match is returned, so each new menu needs a name of
// its own; null means there is none.
QMenu* MenuNamed(const TfPrinc& window, const char* name) {
    for (QMenu* menu : window.findChildren<QMenu*>(QString::fromLatin1(name))) return menu;
    return nullptr;
}

// Menus are tried first because a menu's name sits on the QMenu, while its action was given none.
// Only then are the named actions searched, which covers items, check rows and separators. The
// result is null when neither search finds the name, so callers have to test it.
QAction* MenuAction(const TfPrinc& window, const char* name) {
    if (QMenu* menu = MenuNamed(window, name)) return menu->menuAction();
    return window.findChild<QAction*>(QString::fromLatin1(name));
}

} // namespace tavo
