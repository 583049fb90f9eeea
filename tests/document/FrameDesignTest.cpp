// The frame-set designer's rules: placing frames in the design area, dividing, resizing with
// the siblings balancing, deleting, and the frame-set templates.
#include "document/FrameDesign.h"
#include "document/Records.h"

#include "ScriptedMessageSink.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tavo {
namespace {

namespace fs = std::filesystem;

// The children's layout as parallel vectors: index i in all three belongs to the same child, so a
// test can compare a whole row or column of frames at once.
struct Shares {
    std::vector<int32_t> positions, sizes;
    std::vector<uint8_t> kinds;
};

Shares SharesOf(const TFrame& parent) {
    Shares s;
    for (const TFrame* f : parent.Children) {
        s.positions.push_back(f->Spec.PositionPercent);
        s.sizes.push_back(f->Spec.SizePercent);
        s.kinds.push_back(f->Spec.Split);
    }
    return s;
}

// A record holding a default root for page 4.
struct Design {
    Design() { CreateDefaultRoot(rec, 4); }
    // The cast is unchecked. It holds because CreateDefaultRoot leaves a TFrameSet in RootFrame;
    // the pointer's base type can also hold another kind of tree, such as a StoredFrameTree.
    TFrameSet& Set() { return static_cast<TFrameSet&>(*rec.RootFrame); }
    TFrame& Root() { return *Set().Root; }
    TMultitextRecord rec;
};

TEST(FrameDesign, TheDefaultRootIsOneUndividedFrameOnTheBasePage) {
    // A counter left at 9 shows that making a default root starts the numbering again: the root
    // takes id 0 and the counter then stands at 1.
    NextFrameId = 9;
    Design d;
    const TFrameSpec& s = d.Root().Spec;
    EXPECT_EQ(s.Id, 0);
    EXPECT_EQ(NextFrameId, 1);
    EXPECT_EQ(s.ParentId, -1);
    EXPECT_EQ(s.Name.str(), "Root");
    EXPECT_EQ(s.Split, SplitRoot);
    EXPECT_EQ(s.SizePercent, 100);
    EXPECT_EQ(s.Page, 4);
    EXPECT_EQ(SelectedFrame, nullptr);
}

TEST(FrameDesign, DividingGivesEvenSharesWithTheRestInTheLast) {
    Design d;
    // DivideFrame returns nullptr on success and the message to show on refusal. The last argument
    // is the number in brackets in the new frames' names, as in R-1(5).
    ASSERT_EQ(DivideFrame(d.Set(), &d.Root(), true, 3, 5), nullptr);
    EXPECT_EQ(d.Root().Spec.Split, SplitMiddleColumn) << "a root in rows is a column";
    EXPECT_EQ(d.Root().Spec.HasSubFrames, 1);
    Shares s = SharesOf(d.Root());
    // Positions are i * 100 / 3 rounded down: 0, 33, 66. A size is the distance to the next
    // position, or to 100 for the last frame, so the sizes add up to exactly 100.
    EXPECT_EQ(s.positions, (std::vector<int32_t>{0, 33, 66}));
    EXPECT_EQ(s.sizes, (std::vector<int32_t>{33, 33, 34}));
    EXPECT_EQ(s.kinds, (std::vector<uint8_t>{SplitFirstRow, SplitMiddleRow, SplitLastRow}));
    const TFrameSpec& first = d.Root().Children[0]->Spec;
    EXPECT_EQ(first.Name.str(), "R-1(5)");
    EXPECT_EQ(first.ParentId, 0);
    EXPECT_EQ(first.MarginHeight, 2);
    EXPECT_EQ(first.Scrolling, 1);
    EXPECT_EQ(first.Page, 0);

    // The middle row into seven columns.
    TFrame& middle = *d.Root().Children[1];
    ASSERT_EQ(DivideFrame(d.Set(), &middle, false, 7, 123456789), nullptr);
    s = SharesOf(middle);
    // Here i * 100 / 7 jumps from 42 to 57, so the fourth column gets 15 between neighbours of 14.
    // The rounding is spread along the row, not only pushed into the last frame.
    EXPECT_EQ(s.positions, (std::vector<int32_t>{0, 14, 28, 42, 57, 71, 85}));
    EXPECT_EQ(s.sizes, (std::vector<int32_t>{14, 14, 14, 15, 14, 14, 15}));
    EXPECT_EQ(s.kinds.front(), SplitFirstColumn);
    EXPECT_EQ(s.kinds[3], SplitMiddleColumn);
    EXPECT_EQ(s.kinds.back(), SplitLastColumn);
    // Ids run on across divisions: the root has 0, the three rows 1 to 3 and the seven columns 4
    // to 10, which makes 11 frames.
    EXPECT_EQ(middle.Children[6]->Spec.Name.str(), "C-10(123456789)");
    EXPECT_EQ(middle.Children[6]->Spec.Id, 10);
    EXPECT_EQ(d.Set().FrameCount(), 11u);
}

TEST(FrameDesign, DividingIsRefusedWhereTheKindOrTheChildrenForbidIt) {
    Design d;
    ASSERT_EQ(DivideFrame(d.Set(), &d.Root(), false, 2, 0), nullptr);
    TFrame& column = *d.Root().Children[0];
    ASSERT_EQ(DivideFrame(d.Set(), &column, true, 2, 0), nullptr);
    TFrame& row = *column.Children[1];
    // The text is in a single-byte encoding, where E0 is the accented a. The space after the
    // escape ends it; a hex digit there would be taken into it.
    const std::string divided = "Il frame selezionato ha gi\xE0 dei sotto-frames\r"
                                "Se si desidera modificarli occorre \rcancellare!";
    struct Case {
        TFrame* frame;
        bool rows;
        std::string message;
    } cases[] = {
        {nullptr, true, "Seleziona prima un frame!"},
        {&row, true, "Non si possono inserire righe in un frame \"riga\""},
        {&column, false, "Non si possono inserire colonne in un frame \"colonna\""},
        {&d.Root(), false, divided},
        {&column, true, divided},
    };
    // The column already has children when it is asked for columns, yet the expected answer is
    // about its kind, so the kind is checked before the children. The root passes the kind check
    // and is stopped by its children.
    const size_t frames = d.Set().FrameCount();
    for (const Case& c : cases) {
        const char* refused = DivideFrame(d.Set(), c.frame, c.rows, 3, 0);
        ASSERT_NE(refused, nullptr) << c.message;
        EXPECT_EQ(refused, c.message);
    }
    EXPECT_EQ(d.Set().FrameCount(), frames);
}

TEST(FrameDesign, ResizingBalancesWithTheFirstOrTheLastSibling) {
    // The last child going from 34 to 44 takes 10 from the first (33 to 23), and the two after the
    // first start 10 earlier, at 23 and 56. For the other children the last one pays: the middle
    // going to 43 leaves it 24, starting at 76.
    struct Case {
        const char* what;
        int frame; // child of three rows 0/33/66, sizes 33/33/34
        // A balancing share of 0 is refused. At 67 the last child needs 33 more, all that the
        // first has; the middle one needs 34, all that the last has.
        int percent;
        ResizeOutcome outcome;
        std::vector<int32_t> positions, sizes;
    } cases[] = {
        {"the last grows from the first", 2, 44, ResizeOutcome::Resized, {0, 23, 56}, {23, 33, 44}},
        {"the last shrinks", 2, 24, ResizeOutcome::Resized, {0, 43, 76}, {43, 33, 24}},
        {"the first would keep nothing", 2, 67, ResizeOutcome::Refused, {0, 33, 66}, {33, 33, 34}},
        {"a middle one from the last", 1, 43, ResizeOutcome::Resized, {0, 33, 76}, {33, 43, 24}},
        {"the first from the last", 0, 40, ResizeOutcome::Resized, {0, 40, 73}, {40, 33, 27}},
        {"the last would start at 100", 1, 67, ResizeOutcome::Refused, {0, 33, 66}, {33, 33, 34}},
        {"over 100 counts as 100", 0, 150, ResizeOutcome::Refused, {0, 33, 66}, {33, 33, 34}},
        {"the same size", 1, 33, ResizeOutcome::Unchanged, {0, 33, 66}, {33, 33, 34}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh design for each case, because a successful resize changes the shares the next
        // case starts from.
        Design d;
        ASSERT_EQ(DivideFrame(d.Set(), &d.Root(), true, 3, 0), nullptr);
        EXPECT_EQ(ResizeFrame(d.Root().Children[size_t(c.frame)], c.percent), c.outcome);
        const Shares s = SharesOf(d.Root());
        EXPECT_EQ(s.positions, c.positions);
        EXPECT_EQ(s.sizes, c.sizes);
    }
    Design d;
    EXPECT_EQ(ResizeFrame(nullptr, 50), ResizeOutcome::Unchanged);
    EXPECT_EQ(ResizeFrame(&d.Root(), 50), ResizeOutcome::Unchanged);
    // A single row takes the whole 100 and has no sibling to balance with, so its size has to
    // stay.
    ASSERT_EQ(DivideFrame(d.Set(), &d.Root(), true, 1, 0), nullptr);
    EXPECT_EQ(ResizeFrame(d.Root().Children[0], 50), ResizeOutcome::Alone);
    EXPECT_EQ(d.Root().Children[0]->Spec.SizePercent, 100);
}

TEST(FrameDesign, DeletingSubFramesFreesThemAndTheSelectionInThem) {
    Design d;
    ASSERT_EQ(DivideFrame(d.Set(), &d.Root(), true, 2, 0), nullptr);
    TFrame& top = *d.Root().Children[0];
    ASSERT_EQ(DivideFrame(d.Set(), &top, false, 3, 0), nullptr);
    ASSERT_EQ(d.Set().FrameCount(), 6u);
    // This frame is about to be freed, so DeleteSubFrames has to clear the selection or it would
    // point at released memory.
    SelectedFrame = top.Children[1];
    DeleteSubFrames(d.Set(), top);
    EXPECT_TRUE(top.Children.empty());
    EXPECT_EQ(top.Spec.HasSubFrames, 0);
    EXPECT_EQ(d.Set().FrameCount(), 3u);
    EXPECT_EQ(SelectedFrame, nullptr);
    SelectedFrame = d.Root().Children[1];
    DeleteSubFrames(d.Set(), top);
    EXPECT_EQ(SelectedFrame, d.Root().Children[1]) << "a selection elsewhere stays";
    // SelectedFrame is global and would outlive d, whose frames go at the end of the test.
    SelectedFrame = nullptr;
}

TEST(FrameDesign, FramesStandInsetInTheDesignAreaAboveTenPixels) {
    struct Case {
        // Along the split the share is taken of the area: 33 % of 300 starts at 99 and is 99 wide.
        // Across it the frame is inset by 5 on both sides if the area is larger than 10: 200
        // becomes 190, while 8 and exactly 10 stay whole.
        uint8_t split;
        int position, size, width, height;
        Rect placed;
    } cases[] = {
        {SplitFirstRow, 0, 50, 200, 100, Rect::FromSize(5, 0, 190, 50)},
        {SplitLastRow, 50, 50, 8, 100, Rect::FromSize(0, 50, 8, 50)},
        {SplitMiddleColumn, 33, 33, 300, 200, Rect::FromSize(99, 5, 99, 190)},
        {SplitLastColumn, 66, 34, 300, 10, Rect::FromSize(198, 0, 102, 10)},
    };
    for (const Case& c : cases) {
        TFrameSpec spec;
        spec.Split = c.split;
        spec.PositionPercent = c.position;
        spec.SizePercent = c.size;
        const std::optional<Rect> r = PlaceFrame(spec, c.width, c.height);
        ASSERT_TRUE(r);
        EXPECT_EQ(*r, c.placed) << int(c.split) << " in " << c.width << "x" << c.height;
    }
    TFrameSpec root;
    root.Split = SplitRoot;
    EXPECT_FALSE(PlaceFrame(root, 100, 100));
}

class FrameTemplate : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return (dir.path() / name).string(); }
    test::TempDir dir;
    test::ScriptedMessageSink sink;
};

