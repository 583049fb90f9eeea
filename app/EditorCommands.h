// The program's answers to what its editors ask: the tool bar, the objects under a click,
// the clipboard, the editing helpers and the main window, all in one place.
#pragma once

#include "app/MainWindowServices.h"
#include "app/ObjectCreation.h"
#include "convert/RtfImport.h"
#include "document/view/EditorApplication.h"

namespace tavo {

class ClipboardPort;
class TfPrinc;

class ProgramEditorServices final : public EditorToolbar,
                                    public EditorObjectActions,
                                    public EditorClipboardCommands,
                                    public EditorEditing,
                                    public EditorWindow {
public:
    explicit ProgramEditorServices(TfPrinc& main);
    ProgramEditorServices(const ProgramEditorServices&) = delete;
    ProgramEditorServices& operator=(const ProgramEditorServices&) = delete;

    // What every editor of the program is made with.
    const EditorApplication& Application() const { return application_; }

    // EditorToolbar
    void UpdateToolbarState(TKVEdit& editor) override;
    void ReadFormatAtCaret(TKVEdit& editor) override;
    void DescribeObject(TKVEdit& editor) override;
    void DescribeControl(ObjectRef ref) override;
    void PageColoursLoaded(const TPageRecord& page) override;

    // EditorObjectActions
    void ShowEditorPopup(TKVEdit& editor, PopupKind kind, Point point) override;
    void EditObjectProperties(TKVEdit& editor) override;
    void SubmitForm(TKVEdit& editor, ObjectRef button, Point point) override;
    void ShowControlPopup(TKVEdit& editor, ObjectRef ref, Point global) override;
    bool ChooseObject(uint8_t kind, int32_t index, ObjectRef& chosen) override;
    std::string DynamicFieldContent(TKVEdit& editor, int32_t index) override;
    int PageAreaHeight() override;
    PageJumpTimer* FrameNavigationTimer(uint8_t linksStay) override;

    // EditorClipboardCommands
    void DeleteSelection(TKVEdit& editor, DeletionKind kind) override;
    void PasteClipboard(TKVEdit& editor, PasteObjects objects) override;
    void CopySelection(TKVEdit& editor) override;
    void CopyPlainText(TKVEdit& editor) override;
    void SelectWordAtCaret(TKVEdit& editor) override;
    void PasteClipboardPicture(TKVEdit& editor, ClipboardPort& port);

    // EditorEditing
    bool FindLinkAround(TKVEdit& editor, int ch) override;
    void NormalizeCaret(TKVEdit& editor) override;

    // EditorWindow
    void FindNext() override;
    void EnterWritingMode() override;
    void SetDocumentModified() override;
    void ClearKeyToEdit3() override;
    bool MainEditActive() override;
    void FocusMainEdit() override;
    void BringMainWindowToFront() override;
    void MainEditorActivated(TKVEdit& editor) override;
    bool CaretMarksWanted(const TKVEdit& editor) override;

private:
    // The object manager in choice mode, a manager open before shown again after it.
    bool RunObjectChoice(uint8_t kind, int32_t index);

    TfPrinc& main_;
    EditorApplication application_;
};

// The main window's side: the editors of frame sets, the program's dialogs, the web page
// loader and the tool bar's page description.
class ProgramWindowServices : public MainWindowServices {
public:
    explicit ProgramWindowServices(TfPrinc& main) : main_(main) {}

    TKVEdit* CreateFrameEditors(int32_t page, QWidget* parent, const TEditorSetup& setup) override;
    int32_t LoadBrowsePage(const std::string* html) override;
    void ReleaseBrowseObjects() override;
    std::optional<std::string> RunHtmlAddressDialog() override;
    bool RunPageProperties(int32_t page) override;
    int32_t CreatePageObject(const std::string& name) override;
    void DescribePage(int32_t page) override;

private:
    TfPrinc& main_;
};

// What an RTF import asks of the program once it has made pages: the object manager turned
// to the pages, the first page shown with the manager beside it, and the tool bar's text
// colour for the imported text to start in. The tool bar's import and the Help-source
// import of the Inserisci menu both use it.
class ProgramRtfImportHost final : public RtfImportHost {
public:
    explicit ProgramRtfImportHost(TfPrinc& main) : main_(main) {}
    void TurnManagerToPages(int32_t page) override;
    void ShowImportedPage(int32_t page) override;
    ColorRef ToolbarTextColour() const override;

private:
    TfPrinc& main_;
};

// The program's object dialogs and keyword manager, as far as they are built.
ObjectDialogs& ProgramObjectDialogs();

} // namespace tavo
