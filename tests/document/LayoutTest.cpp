// Page layout at the measuring seam: lines, wrapping, lists, alignment, tables and limits.
#include "FixedAdvanceMeasurer.h"

#include "document/EditorEngine.h"
#include "document/Layout.h"
#include "document/ObjectHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace tavo {
namespace {

using test::FixedAdvanceMeasurer;

// Tables and maps held by the test instead of the object store.
class FakeHost : public ObjectHost {
public:
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::pair<int, int>> zones; // left, width
    };

    void MeasureObject(EditorEngine& editor, uint32_t ref, ObjectMeasure& m) override {
        const uint8_t kind = ref >> 24;
        auto it = pictures.find(ref & 0xFFFFFF);
        if ((kind != 5 && kind != 6) || it == pictures.end()) return;
        m.kind = kind == 6 ? TokenMap : TokenText;
        m.width = it->second.width;
        m.height = std::max(m.height, it->second.height);
        if (kind != 6 || !editor.InFullLayout) return;
        int z = 0;
        for (auto [left, width] : it->second.zones) {
            HotSpot s;
            s.Map = ref;
            s.Zone = z++;
            s.PictureWidth = m.width;
            s.LineRight = m.lineLeft + m.lineWidth;
            s.ZoneLeft = left;
            s.ZoneWidth = width;
            s.Bounds = Rect::FromSize(left, m.lineTop, width, 10);
            AddMapHotSpot(editor, s);
        }
        CloseMapHotSpots(editor);
    }
    bool Table(uint32_t index, TableLayoutInfo& info) override {
        auto it = tables.find(index);
        if (it == tables.end()) return false;
        info = it->second;
        return true;
    }
    int32_t CellBackground(uint32_t index, int cell) override {
        return index == 0 && cell < static_cast<int>(cellColors.size()) ? cellColors[cell] : -1;
    }

    std::map<uint32_t, TableLayoutInfo> tables;
    std::map<uint32_t, Picture> pictures;
    std::vector<int32_t> cellColors;
};

TableLayoutInfo MakeTable(int rows, std::vector<int> widths, int padding = 3, int spacing = 2,
                          int widthPercent = 100) {
    TableLayoutInfo t;
    t.rows = rows;
    t.columns = static_cast<int>(widths.size());
    t.padding = padding;
    t.spacing = spacing;
    t.widthPercent = widthPercent;
    for (size_t i = 0; i < widths.size(); ++i) t.columnWidths[i] = static_cast<uint8_t>(widths[i]);
    return t;
}

std::string TableTag(int index) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "<$08%06X>", index);
    return buf;
}

class LayoutTest : public ::testing::Test {
protected:
    LayoutTest() {
        editor.Measurer = &measurer;
        editor.Host = &host;
        editor.ScrollBoxClientWidth = 240; // lines of 200 pixels from x 20
        editor.ScrollBoxHeight = 100;
        EXPECT_TRUE(editor.AllocateBuffers());
    }

    void Lay(const std::string& markup) {
        ASSERT_LT(markup.size(), size_t(TextBufferSize));
        std::memcpy(editor.Text, markup.c_str(), markup.size() + 1);
        Relayout(editor);
    }
    const TLineRecord& Line(int i) const { return editor.Lines->Lines[i]; }
    int LineCount() const { return editor.Lines->LastLine + 1; }
    std::string Laid() const { return editor.Text; }
    // The text of line i without its opening line-feed.
    std::string LineText(int i) const {
        const int from = Line(i).FirstChar + 1;
        const int to =
            i < editor.Lines->LastLine ? Line(i + 1).FirstChar : editor.Lines->TextLength - 1;
        return from < to ? std::string(editor.Text + from, editor.Text + to) : std::string();
    }
    int X(int i) const { return editor.XPos[i]; }

    FixedAdvanceMeasurer measurer;
    FakeHost host;
    EditorEngine editor;
};

TEST_F(LayoutTest, EmptyPageIsOneLineOfTheDefaultFont) {
    Lay("");
    EXPECT_EQ(LineCount(), 1);
    EXPECT_EQ(Line(0).Top, 5);
    EXPECT_EQ(Line(0).Bottom, 15);
    EXPECT_EQ(Line(0).Ascent, 8);
    EXPECT_EQ(Line(0).Left, 20);
    EXPECT_EQ(Line(0).Width, 200);
    EXPECT_EQ(Laid(), "");
    EXPECT_EQ(editor.Lines->TextLength, 1);
    EXPECT_TRUE(editor.PageLoaded);
    EXPECT_TRUE(editor.LayoutComplete);
}