TEST_F(FrameTemplate, ATemplateKeepsTheShapeAndLoadsWithoutPages) {
    Design d;
    ASSERT_EQ(DivideFrame(d.Set(), &d.Root(), false, 2, 0), nullptr);
    TFrame& right = *d.Root().Children[1];
    ASSERT_EQ(DivideFrame(d.Set(), &right, true, 3, 0), nullptr);
    right.Children[2]->Spec.MarginWidth = 7;
    right.Children[2]->Spec.Scrolling = 0;
    right.Children[2]->Spec.Name.assign("basso");
    right.Children[2]->Spec.Page = 3;
    // A value that does not fit the six frames, to tell the count written into the file from the
    // one left in the record afterwards.
    d.rec.FrameSpecBytes = 999;
    const std::string path = Path("modello.frm");
    ASSERT_TRUE(SaveTemplate(path, d.rec));
    EXPECT_EQ(fs::file_size(path), 112u + 6 * 56);
    EXPECT_EQ(d.rec.FrameSpecBytes, 6 * 56);
    {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> header(112);
        in.read(reinterpret_cast<char*>(header.data()), 112);
        TMultitextRecord stored;
        stored.Read(header.data());
        EXPECT_EQ(stored.FrameSpecBytes, 999) << "the header as it was before the save";
        EXPECT_EQ(stored.FrameSpecSize, 56);
    }

    // The stored header still says 999 bytes while 336 follow it, and the load must succeed, so
    // the number of frames has to come from the file's length and the record size.
    for (bool keepPages : {false, true}) {
        TMultitextRecord loaded;
        loaded.Name.assign("non cambia");
        ASSERT_TRUE(LoadTemplate(path, loaded, keepPages, 1));
        EXPECT_EQ(loaded.Name.str(), "non cambia");
        const TFrame* root = FrameSetRoot(loaded);
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->Children.size(), 2u);
        ASSERT_EQ(root->Children[1]->Children.size(), 3u);
        const TFrameSpec& s = root->Children[1]->Children[2]->Spec;
        EXPECT_EQ(s.Name.str(), "basso");
        EXPECT_EQ(s.MarginWidth, 7);
        EXPECT_EQ(s.Scrolling, 0);
        EXPECT_EQ(s.Page, keepPages ? 3 : 0);
        EXPECT_EQ(root->Spec.Page, keepPages ? 4 : 0);
        EXPECT_EQ(NextFrameId, 6) << "past the largest id";
    }
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

