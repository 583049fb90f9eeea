// Text fields of records as the dialogs show and store them.
#pragma once

#include "document/PString.h"

#include <string>
#include <string_view>

namespace tavo {

// A field holds its text up to the first NUL; what follows (the padding of a default)
// is not shown.
template <size_t N> std::string FieldText(const PString<N>& field) { return field.shown(); }

// The field takes `text`, cut to its capacity. A text equal to what the field shows
// leaves the stored bytes as they were, so opening a dialog and pressing OK changes
// nothing the user did not change.
template <size_t N> void StoreFieldText(PString<N>& field, std::string_view text) {
    if (field.shown() == text) return;
    field.assign(text);
}

} // namespace tavo
