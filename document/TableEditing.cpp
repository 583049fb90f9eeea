// Table rows and columns inserted and deleted in the page text, with the record in step.
#include "document/TableEditing.h"

#include "document/EditorEngine.h"
#include "document/EditorInput.h"
#include "document/Layout.h"
#include "document/LayoutRecords.h"
#include "document/Messages.h"
#include "document/ObjectRef.h"
#include "document/ObjectStore.h"
#include "document/Records.h"
#include "document/TagSearch.h"
#include "document/TextInsertion.h"
#include "document/TextPositions.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace tavo {

const char* const OldTableMessage =
    "Questa tabella \xE8 visualizzata solo per compatibilit\xE0\rcon la versione 1.03beta. Non "
    "\xE8 possibile modificarla\rdirettamente. Occorre fare cut&paste (CTRL-INS, CLTR-W)\red "
    "elaborare una copia della tabella.";
const char* const TooManyColumnsMessage = "Troppe colonne!";
const char* const TooManyRowsMessage = "Troppe righe!";
const char* const NoMemoryMessage = "No mem";

namespace {

constexpr char CellMark[] = "<TF>";
constexpr int MarkLength = 4;

bool IsTableTag(const EditorEngine& e, int p) {
    return TextIs(e, p, "<$") && ObjectTagKind(e.Text + p) == tabellaHtml;
}

// The record of `table` when the tag at `tagPosition` is the tag of that table.
TTableRecord* TableAt(const EditorEngine& e, int32_t table, int tagPosition) {
    if (!ObjectStore.Has(tabellaHtml, table) || !IsTableTag(e, tagPosition)) return nullptr;
    int32_t index = 0;
    uint8_t kind = 0;
    DecodeObjectRef(e.Text + tagPosition + 1, index, kind);
    if (index != table) return nullptr;
    TTableRecord& t = ObjectStore.Table(table);
    if (t.Rows == 0 || t.Columns == 0) return nullptr;
    return &t;
}

int Cells(const TTableRecord& t) { return int(t.Rows) * int(t.Columns); }

// The page laid out and painted again after a table command, the caret put back on a
// visible place.
void Finish(EditorEngine& e, bool changed) {
    RelayoutEditor(e);
    ScreenOf(e).Invalidate(
        Rect{0, e.ScrollPosition, e.ScrollBoxClientWidth, e.ScrollPosition + e.ScrollBoxHeight});
    if (changed) CommandsOf(e).SetDocumentModified();
    CommandsOf(e).NormalizeCaret();
}

// The cell array of `t`, of exactly rows x columns entries, when it has one.
std::vector<int32_t>* CellBackgrounds(TTableRecord& t) {
    if (!t.CellColors) return nullptr;
    t.CellColors->resize(static_cast<size_t>(Cells(t)), -1);
    return &*t.CellColors;
}

void StoreCellCount(TTableRecord& t) {
    if (t.CellColors) t.CellColorsSize = static_cast<int16_t>(t.CellColors->size() * 4);
}

// A table of one row or column goes whole: the caret on its tag, and the Delete key.
void DeleteWholeTable(EditorEngine& e, int tagPosition) {
    TCaretRecord& c = e.CaretState;
    c.CaretChar = static_cast<int16_t>(tagPosition);
    c.CaretLine = LineOfChar(e, tagPosition);
    c.AnchorChar = c.CaretChar;
    c.AnchorLine = c.CaretLine;
    CommandsOf(e).NormalizeCaret();
    int key = KeyDelete;
    HandleKeyDown(e, key, 0);
}

// Overwrites mark `at` with TABs (the layout drops them): the cell joins the next.
void BlankMark(EditorEngine& e, int at) { std::memset(e.Text + at, '\t', MarkLength); }

// The mark at `at` becomes the table's end.
void MakeEndMark(EditorEngine& e, int at) { e.Text[at + 2] = 'E'; }

} // namespace

bool OldTableGuard(const TTableRecord& table) {
    if (table.Status != 1) return false;
    ShowInfo(OldTableMessage);
    return true;
}

bool InsertCells(EditorEngine& e, int position, int count) {
    if (TextLength(e) - 1 + MarkLength * count > LayoutTextLimit) {
        ShowInfo(PageSizeMessage);
        return false;
    }
    std::string marks;
    for (int i = 0; i < count; ++i) marks += CellMark;
    return InsertText(e, marks.data(), position, static_cast<int>(marks.size()));
}

