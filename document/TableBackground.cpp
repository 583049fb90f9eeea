// Table background values: their forms, and their place in the table record.
#include "document/TableBackground.h"

#include "document/Records.h"

namespace tavo {

namespace {

// Packs a background choice into one 32-bit value, with the form in the high byte and a colour or
// picture index in the low 24 bits, and unpacks it again. BackgroundValue and ReadBackground
// convert between choice and value, while TargetBackground and StoreBackground move the value out
// of and into the table record.
constexpr uint32_t ColourBits = 0x00FFFFFF;
constexpr uint32_t HatchedForm = 0x01000000;
constexpr uint32_t PictureForm = 0x03000000;

// The cast to unsigned comes first so that -1 yields 255 instead of a sign-extended number.
uint32_t FormByte(int32_t value) { return static_cast<uint32_t>(value) >> 24; }

int CellCount(const TTableRecord& t) { return int(t.Rows) * int(t.Columns); }

} // namespace

int32_t BackgroundValue(BackgroundForm form, uint32_t colour, int32_t picture) {
    switch (form) {
    case BackgroundForm::None: return NoBackground;
    case BackgroundForm::Colour: return static_cast<int32_t>(colour & ColourBits);
    case BackgroundForm::Hatched: return static_cast<int32_t>((colour & ColourBits) | HatchedForm);
    case BackgroundForm::Picture:
        if (picture < 0) return NoBackground;
        // Picture 5 becomes 0x03000005, from which ReadBackground gets 5 back.
        return static_cast<int32_t>(PictureForm + (static_cast<uint32_t>(picture) & ColourBits));
    }
    return NoBackground;
}

ShownBackground ReadBackground(int32_t value) {
    ShownBackground shown;
    const uint32_t form = FormByte(value);
    if (form == 0 || form == 1) {
        shown.colour = static_cast<uint32_t>(value) & ColourBits;
        shown.form = form == 1 ? BackgroundForm::Hatched : BackgroundForm::Colour;
    } else if (form == 3) {
        shown.picture = static_cast<int32_t>(static_cast<uint32_t>(value) & ColourBits);
        shown.form = BackgroundForm::Picture;
    } else if (value < 0) {
        shown.form = BackgroundForm::None;
    }
    // A value such as 0x02000000 matches no branch and returns with all three fields empty.
    return shown;
}

int32_t TargetBackground(const TTableRecord& t, BackgroundTarget target, int cell) {
    if (target == BackgroundTarget::Table) return t.TableBackground;
    // Checked against the array's own size, which may differ from rows times columns.
    if (!t.CellColors || cell < 0 || cell >= static_cast<int>(t.CellColors->size()))
        return NoBackground;
    return (*t.CellColors)[static_cast<size_t>(cell)];
}

void StoreBackground(TTableRecord& t, BackgroundTarget target, int cell, int32_t value) {
    if (target == BackgroundTarget::Table) {
        t.TableBackground = value;
        return;
    }
    const int cells = CellCount(t);
    // Ruling out an empty table also protects the divisions by the column count below.
    if (cells == 0 || cell < 0 || cell >= cells) return;
    if (!t.CellColors) t.CellColors.emplace();
    // An array of another size (a damaged file) is taken to the table's size first.
    t.CellColors->resize(static_cast<size_t>(cells), NoBackground);
    // The size is in bytes, four per entry: 12 cells give 48.
    t.CellColorsSize = static_cast<int16_t>(cells * 4);
    std::vector<int32_t>& entries = *t.CellColors;
    const int columns = t.Columns;
    switch (target) {
    case BackgroundTarget::Cell: entries[static_cast<size_t>(cell)] = value; break;
    // With 4 columns, cell 6 lies in the row starting at 4, so entries 4 to 7 are set.
    case BackgroundTarget::Row:
        for (int c = 0; c < columns; ++c)
            entries[static_cast<size_t>(cell / columns * columns + c)] = value;
        break;
    // With 4 columns and 3 rows, cell 6 is in column 2, so entries 2, 6 and 10 are set.
    case BackgroundTarget::Column:
        for (int r = 0; r < t.Rows; ++r)
            entries[static_cast<size_t>(r * columns + cell % columns)] = value;
        break;
    case BackgroundTarget::Table: break;
    }
}

} // namespace tavo
