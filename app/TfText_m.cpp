// The low-level tools window.
#include "app/TfText_m.h"

#include "app/FindInMemo.h"
#include "document/EditorEngine.h"
#include "document/Messages.h"
#include "document/view/TKVEdit.h"
#include "platform/FindDialog.h"
#include "platform/MemoLook.h"
#include "platform/Text.h"
#include "platform/core/Paths.h"
#include "platform/core/TextCase.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QStringList>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace tavo {

// Shows four text memos on tabs and lets the menu load, save, search and replace in the one on
// show, which CurrentMemo points at. The constructor builds the widgets, connects them and ends
// with FormCreate, which sets CurrentMemo before a command can use it. The first memo is refilled
// from the active editor's page text whenever the window is shown or its tab is chosen, so a file
// loaded there lasts until the next refill. OpenFileName is one name shared by the four tabs, and
// it changes only after a read or write has succeeded, or when New clears it.
LazyForm<TfText_m> fText_m;

namespace {

// Counted in bytes after the control characters are dropped, so a TAB takes no room from the
// limit.
constexpr size_t MaxSourceLine = 255;
const char* const TextFileFilter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*";

// Read-only stops the user's typing, but setPlainText, clear and edits through a text cursor still
// work, and New, Open and Replace depend on that.
QPlainTextEdit* AddMemo(QTabWidget* tabs, const char* name, const char* firstLine,
                        const char* caption) {
    auto* memo = new QPlainTextEdit;
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    UseButtonFace(*memo);
    memo->setPlainText(ToQString(firstLine));
    tabs->addTab(memo, ToQString(caption));
    return memo;
}

// A text file's lines as the memo keeps them: CR LF, LF and CR all end a line, and
// a break at the very end adds no empty line.
QString TextOfFile(const QByteArray& bytes) {
    std::string text(bytes.constData(), static_cast<size_t>(bytes.size()));
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            // Steps over the LF of a CR LF pair so that the pair gives one break: "a\r\nb\r"
            // becomes "a\nb\n", and then "a\nb" once the last break is dropped.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out.push_back('\n');
        } else {
            out.push_back(text[i]);
        }
    }
    // One break goes, not all of them: a file ending in two breaks keeps one empty line. SaveMemo
    // puts a break after the last line, so opening and saving do not add lines.
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return ToQString(out);
}

} // namespace

// The loop runs at least once, so an empty text gives one empty line, while a break at the very
// end adds none. CR and LF each end a line by themselves: "a\r\nb" gives "a", "" and "b". The text
// must not be null; RefreshSourceView tests that first.
std::vector<std::string> SourceViewLines(const char* text) {
    std::vector<std::string> lines;
    // Read as unsigned, because accented letters from 128 up would be negative as signed
    // characters, fail the test against 32 and vanish with the control characters.
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    auto endsLine = [](unsigned char c) { return c == 0 || c == '\n' || c == '\r'; };
    do {
        std::string line;
        // Other control characters (the TABs over removed tags) are left out, so a
        // laid-out line stays one line of the view.
        for (; !endsLine(*p); ++p)
            if (*p >= 32 && line.size() < MaxSourceLine) line.push_back(static_cast<char>(*p));
        // At the closing zero the pointer stays put, so the loop condition sees it and ends
        // instead of reading past the text.
        if (*p != 0) ++p; // the line break
        lines.push_back(std::move(line));
    } while (*p != 0);
    return lines;
}

