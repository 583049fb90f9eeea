// The normalising copy: tags, spans, fonts, alignment, objects, tables, cloning, the buffer bound.
#include "document/NormalizeMarkup.h"
#include "document/ObjectStore.h"
#include "document/PageMarkup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace tavo;

namespace {

std::string Tabs(size_t n) { return std::string(n, '\t'); }

struct Result {
    std::string text;
    uint16_t count;
};

// Runs the copy into a destination of exactly the page buffer's size, so that
// a sanitizer build sees any write past it.
Result Normalize(std::string source, bool processObjects = true, bool cloneObjects = false) {
    auto dest = std::make_unique<char[]>(PageBufferSize);
    uint16_t n = NormalizeMarkup(source.data(), dest.get(), processObjects, cloneObjects);
    return {std::string(dest.get()), n};
}

std::string Norm(const std::string& source, bool processObjects = true, bool cloneObjects = false) {
    Result r = Normalize(source, processObjects, cloneObjects);
    EXPECT_EQ(r.count, r.text.size() + 1) << source;
    return r.text;
}

struct Case {
    const char* source;
    std::string expected;
};

// Each case also runs with plain text before it and TABs after it, which change
// nothing, so that every tag is read both near the end of the source and with
// plenty of source behind it.
void Check(const Case* rows, size_t n, bool processObjects = true, bool cloneObjects = false) {
    const std::string before(70, 'p'), after(70, '\t');
    for (size_t i = 0; i < n; ++i) {
        const std::string source = rows[i].source;
        EXPECT_EQ(Norm(source, processObjects, cloneObjects), rows[i].expected)
            << "source: " << source;
        EXPECT_EQ(Norm(before + source + after, processObjects, cloneObjects),
                  before + rows[i].expected)
            << "padded source: " << source;
    }
}

} // namespace

TEST(FormatTagTable, EntriesTheEditorInserts) {
    EXPECT_STREQ(FormatTagTable[0], "dummy");
    EXPECT_STREQ(FormatTagTable[3], "FONT SIZE=3>");
    EXPECT_STREQ(FormatTagTable[13], "/TT>");
    EXPECT_STREQ(FormatTagTable[28], "$");
    EXPECT_STREQ(FormatTagTable[33], "FONT COLOR=#......>");
    EXPECT_STREQ(FormatTagTable[34], "dummy");
    // The alignment entries and the line break share one width.
    for (int i = 18; i <= 21; ++i) EXPECT_EQ(std::strlen(FormatTagTable[i]), 17u) << i;
    EXPECT_EQ(std::string(FormatTagTable[21]), "BR>" + Tabs(14));
}

TEST(NormalizeMarkup, CharactersAndUnknownTags) {
    const Case rows[] = {
        {"a\rb", "a<BR>b"},
        {"a\tb", "ab"},
        {"a>b", "ab"},
        {"\x01\x08\x0B\x0C\x0E\x1F"
         "a\nb",
         "a\nb"},
        {"x &amp; \xE8", "x &amp; \xE8"},
        {"<p>a<table border=1>b<BIG>c<BODY>", "abc"},
        {"a<B", "a"},
        {"a<$0800", "a"},
        {"<>a</>", "a"},
        {"<br clear=all>x</br>", "<BR CLEAR=ALL>x</BR>"},
        {"<br class=\"a-rather-long-attribute-list\">",
         "<BR CLASS=\"A-RATHER-LONG-ATTRIBUTE-LIST\">"},
        {"<hr><hr size=2></hr><li></li>", "<HR><HR SIZE=2><LI>"},
        {"<ul><li>a</ul><ol></ol>", "<UL><LI>a</UL><OL></OL>"},
        {"<TR><TD>a</TD></TR><TH>", "a"},
    };
    Check(rows, std::size(rows));
}

