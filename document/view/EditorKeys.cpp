// The key handlers of the active editor.
#include "document/view/EditorKeys.h"

namespace tavo {

EditorKeyHandlers EditorKeys;

} // namespace tavo
