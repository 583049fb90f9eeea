// The Windows-1252 code page against Unicode code points.
#pragma once

#include <cstdint>

namespace tavo {

// The code point of a byte. The five bytes that Windows-1252 leaves unassigned map
// to the C1 code points of the same value, so every byte survives a round trip.
char16_t Windows1252ToUnicode(uint8_t byte);
// The byte of a code point, or -1 when Windows-1252 has none for it.
int UnicodeToWindows1252(uint32_t codePoint);

} // namespace tavo