TEST(NormalizeMarkup, SpansAreBalancedAndEmptyOnesBlanked) {
    const Case rows[] = {
        {"<b>x</b>", "<B>x</B>"},
        {"<B></B>y", Tabs(3) + "y"},
        {"<B><B>x", "<B>x</B>"},
        {"</B>x", "x"},
        {"<TT></TT><I></I>", Tabs(4) + Tabs(3)},
        {"<B> </B>", Tabs(3) + " "},
        {"<I>a<B>b</I>c", "<I>a<B>b</I>c</B>"},
        {"<TT>a<I>b<B>c", "<TT>a<I>b<B>c</B></I></TT>"},
        // Attributes do not hide a span; they are not written.
        {"<b class=x>a</b >", "<B>a</B>"},
        {"<I lang=it>a<tt id=1>b</tt></i>", "<I>a<TT>b</TT></I>"},
        {"<B style=x></B>y", Tabs(3) + "y"},
        {"<BIG>a<IMG src=x>b<TTX>c", "abc"},
    };
    Check(rows, std::size(rows));
}

// Text runs are read in blocks: where a run stops, and whether it holds more
// than blanks, must not depend on where the blocks fall. Every run of up to
// several blocks, blank or with one letter anywhere, ends at each kind of stop;
// with TABs after it the blocks are read whole, without them the end of the
// source cuts them short.
TEST(NormalizeMarkup, RunsAcrossBlockEdges) {
    const struct {
        const char* stop;
        const char* kept;
    } stops[] = {{"</B>", ""}, {">", ""}, {"\x01", ""}, {"\r", "<BR>"}};
    for (size_t n = 0; n <= 80; ++n) {
        for (size_t letter = 0; letter <= n; ++letter) {
            std::string run(n, ' ');
            if (letter < n) run[letter] = 'x';
            for (const auto& s : stops) {
                const std::string expected =
                    letter < n ? "<B>" + run + s.kept + "</B>" : Tabs(3) + run + s.kept;
                for (size_t tabs : {0, 40}) {
                    const std::string source = "<B>" + run + s.stop + "</B>" + Tabs(tabs);
                    ASSERT_EQ(Norm(source), expected)
                        << "run of " << n << ", letter at " << letter << ", stop "
                        << static_cast<int>(s.stop[0]) << ", " << tabs << " TABs after";
                }
            }
        }
    }
}

TEST(NormalizeMarkup, FontChanges) {
    const Case rows[] = {
        {"<FONT SIZE=3>a<FONT SIZE=3>b", "<FONT SIZE=3>ab"},
        {"<FONT SIZE=2><FONT SIZE=4>a", Tabs(13) + "<FONT SIZE=4>a"},
        {"<font color=#ff00aa>a<FONT COLOR=#FF00AA>b", "<FONT COLOR=#FF00AA>ab"},
        {"<FONT COLOR=#000000><FONT COLOR=#112233>a", Tabs(20) + "<FONT COLOR=#112233>a"},
        {"<B>a<FONT SIZE=5>b", "<B>a</B><FONT SIZE=5><B>b</B>"},
        {"<B><I><TT>a<FONT COLOR=#00ff00>b",
         "<B><I><TT>a</B></I></TT><FONT COLOR=#00FF00><TT><I><B>b</B></I></TT>"},
        // Attributes after the size or colour are left out; the change is kept.
        {"<b>a<font size=3 face=x>b", "<B>a</B><FONT SIZE=3><B>b</B>"},
        {"<FONT COLOR=#00ff00 face=x>a<FONT SIZE=2 >b", "<FONT COLOR=#00FF00>a<FONT SIZE=2>b"},
        {"<FONT SIZE=2 face=x><FONT SIZE=4>a", Tabs(13) + "<FONT SIZE=4>a"},
        {"<FONT SIZE=35>a<FONT COLOR=#1234567>b<FONT FACE=x SIZE=3>c", "abc"},
        // Malformed or unknown font tags are dropped, the closer too.
        {"<FONT SIZE=8>a<FONT SIZE=+1>b<FONT COLOR=#12345>c<FONT FACE=x>d</FONT>", "abcd"},
    };
    Check(rows, std::size(rows));
}

