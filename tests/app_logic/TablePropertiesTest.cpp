// The table properties dialog's rules: defaults, widths, the header bar, OK.
#include "app/logic/TableProperties.h"

#include "StoreFixture.h"

#include <numeric>

namespace tavo {
namespace {

using test::StoreFixture;
using Widths = std::vector<int>;

// Plays the table dialog through TableProperties alone. Open prepares WorkTable, either with
// defaults or as a copy of the record set by SetTableIndex; RowsChanged, ColumnsChanged and
// SizeSection alter that copy, and Commit writes it to the ObjectStore together with the form. The
// tests therefore look at WorkTable before OK and at the stored record after it. Column widths are
// whole percentages that add up to 100 throughout.
class TablePropertiesTest : public StoreFixture {
protected:
    Widths UsedWidths(const TTableRecord& t) const {
        // Only the first Columns entries of the longer width array are in use.
        return Widths(t.ColumnWidths.begin(), t.ColumnWidths.begin() + t.Columns);
    }
    // A table made by the dialog with `columns` columns.
    int32_t MadeTable(int rows, int columns) {
        TableProperties d;
        d.PrepareNewTable();
        d.Open();
        TableForm f = d.Form();
        // Both calls return the count the dialog really keeps, and the form has to carry that one:
        // it was taken before the change and still holds the default of one row and one column.
        f.rows = d.RowsChanged(rows);
        f.columns = d.ColumnsChanged(columns);
        d.Commit(f);
        return d.TableIndex;
    }
};

TEST_F(TablePropertiesTest, NewTableDefaultsAndOkStoresAFixedTable) {
    AllocObjectSlot(tabellaHtml); // record 0 free: the new table takes it
    TableProperties d;
    d.PrepareNewTable();
    d.Open();
    // There is no reference until Commit has given the table a record.
    EXPECT_EQ(d.TableRef, -1);
    EXPECT_TRUE(d.RowsAndColumnsOpen());
    EXPECT_FALSE(d.ShowsOldTableNote());
    const TableForm f = d.Form();
    EXPECT_EQ(f.name, "Tabella ");
    EXPECT_EQ(std::tie(f.rows, f.columns, f.border, f.spacing, f.padding, f.widthPercent,
                       f.heightPercent, f.vAlign, f.hAlign),
              std::make_tuple(1, 1, 1, 2, 3, 100, 100, 1, 0));

    const ObjectRef ref = d.Commit(f);
    // The kind makes up the high byte and the record index the rest, so this is table 0.
    EXPECT_EQ(ref, 0x08000000u);
    EXPECT_EQ(d.TableRef, 0x08000000);
    const TTableRecord& t = ObjectStore.Table(0);
    // A table made now gets status 2; a record with status 1 is one for which the dialog shows its
    // old table note.
    EXPECT_EQ(t.Status, 2);
    EXPECT_EQ(t.Fixed, 1);
    EXPECT_EQ(t.Name.str(), "Tabella ");
    EXPECT_EQ(t.ColumnWidths[0], 100);
    EXPECT_EQ(t.TableBackground, -1);
    EXPECT_EQ(std::tie(t.Reserved197, t.ReservedColor211, t.Reserved215),
              std::make_tuple(-1, 0x00FFFFFF, 0));
    // Still one record: the free slot was used and none was added.
    EXPECT_EQ(ObjectStore.Count(tabellaHtml), 1);
}

TEST_F(TablePropertiesTest, ColumnCountSharesTheWidthWithTheRemainderOnTheLast) {
    // Each column gets 100 / columns rounded down and the last one also the remainder: for 7
    // columns six get 14, which makes 84, and the last gets 16. A count of 150 is cut to 100
    // columns of 1 each.
    struct Case {
        int columns;
        int kept;
        Widths widths;
    } cases[] = {
        {1, 1, {100}},
        {3, 3, {33, 33, 34}},
        {4, 4, {25, 25, 25, 25}},
        {7, 7, {14, 14, 14, 14, 14, 14, 16}},
        {150, 100, Widths(100, 1)},
    };
    for (const Case& c : cases) {
        TableProperties d;
        d.Open();
        d.ColumnsChanged(3); // earlier widths never survive a new count
        EXPECT_EQ(d.ColumnsChanged(c.columns), c.kept);
        EXPECT_EQ(UsedWidths(d.WorkTable), c.widths) << c.columns;
        // The entry after the last used one must be 0: going from 3 columns to 1, entry 1 must not
        // keep its 33. With 100 columns the last entry itself, index 99, is looked at instead.
        EXPECT_EQ(d.WorkTable.ColumnWidths[c.kept == 100 ? 99 : c.kept], c.kept == 100 ? 1 : 0);
    }
}

TEST_F(TablePropertiesTest, RowsKeepTheRecordsRangeAndAFixedTableKeepsItsShape) {
    TableProperties d;
    d.Open();
    EXPECT_EQ(d.RowsChanged(60), 60);
    EXPECT_EQ(d.RowsChanged(300), 254);

    // A table of 60 rows and 3 columns, made earlier: its cell marks follow that shape.
    const int32_t index = MadeTable(60, 3);
    TableProperties edit;
    edit.SetTableIndex(index);
    edit.Open();
    EXPECT_FALSE(edit.RowsAndColumnsOpen());
    TableForm f = edit.Form();
    EXPECT_EQ(f.rows, 60);
    // The form is altered although rows and columns are closed for this table. Commit has to keep
    // 60 and 3, while the border of 4 goes through.
    f.rows = 50;
    f.columns = 2;
    f.border = 4;
    edit.Commit(f);
    const TTableRecord& t = ObjectStore.Table(index);
    EXPECT_EQ(std::tie(t.Rows, t.Columns, t.Border), std::make_tuple(60, 3, 4));
    EXPECT_EQ(UsedWidths(t), (Widths{33, 33, 34}));
}

TEST_F(TablePropertiesTest, PaddingBecomesOneOnlyWithoutBorderSpacingAndPadding) {
    // A padding of 0 is stored as 1 only if border and spacing are 0 too. A border of 1 alone is
    // enough to keep the 0, and a padding of 5 stays 5 without the other two.
    struct Case {
        int border, spacing, padding, stored;
    } cases[] = {{0, 0, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 5, 5}, {2, 2, 3, 3}};
    for (const Case& c : cases) {
        TableProperties d;
        d.Open();
        TableForm f = d.Form();
        std::tie(f.border, f.spacing, f.padding) = std::tie(c.border, c.spacing, c.padding);
        d.Commit(f);
        EXPECT_EQ(ObjectStore.Table(d.TableIndex).CellPadding, c.stored)
            << c.border << c.spacing << c.padding;
    }
}

TEST_F(TablePropertiesTest, ExistingTableIsEditedOnACopyAndKeepsItsCells) {
    const int32_t index = MadeTable(2, 2);
    ObjectStore.Table(index).CellColors = std::vector<int32_t>{0x00FF0000, -1, -1, 0x01000000};
    // Four cells of a 2 by 2 table at 4 bytes a colour make 16 bytes.
    ObjectStore.Table(index).CellColorsSize = 16;
    ObjectStore.Table(index).Status = 1;
    // The padded name fills all 75 characters of the field, while the form shows it without the
    // padding.
    ObjectStore.Table(index).Name.assignPadded("Orari");

    TableProperties d;
    d.SetTableIndex(index);
    d.Open();
    EXPECT_TRUE(d.ShowsOldTableNote());
    TableForm f = d.Form();
    EXPECT_EQ(f.name, "Orari");
    f.widthPercent = 80;
    // Aggiorna works on the copy, so the stored width stays 100 until Commit writes the 80.
    d.Aggiorna(f);
    EXPECT_EQ(ObjectStore.Table(index).WidthPercent, 100) << "the store waits for OK";
    d.Commit(f);
    const TTableRecord& t = ObjectStore.Table(index);
    EXPECT_EQ(t.WidthPercent, 80);
    EXPECT_EQ(t.CellColors, (std::vector<int32_t>{0x00FF0000, -1, -1, 0x01000000}));
    // The name was not touched: its stored bytes, padding and all, are as they were.
    EXPECT_EQ(t.Name.length, 75);
    EXPECT_EQ(d.TableRef, int32_t(0x08000000 + index));
}

TEST_F(TablePropertiesTest, HeaderIsWholeHundredsAndNeverNarrowerThanOneHundred) {
    // Widths are rounded down to whole hundreds, 480 to 400, and anything that would come out
    // below 100 becomes 100.
    for (auto [width, header] : {std::pair{0, 100}, {60, 100}, {199, 100}, {250, 200}, {480, 400}})
        EXPECT_EQ(TableProperties::HeaderWidth(width), header) << width;
}

TEST_F(TablePropertiesTest, DraggingASectionTakesItsRoomFromTheRightNeighbour) {
    // Pixels become a percentage of the 200 pixel header: 100 pixels are 50 %, so column 0 grows
    // by 17 and its neighbour drops from 33 to 16. With 40 pixels, 20 %, the neighbour gains 13
    // and has 46.
    struct Case {
        int column;
        int pixels; // on a header of 200 pixels
        bool accepted;
        Widths widths;
    } cases[] = {
        {0, 100, true, {50, 16, 34}},  // the neighbour gives 17
        {0, 40, true, {20, 46, 34}},   // shrinking gives the room to the neighbour
        {1, 20, true, {33, 10, 57}},   // the last column takes what is left
        {0, 132, false, {33, 33, 34}}, // 66 %: the neighbour would have nothing left
        {0, 200, false, {33, 33, 34}},
        {2, 40, false, {33, 33, 34}}, // the last column follows the others
    };
    for (const Case& c : cases) {
        TableProperties d;
        d.Open();
        d.ColumnsChanged(3);
        const TableForm f = d.Form();
        EXPECT_EQ(d.SizeSection(c.column, c.pixels, 200, f), c.accepted)
            << c.column << " " << c.pixels;
        EXPECT_EQ(UsedWidths(d.WorkTable), c.widths) << c.column << " " << c.pixels;
        const Widths w = UsedWidths(d.WorkTable);
        // The sum must hold after refused drags as well, since these leave the widths as they
        // were.
        EXPECT_EQ(std::accumulate(w.begin(), w.end(), 0), 100);
    }
    // One column fills the table whatever is dragged.
    TableProperties single;
    single.Open();
    // A single column is also the last one and has no right neighbour to trade room with.
    EXPECT_FALSE(single.SizeSection(0, 50, 100, single.Form()));
    EXPECT_EQ(single.WorkTable.ColumnWidths[0], 100);
}

TEST_F(TablePropertiesTest, SectionsAndSketchFollowThePercentages) {
    TableProperties d;
    d.Open();
    d.RowsChanged(4);
    d.ColumnsChanged(3);
    // 33 % of 300 is 99 and 34 % is 102, so the sections fill the header exactly.
    EXPECT_EQ(d.SectionWidths(300), (Widths{99, 99, 102}));
    EXPECT_EQ(d.SectionCaption(2), "34%");
    const TableProperties::Sketch s = d.GridSketch(10, 300, 20, 100);
    // Column lines start at the left edge, 10, and end at 10 + 300. Row lines leave out the top
    // edge: four rows of 25 pixels from 20 on give 45, 70, 95 and 120.
    EXPECT_EQ(s.columnLines, (Widths{10, 109, 208, 310}));
    EXPECT_EQ(s.rowLines, (Widths{45, 70, 95, 120}));
    // 60 rows in 120 pixels: lines 4 pixels apart at least, the bottom one kept.
    d.RowsChanged(60);
    const TableProperties::Sketch many = d.GridSketch(0, 300, 0, 120);
    // Lines for 60 rows would be 2 pixels apart. At a gap of 4, thirty of them fit, from 4 to 120.
    EXPECT_EQ(many.rowLines.size(), 30u);
    EXPECT_EQ(many.rowLines.front(), 4);
    EXPECT_EQ(many.rowLines.back(), 120);
    for (size_t i = 1; i < many.rowLines.size(); ++i)
        EXPECT_GE(many.rowLines[i] - many.rowLines[i - 1], TableProperties::MinRowLineGap);
}

} // namespace
} // namespace tavo
