// The table properties dialog without its widgets.
#include "app/logic/TableProperties.h"

#include "app/logic/FieldText.h"
#include "document/ObjectStore.h"

#include <algorithm>

namespace tavo {

// Edits a table through a work copy. The index is set first, then Open fills WorkTable from the
// stored record or from defaults; Form passes its values to the controls, and Aggiorna and the
// change methods bring edits back. Commit copies the result into the store and sets TableRef.
// Column widths are kept as percentages, from which the header sections and the sketch get their
// pixels.
const char* const TableDialogCaption = "Tabella...  ";
const char* const OldTableNote =
    "Questa tabella \xE8 visualizzata solo per compatibilit\xE0 con la versione 1.03 beta. Non "
    "\xE8 possibile modificare il numero di colonne e di righe.";
const char* const FixedTableNote =
    "Per cambiare il n\xB0 di righe-colonne usa le apposite voci del men\xF9 PopUp.";

void TableProperties::Open() {
    TableRef = -1;
    if (!IsNew()) {
        // This is a copy, so a dialog left without Commit does not alter the stored record.
        WorkTable = ObjectStore.Table(TableIndex);
        return;
    }
    // A new table has the defaults of a free record, its own name, and is in use.
    WorkTable = TTableRecord();
    // The index is -1 because a new table has no slot yet; Commit takes one.
    ResetObjectRecord(tabellaHtml, WorkTable, -1);
    WorkTable.Name.assign("Tabella ");
    WorkTable.Status = 2;
}

TableForm TableProperties::Form() const {
    TableForm f;
    f.name = FieldText(WorkTable.Name);
    f.rows = WorkTable.Rows;
    f.columns = WorkTable.Columns;
    f.border = WorkTable.Border;
    f.padding = WorkTable.CellPadding;
    f.spacing = WorkTable.CellSpacing;
    f.heightPercent = WorkTable.HeightPercent;
    f.widthPercent = WorkTable.WidthPercent;
    f.vAlign = WorkTable.VAlign;
    f.hAlign = WorkTable.HAlign;
    return f;
}

namespace {
// Clamping comes before the cast, which would otherwise turn 256 into 0.
uint8_t Byte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }
} // namespace

void TableProperties::Aggiorna(const TableForm& f) {
    if (RowsAndColumnsOpen()) {
        WorkTable.Rows = Byte(std::clamp(f.rows, 1, MaxRows));
        WorkTable.Columns = Byte(std::clamp(f.columns, 1, MaxColumns));
    }
    WorkTable.Border = Byte(f.border);
    WorkTable.CellPadding = Byte(f.padding);
    WorkTable.CellSpacing = Byte(f.spacing);
    WorkTable.HeightPercent = Byte(f.heightPercent);
    WorkTable.WidthPercent = Byte(f.widthPercent);
    WorkTable.VAlign = Byte(f.vAlign);
    WorkTable.HAlign = Byte(f.hAlign);
    StoreFieldText(WorkTable.Name, f.name);
    // The last width is derived anew from the others: 33 and 33 leave 34. If the others add up to
    // 110, the result of -10 becomes 0 in Byte. A single column keeps the width it has.
    const int n = std::min<int>(WorkTable.Columns, MaxColumns);
    if (n > 1) {
        int others = 0;
        for (int c = 0; c < n - 1; ++c) others += WorkTable.ColumnWidths[c];
        // Widths stored by another program may already exceed the whole.
        WorkTable.ColumnWidths[n - 1] = Byte(100 - others);
    }
}

// The limited value is returned even when the table is fixed and its row count is not changed.
int TableProperties::RowsChanged(int rows) {
    rows = std::clamp(rows, 1, MaxRows);
    if (RowsAndColumnsOpen()) WorkTable.Rows = Byte(rows);
    return rows;
}

int TableProperties::ColumnsChanged(int columns) {
    const int n = std::clamp(columns, 1, MaxColumns);
    if (!RowsAndColumnsOpen()) return n;
    WorkTable.Columns = Byte(n);
    // Clearing first leaves no old widths behind in columns beyond the new count.
    WorkTable.ColumnWidths.fill(0);
    for (int c = 0; c < n; ++c) WorkTable.ColumnWidths[c] = Byte(100 / n);
    // With 7 columns each share is 14 and the remainder 2, so the last column gets 16 and the sum
    // is 100.
    WorkTable.ColumnWidths[n - 1] = Byte(100 / n + 100 % n);
    return n;
}

