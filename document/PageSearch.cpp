// Search over page markup: one page's text, and the stored texts of the pages after it.
#include "document/PageSearch.h"

#include "document/ObjectStore.h"
#include "document/Records.h"

#include <algorithm>
#include <array>
#include <string>

namespace tavo {

PString<127> SearchText;
PString<127> ReplacementText;
uint8_t SearchAllPages = 0;

const char* const EmptySearchMessage = "Scrivi una parola da cercare!";

namespace {

// Only a-z are folded: accented letters are compared as they are.
const std::array<unsigned char, 256> Folded = [] {
    std::array<unsigned char, 256> map{};
    for (int c = 0; c < 256; ++c)
        map[c] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return map;
}();

} // namespace

uint8_t FindInPageText(int16_t& pos, int length, const char* text) {
    const std::string searched = SearchText.str();
    const size_t n = searched.size();
    if (n == 0 || !text) return 1;
    std::array<unsigned char, 127> pattern{};
    for (size_t i = 0; i < n; ++i) pattern[i] = Folded[static_cast<unsigned char>(searched[i])];
    int p = pos;
    bool inTag = false;
    while (p < length - 1) {
        const char c = text[p];
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        ++p;
        if (inTag || Folded[static_cast<unsigned char>(text[p])] != pattern[0]) continue;
        // The terminator matches no character of the pattern, so no candidate
        // runs past the text.
        size_t k = 1;
        while (k < n && Folded[static_cast<unsigned char>(text[p + k])] == pattern[k]) ++k;
        if (k == n) {
            pos = static_cast<int16_t>(p);
            return 0;
        }
    }
    pos = static_cast<int16_t>(p);
    return 1;
}

PageMatch SearchFollowingPages(int32_t page) {
    PageMatch m;
    m.page = page;
    if (SearchText.empty()) return m;
    const int32_t count = ObjectStore.Count(testoHtml);
    for (int32_t p = page + 1; p < count; ++p) {
        m.page = p;
        const TPageRecord& record = ObjectStore.Page(p);
        const std::string& stored = record.Text;
        const int length = static_cast<int>(std::min<size_t>(stored.size(), 32641));
        int16_t pos = 1;
        if (FindInPageText(pos, length, stored.c_str()) == 0) {
            m.found = true;
            m.pos = pos;
            return m;
        }
    }
    return m;
}

} // namespace tavo
