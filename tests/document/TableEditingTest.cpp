// Table rows and columns inserted and deleted in a laid-out page: the cell marks, what each
// cell holds afterwards, the record's counts, widths and cell backgrounds, and the refusals.
#include "EditingFixture.h"

#include "document/LayoutRecords.h"
#include "document/TableBackground.h"
#include "document/TableEditing.h"
#include "document/TextInsertion.h"
#include "document/TextPositions.h"

#include <functional>

namespace tavo::test {
namespace {

using Cells = std::vector<std::string>;
using Colours = std::vector<int32_t>;

class TableEditingTest : public EditingFixture {
protected:
    // A table of `rows` x `columns` whose cells hold `cells` (row by row), between "x " and
    // " y"; `colours`, when given, its cell backgrounds.
    void LayTable(int rows, int columns, const Cells& cells, const Colours& colours = {}) {
        table = AddTable(rows, columns, "t");
        if (!colours.empty()) {
            ObjectStore.Table(table).CellColors = colours;
            ObjectStore.Table(table).CellColorsSize = static_cast<int16_t>(colours.size() * 4);
        }
        std::string markup = "x " + Tag(tabellaHtml, table);
        for (size_t i = 0; i < cells.size(); ++i)
            markup += cells[i] + (i + 1 == cells.size() ? "<TE>" : "<TF>");
        Lay(markup + " y");
    }
    int TagAt() const { return At(Tag(tabellaHtml, table)); }
    const TTableRecord& Record() const { return ObjectStore.Table(table); }

    // What each cell of the table holds now, and the text after its end, without line
    // breaks and blanked marks.
    Cells CellTexts() const {
        const std::vector<int> marks = TableCellMarks(editor, TagAt());
        Cells cells;
        int from = TagAt() + 11;
        auto kept = [this](int a, int b) {
            std::string s;
            for (int i = a; i < b; ++i)
                if (editor.Text[i] != '\n' && editor.Text[i] != '\t') s += editor.Text[i];
            return s;
        };
        for (const int m : marks) {
            cells.push_back(kept(from, m));
            from = m + 4;
        }
        cells.push_back(kept(from, TextLength(editor) - 1));
        return cells;
    }
    // The table's marks as letters: F for "<TF>", E for "<TE>".
    std::string MarkLetters() const {
        std::string letters;
        for (const int m : TableCellMarks(editor, TagAt())) letters += editor.Text[m + 2];
        return letters;
    }
    std::vector<int> Widths() const {
        return {Record().ColumnWidths.begin(), Record().ColumnWidths.begin() + Record().Columns};
    }

