// Frame sets: the 56-byte frame records, the stored tree in a document, damaged trees and the
// frame-set HTML.
#include "document/FrameSet.h"
#include "document/KvxFile.h"
#include "document/ObjectStore.h"
#include "document/Records.h"

#include "ScriptedMessageSink.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavo {
namespace {

TFrameSpec Spec(int32_t id, int32_t parent, const char* name, uint8_t split, int32_t size,
                int32_t position, int32_t page = 0) {
    TFrameSpec s;
    s.Id = id;
    s.ParentId = parent;
    s.Name.assign(name);
    s.Split = split;
    s.SizePercent = size;
    s.PositionPercent = position;
    s.Page = page;
    return s;
}

// Packs the records back to back in the order given. The order matters: the reader accepts a
// parent only if it came earlier.
Bytes Records(std::initializer_list<TFrameSpec> specs) {
    Bytes out;
    for (const TFrameSpec& s : specs) {
        uint8_t b[TFrameSpec::Size];
        s.Write(b);
        out.insert(out.end(), b, b + sizeof b);
    }
    return out;
}

// The byte count has to fit the block, because ReadFrameTree checks it before reading. The record
// size is not set here and stays at its default of 56.
TMultitextRecord UsedRecord(const Bytes& tree) {
    TMultitextRecord rec;
    rec.Status = 2;
    rec.FrameSpecBytes = static_cast<int32_t>(tree.size());
    return rec;
}

// A root in rows: a top row of 30 % split into two columns, and a bottom row of 70 %.
Bytes ThreeFrameTree() {
    // The stored order is depth first: columns 3 and 4 of frame 1 come before its sibling 2. The
    // writer walks the tree the same way, which is why the bytes can be compared after a round
    // trip.
    return Records({Spec(0, -1, "Root", SplitMiddleColumn, 100, 0, 1),
                    Spec(1, 0, "R-1(0)", SplitFirstRow, 30, 0, 2),
                    Spec(3, 1, "C-3(0)", SplitFirstColumn, 50, 0, 3),
                    Spec(4, 1, "C-4(0)", SplitLastColumn, 50, 50, 4),
                    Spec(2, 0, "R-2(0)", SplitLastRow, 70, 30, 5)});
}

// Shows a tree's shape by its ids in written order: a record starts with its id, so four bytes
// read at every 56th give the depth-first walk. The record is new, so its count starts at 0 and
// must equal the bytes written.
std::vector<int32_t> IdsInOrder(const TFrame& root) {
    TMultitextRecord rec;
    Bytes out;
    WriteFrameSpecs(out, rec, root);
    EXPECT_EQ(rec.FrameSpecBytes, static_cast<int32_t>(out.size()));
    std::vector<int32_t> ids;
    for (size_t at = 0; at < out.size(); at += 56) ids.push_back(GetI32(out.data(), at));
    return ids;
}

TEST(FrameRecordTest, FieldsSitAtTheirOffsetsAndUnusedBytesAreCarried) {
    TFrameSet set;
    TFrame& f = set.NewFrame();
    // The four bytes of the id differ from each other, as do those of the page, so a swapped byte
    // order or a shifted field shows.
    f.Spec = Spec(0x01020304, -1, "Root", SplitLastColumn, 40, 60, 0x0A0B0C0D);
    f.Spec.MarginHeight = 7;
    f.Spec.MarginWidth = 9;
    f.Spec.Scrolling = 0;
    f.Spec.HasSubFrames = 1;
    f.Spec.Unused33 = 0xEE;
    for (size_t i = 0; i < 10; ++i) f.Spec.Unused46[i] = static_cast<uint8_t>(0xA0 + i);
    TMultitextRecord rec;
    rec.FrameSpecBytes = 112; // added to, not set
    Bytes b;
    WriteFrameSpecs(b, rec, f);
    ASSERT_EQ(b.size(), 56u);
    EXPECT_EQ(rec.FrameSpecBytes, 168);
    EXPECT_EQ(GetI32(b.data(), 0), 0x01020304);
    EXPECT_EQ(GetI32(b.data(), 4), -1);
    // The name is stored as a length byte at 8 followed by its characters from 9. Up to 19 of them
    // fit before the split kind at 28.
    EXPECT_EQ(b[8], 4);
    EXPECT_EQ(std::string(b.begin() + 9, b.begin() + 13), "Root");
    EXPECT_EQ(b[28], SplitLastColumn);
    EXPECT_EQ(b[29], 7);
    EXPECT_EQ(b[30], 9);
    EXPECT_EQ(b[31], 0);
    EXPECT_EQ(b[32], 1);
    EXPECT_EQ(b[33], 0xEE);
    EXPECT_EQ(GetI32(b.data(), 34), 0x0A0B0C0D);
    EXPECT_EQ(GetI32(b.data(), 38), 40);
    EXPECT_EQ(GetI32(b.data(), 42), 60);
    EXPECT_EQ(b[46], 0xA0);
    EXPECT_EQ(b[55], 0xA9);

    // Read back from a larger record: the first 56 bytes are the frame, the rest is skipped.
    Bytes larger = b;
    larger.resize(64, 0x55);
    TFrame copy;
    ReadFrameSpec(larger, copy);
    Bytes again;
    WriteFrameSpecs(again, rec, copy);
    EXPECT_EQ(again, b);

    // A shorter record leaves what follows it as it was.
    TFrame part;
    ReadFrameSpec(std::span<const uint8_t>(b.data(), 8), part);
    EXPECT_EQ(part.Spec.Id, 0x01020304);
    EXPECT_EQ(part.Spec.ParentId, -1);
    EXPECT_EQ(part.Spec.Name.str(), "frame!");
    EXPECT_EQ(part.Spec.MarginHeight, 2);
}

TEST(FrameRecordTest, NewFramesTakeTheDefaultsAndTheNextId) {
    // The counter is global and a TFrame takes its value when constructed, so ids follow the order
    // of construction: a gets 41, b gets 42, and 43 is next.
    NextFrameId = 41;
    TFrame a;
    TFrame b;
    EXPECT_EQ(a.Spec.Id, 41);
    EXPECT_EQ(b.Spec.Id, 42);
    EXPECT_EQ(NextFrameId, 43);
    EXPECT_EQ(a.Spec.Name.str(), "frame!");
    EXPECT_EQ(a.Spec.Page, 0);
    EXPECT_EQ(a.Spec.MarginHeight, 2);
    EXPECT_EQ(a.Spec.MarginWidth, 2);
    EXPECT_EQ(a.Spec.Scrolling, 1);
    EXPECT_EQ(a.Spec.Split, 0);
    EXPECT_EQ(a.Spec.SizePercent, 0);
}

TEST(FrameTreeTest, ReadTreeKeepsShapeAndOrderAndWritesBackTheSameBytes) {
    const Bytes tree = ThreeFrameTree();
    TMultitextRecord rec = UsedRecord(tree);
    NextFrameId = 100;
    auto set = ReadFrameTree(rec, tree, true);
    ASSERT_NE(set->Root, nullptr);
    EXPECT_EQ(set->Root->Spec.Name.str(), "Root");
    ASSERT_EQ(set->Root->Children.size(), 2u);
    EXPECT_EQ(set->Root->Children[0]->Spec.Id, 1);
    EXPECT_EQ(set->Root->Children[1]->Spec.Id, 2);
    ASSERT_EQ(set->Root->Children[0]->Children.size(), 2u);
    EXPECT_EQ(set->Root->Children[0]->Children[1]->Parent, set->Root->Children[0]);
    EXPECT_EQ(IdsInOrder(*set->Root), (std::vector<int32_t>{0, 1, 3, 4, 2}));
    // Reset by the read; every frame made takes one, and an id read moves it past that id.
    EXPECT_EQ(NextFrameId, 6);

    rec.RootFrame = set;
    Bytes out;
    WriteFrameTree(out, rec);
    EXPECT_EQ(out, tree);
    // WriteFrameTree sets the count anew, where WriteFrameSpecs adds to it; adding here would have
    // turned the 280 already in the record into 560.
    EXPECT_EQ(rec.FrameSpecBytes, 5 * 56);

    // Without keeping pages (a template) every page is 0.
    auto noPages = ReadFrameTree(rec, tree, false);
    EXPECT_EQ(noPages->Root->Spec.Page, 0);
    EXPECT_EQ(noPages->Root->Children[1]->Spec.Page, 0);
}

TEST(FrameTreeTest, NextFrameIdPassesTheLargestIdWhereverItIs) {
    const Bytes tree =
        Records({Spec(0, -1, "Root", SplitMiddleColumn, 100, 0),
                 Spec(7, 0, "R-7", SplitFirstRow, 50, 0), Spec(2, 0, "R-2", SplitLastRow, 50, 50)});
    TMultitextRecord rec = UsedRecord(tree);
    auto set = ReadFrameTree(rec, tree, true);
    // The 2 read after the 7 must not bring the counter back. The check is for at least 8, since
    // frames made while reading may push it further.
    EXPECT_GE(set->NewFrame(set->Root).Spec.Id, 8);
}

TEST(FrameTreeTest, SizesThatCannotDescribeTheBlockAreRefused) {
    const Bytes tree = ThreeFrameTree();
    struct Case {
        const char* what;
        int32_t bytes;
        int32_t size;
    };
    // The block is 5 * 56 = 280 bytes. A negative size or count would pass a plain divisibility
    // test, as -56 / 56 leaves no remainder, so the sign needs its own check, and a size of 0
    // cannot be divided by at all. A count of 336 would run one record past the block.
    const Case cases[] = {
        {"record size 0", 280, 0},        {"negative record size", 280, -56},
        {"negative byte count", -56, 56}, {"more bytes than the block", 336, 56},
        {"a record cut short", 270, 56},  {"a size that does not divide the count", 280, 50},
    };
    for (const Case& c : cases) {
        TMultitextRecord rec;
        rec.FrameSpecBytes = c.bytes;
        rec.FrameSpecSize = c.size;
        EXPECT_THROW(ReadFrameTree(rec, tree, true), DamagedFrameTree) << c.what;
    }
}

// A parent is looked up among the frames already accepted. In "parent after its child" frame 2
// names frame 1, which comes one record later, so 2 is dropped while 1 is kept.
TEST(FrameTreeTest, FramesWithoutAnEarlierParentAreLeftOut) {
    struct Case {
        const char* what;
        Bytes tree;
        std::vector<int32_t> kept;
        size_t questions; // 1 when frames were left out; their children go with them
    };
    const Case cases[] = {
        {"parent missing",
         Records({Spec(0, -1, "Root", 1, 100, 0), Spec(1, 9, "a", 2, 50, 0),
                  Spec(2, 0, "b", 3, 50, 50)}),
         {0, 2},
         1},
        // 1 and 2 name each other: accepting a later parent would close a cycle.
        {"cycle",
         Records({Spec(0, -1, "Root", 1, 100, 0), Spec(1, 2, "a", 2, 50, 0),
                  Spec(2, 1, "b", 3, 50, 50)}),
         {0},
         1},
        {"parent after its child",
         Records({Spec(0, -1, "Root", 1, 100, 0), Spec(2, 1, "b", 4, 100, 0),
                  Spec(1, 0, "a", 2, 100, 0)}),
         {0, 1},
         1},
        {"own parent",
         Records({Spec(0, -1, "Root", 1, 100, 0), Spec(1, 1, "a", 2, 100, 0)}),
         {0},
         1},
        // However many frames are left out, the reader is asked once.
        {"several left out",
         Records({Spec(0, -1, "Root", 1, 100, 0), Spec(1, 7, "a", 2, 30, 0),
                  Spec(2, 8, "b", 0, 30, 30), Spec(3, 9, "c", 3, 40, 60)}),
         {0},
         1},
        // The root's own id named by a frame is the root, the first frame with that id.
        {"duplicate ids",
         Records({Spec(0, -1, "Root", 1, 100, 0), Spec(0, 0, "a", 2, 50, 0),
                  Spec(3, 0, "b", 3, 50, 50)}),
         {0, 0, 3},
         0},
    };
    for (const Case& c : cases) {
        test::ScriptedMessageSink sink;
        TMultitextRecord rec = UsedRecord(c.tree);
        auto set = ReadFrameTree(rec, c.tree, true);
        EXPECT_EQ(IdsInOrder(*set->Root), c.kept) << c.what;
        EXPECT_EQ(sink.shown.size(), c.questions) << c.what;
        if (c.questions) {
            EXPECT_EQ(sink.lastText(), "?") << c.what;
        }
    }
}

TEST(FrameTreeTest, ADeepChainIsReadWrittenAndFreedWithoutRecursion) {
    Bytes tree;
    // Deep enough that one call per level, in reading, writing, making HTML or freeing, would be
    // likely to exhaust the stack.
    const int32_t depth = 200000;
    for (int32_t i = 0; i < depth; ++i) {
        Bytes one = Records({Spec(i, i - 1, "f", 1, 100, 0)});
        tree.insert(tree.end(), one.begin(), one.end());
    }
    TMultitextRecord rec = UsedRecord(tree);
    // The record owns the chain from here on, so the chain is freed when rec goes out of scope and
    // the destructor is put to the test too.
    rec.RootFrame = ReadFrameTree(rec, tree, true);
    Bytes out;
    WriteFrameTree(out, rec);
    EXPECT_EQ(out, tree);
    std::vector<std::string> lines;
    auto* set = dynamic_cast<TFrameSet*>(rec.RootFrame.get());
    FramesetToHtml(lines, *set->Root);
    // A frame with children gives an opening and a closing line, and the last frame a single FRAME
    // line: 2 * 199999 + 1 = 399999.
    EXPECT_EQ(lines.size(), 2u * depth - 1);
}

TEST(FramesetHtmlTest, ThreeFrameSetGivesItsLines) {
    const Bytes tree = ThreeFrameTree();
    TMultitextRecord rec = UsedRecord(tree);
    auto set = ReadFrameTree(rec, tree, true);
    std::vector<std::string> lines;
    FramesetToHtml(lines, *set->Root);
    // A frame with children becomes a FRAMESET that lists the children's sizes; a frame without
    // becomes a FRAME line with its page as eight hex digits. Pages 1 and 2, held by the two
    // divided frames, therefore do not appear.
    const std::vector<std::string> want = {
        "<FRAMESET ROWS=\"30%,70%\">",
        "<FRAMESET COLS=\"50%,50%\">",
        "<FRAME NAME=\"C-3(0)\" SRC=\"$00000003\" SCROLLING=\"yes\" NORESIZE>",
        "<FRAME NAME=\"C-4(0)\" SRC=\"$00000004\" SCROLLING=\"yes\" NORESIZE>",
        "</FRAMESET>",
        "<FRAME NAME=\"R-2(0)\" SRC=\"$00000005\" SCROLLING=\"yes\" NORESIZE>",
        "</FRAMESET>",
    };
    EXPECT_EQ(lines, want);

    rec.RootFrame = set;
    // A stale 99 shows that the length is set and not added to. It includes the newline after each
    // line.
    rec.FramesetHtmlLength = 99;
    Bytes out;
    SaveFrameSetHtml(out, rec);
    std::string joined;
    for (const std::string& l : want) joined += l + "\n";
    EXPECT_EQ(std::string(out.begin(), out.end()), joined);
    EXPECT_EQ(rec.FramesetHtmlLength, static_cast<int32_t>(joined.size()));
}

TEST(FramesetHtmlTest, FrameLineAttributes) {
    struct Case {
        const char* what;
        uint8_t marginHeight, marginWidth, scrolling;
        int32_t page;
        const char* name;
        std::string line;
    };
    // A margin of 2 is the default and is not written. A margin of 0 gives FRAMEBORDER="no" and
    // keeps the other margin out as well: height 0 with width 5 writes no MARGINWIDTH. In "both
    // differ" the 79 characters end right after the opening quote of the width, so the 40 does not
    // appear.
    const Case cases[] = {
        {"defaults", 2, 2, 1, 0x1A, "a",
         "<FRAME NAME=\"a\" SRC=\"$0000001A\" SCROLLING=\"yes\" NORESIZE>"},
        {"no scrolling", 2, 2, 0, 0, "a",
         "<FRAME NAME=\"a\" SRC=\"$00000000\" SCROLLING=\"no\" NORESIZE>"},
        {"margin height 0", 0, 5, 1, 0, "a",
         "<FRAME NAME=\"a\" SRC=\"$00000000\" SCROLLING=\"yes\" FRAMEBORDER=\"no\" NORESIZE>"},
        {"margin width 0", 3, 0, 1, 0, "a",
         "<FRAME NAME=\"a\" SRC=\"$00000000\" SCROLLING=\"yes\" FRAMEBORDER=\"no\" NORESIZE>"},
        {"only the width differs", 2, 7, 1, 0, "a",
         "<FRAME NAME=\"a\" SRC=\"$00000000\" SCROLLING=\"yes\" MARGINWIDTH=\"7\" NORESIZE>"},
        // Both margins set make a line longer than 79 characters: it is cut.
        {"both differ", 12, 40, 1, 0, "a",
         "<FRAME NAME=\"a\" SRC=\"$00000000\" SCROLLING=\"yes\" MARGINHEIGHT=\"12\" "
         "MARGINWIDTH=\""},
        {"longest name", 12, 40, 1, 0, "ABCDEFGHIJKLMNOPQRS",
         "<FRAME NAME=\"ABCDEFGHIJKLMNOPQRS\" SRC=\"$00000000\" SCROLLING=\"yes\" "
         "MARGINHEIGHT="},
    };
    for (const Case& c : cases) {
        TFrame f;
        f.Spec.MarginHeight = c.marginHeight;
        f.Spec.MarginWidth = c.marginWidth;
        f.Spec.Scrolling = c.scrolling;
        f.Spec.Page = c.page;
        f.Spec.Name.assign(c.name);
        std::vector<std::string> lines;
        FramesetToHtml(lines, f);
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0], c.line) << c.what;
        EXPECT_LE(lines[0].size(), 79u) << c.what;
    }
}