TEST(NormalizeMarkup, Alignment) {
    const std::string centre = "<CENTER          >", left = "<DIV ALIGN=LEFT  >";
    const Case rows[] = {
        {"<CENTER>x</CENTER>", centre + "x" + left},
        {"<CENTER><CENTER>", centre + "<BR>"},
        {"<center x>a<CENTRE>b", centre + "ab"},
        {"<DIV ALIGN=RIGHT >a<DIV ALIGN=RIGHT >b", "<DIV ALIGN=RIGHT >a<BR>b"},
        {"<div align=right>a</DIV><DIV ALIGN=LEFT  >b<DIV>c",
         "<DIV ALIGN=RIGHT>a<DIV ALIGN=LEFT  >bc"},
        {"</CENTER></CENTER>", left + left},
    };
    Check(rows, std::size(rows));
}

TEST(NormalizeMarkup, PreOnlyInTheEditorsOwnCopy) {
    EXPECT_EQ(Norm("<pre>a<FONT SIZE=5>b</pre>c"), "<PRE>ab</PRE>c");
    EXPECT_EQ(Norm("<PRE>a<PRE>b</PRE></PRE>"), "<PRE>ab</PRE>");
    EXPECT_EQ(Norm("<PRE>a"), "<PRE>a</PRE>");
    EXPECT_EQ(Norm("<PRE>a</PRE>", true, true), "a");
    EXPECT_EQ(Norm("<PRE>a<FONT SIZE=5>b</PRE>", false, false), "a<FONT SIZE=5>b");
}

TEST(NormalizeMarkup, LinksWithoutTheStore) {
    const Case rows[] = {
        {"<$00000001><%>", Tabs(11)},
        {"<$00000001> <%>", Tabs(11) + " "},
        {"<$00000001>a<%>", "<$00000001>a<%>"},
        {"<$00000001>a", "<$00000001>a<%>"},
        {"<$00000001>a<$01000002>b<%>", "<$00000001>a<%><$01000002>b<%>"},
        {"a<%>b", "ab"},
        {"<$07000003>run<%>", "<$07000003>run<%>"},
        {"<$0000000G>a<%>", "a"},
    };
    Check(rows, std::size(rows));
}

TEST(NormalizeMarkup, WithoutObjectsOnlyPicturesStay) {
    const Case rows[] = {
        {"<$00000001>text<%>", "text"},
        {"<$05000000><$06000000>", "<$05000000><$06000000>"},
        {"<$08000000>a<TF>b<TE>", "a<BR>b<BR>"},
        {"<$14000000><$18000000>", ""},
    };
    Check(rows, std::size(rows), false, false);
}

TEST(NormalizeMarkup, CellMarksOutsideATableAreLineBreaks) {
    EXPECT_EQ(Norm("a<TF>b<TE>c</TF>"), "a<BR>b<BR>c<BR>");
}

// The object rules against the real store.
class NormalizeObjects : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ObjectStore.HasArrays()) {
            ASSERT_TRUE(ObjectStore.AllocateArrays());
        }
        ResetDocument();
    }
    void TearDown() override { ResetDocument(); }

    TTableRecord& Table(int rows, int columns, int hAlign = 0) {
        int32_t i = AllocObjectSlot(tabellaHtml);
        TTableRecord& t = ObjectStore.Table(i);
        t.Status = 2;
        t.Rows = static_cast<uint8_t>(rows);
        t.Columns = static_cast<uint8_t>(columns);
        t.HAlign = static_cast<uint8_t>(hAlign);
        return t;
    }
    template <class T> T& Element(uint8_t kind, uint8_t subtype) {
        int32_t i = AllocObjectSlot(kind);
        T& r = static_cast<T&>(ObjectStore.Record(kind, i));
        r.Subtype = subtype;
        return r;
    }
};

