// What an editor asks of the application around it, split by the part of the program
// that answers. Every editor is given all of them when it is made; the program's
// implementation is ProgramEditorServices (app/EditorCommands.h), one object for all
// editors, and tests of the widget alone use RecordingEditorApplication.
#pragma once

#include "document/EditorInput.h"
#include "document/Geometry.h"
#include "document/ObjectRef.h"

#include <cstdint>
#include <string>

namespace tavo {

class PageJumpTimer;
class TKVEdit;
struct TPageRecord;

// The tool bar: its buttons and read-outs after every caret move and edit, the
// description line, the colours of a loaded page.
class EditorToolbar {
public:
    virtual ~EditorToolbar() = default;
    virtual void UpdateToolbarState(TKVEdit& editor) = 0;
    virtual void ReadFormatAtCaret(TKVEdit& editor) = 0;
    // The object under the caret or the mouse (editor mode).
    virtual void DescribeObject(TKVEdit& editor) = 0;
    // The mouse is over the control of form element `ref`.
    virtual void DescribeControl(ObjectRef ref) = 0;
    // The tool bar's colour shapes take a loaded page's colours.
    virtual void PageColoursLoaded(const TPageRecord& page) = 0;
};

// What a click on the page or on one of its controls does with the object there.
class EditorObjectActions {
public:
    virtual ~EditorObjectActions() = default;
    // Follows what lies under a left click, or pops up the menu of a right click.
    virtual void ShowEditorPopup(TKVEdit& editor, PopupKind kind, Point point) = 0;
    // The properties dialog of the object at the caret (a link to a missing page).
    virtual void EditObjectProperties(TKVEdit& editor) = 0;
    // A form button was released at `point` of the editor.
    virtual void SubmitForm(TKVEdit& editor, ObjectRef button, Point point) = 0;
    // A right click on the control of `ref` placed in the page, at `global` on the screen.
    virtual void ShowControlPopup(TKVEdit& editor, ObjectRef ref, Point global) = 0;
    // The object manager in choice mode for `kind`, object `index` preselected: true, with
    // the object chosen in `chosen`, when the user chose one.
    virtual bool ChooseObject(uint8_t kind, int32_t index, ObjectRef& chosen) = 0;
    // The content of dynamic field `index` as its control is made: its file, or the
    // query script's answer to its words and its expanded text; empty when none came.
    virtual std::string DynamicFieldContent(TKVEdit& editor, int32_t index) = 0;
    // What a floating frame is shown with: the height of the page area (for sizes in
    // percent) and the navigation timer of its link setting (0 the main window's, 1 the
    // frame's own, any other none).
    virtual int PageAreaHeight() = 0;
    virtual PageJumpTimer* FrameNavigationTimer(uint8_t linksStay) = 0;
};

// The editor clipboard, the deletion of the selection and the word selection.
class EditorClipboardCommands {
public:
    virtual ~EditorClipboardCommands() = default;
    virtual void DeleteSelection(TKVEdit& editor, DeletionKind kind) = 0;
    virtual void PasteClipboard(TKVEdit& editor, PasteObjects objects) = 0;
    virtual void CopySelection(TKVEdit& editor) = 0;
    virtual void CopyPlainText(TKVEdit& editor) = 0;
    // A double click on the page.
    virtual void SelectWordAtCaret(TKVEdit& editor) = 0;
};

// The tag searches and the caret normalisation that the editing commands share.
class EditorEditing {
public:
    virtual ~EditorEditing() = default;
    // Whether character `ch` of the page text lies inside a link.
    virtual bool FindLinkAround(TKVEdit& editor, int ch) = 0;
    virtual void NormalizeCaret(TKVEdit& editor) = 0;
};

// The main window: its edit that holds the keys, its modes and document state.
class EditorWindow {
public:
    virtual ~EditorWindow() = default;
    virtual void FindNext() = 0;
    // Switches the program to writing; the editor's Editing becomes 1.
    virtual void EnterWritingMode() = 0;
    virtual void SetDocumentModified() = 0;
    virtual void ClearKeyToEdit3() = 0;
    // The main window's active control is its edit (the keyboard goes to the editor).
    virtual bool MainEditActive() = 0;
    virtual void FocusMainEdit() = 0;
    virtual void BringMainWindowToFront() = 0;
    // A main editor (one of the shown page, not a preview's) became the active one.
    virtual void MainEditorActivated(TKVEdit& editor) = 0;
    // Whether the editor's caret and selection belong on the screen: the window's edit
    // holds the focus and the editor is the active one.
    virtual bool CaretMarksWanted(const TKVEdit& editor) = 0;
};

// The whole of what an editor is given; the references outlive every editor made with them.
struct EditorApplication {
    EditorToolbar& toolbar;
    EditorObjectActions& objects;
    EditorClipboardCommands& clipboard;
    EditorEditing& editing;
    EditorWindow& window;
};

} // namespace tavo
