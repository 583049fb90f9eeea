// The Windows-1252 code page against Unicode code points.
#include "platform/core/Windows1252.h"

#include <array>
#include <cstddef>

namespace tavo {

namespace {

// 0x80-0x9F.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

char16_t Windows1252ToUnicode(uint8_t byte) {
    // Only 0x80-0x9F need the table, indexed from 0x80: byte 0x80 gives High[0], 0x20AC, while
    // 0xE8 is its own code point.
    return byte >= 0x80 && byte < 0xA0 ? High[byte - 0x80] : char16_t(byte);
}

int UnicodeToWindows1252(uint32_t codePoint) {
    // Code points 0x80-0x9F are left to the table, which holds just five of them: 0x81 is found at
    // index 1 and comes back as 0x81, but 0x80 is not there and gives -1.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return int(codePoint);
    for (std::size_t i = 0; i < High.size(); ++i)
        if (High[i] == codePoint) return int(0x80 + i);
    return -1;
}

std::string Utf8FromWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        const char16_t u = Windows1252ToUnicode(c);
        if (u < 0x80) {
            out.push_back(char(u));
        } else if (u < 0x800) {
            out.push_back(char(0xC0 | (u >> 6)));
            out.push_back(char(0x80 | (u & 0x3F)));
        } else {
            // A char16_t never needs a fourth byte; 0x20AC becomes E2 82 AC.
            out.push_back(char(0xE0 | (u >> 12)));
            out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(char(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

} // namespace tavo
