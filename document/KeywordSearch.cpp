// The keyword search's lists.
#include "document/KeywordSearch.h"

#include "document/ObjectStore.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace tavo {

const char* const TooManyKeywordsMessage =
    "Il numero di keywords presentisupera quello supportato.\r\n"
    "Le keywords in eccesso saranno trascurate.";

namespace {

bool ByCharacterCode(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<uint8_t>(x) < static_cast<uint8_t>(y);
    });
}

// Equal texts keep their record order.
template <class TextOf> void SortByText(std::vector<int32_t>& indices, TextOf textOf) {
    std::vector<std::pair<std::string, int32_t>> keyed;
    keyed.reserve(indices.size());
    for (int32_t i : indices) keyed.emplace_back(textOf(i), i);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return ByCharacterCode(a.first, b.first);
    });
    for (size_t i = 0; i < keyed.size(); ++i) indices[i] = keyed[i].second;
}

} // namespace

std::vector<int32_t> SortedKeywords(bool* capped) {
    const int count = ObjectStore.Count(keyword);
    if (capped) *capped = count > MaxSearchKeywords;
    std::vector<int32_t> order(static_cast<size_t>(std::min(count, MaxSearchKeywords)));
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
    SortByText(order, [](int32_t k) { return ObjectStore.Keyword(k).Keyword.str(); });
    return order;
}

std::vector<int32_t> PagesWithKeyword(int32_t keywordIndex) {
    std::vector<int32_t> pages;
    const int count = ObjectStore.Count(testoHtml);
    for (int32_t p = 0; p < count; ++p) {
        const auto& slots = ObjectStore.Page(p).Keywords;
        if (std::find(slots.begin(), slots.end(), keywordIndex) != slots.end()) pages.push_back(p);
    }
    SortByText(pages, [](int32_t p) { return ObjectStore.Page(p).Title.str(); });
    return pages;
}

} // namespace tavo