TEST_F(LayoutTest, BlanksCollapseOutsidePreOnly) {
    struct Case {
        const char* markup;
        const char* laid;
    } cases[] = {
        {"a  b", "\na b"},
        {" a", "\na"},
        {"a \n b", "\na b"},            // an old line mark between blanks
        {"<PRE>a  b", "\n<PRE>\na  b"}, // PRE ends its line and keeps both blanks
        {"a\tb\x01"
         "c",
         "\nabc"},                 // control characters vanish
        {"a<BR> b", "\na<BR>\nb"}, // a blank opening a line goes
    };
    for (const auto& c : cases) {
        Lay(c.markup);
        EXPECT_EQ(Laid(), c.laid) << c.markup;
    }
    Lay("a  b");
    EXPECT_EQ(X(3), 40); // 'b' follows one blank
}

TEST_F(LayoutTest, LayingOutAgainGivesTheSameText) {
    const std::string markup = "Un testo <B>lungo</B> abbastanza da andare a capo, con "
                               "<I>parole</I> e <TT>spazi</TT>.<BR>Fine.";
    Lay(markup);
    const std::string first = Laid();
    const int lines = LineCount();
    Relayout(editor);
    EXPECT_EQ(Laid(), first);
    EXPECT_EQ(LineCount(), lines);
}

TEST_F(LayoutTest, WordWiderThanTheLineIsCutAfterItsFirstCharacterPastTheEdge) {
    // 20 characters of 10 pixels fill a line of 200 exactly; the 21st passes it.
    const std::string word(25, 'w');
    Lay(word);
    ASSERT_EQ(LineCount(), 2);
    EXPECT_EQ(LineText(0), std::string(21, 'w'));
    EXPECT_EQ(LineText(1), std::string(4, 'w'));
    EXPECT_EQ(Line(1).Top, 15);
    EXPECT_EQ(X(Line(1).FirstChar + 1), 20);
}

TEST_F(LayoutTest, LongTextWrapsAfterTheLastBlankThatFits) {
    // Words of 4 letters and a blank: four words (200 px) fit, the fifth wraps.
    std::string text;
    for (int i = 0; i < 12; ++i) text += "abcd ";
    Lay(text);
    ASSERT_EQ(LineCount(), 3);
    EXPECT_EQ(LineText(0), "abcd abcd abcd abcd ");
    EXPECT_EQ(LineText(1), "abcd abcd abcd abcd ");
    EXPECT_EQ(Line(2).Top, 25);
    EXPECT_EQ(Line(2).Bottom, 35);
}

TEST_F(LayoutTest, ListsIndentByFortyPixelsWhileTheLineAllows) {
    Lay("<UL><LI>x</UL>y");
    ASSERT_EQ(LineCount(), 4);
    EXPECT_EQ(Line(1).Left, 60);
    EXPECT_EQ(Line(1).Width, 160);
    EXPECT_EQ(Line(1).ListLevel, 1);
    EXPECT_EQ(Line(2).Left, 60);
    EXPECT_EQ(Line(3).Left, 20);
    EXPECT_EQ(Line(3).ListLevel, 0);

    // Five levels use up 200 pixels; a sixth does not indent.
    Lay("<UL><UL><UL><UL><UL><UL>x");
    EXPECT_EQ(Line(5).ListLevel, 5);
    EXPECT_EQ(Line(6).ListLevel, 5);
    EXPECT_EQ(Line(6).Left, 220);
    EXPECT_EQ(Line(6).Width, 0);

    // A closer at level 0 only breaks the line.
    Lay("a</UL>b");
    EXPECT_EQ(Line(1).Left, 20);
    EXPECT_EQ(Line(1).Width, 200);
    EXPECT_EQ(Line(1).Top, 15);
}

TEST_F(LayoutTest, AlignmentShiftsWhatFitsAndNeverShiftsLeft) {
    struct Case {
        std::string markup;
        int xOfFirst; // x of the first character of line 1
    } cases[] = {
        {"<CENTER          >abc", 20 + 85},
        {"<DIV ALIGN=RIGHT >ab", 20 + 180},
        {"<DIV ALIGN=LEFT  >ab", 20},
        {"<CENTER          >" + std::string(25, 'w'), 20}, // wider than the line
    };
    for (const auto& c : cases) {
        Lay(c.markup);
        EXPECT_EQ(X(Line(1).FirstChar + 1), c.xOfFirst) << c.markup;
    }
    // A rule is never aligned.
    Lay("<CENTER          >a<HR>");
    EXPECT_EQ(X(Line(1).FirstChar + 1), 20);
}

