// The HTML exporter: page files and the links to them, tags, tables, form elements, the
// files copied beside the pages, and attribute values that cannot end their attribute.
#include "ConvertFixture.h"

#include "convert/HtmlExport.h"
#include "document/DocumentHeader.h"

#include "TempDir.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace tavo {
namespace {

using namespace tavo::test;
using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

// Gives the mark that stands for an object in page text: kind in the first two hex digits, index
// in the other six, so table 1 reads $08000001 between its angle brackets.
std::string Tag(uint8_t kind, int32_t index) {
    return MakeObjectTag(MakeObjectRef(kind, uint32_t(index)));
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // when the caller goes on.
    std::ofstream(path, std::ios::binary) << bytes;
}

class HtmlExportTest : public ConvertTest {
protected:
    // The text is copied out while the buffer still exists, so this relies on WriteHtmlPage having
    // passed everything on to the output before it returns.
    std::string Export(int32_t page) {
        StringOutput out;
        ExportBuffer buffer(out);
        exporter.WriteHtmlPage(buffer, page);
        return out.bytes;
    }
    // The body of the page: what lies between the BODY tag and its end.
    std::string Body(int32_t page) {
        const std::string html = Export(page);
        // The search for the bracket starts at the BODY tag, since the TITLE lines before it also
        // end in a bracket and a line end. The 3 steps over the bracket, CR and LF.
        const size_t start = html.find(">\r\n", html.find("<BODY ")) + 3;
        const size_t end = html.rfind("\r\n</BODY>");
        return html.substr(start, end - start);
    }
    // The path need not exist: several tests only look at the name written to SRC. An align of 5
    // is exported as ALIGN="BOTTOM".
    int32_t Picture(const std::string& path, const std::string& alias, uint8_t align = 4) {
        const int32_t p = AllocObjectSlot(immagine);
        TImageRecord& r = ObjectStore.Image(p);
        r.Status = 1;
        r.Alias.assign(alias);
        r.SetSourcePath(path);
        r.VAlign = align;
        return p;
    }

