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

namespace {

// SearchText as the scan compares it, letters folded.
struct Pattern {
    std::array<unsigned char, 127> folded{};
    size_t size = 0;
    Pattern() {
        const std::string searched = SearchText.str();
        size = std::min(searched.size(), folded.size());
        for (size_t i = 0; i < size; ++i)
            folded[i] = Folded[static_cast<unsigned char>(searched[i])];
    }
    // The terminator matches no character of the pattern, so no candidate runs
    // past the text.
    bool MatchesAt(const char* text, int p) const {
        size_t k = 0;
        while (k < size && Folded[static_cast<unsigned char>(text[p + k])] == folded[k]) ++k;
        return k == size;
    }
};

} // namespace

uint8_t FindInPageText(int16_t& pos, int length, const char* text) {
    const Pattern pattern;
    if (pattern.size == 0 || !text) return 1;
    int p = pos;
    bool inTag = false;
    while (p < length - 1) {
        const char c = text[p];
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        ++p;
        if (!inTag && pattern.MatchesAt(text, p)) {
            pos = static_cast<int16_t>(p);
            return 0;
        }
    }
    pos = static_cast<int16_t>(p);
    return 1;
}

uint8_t FindFromPageStart(int16_t& pos, int length, const char* text) {
    pos = 0;
    if (text && length > 1 && !SearchText.empty() && Pattern().MatchesAt(text, 0)) return 0;
    return FindInPageText(pos, length, text);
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
        int16_t pos = 0;
        if (FindFromPageStart(pos, length, stored.c_str()) == 0) {
            m.found = true;
            m.pos = pos;
            return m;
        }
    }
    return m;
}

} // namespace tavo
