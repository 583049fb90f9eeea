// The editor's pop-up menus (rows of the main window's menu table, MainMenus.cpp): shown
// as a click's plan says, and each item's command carried out on the editor of the last
// click.
#pragma once

#include "document/EditorPopup.h"
#include "document/Geometry.h"

#include <QPointer>

#include <string>

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace tavo {

class TKVEdit;
class TfPrinc;

// What an item of a pop-up does.
enum class PopupCommand {
    None, // separators and submenus
    CopyPlainText,
    Cut,
    Copy,
    Paste,
    Delete,
    SelectAll,
    ObjectProperties, // the object's own dialog: a page's properties, a picture edited
    FloatingFrameProperties,
    ShowToolbar,
    FollowLink,
    ReplaceObject, // a new target chosen for this place only
    ObjectManager,
    CutObject,
    CopyObject,
    DeleteObject,
    SaveImage,
    CopyPicture,
    FetchUrl,
    SaveLinkedFile,
    OpenWithProgram,
    RunProgram,
    TableProperties,
    InsertRowAfter,
    InsertRowBefore,
    InsertColumnAfter,
    InsertColumnBefore,
    DeleteRow,
    DeleteColumn,
    TableBackground,
    SelectTable,
    ElementProperties,
};

// The editor of the last click; the pop-ups' commands act on it.
extern QPointer<TKVEdit> PopupEditor;

class EditorPopupMenus {
public:
    explicit EditorPopupMenus(TfPrinc& main);
    EditorPopupMenus(const EditorPopupMenus&) = delete;
    EditorPopupMenus& operator=(const EditorPopupMenus&) = delete;
    ~EditorPopupMenus();

    // The pop-up named `name` (PopBlocchi ... PopInput), nullptr for another name.
    QMenu* Menu(const std::string& name) const;
    // The item (or separator, or submenu) named `name`.
    QAction* Item(const std::string& name) const;

    // The editor's part of a click: the object under it followed, or its pop-up shown at
    // `point` of the editor's paint box. `linkAtCaret`: a link was just made there.
    void ShowEditorPopup(TKVEdit& editor, PopupKind mode, Point point, bool linkAtCaret);
    // The pop-up of the form control standing for `ref`, at `global` on the screen.
    void ShowControlPopup(ObjectRef ref, const QPoint& global);

    void Run(PopupCommand command);

private:
    void Open(const PopupPlan& plan, TKVEdit& editor, Point point);
    void SendKey(int qtKey, int modifiers);
    // The tag of the picture or map of the last click, selected.
    bool SelectClickedObject();
    void RelayoutPopupEditor();
    // A row, column or selection command on the table of the last click.
    void RunTableCommand(PopupCommand command);

    TfPrinc& main_;
};

} // namespace tavo
