// The main window's commands on the hypertext's objects: the keyword manager and the
// search for the pages that use an object.
#include "app/ProgramMode.h"
#include "app/TFCercaPag.h"
#include "app/TfKeyy.h"
#include "app/TfPrinc.h"

#include <QLineEdit>
#include <QPointer>

#include <memory>

namespace tavo {

void TfPrinc::BGestKeyClick() {
    if (!fKeyy) return;
    fKeyy->KeywordStartPage = CurrentPageId();
    fKeyy->hide();
    fKeyy->show();
    fKeyy->raise();
    fKeyy->activateWindow();
}

void TfPrinc::BCercaOggClick() {
    QPointer<TKVEdit> remembered = ActiveEditor;
    auto search = std::make_unique<TFCercaPag>(EditorServices(), this);
    search->SearchKind = testoHtml;
    search->SearchIndex = CurrentPage;
    const bool chosen = search->exec() == QDialog::Accepted;
    const int32_t page = search->SearchIndex;
    search.reset();
    if (chosen && page >= 0) {
        ShowPage(page, true, true, false);
        return;
    }
    if (remembered) remembered->SetActiveEditor();
    Edit3->setFocus();
}

} // namespace tavo
