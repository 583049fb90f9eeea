// The main window: the page area, the button rows and menus, and the program's life
// from the first showing to the close.
#pragma once

#include "document/KvxFile.h"
#include "document/ObjectRef.h"
#include "document/ObjectStore.h"

#include <QCursor>
#include <QImage>
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTimer;
class QToolButton;

namespace tavo {

// What a file dialog of the main window is asked for.
struct FileDialogRequest {
    bool save = false;
    std::string title;
    std::string filter;       // "File KVX (*.kvx)|*.kvx": pairs of text and patterns
    std::string defaultExt;   // added when the name has none (save)
    std::string fileName;     // proposed name
    std::string initialDir;
};
// The chosen file, or nothing when the user cancelled.
using FileDialogRunner = std::function<std::optional<std::string>(const FileDialogRequest&)>;

class TfPrinc : public QMainWindow, public DocumentHost, public DocumentFileHost {
    Q_OBJECT
public:
    // `executablePath` decides the role; `arguments` are the command line after it.
    TfPrinc(const QString& executablePath, const QStringList& arguments,
            QWidget* parent = nullptr);
    ~TfPrinc() override;

    // Life cycle.
    void FormShow();
    void FormActivate();
    void FormDeactivate();
    void AppActivate();
    void FormResize();
    bool FormCloseQuery();
    void FormClose();
    void ShowTipOfTheDay();
    void ClearFormVariables();

    // File menu.
    void Nuovo1Click();
    void Carica1Click();
    bool Salva1Click();      // true when the document was written
    bool Salvacome1Click();  // true when the document was written
    void StartNewDocument();
    void Esci1Click();

    // Modes.
    void ShowEditingControls(bool visible);
    void EnterEditorMode();
    void EnterReaderView();

    // The page on show.
    void ShowPage(int32_t page, bool pushHistory, bool storeShown, bool singleView);
    void PushHistory();

    // DocumentHost: what the window does when the document is emptied.
    void ReleasePageView() override;
    void DocumentHeaderReset(const TDocumentHeader& header) override;
    void ClearFormatList() override;

    // DocumentFileHost: the window's part of saving and loading.
    void SaveStarted(const std::string& fileName) override;
    void DocumentSaved(const std::string& fileName) override;
    void SaveEnded() override;
    void LoadStarted() override;
    void DocumentPathChanged(const std::string& path) override;
    void HideToolBar() override;
    void DocumentLoaded(int32_t coverPage, uint8_t pushHistory, const std::string& fileName) override;
    void DocumentConverted(const std::string& copyPath) override;
    void LoadFailed() override;
    void LoadEnded(bool readOnly) override;

    // True once the main window has closed (the program is ending).
    bool Closed() const { return closing_; }

    // The document path (the open dialog's file name). Kept whole: a path cut to the
    // dialog's old 79 characters would name another file.
    const std::string& DocumentPath() const;
    void SetDocumentPath(const std::string& path);

    // State that other parts of the program read.
    uint8_t IsEditorProgram = 1;
    uint8_t DocumentModified = 0;
    uint8_t PaletteDevice = 0;
    uint8_t KeyToEdit3 = 0;
    QWidget* PageView = nullptr;
    QWidget* LastActiveEditor = nullptr;
    int16_t SaveReminderMinutes = 15;
    int16_t SaveReminderCount = 0;
    int TipIndex = 0;
    std::string WorkSubdir;
    std::array<QRgb, 125> ScreenPalette{};
    QImage ScratchBitmap;
    QCursor LinkCursor, LinkCursor2, EditHandCursor;
    std::vector<std::pair<std::string, std::string>> FormVariables;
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
    QMenu *File1 = nullptr, *Opzioni1 = nullptr, *Help2 = nullptr;
    QAction *Nuovo1 = nullptr, *N3 = nullptr, *Carica1 = nullptr, *Salva1 = nullptr,
            *Salvacome1 = nullptr, *Esci1 = nullptr, *Modolettore1 = nullptr,
            *Help1 = nullptr;
    QTimer *TimLink = nullptr, *TimNewHyper = nullptr, *TimSelfLink = nullptr,
           *TimerHideCurs = nullptr, *TimSalva = nullptr, *TimPalette = nullptr;

    // The file dialogs; a test puts its own runner here.
    FileDialogRunner RunFileDialog;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(const QString& executablePath);
    void BuildControls();
    void BuildMenus();
    void RecreateCacheFolder();
    void RemoveCacheFolder();
    bool OpenDocument(const std::string& path, uint8_t pushHistory);
    void NewDocument();
    bool MayDropDocument(const char* question);
    void Modolettore1Click();
    void Help1Click();

    QStringList arguments_;
    bool shown_ = false;
    bool closing_ = false;
    DocumentHost* previousHost_ = nullptr;
    DocumentFileHost* previousFileHost_ = nullptr;
};

// The one instance, created first at program start.
extern TfPrinc* fPrinc;

// A folder inside the work folder (the cache, this instance's extraction folder).
// Nothing when the work folder is not an absolute path, so a damaged setting can
// never point the program's deletions at another folder.
std::optional<std::string> WorkFolderChild(const std::string& lavoroPath, const std::string& name);
inline std::optional<std::string> CacheFolderOf(const std::string& lavoroPath) {
    return WorkFolderChild(lavoroPath, "cache");
}

} // namespace tavo