TEST_F(LayoutTest, FontTagsChangeTheLineState) {
    measurer.boldExtra = 2;
    Lay("<B>ab</B>c<FONT SIZE=7>d<BR>e");
    EXPECT_EQ(X(5), 32);                         // 'b' after a 12-pixel bold 'a'
    EXPECT_EQ(X(10), 44);                        // 'c' after two bold letters
    EXPECT_EQ(Line(0).Bottom - Line(0).Top, 18); // size 7 raises the line
    EXPECT_EQ(Line(1).Size, 6);
    EXPECT_EQ(Line(1).Style, 0);

    // Sizes out of range and colours that are no colours change nothing.
    Lay("<FONT SIZE=9>a<FONT COLOR=#zz0000>b<BR>c");
    EXPECT_EQ(Line(1).Size, 2);
    EXPECT_EQ(Line(1).Color, 0u);
    Lay("<FONT COLOR=#102030>a<BR>b");
    EXPECT_EQ(Line(1).Color, 0x302010u);
}

TEST_F(LayoutTest, LinksUnderlineUntilTheirEndMark) {
    Lay("<$00000003>go<BR>on<%><BR>x");
    EXPECT_EQ(Line(1).Style & StyleUnderline, StyleUnderline);
    EXPECT_EQ(Line(1).Color, DefaultLinkColor);
    EXPECT_EQ(Line(2).Style & StyleUnderline, 0);
    EXPECT_EQ(Line(2).Color, DefaultTextColor);
}

TEST_F(LayoutTest, SimpleTableGivesCellLinesAndBoxes) {
    host.tables[0] = MakeTable(2, {50, 50});
    host.cellColors = {0x11, 0x22, 0x33, 0x44};
    Lay(TableTag(0) + "a<TF>b<TF>c<TF>d<TE>");
    ASSERT_EQ(LineCount(), 5);
    // The table starts below line 0; cells are 82 wide at x 30 and 128.
    struct LineCase {
        int top, left, width;
    } lines[] = {{5, 20, 200}, {25, 30, 82}, {25, 128, 82}, {51, 30, 82}, {51, 128, 82}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Line(i).Top, lines[i].top) << i;
        EXPECT_EQ(Line(i).Left, lines[i].left) << i;
        EXPECT_EQ(Line(i).Width, lines[i].width) << i;
    }
    ASSERT_EQ(editor.BoxCount, 5);
    struct BoxCase {
        int top, left, bottom, right, next;
        int32_t background;
    } boxes[] = {
        {19, 24, 41, 118, 1, 0x11},  {19, 122, 41, 216, 0, 0x22}, {45, 24, 67, 118, 3, 0x33},
        {45, 122, 67, 216, 0, 0x44}, {71, 220, 15, 20, 0, -1}, // the table itself, corners
                                                               // exchanged
    };
    for (int i = 0; i < 5; ++i) {
        const TCellBox& b = editor.BoxList[i];
        EXPECT_EQ(b.Top, boxes[i].top) << i;
        EXPECT_EQ(b.Left, boxes[i].left) << i;
        EXPECT_EQ(b.Bottom, boxes[i].bottom) << i;
        EXPECT_EQ(b.Right, boxes[i].right) << i;
        EXPECT_EQ(b.Next, boxes[i].next) << i;
        EXPECT_EQ(b.Background, boxes[i].background) << i;
        EXPECT_EQ(b.Border, 1) << i;
    }
    // Everything the table pushed is gone again.
    EXPECT_EQ(editor.TableStackCount, 0);
    EXPECT_EQ(editor.CellStackCount, 0);
    EXPECT_EQ(editor.ValueStackCount, 0);
    EXPECT_EQ(editor.CurrentRowGroup, 0);
}

TEST_F(LayoutTest, ColumnRemaindersAccumulateFromTheLastColumn) {
    // 34/33/33 % of a content width of 3 pixels: 1, 1 and 0.
    editor.ScrollBoxClientWidth = 340; // a line of 300: 1 % is 3 pixels
    host.tables[0] = MakeTable(1, {34, 33, 33}, 0, 0, 1);
    Lay(TableTag(0) + "a<TF>b<TF>c<TE>");
    ASSERT_GE(LineCount(), 4);
    EXPECT_EQ(Line(1).Width, 1);
    EXPECT_EQ(Line(2).Width, 1);
    EXPECT_EQ(Line(3).Width, 0);
    // Cells are placed from the right edge of the table, so the first starts at 21.
    EXPECT_EQ(Line(1).Left, 21);
    EXPECT_EQ(Line(2).Left, 22);
    EXPECT_EQ(Line(3).Left, 23);
}

