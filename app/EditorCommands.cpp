// The program's side of the editors' interfaces.
#include "app/EditorCommands.h"

#include "app/ObjectCreation.h"
#include "app/ProgramMode.h"
#include "app/SearchReplace.h"
#include "app/TfPrinc.h"
#include "app/Tfinp.h"
#include "convert/DialogueFetcher.h"
#include "convert/WebPageLoader.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/TagSearch.h"
#include "document/view/TKVEdit.h"
#include "net/forms/TfStoDial.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>

namespace tavo {

ProgramEditorServices::ProgramEditorServices(TfPrinc& main)
    : main_(main), application_{*this, *this, *this, *this, *this} {}

// The tool bar has no buttons, read-outs or description line yet: after a caret move
// or an edit there is nothing of it to bring up to date.
void ProgramEditorServices::UpdateToolbarState(TKVEdit&) {}
void ProgramEditorServices::ReadFormatAtCaret(TKVEdit&) {}
void ProgramEditorServices::DescribeObject(TKVEdit&) {}
void ProgramEditorServices::DescribeControl(ObjectRef) {}
void ProgramEditorServices::PageColoursLoaded(const TPageRecord&) {}

// A writing click places the caret, which the editor has done; until objects are looked
// up under a click, following what lies there and the pop-up menus are still to come.
void ProgramEditorServices::ShowEditorPopup(TKVEdit&, PopupKind kind, Point) {
    if (kind == PopupKind::ClickWriting) return;
    ShowNotAvailableYet();
}
void ProgramEditorServices::EditObjectProperties(TKVEdit&) { ShowNotAvailableYet(); }
void ProgramEditorServices::SubmitForm(TKVEdit&, ObjectRef, Point) { ShowNotAvailableYet(); }

void ProgramEditorServices::DeleteSelection(TKVEdit&) { ShowNotAvailableYet(); }
void ProgramEditorServices::PasteClipboard(TKVEdit&, PasteObjects) { ShowNotAvailableYet(); }
void ProgramEditorServices::CopySelection(TKVEdit&) { ShowNotAvailableYet(); }
void ProgramEditorServices::CopyPlainText(TKVEdit&) { ShowNotAvailableYet(); }
void ProgramEditorServices::SelectWordAtCaret(TKVEdit&) { ShowNotAvailableYet(); }

bool ProgramEditorServices::FindLinkAround(TKVEdit& editor, int ch) {
    int start = 0;
    int end = 0;
    return tavo::FindLinkAround(editor.Engine(), ch, start, end);
}

void ProgramEditorServices::NormalizeCaret(TKVEdit& editor) {
    tavo::NormalizeCaret(editor.Engine());
}

void ProgramEditorServices::FindNext() { tavo::FindNext(main_); }
void ProgramEditorServices::EnterWritingMode() { main_.EnterWritingMode(); }
void ProgramEditorServices::SetDocumentModified() { main_.DocumentModified = 1; }
void ProgramEditorServices::ClearKeyToEdit3() { main_.KeyToEdit3 = 0; }

bool ProgramEditorServices::MainEditActive() {
    return main_.Edit1 && QApplication::focusWidget() == main_.Edit1;
}

void ProgramEditorServices::FocusMainEdit() {
    if (main_.Edit1 && main_.Edit1->isVisible()) main_.Edit1->setFocus();
}

// The offscreen platform (tests) has no stacking and complains of each raise.
void ProgramEditorServices::BringMainWindowToFront() {
    if (!main_.isActiveWindow() && QGuiApplication::platformName() != QLatin1String("offscreen"))
        main_.raise();
}

void ProgramEditorServices::MainEditorActivated(TKVEdit& editor) {
    main_.LastActiveEditor = &editor;
}

// The window's focused control, also while another window is active.
bool ProgramEditorServices::CaretMarksWanted(const TKVEdit& editor) {
    return main_.Edit1 && main_.focusWidget() == main_.Edit1 && ActiveEditor == &editor;
}

TKVEdit* ProgramWindowServices::CreateFrameEditors(int32_t, QWidget*, const TEditorSetup&) {
    return nullptr;
}

// Web pages load through the server dialogue into the main window's lists.
int32_t ProgramWindowServices::LoadBrowsePage(const std::string* html) {
    if (!fStoDial) return -1;
    DialogueFetcher fetcher(fStoDial->Dialogue());
    BrowseContext context{fetcher, main_.ResourceMap, main_.LoadedObjectList};
    return tavo::LoadBrowsePage(context, BrowseUrl, html);
}

void ProgramWindowServices::ReleaseBrowseObjects() {
    tavo::ReleaseBrowseObjects(main_.LoadedObjectList);
}

std::optional<std::string> ProgramWindowServices::RunHtmlAddressDialog() {
    if (!finp) return std::nullopt;
    return finp->AskAddress();
}

// Page properties and new pages go through the page properties form.
bool ProgramWindowServices::RunPageProperties(int32_t page) {
    return RunCreateDialog(testoHtml, ObjectStore.Page(page), page);
}

int32_t ProgramWindowServices::CreatePageObject(const std::string& name) {
    std::string made = name;
    return CreateObject(made, testoHtml);
}

void ProgramWindowServices::DescribePage(int32_t) {}

} // namespace tavo