TfText_m::TfText_m(QWidget* parent) : QWidget(parent) {
    setObjectName("TfText_m");
    setWindowTitle(ToQString("Strumenti tecnici low level"));
    TabbedNotebook1 = new QTabWidget(this);
    TabbedNotebook1->setObjectName("TabbedNotebook1");

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName("MainMenu1");
    auto action = [this](QMenu* menu, const char* name, const char* caption) {
        QAction* a = menu->addAction(ToQString(caption));
        a->setObjectName(name);
        return a;
    };
    File1 = MainMenu1->addMenu(ToQString("&File"));
    File1->setObjectName("File1");
    New1 = action(File1, "New1", "&Nuovo");
    Open1 = action(File1, "Open1", "&Apri ...");
    Save1 = action(File1, "Save1", "&Salva");
    SaveAs1 = action(File1, "SaveAs1", "Salva &come ...");
    File1->addSeparator();
    Aggiornadaeditor1 = action(File1, "Aggiornadaeditor1", "Aggiorna sorgente da &editor");
    File1->addSeparator();
    Exit1 = action(File1, "Exit1", "&Chiudi");
    Ricerca1 = MainMenu1->addMenu(ToQString("&Ricerca"));
    Ricerca1->setObjectName("Ricerca1");
    Find1 = action(Ricerca1, "Find1", "&Cerca ...");
    FindNext1 = action(Ricerca1, "FindNext1", "Cerca il &Prossimo");
    FindNext1->setShortcut(QKeySequence(Qt::Key_F3));
    FindNext1->setEnabled(false); // until the find dialog has been opened
    Replace1 = action(Ricerca1, "Replace1", "&Sostituisci ...");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout keeps the menu bar above its contents, which is why its height is added to the
    // window size below.
    layout->setMenuBar(MainMenu1);
    layout->addWidget(TabbedNotebook1);
    VSMemo = AddMemo(TabbedNotebook1, "VSMemo", "VSMemo", "Vedi sorgente");
    QFont source(QStringLiteral("MS Sans Serif"));
    source.setPixelSize(15);
    VSMemo->setFont(source);
    MdbTestLog = AddMemo(TabbedNotebook1, "MdbTestLog", "MdbTestLog", "Log dati dinamici");
    MPostGet = AddMemo(TabbedNotebook1, "MPostGet", "MPostGet", "Contenuto di Post o Get");
    MPGresult = AddMemo(TabbedNotebook1, "MPGresult", "MPGResult", "Risultato di Post o Get");
    // Mouse events of a scrolling text widget arrive at its viewport, so a filter on the memo
    // itself would miss the double clicks.
    for (QPlainTextEdit* memo : {VSMemo, MdbTestLog}) memo->viewport()->installEventFilter(this);

    FindDialog1 = new FindDialog(FindDialog::Kind::Find, this);
    ReplaceDialog1 = new FindDialog(FindDialog::Kind::Replace, this);
    connect(FindDialog1, &FindDialog::Find, this, [this] { Find(*FindDialog1); });
    connect(ReplaceDialog1, &FindDialog::Find, this, [this] { Find(*ReplaceDialog1); });
    connect(ReplaceDialog1, &FindDialog::Replace, this, &TfText_m::Replace);

    // Connected after the tabs are added: the first addTab already changes the current tab, and
    // the handler would then run while VSMemo is still null.
    connect(TabbedNotebook1, &QTabWidget::currentChanged, this, &TfText_m::TabbedNotebook1Change);
    connect(New1, &QAction::triggered, this, &TfText_m::New1Click);
    connect(Open1, &QAction::triggered, this, &TfText_m::FileOpenClick);
    connect(Save1, &QAction::triggered, this, &TfText_m::Save1Click);
    connect(SaveAs1, &QAction::triggered, this, &TfText_m::SaveAs1Click);
    connect(Aggiornadaeditor1, &QAction::triggered, this, &TfText_m::Aggiornadaeditor1Click);
    connect(Exit1, &QAction::triggered, this, &TfText_m::FileExitClick);
    connect(Find1, &QAction::triggered, this, &TfText_m::Find1Click);
    connect(FindNext1, &QAction::triggered, this, &TfText_m::FindNext1Click);
    connect(Replace1, &QAction::triggered, this, &TfText_m::Replace1Click);

    // The client area is 580 x 366 below the menu.
    resize(580, 366 + MainMenu1->sizeHint().height());
    FormCreate();
}

