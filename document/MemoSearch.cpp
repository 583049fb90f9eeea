// Text search in the characters of a multi-line edit.
#include "document/MemoSearch.h"

#include "platform/core/TextCase.h"

#include <string>

namespace tavo {

namespace {

// Outside the text counts as a delimiter: a word may begin at the first character
// and end at the last.
bool DelimiterAt(const char* buffer, int length, int position) {
    if (position < 0 || position >= length) return true;
    return WordDelimiters[static_cast<uint8_t>(buffer[position])];
}

bool WordStartsAt(const char* buffer, int length, int position) {
    return !DelimiterAt(buffer, length, position) && DelimiterAt(buffer, length, position - 1);
}

} // namespace

bool SkipToWordStart(const char* buffer, int length, int& position, int& positionsLeft,
                     int direction) {
    auto step = [&] {
        position += direction;
        --positionsLeft;
    };
    if (direction > 0) {
        while (positionsLeft > 0 && !DelimiterAt(buffer, length, position)) step();
        while (positionsLeft > 0 && DelimiterAt(buffer, length, position)) step();
        return positionsLeft > 0;
    }
    while (positionsLeft > 0 && DelimiterAt(buffer, length, position)) step();
    while (positionsLeft > 0 && !DelimiterAt(buffer, length, position)) step();
    // One step forward again, onto the first character of the word.
    ++position;
    ++positionsLeft;
    return !DelimiterAt(buffer, length, position);
}

std::optional<int> FindInBuffer(const char* buffer, int length, int selectionStart,
                                int selectionLength, std::string_view pattern,
                                const FindOptions& options) {
    const int patternLength = static_cast<int>(pattern.size());
    if (length <= 0 || patternLength == 0 || patternLength > length) return std::nullopt;
    int direction, position, positionsLeft;
    if (options.down) {
        direction = 1;
        position = selectionStart + selectionLength;
        positionsLeft = length - patternLength - position + 1;
    } else {
        direction = -1;
        position = selectionStart - patternLength;
        // A selection past the end of the text starts where a match can still fit.
        if (position > length - patternLength) position = length - patternLength;
        positionsLeft = position + 1;
    }
    if (position < 0 || position > length || positionsLeft <= 0) return std::nullopt;

    // One map for the search, so the text itself is never converted.
    std::array<uint8_t, 256> map{};
    for (int c = 0; c < 256; ++c) map[c] = static_cast<uint8_t>(c);
    std::string wanted(pattern);
    if (!options.matchCase) {
        for (int c = 0; c < 256; ++c)
            map[c] = static_cast<uint8_t>(UpperCp1252(static_cast<char>(c)));
        wanted = UpperCp1252(pattern);
    }

    while (positionsLeft > 0) {
        // A word that begins right here is tried before moving on to the next one.
        if (options.wholeWord && !WordStartsAt(buffer, length, position) &&
            !SkipToWordStart(buffer, length, position, positionsLeft, direction))
            return std::nullopt;
        int i = 0;
        while (i < patternLength &&
               map[static_cast<uint8_t>(buffer[position + i])] == static_cast<uint8_t>(wanted[i]))
            ++i;
        if (i == patternLength &&
            (!options.wholeWord || DelimiterAt(buffer, length, position + patternLength)))
            return position;
        position += direction;
        --positionsLeft;
    }
    return std::nullopt;
}

} // namespace tavo