// A template whose records are larger than 56 bytes is saved with 56-byte records, and its
// header says so: the saved file loads again.
TEST_F(FrameTemplate, ATemplateReadWithLargerRecordsIsSavedReadable) {
    Bytes file(112);
    // The record size is a little-endian 32-bit number at offset 89 of the header: 64, 0, 0, 0.
    for (int i = 0; i < 4; ++i) file[size_t(89 + i)] = uint8_t(64 >> (8 * i));
    for (int32_t id = 0; id < 3; ++id) {
        TFrameSpec s;
        s.Id = id;
        s.ParentId = id == 0 ? -1 : 0;
        s.Split = id == 0 ? SplitMiddleColumn : id == 1 ? SplitFirstRow : SplitLastRow;
        s.SizePercent = id == 0 ? 100 : 50;
        s.PositionPercent = id == 2 ? 50 : 0;
        uint8_t record[64] = {};
        s.Write(record);
        file.insert(file.end(), record, record + 64);
    }
    TMultitextRecord rec;
    ASSERT_TRUE(ReadTemplate(file, rec, false, 0));
    ASSERT_EQ(FrameSetRoot(rec)->Children.size(), 2u);
    const std::string path = Path("da64.frm");
    ASSERT_TRUE(SaveTemplate(path, rec));
    EXPECT_EQ(fs::file_size(path), 112u + 3 * 56);
    TMultitextRecord again;
    ASSERT_TRUE(LoadTemplate(path, again, false, 0));
    EXPECT_EQ(FrameSetRoot(again)->Children.size(), 2u);
    EXPECT_TRUE(sink.shown.empty()) << sink.lastText();
}

