// Search and replace over page markup: the search state and the scans of one page and of the pages
// after it.
#pragma once

#include "document/PString.h"

#include <cstdint>

namespace tavo {

// The text searched and its replacement, both in markup form; an empty
// replacement means none. `SearchAllPages` 1 goes on through the following pages.
extern PString<127> SearchText;
extern PString<127> ReplacementText;
extern uint8_t SearchAllPages;

// "Scrivi una parola da cercare!": a search for nothing is refused.
extern const char* const EmptySearchMessage;

// Looks for SearchText in `text` (`length` characters with its terminator) after
// `pos`, outside tags, letters a-z matched without regard to case. 0 when found
// (pos is the match), 1 when not (pos is at the end, or unchanged for an empty search).
uint8_t FindInPageText(int16_t& pos, int length, const char* text);
// The same scan of a whole text: its first character is tried too.
uint8_t FindFromPageStart(int16_t& pos, int length, const char* text);

struct PageMatch {
    bool found = false;
    int32_t page = -1; // the page found on, or the last page searched
    int16_t pos = 0;
};

// The stored texts of the pages after `page`, in index order (popup windows and
// free records included), each from its start; the last page included.
PageMatch SearchFollowingPages(int32_t page);

} // namespace tavo
