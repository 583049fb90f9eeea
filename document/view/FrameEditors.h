// The editors of a frame set: one TKVEdit for each frame, nested as the frames are.
#pragma once

#include "document/EditorEngineTypes.h"
#include "document/view/EditorApplication.h"

class QWidget;

namespace tavo {

struct TFrame;
class TKVEdit;

// Builds the editor tree of `frame` under `parent`, each editor made with `application`
// and `owner`, configured from its frame's record and `setup`. Only frames without
// sub-frames load their pages; the others hold the editors of their sub-frames, which
// their SetBounds places. Returns the root editor, or nullptr for a tree deeper than
// MaxFrameDepth (the page is then shown alone).
TKVEdit* CreateFrameEditors(const EditorApplication& application, QWidget* owner, QWidget* parent,
                            const TEditorSetup& setup, const TFrame& frame);

} // namespace tavo
