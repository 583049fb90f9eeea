// The table properties dialog without its widgets: the work copy of a table record,
// the values of the form, the width rules and the header bar over the grid sketch.
#pragma once

#include "document/ObjectRef.h"
#include "document/Records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

// "Tabella...  "
extern const char* const TableDialogCaption;
// "Questa tabella è visualizzata solo per compatibilità con la versione 1.03 beta. ..."
extern const char* const OldTableNote;
// "Per cambiare il n° di righe-colonne usa le apposite voci del menù PopUp."
extern const char* const FixedTableNote;

// What the controls of the dialog hold.
struct TableForm {
    std::string name;
    int rows = 1;
    int columns = 1;
    int border = 1;
    int padding = 3;
    int spacing = 2;
    int heightPercent = 100;
    int widthPercent = 100;
    int vAlign = 1; // radio index: 0 top, 1 middle, 2 bottom
    int hAlign = 0; // radio index: 0 left, 1 right, 2 centre
};

class TableProperties {
public:
    static constexpr int MaxRows = 254;
    static constexpr int MaxColumns = TTableRecord::MaxColumns;
    // The header bar is never narrower, so each percent has a pixel to itself.
    static constexpr int MinHeaderWidth = 100;
    // The sketch draws no two row lines nearer than this.
    static constexpr int MinRowLineGap = 4;

    void PrepareNewTable() { TableIndex = -1; }
    void SetTableIndex(int32_t index) { TableIndex = index; }

    // The dialog is shown: the work copy is made (the defaults of a new table, or
    // the stored record) and the result cleared.
    void Open();
    bool IsNew() const { return TableIndex < 0; }
    // An old read-only table shows the compatibility note.
    bool ShowsOldTableNote() const { return WorkTable.Status == 1; }
    // Rows and columns are chosen only while the table is new.
    bool RowsAndColumnsOpen() const { return WorkTable.Fixed == 0; }

    // The controls' values from the work copy.
    TableForm Form() const;
    // The controls into the work copy ("Aggiorna"). Rows and columns of a table made
    // already stay as they are: its cell marks in the page depend on them.
    void Aggiorna(const TableForm& form);

    // A new row count: set back to the limit above it; the value the box keeps.
    int RowsChanged(int rows);
    // A new column count: set back to the limit; every column gets an equal share
    // and the last one the remainder as well. The value the box keeps.
    int ColumnsChanged(int columns);

    // The header width used for a bar of `width` pixels: whole hundreds, at least 100.
    static int HeaderWidth(int width);
    // The pixel width of each column's section ("AssegnaSbarra").
    std::vector<int> SectionWidths(int headerWidth) const;
    // The caption of column c's section: "33%".
    std::string SectionCaption(int column) const;
    // Section `column` dragged to `pixels`: true when the neighbour on its right can give
    // the room (the widths change and add up to 100 again), false when the section must
    // return to its old width. The last column takes what the others leave and is never
    // dragged itself.
    bool SizeSection(int column, int pixels, int headerWidth, const TableForm& form);

    // The grid sketch below the header: x of the vertical lines (the header's left and
    // each column boundary) and y of the horizontal lines (one below each row, as long as
    // the rows leave room to tell them apart; the last always).
    struct Sketch {
        std::vector<int> columnLines;
        std::vector<int> rowLines;
    };
    Sketch GridSketch(int headerLeft, int headerWidth, int sketchTop, int sketchHeight) const;

    // OK: the form is read, a new table takes a free record, and the work copy is
    // stored there, made fixed. A table without border, spacing and padding gets a
    // padding of 1. Throws ECreazioneTab when no record can be had.
    ObjectRef Commit(const TableForm& form);

    int32_t TableIndex = -1;
    TTableRecord WorkTable;
    // The reference of the table after OK; -1 until then.
    int32_t TableRef = -1;
};

} // namespace tavo
