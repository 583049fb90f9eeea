// The main window: the page area, the button rows and menus, and the program's life
// from the first showing to the close.
#pragma once

#include "app/logic/FormSubmission.h"
#include "app/logic/ProgramOptions.h"
#include "document/ImageCache.h"
#include "document/KvxFile.h"
#include "document/ObjectRef.h"
#include "document/ObjectStore.h"
#include "document/view/TKVEdit.h"

#include <QCursor>
#include <QImage>
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTimer;
class QToolButton;

namespace tavo {

class ContextHelpServer;

// What a file dialog of the main window is asked for.
struct FileDialogRequest {
    bool save = false;
    std::string title;
    std::string filter;     // "File KVX (*.kvx)|*.kvx": pairs of text and patterns
    std::string defaultExt; // added when the name has none (save)
    std::string fileName;   // proposed name
    std::string initialDir;
    bool folder = false; // an existing folder is chosen, not a file
};
// The chosen file, or nothing when the user cancelled.
using FileDialogRunner = std::function<std::optional<std::string>(const FileDialogRequest&)>;
// The program's own file dialogs.
std::optional<std::string> RunDefaultFileDialog(const FileDialogRequest& request);

class ProgramEditorServices;
class EditorPopupMenus;
class MainWindowServices;

class TfPrinc : public QMainWindow, public DocumentHost, public DocumentFileHost {
    Q_OBJECT
public:
    // `executablePath` decides the role; `arguments` are the command line after it.
    TfPrinc(const QString& executablePath, const QStringList& arguments, QWidget* parent = nullptr);
    ~TfPrinc() override;

    // Life cycle.
    void FormShow();
    void FormActivate();
    void FormDeactivate();
    void AppActivate();
    void FormResize();
    // Places the button panels in as many rows as the width needs; their height.
    int PlaceButtonRows(int width);
    bool FormCloseQuery();
    void FormClose();
    void ShowTipOfTheDay();
    // The save reminder: its timer, period and count, as the program options set them.
    SaveReminder Reminder() const;
    void SetReminder(const SaveReminder& reminder);
    void TimSalvaTimer();
    void Memo1Enter(); // a click on the tip line: the focus back to Edit1, the next tip
    void ClearFormVariables();

    // The Opzioni menu: the hypertext's and the program's options, the latter written to
    // and read again from tavoedit.ini.
    void Opzioni2Click();
    void Cambia1Click();
    void Opzioni3Click();        // on the upload server's page
    void Cambiapassword1Click(); // on the password page
    void Salvaopzioni1Click();
    void Ricarica1Click();

    // Commands of the Edit, Inserisci and Finestre menus.
    void Selezionabrano1Click();
    void Sfondo1Click();
    void Refresh1Click();
    void BImpRTFClick(); // a Windows Help source imported into pages
    void Html1Click();
    void Simbolo1Click();
    void Finestra1Click();
    void Formato1Click();
    void Frame1Click();
    void Nuovaimmagine1Click();
    void Nuovamappacliccabile1Click();
    void Mostratoolbar1Click();
    void Help1Click();
    // Selects exactly the object tag at `tagPos` in the active editor, before its pop-up
    // cuts, copies or deletes it.
    void SelectClickedObject(int32_t tagPos);
    // The tip lamp: the help page of the tip on show.
    void Image5Click();

    // File menu.
    void Nuovo1Click();
    void Carica1Click();
    bool Salva1Click();     // true when the document was written
    bool Salvacome1Click(); // true when the document was written
    void StartNewDocument();
    void Esci1Click();

    // The upload server's commands of the File menu.
    void Prendidallarete1Click();
    void Mettiinrete1Click();
    void Manipolaindici1Click();
    void Prendifileinrete1Click();

    // Printing and export (File menu).
    void Stampa1Click();
    void Predisponistampante1Click();
    void Esporta1Click();

    // Modes.
    void ShowEditingControls(bool visible);
    void EnterEditorMode();
    void EnterReaderView();
    bool EnterWritingMode();
    bool EnterNavigationMode();
    void Modolettore1Click();
    void BModoTestoClick();
    void BModoLinkClick();
    void TimPaletteTimer();
    // Web browsing: `html` is a page handed in memory (a form answer), else BrowseUrl is fetched.
    void OpenWebPage(const std::string* html = nullptr);
    void BBrowseOnClick();
    void BPrecedModoBrowseClick();
    void BImportHTMLPageClick();
    void EurlKeyPress(char key);