TEST_F(LayoutTest, TableWithoutRoomGetsContentWidthTen) {
    host.tables[0] = MakeTable(1, {100}, 100, 100);
    Lay(TableTag(0) + "a<TE>");
    EXPECT_EQ(Line(1).Width, 10);
}

TEST_F(LayoutTest, TableStartsBelowALineButRightAfterATable) {
    host.tables[0] = MakeTable(1, {100}, 0, 0);
    host.tables[1] = MakeTable(1, {100}, 0, 0);
    Lay("x" + TableTag(0) + "a<TE>" + TableTag(1) + "b<TE>");
    // Line 0 holds x and ends at 15; the first table's cell starts there.
    EXPECT_EQ(Line(1).Top, 15);
    // The first table ends at its row's bottom, 25; the second starts at once.
    EXPECT_EQ(Line(2).Top, 25);
    EXPECT_EQ(editor.BoxList[1].Top, 25);    // first table's bottom
    EXPECT_EQ(editor.BoxList[3].Bottom, 25); // second table's top
}

TEST_F(LayoutTest, NestedTableEndsInsideItsCell) {
    host.tables[0] = MakeTable(1, {50, 50}, 0, 0);
    host.tables[1] = MakeTable(2, {100}, 0, 0);
    Lay(TableTag(0) + TableTag(1) + "p<TF>q<TE>r<TF>s<TE>t");
    EXPECT_EQ(editor.TableStackCount, 0);
    EXPECT_EQ(editor.CellStackCount, 0);
    EXPECT_EQ(editor.ValueStackCount, 0);
    ASSERT_EQ(LineCount(), 7);
    // The inner rows sit at 15 and 25; the outer cell goes on below them at 35,
    // the second outer cell starts back at the row's top, and the outer row ends
    // below the inner table.
    const int tops[] = {5, 15, 15, 25, 35, 15, 45};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Line(i).Top, tops[i]) << i;
    EXPECT_EQ(Line(5).Left, 120);
    EXPECT_EQ(LineText(6), "t");
}

TEST_F(LayoutTest, TablesTooLargeForTheStacksNeverWritePastThem) {
    // 50 rows of 100 columns: 5000 cells for 4001 contexts and 4081 boxes.
    std::vector<int> widths(100, 1);
    host.tables[0] = MakeTable(50, widths);
    std::string text = TableTag(0);
    for (int i = 0; i < 5000 - 1; ++i) text += "<TF>";
    text += "<TE>after";
    Lay(text);
    EXPECT_LE(editor.TableStackCount, TableStackSize);
    EXPECT_LE(editor.BoxCount, BoxListSize);
    for (int i = 0; i < editor.BoxCount; ++i) EXPECT_LT(editor.BoxList[i].Next, BoxListSize);
    EXPECT_LE(LineCount(), MaxLayoutLines);

    // Many nested tables fill every stack without passing it.
    host.tables[1] = MakeTable(254, widths);
    std::string deep;
    for (int i = 0; i < 400; ++i) deep += TableTag(1);
    Lay(deep + "x");
    EXPECT_EQ(editor.TableStackCount, TableStackSize);
    EXPECT_LE(editor.ValueStackCount, ValueStackSize);
    EXPECT_LE(editor.CellStackCount, CellStackSize);
}

TEST_F(LayoutTest, TagsNamingNoTableAndCellMarksOutsideTablesOnlyBreakLines) {
    Lay(TableTag(7) + "a<TF>b<TE>c");
    EXPECT_EQ(editor.BoxCount, 0);
    EXPECT_EQ(LineCount(), 4);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(Line(i).Left, 20) << i;
}

