// The paging of printed pages: shared sheets and their headers, the three-quarters rule,
// pages over several sheets with every line on exactly one sheet and inside its room, a
// line taller than a sheet printed once, and sheets with no room refused.
#include "convert/PrintPaging.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace tavo {
namespace {

using ::testing::EndsWith;
using ::testing::StartsWith;

constexpr PrintSheetGeometry Sheet{40, 1000}; // header 40, printable 1000

// A laid-out page of lines of the given heights, the first at top 5.
std::unique_ptr<TLineTable> Lines(const std::vector<int>& heights) {
    auto t = std::make_unique<TLineTable>();
    int32_t top = 5;
    for (size_t i = 0; i < heights.size(); ++i) {
        t->Lines[i].Top = top;
        t->Lines[i].Bottom = top + heights[i];
        top += heights[i];
    }
    t->LastLine = int16_t(heights.size()) - 1;
    return t;
}

// Every line is drawn on one sheet only, in order, and inside that sheet's room unless
// it is taller than a whole sheet and alone there.
void ExpectEveryLineOnceInsideItsSheet(const TLineTable& t, const std::vector<SheetPart>& parts) {
    int expected = 0;
    for (const SheetPart& p : parts) {
        EXPECT_EQ(p.FirstLine, expected);
        for (int i = p.FirstLine; i <= p.LastLine; ++i) {
            const bool alone = p.FirstLine == p.LastLine;
            EXPECT_GE(t.Lines[size_t(i)].Top - p.Offset, p.ClipTop) << "line " << i;
            if (!alone) {
                EXPECT_LE(t.Lines[size_t(i)].Bottom - p.Offset, p.ClipBottom) << "line " << i;
            }
        }
        expected = p.LastLine + 1;
    }
    EXPECT_EQ(expected, t.LastLine + 1);
}

TEST(PrintPaging, ShortPagesShareASheetWithTheirOwnHeaders) {
    PrintSheetState state;
    auto first = Lines({20, 20, 20});
    auto a = PlanPageSheets(*first, Sheet, state, true);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_FALSE(a[0].NewSheet);
    EXPECT_FALSE(a[0].Shared);
    EXPECT_EQ(a[0].HeaderTop, 0);
    EXPECT_EQ(a[0].Offset, -40); // the page's top 5 lies 5 below the header
    EXPECT_EQ(state.UsedHeight, 65 + 40);
    EXPECT_EQ(PrintHeaderText(a[0], "Copertina", 0, "/home/u/corso.kvx"),
              "Pag.1  \"Copertina\"(0)  [/home/u/corso.kvx]");

    auto second = Lines({20});
    auto b = PlanPageSheets(*second, Sheet, state, true);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_FALSE(b[0].NewSheet);
    EXPECT_TRUE(b[0].Shared);
    EXPECT_EQ(b[0].Sheet, 1);
    EXPECT_EQ(b[0].HeaderTop, 105 + 80);
    EXPECT_EQ(b[0].ClipTop, 105 + 80 + 40);
    const std::string header = PrintHeaderText(b[0], "Seconda", 4, "/home/u/corso.kvx");
    EXPECT_THAT(header, StartsWith("  \"Seconda\"(4)  [/home/u/corso.kvx]"));
    EXPECT_THAT(header, EndsWith(std::string(60, ' ') + "qvz* :-)"));
}

TEST(PrintPaging, WithoutSavingPaperEveryPageHasItsSheet) {
    PrintSheetState state;
    std::vector<int32_t> sheets;
    for (int page = 0; page < 3; ++page) {
        if (page > 0) StartNewSheet(state);
        auto lines = Lines({30});
        for (const SheetPart& p : PlanPageSheets(*lines, Sheet, state, false)) {
            EXPECT_EQ(p.NewSheet, page > 0);
            EXPECT_FALSE(p.Shared);
            sheets.push_back(p.Sheet);
        }
    }
    EXPECT_EQ(sheets, (std::vector<int32_t>{1, 2, 3}));
}

TEST(PrintPaging, APageEndingLowOnTheSheetLeavesTheRestEmpty) {
    for (bool savePaper : {true, false}) {
        PrintSheetState state;
        auto tall = Lines(std::vector<int>(39, 20)); // ends at 785 + 40 on the sheet
        PlanPageSheets(*tall, Sheet, state, savePaper);
        EXPECT_EQ(state.UsedHeight, 0);
        // The next sheet is owed, not yet started: a job never ends on an empty sheet.
        EXPECT_EQ(state.NewSheetPending, savePaper);
        EXPECT_EQ(state.Sheet, savePaper ? 2 : 1);
    }
}

TEST(PrintPaging, ALongPageGoesOnOverSheetsAndNoLineIsCutOrPrintedTwice) {
    PrintSheetState state;
    state.UsedHeight = 300; // below another page
    std::vector<int> heights;
    for (int i = 0; i < 120; ++i) heights.push_back(15 + (i * 7) % 40); // lines of mixed heights
    heights[50] = 400;                                                  // a tall picture
    auto lines = Lines(heights);
    const auto parts = PlanPageSheets(*lines, Sheet, state, true);
    ASSERT_GE(parts.size(), 4u);
    ExpectEveryLineOnceInsideItsSheet(*lines, parts);
    EXPECT_TRUE(parts[0].Shared);
    for (size_t i = 1; i < parts.size(); ++i) {
        EXPECT_TRUE(parts[i].NewSheet);
        EXPECT_FALSE(parts[i].Shared);
        EXPECT_EQ(parts[i].Sheet, int32_t(i) + 1);
        EXPECT_EQ(parts[i].HeaderTop, 0);
        // Each sheet starts with its first line just below its header.
        EXPECT_EQ(lines->Lines[size_t(parts[i].FirstLine)].Top - parts[i].Offset, 40);
    }
}

TEST(PrintPaging, ALineTallerThanASheetIsPrintedOnceAndClipped) {
    PrintSheetState state;
    auto lines = Lines({20, 2500, 20});
    const auto parts = PlanPageSheets(*lines, Sheet, state, true);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1].FirstLine, 1);
    EXPECT_EQ(parts[1].LastLine, 1);
    EXPECT_EQ(parts[1].ClipBottom, 1000);
    EXPECT_EQ(parts[2].FirstLine, 2);
    ExpectEveryLineOnceInsideItsSheet(*lines, parts);
}

TEST(PrintPaging, APageWhoseFirstLineDoesNotFitBelowAnotherStartsAFreshSheet) {
    PrintSheetState state;
    state.UsedHeight = 700;
    auto lines = Lines({200, 20});
    const auto parts = PlanPageSheets(*lines, Sheet, state, true);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_TRUE(parts[0].NewSheet);
    EXPECT_FALSE(parts[0].Shared);
    EXPECT_EQ(parts[0].Sheet, 2);
}

TEST(PrintPaging, SheetsWithoutRoomAreRefused) {
    EXPECT_TRUE(SheetHasRoom({40, 1000}));
    EXPECT_FALSE(SheetHasRoom({40, 40}));
    EXPECT_FALSE(SheetHasRoom({40, -80}));
    EXPECT_FALSE(SheetHasRoom({0, 0}));
}

} // namespace
} // namespace tavo
