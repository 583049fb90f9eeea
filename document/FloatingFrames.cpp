// Floating frames in page text.
#include "document/FloatingFrames.h"

#include "document/ObjectStore.h"

#include <cstring>
#include <vector>

namespace tavo {

namespace {

// Calls `each` with the index of every floating frame whose tag is in the markup.
template <class F> void ForEachFloatingFrame(const char* markup, F each) {
    for (const char* p = std::strstr(markup, "<$"); p; p = std::strstr(p + 2, "<$")) {
        // The length is tested first so that the closing '>' is not looked for beyond the end of
        // the markup.
        if (std::strlen(p) < ObjectTagLength || p[ObjectTagLength - 1] != '>') continue;
        int32_t index = 0;
        uint8_t kind = 0;
        DecodeObjectRef(p + 1, index, kind);
        if (kind != inputStat || !ObjectStore.Has(inputStat, index)) continue;
        if (ObjectStore.FormField(index).Subtype != TFormFieldRecord::FloatingFrame) continue;
        each(index);
    }
}

} // namespace

// Walks the pages reachable from `shownPage`, a page being marked in `seen` when it is queued.
// Each is therefore read at most once, and the walk ends even where frames already show each other
// in a circle.
bool FloatingFrameContainsItself(int32_t frame, int32_t hostPage, int32_t shownPage) {
    const int32_t pages = ObjectStore.Count(testoHtml);
    // A page that does not exist shows nothing, so it cannot contain the frame.
    if (shownPage < 0 || shownPage >= pages) return false;
    std::vector<bool> seen(static_cast<size_t>(pages), false);
    std::vector<int32_t> pending{shownPage};
    seen[static_cast<size_t>(shownPage)] = true;
    bool found = false;
    while (!pending.empty() && !found) {
        const int32_t page = pending.back();
        pending.pop_back();
        // Covers a frame that shows its own host, directly or through other frames.
        if (page == hostPage) return true;
        ForEachFloatingFrame(ObjectStore.Page(page).Markup(), [&](int32_t inner) {
            if (inner == frame) found = true;
            const int32_t next = ObjectStore.FormField(inner).FramePageShown();
            // Frames that show no existing page lead nowhere and are not followed.
            if (next >= 0 && next < pages && !seen[static_cast<size_t>(next)]) {
                seen[static_cast<size_t>(next)] = true;
                pending.push_back(next);
            }
        });
    }
    return found;
}

} // namespace tavo