TEST(FramesetHtmlTest, AStoredNameLengthPastTheFieldIsCutTo19) {
    Bytes tree = Records({Spec(0, -1, "ABCDEFGHIJKLMNOPQRS", SplitRoot, 100, 0)});
    // The field has room for 19 characters, so a length of 200 taken as it stands would read on
    // into the following fields and past the record.
    tree[8] = 200; // the length byte of a damaged record
    TMultitextRecord rec = UsedRecord(tree);
    auto set = ReadFrameTree(rec, tree, true);
    EXPECT_EQ(set->Root->Spec.Name.str(), "ABCDEFGHIJKLMNOPQRS");
    std::vector<std::string> lines;
    FramesetToHtml(lines, *set->Root);
    EXPECT_EQ(lines[0].substr(0, 34), "<FRAME NAME=\"ABCDEFGHIJKLMNOPQRS\" ");
}

class StoredFrameSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ObjectStore.AllocateArrays());
        ResetDocument();
        // The codec is a member of the fixture, so the global pointer has to be put back before
        // the fixture is destroyed. TearDown does that first.
        previous_ = SetFrameTreeCodec(&codec_);
    }
    void TearDown() override {
        SetFrameTreeCodec(previous_);
        ResetDocument();
    }
    // Blanks the four bytes at 1632 so that they take no part in comparing two saves. The size
    // guard, 1632 + 4, keeps the write inside a short buffer.
    static Bytes WithoutCounter(Bytes b) {
        if (b.size() >= 1636) PutI32(b.data(), 1632, 0);
        return b;
    }
    FrameSetCodec codec_;
    FrameTreeCodec* previous_ = nullptr;
};

