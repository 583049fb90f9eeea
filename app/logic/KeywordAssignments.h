// The keyword manager without its widgets: the hypertext's keywords and the keyword
// slots of each page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

// "Gestione delle \"parole chiave\""
extern const char* const KeywordManagerCaption;
// "E' consentito un massimo di 20 keywords."
extern const char* const PageKeywordLimitMessage;
// "Già presente!"
extern const char* const KeywordPresentMessage;
// "I conti non tornano!"
extern const char* const KeywordListOutOfStepMessage;

// The text of every keyword record, in index order (list position = record index).
std::vector<std::string> GlobalKeywords();
// The texts of the page's keywords, slot by slot up to the first empty one. A slot
// naming no keyword record shows an empty entry, so positions stay those of the slots.
std::vector<std::string> PageKeywords(int32_t page);
// Slots in use on the page.
int PageKeywordCount(int32_t page);

// Keyword `keyword` into the page's next slot. With all slots in use the limit message
// is shown and false returned.
bool AddPageKeyword(int32_t page, int32_t keyword);
// Slot `position` of the page names keyword `keyword` instead.
void ReplacePageKeyword(int32_t page, int position, int32_t keyword);
// Slot `position` is emptied: the slots after it move up one place.
void RemovePageKeyword(int32_t page, int position);

// What became of a keyword typed in the edit.
struct KeywordEdit {
    int32_t index = -1;   // the keyword made, renamed or already there; -1 none
    bool present = false; // the text names a keyword already (the message was shown)
};
// A new keyword with `text` ($ & < > become '-'); an existing one of that text is
// reported with its message instead. Records are always appended; when none can be had
// the memory message is shown and the index is -1.
KeywordEdit CreateKeyword(std::string text);
// Keyword `index` takes `text`; its old text goes to `lastRenamed`. An existing
// keyword of that text is reported with its message and nothing changes. Pages hold
// keywords by index, so every page shows the new text at once.
KeywordEdit RenameKeyword(int32_t index, std::string text, std::string& lastRenamed);

// The first keyword whose text is exactly `text`; -1 none.
int32_t FindKeyword(const std::string& text);

} // namespace tavo