    // The page on show.
    void ShowPage(int32_t page, bool pushHistory, bool storeShown, bool singleView);
    void ResizePageView();
    void PushHistory();
    // History entries of a document without a path ("tavo: 3"): named when the
    // document gets its first path, forgotten when another document replaces it.
    void NameUnnamedHistory(const std::string& path);
    void ForgetUnnamedHistory();
    void FollowHypertextLink(const std::string& link);
    int32_t CurrentPageId() const;
    void BIndiceClick();
    void BcopertinaClick();
    void BIndElemClick();
    void BAvElemClick();
    void BPrecedenteClick();
    void Undo1Click();
    void BFrameClick();
    void BriformattaClick();
    void BproClick();
    void BNewPageScollegClick();
    void TimLinkTimer();
    void TimNewHyperTimer();

    // Objects: the keyword manager and the search for the pages that use an object.
    void BGestKeyClick();
    void BCercaOggClick();
    // The navigation timers as the editors arm them: TimLink for the page view,
    // TimSelfLink for floating frames whose links stay inside them.
    PageJumpTimer* LinkTimer() const { return linkJump_.get(); }
    PageJumpTimer* SelfLinkTimer() const { return selfLinkJump_.get(); }

    // DocumentHost: what the window does when the document is emptied.
    void ReleasePageView() override;
    void DocumentHeaderReset(const TDocumentHeader& header) override;
    void ClearFormatList() override;

    // DocumentFileHost: the window's part of saving and loading.
    void SaveStarted(const std::string& fileName) override;
    void StoreAllPages() override;
    void DocumentSaved(const std::string& fileName) override;
    void SaveEnded() override;
    void LoadStarted() override;
    void DocumentPathChanged(const std::string& path) override;
    void HideToolBar() override;
    void DocumentLoaded(int32_t coverPage, uint8_t pushHistory,
                        const std::string& fileName) override;
    void DocumentConverted(const std::string& copyPath) override;
    void LoadFailed() override;
    void LoadEnded(bool readOnly) override;

    // Help and tools. The reader program's help server carries out a help macro
    // ("visualizza <file> <page>"): the document opened if it is another, the page
    // shown, the window brought to the front. `answered` hears the outcome before
    // any warning is shown. True when the page is on show.
    bool NeedHelpExecuteMacro(const std::string& macro,
                              const std::function<void(bool)>& answered = {});
    void BCercaClick();                    // the keyword search
    void BVisSorgClick();                  // the low-level tools window
    void Informazioni2Click();             // the about box
    ContextHelpServer* NeedHelp = nullptr; // the reader program's only
    QAction* Informazioni2 = nullptr;

    // True once the main window has closed (the program is ending).
    bool Closed() const { return closing_; }

    // What the program's editors are made with (app/EditorCommands.cpp).
    const EditorApplication& EditorServices() const;
    // The editors' pop-up menus (app/EditorPopups.cpp).
    EditorPopupMenus& Popups() { return *popups_; }

    // The keys of the page: a key down and its character, given to the active editor
    // as if typed there (the tool bar's clipboard buttons and the pop-ups send theirs).
    void Edit1KeyDown(int qtKey, Qt::KeyboardModifiers modifiers);
    void Edit1KeyPress(char character);

    // The document path (the open dialog's file name). Kept whole: a path cut to the
    // dialog's old 79 characters would name another file.
    const std::string& DocumentPath() const;
    void SetDocumentPath(const std::string& path);

    // State that other parts of the program read.
    uint8_t IsEditorProgram = 1;
    uint8_t DocumentModified = 0;
    uint8_t PaletteDevice = 0;
    uint8_t KeyToEdit3 = 0;
    TKVEdit* PageView = nullptr;
    QWidget* LastActiveEditor = nullptr;
    uint8_t FramePageShown = 0;
    std::string PendingHypertext;
    // The tags of the navigation timers: the page each one shows when it fires.
    int32_t TimLinkTag = 0;
    int32_t TimNewHyperTag = 0;
    int16_t SaveReminderMinutes = 15;
    int16_t SaveReminderCount = 0;
    int TipIndex = 0;
    std::string WorkSubdir;
    std::array<QRgb, 125> ScreenPalette{};
    QImage ScratchBitmap;
    QCursor LinkCursor, LinkCursor2, EditHandCursor;
    FormVariableList FormVariables;
    std::vector<ObjectRef> LoadedObjectList;
    std::vector<std::string> UrlHistory;
    std::vector<std::string> PageHistory;
    std::vector<std::string> ResourceMap;

