// The symbol grid: which character each cell holds and where the magnifier shows it.
#pragma once

#include "document/Geometry.h"

#include <cstdint>

namespace tavo {

struct SymbolGrid {
    static constexpr int Columns = 32;
    static constexpr int Rows = 7;
    static constexpr int FirstCode = 32;

    // The character of the cell in column `column`, row `row`: codes 32 to 255.
    static constexpr uint8_t CodeAt(int column, int row) {
        return static_cast<uint8_t>(row * Columns + column + FirstCode);
    }
    // The magnifier's top-left corner over that cell, for cells of the given size with
    // one pixel of grid line after each, the grid's own corner at `grid`.
    static constexpr Point MagnifierAt(int column, int row, int cellWidth, int cellHeight,
                                       Point grid) {
        return {column * (cellWidth + 1) + grid.x - 14, row * (cellHeight + 1) + grid.y - 10};
    }
};

} // namespace tavo