TEST_F(StoredFrameSetTest, AStoredTreeSurvivesSaveAndReloadByteForByte) {
    for (int i = 0; i < 6; ++i) {
        int32_t p = AllocObjectSlot(testoHtml);
        ObjectStore.Page(p).Title.assign("p" + std::to_string(i));
        // The length is given because the text holds zero bytes: built from the pointer alone, the
        // string would end after the x.
        ObjectStore.Page(p).SetStoredText(std::string("x\0\0", 3));
    }
    const Bytes tree = ThreeFrameTree();
    int32_t m = AllocObjectSlot(mappaFrame);
    TMultitextRecord& rec = ObjectStore.Multitext(m);
    rec.Status = 2;
    rec.Name.assign("Tre sezioni");
    // This has to come before ReadFrameTree, which checks the block against it.
    rec.FrameSpecBytes = static_cast<int32_t>(tree.size());
    rec.RootFrame = ReadFrameTree(rec, tree, true);

    Bytes first;
    ASSERT_TRUE(BuildDocumentBytes(first));
    ResetDocument();
    ASSERT_EQ(ReadDocumentBytes(first, "/nessuno/a.kvx", {}), ReadOutcome::Read);
    const TMultitextRecord& read = ObjectStore.Multitext(0);
    auto* set = dynamic_cast<TFrameSet*>(read.RootFrame.get());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(IdsInOrder(*set->Root), (std::vector<int32_t>{0, 1, 3, 4, 2}));
    EXPECT_EQ(set->Root->Children[1]->Spec.Page, 5); // pages kept
    EXPECT_NE(std::search(first.begin(), first.end(), tree.begin(), tree.end()), first.end());
    // The HTML starts where the tree ends, 5 * 56 = 280 bytes after the start of the record's
    // data.
    EXPECT_EQ(read.FramesetHtmlOffset, read.DataOffset + static_cast<int32_t>(tree.size()));

    Bytes second;
    ASSERT_TRUE(BuildDocumentBytes(second));
    EXPECT_EQ(WithoutCounter(first), WithoutCounter(second));
}

