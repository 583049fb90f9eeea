#include "document/view/FrameEditors.h"

#include "document/FrameSet.h"
#include "document/view/TKVEdit.h"

#include <utility>
#include <vector>

namespace tavo {

TKVEdit* CreateFrameEditors(const EditorApplication& application, QWidget* owner, QWidget* parent,
                            const TEditorSetup& setup, const TFrame& frame) {
    if (FrameTreeDepth(frame) > MaxFrameDepth) return nullptr;
    TKVEdit* root = nullptr;
    // Each frame with the editor its own editor goes into, in pre-order so that the
    // editors of sub-frames are made in their order.
    std::vector<std::pair<const TFrame*, QWidget*>> pending{{&frame, parent}};
    while (!pending.empty()) {
        const auto [f, into] = pending.back();
        pending.pop_back();
        auto* editor = new TKVEdit(application, owner);
        editor->Configure(f->Spec, into, setup, f->Children.empty());
        if (!root) root = editor;
        for (auto it = f->Children.rbegin(); it != f->Children.rend(); ++it)
            pending.emplace_back(*it, editor);
    }
    return root;
}

} // namespace tavo
