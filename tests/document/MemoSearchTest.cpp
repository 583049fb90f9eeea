// The memo search: every position of the text tried, whole words from where the
// search starts, letter case folded as the system folds it, nothing read outside.
#include "document/MemoSearch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tavo {
namespace {

TEST(FindInBuffer, FindsWhatTheTableSays) {
    struct Case {
        const char* name;
        std::string text;
        std::string pattern;
        int selStart, selLength;
        bool down, matchCase, wholeWord;
        std::optional<int> found;
    };
    const std::optional<int> none;
    const Case cases[] = {
        // The search reaches the last possible match: the whole text, its end.
        {"the whole text", "cat", "cat", 0, 0, true, false, false, 0},
        {"at the very end", "abc cat", "cat", 0, 0, true, false, false, 4},
        {"whole word at the end", "dog cat", "cat", 0, 0, true, false, true, 4},
        // A word right where the search starts counts.
        {"whole word at the start", "cat dog", "cat", 0, 0, true, false, true, 0},
        {"whole word: not inside another", "concat cat dog", "cat", 0, 0, true, false, true, 7},
        {"any text: inside another", "concat cat dog", "cat", 0, 0, true, false, false, 3},
        {"whole word: not the start of another", "cats cat", "cat", 0, 0, true, false, true, 5},
        {"after the selection", "ab ab ab", "ab", 0, 2, true, false, false, 3},
        {"after the selection, again", "ab ab ab", "ab", 3, 2, true, false, false, 6},
        {"nothing after the last", "ab ab ab", "ab", 6, 2, true, false, false, none},
        // Letter case: folded by the system's upper-casing, accented letters too.
        {"case folded", "The Cat", "cat", 0, 0, true, false, false, 4},
        {"case kept", "The Cat", "cat", 0, 0, true, true, false, none},
        {"accented letters folded", "un caff\xE8", "CAFF\xC8", 0, 0, true, false, false, 3},
        // Accented letters end words, as digits and letters alone make them.
        {"an accented letter ends a word", "perch\xE9 no", "perch", 0, 0, true, false, true, 0},
        {"digits are part of words", "a1 a", "a", 0, 0, true, false, true, 3},
        // Line breaks are characters like the others, and end words.
        {"a word after CR LF", "abc\r\ncat", "cat", 0, 0, true, false, true, 5},
        {"a match across CR LF", "one\r\ntwo", "e\r\nt", 0, 0, true, false, false, 2},
        // Backward: from where a match would end at the selection's start.
        {"backward from the end", "cat cat", "cat", 7, 0, false, false, false, 4},
        {"backward to the first character", "cat cat", "cat", 4, 0, false, false, false, 0},
        {"backward whole word to the start", "cat concat", "cat", 10, 0, false, false, true, 0},
        {"backward whole word in the middle", "dog cat x", "cat", 9, 0, false, false, true, 4},
        {"backward, no room before the start", "cat cat", "cat", 2, 0, false, false, false, none},
        // Nothing to find, or nowhere to find it.
        {"empty pattern", "abc", "", 0, 0, true, false, false, none},
        {"empty text", "", "a", 0, 0, true, false, false, none},
        {"pattern longer than the text", "ab", "abc", 0, 0, true, false, false, none},
        {"selection past the end", "abc", "a", 5, 0, true, false, false, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FindOptions o;
        o.down = c.down;
        o.matchCase = c.matchCase;
        o.wholeWord = c.wholeWord;
        // Exactly the text's characters: a read past them shows under ASan.
        const std::string text = c.text;
        EXPECT_EQ(FindInBuffer(text.data(), static_cast<int>(text.size()), c.selStart, c.selLength,
                               c.pattern, o),
                  c.found);
    }
}

TEST(WordDelimiters, AreAllButDigitsAndPlainLetters) {
    int words = 0;
    for (int c = 0; c < 256; ++c) words += WordDelimiters[c] ? 0 : 1;
    EXPECT_EQ(words, 10 + 26 + 26);
    for (unsigned char c : std::string("09AZaz")) EXPECT_FALSE(WordDelimiters[c]);
    for (unsigned char c : std::string(" .\t\r\n\xE0\xC9\xFF", 8)) EXPECT_TRUE(WordDelimiters[c]);
    EXPECT_TRUE(WordDelimiters[0]);
}

} // namespace
} // namespace tavo
