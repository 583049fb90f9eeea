// The tag searches the editing commands share, and the caret put back on a visible place.
#include "EditingFixture.h"

#include "document/TagSearch.h"
#include "document/TextPositions.h"

namespace tavo::test {
namespace {

// Lays out short marked-up texts and checks the positions the tag searches report and the place
// where a misplaced caret settles. A search answers with a bool and writes what it found to its
// reference arguments, so those are examined only after a true result. Expected positions are
// looked up in the laid-out text rather than counted in the markup, because layout adds characters
// such as the line feed after <BR>.
class TagSearchTest : public EditingFixture {};

TEST_F(TagSearchTest, ALinkEnclosesTheTextBetweenItsTagAndItsEndMark) {
    Lay("ab " + Tag(testoHtml, 0) + "cd" + Tag(immagine, 0) + "e<%> f " + Tag(programma, 0) +
        "g<%>");
    // The picture tag between cd and e neither opens nor closes a link, so e still counts as
    // inside. A position on the end mark itself is already outside.
    struct Case {
        const char* at;
        bool inside;
    } cases[] = {{"ab", false},    {"cd", true},  {"e<%>", true},
                 {"<%> f", false}, {" f", false}, {"g", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        int start = -1;
        int end = -1;
        EXPECT_EQ(FindLinkAround(editor, At(c.at), start, end), c.inside);
        if (!c.inside) continue;
        EXPECT_EQ(editor.Text[start], '<');
        EXPECT_TRUE(IsLinkKind(ObjectTagKind(editor.Text + start)));
        // The end position is one past the mark, so the mark is the three characters before it.
        EXPECT_EQ(std::string(editor.Text + end - 3, 3), "<%>");
    }
    // An end mark near the start of the text: the walk back stops at the text's start.
    Lay("a<%>b");
    int start = 0;
    int end = 0;
    EXPECT_FALSE(FindLinkAround(editor, 1, start, end));
}

TEST_F(TagSearchTest, StylePairsLinkTagsAndTableMarksAreFoundInTheirRange) {
    Lay("<B>ab</B> c <I>d</I>");
    int opener = 0;
    int closerEnd = 0;
    EXPECT_TRUE(FindTagPair(editor, At("b"), 8, opener, closerEnd));
    EXPECT_EQ(opener, At("<B>"));
    EXPECT_EQ(closerEnd, At(" c"));
    EXPECT_FALSE(FindTagPair(editor, At("c"), 8, opener, closerEnd));
    EXPECT_FALSE(FindTagPair(editor, At("c"), 9, opener, closerEnd)) << "the pair lies after";

    Lay("x" + Tag(immagine, 1) + "y" + Tag(internetLink, 2) + "z<%><TF>");
    int at = -1;
    EXPECT_TRUE(FindLinkTagIn(editor, 1, TextLength(editor), at));
    // The picture tag comes first in the range but is no link, so the search passes over it.
    EXPECT_EQ(at, At("<$01"));
    EXPECT_FALSE(FindLinkTagIn(editor, 1, At("<$01"), at));
    EXPECT_TRUE(FindTableTagIn(editor, 1, TextLength(editor), at));
    EXPECT_EQ(at, At("<TF>"));
}

TEST_F(TagSearchTest, NormalizingPutsTheCaretOutOfTagsAndLineFeedsOntoText) {
    Lay("ab<BR>cd<B>ef");
    Caret(At("R>"));
    NormalizeCaret(editor);
    EXPECT_EQ(editor.CaretState.CaretChar, At("<BR>")) << "inside a tag: to its start";
    Caret(At("\ncd"));
    NormalizeCaret(editor);
    EXPECT_EQ(editor.CaretState.CaretChar, At("cd"));
    EXPECT_EQ(editor.CaretState.CaretLine, 1);
    Caret(At("<B>"));
    NormalizeCaret(editor);
    EXPECT_EQ(editor.CaretState.CaretChar, At("ef")) << "a tag without width is passed";
    // Far past the text: the caret is pulled back and the anchor goes with it, leaving nothing
    // selected.
    Caret(500);
    NormalizeCaret(editor);
    EXPECT_EQ(editor.CaretState.CaretChar, TextLength(editor) - 1);
    EXPECT_EQ(editor.CaretState.AnchorChar, editor.CaretState.CaretChar);
}

} // namespace
} // namespace tavo::test