    int32_t table = -1;
};

const Cells Abcd = {"a", "b", "c", "d"};
const Colours Four = {1, 2, 3, 4};

TEST_F(TableEditingTest, ARowInsertedAfterOrBeforeKeepsEveryCellsContent) {
    struct Case {
        const char* what;
        int cell;
        bool after;
        Cells cells; // the table's cells, then the text after it
        Colours colours;
    } cases[] = {
        {"after the last row", 3, true, {"a", "b", "c", "d", "", "", "y"}, {1, 2, 3, 4, -1, -1}},
        {"before the first row", 1, false, {"", "", "a", "b", "c", "d", "y"}, {-1, -1, 1, 2, 3, 4}},
        {"before the second row",
         2,
         false,
         {"a", "b", "", "", "c", "d", "y"},
         {1, 2, -1, -1, 3, 4}},
        {"after the first row", 0, true, {"a", "b", "", "", "c", "d", "y"}, {1, 2, -1, -1, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayTable(2, 2, Abcd, Four);
        InsertTableRow(editor, table, TagAt(), c.cell, c.after);
        EXPECT_EQ(MarkLetters(), "FFFFFE");
        EXPECT_EQ(CellTexts(), c.cells);
        EXPECT_EQ(Record().Rows, 3);
        EXPECT_EQ(Record().Columns, 2);
        EXPECT_EQ(Record().CellColors, c.colours);
        EXPECT_EQ(Record().CellColorsSize, 24);
        EXPECT_EQ(seams.calls.back(), "modified");
    }
}

TEST_F(TableEditingTest, AColumnInsertedMovesTheCellsRightAndEvensTheWidths) {
    struct Case {
        const char* what;
        int cell;
        bool after;
        Cells cells;
        Colours colours;
    } cases[] = {
        {"left of column 0", 0, false, {"", "a", "b", "", "c", "d", "y"}, {-1, 1, 2, -1, 3, 4}},
        {"left of column 0, second row",
         2,
         false,
         {"", "a", "b", "", "c", "d", "y"},
         {-1, 1, 2, -1, 3, 4}},
        {"right of column 0", 2, true, {"a", "", "b", "c", "", "d", "y"}, {1, -1, 2, 3, -1, 4}},
        {"right of the last column",
         1,
         true,
         {"a", "b", "", "c", "d", "", "y"},
         {1, 2, -1, 3, 4, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayTable(2, 2, Abcd, Four);
        InsertTableColumn(editor, table, TagAt(), c.cell, c.after);
        EXPECT_EQ(MarkLetters(), "FFFFFE");
        EXPECT_EQ(CellTexts(), c.cells);
        EXPECT_EQ(Record().Rows, 2);
        EXPECT_EQ(Record().Columns, 3);
        EXPECT_EQ(Widths(), (std::vector<int>{33, 33, 34}));
        EXPECT_EQ(Record().CellColors, c.colours);
        EXPECT_EQ(Record().CellColorsSize, 24);
    }
    // Six columns become seven: what is left over goes to the columns where the
    // hundredths pass a whole.
    LayTable(1, 6, {"1", "2", "3", "4", "5", "6"});
    InsertTableColumn(editor, table, TagAt(), 5, true);
    EXPECT_EQ(Widths(), (std::vector<int>{14, 14, 14, 15, 14, 14, 15}));
    EXPECT_FALSE(Record().CellColors) << "no cell backgrounds are made by the command";
}

TEST_F(TableEditingTest, ADeletedRowOrColumnJoinsItsContentToTheNextCell) {
    const Cells six = {"a", "b", "c", "d", "e", "f"};
    const Colours colours = {1, 2, 3, 4, 5, 6};
    struct Case {
        const char* what;
        std::function<void()> command;
        int rows, columns;
        std::string marks;
        Cells cells;
        Colours colours;
    } cases[] = {
        {"the middle row of three",
         [this] { DeleteTableRow(editor, table, TagAt(), 2); },
         2,
         2,
         "FFFE",
         {"a", "b", "cde", "f", "y"},
         {1, 2, 5, 6}},
        {"the last row: the table ends before it",
         [this] { DeleteTableRow(editor, table, TagAt(), 5); },
         2,
         2,
         "FFFE",
         {"a", "b", "c", "d", "efy"},
         {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayTable(3, 2, six, colours);
        c.command();
        EXPECT_EQ(MarkLetters(), c.marks);
        EXPECT_EQ(CellTexts(), c.cells);
        EXPECT_EQ(Record().Rows, c.rows);
        EXPECT_EQ(Record().Columns, c.columns);
        EXPECT_EQ(Record().CellColors, c.colours);
        EXPECT_EQ(Record().CellColorsSize, 16);
    }
    // The last column of a 2 x 3 table: the mark of column 1 goes in every row, so
    // columns 1 and 2 share a cell; column 1's backgrounds go with it.
    LayTable(2, 3, six, colours);
    DeleteTableColumn(editor, table, TagAt(), 2);
    EXPECT_EQ(MarkLetters(), "FFFE");
    EXPECT_EQ(CellTexts(), (Cells{"a", "bc", "d", "ef", "y"}));
    EXPECT_EQ(Record().Columns, 2);
    EXPECT_EQ(Widths(), (std::vector<int>{50, 50}));
    EXPECT_EQ(Record().CellColors, (Colours{1, 3, 4, 6}));
}

TEST_F(TableEditingTest, ATableNestedInACellIsPassedWhole) {
    const int32_t inner = AddTable(2, 1, "inner");
    const std::string nested = Tag(tabellaHtml, inner) + "p<TF>q<TE>";
    LayTable(2, 2, {"a" + nested, "b", "c", "d"});
    InsertTableRow(editor, table, TagAt(), 0, true);
    EXPECT_EQ(MarkLetters(), "FFFFFE");
    EXPECT_EQ(CellTexts(), (Cells{"a" + nested, "b", "", "", "c", "d", "y"}));
    InsertTableColumn(editor, table, TagAt(), 0, true);
    EXPECT_EQ(CellTexts(), (Cells{"a" + nested, "", "b", "", "", "", "c", "", "d", "y"}));
    EXPECT_EQ(ObjectStore.Table(inner).Rows, 2) << "the nested table is not touched";
    DeleteTableColumn(editor, table, TagAt(), 1);
    EXPECT_EQ(CellTexts(), (Cells{"a" + nested, "b", "", "", "c", "d", "y"}));
    // The whole outer table is selected, from its tag to after its own end.
    const int end = TableCellMarks(editor, TagAt()).back() + 4;
    SelectTable(editor, TagAt());
    const TCaretRecord& c = editor.CaretState;
    EXPECT_TRUE(editor.HasSelection);
    EXPECT_EQ(std::min(c.CaretChar, c.AnchorChar), TagAt());
    EXPECT_EQ(std::max(c.CaretChar, c.AnchorChar), At("y", end)) << "past the line's end";
}

// Commands that change nothing: a table too large to edit, one of an old document, one
// that has no room for another row or column, a page without room for the new marks.
TEST_F(TableEditingTest, RefusedCommandsLeaveTextAndRecordAsTheyWere) {
    auto insertRow = [this] { InsertTableRow(editor, table, TagAt(), 0, true); };
    auto insertColumn = [this] { InsertTableColumn(editor, table, TagAt(), 0, true); };
    auto deleteRow = [this] { DeleteTableRow(editor, table, TagAt(), 0); };
    auto deleteColumn = [this] { DeleteTableColumn(editor, table, TagAt(), 0); };
    const std::string pageSize = PageSizeMessage;
    struct Case {
        const char* what;
        int rows, columns;
        uint8_t status;
        std::function<void()> command;
        std::string message; // empty: none shown
        int padding = 0;     // characters of text before the table
    } cases[] = {
        {"100 columns", 1, 100, 2, insertColumn, TooManyColumnsMessage},
        {"254 rows", 254, 1, 2, insertRow, TooManyRowsMessage},
        {"2000 cells, row insert", 40, 50, 2, insertRow, ""},
        {"2000 cells, column insert", 40, 50, 2, insertColumn, ""},
        {"2000 cells, row delete", 40, 50, 2, deleteRow, ""},
        {"2000 cells, column delete", 40, 50, 2, deleteColumn, ""},
        {"old table, row insert", 2, 2, 1, insertRow, OldTableMessage},
        {"old table, column insert", 2, 2, 1, insertColumn, OldTableMessage},
        {"old table, row delete", 2, 2, 1, deleteRow, OldTableMessage},
        {"old table, column delete", 2, 2, 1, deleteColumn, OldTableMessage},
        {"full page, row insert", 2, 2, 2, insertRow, pageSize, LayoutTextLimit - 40},
        {"full page, column insert", 2, 2, 2, insertColumn, pageSize, LayoutTextLimit - 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        table = AddTable(c.rows, c.columns, "t");
        // Lines wide enough that a page of almost the whole limit lays out in a few.
        editor.ScrollBoxClientWidth = c.padding > 0 ? 30000 : 240;
        ObjectStore.Table(table).Status = c.status;
        std::string markup =
            std::string(static_cast<size_t>(c.padding), 'z') + "x " + Tag(tabellaHtml, table);
        for (int i = 1; i < c.rows * c.columns; ++i) markup += "<TF>";
        Lay(markup + "<TE> y");
        if (c.padding > 0) {
            ASSERT_GT(TextLength(editor), LayoutTextLimit - 8);
        }
        const std::string before = Text();
        const int rows = Record().Rows;
        const int columns = Record().Columns;
        const size_t shown = sink.shown.size();
        c.command();
        EXPECT_EQ(Text(), before);
        EXPECT_EQ(Record().Rows, rows);
        EXPECT_EQ(Record().Columns, columns);
        if (c.message.empty()) {
            EXPECT_EQ(sink.shown.size(), shown);
        } else {
            ASSERT_EQ(sink.shown.size(), shown + 1);
            EXPECT_EQ(sink.lastText(), c.message);
        }
    }
}

// A table of one row or one column goes whole, through the Delete key at its tag: the
// deletion of the selected tag takes the table with it.
TEST_F(TableEditingTest, DeletingTheOnlyRowOrColumnDeletesTheTable) {
    for (const bool row : {true, false}) {
        SCOPED_TRACE(row ? "row" : "column");
        if (row) LayTable(1, 2, {"a", "b"});
        else LayTable(2, 1, {"a", "b"});
        seams.calls.clear();
        seams.deleted.clear();
        if (row) DeleteTableRow(editor, table, TagAt(), 1);
        else DeleteTableColumn(editor, table, TagAt(), 1);
        ASSERT_EQ(seams.deleted.size(), 1u);
        EXPECT_EQ(seams.calls.back(), "delete");
        const TCaretRecord& c = seams.deleted.back();
        EXPECT_EQ(std::min(c.CaretChar, c.AnchorChar), TagAt());
        EXPECT_EQ(std::max(c.CaretChar, c.AnchorChar), At("a", TagAt())) << "its tag";
    }
}

TEST(TableBackground, StoredValuesReadBackAsTheDialogShowsThem) {
    using F = BackgroundForm;
    struct Case {
        int32_t value;
        std::optional<F> form;
        std::optional<uint32_t> colour;
        std::optional<int32_t> picture;
    } cases[] = {
        {-1, F::None, {}, {}},
        {0x00FF0000, F::Colour, 0xFF0000, {}},
        {0x01FF0000, F::Hatched, 0xFF0000, {}}, // hatched blue
        {0x03000004, F::Picture, {}, 4},
        {0x02123456, {}, {}, {}}, // no form the dialog knows: its choice stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const ShownBackground shown = ReadBackground(c.value);
        EXPECT_EQ(shown.form, c.form);
        EXPECT_EQ(shown.colour, c.colour);
        EXPECT_EQ(shown.picture, c.picture);
        if (c.form && *c.form != F::None) {
            EXPECT_EQ(BackgroundValue(*c.form, c.colour.value_or(0), c.picture.value_or(-1)),
                      c.value);
        }
    }
    EXPECT_EQ(BackgroundValue(F::Picture, 0, -1), -1) << "a picture with none chosen";
    EXPECT_EQ(BackgroundValue(F::Hatched, 0xAB112233, 0), 0x01112233);
}

TEST(TableBackground, ACellRowColumnOrTheTableGetsTheValue) {
    using T = BackgroundTarget;
    struct Case {
        T target;
        int cell;
        std::optional<Colours> cells;
        int32_t table;
    } cases[] = {
        {T::Cell, 4, Colours{-1, -1, -1, -1, 7, -1, -1, -1, -1}, -1},
        {T::Row, 7, Colours{-1, -1, -1, -1, -1, -1, 7, 7, 7}, -1},
        {T::Column, 7, Colours{-1, 7, -1, -1, 7, -1, -1, 7, -1}, -1},
        {T::Table, 7, std::nullopt, 7}, // no cell array made for the table's own
        {T::Cell, 9, std::nullopt, -1}, // a cell outside the table
    };
    for (const Case& c : cases) {
        TTableRecord t;
        t.Status = 2;
        t.Rows = 3;
        t.Columns = 3;
        StoreBackground(t, c.target, c.cell, 7);
        EXPECT_EQ(t.CellColors, c.cells);
        EXPECT_EQ(t.CellColorsSize, c.cells ? 36 : 0);
        EXPECT_EQ(t.TableBackground, c.table);
        EXPECT_EQ(TargetBackground(t, c.target, c.cell), c.cells || c.table == 7 ? 7 : -1);
    }
}

} // namespace
} // namespace tavo::test
