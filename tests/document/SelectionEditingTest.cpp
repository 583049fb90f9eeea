// Deleting the selection tag by tag, and the word a double click selects.
#include "EditingFixture.h"

#include "document/SelectionEditing.h"
#include "document/TextInsertion.h"

#include <algorithm>

namespace tavo::test {
namespace {

class SelectionEditingTest : public EditingFixture {
protected:
    // The text the deletion gave the layout first: TABs in place of what went.
    std::string Written() const { return seams.laidOut.empty() ? Text() : seams.laidOut.front(); }
    std::string Selected() const {
        const TCaretRecord& c = editor.CaretState;
        if (!editor.HasSelection) return {};
        const int a = std::min(c.CaretChar, c.AnchorChar);
        const int b = std::max(c.CaretChar, c.AnchorChar);
        return std::string(editor.Text + a, editor.Text + b);
    }
};

std::string Tabs(int n) { return std::string(static_cast<size_t>(n), '\t'); }

TEST_F(SelectionEditingTest, CharactersBecomeTabsAndEachTagGoesOrStaysByItsKind) {
    AddPage("target");
    const std::string link = Tag(testoHtml, 0);
    const std::string picture = Tag(immagine, static_cast<uint32_t>(AddPicture(10, 10)));
    struct Case {
        const char* what;
        std::string markup;
        const char* from; // the selection from this text's first character ...
        const char* to;   // ... up to this one's
        std::string written;
    } cases[] = {
        {"plain characters", "abc def", "c d", "ef", "\nab" + Tabs(3) + "ef"},
        {"style tags stay", "a<B>bc</B>d", "a", "c", "\n\t<B>\tc</B>d"},
        {"across a link's start", "x" + link + "yz<%>w", "x", "z", "\n\t" + link + "\tz<%>w"},
        {"across a link's end", "x" + link + "yz<%>w", "z", "w", "\nx" + link + "y\t<%>w"},
        {"a break and its line feed", "ab<BR>\ncd", "b", "d", "\na" + Tabs(7) + "d"},
        {"a picture goes, its record stays", "a" + picture + "b", "a", "b", "\n" + Tabs(12) + "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lay(c.markup);
        Select(At(c.from, 1), At(c.to, 1));
        DeleteSelection(editor, DeletionKind::Delete);
        EXPECT_EQ(Written(), c.written);
    }
    EXPECT_EQ(ObjectStore.Image(0).Status, 1);
    EXPECT_TRUE(sink.shown.empty());

    // Rules, lists and their line feeds: nothing is left of them.
    Lay("a<HR>b<UL><LI>c</UL>\nd");
    Select(At("a", 1), At("d", 1));
    DeleteSelection(editor, DeletionKind::Delete);
    EXPECT_EQ(Written(), "\n" + Tabs(static_cast<int>(Written().size()) - 2) + "d");
}

TEST_F(SelectionEditingTest, ATableGoesWholeAfterAskingAndNotWhenItHoldsTables) {
    const int32_t outer = AddTable(1, 1);
    const int32_t inner = AddTable(1, 1);
    const std::string table = Tag(tabellaHtml, static_cast<uint32_t>(outer));
    const std::string cells = "\n<TE>\n";
    const std::string markup = "ab" + table + cells + "c<TE>\nz";

    // No: the table stays, the rest goes.
    Lay("ab" + table + "\nc<TE>\nz");
    sink.answer(IDNO);
    Select(At("b"), At("c"));
    DeleteSelection(editor, DeletionKind::Delete);
    EXPECT_EQ(Written(), "\na\t" + table + "\tc<TE>\nz");
    EXPECT_EQ(sink.lastText(), DeleteTableQuestion);
    EXPECT_EQ(ObjectStore.Table(outer).Status, 2);

    // Yes, with the selection ending inside the table: tag and cells go, the record is freed.
    Lay("ab" + table + "\nc<TE>\nz");
    sink.answer(IDYES);
    Select(At("b"), At("c"));
    DeleteSelection(editor, DeletionKind::Delete);
    EXPECT_EQ(Written(), "\na\t<FONT SIZE=3>" + Tabs(4) + "\nz");
    EXPECT_EQ(ObjectStore.Table(outer).Status, FreeMarkOfKind(tabellaHtml));

    // A table holding another one is refused with its message.
    const int32_t again = AddTable(1, 1);
    const std::string nested = "a" + Tag(tabellaHtml, static_cast<uint32_t>(again)) + "\n" +
                               Tag(tabellaHtml, static_cast<uint32_t>(inner)) + "\nx<TE>\n<TE>\nz";
    Lay(nested);
    sink.answer(IDYES);
    Select(At("a"), At("z"));
    DeleteSelection(editor, DeletionKind::Delete);
    EXPECT_TRUE(std::any_of(sink.shown.begin(), sink.shown.end(),
                            [](const ShownBox& b) { return b.text == NestedTablesMessage; }));
    EXPECT_EQ(ObjectStore.Table(again).Status, 2);
    EXPECT_NE(Written().find(Tag(tabellaHtml, static_cast<uint32_t>(again))), std::string::npos);
}

TEST_F(SelectionEditingTest, ACutKeepsTheRecordsItsPasteWillCopy) {
    const int32_t table = AddTable(1, 1);
    const int32_t field = AllocObjectSlot(inputStat);
    ObjectStore.FormField(field).Subtype = 1;
    const std::string markup = "a" + Tag(tabellaHtml, static_cast<uint32_t>(table)) + "\nc<TE>\nb" +
                               Tag(inputStat, static_cast<uint32_t>(field)) + "z";
    for (const DeletionKind kind : {DeletionKind::Cut, DeletionKind::Delete}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Lay(markup);
        sink.answer(IDYES);
        Select(At("a"), At("z"));
        DeleteSelection(editor, kind);
        const bool kept = kind == DeletionKind::Cut;
        EXPECT_EQ(ObjectStore.Table(table).Status == 2, kept);
        EXPECT_EQ(ObjectStore.FormField(field).Subtype == 1, kept);
    }
}

TEST_F(SelectionEditingTest, TheParagraphAfterTheRangeKeepsTheAlignmentOfItsDeletedTag) {
    // From a left paragraph into a centred one: the centred paragraph's remainder joins the
    // left one, and the paragraph after it stays centred.
    Lay("xy<BR>\n<CENTER          >ab<BR>\ncd</CENTER>");
    Select(At("y"), At("b"));
    DeleteSelection(editor, DeletionKind::Delete);
    const std::string w = Written();
    EXPECT_EQ(w.substr(w.find('b')), "b<CENTER          >\ncd</CENTER>");
    EXPECT_EQ(w.find_first_not_of('\t', 2), w.find('b'));
    const int cd = At("cd");
    EXPECT_EQ(editor.Lines->Lines[LineOfChar(editor, cd)].Alignment, AlignCentre);
    EXPECT_EQ(editor.Lines->Lines[LineOfChar(editor, At("b<C"))].Alignment, AlignLeft);

    // Before a list the alignment tag is put in front of it.
    Lay("xy<BR>\n<DIV ALIGN=RIGHT >ab<UL><LI>cd</UL>\n");
    Select(At("y"), At("b"));
    DeleteSelection(editor, DeletionKind::Delete);
    EXPECT_NE(Written().find("b<DIV ALIGN=RIGHT ><UL>"), std::string::npos) << Written();
}

TEST_F(SelectionEditingTest, AnAlignmentRepairWithoutRoomLeavesTheDeletionAndSaysWhy) {
    std::string filler;
    while (filler.size() < static_cast<size_t>(LayoutTextLimit - 400)) filler += "wwwwwwww<BR>\n";
    Lay("xy<BR>\n<CENTER          >ab<BR>\n" + filler);
    // The page now has fewer than 14 characters to spare.
    const int room = LayoutTextLimit - 8 - static_cast<int>(Text().size());
    ASSERT_GT(room, 0);
    std::string more(static_cast<size_t>(room), 'v');
    ASSERT_TRUE(InsertText(editor, more.data(), At("ab"), static_cast<int>(more.size())));
    Relayout(editor);
    Select(At("y"), At("b<BR"));
    DeleteSelection(editor, DeletionKind::Delete);
    EXPECT_EQ(sink.lastText(), PageSizeMessage);
    EXPECT_EQ(Text().substr(0, 2), "\nx");
    EXPECT_NE(Text().find("b<BR>"), std::string::npos);
}

TEST_F(SelectionEditingTest, ADoubleClickSelectsTheWordBetweenBlanksAndLineFeeds) {
    struct Case {
        const char* what;
        std::string markup;
        const char* at;
        std::string selected;
    } cases[] = {
        {"a word between blanks", "uno due tre", "ue", "due"},
        {"the first word of a line", "uno due", "no", "uno"},
        {"the last word", "uno due", "ue", "due"},
        {"tags belong to the word", "uno a<B>b</B>c, tre", "</B>", "a<B>b</B>c,"},
        {"a blank selects nothing", "uno  due", " ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lay(c.markup);
        Caret(At(c.at, 1));
        SelectWordAtCaret(editor);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_TRUE(editor.IgnoreMouseDown);
        editor.IgnoreMouseDown = false;
    }
}

} // namespace
} // namespace tavo::test
