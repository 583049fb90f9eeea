// The main window's commands of the Opzioni, Edit, Inserisci and Finestre menus that are
// its own: the options dialogs, selection, background pictures, refresh, Help-source import,
// the web page command, the shown page's frame set, the tool bar brought back, and the
// guards of the insert commands.
#include "app/TfPrinc.h"

#include "app/DialogCommands.h"
#include "app/EditorCommands.h"
#include "app/ProgramMode.h"
#include "app/StartupForms.h"
#include "app/TFParsNewText.h"
#include "app/TfEditt.h"
#include "app/TfOpz.h"
#include "app/TfOpzProg.h"
#include "app/logic/AppMessages.h"
#include "convert/RtfImport.h"
#include "convert/forms/TfImpRTF.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/view/PageLoad.h"
#include "document/view/PagePainter.h"
#include "platform/ContextHelp.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>

namespace tavo {

void TfPrinc::Opzioni2Click() { RunHypertextOptions(this); }

void TfPrinc::Cambia1Click() { RunProgramOptions(this, TfOpzProg::GeneralPage); }

void TfPrinc::Opzioni3Click() { RunProgramOptions(this, TfOpzProg::ServerPage); }

void TfPrinc::Cambiapassword1Click() { RunProgramOptions(this, TfOpzProg::PasswordPage); }

void TfPrinc::Selezionabrano1Click() {
    if (ActiveEditor) SelectAll(*ActiveEditor);
}

// The tool bar's "Sfondo" button holds the state; the menu item shows it.
void TfPrinc::Sfondo1Click() {
    if (fEditt) {
        fEditt->BSfondoC->setChecked(!fEditt->BSfondoC->isChecked());
        fEditt->CBSfondoClick();
        return;
    }
    BackgroundPicturesShown = !BackgroundPicturesShown;
    Sfondo1->setChecked(BackgroundPicturesShown);
    BriformattaClick();
}

void TfPrinc::Refresh1Click() {
    // Hiding the page area takes the keys from Edit1, which lies in it.
    const bool typing = focusWidget() == Edit1;
    Panel1->hide();
    Panel1->show();
    if (typing) Edit1->setFocus();
}

void TfPrinc::BImpRTFClick() {
    FileDialogRequest request;
    request.title = "Importa ipertesto RTF in formato compatibile HCP Windows";
    request.filter = "File RTF (*.rtf)|*.rtf";
    request.initialDir = DialogInitialDir;
    std::optional<std::string> chosen = RunFileDialog(request);
    if (!chosen) return;
    // The name is handed on whole: cut short, it would name another file.
    ProgramRtfImportHost host(*this);
    RunRtfImportDialog(*chosen, HelpSourceImport, &host, this);
}

void TfPrinc::Html1Click() {
    if (BBrowseOn->isChecked()) {
        BImportHTMLPageClick();
    } else {
        BBrowseOn->setChecked(true);
        BBrowseOnClick();
    }
    FormActivate();
}

void TfPrinc::Simbolo1Click() { InsertSymbolCommand(*this); }

void TfPrinc::Finestra1Click() { NewFloatingFrameCommand(*this); }

void TfPrinc::Formato1Click() { TextFormatsCommand(*this); }

void TfPrinc::Frame1Click() {
    const int32_t page = CurrentPageId();
    if (!FParsNewText || !ObjectStore.Has(testoHtml, page)) return;
    if (!DesignPageFrameSet(ObjectStore.Page(page), page, FParsNewText->Designer())) return;
    // The page's frame set is part of the document: closing now asks to save it.
    DocumentModified = 1;
    BriformattaClick();
}

void TfPrinc::Nuovaimmagine1Click() {
    if (!ActiveEditor) return ShowNoEditorMessage();
    if (fEditt) fEditt->InsertPictureObject(immagine, true);
}

void TfPrinc::Nuovamappacliccabile1Click() {
    if (!ActiveEditor) return ShowNoEditorMessage();
    if (fEditt) fEditt->InsertPictureObject(mappaClic, true);
}

void TfPrinc::Mostratoolbar1Click() {
    if (fEditt) {
        // A tool bar left beyond the screen's edges comes back to them.
        const QRect screen = this->screen()->geometry();
        int top = fEditt->y();
        int left = fEditt->x();
        if (top > screen.height() || top < 0) top = 0;
        if (left > screen.width() || left < 0) left = 0;
        fEditt->move(left, top);
        fEditt->raise();
    }
    FormActivate();
}

void TfPrinc::SelectClickedObject(int32_t tagPos) {
    if (!ActiveEditor) return;
    SelectRange(*ActiveEditor, tagPos, tagPos + 11);
}

void TfPrinc::Image5Click() {
    const QStringList lines = Memo2->toPlainText().split('\n');
    if (TipIndex >= 0 && TipIndex < lines.size())
        ShowContextHelp(lines[TipIndex].section(',', 0, 0).toInt());
}

} // namespace tavo
