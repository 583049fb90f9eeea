// Names of form elements: the filter every typed identifier goes through, and the
// names beginning "pagid" that are reserved for buttons calling a page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavo {

// "pagid": a button so named calls the page whose number follows.
extern const char* const PageIdPrefix;

// An identifier as a field keeps it: the name filter, and a leading "pagid" made
// "_agid" so that only buttons call pages.
std::string FieldIdentifier(std::string_view typed);

// The name of a button that calls `page`: "pagid" + the page in decimal.
std::string PageButtonName(int32_t page);

// What a button's typed name says of the page it calls.
struct ButtonNameReading {
    std::string name;  // the text the name box keeps
    int32_t page = -1; // the page chosen; -1 none
};
// A name holding "pagid" reads its characters from the sixth on as a page: a number
// at or past `pageCount` becomes page 0 with the name "pagid0"; something that is not
// a number empties the name. While nothing follows "pagid" yet the name stays as
// typed. A name without "pagid" chooses no page.
ButtonNameReading ReadButtonName(std::string_view typed, int32_t pageCount);

} // namespace tavo