// Integer division drops the odd pixels: 250 gives 200. On whole hundreds SectionWidths divides
// without a remainder, so sections lose no pixels to rounding.
int TableProperties::HeaderWidth(int width) { return std::max(MinHeaderWidth, width / 100 * 100); }

std::vector<int> TableProperties::SectionWidths(int headerWidth) const {
    const int n = std::min<int>(WorkTable.Columns, MaxColumns);
    std::vector<int> widths(n);
    for (int c = 0; c < n; ++c) widths[c] = headerWidth * WorkTable.ColumnWidths[c] / 100;
    return widths;
}

std::string TableProperties::SectionCaption(int column) const {
    if (column < 0 || column >= MaxColumns) return {};
    return std::to_string(WorkTable.ColumnWidths[column]) + "%";
}

// Only the dragged column and its right neighbour trade width. In a 300 pixel header with 33, 33
// and 34, dragging the first to 120 pixels makes it 40, a delta of 7, and leaves the second 26. A
// drag to the left gives a negative delta and widens the neighbour.
bool TableProperties::SizeSection(int column, int pixels, int headerWidth, const TableForm& form) {
    const int n = std::min<int>(WorkTable.Columns, MaxColumns);
    if (column < 0 || column >= n - 1 || headerWidth <= 0) return false;
    const int newPercent = std::max(pixels, 0) * 100 / headerWidth;
    const int delta = newPercent - WorkTable.ColumnWidths[column];
    // Equality is refused too, so growth leaves the neighbour at least 1 percent.
    if (delta >= WorkTable.ColumnWidths[column + 1]) return false;
    WorkTable.ColumnWidths[column + 1] = Byte(WorkTable.ColumnWidths[column + 1] - delta);
    WorkTable.ColumnWidths[column] = Byte(newPercent);
    Aggiorna(form);
    return true;
}

TableProperties::Sketch TableProperties::GridSketch(int headerLeft, int headerWidth, int sketchTop,
                                                    int sketchHeight) const {
    Sketch s;
    int x = headerLeft;
    s.columnLines.push_back(x);
    for (int w : SectionWidths(headerWidth)) s.columnLines.push_back(x += w);
    // Rows share the height; where they are too many to tell apart, lines closer than a
    // few pixels to the one before are left out, so the sketch stays a grid.
    const int rows = std::max<int>(WorkTable.Rows, 1);
    // Multiplying before dividing keeps rounding from building up down the rows. A height of 10
    // with 5 rows gives 2, 4, 6, 8 and 10: the gap rule keeps 4 and 8, the bottom 10 is added
    // regardless, and the check after the loop then removes 8.
    for (int r = 1; r <= rows; ++r) {
        const int y = sketchTop + r * sketchHeight / rows;
        const int previous = s.rowLines.empty() ? sketchTop : s.rowLines.back();
        if (y - previous >= MinRowLineGap || r == rows) s.rowLines.push_back(y);
    }
    // The bottom line stays; one too near above it goes.
    if (s.rowLines.size() > 1 &&
        s.rowLines.back() - s.rowLines[s.rowLines.size() - 2] < MinRowLineGap)
        s.rowLines.erase(s.rowLines.end() - 2);
    return s;
}

// The form must be read before Fixed is set, or a new table's rows and columns would be ignored.
// Fixed also waits for the slot: if allocation throws, the table is still new and its size still
// open.
ObjectRef TableProperties::Commit(const TableForm& form) {
    Aggiorna(form);
    const int32_t index = IsNew() ? AllocObjectSlot(tabellaHtml) : TableIndex;
    WorkTable.Fixed = 1;
    TTableRecord& stored = ObjectStore.Table(index);
    stored = WorkTable;
    // The padding is changed in the stored record only; the work copy keeps its 0.
    if (stored.CellSpacing == 0 && stored.CellPadding == 0 && stored.Border == 0)
        stored.CellPadding = 1;
    // From here IsNew is false, so another Commit writes to the same record instead of taking a
    // second one.
    TableIndex = index;
    const ObjectRef ref = MakeObjectRef(tabellaHtml, static_cast<uint32_t>(index));
    TableRef = static_cast<int32_t>(ref);
    return ref;
}

} // namespace tavo
