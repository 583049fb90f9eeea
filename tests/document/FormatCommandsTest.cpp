// The insert and format commands on page text: tags around the selection, tags of the kind
// inside it overwritten in place, links, tables, imported text and the kept selection.
#include "EditingFixture.h"
#include "TempDir.h"

#include "document/FormatCommands.h"
#include "document/TextInsertion.h"

#include <fstream>

namespace tavo::test {
namespace {

class FormatCommandsTest : public EditingFixture {
protected:
    // Runs `command` with `buttons`; the text it left laid out.
    std::string Apply(int command, FormatCommandButtons buttons = {}) {
        // Each command starts with an empty string here, so nothing is carried from one call to
        // the next.
        std::string kept;
        ApplyFormat(editor, command, buttons, kept);
        return Text();
    }
    // The first text a command gave the layout: its tags in place, TABs not yet passed.
    std::string Written() const { return seams.laidOut.empty() ? "" : seams.laidOut.front(); }
    // Reads CaretChar as the start of the selection and AnchorChar as the position just past its
    // end. The caret must therefore not lie behind the anchor.
    std::string Selected() const {
        const TCaretRecord& c = editor.CaretState;
        return editor.HasSelection
                   ? std::string(editor.Text + c.CaretChar, editor.Text + c.AnchorChar)
                   : std::string();
    }
};

// Builds a button state with a single button pressed. The member pointer lets the rows name the
// button, and the other fields keep their defaults.
FormatCommandButtons Down(bool FormatCommandButtons::*button) {
    FormatCommandButtons b;
    b.*button = true;
    return b;
}

// The button's state decides whether the style is put on or taken off. An old tag inside the
// selection is overwritten by as many TABs as it has characters, three for <B> and four for </B>,
// so the text behind it doesn't move. Without a selection a "." is put in for the style to hold.
TEST_F(FormatCommandsTest, StylesGoAroundTheSelectionAndReplaceTheirTagsInsideByTabs) {
    struct Case {
        const char* what;
        std::string markup;
        const char* from; // selection from the first character of this text ...
        const char* to;   // ... up to this one's; nullptr: no selection, caret at `from`
        int command;
        FormatCommandButtons buttons;
        std::string written;
    } cases[] = {
        {"bold placeholder outside bold", "ab", "b", nullptr, FormatBold,
         Down(&FormatCommandButtons::bold), "\na<B>.</B>b"},
        {"bold released inside bold",
         "<B>ab</B>",
         "b",
         nullptr,
         FormatBold,
         {},
         "\n<B>a</B>.<B>b</B>"},
        {"bold over bold tags", "x<B>y</B>z!", "x", "!", FormatBold,
         Down(&FormatCommandButtons::bold), "\n<B>x\t\t\ty\t\t\t\tz</B>!"},
        {"bold ending inside bold", "x<B>yz</B>", "x", "z", FormatBold,
         Down(&FormatCommandButtons::bold), "\n<B>x\t\t\tyz</B>"},
        {"italic removed", "<I>abc</I>", "b", "c", FormatItalic, {}, "\n<I>a</I>b<I>c</I>"},
        {"teletype", "abc", "b", "c", FormatTeletype, Down(&FormatCommandButtons::teletype),
         "\na<TT>b</TT>c"},
        {"bold stops at a table", "ab" + Tag(tabellaHtml, 0) + "<TF>c<TE>", "a", "c", FormatBold,
         Down(&FormatCommandButtons::bold), "\n<B>ab</B>" + Tag(tabellaHtml, 0) + "\n<TF>\nc<TE>"},
    };
    // The last row's markup refers to table 0, so the table has to exist before that text is laid
    // out.
    AddTable(1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lay(c.markup);
        if (c.to) Select(At(c.from, 1), At(c.to, 1));
        else Caret(At(c.from, 1));
        Apply(c.command, c.buttons);
        // Compares the text as first handed to the layout, because the TABs that replaced the old
        // tags can still be seen there.
        EXPECT_EQ(Written(), c.written);
    }
}

TEST_F(FormatCommandsTest, TheSelectionIsFoundAgainAfterTheCommand) {
    Lay("uno <I>due</I> tre");
    // The end is the blank before "tre", so the selection takes in the </I> as well. Afterwards it
    // starts behind the new <B> and ends behind the new </B>, still around the same word.
    Select(At("due"), At(" tre"));
    Apply(FormatBold, Down(&FormatCommandButtons::bold));
    EXPECT_EQ(Text(), "\nuno <I><B>due</I></B> tre");
    EXPECT_EQ(Selected(), "due</I></B>");
    // A second command acts on the same words.
    Apply(FormatSize1 + 4, {});
    EXPECT_NE(Text().find("<FONT SIZE=5>due"), std::string::npos) << Text();
}

// The alignment tags are padded to one length, so one can be written over another without moving
// the text. The paragraph after the caret's must keep its look: its <BR> turns into a tag with the
// alignment it had before, RIGHT in the first row and LEFT in the second. If the alignment is
// already right, nothing changes.
TEST_F(FormatCommandsTest, AlignmentRewritesTheParagraphsTagInPlaceOrPutsOneInItsBreaksPlace) {
    struct Case {
        const char* what;
        const char* markup;
        const char* caretAt;
        int command;
        const char* laid;
    } cases[] = {
        {"in place", "a<DIV ALIGN=RIGHT >b<BR>c", "b", FormatAlignCentre,
         "\na<CENTER          >\nb<DIV ALIGN=RIGHT >\nc"},
        {"after a break", "a<BR>b<BR>c", "b", FormatAlignRight,
         "\na<DIV ALIGN=RIGHT >\nb<DIV ALIGN=LEFT  >\nc"},
        {"first paragraph", "ab<BR>c", "b", FormatAlignCentre,
         "\n<CENTER          >\nab<DIV ALIGN=LEFT  >\nc"},
        {"already so", "a<CENTER          >b<BR>c", "b", FormatAlignCentre,
         "\na<CENTER          >\nb<BR>\nc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lay(c.markup);
        Caret(At(c.caretAt, 1));
        EXPECT_EQ(Apply(c.command), c.laid);
    }
}

TEST_F(FormatCommandsTest, PreformattedTextTakesWholeParagraphs) {
    Lay("a<BR>b<BR>c");
    Caret(At("b"));
    // The tags take the places of the two breaks around "b", so no <BR> is left beside them.
    EXPECT_EQ(Apply(FormatPre, Down(&FormatCommandButtons::pre)), "\na<PRE>\nb</PRE>\nc");
    // Released inside: the paragraph leaves the block, its neighbours stay in it.
    Lay("<PRE>a<BR>b<BR>c</PRE>");
    Caret(At("b"));
    // The break before "b" turns into </PRE> and the one after it into <PRE>, which splits the
    // block in two while its outer tags stay where they were.
    EXPECT_EQ(Apply(FormatPre), "\n<PRE>\na</PRE>\nb<PRE>\nc</PRE>");
}

// There is no closing tag for a size or colour. The command writes a second FONT tag with the
// value in force where the selection ends, such as 2 when a removed SIZE=2 would have applied
// there. With none in force it writes size 3 or black, and the size 9 that the layout ignores
// counts as none.
TEST_F(FormatCommandsTest, SizesAndColoursRestoreTheFormatInForceAfterTheSelection) {
    struct Case {
        const char* what;
        const char* markup;
        const char* from;
        const char* to;
        // For sizes the command number is the size itself, so 5 writes SIZE=5.
        int command;
        // Red is in the lowest byte, the reverse of the markup's order: 0x0000FF is written as
        // #FF0000.
        ColorRef colour;
        const char* laid;
    } cases[] = {
        {"size", "abcd", "b", "d", 5, 0, "\na<FONT SIZE=5>bc<FONT SIZE=3>d"},
        {"size inside removed", "ab<FONT SIZE=2>cd", "b", "d", 6, 0,
         "\na<FONT SIZE=6>bc<FONT SIZE=2>d"},
        {"size in force from the line", "<FONT SIZE=4>abcd", "b", "d", 1, 0,
         "\n<FONT SIZE=4>a<FONT SIZE=1>bc<FONT SIZE=4>d"},
        {"size the layout ignores", "<FONT SIZE=9>abcd", "b", "d", 2, 0,
         "\n<FONT SIZE=9>a<FONT SIZE=2>bc<FONT SIZE=3>d"},
        {"size placeholder", "ab", "b", nullptr, 4, 0, "\na<FONT SIZE=4>.<FONT SIZE=3>b"},
        {"colour", "abcd", "b", "d", FormatColour, 0x0000FF,
         "\na<FONT COLOR=#FF0000>bc<FONT COLOR=#000000>d"},
        {"colour in force", "<FONT COLOR=#00FF00>abcd", "b", "d", FormatColour, 0xFF0000,
         "\n<FONT COLOR=#00FF00>a<FONT COLOR=#0000FF>bc<FONT COLOR=#00FF00>d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lay(c.markup);
        if (c.to) Select(At(c.from, 1), At(c.to, 1));
        else Caret(At(c.from, 1));
        FormatCommandButtons b;
        b.colour = c.colour;
        EXPECT_EQ(Apply(c.command, b), c.laid);
    }
}

TEST_F(FormatCommandsTest, ListsAndRulesGoInAtTheCaretOutsideLinks) {
    Lay("ab");
    Caret(At("b"));
    EXPECT_EQ(Apply(FormatRule), "\na<HR>\nb");
    EXPECT_EQ(editor.CaretState.CaretChar, At("b")) << "the caret after the rule";
    Lay("x " + Tag(testoHtml, 0) + "link<%>");
    Caret(At("nk"));
    // The caret stood inside the link's text, yet the list tag goes in before the link's opening
    // tag, so the link isn't broken up.
    EXPECT_EQ(Apply(FormatListStart), "\nx <UL>\n" + Tag(testoHtml, 0) + "link<%>");
}

TEST_F(FormatCommandsTest, CommandsAreRefusedWithoutRoomAndLeaveTheTextAsItWas) {
    editor.ScrollBoxClientWidth = 2040; // 200 characters a line: a full page has room
    Lay(std::string(32262, 'x') + "<B>y</B>!");
    // The 32,271 characters of markup take 162 lines, and each line adds its newline, which makes
    // 32,433. The bold pair needs seven more. A change to the line width or the wrapping would
    // upset this sum, so the test stops here if it no longer holds.
    ASSERT_EQ(editor.Lines->TextLength, 32433) << "seven characters short of the limit";
    // Position 0 holds the newline that opens the first line, so the text starts at 1.
    Select(1, At("!"));
    const std::string before = Text();
    Apply(FormatBold, Down(&FormatCommandButtons::bold));
    // By the time the lack of room is found, the old <B> and </B> have already been overwritten
    // with TABs, so refusing the command means restoring them too. Comparing inside EXPECT_TRUE
    // keeps a failure from printing both long texts.
    EXPECT_TRUE(Text() == before) << "the bold tags overwritten by the scan are given back";
    EXPECT_EQ(sink.lastText(), PageSizeMessage);
}

TEST_F(FormatCommandsTest, LinksAreMadeOverTheSelectionAndRemovedWhenItTouchesOne) {
    AddPage();
    Lay("uno due tre");
    EXPECT_FALSE(MakeLink(editor, internetLink)) << "no selection";
    EXPECT_EQ(sink.lastText(), SelectTextFirstMessage);
    Select(At("due"), At(" tre"));
    // The new link has no target yet and carries NoObjectIndex in its tag. The selection is given
    // up once the link is made.
    EXPECT_TRUE(MakeLink(editor, internetLink));
    EXPECT_EQ(Text(), "\nuno " + Tag(internetLink, NoObjectIndex) + "due<%> tre");
    EXPECT_FALSE(editor.HasSelection);

    // A selection that touches the link takes it away and makes none.
    Select(At("uno"), At("ue"));
    // False means that no link was made, although the text did change. A caller can't take it as a
    // sign that nothing happened.
    EXPECT_FALSE(MakeLink(editor, testoHtml));
    EXPECT_EQ(Text(), "\nuno due tre");

    Lay("a " + Tag(testoHtml, 0) + "bc<%> d");
    // Called directly, RemoveLink works on the range it is given and needs no selection.
    RemoveLink(editor, At("<$"), At(" d"));
    EXPECT_EQ(Text(), "\na bc d");
}

TEST_F(FormatCommandsTest, ATableGoesInWithItsCellMarksOrNotAtAll) {
    const int32_t table = AddTable(3, 2);
    Lay("ab");
    Caret(At("b"));
    // Three times two cells need five <TF> between them and a <TE> after the last.
    InsertTableAtCaret(editor, MakeObjectRef(tabellaHtml, table), 3, 2);
    const std::string written = Written();
    EXPECT_EQ(written, "\na" + Tag(tabellaHtml, table) + "<TF>\n<TF>\n<TF>\n<TF>\n<TF>\n<TE>\nb");
    // The table's tag takes 11 characters. The six marks take five each with the newline that
    // follows them, which makes 30.
    EXPECT_EQ(written.size(), std::string("\nab").size() + 11 + 30);

    editor.ScrollBoxClientWidth = 2040;
    Lay(std::string(32238, 'x'));
    // The 32,238 characters fill 162 lines, and the newline of each brings the length to 32,400.
    ASSERT_EQ(editor.Lines->TextLength, 32400);
    const std::string before = Text();
    InsertTableAtCaret(editor, MakeObjectRef(tabellaHtml, table), 2, 2);
    EXPECT_EQ(sink.lastText(), PageSizeMessage);
    // The table's tag and its cell marks go in together or not at all, so a refusal leaves no
    // half-written table behind.
    EXPECT_TRUE(Text() == before);
}

TEST_F(FormatCommandsTest, ImportedTextBecomesOnePreformattedBlock) {
    TempDir dir;
    // Binary mode keeps the "\r\n" as written on each platform. The stream is a temporary that
    // closes at the end of its statement, so the file is complete before its path is returned.
    auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    };
    Lay("ab");
    Caret(At("b"));
    // One file covers the conversions: the TAB becomes blanks, the line end a <BR>, the angle
    // brackets entities. The control character is dropped and the byte 0xE8 is kept.
    ASSERT_TRUE(ImportTextFile(editor, write("a.txt", "x\ty\r\n<z>\x01\xE8")));
    EXPECT_EQ(Written(), "\na<PRE>x        y<BR>\n&lt;z&gt;\xE8</PRE>\nb");

    Lay("ab");
    const std::string before = Text();
    // Emptied so that the message checked next can't be one shown earlier.
    sink.shown.clear();
    EXPECT_FALSE(ImportTextFile(editor, (dir / "missing.txt").string()));
    EXPECT_EQ(sink.lastText(), FileReadErrorMessage);
    // 40,000 bytes: the first 32,640 are read, and their markup does not fit the page.
    EXPECT_TRUE(ImportTextFile(editor, write("big.txt", std::string(40000, 'q'))));
    EXPECT_EQ(sink.lastText(), PageSizeMessage);
    EXPECT_TRUE(Text() == before);
    // The editor's own clipboard text inserts nothing as plain text.
    TextToMarkup(editor, "\f\fCTRL-C", false);
    EXPECT_EQ(Text(), before);
    // Inside preformatted text no second block is opened.
    Lay("<PRE>ab</PRE>");
    Caret(At("b"));
    // The last argument asks for a preformatted block, which the caret's surroundings already
    // provide. The newline still becomes a <BR>.
    TextToMarkup(editor, "c\n", true);
    EXPECT_EQ(Written(), "\n<PRE>\nac<BR>\nb</PRE>");
}

} // namespace
} // namespace tavo::test