    TempDir dir;
    std::string folder = dir.path().string() + "/";
    // Built from folder, which is built from dir, so the three must keep this order of
    // declaration.
    HtmlExporter exporter{folder};
};

TEST_F(HtmlExportTest, PageFilesAndThePageItself) {
    const int32_t cover = UserPage("Copertina", "Vai <$00000001>avanti<%>.<BR>");
    // With the cover at 0 these take the indexes 1 to 10, and page 10 shows that file names count
    // in hex: 0000000A.htm.
    for (int i = 0; i < 10; ++i) UserPage("Pagina", "Torna <$00000000>indietro<%>");
    DocHeader.CoverPage = cover;
    // Colours keep red in the lowest byte, while HTML writes red first: 0x00123456 has red 56,
    // green 34 and blue 12 and becomes 563412. A test value with three different bytes shows a
    // wrong order, which white would hide.
    ObjectStore.Page(1).TextColor = 0x00123456;
    ObjectStore.Page(1).BackColor = 0x00FFFFFF;
    EXPECT_EQ(HtmlPageFileName(0), "index.htm");
    EXPECT_EQ(HtmlPageFileName(10), "0000000A.htm");
    EXPECT_EQ(FormatHtmlColor(0x00123456), "563412");

    // The one page compared whole, blanks and line ends included; the colours are those a new page
    // gets. The checks after it look only for the parts that differ.
    EXPECT_EQ(Export(cover), "<HTML><HEAD><TITLE>Copertina\r\n</TITLE></HEAD>\r\n"
                             "<BODY  TEXT=#000000 LINK=#0000FF VLINK=#FF0000 BGCOLOR=#C0C0C0 >\r\n"
                             "Vai <A HREF=\"00000001.htm\" >avanti</A>.<BR>\r\n</BODY></HTML>\r\n");
    EXPECT_THAT(Export(1), HasSubstr("TEXT=#563412 LINK=#0000FF VLINK=#FF0000 BGCOLOR=#FFFFFF >"));
    EXPECT_THAT(Export(1), HasSubstr("<A HREF=\"index.htm\" >indietro</A>"));

    exporter.WriteHtmlPage(cover);
    exporter.WriteHtmlPage(10);
    // Both forms of WriteHtmlPage, to a buffer and to a file in the folder, must give the same
    // bytes.
    EXPECT_EQ(ReadBytes(folder + "index.htm"), Export(cover));
    EXPECT_TRUE(fs::exists(folder + "0000000A.htm"));
}

TEST_F(HtmlExportTest, TagsLinksAndPre) {
    const int32_t url = AllocObjectSlot(internetLink);
    ObjectStore.Url(url).Status = 0;
    // Holds a bare ampersand and one already written as an entity. The first becomes an entity and
    // the second is kept as it is, so nothing is escaped twice.
    ObjectStore.Url(url).SetAddress("http://example.org/cerca?a=1&b=2&amp;c=\"3\"");
    const int32_t program = AllocObjectSlot(programma);
    ObjectStore.Program(program).Status = 2;
    const int32_t picture = Picture("/nowhere/foto.gif", "Foto \"bella\"", 5);
    // The tab before "tab" must vanish. Inside PRE the BR with its line feed becomes a single CR
    // LF, while the BR after the closing PRE stays a tag. Body entities such as egrave pass
    // through, whereas the title is plain text and has its ampersand and brackets escaped.
    UserPage("A & B <c>", "<I>corsivo</I> <FONT SIZE=5>grande caff&egrave;\ttab<BR>"
                          "<PRE>riga<BR>\naltra</PRE>dopo<BR>" +
                              Tag(internetLink, url) + "sito<%> " + Tag(programma, program) +
                              "programma<%> <$00000000>con " + Tag(immagine, picture) +
                              " figura<%><HR>");
    const std::string html = Export(0);
    EXPECT_THAT(html, HasSubstr("<TITLE>A &amp; B &lt;c&gt;\r\n</TITLE>"));
    const std::string body = Body(0);
    EXPECT_THAT(body, HasSubstr("<I>corsivo</I> <FONT SIZE=5>grande caff&egrave;tab<BR>"));
    // Inside PRE the line feed breaks the line, never a BR before it too.
    EXPECT_THAT(body, HasSubstr("<PRE>riga\r\naltra</PRE>dopo<BR>"));
    EXPECT_THAT(body,
                HasSubstr("<A HREF=\"http://example.org/cerca?a=1&amp;b=2&amp;c=&quot;3&quot;\">"
                          "sito</A>"));
    EXPECT_THAT(body, HasSubstr("<A HREF=\"Use KVX!\">programma</A>"));
    EXPECT_THAT(body, HasSubstr("<A HREF=\"index.htm\" >con <IMG BORDER=0 ALIGN=\"BOTTOM\" "
                                "ALT=\"[Foto &quot;bella&quot;]\" SRC=\"foto.gif\" > figura</A>"));
    EXPECT_THAT(body, HasSubstr("<HR>"));
}

TEST_F(HtmlExportTest, TablesTakeTheirCellsFromTheStack) {
    const int32_t table = AllocObjectSlot(tabellaHtml);
    TTableRecord& t = ObjectStore.Table(table);
    t.Status = 2;
    t.Rows = 2;
    t.Columns = 3;
    t.WidthPercent = 80;
    t.HAlign = 2;
    t.VAlign = 0;
    // Percentages, one per column. For the column of width 0 the table's first cell still gets
    // WIDTH=0%, but the cell below it, a2, gets no WIDTH.
    t.ColumnWidths = {0, 30, 70};
    // One colour per cell, row by row, so the last entry, row 1 and column 2, is at 1 * 3 + 2 = 5.
    // Neither -1 nor a value with its top byte set, as 0x01FF0000 for c1, writes a BGCOLOR;
    // 0x000000FF gives #FF0000 for a1.
    t.CellColors = std::vector<int32_t>{0x000000FF, -1, 0x01FF0000, -1, -1, 0x00FFFF00};
    t.TableBackground = 0x0000FF00;
    // Six cells need five TF marks and a closing TE. They are taken from the text after the
    // table's tag, and what follows TE, here Dopo, belongs to the page again.
    UserPage("Tabella",
             "Prima" + Tag(tabellaHtml, table) + "a1<TF>b1<TF>c1<TF>a2<TF>b2<TF>c2<TE>Dopo");
    EXPECT_EQ(
        Body(0),
        "Prima<FONT SIZE=3><TABLE WIDTH=80% BORDER=1 CELLPADDING=3 CELLSPACING=2 "
        "BGCOLOR=#00FF00 ><TR><TD WIDTH=0% ALIGN=\"CENTER\" VALIGN=\"TOP\" BGCOLOR=#FF0000 >"
        "\r\na1\r\n</TD>\r\n\r\n<TD WIDTH=30% ALIGN=\"CENTER\" VALIGN=\"TOP\" \r\n >b1"
        "\r\n</TD>\r\n\r\n<TD WIDTH=70% ALIGN=\"CENTER\" VALIGN=\"TOP\" \r\n >c1"
        "\r\n</TD>\r\n\r\n</TR><TR>\r\n\r\n<TD ALIGN=\"CENTER\" VALIGN=\"TOP\" \r\n >a2"
        "\r\n</TD>\r\n\r\n<TD WIDTH=30% ALIGN=\"CENTER\" VALIGN=\"TOP\" \r\n >b2"
        "\r\n</TD>\r\n\r\n<TD WIDTH=70% ALIGN=\"CENTER\" VALIGN=\"TOP\" BGCOLOR=#00FFFF\r\n >c2"
        "\r\n</TD></TR></TABLE>\r\nDopo");
}

TEST_F(HtmlExportTest, FormElementsBySubtype) {
    // One subtype and what it must write. With show false the value stays out of the page, as for
    // the password segreto; checked matters to radio buttons and check boxes, while the hidden
    // field ignores it.
    struct Field {
        uint8_t subtype;
        const char* name;
        const char* value;
        bool show, checked;
        const char* block;
        const char* written;
    };
    // The text of a block goes out unescaped for subtypes 4 and 11, but option values are escaped
    // because they sit in quotes. Subtypes 8 and 9 both write a SELECT, only 8 with a SIZE; 10
    // becomes an HTML comment and 12 writes nothing.
    const Field fields[] = {
        {1, "nome", "Mario \"M\"", true, false, nullptr,
         "<INPUT NAME=\"nome\" VALUE=\"Mario &quot;M&quot;\" SIZE=20>\r\n"},
        {2, "pw", "segreto", false, false, nullptr,
         "<INPUT TYPE=password NAME=\"pw\" SIZE=20>\r\n"},
        {3, "f", "", false, false, nullptr, "<INPUT TYPE=file NAME=\"f\" SIZE=20>\r\n"},
        {4, "note", "", true, false, "riga <b>uno</b>",
         "<TEXTAREA NAME=\"note\" ROWS=4 COLS=30>\r\nriga <b>uno</b>\r\n</TEXTAREA>"},
        {5, "h", "x", true, true, nullptr, "<INPUT TYPE=hidden NAME=\"h\" VALUE=\"x\" >\r\n"},
        {6, "g", "r1", true, true, nullptr,
         "<INPUT TYPE=radio NAME=\"g\" VALUE=\"r1\" CHECKED >\r\n"},
        {7, "c", "on", true, false, nullptr, "<INPUT TYPE=checkbox NAME=\"c\" VALUE=\"on\" >\r\n"},
        {8, "l", "", false, false, "Uno\nv1\n\nDue\nv\"2\nx\n",
         "<SELECT NAME=\"l\"  SIZE=20 ><OPTION VALUE=\"v1\" >Uno\r\n"
         "<OPTION VALUE=\"v&quot;2\" SELECTED >Due\r\n</SELECT>"},
        {9, "d", "", false, false, "Uno\n1\n\n",
         "<SELECT NAME=\"d\"  ><OPTION VALUE=\"1\" >Uno\r\n</SELECT>"},
        {10, "", "", false, false, "nota", "<!--nota-->"},
        {11, "", "", false, false, "<B onclick=\"x\">diretto</B>", "<B onclick=\"x\">diretto</B>"},
        {12, "", "", false, false, "prog", ""},
    };
    for (const Field& f : fields) {
        // Each pass starts with an empty document, so that the page made below is page 0 again.
        ResetDocument();
        const int32_t i = AllocObjectSlot(inputStat);
        TFormFieldRecord& r = ObjectStore.FormField(i);
        r.Subtype = f.subtype;
        r.Name.assign(f.name);
        r.SetValue(f.value);
        r.ShowValue() = f.show;
        r.Checked() = f.checked;
        r.WidthChars() = 20;
        r.Rows() = 4;
        r.Columns() = 30;
        if (f.block) r.SetBlockText(f.block);
        // The brackets mark where the element's output begins and ends, so stray blanks show up
        // and subtype 12 must leave just the empty pair.
        UserPage("Modulo", "[" + Tag(inputStat, i) + "]");
        EXPECT_EQ(Body(0), "[" + std::string(f.written) + "]") << "subtype " << int(f.subtype);
    }
}

TEST_F(HtmlExportTest, ButtonsAndFormStarts) {
    const int32_t picture = Picture("/nowhere/invia.gif", "Invia");
    const int32_t start = AllocObjectSlot(inizioForm);
    TFormStartRecord& s = ObjectStore.FormStart(start);
    s.Subtype = 2;
    s.Action.assign("http://example.org/cgi?x=\"1\"");
    s.SendEnctype = 1;
    s.Enctype.assign("multipart/form-data");
    const int32_t start2 = AllocObjectSlot(inizioForm);
    // Subtype 3 has no counterpart in a web page; its form gets a fixed placeholder as ACTION and
    // the method POST, like subtype 2.
    ObjectStore.FormStart(start2).Subtype = 3;
    const int32_t submit = AllocObjectSlot(bottoneCGI);
    ObjectStore.FormButton(submit).Subtype = 1;
    ObjectStore.FormButton(submit).Caption.assign("Invia");
    const int32_t image = AllocObjectSlot(bottoneCGI);
    ObjectStore.FormButton(image).Subtype = 2;
    ObjectStore.FormButton(image).Name.assign("img");
    ObjectStore.FormButton(image).Picture = picture;
    // The page text has no mark for the end of a form. Each start writes a closing FORM tag first,
    // even the first one, where no form is open.
    UserPage("Moduli", Tag(inizioForm, start) + Tag(bottoneCGI, submit) + Tag(inizioForm, start2) +
                           Tag(bottoneCGI, image));
    EXPECT_EQ(Body(0),
              "</FORM><FORM METHOD=POST ACTION=\"http://example.org/cgi?x=&quot;1&quot;\"  "
              "ENCTYPE=\"multipart/form-data\" ><INPUT TYPE=submit VALUE=\"Invia\" >\r\n"
              "</FORM><FORM METHOD=POST ACTION=\"autopassform, not exportable\">"
              "<INPUT TYPE=image NAME=\"img\"  SRC=\"invia.gif\"  VALUE=\"\" >\r\n");
}

// Files come from wherever the program knows them, land inside the folder under names
// that overwrite no page and no other file.
TEST_F(HtmlExportTest, FilesAreCopiedBesideThePagesUnderSafeNames) {
    TempDir sources;
    const std::string longFolder = sources.path().string() + "/" + std::string(80, 'd') + "/";
    WriteFile(longFolder + "added.png", "picture added after opening");
    WriteFile(sources / "a" / "same.gif", "first");
    WriteFile(sources / "b" / "same.gif", "second");
    WriteFile(sources / "index.htm", "a file named like the cover");
    // Page 10 does not exist in this document and the extension is in capitals, yet the name
    // counts as a page's and must be changed.
    WriteFile(sources / "0000000A.HTM", "a file named like a page");
    const int32_t added = Picture(longFolder + "added.png", "aggiunta");
    const int32_t first = Picture((sources / "a" / "same.gif").string(), "uno");
    const int32_t second = Picture((sources / "b" / "same.gif").string(), "due");
    const int32_t file = AllocObjectSlot(genLink);
    ObjectStore.GenLink(file).Status = 0;
    ObjectStore.GenLink(file).SetSourcePath((sources / "index.htm").string());
    const int32_t page = AllocObjectSlot(genLink);
    ObjectStore.GenLink(page).Status = 0;
    ObjectStore.GenLink(page).SetSourcePath((sources / "0000000A.HTM").string());
    const int32_t sneaky = AllocObjectSlot(genLink);
    ObjectStore.GenLink(sneaky).Status = 0;
    // Only the record's file name is set, with no source path. The folders in front of it must be
    // dropped, leaving evil.txt.
    ObjectStore.GenLink(sneaky).FileName.assign("..\\..\\evil.txt");
    // If the record's field ever grew to hold this path, the test would pass without trying a long
    // path; this stops it then.
    ASSERT_GT(longFolder.size(), TImageRecord().Path.Capacity);

    // The picture uno stands here twice and keeps one name, since it is the same source. Only due,
    // another file of the same name, gets the _2, which goes before the extension.
    UserPage("Copertina", Tag(immagine, added) + Tag(immagine, first) + Tag(immagine, second) +
                              Tag(immagine, first) + Tag(genLink, file) + "f<%>" +
                              Tag(genLink, page) + "p<%>" + Tag(genLink, sneaky) + "s<%>");
    exporter.WriteHtmlPage(0);
    const std::string html = ReadBytes(folder + "index.htm");
    EXPECT_THAT(html, HasSubstr("SRC=\"added.png\" "));
    EXPECT_THAT(html, HasSubstr("SRC=\"same.gif\" "));
    EXPECT_THAT(html, HasSubstr("SRC=\"same_2.gif\" "));
    EXPECT_THAT(html, HasSubstr("<A HREF=\"index_2.htm\" >f</A>"));
    EXPECT_THAT(html, HasSubstr("<A HREF=\"0000000A_2.HTM\" >p</A>"));
    EXPECT_THAT(html, HasSubstr("<A HREF=\"evil.txt\" >s</A>"));
    EXPECT_EQ(ReadBytes(folder + "added.png"), "picture added after opening");
    EXPECT_EQ(ReadBytes(folder + "same.gif"), "first");
    EXPECT_EQ(ReadBytes(folder + "same_2.gif"), "second");
    EXPECT_EQ(ReadBytes(folder + "index_2.htm"), "a file named like the cover");
    EXPECT_EQ(ReadBytes(folder + "0000000A_2.HTM"), "a file named like a page");
    EXPECT_THAT(ReadBytes(folder + "index.htm"), HasSubstr("<HTML>"));
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "evil.txt"));
    // Missing sources are no error of the copy; nothing else was told.
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText();
}