std::vector<int> TableCellMarks(const EditorEngine& e, int tagPosition) {
    std::vector<int> marks;
    const int end = TextLength(e);
    int depth = 0;
    for (int p = tagPosition + static_cast<int>(ObjectTagLength); p < end; ++p) {
        if (e.Text[p] != '<') continue;
        if (IsTableTag(e, p)) {
            ++depth;
            p += static_cast<int>(ObjectTagLength) - 1;
            continue;
        }
        const bool endMark = TextIs(e, p, "<TE");
        if (!endMark && !TextIs(e, p, "<TF")) continue;
        if (depth > 0) {
            if (endMark) --depth;
            continue;
        }
        marks.push_back(p);
        if (endMark) return marks;
    }
    return {};
}

void InsertTableRow(EditorEngine& e, int32_t table, int tagPosition, int cell, bool after) {
    TTableRecord* t = TableAt(e, table, tagPosition);
    if (!t || OldTableGuard(*t)) return;
    const int columns = t->Columns;
    const int row = cell / columns;
    if (Cells(*t) >= TableCellLimit || row < 0 || row >= t->Rows) return Finish(e, false);
    if (t->Rows >= MaxTableRows) {
        ShowInfo(TooManyRowsMessage);
        return;
    }
    const int n = (after ? row + 1 : row) * columns;
    int at = tagPosition + static_cast<int>(ObjectTagLength);
    if (n > 0) {
        // Before the n-th mark: the cell it ended keeps its content, and the mark ends the
        // new row's last cell, so a "<TE>" stays the table's last mark.
        const std::vector<int> marks = TableCellMarks(e, tagPosition);
        if (static_cast<int>(marks.size()) < n) return Finish(e, false);
        at = marks[static_cast<size_t>(n - 1)];
    }
    if (!InsertCells(e, at, columns)) return;
    if (std::vector<int32_t>* colours = CellBackgrounds(*t))
        InsertBackgroundRow(*colours, t->Rows, columns, n / columns);
    ++t->Rows;
    StoreCellCount(*t);
    Finish(e, true);
}

void InsertTableColumn(EditorEngine& e, int32_t table, int tagPosition, int cell, bool after) {
    TTableRecord* t = TableAt(e, table, tagPosition);
    if (!t || OldTableGuard(*t)) return;
    const int columns = t->Columns;
    const int column = cell % columns;
    if (Cells(*t) >= TableCellLimit || cell < 0) return Finish(e, false);
    if (columns >= MaxTableColumns) {
        ShowInfo(TooManyColumnsMessage);
        return;
    }
    const std::vector<int> marks = TableCellMarks(e, tagPosition);
    if (marks.empty()) return Finish(e, false);
    const int k = after ? column + 1 : column;

    // The text rebuilt mark by mark: with k = 0 a new first cell in every row (the mark
    // before a row's last ends the old last cell, the row's own last mark the next row's
    // new first cell); otherwise a new mark before mark k - 1 of every row, so that cell
    // keeps its content and the old mark ends the new empty cell k.
    std::string rebuilt;
    try {
        rebuilt.reserve(TextBufferSize);
    } catch (const std::bad_alloc&) {
        ShowInfo(NoMemoryMessage);
        return;
    }
    const int bodyStart = tagPosition + static_cast<int>(ObjectTagLength);
    rebuilt.append(e.Text, static_cast<size_t>(bodyStart));
    if (k == 0) rebuilt += CellMark;
    int from = bodyStart;
    const int last = static_cast<int>(marks.size()) - 1;
    for (int m = 0; m <= last; ++m) {
        const int p = marks[static_cast<size_t>(m)];
        rebuilt.append(e.Text + from, static_cast<size_t>(p - from));
        const int inRow = m % columns;
        if (k == 0 ? (inRow == columns - 1 && m != last) : inRow == k - 1) rebuilt += CellMark;
        from = p;
    }
    rebuilt.append(e.Text + from, static_cast<size_t>(TextLength(e) - 1 - from));
    if (static_cast<int>(rebuilt.size()) > LayoutTextLimit) {
        ShowInfo(PageSizeMessage);
        return;
    }
    std::memcpy(e.Text, rebuilt.c_str(), rebuilt.size() + 1);
    e.Lines->TextLength = static_cast<int16_t>(rebuilt.size() + 1);

    if (std::vector<int32_t>* colours = CellBackgrounds(*t))
        InsertBackgroundColumn(*colours, t->Rows, columns, k);
    ++t->Columns;
    StoreCellCount(*t);
    EqualColumnWidths(*t);
    Finish(e, true);
}

