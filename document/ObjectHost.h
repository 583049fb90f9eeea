// The seam through which the layout reaches the objects placed in a page.
#pragma once

#include "document/TextMeasurer.h"

#include <array>
#include <cstdint>

namespace tavo {

class EditorEngine;

// Token kinds of the layout.
enum TokenKind : uint8_t {
    TokenBreak = 0, // BR, PRE, /PRE, CENTER, DIV, LI: the line ends
    TokenTableStart = 1,
    TokenCellEnd = 2,
    TokenFormStart = 3, // ends the line like a break
    TokenListStart = 4,
    TokenListEnd = 5,
    TokenRule = 6,   // HR: ends the line, which is not aligned
    TokenText = 7,   // characters, entities, pictures, other tags
    TokenObject = 8, // link starts and other object tags
    TokenMap = 9,
    TokenFormElement = 10,
};

// What an object measurer sees of the line and gives back for its token.
struct ObjectMeasure {
    uint8_t kind = TokenObject;
    int width = 0;
    int ascent = 0; // the line's largest ascent so far; raised by the object
    int height = 0; // the line's largest height so far; raised by the object
    int32_t lineTop = 0;
    int lineLeft = 0;
    int lineWidth = 0;
    FontKey font; // the font current at the object's place
};

// The layout's view of a table record; `columns` is at most 100.
struct TableLayoutInfo {
    int rows = 1;
    int columns = 1;
    int widthPercent = 100;
    int padding = 3;
    int spacing = 2;
    int border = 1;
    int hAlign = 0;
    std::array<uint8_t, 100> columnWidths{};
    int32_t background = -1;
};

class ObjectHost {
public:
    virtual ~ObjectHost() = default;
    // Pictures, maps, form fields, dynamic fields, buttons, form starts and clips
    // (kinds 5, 6, 20-24): sets the token's kind and width and makes room in the line.
    virtual void MeasureObject(EditorEngine& editor, uint32_t ref, ObjectMeasure& m) = 0;
    // A table in use; false for an index that names none.
    virtual bool Table(uint32_t index, TableLayoutInfo& info) = 0;
    // The background of cell `cell` (row * columns + column); -1 when the table has none.
    virtual int32_t CellBackground(uint32_t index, int cell) = 0;
};

} // namespace tavo
