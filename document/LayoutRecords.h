// The records the layout produces and works with: lines, caret, table stacks, cell boxes, hot
// spots.
//
// Vertical positions (tops, bottoms, row tops, box edges) are 32-bit: 999 lines of
// tall pictures or tables pass 32,767 pixels easily.
#pragma once

#include "document/Geometry.h"

#include <array>
#include <cstdint>

namespace tavo {

constexpr int MaxLayoutLines = 999;
constexpr int LineTableSize = 1000;    // the record after the last line holds the next start
constexpr int LayoutTextLimit = 32440; // characters a page is laid out to
constexpr int TextBufferSize = 32641;  // page text buffers, NUL included
constexpr int XPosArraySize = 32642;
constexpr int TableStackSize = 4001;
constexpr int CellStackSize = 4001;
constexpr int ValueStackSize = 32640;
constexpr int BoxListSize = 4081;
constexpr int ListIndent = 40;
constexpr int PageMargin = 20;
constexpr int FirstLineTop = 5;

// What a layout for paper does otherwise than the screen's; the defaults are the screen's.
struct LayoutRules {
    uint32_t ColorMask = 0xFFFFFFFF;  // ANDed with the page's text and link colours
    bool FontColors = true;           // FONT COLOR changes the colour of the text after it
    bool CarryColumnRemainder = true; // columns share what their percentages leave over
    int ListIndent = tavo::ListIndent;
    int TextLimit = LayoutTextLimit;
    // Above 0: line 0 starts at SideMargin and is PaperWidth - 2 x SideMargin wide, with
    // no fallback for margins wider than the paper.
    int PaperWidth = 0;
    int SideMargin = 0;
};

enum Alignment : uint8_t { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };

struct TLineRecord {
    uint8_t Style = 0;  // StyleBold | StyleItalic | StyleUnderline at the line start
    uint8_t Face = 0;   // FacePre | FaceTT
    uint8_t Size = 0;   // font size index 0..6
    uint32_t Color = 0; // COLORREF of the text at the line start
    int16_t Ascent = 0;
    uint8_t Alignment = 0; // Alignment
    uint8_t ListLevel = 0;
    int16_t FirstChar = 0; // the line-feed that opens the line
    int32_t Top = 0;
    int32_t Bottom = 0;
    int16_t Width = 0;
    int16_t Left = 0;
};

struct TLineTable {
    std::array<TLineRecord, LineTableSize> Lines{};
    int16_t LastLine = -1;
    int16_t TextLength = 0; // characters of the laid-out text, its NUL included

    void Clear() {
        Lines.fill(TLineRecord{});
        LastLine = -1;
        TextLength = 0;
    }
};

struct TCaretRecord {
    int16_t CaretChar = 0;
    int16_t AnchorChar = 0;
    int16_t CaretLine = 0;
    int16_t AnchorLine = 0;
};

// A cell of a table being laid out, or (negative width) the line around a table.
struct TTableContext {
    int16_t X = 0;
    int16_t Width = 0;
    int32_t RowGroup = 0;
    uint8_t Alignment = 0;
    int32_t Background = -1;
};

// The row being laid out. Padding and spacing are doubled table bytes, so they
// need more than 8 bits.
struct TCellRecord {
    int32_t RowBottom = 0;
    int16_t PreviousBox = -1;
    int16_t Padding = 0;
    int16_t PaddingSpacing = 0;
    uint8_t Border = 0;
};

// A box that painting draws. A whole table's box stores its corners exchanged
// (bottom in Top, right in Left, top in Bottom, left in Right): painting tells
// it from a cell by its bottom lying above its top.
struct TCellBox {
    int32_t Top = 0;
    int32_t Left = 0;
    int32_t Bottom = 0;
    int32_t Right = 0;
    uint16_t Border = 0;
    uint16_t Next = 0; // next box of the same row, 0 none
    int32_t Background = -1;
};

// A clickable zone of a map placed by the last full layout; the view shows a
// control for each visible one.
struct HotSpot {
    uint32_t Map = 0; // the map's ObjectRef
    int Zone = 0;     // 0..29
    int32_t TargetPage = -1;
    int PictureWidth = 0;
    int LineRight = 0; // the line's right edge when the map was measured
    int ZoneLeft = 0;
    int ZoneWidth = 0;
    Rect Bounds; // in paint-box (page) coordinates
    bool Visible = false;
};

} // namespace tavo