void DeleteTableRow(EditorEngine& e, int32_t table, int tagPosition, int cell) {
    TTableRecord* t = TableAt(e, table, tagPosition);
    if (!t || OldTableGuard(*t)) return;
    if (t->Rows == 1) return DeleteWholeTable(e, tagPosition);
    const int columns = t->Columns;
    const int row = cell / columns;
    if (Cells(*t) >= TableCellLimit || row < 0 || row >= t->Rows) return Finish(e, false);
    const std::vector<int> marks = TableCellMarks(e, tagPosition);
    const int first = row * columns;
    if (first == 0 && static_cast<int>(marks.size()) <= columns) return Finish(e, false);
    if (static_cast<int>(marks.size()) <= first) return Finish(e, false);
    // The row's cells join the cell after it; when the row ends the table the mark
    // before it ends the table instead.
    for (int m = first; m < first + columns && m < static_cast<int>(marks.size()); ++m) {
        const int p = marks[static_cast<size_t>(m)];
        const bool endMark = TextIs(e, p, "<TE");
        BlankMark(e, p);
        if (endMark) {
            MakeEndMark(e, marks[static_cast<size_t>(first - 1)]);
            break;
        }
    }
    if (std::vector<int32_t>* colours = CellBackgrounds(*t))
        DeleteBackgroundRow(*colours, t->Rows, columns, row);
    --t->Rows;
    StoreCellCount(*t);
    Finish(e, true);
}

void DeleteTableColumn(EditorEngine& e, int32_t table, int tagPosition, int cell) {
    TTableRecord* t = TableAt(e, table, tagPosition);
    if (!t || OldTableGuard(*t)) return;
    const int columns = t->Columns;
    if (columns == 1) return DeleteWholeTable(e, tagPosition);
    int column = cell % columns;
    if (column == columns - 1) column = columns - 2;
    if (Cells(*t) >= TableCellLimit || cell < 0) return Finish(e, false);
    const std::vector<int> marks = TableCellMarks(e, tagPosition);
    for (int m = column; m < static_cast<int>(marks.size()); m += columns) {
        const int p = marks[static_cast<size_t>(m)];
        const bool endMark = TextIs(e, p, "<TE");
        BlankMark(e, p);
        if (endMark) {
            if (m > 0) MakeEndMark(e, marks[static_cast<size_t>(m - 1)]);
            break;
        }
    }
    if (std::vector<int32_t>* colours = CellBackgrounds(*t))
        DeleteBackgroundColumn(*colours, t->Rows, columns, column);
    --t->Columns;
    StoreCellCount(*t);
    EqualColumnWidths(*t);
    Finish(e, true);
}

void SelectTable(EditorEngine& e, int tagPosition) {
    if (!IsTableTag(e, tagPosition)) return;
    const std::vector<int> marks = TableCellMarks(e, tagPosition);
    if (marks.empty()) return;
    SelectRange(e, tagPosition, marks.back() + MarkLength);
}

void EqualColumnWidths(TTableRecord& t) {
    const int columns = std::min<int>(t.Columns, TTableRecord::MaxColumns);
    for (int i = 0; i < columns; ++i)
        t.ColumnWidths[static_cast<size_t>(i)] =
            static_cast<uint8_t>((i + 1) * 100 / columns - i * 100 / columns);
}

void InsertBackgroundRow(std::vector<int32_t>& cells, int rows, int columns, int row) {
    cells.resize(static_cast<size_t>(rows * columns), -1);
    const auto at = static_cast<size_t>(std::clamp(row, 0, rows) * columns);
    cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(at), static_cast<size_t>(columns), -1);
}

void InsertBackgroundColumn(std::vector<int32_t>& cells, int rows, int columns, int column) {
    cells.resize(static_cast<size_t>(rows * columns), -1);
    std::vector<int32_t> wider(static_cast<size_t>(rows * (columns + 1)), -1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            wider[static_cast<size_t>(r * (columns + 1) + (c >= column ? c + 1 : c))] =
                cells[static_cast<size_t>(r * columns + c)];
    cells = std::move(wider);
}

void DeleteBackgroundRow(std::vector<int32_t>& cells, int rows, int columns, int row) {
    cells.resize(static_cast<size_t>(rows * columns), -1);
    if (row < 0 || row >= rows) return;
    const auto from = cells.begin() + static_cast<std::ptrdiff_t>(row * columns);
    cells.erase(from, from + columns);
}

void DeleteBackgroundColumn(std::vector<int32_t>& cells, int rows, int columns, int column) {
    cells.resize(static_cast<size_t>(rows * columns), -1);
    if (column < 0 || column >= columns) return;
    std::vector<int32_t> narrower;
    narrower.reserve(static_cast<size_t>(rows * (columns - 1)));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (c != column) narrower.push_back(cells[static_cast<size_t>(r * columns + c)]);
    cells = std::move(narrower);
}

} // namespace tavo
