// Names of form elements.
#include "app/logic/ElementNames.h"

#include "document/CommonServices.h"

#include <charconv>

namespace tavo {

// Keeps names that begin with "pagid" apart from ordinary field identifiers, and turns a button's
// typed name into the page it calls. FieldIdentifier breaks the prefix after filtering, while
// ReadButtonName reads a number back and borrows PageButtonName for its fallback.
const char* const PageIdPrefix = "pagid";

std::string FieldIdentifier(std::string_view typed) {
    std::string name = FilterNameChars(typed);
    if (name.rfind(PageIdPrefix, 0) == 0) name[0] = '_';
    return name;
}

std::string PageButtonName(int32_t page) { return PageIdPrefix + std::to_string(page); }

ButtonNameReading ReadButtonName(std::string_view typed, int32_t pageCount) {
    ButtonNameReading r{std::string(typed), -1};
    if (typed.find(PageIdPrefix) == std::string_view::npos) return r;
    const std::string_view rest = typed.size() > 5 ? typed.substr(5) : std::string_view();
    // Typed key by key, the name is "pagid" before its number comes.
    if (rest.empty() && typed.size() == 5) return r;
    int64_t page = -1;
    const bool digits =
        !rest.empty() && rest.find_first_not_of("0123456789") == std::string_view::npos;
    if (!digits) {
        r.name.clear();
        return r;
    }
    const auto read = std::from_chars(rest.data(), rest.data() + rest.size(), page);
    // Overflow leaves `page` at -1, so the error code must be tested too. With pageCount 3,
    // "pagid2" gives page 2 and "pagid3" becomes "pagid0".
    if (read.ec == std::errc::result_out_of_range || page >= pageCount) {
        r.name = PageButtonName(0);
        r.page = pageCount > 0 ? 0 : -1;
        return r;
    }
    r.page = static_cast<int32_t>(page);
    return r;
}

} // namespace tavo
