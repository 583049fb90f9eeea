// The Windows-1252 code page against Unicode code points.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavo {

// The code point of a byte. The five bytes that Windows-1252 leaves unassigned map
// to the C1 code points of the same value, so every byte survives a round trip.
char16_t Windows1252ToUnicode(uint8_t byte);
// The byte of a code point, or -1 when Windows-1252 has none for it.
int UnicodeToWindows1252(uint32_t codePoint);
// Windows-1252 text as UTF-8 (for the files other programs read in it).
std::string Utf8FromWindows1252(std::string_view text);

} // namespace tavo
