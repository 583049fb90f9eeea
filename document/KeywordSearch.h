// The reader's search by keyword: the keywords in the order the reader sees them,
// and the pages that carry one.
#pragma once

#include <cstdint>
#include <vector>

namespace tavo {

// Keywords beyond this many are left out of the search.
constexpr int MaxSearchKeywords = 8000;
// "Il numero di keywords presentisupera quello supportato.\r\nLe keywords in eccesso
// saranno trascurate."
extern const char* const TooManyKeywordsMessage;

// The keyword records below MaxSearchKeywords, ordered by their text compared
// character by character by code (capitals before small letters, accented letters
// after z, a text before the longer texts it begins). `capped` tells whether some
// were left out.
std::vector<int32_t> SortedKeywords(bool* capped = nullptr);

// Every page that carries keyword `keyword` in one of its slots, once, ordered by
// title as the keywords are.
std::vector<int32_t> PagesWithKeyword(int32_t keyword);

} // namespace tavo
