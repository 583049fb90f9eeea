// The background of a table cell, row, column or of the whole table: the value stored in
// the table record (-1 none; high byte 0 a colour, 1 a hatched colour, 3 a picture index)
// and what the table background dialog reads from it and writes into the record.
#pragma once

#include <cstdint>
#include <optional>

namespace tavo {

struct TTableRecord;

// What the background dialog changes: its "Modifica:" choices.
enum class BackgroundTarget { Cell = 0, Row = 1, Column = 2, Table = 3 };
// Its "Sfondo:" choices.
enum class BackgroundForm { None = 0, Colour = 1, Hatched = 2, Picture = 3 };

constexpr int32_t NoBackground = -1;

// The value of a choice: a colour (0x00BBGGRR) plain or hatched, or picture `picture`
// of the picture list (-1: none chosen, which is no background).
int32_t BackgroundValue(BackgroundForm form, uint32_t colour, int32_t picture);

// What a stored value shows in the dialog: the form it is (nothing for a value of no form
// the dialog knows, which leaves the choice as it was), the colour and the picture index.
struct ShownBackground {
    std::optional<BackgroundForm> form;
    std::optional<uint32_t> colour;
    std::optional<int32_t> picture;
};
ShownBackground ReadBackground(int32_t value);

// The value `target` has for cell `cell`: a cell's, row's or column's is that cell's
// entry (none without cell backgrounds), the table's its own background.
int32_t TargetBackground(const TTableRecord& table, BackgroundTarget target, int cell);

// `value` stored for `target` at cell `cell`. The cell array is made (all none) only for a
// cell, row or column; a cell outside the table changes nothing.
void StoreBackground(TTableRecord& table, BackgroundTarget target, int cell, int32_t value);

} // namespace tavo
