// Page markup: the fixed sizes of page text and the tag texts the editor's format commands insert.
#pragma once

#include <cstddef>

namespace tavo {

// A stored page text holds at most this many characters before its NUL.
constexpr size_t PageTextMax = 32640;
// Every working buffer for page text: the text and its NUL.
constexpr size_t PageBufferSize = PageTextMax + 1;

constexpr int FormatTagCount = 35;
constexpr int FormatTagSlot = 25;

// Tag texts without their leading '<', indexed by the editor's format command.
// The alignment entries (18-21) share one width so that the editor can rewrite
// one alignment tag into another in place.
extern const char FormatTagTable[FormatTagCount][FormatTagSlot];

} // namespace tavo
