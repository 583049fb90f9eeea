// The program's side of the editors' interfaces.
#include "app/EditorCommands.h"

#include "app/ColourChoice.h"
#include "app/EditorPopups.h"
#include "app/FormSubmit.h"
#include "app/ObjectCreation.h"
#include "app/ProgramMode.h"
#include "app/SearchReplace.h"
#include "app/SystemClipboard.h"
#include "app/TFInsBmp.h"
#include "app/TFNewLink.h"
#include "app/TFParsNewText.h"
#include "app/TfEditt.h"
#include "app/TfKeyy.h"
#include "app/TfPrinc.h"
#include "app/Tfcarica.h"
#include "app/Tfinp.h"
#include "app/Tfprog.h"
#include "convert/DialogueFetcher.h"
#include "convert/WebPageLoader.h"
#include "document/EditorPopup.h"
#include "document/FrameSet.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/SelectionEditing.h"
#include "document/TagSearch.h"
#include "document/TextInsertion.h"
#include "document/view/FrameEditors.h"
#include "document/view/PageLoad.h"
#include "document/view/TKVEdit.h"
#include "net/forms/TfStoDial.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QToolButton>

namespace tavo {

ProgramEditorServices::ProgramEditorServices(TfPrinc& main)
    : main_(main), application_{*this, *this, *this, *this, *this} {}

// The tool bar's read-outs follow the active editor.
void ProgramEditorServices::UpdateToolbarState(TKVEdit&) {
    if (fEditt) fEditt->UpdateToolbarState();
}
void ProgramEditorServices::ReadFormatAtCaret(TKVEdit&) {
    if (fEditt) fEditt->ReadFormatAtCaret();
}
// A click on the page describes the page.
void ProgramEditorServices::DescribeObject(TKVEdit& editor) {
    if (fEditt) fEditt->DescribeObject(MakeObjectRef(testoHtml, editor.Engine().Spec.Page));
}
void ProgramEditorServices::DescribeControl(ObjectRef ref) {
    if (fEditt) fEditt->DescribeObject(ref);
}
void ProgramEditorServices::PageColoursLoaded(const TPageRecord& page) {
    if (fEditt)
        fEditt->ShowPageColours(static_cast<ColorRef>(page.TextColor),
                                static_cast<ColorRef>(page.LinkColor));
}

void ProgramEditorServices::ShowEditorPopup(TKVEdit& editor, PopupKind kind, Point point) {
    main_.Popups().ShowEditorPopup(editor, kind, point, false);
}
// The object under the click given another target through the object manager: only the
// tag the object was read from is rewritten, and only while it is still a tag of that
// kind (a picture inside a page link keeps its own tag when the link is retargeted).
void ProgramEditorServices::EditObjectProperties(TKVEdit& editor) {
    if (!FNewLink) return;
    EditorEngine& e = editor.Engine();
    const uint8_t kind = CurrentObjectKind;
    const int tagPos = CurrentObjectTag;
    const bool ok = RunObjectChoice(kind, CurrentObjectIndex);
    if (ok && e.Setup.Mode == ModeEditor) {
        if (FNewLink->CurrentKind != kind)
            ShowInfo("Per sostituire questo oggetto con un altro\roggetto \xE8 sufficiente "
                     "cancellarlo, quindi\rutilizzare gli appositi pulsanti di creazione\rdella "
                     "toolbar.");
        else if (RetargetObjectTag(e, tagPos, kind, FNewLink->ChosenRef)) SetDocumentModified();
    }
    const uint8_t chosenKind = FNewLink->CurrentKind;
    if (ok && chosenKind == testoHtml) DeferPageJump(e, FNewLink->ChosenIndex);
    else if (ok || chosenKind == immagine || chosenKind == mappaClic) RelayoutAndPaint(editor);
}
void ProgramEditorServices::SubmitForm(TKVEdit& editor, ObjectRef button, Point point) {
    tavo::SubmitForm(main_, editor, button, point);
}

void ProgramEditorServices::ShowControlPopup(TKVEdit&, ObjectRef ref, Point global) {
    main_.Popups().ShowControlPopup(ref, QPoint(global.x, global.y));
}

std::string ProgramEditorServices::DynamicFieldContent(TKVEdit&, int32_t index) {
    return tavo::DynamicFieldContent(main_, index);
}

int ProgramEditorServices::PageAreaHeight() { return main_.Panel1 ? main_.Panel1->height() : 0; }

PageJumpTimer* ProgramEditorServices::FrameNavigationTimer(uint8_t linksStay) {
    if (linksStay == 0) return main_.LinkTimer();
    if (linksStay == 1) return main_.SelfLinkTimer();
    return nullptr;
}

// A manager open in manager mode comes back as it was once the choice is made.
bool ProgramEditorServices::ChooseObject(uint8_t kind, int32_t index, ObjectRef& chosen) {
    if (!FNewLink) return false;
    const bool ok = RunObjectChoice(kind, index);
    if (ok) chosen = FNewLink->ChosenRef;
    return ok;
}

bool ProgramEditorServices::RunObjectChoice(uint8_t kind, int32_t index) {
    const bool wasVisible = FNewLink->isVisible();
    FNewLink->PrepareObjectChoice(kind, index);
    const bool ok = FNewLink->exec() == QDialog::Accepted;
    if (wasVisible) {
        FNewLink->show();
        BringMainWindowToFront();
    }
    return ok;
}

void ProgramEditorServices::DeleteSelection(TKVEdit& editor, DeletionKind kind) {
    EditorEngine& e = editor.Engine();
    const bool any = e.CaretState.CaretChar != e.CaretState.AnchorChar;
    tavo::DeleteSelection(e, kind);
    if (any) SetDocumentModified();
}

void ProgramEditorServices::PasteClipboard(TKVEdit& editor, PasteObjects objects) {
    EditorEngine& e = editor.Engine();
    ClipboardPort& port = ProgramClipboard();
    if (port.HasBitmap()) {
        PasteClipboardPicture(editor, port);
        return;
    }
    const int length = e.Lines ? e.Lines->TextLength : 0;
    PasteClipboardText(e, port, objects);
    if (e.Lines && e.Lines->TextLength != length) SetDocumentModified();
}

// A picture on the clipboard becomes a file through the clipboard-picture form, then a
// picture or map object made from it at the caret; the clipboard then holds that object's
// tag, so a further paste puts the same object again.
void ProgramEditorServices::PasteClipboardPicture(TKVEdit& editor, ClipboardPort& port) {
    if (!FInsBmp || FInsBmp->exec() != QDialog::Accepted) return;
    ClipboardPicturePending = 1;
    ClipboardPicturePath = FInsBmp->PastedPicturePath.substr(0, 79);
    std::string name = "Oggetto";
    const uint8_t kind = FInsBmp->PastedPictureKind;
    const int32_t index = CreateObject(name, kind);
    if (index < 0 || index > 16777214) return;
    EditorEngine& e = editor.Engine();
    const ObjectRef ref = MakeObjectRef(kind, static_cast<uint32_t>(index));
    PlaceObjectTag(e, e.CaretState.CaretChar, ref);
    port.Clear();
    CopyObjectRefToClipboard(port, MakeObjectTag(ref));
    tavo::NormalizeCaret(e);
    SetDocumentModified();
}

void ProgramEditorServices::CopySelection(TKVEdit& editor) {
    tavo::CopySelection(editor.Engine(), ProgramClipboard());
}
void ProgramEditorServices::CopyPlainText(TKVEdit& editor) {
    tavo::CopyPlainText(editor.Engine(), ProgramClipboard());
}
void ProgramEditorServices::SelectWordAtCaret(TKVEdit& editor) {
    tavo::SelectWordAtCaret(editor.Engine());
}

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

// The editors of the page's frame set, owned by the main window; none without a tree.
TKVEdit* ProgramWindowServices::CreateFrameEditors(int32_t page, QWidget* parent,
                                                   const TEditorSetup& setup) {
    const int32_t index = ObjectStore.Page(page).Multitext;
    if (!ObjectStore.Has(mappaFrame, index)) return nullptr;
    const TFrame* root = FrameSetRoot(ObjectStore.Multitext(index));
    if (!root) return nullptr;
    return tavo::CreateFrameEditors(main_.EditorServices(), &main_, parent, setup, *root);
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

void ProgramWindowServices::DescribePage(int32_t page) {
    if (fEditt) fEditt->DescribeObject(MakeObjectRef(testoHtml, static_cast<uint32_t>(page)));
}

namespace {

// The forms of the program.
class ProgramObjectForms final : public ObjectDialogs {
public:
    bool EditPageProperties(TPageRecord& page, int32_t index) override {
        if (!FParsNewText) return false;
        FParsNewText->SetPageRecord(page, index);
        return FParsNewText->exec() == QDialog::Accepted;
    }
    bool EditPicture(uint8_t kind, int32_t index, TImageRecord& picture) override {
        Tfcarica dialog(DialogParent());
        dialog.SetupImageDialog(kind, index, picture);
        return dialog.exec() == QDialog::Accepted;
    }
    bool EditProgramLink(TProgramRecord& program, int32_t index) override {
        return RunProgramLinkDialog(program, index, fPrinc);
    }
    void ShowKeywordManager() override {
        if (!fKeyy) return;
        if (!fKeyy->isVisible()) fKeyy->show();
        fKeyy->raise();
        fKeyy->activateWindow();
    }
    void RefreshKeywordManager() override {
        if (fKeyy) fKeyy->RefreshKeywordManager();
    }

private:
    // Over the window in use: the object manager choosing, a dialog, or the main window.
    static QWidget* DialogParent() {
        if (QWidget* modal = QApplication::activeModalWidget()) return modal;
        if (QWidget* active = QApplication::activeWindow()) return active;
        return fPrinc;
    }
};

} // namespace

ObjectDialogs& ProgramObjectDialogs() {
    static ProgramObjectForms forms;
    return forms;
}

void ProgramRtfImportHost::TurnManagerToPages(int32_t page) {
    if (!FNewLink) return;
    FNewLink->CurrentKind = testoHtml;
    FNewLink->ChosenIndex = page;
    FNewLink->SetManagerMode();
}

void ProgramRtfImportHost::ShowImportedPage(int32_t page) {
    main_.ShowPage(page, true, true, false);
    OpenObjectManager(testoHtml, page);
}

ColorRef ProgramRtfImportHost::ToolbarTextColour() const {
    return fEditt ? ButtonColour(fEditt->BTextCol) : 0;
}

} // namespace tavo