    // Controls, named as the form names them.
    QWidget* Client = nullptr;
    QFrame* Plettore = nullptr;
    QFrame* PAvInd = nullptr;
    QFrame* Pbrowse = nullptr;
    QFrame* Panel2 = nullptr;
    QFrame* Panel1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Eurl = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QLabel* Image4 = nullptr;
    QLabel* Image5 = nullptr;
    QToolButton *BPrecedente = nullptr, *BIndice = nullptr, *Bcopertina = nullptr,
                *BIndElem = nullptr, *BAvElem = nullptr, *BCerca = nullptr, *Bcarica = nullptr;
    QToolButton *BModoTesto = nullptr, *BModoLink = nullptr, *BFrame = nullptr,
                *Briformatta = nullptr, *Bpro = nullptr, *BNewPageScolleg = nullptr,
                *BGestOgg = nullptr, *BGestKey = nullptr, *BCercaOgg = nullptr;
    QToolButton *BModoEdit = nullptr, *BBrowseOn = nullptr, *BInterrompi = nullptr,
                *BVisSorg = nullptr;
    QToolButton *BPrecedModoBrowse = nullptr, *BImportHTMLPage = nullptr;
    // The menus and the items the window reaches, built from the menu table (MainMenus).
    QMenu *File1 = nullptr, *Opzioni1 = nullptr, *Cerca1 = nullptr, *Help2 = nullptr,
          *Rete1 = nullptr;
    QAction* Sfondo1 = nullptr;
    QAction *Prendidallarete1 = nullptr, *Mettiinrete1 = nullptr, *Manipolaindici1 = nullptr,
            *Prendifileinrete1 = nullptr;
    QAction *Stampa1 = nullptr, *Predisponistampante1 = nullptr, *Esporta1 = nullptr;
    QAction *Nuovo1 = nullptr, *N3 = nullptr, *Carica1 = nullptr, *Salva1 = nullptr,
            *Salvacome1 = nullptr, *Esci1 = nullptr, *Modolettore1 = nullptr, *Help1 = nullptr;
    QAction *Cercasostituisci1 = nullptr, *Cerca2 = nullptr, *Sommario1 = nullptr,
            *Copertina1 = nullptr;
    QTimer *TimLink = nullptr, *TimNewHyper = nullptr, *TimSelfLink = nullptr,
           *TimerHideCurs = nullptr, *TimSalva = nullptr, *TimPalette = nullptr;

    // The file dialogs; a test puts its own runner here.
    FileDialogRunner RunFileDialog;

    // What the window asks of the rest of the program (the program's own unless a test
    // put a stand-in in its place for the window's life).
    MainWindowServices& Services() { return *windowServices_; }
    void ReplaceServices(MainWindowServices& services) { windowServices_ = &services; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(const QString& executablePath);
    void BuildControls();
    void BuildMenus();
    void RecreateCacheFolder();
    void RemoveCacheFolder();
    // tavoedit.ini with the window places (in the editor program).
    void WriteProgramSettings();
    bool OpenDocument(const std::string& path, uint8_t pushHistory);
    void NewDocument();
    bool MayDropDocument(const char* question);
    void BuildHelpAndTools();
    void BuildNavigation();
    void ForwardKey(QEvent* event);

    // The timers' side of the editors' deferred page jumps.
    class JumpTimer : public PageJumpTimer {
    public:
        JumpTimer(QTimer* timer, int32_t* tag) : timer_(timer), tag_(tag) {}
        void Arm(int32_t tag) override {
            if (tag_) *tag_ = tag;
            timer_->start();
        }
        bool Pending() const override { return timer_->isActive(); }

    private:
        QTimer* timer_;
        int32_t* tag_;
    };
    std::unique_ptr<ProgramEditorServices> editorServices_;
    std::unique_ptr<EditorPopupMenus> popups_;
    std::unique_ptr<MainWindowServices> programServices_;
    MainWindowServices* windowServices_ = nullptr;
    std::unique_ptr<JumpTimer> linkJump_;
    std::unique_ptr<JumpTimer> selfLinkJump_;
    int32_t selfLinkTag_ = 0;
    bool paletteTicked_ = false;

    QStringList arguments_;
    bool shown_ = false;
    bool closing_ = false;
    DocumentHost* previousHost_ = nullptr;
    DocumentFileHost* previousFileHost_ = nullptr;
    FrameTreeCodec* previousFrameCodec_ = nullptr;
    PictureLoader* previousLoader_ = nullptr;
};

// The one instance, created first at program start.
extern TfPrinc* fPrinc;

} // namespace tavo