TEST_F(LayoutTest, LayoutStopsAtTheLineAndCharacterLimitsAndKeepsTheRest) {
    std::string breaks;
    for (int i = 0; i < 1200; ++i) breaks += "ab<BR>";
    Lay(breaks);
    EXPECT_EQ(LineCount(), MaxLayoutLines);
    const int laidEnd = Line(MaxLayoutLines).FirstChar;
    EXPECT_EQ(laidEnd, 999 * 7);
    EXPECT_EQ(Laid().substr(laidEnd), "\n" + breaks.substr(999 * 6));
    EXPECT_EQ(editor.Lines->TextLength, static_cast<int>(Laid().size()) + 1);
    Relayout(editor); // and again: the kept rest is laid out as far as before
    EXPECT_EQ(Line(MaxLayoutLines).FirstChar, laidEnd);
    EXPECT_EQ(Laid().substr(laidEnd), "\n" + breaks.substr(999 * 6));

    FixedAdvanceMeasurer weightless(0);
    editor.Measurer = &weightless;
    const std::string full(TextBufferSize - 1, 'a');
    Lay(full);
    EXPECT_EQ(LineCount(), 1);
    EXPECT_EQ(Line(1).FirstChar, LayoutTextLimit);
    EXPECT_EQ(editor.Text[LayoutTextLimit], '\n');
    // The opening line mark and the one before the rest take two places the buffer lacks.
    EXPECT_EQ(std::strlen(editor.Text), size_t(TextBufferSize - 1));
    EXPECT_EQ(editor.Lines->TextLength, TextBufferSize);
}

TEST_F(LayoutTest, LineTopsOfTallPagesDoNotWrap) {
    FixedAdvanceMeasurer tall(10, 20); // size 7 is 90 pixels high
    editor.Measurer = &tall;
    std::string text = "<FONT SIZE=7>";
    for (int i = 0; i < 1000; ++i) text += "x<BR>";
    Lay(text);
    ASSERT_EQ(LineCount(), MaxLayoutLines);
    EXPECT_EQ(Line(998).Top, Line(997).Bottom);
    EXPECT_EQ(Line(998).Top, 5 + 998 * 90);
    EXPECT_EQ(editor.ScrollRange, 5 + 999 * 90);
}

TEST_F(LayoutTest, MalformedTagsAtTheEndOfTheTextStayInside) {
    // Each of these ends the text in the middle of a tag the layout reads ahead in.
    for (const char* markup : {"a<F", "a<FONT SIZE=", "a<FONT COLOR=#12", "a<D", "a<$0800",
                               "a<$08000000", "a<", "a&", "a&#", "<T", "</"}) {
        Lay(markup);
        EXPECT_EQ(editor.Lines->TextLength, static_cast<int>(std::strlen(editor.Text)) + 1)
            << markup;
    }
    EXPECT_EQ(TagLength("<ab>c"), 4);
    EXPECT_EQ(TagLength("<ab\ncd>"), 4);
    EXPECT_EQ(TagLength("<ab"), 3);
}

TEST_F(LayoutTest, MapHotSpotsFollowTheMapOnItsLine) {
    host.pictures[1] = {100, 30, {{10, 20}, {50, 40}}};
    host.pictures[2] = {400, 30, {{100, 50}}};
    Lay("ab<$06000001>");
    ASSERT_EQ(editor.LayoutHotSpots.size(), 2u);
    EXPECT_EQ(editor.LayoutHotSpots[0].Bounds.left, 40 + 10);
    EXPECT_EQ(editor.LayoutHotSpots[0].Bounds.width(), 20);
    EXPECT_EQ(editor.LayoutHotSpots[1].Bounds.left, 40 + 50);
    EXPECT_TRUE(editor.LayoutHotSpots[1].Visible);
    EXPECT_EQ(Line(0).Bottom - Line(0).Top, 30);

    // A map wider than its line is squeezed into what is left, and so are its zones.
    Lay("<$06000002>");
    ASSERT_EQ(editor.LayoutHotSpots.size(), 1u);
    EXPECT_EQ(editor.LayoutHotSpots[0].Bounds.left, 100 * 200 / 400 + 20);
    EXPECT_EQ(editor.LayoutHotSpots[0].Bounds.width(), 50 * 200 / 400);
}

TEST_F(LayoutTest, OneLineRelaidOutsideAFullLayoutKeepsTheNextRecordAfterAWrap) {
    std::string text;
    for (int i = 0; i < 8; ++i) text += "abcd ";
    Lay(text + "<BR>z");
    const TLineRecord next = Line(1);
    TLineTable spare = *editor.Lines;
    spare.Lines[1].Top = 999; // what the last full layout left there
    std::string scratch(TextBufferSize, '\0');
    std::vector<int16_t> x(XPosArraySize);
    LinePositions pos{Line(0).FirstChar, Line(0).FirstChar, false};
    const bool end =
        LayoutLine({&spare, 0, editor.Text, scratch.data(), editor.XPos, x.data()}, pos, editor);
    EXPECT_FALSE(end);
    EXPECT_TRUE(pos.lineEnded);
    EXPECT_EQ(pos.dest, next.FirstChar);
    EXPECT_EQ(spare.Lines[1].Top, 999);
}

} // namespace
} // namespace tavo
