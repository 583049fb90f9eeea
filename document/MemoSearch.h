// Finding text in the text of a multi-line edit, as the tools window's find and
// replace do: forward or backward from the selection, with or without letter case,
// whole words or any text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavo {

// What the find and replace dialogs ask for.
struct FindOptions {
    bool down = true;        // forward from the end of the selection
    bool matchCase = false;  // letter case counts
    bool wholeWord = false;  // the match is a word of its own
    bool replace = false;    // the Replace button was pressed
    bool replaceAll = false; // the Replace All button was pressed
};

// Every character but the digits and the letters A-Z and a-z ends a word (accented
// letters, blanks, punctuation and NUL included).
constexpr std::array<bool, 256> MakeWordDelimiters() {
    std::array<bool, 256> set{};
    for (int c = 0; c < 256; ++c)
        set[c] = !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    return set;
}
inline constexpr std::array<bool, 256> WordDelimiters = MakeWordDelimiters();

// Moves `position` to the start of a word, one character a step in `direction`
// (+1 or -1), each step using one of `positionsLeft` (the positions still to try,
// the current one included). Forward: to the first character of the next word.
// Backward: to the first character of the word the position is in, or of the one
// before it when the position is between words. True when the position reached is
// the start of a word within the positions left.
bool SkipToWordStart(const char* buffer, int length, int& position, int& positionsLeft,
                     int direction);

// The position of `pattern` in the `length` characters of `buffer`: forward from the
// end of the selection, or backward from where a match would end at its start.
// Every position in the text is tried, the first and the last included; nothing
// outside it is read. Nothing when there is no match.
std::optional<int> FindInBuffer(const char* buffer, int length, int selectionStart,
                                int selectionLength, std::string_view pattern,
                                const FindOptions& options);

} // namespace tavo
