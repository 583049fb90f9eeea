// The author's low-level tools window: page source, the server calls' trace, and the
// parameters and answer of the last form submission; the memo on show is loaded and
// saved as a text file, and searched and replaced in.
#pragma once

#include "app/LazyForm.h"
#include "app/TfPrinc.h"

#include <QWidget>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QTabWidget;

namespace tavo {

class FindDialog;

// The lines the source view shows of a laid-out page text (zero-terminated): one a
// laid-out line (each line feed or CR ends one), other control characters left out,
// each cut to 255 characters.
std::vector<std::string> SourceViewLines(const char* text);

class TfText_m : public QWidget {
    Q_OBJECT
public:
    explicit TfText_m(QWidget* parent = nullptr);

    void FormCreate();
    void FormShow();
    void FormClose();
    void TabbedNotebook1Change(int tab);
    void VSMemoDblClick();
    void MdbTestLogDblClick();
    // The source of the page in the active editor; nothing changes without one.
    void RefreshSourceView();

    // Menu commands.
    void New1Click();
    void FileOpenClick();
    void Save1Click();
    void SaveAs1Click();
    void Aggiornadaeditor1Click();
    void FileExitClick();
    void Find1Click();
    void FindNext1Click();
    void Replace1Click();
    // The find and replace dialogs' buttons.
    void Find(FindDialog& dialog);
    void Replace();

    // The memo the File and Search commands act on: the one of the tab on show.
    QPlainTextEdit* CurrentMemo = nullptr;
    // The text file in use (the open dialog's file name); empty for none.
    std::string OpenFileName;
    // The file dialogs; unset, they are the main window's.
    FileDialogRunner RunFileDialog;

    QTabWidget* TabbedNotebook1 = nullptr;
    QPlainTextEdit* VSMemo = nullptr;     // "Vedi sorgente"
    QPlainTextEdit* MdbTestLog = nullptr; // "Log dati dinamici"
    QPlainTextEdit* MPostGet = nullptr;   // "Contenuto di Post o Get"
    QPlainTextEdit* MPGresult = nullptr;  // "Risultato di Post o Get"
    QMenuBar* MainMenu1 = nullptr;
    QMenu *File1 = nullptr, *Ricerca1 = nullptr;
    QAction *New1 = nullptr, *Open1 = nullptr, *Save1 = nullptr, *SaveAs1 = nullptr,
            *Aggiornadaeditor1 = nullptr, *Exit1 = nullptr;
    QAction *Find1 = nullptr, *FindNext1 = nullptr, *Replace1 = nullptr;
    FindDialog* FindDialog1 = nullptr;
    FindDialog* ReplaceDialog1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<std::string> AskFile(bool save);
    bool SaveMemo(const std::string& fileName);
    void ShowFileName(const std::string& fileName);
    void ReportNotFound(const QString& text);
};

// The one instance, created at program start.
extern LazyForm<TfText_m> fText_m;

} // namespace tavo
