// Editing a table in place: its cell marks in the page text and its record kept in step
// as rows and columns are inserted and deleted, the whole table selected, and the cell
// backgrounds that follow the cells they belong to.
#pragma once

#include <cstdint>
#include <vector>

namespace tavo {

class EditorEngine;
struct TTableRecord;

// "Questa tabella è visualizzata solo per compatibilità ..."
extern const char* const OldTableMessage;
extern const char* const TooManyColumnsMessage; // "Troppe colonne!"
extern const char* const TooManyRowsMessage;    // "Troppe righe!"
extern const char* const NoMemoryMessage;       // "No mem"

// A table of this many cells or more is left as it is by the row and column commands.
constexpr int TableCellLimit = 2000;
// The most rows and columns a table record holds (its counts are bytes, its widths 100).
constexpr int MaxTableRows = 254;
constexpr int MaxTableColumns = 100;

// True, after the message, for a read-only table of an old document.
bool OldTableGuard(const TTableRecord& table);

// `count` cell marks "<TF>" put in at `position`; false after the page-size message.
bool InsertCells(EditorEngine& editor, int position, int count);

// The positions of the cell marks of the table whose tag is at `tagPosition`, in order,
// the last its "<TE"; the marks of tables nested in its cells are passed. Empty when the
// table has no end.
std::vector<int> TableCellMarks(const EditorEngine& editor, int tagPosition);

// The table commands, on table record `table` whose tag stands at `tagPosition` in the
// editor's text, at cell `cell` (row * columns + column). Each lays the page out, paints
// it and puts the caret back on a visible place; a tag that is not the table's changes
// nothing.
void InsertTableRow(EditorEngine& editor, int32_t table, int tagPosition, int cell, bool after);
void InsertTableColumn(EditorEngine& editor, int32_t table, int tagPosition, int cell, bool after);
void DeleteTableRow(EditorEngine& editor, int32_t table, int tagPosition, int cell);
void DeleteTableColumn(EditorEngine& editor, int32_t table, int tagPosition, int cell);
// Selects the table from its tag to just after its own "<TE>".
void SelectTable(EditorEngine& editor, int tagPosition);

// Widths of equal percent for the table's columns; the last columns take what is left.
void EqualColumnWidths(TTableRecord& table);

// The cell backgrounds kept in step with the cells: an array of rows x columns entries
// (row by row) gets an empty (-1) row or column, or loses one.
void InsertBackgroundRow(std::vector<int32_t>& cells, int rows, int columns, int row);
void InsertBackgroundColumn(std::vector<int32_t>& cells, int rows, int columns, int column);
void DeleteBackgroundRow(std::vector<int32_t>& cells, int rows, int columns, int row);
void DeleteBackgroundColumn(std::vector<int32_t>& cells, int rows, int columns, int column);

} // namespace tavo