TEST_F(HtmlExportTest, APageFileThatCannotBeMadeIsAWriteError) {
    UserPage("Copertina", "testo");
    // The exporter makes no folders of its own; whoever calls it must create the target first.
    HtmlExporter nowhere(folder + "missing/folder/");
    EXPECT_THROW(nowhere.WriteHtmlPage(0), ExportWriteError);
}

TEST(HtmlAttributeText, EscapesWhatWouldEndTheValueAndKeepsEntities) {
    EXPECT_EQ(HtmlAttributeText("a\"b<c>d"), "a&quot;b&lt;c&gt;d");
    // An ampersand stays only when a complete entity follows: a name, # with digits or #x with hex
    // digits, each closed by a semicolon. In &y=2 the semicolon is missing, and &; &#; &1; have no
    // valid name or number, so their ampersands are escaped.
    EXPECT_EQ(HtmlAttributeText("x=1&y=2&amp;z&#39;&#x41;&eacute;&;&#;&1;"),
              "x=1&amp;y=2&amp;z&#39;&#x41;&eacute;&amp;;&amp;#;&amp;1;");
    // Bytes above 0x7F pass through unchanged.
    EXPECT_EQ(HtmlAttributeText("caff\xE8"), "caff\xE8");
}

} // namespace
} // namespace tavo