TEST_F(NormalizeObjects, TablesAreBalanced) {
    Table(2, 2); // table 0
    EXPECT_EQ(Norm("<$08000000>a<TF>b"), "<$08000000>a<TF>b<TF>\n<TF>\n<TE>\n");
    EXPECT_EQ(Norm("<$08000000>a<TF>b<TF>c<TF>d<TE>e<TF>"), "<$08000000>a<TF>b<TF>c<TF>d<TE>e<BR>");
    // Closing forms count as marks and are written as the marks the layout reads.
    EXPECT_EQ(Norm("<$08000000>a</TF>b</te>"), "<$08000000>a<TF>b<TE><TF>\n<TE>\n");
    // Spans end before the table and at each mark; each cell starts at size 3.
    EXPECT_EQ(Norm("<B>x<$08000000><I>y<TF><FONT SIZE=3>z<FONT SIZE=5>w<TF><TF><TE>"),
              "<B>x</B><$08000000><I>y</I><TF>z<FONT SIZE=5>w<TF><TF><TE>");
}

TEST_F(NormalizeObjects, NestedTablesTakeTheirMarksFirst) {
    Table(1, 2); // 0: outer
    Table(1, 2); // 1: inner
    EXPECT_EQ(Norm("<$08000000>a<$08000001>b<TF>c<TE>d"),
              "<$08000000>a<$08000001>b<TF>c<TE>d<TF>\n<TE>\n");
}

TEST_F(NormalizeObjects, TableAlignmentIsTheCellsStartingAlignment) {
    Table(1, 1, 2);
    EXPECT_EQ(Norm("<$08000000><CENTER>a<TE><CENTER>b"), "<$08000000><BR>a<TE><CENTER          >b");
}

TEST_F(NormalizeObjects, TagsOfMissingOrFreeRecordsAreDropped) {
    for (int i = 0; i < 5; ++i) Table(1, 1);
    TFormFieldRecord& field = Element<TFormFieldRecord>(inputStat, 3); // field 0
    Element<TFormFieldRecord>(inputStat, 0);                           // field 1, deleted
    Element<TFormButtonRecord>(bottoneCGI, 1);                         // button 0
    AllocObjectSlot(bottoneCGI);                                       // button 1, free
    AllocObjectSlot(keyword);
    (void)field;
    const Case rows[] = {
        {"<$08000009>a<TE>", "a<BR>"},
        {"<$14000000>|<$14000001>|<$14000005>", "<$14000000>||"},
        {"<$16000000><$16000001>", "<$16000000>"},
        {"<$04000000><$04000001>", "<$04000000>"},
        {"<$0A000000><$19000000><$1A000000><$FF000000>", ""},
        {"<$05000000>", ""}, // no pictures yet
    };
    Check(rows, std::size(rows));
}

TEST_F(NormalizeObjects, WhatCountsAsContent) {
    AllocObjectSlot(immagine);
    ObjectStore.Image(0).Status = 0;
    Element<TFormButtonRecord>(bottoneCGI, 1);
    // A picture is content: the span around it stays.
    EXPECT_EQ(Norm("<B><$05000000></B>"), "<B><$05000000></B>");
    // A button is not: the empty span around it goes.
    EXPECT_EQ(Norm("<B><$16000000></B>"), Tabs(3) + "<$16000000>");
    // A link is a span of its own: a link holding only a picture stays.
    EXPECT_EQ(Norm("<$00000000><$05000000><%>"), "<$00000000><$05000000><%>");
}

