// Where the main window hands the keys its edit receives: the active editor's key handling.
#pragma once

#include <Qt>

namespace tavo {

class TKVEdit;

// Set by the editor's key handling; each does nothing while unset.
struct EditorKeyHandlers {
    void (*KeyDown)(TKVEdit& editor, int key, Qt::KeyboardModifiers shift) = nullptr;
    void (*KeyPress)(TKVEdit& editor, char character) = nullptr;
    void (*KeyUp)(TKVEdit& editor, int key, Qt::KeyboardModifiers shift) = nullptr;
};
extern EditorKeyHandlers EditorKeys;

} // namespace tavo
