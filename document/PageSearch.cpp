// Search over page markup: one page's text, and the stored texts of the pages after it.
#include "document/PageSearch.h"

#include "document/ObjectStore.h"
#include "document/Records.h"

#include <algorithm>
#include <array>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    bool holdsTerminator = false;
    Pattern() {
        const std::string searched = SearchText.str();
        size = std::min(searched.size(), folded.size());
        for (size_t i = 0; i < size; ++i) {
            folded[i] = Folded[static_cast<unsigned char>(searched[i])];
            holdsTerminator = holdsTerminator || folded[i] == 0;
        }
    }
    // The terminator matches no character of the pattern, so no candidate runs
    // past the text.
    bool MatchesAt(const char* text, int p) const {
        size_t k = 0;
        while (k < size && Folded[static_cast<unsigned char>(text[p + k])] == folded[k]) ++k;
        return k == size;
    }
    // The first start in [from, last] where the pattern matches, tags not looked at;
    // -1 when none. Every start's whole match lies before last + size.
    int NextMatch(const char* text, int from, int last) const;
};

#if defined(__SSE2__)
// The bytes that fold to `c`: itself, and its lower case for a letter.
struct FoldedByte {
    __m128i upper, lower;
    explicit FoldedByte(unsigned char c)
        : upper(_mm_set1_epi8(static_cast<char>(c))),
          lower(_mm_set1_epi8(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c))) {}
    __m128i Matches(const char* at) const {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return _mm_or_si128(_mm_cmpeq_epi8(bytes, upper), _mm_cmpeq_epi8(bytes, lower));
    }
};
#endif

int Pattern::NextMatch(const char* text, int from, int last) const {
    int p = from;
#if defined(__SSE2__)
    // Sixteen starts at a time are tried on the pattern's first and last byte; only
    // those that pass both are compared whole.
    const FoldedByte first(folded[0]), final(folded[size - 1]);
    const int tail = static_cast<int>(size) - 1;
    for (; p + 15 <= last; p += 16) {
        unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(first.Matches(text + p), final.Matches(text + p + tail))));
        while (bits) {
            const int start = p + __builtin_ctz(bits);
            if (MatchesAt(text, start)) return start;
            bits &= bits - 1;
        }
    }
#endif
    for (; p <= last; ++p)
        if (MatchesAt(text, p)) return p;
    return -1;
}

// Whether `p` lies inside a tag for a scan that began outside one at `from`: the
// last '<' or '>' in [from, p) decides. Kept from one asked start to the next,
// so the text is read once.
struct TagState {
    int scanned;
    bool inTag = false;
    explicit TagState(int from) : scanned(from) {}
    bool InsideAt(const char* text, int p) {
        for (; scanned < p; ++scanned) {
            const char c = text[scanned];
            if (c == '<') inTag = true;
            else if (c == '>') inTag = false;
        }
        return inTag;
    }
};

} // namespace

uint8_t FindInPageText(int16_t& pos, int length, const char* text) {
    const Pattern pattern;
    if (pattern.size == 0 || !text) return 1;
    // Each start after pos and before the terminator is tried outside tags. Starts
    // whose match would end inside the text are found by the quick scan; the last
    // few, whose comparison meets the terminator, one by one.
    const int from = pos;
    const int end = length - 1; // the last start tried
    if (from >= end) return 1;
    TagState tags(from);
    int next = from + 1;
    if (from >= 0 && !pattern.holdsTerminator) {
        const int quickLast = std::min(end, length - static_cast<int>(pattern.size));
        while (next <= quickLast) {
            const int found = pattern.NextMatch(text, next, quickLast);
            if (found < 0) {
                next = quickLast + 1;
                break;
            }
            if (!tags.InsideAt(text, found)) {
                pos = static_cast<int16_t>(found);
                return 0;
            }
            next = found + 1;
        }
    }
    for (int p = next; p <= end; ++p) {
        // The tags are read only up to a match: most texts have none.
        if (pattern.MatchesAt(text, p) && !tags.InsideAt(text, p)) {
            pos = static_cast<int16_t>(p);
            return 0;
        }
    }
    pos = static_cast<int16_t>(end);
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