TEST_F(StoredFrameSetTest, ADamagedStoredTreeRefusesTheDocument) {
    AllocObjectSlot(testoHtml);
    ObjectStore.Page(0).SetStoredText(std::string("x\0\0", 3));
    const Bytes tree = ThreeFrameTree();
    TMultitextRecord& rec = ObjectStore.Multitext(AllocObjectSlot(mappaFrame));
    rec.Status = 2;
    // A file whose record size is 0, as no writer of this program makes: a reader going by
    // it would never end.
    auto stored = std::make_shared<StoredFrameTree>();
    stored->Tree = tree;
    rec.RootFrame = stored;
    rec.FrameSpecSize = 0;
    // No codec is set while the file is built, so the raw tree goes out with the record size of 0.
    // The codec is back before the read, which is where the damage must be noticed.
    SetFrameTreeCodec(nullptr);
    Bytes file;
    ASSERT_TRUE(BuildDocumentBytes(file));
    SetFrameTreeCodec(&codec_);
    ResetDocument();
    test::ScriptedMessageSink sink;
    EXPECT_EQ(ReadDocumentBytes(file, "/nessuno/a.kvx", {}), ReadOutcome::Damaged);
    EXPECT_FALSE(sink.shown.empty());
}

TEST(FrameTreeTest, ATreeReadWithLargerRecordsIsWrittenWith56ByteRecords) {
    Bytes tree = ThreeFrameTree();
    Bytes wide;
    for (size_t at = 0; at < tree.size(); at += 56) {
        // Four filler bytes after each record make 5 * 60 = 300. They lie past the 56 bytes kept
        // for a frame, so writing drops them and 280 remain; the record size in rec has to become
        // 56 to match.
        wide.insert(wide.end(), tree.begin() + at, tree.begin() + at + 56);
        wide.insert(wide.end(), 4, 0x77);
    }
    TMultitextRecord rec;
    rec.FrameSpecBytes = static_cast<int32_t>(wide.size());
    rec.FrameSpecSize = 60;
    rec.RootFrame = ReadFrameTree(rec, wide, true);
    Bytes out;
    WriteFrameTree(out, rec);
    EXPECT_EQ(out, tree);
    EXPECT_EQ(rec.FrameSpecSize, 56);
    EXPECT_EQ(rec.FrameSpecBytes, static_cast<int32_t>(tree.size()));
}

} // namespace
} // namespace tavo
