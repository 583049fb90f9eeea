// The tool bar's readings of an editor: the format at the caret, the caret read-out and
// the description of pages and form elements.
#include "EditingFixture.h"

#include "document/ToolbarState.h"

namespace tavo::test {
namespace {

class ToolbarStateTest : public EditingFixture {};

TEST_F(ToolbarStateTest, FormatAtTheCaretFollowsTheTagsBeforeIt) {
    const int32_t table = AddTable(1, 2);
    const std::string tableTag = Tag(tabellaHtml, table);
    struct Case {
        std::string markup;
        const char* caretAt; // the caret on the first character of this text
        uint8_t style, face, size;
        uint32_t color;
        uint8_t alignment;
    } cases[] = {
        {"ab<B>cd", "d", StyleBold, 0, 2, 0, 0},
        {"<B>x</B>y", "y", 0, 0, 2, 0, 0},
        {"<I><B>x</I>y", "y", StyleBold, 0, 2, 0, 0},
        {"<TT>x</TT>y", "x", 0, FaceTT, 2, 0, 0},
        {"<TT>x</TT>y", "y", 0, 0, 2, 0, 0},
        {"<B><FONT SIZE=5>x", "x", StyleBold, 0, 4, 0, 0},
        // Sizes and colours the layout does not take change nothing here either.
        {"<FONT SIZE=5><FONT SIZE=9>x", "x", 0, 0, 4, 0, 0},
        {"<FONT SIZE=0>x", "x", 0, 0, 2, 0, 0},
        {"<FONT COLOR=#FF0000>x", "x", 0, 0, 2, 0x0000FF, 0},
        {"<FONT COLOR=#00FF00><FONT COLOR=#FFZZ00>x", "x", 0, 0, 2, 0x00FF00, 0},
        // Link text in the link colour, the text after it in the text colour.
        {"<$00000000>ab<%>c", "b", 0, 0, 2, 0xFF0000, 0},
        {"<$00000000>ab<%>c", "c", 0, 0, 2, 0, 0},
        {"<$07000000>p<%>", "p", 0, 0, 2, 0xFF0000, 0},
        // A picture changes nothing; the style goes on over it.
        {"<B><$05000000>x", "x", StyleBold, 0, 2, 0, 0},
        // Line starts: alignment, preformatted text and lists come from the line's record.
        {"a<CENTER          >x", "x", 0, 0, 2, 0, AlignCentre},
        {"a<DIV ALIGN=RIGHT >x", "x", 0, 0, 2, 0, AlignRight},
        {"a<PRE>x", "x", 0, FacePre, 2, 0, 0},
        {"<B>a<UL><LI>x", "x", StyleBold, 0, 2, 0, 0},
        // In a table cell the format starts afresh.
        {"<B><FONT SIZE=5>a" + tableTag + "<TF>y<TE>", "y", 0, 0, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup + " at " + c.caretAt);
        Lay(c.markup);
        Caret(At(c.caretAt, 1));
        const FormatState s = ReadFormatAtCaret(editor);
        EXPECT_EQ(s.Style, c.style);
        EXPECT_EQ(s.Face, c.face);
        EXPECT_EQ(s.Size, c.size);
        EXPECT_EQ(s.Color, c.color);
        EXPECT_EQ(s.Alignment, c.alignment);
    }
}

TEST_F(ToolbarStateTest, TheCaretReadOutNamesATagOrTheCharacterAndItsCode) {
    Lay("A<BR>b");
    Caret(At("A"));
    StepCaret(editor, editor.CaretState.CaretChar, editor.CaretState.CaretLine);
    EXPECT_EQ(CaretReadout(editor), "1:0(A 65)[9]");
    Caret(At("<BR>"));
    StepCaret(editor, editor.CaretState.CaretChar, editor.CaretState.CaretLine);
    EXPECT_EQ(CaretReadout(editor), "2:0(<Fine Riga>)[9]");
    Lay("\xE8");
    EXPECT_EQ(CaretReadout(editor), "1:0(\xE8 232)[3]");
}

TEST_F(ToolbarStateTest, PagesAndFormElementsAreDescribedOthersNot) {
    const int32_t text = AddPage("Benvenuti", 0);
    const int32_t popup = AddPage("Nota", 1);
    const int32_t base = AddPage("Cornice", 2);
    EXPECT_EQ(DescribeObjectText(MakeObjectRef(testoHtml, text)), "[Testo]\r\nBenvenuti (0)");
    EXPECT_EQ(DescribeObjectText(MakeObjectRef(testoHtml, popup)), "[Popup]\r\nNota (1)");
    EXPECT_EQ(DescribeObjectText(MakeObjectRef(testoHtml, base)),
              "[Pagina base di multitesto]\r\nCornice (2)");

    const int32_t radio = AllocObjectSlot(inputStat);
    ObjectStore.FormField(radio).Subtype = 6;
    ObjectStore.FormField(radio).Name.assign("scelta");
    ObjectStore.FormField(radio).SetValue("Si");
    EXPECT_EQ(DescribeObjectText(MakeObjectRef(inputStat, radio)), "Bottone Radio\r\nscelta\r\nSi");
    const int32_t list = AllocObjectSlot(inputDin);
    ObjectStore.DynamicField(list).Subtype = 11;
    ObjectStore.DynamicField(list).Name.assign("voci");
    EXPECT_EQ(DescribeObjectText(MakeObjectRef(inputDin, list)), "DIN Lista links\r\nvoci");
    const int32_t odd = AllocObjectSlot(bottoneCGI);
    ObjectStore.FormButton(odd).Subtype = 9; // no such button: no type name
    ObjectStore.FormButton(odd).Name.assign("b");
    EXPECT_EQ(DescribeObjectText(MakeObjectRef(bottoneCGI, odd)), "\r\nb");

    const int32_t file = AllocObjectSlot(genLink);
    ObjectStore.GenLink(file).Status = 0;
    ObjectStore.GenLink(file).FileName.assign("suono.wav");
    const int32_t clip = AllocObjectSlot(multiMedia);
    ObjectStore.Multimedia(clip).Subtype = 1;
    ObjectStore.Multimedia(clip).MediaFile = file;
    EXPECT_EQ(DescribeObjectText(MakeObjectRef(multiMedia, clip)), "Suono (Wav)\r\nsuono.wav");

    EXPECT_EQ(DescribeObjectText(MakeObjectRef(tabellaHtml, AddTable(1, 1))), std::nullopt);
    EXPECT_EQ(DescribeObjectText(MakeObjectRef(testoHtml, 99)), std::nullopt);
}

} // namespace
} // namespace tavo::test
