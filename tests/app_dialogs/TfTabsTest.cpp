// The table properties dialog pressed with the mouse: a new table's shape and widths
// dragged on the header bar, an existing table's properties, the notes, Annulla.
#include "app/TfTabs.h"

#include "app/DialogControls.h"

#include "DialogFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace tavo::test {
namespace {

using Widths = std::vector<int>;

// Drives the table properties dialog by mouse and keyboard, and compares what the header bar, the
// dialog's working record and the object store then hold. Each dialog is first given its subject,
// with PrepareNewTable or SetTableIndex, and only then shown and operated. Column widths exist
// twice, as percentages in Logic.WorkTable and as pixels in Header1, so a drag is checked on both
// sides. The stored record is compared after Bok or Button1 has ended the dialog.
class TfTabsTest : public DialogTest {
protected:
    // Only the first Columns entries count; the rest of the array would spoil a comparison with a
    // list of the table's own length.
    static Widths UsedWidths(const TTableRecord& t) {
        return Widths(t.ColumnWidths.begin(), t.ColumnWidths.begin() + t.Columns);
    }
    // Drags the right edge of section `c` to `x` on the header bar.
    static void Drag(TfTabs& d, int c, int x) {
        const int y = d.Header1->height() / 2;
        QTest::mousePress(d.Header1, Qt::LeftButton, {}, QPoint(d.Header1->SectionEdge(c), y));
        // The halfway move makes the drag arrive in two steps: from an edge at 165 to 250 it stops
        // at (165 + 250) / 2 = 207.
        QTest::mouseMove(d.Header1, QPoint((d.Header1->SectionEdge(c) + x) / 2, y));
        QTest::mouseMove(d.Header1, QPoint(x, y));
        QTest::mouseRelease(d.Header1, Qt::LeftButton, {}, QPoint(x, y));
    }
    static std::vector<std::string> Captions(const TfTabs& d) {
        std::vector<std::string> c;
        for (size_t i = 0; i < d.Header1->SectionWidths().size(); ++i)
            c.push_back(d.Logic.SectionCaption(static_cast<int>(i)));
        return c;
    }
    // Needs at least one column, because of the divisions, and no more than 255 rows or columns,
    // because the record keeps them in a byte.
    int32_t FixedTable(int rows, int columns) {
        const int32_t t = AllocObjectSlot(tabellaHtml);
        TTableRecord& r = ObjectStore.Table(t);
        r.Status = 2;
        r.Fixed = 1;
        r.Rows = uint8_t(rows);
        r.Columns = uint8_t(columns);
        r.Name.assign("Orario");
        r.ColumnWidths.fill(0);
        for (int c = 0; c < columns; ++c) r.ColumnWidths[c] = uint8_t(100 / columns);
        // The last column takes the remainder so that the widths add up to 100: three columns give
        // 33, 33 and 33 + 1 = 34.
        r.ColumnWidths[columns - 1] = uint8_t(100 / columns + 100 % columns);
        return t;
    }
};

TEST_F(TfTabsTest, NewTableTakesItsShapeAndTheWidthsDraggedOnTheHeader) {
    TfTabs d;
    d.PrepareNewTable();
    Show(d);
    EXPECT_EQ(FromQString(d.windowTitle()), "Tabella...  ");
    EXPECT_TRUE(d.PRigheCol->isVisible());
    EXPECT_FALSE(d.LNuova->isVisible());
    EXPECT_FALSE(d.LVecchia->isVisible());
    EXPECT_FALSE(d.SEHeight->isVisible());
    EXPECT_EQ(FromQString(d.Etitolo->text()), "Tabella ");
    EXPECT_EQ(d.Header1->width(), 500) << "whole hundreds of pixels";

    Type(d.SEcolonne, "3");
    Type(d.SERighe, "4");
    EXPECT_EQ(Captions(d), (std::vector<std::string>{"33%", "33%", "34%"}));
    // At 500 pixels one percent is 5 pixels, so 33% is 165 and 34% is 170.
    EXPECT_EQ(d.Header1->SectionWidths(), (Widths{165, 165, 170}));

    // The first section to half the header: its neighbour gives the room.
    Drag(d, 0, 250);
    // 250 of 500 pixels is 50%, 17 more than before; the second column pays for it, 33 - 17 = 16,
    // and the third keeps its 34.
    EXPECT_EQ(UsedWidths(d.Logic.WorkTable), (Widths{50, 16, 34}));
    EXPECT_EQ(Captions(d), (std::vector<std::string>{"50%", "16%", "34%"}));
    EXPECT_EQ(d.Header1->SectionWidths(), (Widths{250, 80, 170}));
    // Past what the neighbour has, the section goes back.
    Drag(d, 0, 460);
    // 460 pixels would be 92%, but the first two columns have only 50 + 16 = 66 between them. The
    // drag is dropped whole, not cut to the limit.
    EXPECT_EQ(UsedWidths(d.Logic.WorkTable), (Widths{50, 16, 34}));
    EXPECT_EQ(d.Header1->SectionWidths(), (Widths{250, 80, 170}));
    SaveScreenshot(d, "TfTabs_new_table");

    Type(d.Etitolo, "Orari <estate>");
    // The angle brackets are gone from the field before OK is pressed, so the stored name has none
    // either.
    EXPECT_EQ(FromQString(d.Etitolo->text()), "Orari estate");
    Press(d.Bok);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    ASSERT_EQ(ObjectStore.Count(tabellaHtml), 1);
    const TTableRecord& t = ObjectStore.Table(0);
    EXPECT_EQ(d.TableRef(), 0x08000000);
    EXPECT_EQ(std::tie(t.Rows, t.Columns, t.Fixed, t.Status), std::make_tuple(4, 3, 1, 2));
    EXPECT_EQ(UsedWidths(t), (Widths{50, 16, 34}));
    EXPECT_EQ(t.Name.str(), "Orari estate");
}

TEST_F(TfTabsTest, ExistingTableKeepsItsRowsAndColumns) {
    const int32_t index = FixedTable(60, 3);
    TfTabs d;
    d.SetTableIndex(index);
    Show(d);
    EXPECT_FALSE(d.PRigheCol->isVisible());
    EXPECT_TRUE(d.LNuova->isVisible());
    EXPECT_EQ(d.SERighe->value(), 60);
    EXPECT_EQ(d.Header1->SectionWidths(), (Widths{165, 165, 170}));
    Type(d.SEBordo, "4");
    Press(d.RAllineaH->Item(2));
    SaveScreenshot(d, "TfTabs_existing_table");
    Press(d.Bok);
    const TTableRecord& t = ObjectStore.Table(index);
    EXPECT_EQ(std::tie(t.Rows, t.Columns, t.Border, t.HAlign), std::make_tuple(60, 3, 4, 2));
    EXPECT_EQ(UsedWidths(t), (Widths{33, 33, 34}));
    EXPECT_EQ(t.Name.str(), "Orario");
}

TEST_F(TfTabsTest, OldTableShowsItsNoteAndAnnullaChangesNothing) {
    const int32_t index = FixedTable(2, 2);
    // Status 1 in place of the helper's 2 is the only difference that brings out the LVecchia
    // note.
    ObjectStore.Table(index).Status = 1;
    {
        TfTabs d;
        d.SetTableIndex(index);
        Show(d);
        EXPECT_TRUE(d.LVecchia->isVisible());
        EXPECT_NE(FromQString(d.LVecchia->text()).find("versione 1.03 beta"), std::string::npos);
        Type(d.SEBordo, "9");
        Press(d.Button1);
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(d.TableRef(), -1);
    }
    // The typed 9 stayed in the dialog; 1 is the border the record had before, which FixedTable
    // does not set.
    EXPECT_EQ(ObjectStore.Table(index).Border, 1);
    TfTabs fresh;
    fresh.PrepareNewTable();
    Show(fresh);
    Press(fresh.Button1);
    EXPECT_EQ(ObjectStore.Count(tabellaHtml), 1) << "a cancelled new table is not made";
}

TEST_F(TfTabsTest, NarrowHeaderIsWidenedAndStillDragged) {
    TfTabs d;
    d.PrepareNewTable();
    d.Header1->resize(60, d.Header1->height());
    Show(d);
    // At 100 pixels one pixel is one percent, so the drag to 30 below must give exactly 30 and 70.
    EXPECT_EQ(d.Header1->width(), 100);
    Type(d.SEcolonne, "2");
    Drag(d, 0, 30);
    EXPECT_EQ(UsedWidths(d.Logic.WorkTable), (Widths{30, 70}));
}

} // namespace
} // namespace tavo::test
