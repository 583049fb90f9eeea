// Reading an editor's page text by position without passing its end: the editing
// commands look at tags around positions that may lie near either end of the text.
#pragma once

#include "document/EditorEngine.h"

#include <string_view>

namespace tavo {

// Characters of the laid-out text, its NUL included; 0 before the first layout.
inline int TextLength(const EditorEngine& e) { return e.Lines && e.Text ? e.Lines->TextLength : 0; }

// The character at `i`, NUL outside the text.
inline char TextAt(const EditorEngine& e, int i) {
    return i >= 0 && i < TextLength(e) ? e.Text[i] : '\0';
}

// Whether the text at `i` begins with `s`, wholly inside the text.
inline bool TextIs(const EditorEngine& e, int i, std::string_view s) {
    if (i < 0 || i + static_cast<int>(s.size()) > TextLength(e)) return false;
    return std::string_view(e.Text + i, s.size()) == s;
}

} // namespace tavo