void TfText_m::FormCreate() {
    // Set by hand because the first tab is already current, so setCurrentIndex sends no signal and
    // the tab handler does not run.
    CurrentMemo = VSMemo;
    TabbedNotebook1->setCurrentIndex(0);
}

void TfText_m::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TfText_m::FormShow() { RefreshSourceView(); }

void TfText_m::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

// The window stays made: the next view-source command or form submission shows it again.
void TfText_m::FormClose() {}

// Keeps CurrentMemo in step with the tab on show. Coming back to the first tab also refills it,
// which discards a file's text loaded there if the active editor has a page text.
void TfText_m::TabbedNotebook1Change(int tab) {
    switch (tab) {
    case 0:
        CurrentMemo = VSMemo;
        RefreshSourceView();
        break;
    case 1: CurrentMemo = MdbTestLog; break;
    case 2: CurrentMemo = MPostGet; break;
    // The answer's tab has its memo too, so Save writes what is on show.
    case 3: CurrentMemo = MPGresult; break;
    default: break;
    }
}

void TfText_m::RefreshSourceView() {
    // Without an editor or a laid-out text the memo keeps what it holds, which may be a loaded
    // file.
    if (!ActiveEditor || !ActiveEditor->Engine().Text) return;
    QStringList lines;
    for (const std::string& line : SourceViewLines(ActiveEditor->Engine().Text))
        lines << ToQString(line);
    VSMemo->setPlainText(lines.join('\n'));
}

