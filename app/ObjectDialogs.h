// The one way in to the dialogs that create and edit tables, form elements, form
// starts, form buttons and clips: the editor's insert commands open them for a new
// object, the pop-ups and the object properties command for an existing one.
#pragma once

#include "document/ObjectRef.h"

#include <cstdint>
#include <optional>

class QWidget;

namespace tavo {

struct EditorApplication;

// Whether `kind` has a dialog here: 8 and 20-24.
bool HasObjectDialog(uint8_t kind);

// The dialog of `kind`, made for this use, prepared for a new object (index -1) or
// given `index`, shown modally and freed. The object's reference after OK; nothing
// after Annulla, for an index that names no object, or for a kind without a dialog.
// `editors`: what the editors of the dialogs' previews are made with.
std::optional<ObjectRef> RunObjectDialog(uint8_t kind, int32_t index,
                                         const EditorApplication& editors,
                                         QWidget* parent = nullptr);

} // namespace tavo
