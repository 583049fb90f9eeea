// The editor's clipboard text byte for byte, and copy and paste through it.
#include "tests/document/EditingFixture.h"

#include "app/logic/ClipboardText.h"
#include "document/FormatCommands.h"
#include "document/TextInsertion.h"

namespace tavo::test {
namespace {

// The header as the format has it, written out by hand.
const std::string HandHeader = std::string("\x0C\x0C") + "CTRL-C per il \"Copia\" solo testo!!!" +
                               "\r\n" + std::string(35, '-') + "\r\n" +
                               "CODE START:" + "\x01\x02\x03";
// MD5("abc") = 90 01 50 98 3c d2 4f b0 d6 96 3f 7d 28 e1 7f 72, low half first.
const std::string AbcLetters = "AJBAAFIJMDCNPEALGNGJPDNHICBOPHCH";

struct FakeClipboard : ClipboardPort {
    bool bitmap = false;
    std::string text;
    int writes = 0;
    bool HasBitmap() override { return bitmap; }
    std::string ReadText() override { return text; }
    void WriteText(const std::string& t) override {
        text = t;
        ++writes;
    }
    void Clear() override { text.clear(); }
};

TEST(ClipboardTextFormat, HeaderSignatureAndMarkupByteForByte) {
    ASSERT_EQ(HandHeader.size(), 90u);
    EXPECT_EQ(ClipboardHeader(), HandHeader);
    EXPECT_EQ(ClipboardSignature("abc"), AbcLetters);
    EXPECT_EQ(MakeClipboardText("abc"), HandHeader + AbcLetters + "abc");
    // Only the first 4,096 bytes are signed.
    const std::string longer(5000, 'x');
    EXPECT_EQ(ClipboardSignature(longer), ClipboardSignature(longer.substr(0, 4096)));
}

TEST(ClipboardTextFormat, OnlyAnUnchangedSignedTextIsTheEditors) {
    std::string markup;
    EXPECT_EQ(ReadClipboardText(HandHeader + AbcLetters + "abc", markup),
              ClipboardTextKind::Signed);
    EXPECT_EQ(markup, "abc");
    struct Case {
        const char* what;
        std::string text;
        ClipboardTextKind kind;
    } cases[] = {
        {"a markup byte changed", HandHeader + AbcLetters + "abd", ClipboardTextKind::Forged},
        {"a letter changed", HandHeader + "B" + AbcLetters.substr(1) + "abc",
         ClipboardTextKind::Forged},
        // Shorter than header and signature: nothing past the text is read for a signature.
        {"the header alone", HandHeader, ClipboardTextKind::Plain},
        {"the header and part of a signature", HandHeader + "AJBA", ClipboardTextKind::Plain},
        {"no header", "abc", ClipboardTextKind::Plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        markup = "kept";
        EXPECT_EQ(ReadClipboardText(c.text, markup), c.kind);
        EXPECT_EQ(markup, "kept");
    }
}

class ClipboardCommandsTest : public EditingFixture {
protected:
    std::string Markup() const { return clipboard.text.substr(ClipboardMarkupOffset); }
    FakeClipboard clipboard;
};

TEST_F(ClipboardCommandsTest, ACopyOpensWithTheFormatAtItsStart) {
    Lay("<B><FONT SIZE=5><FONT COLOR=#FF0000>rosso</FONT></FONT></B> nero");
    Select(At("osso"), At("</FONT></FONT>"));
    CopySelection(editor, clipboard);
    EXPECT_EQ(clipboard.text.substr(0, ClipboardHeaderLength), HandHeader);
    EXPECT_EQ(Markup(), "<B><FONT SIZE=5><FONT COLOR=#FF0000>osso");
    EXPECT_EQ(clipboard.text.substr(90, 32), ClipboardSignature(Markup()));

    // Inside a link (the link colour) no colour is written.
    AddPage("altra");
    Lay("a " + Tag(testoHtml, 0) + "link<%> b");
    Select(At("ink"), At("<%>"));
    CopySelection(editor, clipboard);
    EXPECT_EQ(Markup(), "<FONT SIZE=3>ink");

    // An empty selection leaves the clipboard as it was.
    const int writes = clipboard.writes;
    Caret(At("ink"));
    CopySelection(editor, clipboard);
    CopyPlainText(editor, clipboard);
    EXPECT_EQ(clipboard.writes, writes);
}

TEST_F(ClipboardCommandsTest, APlainCopyDropsTagsDecodesEntitiesAndEndsLinesWithCrLf) {
    Lay("Tom &amp; <B>Jerry</B><BR>\nfine");
    Select(At("Tom"), At("ne"));
    CopyPlainText(editor, clipboard);
    EXPECT_EQ(clipboard.text, "Tom & Jerry\r\nfi");
}

TEST_F(ClipboardCommandsTest, SignedMarkupIsPastedBetweenCloserAndTheCaretsFormat) {
    Lay("uno <B>due</B> tre");
    Select(At("uno"), At(" <B>"));
    CopySelection(editor, clipboard);
    Caret(At("due"));
    PasteClipboardText(editor, clipboard, PasteObjects::WithObjects);
    // Closed before, the caret's format (bold, size 3, black) restored after.
    EXPECT_NE(Text().find("<B></I></B></TT><FONT SIZE=3><FONT COLOR=#000000>uno"
                          "<FONT COLOR=#000000><FONT SIZE=3><B>due"),
              std::string::npos)
        << Text();

    // A changed byte: nothing at all; the same text without its header: plain text.
    const std::string before = Text();
    clipboard.text.back() = 'X';
    Caret(At("tre"));
    PasteClipboardText(editor, clipboard, PasteObjects::WithObjects);
    EXPECT_EQ(Text(), before);
    clipboard.text = "<B>x</B>";
    PasteClipboardText(editor, clipboard, PasteObjects::WithObjects);
    EXPECT_NE(Text().find("&lt;B&gt;x&lt;/B&gt;tre"), std::string::npos) << Text();
}

TEST_F(ClipboardCommandsTest, ObjectsPasteAgainHereAndNotFromAnotherDocument) {
    const int32_t picture = AddPicture(10, 10);
    const int32_t table = AddTable(1, 1);
    const std::string pictureTag = Tag(immagine, static_cast<uint32_t>(picture));
    const std::string tableTag = Tag(tabellaHtml, static_cast<uint32_t>(table));
    Lay("a" + pictureTag + "b" + tableTag + "\nc<TE>\nz");
    Select(At("a"), At("z"));
    CopySelection(editor, clipboard);
    Caret(At("z"));
    PasteClipboardText(editor, clipboard, PasteObjects::WithObjects);
    // The same picture, a copy of the table.
    const std::string pasted = Text().substr(static_cast<size_t>(At("</TT>")));
    EXPECT_NE(pasted.find(pictureTag), std::string::npos) << pasted;
    EXPECT_EQ(pasted.find(tableTag), std::string::npos) << pasted;
    EXPECT_NE(pasted.find(Tag(tabellaHtml, static_cast<uint32_t>(table + 1))), std::string::npos);
    EXPECT_EQ(ObjectStore.Count(immagine), 1);

    // The same text after another document was opened: its indexes mean nothing here.
    const std::string copied = clipboard.text;
    ResetDocument();
    ASSERT_TRUE(ObjectStore.HasArrays() || ObjectStore.AllocateArrays());
    AddPicture(20, 20);
    AddTable(1, 1);
    Lay("qui");
    clipboard.text = copied;
    Caret(At("ui"));
    PasteClipboardText(editor, clipboard, PasteObjects::WithObjects);
    EXPECT_EQ(Text().find("<$"), std::string::npos) << Text();
    EXPECT_NE(Text().find(">abc"), std::string::npos) << Text();
}

} // namespace
} // namespace tavo::test
