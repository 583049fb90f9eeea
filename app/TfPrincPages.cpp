// The main window's page on show: ShowPage, history, links, navigation buttons and key forwarding.
#include "app/ProgramMode.h"
#include "app/TFNewLink.h"
#include "app/TfPrinc.h"

#include "app/MainWindowServices.h"

#include "document/DocumentHeader.h"
#include "document/EditorInput.h"
#include "document/LayoutObjectHost.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/Records.h"
#include "document/view/EditorInputView.h"
#include "document/view/PagePainter.h"
#include "document/view/TKVEdit.h"
#include "platform/Text.h"
#include "platform/core/Paths.h"

#include <QAction>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string_view>

namespace tavo {

namespace {

// Stored paths may use either separator; links compare them in one spelling.
std::string BackslashPath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

int32_t PageCount() { return ObjectStore.Count(testoHtml); }

} // namespace

void TfPrinc::BuildNavigation() {
    linkJump_ = std::make_unique<JumpTimer>(TimLink, &TimLinkTag);
    selfLinkJump_ = std::make_unique<JumpTimer>(TimSelfLink, &selfLinkTag_);
    connect(TimLink, &QTimer::timeout, this, &TfPrinc::TimLinkTimer);
    connect(TimNewHyper, &QTimer::timeout, this, &TfPrinc::TimNewHyperTimer);
    connect(TimPalette, &QTimer::timeout, this, &TfPrinc::TimPaletteTimer);
    connect(TimerHideCurs, &QTimer::timeout, this, [this] {
        TimerHideCurs->stop();
        if (ActiveEditor) HideCaretMarks(ActiveEditor->Engine());
    });
    connect(BPrecedente, &QToolButton::clicked, this, &TfPrinc::BPrecedenteClick);
    connect(BIndice, &QToolButton::clicked, this, &TfPrinc::BIndiceClick);
    connect(Bcopertina, &QToolButton::clicked, this, &TfPrinc::BcopertinaClick);
    connect(BIndElem, &QToolButton::clicked, this, &TfPrinc::BIndElemClick);
    connect(BAvElem, &QToolButton::clicked, this, &TfPrinc::BAvElemClick);
    connect(BModoTesto, &QToolButton::clicked, this, &TfPrinc::BModoTestoClick);
    connect(BModoLink, &QToolButton::clicked, this, &TfPrinc::BModoLinkClick);
    connect(BFrame, &QToolButton::clicked, this, &TfPrinc::BFrameClick);
    connect(Briformatta, &QToolButton::clicked, this, &TfPrinc::BriformattaClick);
    connect(BModoEdit, &QToolButton::clicked, this, &TfPrinc::Modolettore1Click);
    connect(BBrowseOn, &QToolButton::clicked, this, &TfPrinc::BBrowseOnClick);
    connect(BPrecedModoBrowse, &QToolButton::clicked, this, &TfPrinc::BPrecedModoBrowseClick);
    connect(BImportHTMLPage, &QToolButton::clicked, this, &TfPrinc::BImportHTMLPageClick);
    connect(Eurl, &QLineEdit::returnPressed, this, [this] { EurlKeyPress('\r'); });
    Edit1->installEventFilter(this);
    Edit3->installEventFilter(this);
    Eurl->installEventFilter(this);
}

void TfPrinc::ShowPage(int32_t page, bool pushHistory, bool storeShown, bool singleView) {
    const uint8_t wasReady = PageReady;
    PageReady = 0;
    if (page < 0 || page >= PageCount()) {
        ShowInfo(std::to_string(page));
        // The old view stays as it was, and so does its readiness: the tool bar
        // must go on following it.
        PageReady = wasReady ? wasReady : (PageView ? 1 : 0);
        return;
    }
    if (ProgramMode != EditorMode) WritingMode = 0;
    if (ActiveEditor) HideCaretMarks(ActiveEditor->Engine());
    ActiveEditor = nullptr;
    LastActiveEditor = nullptr;

    CurrentPage = static_cast<int16_t>(page);
    if (pushHistory) PushHistory();

    if (PageView) {
        if (storeShown) PageView->StoreAllPages();
        delete PageView;
        PageView = nullptr;
    }
    FramePageShown = ObjectStore.Page(page).Multitext != -1 ? 1 : 0;
    Services().DescribePage(page);

    TEditorSetup setup;
    setup.NavigationTimer = linkJump_.get();
    setup.MainEditor = true;
    setup.Mode = ProgramMode;
    setup.Editing = WritingMode;

    const bool frames =
        FramePageShown && !singleView && (ProgramMode != EditorMode || BFrame->isChecked());
    if (frames) PageView = Services().CreateFrameEditors(page, Panel1, setup);
    if (PageView) {
        ActiveEditor = nullptr;
        LastActiveEditor = nullptr;
        Panel1->setFrameShape(QFrame::Box);
    } else {
        const TFrameSpec spec = SinglePageFrame(page);
        auto* editor = new TKVEdit(EditorServices(), this);
        PageView = editor;
        editor->Configure(spec, Panel1, setup, true);
        editor->SetActiveEditor();
        Panel1->setFrameShape(QFrame::NoFrame);
    }
    PageView->SetTuttoCreato(true);
    PageView->SetBounds(0, 0, Panel1->width(), Panel1->height());
    PageView->setVisible(true);
    PageReady = 1;

    if (!isVisible() && shown_) show();
    if (isMinimized()) showNormal();
    raise();
    Edit1->setFocus();
}

void TfPrinc::ResizePageView() {
    if (!PageView) return;
    const QRect target(0, 0, Panel1->width(), Panel1->height());
    if (PageView->geometry() == target) return;
    // Placing the view lays its pages out again from the top; the reader keeps his place.
    std::vector<int32_t> positions;
    int index = 0;
    PageView->SaveScrollPositions(positions, index);
    PageView->SetBounds(target.x(), target.y(), target.width(), target.height());
    index = 0;
    PageView->RestoreScrollPositions(positions, index);
}

void TfPrinc::PushHistory() {
    PageHistory.push_back("tavo:" + DocumentPath() + " " + std::to_string(CurrentPage));
    if (PageHistory.size() > 100) PageHistory.erase(PageHistory.begin());
}

namespace {

bool UnnamedEntry(const std::string& entry) {
    constexpr std::string_view Unnamed = "tavo: ";
    return entry.size() > Unnamed.size() && entry.compare(0, Unnamed.size(), Unnamed) == 0 &&
           std::all_of(entry.begin() + Unnamed.size(), entry.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

void TfPrinc::NameUnnamedHistory(const std::string& path) {
    for (std::string& entry : PageHistory)
        if (UnnamedEntry(entry)) entry = "tavo:" + path + entry.substr(5);
}

void TfPrinc::ForgetUnnamedHistory() { std::erase_if(PageHistory, UnnamedEntry); }

void TfPrinc::FollowHypertextLink(const std::string& link) {
    const size_t colon = link.find(':');
    // The page number follows the last blank: folder and file names here may
    // hold blanks themselves, as the history's own entries then do.
    const size_t blank = link.rfind(' ');
    const size_t from = colon == std::string::npos ? 0 : colon + 1;
    std::string file;
    int32_t page = 0;
    if (blank != std::string::npos) {
        file = blank > from ? link.substr(from, blank - from) : std::string();
        const std::string number = link.substr(blank + 1);
        const char* end = number.data() + number.size();
        const auto [ptr, ec] = std::from_chars(number.data(), end, page);
        if (number.empty() || ec != std::errc() || ptr != end) {
            ShowError("'" + number + "' non \xE8 un valore intero valido");
            return;
        }
    } else {
        file = link.substr(std::min(from, link.size()));
    }
    file = BackslashPath(file);
    const std::string documentPath = BackslashPath(DocumentPath());
    if ((file.empty() || file[0] != '\\') && file.find(':') == std::string::npos) {
        const size_t cut = documentPath.find_last_of("\\:");
        file = (cut == std::string::npos ? std::string() : documentPath.substr(0, cut + 1)) + file;
    }
    if (file == documentPath) {
        TimLinkTag = page;
        TimLink->start();
        return;
    }
    // Opening another hypertext drops the open one: never without asking when it
    // has changes, whatever the mode (closing asks the same way).
    const bool ask = ProgramMode == EditorMode || (DocumentModified && IsEditorProgram);
    if (ask && AskYesNo("Devo caricare un altro ipertesto. Le modifiche non\rsalvate andranno "
                        "perse.\rProcedo?") != IDYES)
        return;
    PendingHypertext = ToLocalPath(file);
    TimNewHyperTag = page;
    TimNewHyper->start();
}

void TfPrinc::TimLinkTimer() {
    // A jump waits for the end of an exchange that a page's layout is waiting on.
    if (TimersHeld()) {
        TimLink->start();
        return;
    }
    TimLink->stop();
    if (!BrowseUrl.empty()) OpenWebPage();
    else ShowPage(TimLinkTag, true, true, false);
}

void TfPrinc::TimNewHyperTimer() {
    if (TimersHeld()) {
        TimNewHyper->start();
        return;
    }
    TimNewHyper->stop();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(PendingHypertext, ec)) {
        ShowInfo("Non trovo il file: " + PendingHypertext);
        return;
    }
    if (OpenDocument(PendingHypertext, 0)) ShowPage(TimNewHyperTag, true, true, false);
}

int32_t TfPrinc::CurrentPageId() const {
    if (BFrame->isChecked() && ActiveEditor) return ActiveEditor->Engine().Spec.Page;
    return CurrentPage;
}

void TfPrinc::BPrecedenteClick() {
    if (PageHistory.size() <= 1) return;
    const std::string entry = PageHistory[PageHistory.size() - 2];
    PageHistory.resize(PageHistory.size() - 2);
    FollowHypertextLink(entry);
}

void TfPrinc::BIndiceClick() {
    if (DocHeader.IndexPage >= 0 && DocHeader.IndexPage < PageCount())
        ShowPage(DocHeader.IndexPage, true, true, false);
}

void TfPrinc::BcopertinaClick() {
    if (DocHeader.CoverPage >= 0 && DocHeader.CoverPage < PageCount())
        ShowPage(DocHeader.CoverPage, true, true, false);
}

void TfPrinc::BIndElemClick() {
    if (CurrentPage <= 0) BcopertinaClick();
    else ShowPage(CurrentPage - 1, true, true, false);
}

void TfPrinc::BAvElemClick() {
    if (CurrentPage < PageCount() - 1) ShowPage(CurrentPage + 1, true, true, false);
    else BcopertinaClick();
}

void TfPrinc::Undo1Click() { ShowPage(CurrentPage, false, false, false); }

void TfPrinc::BFrameClick() {
    if (FramePageShown) ShowPage(CurrentPage, false, true, false);
}

void TfPrinc::BriformattaClick() {
    std::vector<int32_t> positions;
    int index = 0;
    const bool saved = PageView != nullptr;
    if (saved) PageView->SaveScrollPositions(positions, index);
    ShowPage(CurrentPage, false, true, false);
    if (saved && PageView) {
        index = 0;
        PageView->RestoreScrollPositions(positions, index);
    }
}

void TfPrinc::BproClick() {
    if (ProgramMode != EditorMode) return;
    const int32_t p = CurrentPageId();
    if (p >= 0 && p < PageCount() && Services().RunPageProperties(p)) BriformattaClick();
}

void TfPrinc::BNewPageScollegClick() {
    const std::string name = "Pagina " + std::to_string(PageCount());
    const int32_t index = Services().CreatePageObject(name);
    if (index >= 0) ShowPage(index, true, true, true);
}

void TfPrinc::keyPressEvent(QKeyEvent* event) {
    // A key that reaches the window itself sends the focus back the way it belongs
    // (Edit3 hands it on to Edit1).
    if (KeyToEdit3) Edit3->setFocus();
    QMainWindow::keyPressEvent(event);
}

void TfPrinc::Edit1KeyDown(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (!ActiveEditor) return;
    // Every key that reaches an editor counts as a change, arrows included.
    ActiveEditor->Input().KeyDown(qtKey, modifiers);
    DocumentModified = 1;
}

void TfPrinc::Edit1KeyPress(char character) {
    if (ActiveEditor) ActiveEditor->Input().KeyPress(character);
}

void TfPrinc::ForwardKey(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!ActiveEditor) return;
        Edit1KeyDown(key->key(), key->modifiers());
        // A chord types nothing, as a key whose character is a control character
        // (the editor's escaping drops those).
        const bool chord =
            key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const std::string typed = chord ? std::string() : FromQString(key->text());
        if (!typed.empty()) Edit1KeyPress(typed[0]);
        break;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (ActiveEditor) ActiveEditor->Input().KeyUp(key->key());
        break;
    }
    case QEvent::FocusOut:
        // Only the focus moving to another control counts, not another window
        // becoming active: the window keeps Edit1 as its focused control.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason) break;
        TimerHideCurs->start();
        break;
    case QEvent::FocusIn:
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason) break;
        TimerHideCurs->stop();
        if (ActiveEditor) ShowCaretMarks(ActiveEditor->Engine());
        break;
    default: break;
    }
}

} // namespace tavo
