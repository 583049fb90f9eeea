// The editor's pop-up menus, built from one table.
#include "app/EditorPopups.h"

#include "app/DialogCommands.h"
#include "app/LinkFollowing.h"
#include "app/MainMenus.h"
#include "app/ObjectCreation.h"
#include "app/ObjectDialogs.h"
#include "app/ProgramMode.h"
#include "app/SystemClipboard.h"
#include "app/TFNewLink.h"
#include "app/TFsfondotab.h"
#include "app/TfPrinc.h"
#include "document/EditorEngine.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/TableEditing.h"
#include "document/TagSearch.h"
#include "document/TextInsertion.h"
#include "document/TextPositions.h"
#include "document/view/PageLoad.h"
#include "document/view/TKVEdit.h"
#include "platform/Text.h"

#include <QMenu>

namespace tavo {

// Turns a click in the editor into a pop-up menu or a direct action, and carries out the menu item
// chosen afterwards. ShowEditorPopup records the clicked editor and acts on what FindEditorPopup
// answers; for a menu, Open applies the plan's item states before showing it. Run works from
// shared state, namely PopupEditor and the current object's kind, index and cell, so these must
// still describe the click when the item is chosen. popup() returns at once and the command comes
// later, which is why PopupEditor is a QPointer: it reads null if the editor was destroyed in
// between.
QPointer<TKVEdit> PopupEditor;

using C = PopupCommand;

EditorPopupMenus::EditorPopupMenus(TfPrinc& main) : main_(main) {}

EditorPopupMenus::~EditorPopupMenus() = default;

QMenu* EditorPopupMenus::Menu(const std::string& name) const {
    return MenuNamed(main_, name.c_str());
}

QAction* EditorPopupMenus::Item(const std::string& name) const {
    return MenuAction(main_, name.c_str());
}

void EditorPopupMenus::ShowEditorPopup(TKVEdit& editor, PopupKind mode, Point point,
                                       bool linkAtCaret) {
    EditorEngine& e = editor.Engine();
    const bool pending = e.Setup.NavigationTimer && e.Setup.NavigationTimer->Pending();
    // Leaving before PopupEditor is assigned keeps the previous click's editor as the target of
    // the commands.
    if (mode == PopupKind::ClickWriting || pending) return;
    PopupEditor = &editor;
    switch (FindEditorPopup(e, mode, point.x, linkAtCaret)) {
    case PopupAction::None: break;
    case PopupAction::BlockPopup: {
        // HasSelection alone is not enough: with caret and anchor both at character 12 nothing is
        // covered, and the plan is made as if there were no selection.
        const bool selection = e.HasSelection && e.CaretState.CaretChar != e.CaretState.AnchorChar;
        Open(PlanBlockPopup(e.Setup.Editing == 1, selection, editor.Tag() != -1), editor, point);
        break;
    }
    case PopupAction::ObjectPopup:
        // Without a plan no menu opens, though PopupEditor already points at this editor.
        if (std::optional<PopupPlan> plan = PlanObjectPopup(e, mode)) Open(*plan, editor, point);
        break;
    case PopupAction::PageJump: DeferPageJump(e, CurrentObjectIndex); break;
    case PopupAction::EditObjectProperties:
        editor.Application().objects.EditObjectProperties(editor);
        break;
    case PopupAction::FollowUrl: FollowUrl(main_, editor); break;
    case PopupAction::OpenWithAssociatedProgram: OpenWithAssociatedProgram(main_); break;
    case PopupAction::RunProgramObject: RunProgramObject(main_); break;
    }
}

// A form control's click does not pass through FindEditorPopup, so the globals that Run reads are
// filled here from the reference. Missing one would leave Run acting on the object of an earlier
// click.
void EditorPopupMenus::ShowControlPopup(ObjectRef ref, const QPoint& global) {
    CurrentObjectRef = ref;
    CurrentObjectKind = ObjectRefKind(ref);
    CurrentObjectIndex = static_cast<int32_t>(ObjectRefIndex(ref));
    CurrentObjectTag = -1;
    // ActiveEditor may be null here; Run tests PopupEditor before each use of it.
    PopupEditor = ActiveEditor;
    Item("ProprietaOgg")->setEnabled(WritingMode == 1);
    Menu("PopInput")->popup(global);
}

void EditorPopupMenus::Open(const PopupPlan& plan, TKVEdit& editor, Point point) {
    // The actions outlive the menu's closing, so the plan's states are set before each showing. An
    // item the plan does not mention keeps the state an earlier plan gave it.
    for (const PopupItemState& state : plan.items) {
        QAction* item = Item(state.name);
        // A name in the plan with no action behind it is passed over, and the other items are
        // still set.
        if (!item) continue;
        item->setVisible(state.visible);
        item->setEnabled(state.enabled);
        // Without a caption in the plan the item keeps its present text, which may come from an
        // earlier plan.
        if (state.caption) item->setText(ToQString(*state.caption));
    }
    // The point is in the paint box's coordinates while popup() wants screen ones, hence the
    // mapping.
    if (QMenu* menu = Menu(plan.popup))
        menu->popup(editor.PaintBox()->mapToGlobal(QPoint(point.x, point.y)));
}

// Calls the main window's key handler directly, so a menu item and its keyboard shortcut run the
// same code. No Qt key event is posted.
void EditorPopupMenus::SendKey(int qtKey, int modifiers) {
    main_.Edit1KeyDown(qtKey, Qt::KeyboardModifiers(modifiers));
}

// The selection is made through the main window at PopupTagPos. On false, without an active
// editor, the object commands in Run send no key.
bool EditorPopupMenus::SelectClickedObject() {
    if (!ActiveEditor) return false;
    main_.SelectClickedObject(PopupTagPos);
    return true;
}

void EditorPopupMenus::RelayoutPopupEditor() {
    if (PopupEditor) RelayoutAndPaint(*PopupEditor);
}

void EditorPopupMenus::Run(PopupCommand command) {
    // Only ObjectProperties reads this: the record is fetched by kind and index, so it must exist
    // before Record is called.
    const bool known = ObjectStore.Has(CurrentObjectKind, CurrentObjectIndex);
    switch (command) {
    case C::None: break;
    // CopyPlainText and Copy send different keys, Ctrl+C and Ctrl+Insert, which is how the key
    // handler tells the two apart.
    case C::CopyPlainText: SendKey(Qt::Key_C, Qt::ControlModifier); break;
    case C::Cut: SendKey(Qt::Key_Delete, Qt::ShiftModifier); break;
    case C::Copy: SendKey(Qt::Key_Insert, Qt::ControlModifier); break;
    case C::Paste: SendKey(Qt::Key_Insert, Qt::ShiftModifier); break;
    case C::Delete: SendKey(Qt::Key_Delete, Qt::ControlModifier); break;
    // The object commands send the same keys as Cut, Copy and Delete; the difference is that the
    // clicked tag is selected first.
    case C::CutObject:
        if (SelectClickedObject()) SendKey(Qt::Key_Delete, Qt::ShiftModifier);
        break;
    case C::CopyObject:
        if (SelectClickedObject()) SendKey(Qt::Key_Insert, Qt::ControlModifier);
        break;
    case C::DeleteObject:
        if (SelectClickedObject()) SendKey(Qt::Key_Delete, Qt::ControlModifier);
        break;
    case C::SelectAll: main_.Selezionabrano1Click(); break;
    case C::ObjectProperties:
        if (known && RunCreateDialog(CurrentObjectKind,
                                     ObjectStore.Record(CurrentObjectKind, CurrentObjectIndex),
                                     CurrentObjectIndex))
            main_.BriformattaClick();
        break;
    case C::FloatingFrameProperties:
        if (PopupEditor) FloatingFramePropertiesCommand(main_, PopupEditor->Tag());
        break;
    case C::ShowToolbar: main_.Mostratoolbar1Click(); break;
    case C::ReplaceObject:
        if (PopupEditor) PopupEditor->Application().objects.EditObjectProperties(*PopupEditor);
        break;
    case C::FollowLink:
        if (PopupEditor) GPSeguiLink(main_, *PopupEditor);
        break;
    case C::FetchUrl:
        if (PopupEditor) FollowUrl(main_, *PopupEditor);
        break;
    case C::SaveLinkedFile: tavo::SaveLinkedFile(main_); break;
    case C::OpenWithProgram: OpenWithAssociatedProgram(main_); break;
    case C::RunProgram: RunProgramObject(main_); break;
    case C::SaveImage: SaveImageAs(main_); break;
    case C::TableProperties:
        // The kind is tested because CurrentObjectIndex is meaningful only together with it: the
        // same number can belong to a record of another kind.
        if (CurrentObjectKind == tabellaHtml &&
            RunObjectDialog(tabellaHtml, CurrentObjectIndex, main_.EditorServices(), &main_))
            RelayoutPopupEditor();
        break;
    case C::ElementProperties:
        // The order of the tests matters. The dialog opens only in editor mode and for a kind that
        // has one, and inizioForm is excluded only after its dialog has run, so that kind can be
        // edited but brings no new layout.
        if (ProgramMode == EditorMode && HasObjectDialog(CurrentObjectKind) &&
            RunObjectDialog(CurrentObjectKind, CurrentObjectIndex, main_.EditorServices(),
                            &main_) &&
            CurrentObjectKind != inizioForm) {
            // With no editor at hand the whole document is laid out through the main window.
            // Otherwise the clicked editor is redone, then the active one if it is a different
            // editor, so one that is both is not painted twice.
            if (!PopupEditor && !ActiveEditor) main_.BriformattaClick();
            RelayoutPopupEditor();
            if (ActiveEditor && ActiveEditor != PopupEditor) RelayoutAndPaint(*ActiveEditor);
        }
        break;
    case C::ObjectManager: OpenObjectManager(CurrentObjectKind, CurrentObjectIndex); break;
    case C::InsertRowAfter:
    case C::InsertRowBefore:
    case C::InsertColumnAfter:
    case C::InsertColumnBefore:
    case C::DeleteRow:
    case C::DeleteColumn:
    case C::SelectTable:
        // RunTableCommand uses PopupEditor and the table index without testing them, so this test
        // is its precondition.
        if (PopupEditor && CurrentObjectKind == tabellaHtml) RunTableCommand(command);
        break;
    case C::TableBackground:
        if (!PopupEditor || CurrentObjectKind != tabellaHtml) break;
        if (RunTableBackgroundDialog(CurrentObjectIndex, CurrentCell, &main_))
            main_.DocumentModified = 1;
        // The pointer is tested again because the editor may have gone while the dialog was open.
        // Layout and caret are redone whether or not the dialog was accepted; only the modified
        // mark depends on its answer.
        if (PopupEditor) {
            RelayoutAndPaint(*PopupEditor);
            NormalizeCaret(PopupEditor->Engine());
        }
        break;
    case C::CopyPicture: CopyLoadedPictureToClipboard(CurrentObjectKind, CurrentObjectIndex); break;
    }
}

// Needs a live PopupEditor and a current object that is a table. The final true or false of the
// insertions means after or before CurrentCell.
void EditorPopupMenus::RunTableCommand(PopupCommand command) {
    EditorEngine& e = PopupEditor->Engine();
    const int32_t table = CurrentObjectIndex;
    // The table's place in the text comes from the engine, while its record index comes from the
    // global; both must stem from the same click.
    const int tag = e.PopupObjectChar;
    switch (command) {
    case C::InsertRowAfter: InsertTableRow(e, table, tag, CurrentCell, true); break;
    case C::InsertRowBefore: InsertTableRow(e, table, tag, CurrentCell, false); break;
    case C::InsertColumnAfter: InsertTableColumn(e, table, tag, CurrentCell, true); break;
    case C::InsertColumnBefore: InsertTableColumn(e, table, tag, CurrentCell, false); break;
    case C::DeleteRow: DeleteTableRow(e, table, tag, CurrentCell); break;
    case C::DeleteColumn: DeleteTableColumn(e, table, tag, CurrentCell); break;
    case C::SelectTable: SelectTable(e, tag); break;
    default: break;
    }
}

} // namespace tavo