TEST_F(NormalizeObjects, CloningCopiesTablesAndElements) {
    TTableRecord& table = Table(1, 2); // 0
    table.CellColors = std::vector<int32_t>{0x00FF0000, -1};
    table.CellColorsSize = 8;
    table.Name.assign("prezzi");
    auto& field = Element<TFormFieldRecord>(inputStat, 2);
    field.SetBlockText("uno\r\ndue");
    field.Control = std::make_shared<ObjectControl>();
    Element<TFormButtonRecord>(bottoneCGI, 1).Control = std::make_shared<ObjectControl>();
    auto& clip = Element<TMultimediaRecord>(multiMedia, 1);
    clip.SetBlockText("x");
    AllocObjectSlot(immagine);

    std::string source = "<$08000000>a<TF>b<TE><$14000000><$16000000><$18000000><$05000000>";
    std::string out = NormalizeMarkup(source, true, true);
    EXPECT_EQ(source, "<$08000001>a<TF>b<TE><$14000001><$16000001><$18000001><$05000000>");
    EXPECT_EQ(out, source);

    ASSERT_EQ(ObjectStore.Count(tabellaHtml), 2);
    TTableRecord& copy = ObjectStore.Table(1);
    EXPECT_EQ(copy.Status, 2);
    EXPECT_EQ(copy.Name.str(), "prezzi");
    ASSERT_TRUE(copy.CellColors.has_value());
    EXPECT_EQ(*copy.CellColors, *ObjectStore.Table(0).CellColors);
    EXPECT_NE(copy.CellColors->data(), ObjectStore.Table(0).CellColors->data());

    TFormFieldRecord& fieldCopy = ObjectStore.FormField(1);
    EXPECT_EQ(fieldCopy.Subtype, 2);
    ASSERT_TRUE(fieldCopy.Block.has_value());
    EXPECT_EQ(*fieldCopy.Block, std::string("uno\r\ndue\0", 9));
    EXPECT_EQ(fieldCopy.BlockSize, 9);
    EXPECT_FALSE(fieldCopy.Control);
    EXPECT_TRUE(ObjectStore.FormField(0).Control);
    EXPECT_FALSE(ObjectStore.FormButton(1).Control);
    EXPECT_EQ(ObjectStore.Multimedia(1).Subtype, 1);
    EXPECT_EQ(ObjectStore.Count(immagine), 1);
}

TEST_F(NormalizeObjects, CloningAReadOnlyTableMakesANormalOne) {
    Table(1, 1).Status = 1;
    std::string source = "<$08000000>a<TE><$08000000>b<TE>";
    EXPECT_EQ(NormalizeMarkup(source, true, true), "<$08000001>a<TE><$08000002>b<TE>");
    EXPECT_EQ(ObjectStore.Table(0).Status, 1);
    EXPECT_EQ(ObjectStore.Table(1).Status, 2);
    EXPECT_EQ(ObjectStore.Table(2).Status, 2);
}

TEST_F(NormalizeObjects, CloningReusesFreeSlotsAndSkipsFreeRecords) {
    Element<TFormFieldRecord>(inputStat, 5);
    Element<TFormFieldRecord>(inputStat, 5);
    ObjectStore.FormField(0).Subtype = 0; // deleted
    std::string source = "<$14000000><$14000001>";
    EXPECT_EQ(NormalizeMarkup(source, true, true), "<$14000000>");
    EXPECT_EQ(ObjectStore.Count(inputStat), 2);
    EXPECT_EQ(ObjectStore.FormField(0).Subtype, 5);
}

TEST_F(NormalizeObjects, CloningWithoutObjectsCopiesNothing) {
    Table(1, 1);
    std::string source = "<$08000000>a<TE>";
    EXPECT_EQ(NormalizeMarkup(source, false, true), "a<BR>");
    EXPECT_EQ(source, "<$08000000>a<TE>");
    EXPECT_EQ(ObjectStore.Count(tabellaHtml), 1);
}

// The bound at the end of the page buffer: whatever grows, the copy stays within
// it, ends with its NUL and still closes what it opened.
TEST(NormalizeMarkupBound, GrowingSourcesStayInTheBuffer) {
    std::string spans = "<B><I><TT><$00000001><PRE>";
    const std::string closers = "</B></I></TT><%></PRE>";
    struct {
        const char* what;
        std::string source;
        std::string ending;
    } rows[] = {
        {"line breaks", std::string(40000, '\r'), "<BR>"},
        {"centre pairs",
         [] {
             std::string s;
             while (s.size() < 40000) s += "<CENTER></CENTER>";
             return s;
         }(),
         "<CENTER          >"},
        {"text in open spans", spans + std::string(40000, 'x'), "x" + closers},
        {"font changes in open spans",
         [] {
             std::string s = "<B><I><TT>";
             while (s.size() < 60000) s += "a<FONT SIZE=1>b<FONT COLOR=#123456>c<FONT SIZE=2>";
             return s;
         }(),
         "</B></I></TT>"},
        {"a long kept tag", "<B>x<BR " + std::string(40000, 'y') + ">z", "<B>x</B>"},
        {"breaks then a long tag", std::string(8150, '\r') + "<HR" + std::string(100, ' ') + ">",
         "<BR>"},
        {"entity at the edge", spans + std::string(32640 - 26 - 22 - 2, 'x') + "&amp;tail",
         "x" + closers},
    };
    for (const auto& r : rows) {
        Result out = Normalize(r.source);
        EXPECT_LE(out.count, PageBufferSize) << r.what;
        EXPECT_EQ(out.count, out.text.size() + 1) << r.what;
        ASSERT_GE(out.text.size(), r.ending.size()) << r.what;
        EXPECT_EQ(out.text.substr(out.text.size() - r.ending.size()), r.ending) << r.what;
    }
}

