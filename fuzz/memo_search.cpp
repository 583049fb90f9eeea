// The memo search over any text, pattern, selection and options: a match lies inside
// the text and equals the pattern, and nothing outside the text is read.
#include "document/MemoSearch.h"
#include "platform/core/TextCase.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    tavo::FindOptions o;
    o.down = data[0] & 1;
    o.matchCase = data[0] & 2;
    o.wholeWord = data[0] & 4;
    const size_t patternLength = data[1] % 16;
    const int selStart = static_cast<int8_t>(data[2]) + 64;
    const int selLength = data[3] % 8;
    data += 4;
    size -= 4;
    if (patternLength > size) return 0;
    const std::string pattern(reinterpret_cast<const char*>(data), patternLength);
    // The text in a block of its own size, so a read past it shows.
    const size_t length = size - patternLength;
    char* text = static_cast<char*>(std::malloc(length ? length : 1));
    std::memcpy(text, data + patternLength, length);
    const auto found =
        tavo::FindInBuffer(text, static_cast<int>(length), selStart, selLength, pattern, o);
    if (found) {
        if (*found < 0 || *found + patternLength > length) std::abort();
        const std::string match(text + *found, patternLength);
        if (o.matchCase ? match != pattern : tavo::UpperCp1252(match) != tavo::UpperCp1252(pattern))
            std::abort();
    }
    std::free(text);
    return 0;
}