// Returning true ends the handling of the double click, so the memo does not go on to select a
// word in text that was just replaced or cleared.
bool TfText_m::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == VSMemo->viewport()) {
            VSMemoDblClick();
            return true;
        }
        if (watched == MdbTestLog->viewport()) {
            MdbTestLogDblClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfText_m::VSMemoDblClick() { RefreshSourceView(); }

void TfText_m::MdbTestLogDblClick() { MdbTestLog->clear(); }

// --- File ---

std::optional<std::string> TfText_m::AskFile(bool save) {
    FileDialogRequest request;
    request.save = save;
    request.filter = TextFileFilter;
    if (save) request.defaultExt = "TXT";
    request.fileName = OpenFileName;
    // This window's own runner comes first, then the main window's. With neither set the result is
    // empty, which callers treat just like a cancelled dialog.
    if (RunFileDialog) return RunFileDialog(request);
    if (fPrinc && fPrinc->RunFileDialog) return fPrinc->RunFileDialog(request);
    return std::nullopt;
}

void TfText_m::ShowFileName(const std::string& fileName) {
    setWindowTitle(ToQString("Visualizza sorgente - " + FileNamePart(fileName)));
}

// Forgetting the name makes the next Save ask for one instead of overwriting the file that was
// open.
void TfText_m::New1Click() {
    CurrentMemo->clear();
    OpenFileName.clear();
}

void TfText_m::FileOpenClick() {
    std::optional<std::string> chosen = AskFile(false);
    if (!chosen) return;
    QFile file(PathToQString(*chosen));
    if (!file.open(QIODevice::ReadOnly)) {
        ShowInfo("Non riesco a leggere il file " + *chosen);
        return;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns what it could get even when reading breaks off, so the error state is tested
    // apart. The memo and OpenFileName are still untouched here, and a failed read leaves both as
    // they were.
    if (file.error() != QFileDevice::NoError) {
        ShowInfo("Non riesco a leggere il file " + *chosen);
        return;
    }
    CurrentMemo->setPlainText(TextOfFile(bytes));
    OpenFileName = *chosen;
    ShowFileName(*chosen);
}

// Reports a failure to the user itself and returns whether the file was written, so callers need
// no message of their own.
bool TfText_m::SaveMemo(const std::string& fileName) {
    // Each line ends with CR LF, the last one too; the old file is replaced only
    // once the new one is whole.
    std::string bytes;
    // A memo holding "a" and "b" is written as "a\r\nb\r\n", which TextOfFile reads back as the
    // same two lines. An empty memo splits into one empty line and gives a file of one line break.
    for (const QString& line : CurrentMemo->toPlainText().split('\n'))
        bytes += FromQString(line) + "\r\n";
    QSaveFile file(PathToQString(fileName));
    // The tests run in order and stop at the first failure, so commit is reached only after every
    // byte was accepted. Without commit QSaveFile throws its temporary file away.
    const bool saved = file.open(QIODevice::WriteOnly) &&
                       file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                           static_cast<qint64>(bytes.size()) &&
                       file.commit();
    if (!saved) ShowInfo("Non riesco a scrivere il file " + fileName);
    return saved;
}

void TfText_m::Save1Click() {
    if (OpenFileName.empty()) return SaveAs1Click();
    SaveMemo(OpenFileName);
}

void TfText_m::SaveAs1Click() {
    std::optional<std::string> chosen = AskFile(true);
    // The name is taken over after a successful write, so a cancelled or failed Save As leaves the
    // next Save with the earlier file.
    if (!chosen || !SaveMemo(*chosen)) return;
    ShowFileName(*chosen);
    OpenFileName = *chosen;
}

void TfText_m::Aggiornadaeditor1Click() { RefreshSourceView(); }

void TfText_m::FileExitClick() { close(); }

// --- Search ---

void TfText_m::Find1Click() {
    FindDialog1->show();
    FindDialog1->raise();
    FindDialog1->activateWindow();
    // Find Next repeats the text and options of this dialog, so it becomes usable once the dialog
    // has been opened.
    FindNext1->setEnabled(true);
}

void TfText_m::FindNext1Click() { Find(*FindDialog1); }

void TfText_m::Replace1Click() {
    ReplaceDialog1->show();
    ReplaceDialog1->raise();
    ReplaceDialog1->activateWindow();
}

void TfText_m::ReportNotFound(const QString& text) {
    ShowInfo("Non riesco a trovare \"" + FromQString(text) + "\".");
}

void TfText_m::Find(FindDialog& dialog) {
    if (!FindInMemo(*CurrentMemo, dialog.FindText(), dialog.Options()))
        ReportNotFound(dialog.FindText());
}

// Replaces the selection if it is the searched text, then moves on to the next match. With nothing
// fitting selected, the first press therefore only finds. In "uno due uno" with the first "uno"
// selected, one press replaces it and selects the second, which the next press replaces. This
// relies on FindInMemo leaving its match selected.
void TfText_m::Replace() {
    const QString findText = ReplaceDialog1->FindText();
    const QString replaceText = ReplaceDialog1->ReplaceText();
    const FindOptions options = ReplaceDialog1->Options();
    auto replaceSelection = [&] {
        // textCursor returns a copy. Inserting through it replaces the selection in the document,
        // and the copy must be set back for the memo's own cursor to stand after the inserted
        // text.
        QTextCursor cursor = CurrentMemo->textCursor();
        cursor.insertText(replaceText);
        CurrentMemo->setTextCursor(cursor);
    };
    // The selection is compared without regard to case, match case or not.
    const QString selected = CurrentMemo->textCursor().selectedText().left(255);
    // The test for an empty selection matters when the search text is empty too: the two would
    // compare equal and the replacement would be inserted at the cursor.
    if (!selected.isEmpty() && EqualNoCaseCp1252(FromQString(selected), FromQString(findText)))
        replaceSelection();
    bool found = FindInMemo(*CurrentMemo, findText, options);
    // Each match is already selected when the loop body runs, so it is replaced without comparing
    // it again.
    while (found && options.replaceAll) {
        replaceSelection();
        found = FindInMemo(*CurrentMemo, findText, options);
    }
    // Replace all leaves its loop only when nothing more is found, so there options.replace alone
    // decides whether the message appears.
    if (!found && options.replace) ReportNotFound(findText);
}

} // namespace tavo