TEST(NormalizeMarkupBound, TextFillsTheBufferExactly) {
    Result out = Normalize("<B>" + std::string(40000, 'x'));
    EXPECT_EQ(out.count, PageBufferSize);
    EXPECT_EQ(out.text.substr(out.text.size() - 5), "x</B>");
}

TEST_F(NormalizeObjects, OwedCellMarksKeepTheirRoom) {
    Table(100, 60); // 6,000 cells: 24,000 bytes of marks
    Table(100, 100);
    // The text fits beside the marks owed; their line feeds take what room is left.
    Result out = Normalize("<$08000000>" + std::string(5000, 'x'));
    EXPECT_EQ(out.count, PageBufferSize);
    EXPECT_EQ(out.text.substr(0, 5011), "<$08000000>" + std::string(5000, 'x'));
    EXPECT_EQ(out.text.substr(5011, 10), "<TF>\n<TF>\n");
    EXPECT_EQ(out.text.substr(out.text.size() - 8), "<TF><TE>");
    size_t marks = 0;
    for (size_t p = out.text.find("<T"); p != std::string::npos; p = out.text.find("<T", p + 1))
        ++marks;
    EXPECT_EQ(marks, 6000u);
    // A table whose marks could never fit ends the copy before it.
    EXPECT_EQ(Norm("ab<$08000001>cd<TF>"), "ab");
}

// A mark already in the text takes no room beyond its own: a page that fits
// comes out whole, however many marks its tables have.
TEST_F(NormalizeObjects, APageThatFitsComesOutWholeBesideALargeTable) {
    Table(20, 100);
    std::string page = std::string(24000, 'a') + "<$08000000>";
    for (int cell = 1; cell < 2000; ++cell) page += "<TF>";
    page += "<TE>tail";
    ASSERT_EQ(page.size(), 32015u);
    Result out = Normalize(page);
    EXPECT_EQ(out.count, 32016);
    EXPECT_EQ(out.text, page);
    // Without the marks in the text, those owed are written after it.
    Result owed = Normalize(std::string(24000, 'a') + "<$08000000>tail");
    EXPECT_EQ(owed.text.substr(0, 24015), std::string(24000, 'a') + "<$08000000>tail");
    EXPECT_EQ(owed.text.substr(24015, 5), "<TF>\n");
}

TEST_F(NormalizeObjects, ACloneThatDoesNotFitIsNotMade) {
    Table(100, 100);
    std::string source = "a<$08000000>b";
    EXPECT_EQ(NormalizeMarkup(source, true, true), "a");
    EXPECT_EQ(ObjectStore.Count(tabellaHtml), 1);
}

TEST_F(NormalizeObjects, AFailedCloneLeavesAClosedTextAndReachesTheCaller) {
    Table(1, 1);
    SetAllocationFailureHook([](StoreAllocation what) { return what == StoreAllocation::Record; });
    std::string source = "<B>x<$08000000>a<TE>";
    auto dest = std::make_unique<char[]>(PageBufferSize);
    EXPECT_THROW(NormalizeMarkup(source.data(), dest.get(), true, true), ECreazioneTab);
    SetAllocationFailureHook(nullptr);
    EXPECT_STREQ(dest.get(), "<B>x</B>");
    EXPECT_EQ(source, "<B>x<$08000000>a<TE>");
    EXPECT_EQ(ObjectStore.Count(tabellaHtml), 1);
}