TEST_F(FrameTemplate, ADamagedTemplateLeavesADefaultRootAndSaysSo) {
    Design d;
    ASSERT_EQ(DivideFrame(d.Set(), &d.Root(), true, 2, 0), nullptr);
    const std::string good = Path("buono.frm");
    ASSERT_TRUE(SaveTemplate(good, d.rec));
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Copies the good file with another record size. The cast to unsigned keeps the shifts of a
    // negative size well defined: -56 becomes C8 FF FF FF. The good file has three frames, 168
    // bytes, which 48 does not divide.
    auto withSize = [&](int32_t size) {
        std::string b = bytes;
        for (int i = 0; i < 4; ++i) b[size_t(89 + i)] = char(uint32_t(size) >> (8 * i));
        return b;
    };
    // A chain in which each frame is the child of the one before: MaxFrameDepth + 1 frames behind
    // a good header, so that only the depth is wrong.
    std::string deep = bytes.substr(0, 112);
    for (int32_t id = 0; id <= int32_t(MaxFrameDepth); ++id) {
        TFrameSpec s;
        s.Id = id;
        s.ParentId = id - 1;
        s.Split = SplitFirstRow;
        uint8_t record[56];
        s.Write(record);
        deep.append(reinterpret_cast<const char*>(record), 56);
    }
    struct Case {
        const char* what;
        std::optional<std::string> content; // nothing: no file
    } cases[] = {
        {"no file", std::nullopt},          {"shorter than its header", bytes.substr(0, 100)},
        {"no frame", bytes.substr(0, 112)}, {"record size 0", withSize(0)},
        {"record size -56", withSize(-56)}, {"a size that does not divide the rest", withSize(48)},
        {"nested too deep", deep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Path("rotto.frm");
        fs::remove(path);
        // The temporary stream closes at the end of the statement, so the bytes are written out
        // before the load opens the file.
        if (c.content) std::ofstream(path, std::ios::binary) << *c.content;
        sink.shown.clear();
        TMultitextRecord loaded;
        // The last argument is the page given to the default root that stands in for an unreadable
        // template.
        EXPECT_FALSE(LoadTemplate(path, loaded, false, 2));
        EXPECT_EQ(sink.lastText(), "Errore caricando il file!");
        const TFrame* root = FrameSetRoot(loaded);
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(root->Children.empty());
        EXPECT_EQ(root->Spec.Split, SplitRoot);
        EXPECT_EQ(root->Spec.Page, 2);
    }
    sink.shown.clear();
    // Opening a file for writing does not create folders, so the missing folder makes the save
    // fail.
    EXPECT_FALSE(SaveTemplate(Path("nessuna/cartella.frm"), d.rec));
    EXPECT_EQ(sink.lastText(), "Errore salvando il file!");
}

} // namespace
} // namespace tavo
