// What a click on a page asks for: the object under it found in the text, then the jump,
// the action or the pop-up menu that fits it, and how that pop-up's items are shown.
// The widgets only open what is decided here.
#pragma once

#include "document/EditorInput.h"
#include "document/ObjectRef.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavo {

class EditorEngine;

// The object under the last click, on which the pop-up menus' commands act.
extern uint8_t CurrentObjectKind;
extern int32_t CurrentObjectIndex;
extern ObjectRef CurrentObjectRef;
// The table cell under the click: row * columns + column.
extern int16_t CurrentCell;
// Where the object search stopped: the '<' of the object's tag when one was found.
extern int16_t PopupTagPos;
// The '<' of the tag that CurrentObjectRef was read from; -1 when it stands in no text
// (the page itself, a form control).
extern int16_t CurrentObjectTag;

// Makes the tag at `tagPos` refer to `chosen`, when it is still an object tag of `kind`
// (the one CurrentObjectRef was read from); false, the text untouched, otherwise.
bool RetargetObjectTag(EditorEngine& editor, int tagPos, uint8_t kind, ObjectRef chosen);

// What the click asks the program to do with CurrentObjectKind and CurrentObjectIndex.
enum class PopupAction : uint8_t {
    None,
    BlockPopup,  // the text pop-up
    ObjectPopup, // the pop-up of the object's kind
    PageJump,    // a deferred jump to the page (or the target's choice for a missing one)
    FollowUrl,
    OpenWithAssociatedProgram,
    RunProgramObject,
    EditObjectProperties,
};

// A click of `mode` at paint-box x `x`, after the mouse press put the editor's caret
// under it. Sets the globals above and the editor's PopupObjectChar and PopupLinkChar.
// `linkAtCaret`: a link was just made at the caret and wants its target.
PopupAction FindEditorPopup(EditorEngine& editor, PopupKind mode, int x, bool linkAtCaret);

// One item of a pop-up as it is to be shown; captions only where they change.
struct PopupItemState {
    std::string name;
    bool visible = true;
    bool enabled = true;
    std::optional<std::string> caption;
};

struct PopupPlan {
    std::string popup; // the pop-up menu to open
    std::vector<PopupItemState> items;
    // The item named `name`, nullptr when the plan leaves it as it is.
    const PopupItemState* Item(const std::string& name) const;
};

// The text pop-up of an editor that is (not) writing, with or without a selection, in a
// floating frame or not.
PopupPlan PlanBlockPopup(bool writing, bool selection, bool floatingFrame);

// The pop-up of the object under the click (the globals above) for a right click of
// `mode`; nothing for kinds without one.
std::optional<PopupPlan> PlanObjectPopup(const EditorEngine& editor, PopupKind mode);

} // namespace tavo
