// Floating frames in page text: which pages a page shows through them, so that no
// frame shows a page that contains it.
#pragma once

#include <cstdint>

namespace tavo {

// Whether the floating frame `frame` (a kind-20 index, -1 for one not placed yet),
// placed in page `hostPage` and showing page `shownPage`, would show a page that
// contains it: the shown page, or a page shown by a floating frame in it, and so on,
// is the host page or holds the frame's tag.
bool FloatingFrameContainsItself(int32_t frame, int32_t hostPage, int32_t shownPage);

} // namespace tavo
