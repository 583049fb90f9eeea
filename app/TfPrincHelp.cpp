// The main window's help and tools: the reader's help server, the keyword search,
// the low-level tools window and the about box.
#include "app/TfAbout.h"
#include "app/TfPrinc.h"
#include "app/TfText_m.h"
#include "app/TfTrova.h"

#include "app/ProgramMode.h"
#include "document/DocumentHeader.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "platform/ContextHelp.h"
#include "platform/ContextHelpServer.h"
#include "platform/Text.h"

#include <QAction>
#include <QLoggingCategory>
#include <QMenu>
#include <QToolButton>

#include <charconv>

namespace tavo {

Q_LOGGING_CATEGORY(lcHelp, "tavo.help", QtInfoMsg)

namespace {

// The page a help macro names: a number that is no page (past the last, or
// negative) gives the first page; a text that is no number, the cover.
int32_t HelpPage(const std::string& text) {
    int64_t page = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, page);
    if (text.empty() || ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range))
        return DocHeader.CoverPage;
    if (ec != std::errc() || page < 0 || page >= ObjectStore.Count(testoHtml)) return 0;
    return static_cast<int32_t>(page);
}

} // namespace

void TfPrinc::BuildHelpAndTools() {
    // Only the reader program answers help requests.
    if (IsEditorProgram) return;
    NeedHelp = new ContextHelpServer(
        [this](const std::string& macro, const std::function<void(bool)>& answer) {
            NeedHelpExecuteMacro(macro, answer);
        },
        this);
    NeedHelp->Listen(HelpSocketName());
}

bool TfPrinc::NeedHelpExecuteMacro(const std::string& macro,
                                   const std::function<void(bool)>& answered) {
    const HelpMacro m = ParseHelpMacro(macro);
    // Showing the page brings a minimised window back in its old size; asked for
    // help it comes back maximised.
    const bool wasMinimized = isMinimized();
    if (m.verb != "VISUALIZZA" && m.verb != "SHOW") {
        if (answered) answered(false);
        return false;
    }
    bool opened = true;
    if (m.file != DocumentPath()) {
        if (DocumentModified && ProgramMode == EditorMode &&
            AskYesNo("Devo soddisfare una richiesta di help context\rsensitive: vuoi salvare il "
                     "file attuale?") == IDYES)
            Salva1Click();
        opened = OpenDocument(m.file, 1);
    }
    if (opened && !closing_) {
        const int32_t page = HelpPage(m.page);
        ShowPage(page, true, true, false);
        qCDebug(lcHelp, "%s: page %d", m.file.c_str(), page);
    }
    // The asking program hears the outcome before any message here holds the window.
    if (answered) answered(opened);
    if (!opened)
        ShowWarning("Non riesco a caricare il context-sensitive help\rrichiesto: " + m.file);
    if (!closing_) {
        if (wasMinimized || isMinimized()) showMaximized();
        raise();
        activateWindow();
    }
    return opened;
}

void TfPrinc::BCercaClick() {
    TfTrova dialog(this);
    dialog.exec();
}

void TfPrinc::BVisSorgClick() {
    if (!fText_m) return;
    fText_m->showNormal();
    fText_m->raise();
    fText_m->activateWindow();
    fText_m->Aggiornadaeditor1Click();
}

void TfPrinc::Informazioni2Click() {
    TfAbout about(this);
    about.setWindowTitle(about.windowTitle() + ToQString(IsEditorProgram ? " editor" : " reader"));
    about.exec();
}

} // namespace tavo
