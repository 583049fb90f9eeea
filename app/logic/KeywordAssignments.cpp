// The keyword manager without its widgets.
#include "app/logic/KeywordAssignments.h"

#include "document/Messages.h"
#include "document/ObjectStore.h"

namespace tavo {

// Maintains the hypertext's keyword records and the keyword indexes each page holds in its slots.
// A page's slots in use run from slot 0 to the first negative one; adding, replacing and removing
// all measure that run with PageKeywordCount, so a gap would hide whatever follows it. New and
// renamed texts both go through PrepareKeywordText, which looks for an existing keyword before
// anything is stored.
const char* const KeywordManagerCaption = "Gestione delle \"parole chiave\"";
const char* const PageKeywordLimitMessage = "E' consentito un massimo di 20 keywords.";
const char* const KeywordPresentMessage = "Gi\xE0 presente!";
const char* const KeywordListOutOfStepMessage = "I conti non tornano!";

namespace {

constexpr int Slots = TPageRecord::KeywordSlots;

std::string KeywordText(int32_t index) { return ObjectListName(keyword, index); }

// The typed text as a keyword is compared and stored: the record's length, and the
// markup characters replaced. An existing keyword of that text: its index.
int32_t PrepareKeywordText(std::string& text) {
    if (text.size() > PString<79>::Capacity) text.resize(PString<79>::Capacity);
    // The search works on a copy, and the caller's text takes over that copy only when no keyword
    // was found.
    std::string probe = text;
    const int32_t found = FindObjectByName(probe, PString<79>::Capacity, keyword);
    if (found < 0) text = probe;
    return found;
}

} // namespace

std::vector<std::string> GlobalKeywords() {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < ObjectStore.Count(keyword); ++i) texts.push_back(KeywordText(i));
    return texts;
}

int PageKeywordCount(int32_t page) {
    // A page without a record counts as having no keywords, which also makes replacing and
    // removing do nothing for it.
    if (!ObjectStore.Has(testoHtml, page)) return 0;
    const auto& slots = ObjectStore.Page(page).Keywords;
    // Slots 4, 7, -1, 9 count as 2.
    int n = 0;
    while (n < Slots && slots[n] >= 0) ++n;
    return n;
}

std::vector<std::string> PageKeywords(int32_t page) {
    std::vector<std::string> texts;
    const int n = PageKeywordCount(page);
    for (int i = 0; i < n; ++i) texts.push_back(KeywordText(ObjectStore.Page(page).Keywords[i]));
    return texts;
}

bool AddPageKeyword(int32_t page, int32_t keywordIndex) {
    if (!ObjectStore.Has(testoHtml, page)) return false;
    const int n = PageKeywordCount(page);
    if (n >= Slots) {
        ShowInfo(PageKeywordLimitMessage);
        return false;
    }
    // The count is also the index of the first empty slot, so the run grows without a gap.
    ObjectStore.Page(page).Keywords[n] = keywordIndex;
    return true;
}

void ReplacePageKeyword(int32_t page, int position, int32_t keywordIndex) {
    if (position < 0 || position >= PageKeywordCount(page)) return;
    ObjectStore.Page(page).Keywords[position] = keywordIndex;
}

void RemovePageKeyword(int32_t page, int position) {
    const int n = PageKeywordCount(page);
    if (position < 0 || position >= n) return;
    auto& slots = ObjectStore.Page(page).Keywords;
    // Removing position 0 from 3, 5, 8 first gives 5, 8, 8; clearing the last used slot then
    // leaves 5, 8, -1.
    for (int i = position; i < n - 1; ++i) slots[i] = slots[i + 1];
    slots[n - 1] = -1;
}

KeywordEdit CreateKeyword(std::string text) {
    KeywordEdit result;
    const int32_t found = PrepareKeywordText(text);
    if (found >= 0) {
        ShowInfo(KeywordPresentMessage);
        return {found, true};
    }
    try {
        result.index = AllocObjectSlot(keyword);
    } catch (const ECreazioneTab&) {
        // The result still holds its initial index of -1 here.
        ShowInfo(OutOfMemoryMessage);
        return result;
    }
    ObjectStore.Keyword(result.index).Keyword.assign(text);
    return result;
}

KeywordEdit RenameKeyword(int32_t index, std::string text, std::string& lastRenamed) {
    const int32_t found = PrepareKeywordText(text);
    if (found >= 0) {
        ShowInfo(KeywordPresentMessage);
        return {found, true};
    }
    if (!ObjectStore.Has(keyword, index)) return {};
    // The old text must be read before the assignment below overwrites it.
    lastRenamed = KeywordText(index);
    ObjectStore.Keyword(index).Keyword.assign(text);
    return {index, false};
}

int32_t FindKeyword(const std::string& text) {
    for (int32_t i = 0; i < ObjectStore.Count(keyword); ++i)
        if (KeywordText(i) == text) return i;
    return -1;
}

} // namespace tavo
