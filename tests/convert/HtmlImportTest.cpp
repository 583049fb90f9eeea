// The HTML importer: markup written and objects made for old and modern pages.
#include "convert/HtmlImport.h"

#include "document/ObjectStore.h"
#include "platform/core/GifTransparency.h"

#include "WebFixture.h"

#include <gtest/gtest.h>

namespace tavo::test {
namespace {

class ImportTest : public WebTest {
protected:
    // The importer's markup for `html`, before the normaliser sees it.
    std::string Import(const std::string& html) {
        // Each call imports into a new page slot, and page remembers it so that a test can read
        // the title and colours afterwards. Objects of earlier calls remain unless the test resets
        // the document.
        page = AllocObjectSlot(testoHtml);
        // The output already holds a line feed when the importer starts, which is why the expected
        // markups begin with one.
        std::string out = "\n";
        HtmlImporter(context, page).ParseHtml(html, out);
        return out;
    }
    static std::string Tag(uint8_t kind, int32_t index) {
        return MakeObjectTag(MakeObjectRef(kind, uint32_t(index)));
    }
    // No valid index until Import has run.
    int32_t page = -1;
};

TEST_F(ImportTest, TextAndFormattingTags) {
    // Each result ends in a BR that the importer adds at the end of input. The alignment tags are
    // padded with blanks to the same length, 18 characters. Font sizes count from 3 and stay
    // within 1 to 6: +1 gives 4, -5 gives 1, +9 gives 6. H1 is size 6 and H3 size 4, so closing
    // the inner H3 returns to 6 and closing H1 to 3.
    struct Case {
        const char* html;
        const char* markup;
    } cases[] = {
        {"<B>bold</B> <I>it</I> <b>x</b>", "\n<B>bold</B> <I>it</I> <B>x</B><BR>"},
        {"a<BR>b<P>c<HR>d<br >e<p class=x>f", "\na<BR>\nb<BR>c<BR><HR>\nd<BR>\ne<BR>f<BR>"},
        {"<CENTER>x</CENTER><center>y</Center>",
         "\n<CENTER          >x<DIV ALIGN=LEFT  ><CENTER          >y<DIV ALIGN=LEFT  ><BR>"},
        {"<CODE>c</CODE><TT>t</TT>", "\n<TT>c</TT><TT>t</TT><BR>"},
        {"<UL><LI>a<LI>b</UL><OL><LI>c</OL><DL><DT>t<DD>d</DL>",
         "\n<UL><LI>a<LI>b</UL><UL><LI>c</UL><UL><BR>t<BR>d</UL><BR>"},
        {"<DIV ALIGN=RIGHT>r</DIV><div align=\"center\">c<DIV ALIGN=LEFT>l<DIV>n<DIV "
         "ALIGN=JUSTIFY>j",
         "\n<DIV ALIGN=RIGHT >r<CENTER          >c<DIV ALIGN=LEFT  >lnj<BR>"},
        // Sizes: relative ones bounded, SIZE before COLOR, a colour as written.
        {"<FONT SIZE=+1>a</FONT><FONT SIZE=-5>b</FONT><FONT SIZE=+9>c</FONT>",
         "\n<FONT SIZE=4>a<FONT SIZE=3><FONT SIZE=1>b<FONT SIZE=3><FONT SIZE=6>c<FONT SIZE=3><BR>"},
        {"<FONT COLOR=red SIZE=2>x</FONT><FONT COLOR=\"#FF0000\">y",
         "\n<FONT SIZE=2>x<FONT SIZE=3><FONT COLOR=#FF0000>y<BR>"},
        // A heading inside a heading: each closing tag restores the size before it.
        {"<H1>a<H3>b</H3>c</H1>d", "\n<BR><FONT SIZE=6>a<BR><FONT SIZE=4>b<FONT SIZE=6><BR>c"
                                   "<FONT SIZE=3><BR>d<BR>"},
        {"<PRE>a\r\nb\r\n</PRE>c\r\nd\re\n", "\n<PRE>a<BR>b<BR></PRE>c de <BR>"},
        {"<LISTING>x\ny</LISTING>z", "\n<PRE>x<BR>y</PRE>z<BR>"},
        // Known entities stay; an unknown one is a blank and the rest of its name. Numeric
        // ones stay when the code page has their character, else they are a blank.
        {"&amp; &eacute; &bogus; &#32;x &#x41;", "\n&amp; &eacute;  bogus;  x &#x41;<BR>"},
        {"l&#8217;anno &#x2013; &#x4E2D;&#1234;.", "\nl&#8217;anno &#x2013;   .<BR>"},
        // The empty elements of today's pages.
        {"a<br/>b<br />c<hr/>d<p/>e<BR/ >f", "\na<BR>\nb<BR>\nc<BR><HR>\nd<BR>ef<BR>"},
        {"a<!-- nota -->b<SPAN CLASS=\"x\">c</SPAN><LI CLASS=y>d<H7>e", "\nabcde<BR>"},
        {"<!-- a > b -->c", "\n b -->c<BR>"},
        {"<thead><tbody><tr>x", "\nx<BR>"}, // only whole names count, and TR needs a table
        {"<BRX>a<Bold>b<IMGX SRC=y>c<A\nHREF=z>d", "\nabcd<BR>"},
    };
    // The cases share one document, which works because they make no object but their pages.
    // Outside PRE a line feed becomes a blank and a carriage return vanishes: c, CR LF, d, CR, e,
    // LF comes out as "c de ".
    for (const Case& c : cases) EXPECT_EQ(Import(c.html), c.markup) << c.html;
}

TEST_F(ImportTest, TheTitleAndTheEndsOfTheInput) {
    // A null title means that only the markup is compared. Input that ends inside a tag drops that
    // tag, but a TEXTAREA or SELECT cut short still makes its field, seen as $14000000: kind 14,
    // index 0.
    struct Case {
        const char* html;
        const char* markup;
        const char* title;
    } cases[] = {
        {"<TITLE>Il mio\ttitolo</TITLE>testo", "\ntesto<BR>", "Il mio_titolo"},
        {"<title>Moderno</title><body>testo</body>", "\ntesto<BR>", "Moderno"},
        {"x<TITLE>senza fine", "\nx<BR>", "senza fine"},
        {"x<TITLE", "\nx<BR>", ""},
        {"abc<", "\nabc<BR>", nullptr},
        {"abc<B", "\nabc<BR>", nullptr},
        {"abc<B attr", "\nabc<BR>", nullptr},
        {"a&", "\na <BR>", nullptr},
        {"a<FONT SIZE=", "\na<FONT COLOR=><BR>", nullptr}, // no '>': no attributes
        {"a<TEXTAREA", "\na<$14000000><BR>", nullptr},
        {"a<SELECT><OPTION", "\na<$14000000><BR>", nullptr},
    };
    for (const Case& c : cases) {
        // Without this the second field would be numbered 1 and the literal tags in the table
        // would no longer match.
        ResetDocument();
        EXPECT_EQ(Import(c.html), c.markup) << c.html;
        if (c.title) {
            EXPECT_EQ(ObjectStore.Page(page).Title.str(), c.title) << c.html;
        }
    }
    ResetDocument();
    Import("<TITLE>" + std::string(100, 'T') + "</TITLE>");
    // The record keeps 75 characters of a title; the other 25 are dropped without an error.
    EXPECT_EQ(ObjectStore.Page(page).Title.str(), std::string(75, 'T'));
}

TEST_F(ImportTest, LinksAreSharedByAddressAndKeepTheirWholeAddress) {
    const int32_t existing = AllocObjectSlot(internetLink);
    // Written with port 80 because that is how the importer spells an address it resolves against
    // the base. Only so does the relative doc.htm below find this record, at index 0, instead of
    // making a new one.
    ObjectStore.Url(existing).SetAddress("http://h:80/dir/doc.htm");
    ObjectStore.Url(existing).Status = 0;
    SetBrowseBase("http://h/dir/p.htm");
    // 31 characters and 170 more make 201, over the 127 that the record's own field holds.
    const std::string longAddress = "http://www.example.org/cerca?q=" + std::string(170, 'q');
    // Seven anchors need four new records. The first and fourth share an address, the last two
    // share the long one, and doc.htm is already in the document. New links are numbered from 1,
    // in the order their addresses first appear.
    EXPECT_EQ(Import("<A HREF=\"http://www.x.it/cgi?a=b&c=d\">uno</A> <a href=rel.htm>due</a> "
                     "<A NAME=n>tre</A> <A HREF=\"http://www.x.it/cgi?a=b&c=d\">4</A> "
                     "<A HREF=doc.htm>5</A><A HREF=\"" +
                     longAddress + "\">6</A><A HREF=\"" + longAddress + "\">7</A>"),
              "\n" + Tag(internetLink, 1) + "uno<%> " + Tag(internetLink, 2) + "due<%> " +
                  Tag(internetLink, 3) + "tre<%> " + Tag(internetLink, 1) + "4<%> " +
                  Tag(internetLink, existing) + "5<%>" + Tag(internetLink, 4) + "6<%>" +
                  Tag(internetLink, 4) + "7<%><BR>");
    EXPECT_EQ(ObjectStore.Url(1).Address(), "http://www.x.it/cgi?a=b&c=d");
    EXPECT_EQ(ObjectStore.Url(1).Status, 4);
    // A relative address gains the host and the port of the base, while the absolute one above is
    // kept as written, without a port.
    EXPECT_EQ(ObjectStore.Url(2).Address(), "http://h:80/dir/rel.htm");
    EXPECT_EQ(ObjectStore.Url(3).Address(), "http://h:80/dir/") << "a NAME links to the folder";
    // The field has the first 127 characters and Address the whole, so the two long links are
    // compared and shared by the full text.
    EXPECT_EQ(ObjectStore.Url(4).Url.str(), longAddress.substr(0, 127));
    EXPECT_EQ(ObjectStore.Url(4).Address(), longAddress);
    // The document's own link is used, not listed for release.
    EXPECT_EQ(loaded, (std::vector<ObjectRef>{
                          MakeObjectRef(internetLink, 1), MakeObjectRef(internetLink, 2),
                          MakeObjectRef(internetLink, 3), MakeObjectRef(internetLink, 4)}));
}

TEST_F(ImportTest, PicturesAreFetchedSharedOrReplacedByTheirAltText) {
    SetBrowseBase("http://h/p.htm");
    fetcher.Serve("/img/a.gif", SmallGif(3, 2, true));
    fetcher.Serve("/img/b.jpg", "\xFF\xD8\xFF\xE0 jpeg");
    // Served without an error but not a picture, which is a different failure from manca.gif,
    // which the fetcher does not know at all. Both end with the ALT text in the page.
    fetcher.Serve("/img/rotta.gif", "<HTML>not a picture</HTML>");
    // The ALT text becomes page text, so brackets, the ampersand and the byte E0 are dropped and
    // the blanks around them stay: "Manca qui  l" with two blanks. An IMG with no SRC or an empty
    // one leaves nothing, not even its ALT.
    EXPECT_EQ(Import("<IMG SRC=\"img/a.gif\" ALT=\"A\"><IMG SRC=/img/b.jpg><img src=\"img/a.gif\" "
                     "alt=again><IMG SRC=img/manca.gif ALT=\"Manca <qui & l\xE0\"><IMG "
                     "SRC=img/rotta.gif ALT=rotta><IMG ALT=nosrc><IMG SRC=\"\" ALT=vuota>"),
              "\n" + Tag(immagine, 0) + Tag(immagine, 1) + Tag(immagine, 0) +
                  "Manca qui  lrotta<BR>");
    const TImageRecord& a = ObjectStore.Image(0);
    EXPECT_EQ(a.SourcePath(), CacheFolder() + "/0000001A.GIF");
    EXPECT_EQ(a.Status, 0);
    EXPECT_EQ(a.Transparent, GifTransparent);
    // The first use names the picture; the later ALT=again on the shared record changes nothing.
    EXPECT_EQ(a.Alias.str(), "A");
    EXPECT_EQ(a.Width, 3);
    EXPECT_EQ(a.Height, 2);
    const TImageRecord& b = ObjectStore.Image(1);
    EXPECT_EQ(b.SourcePath(), CacheFolder() + "/0000001B.JPG");
    EXPECT_EQ(b.Status, 1);
    EXPECT_EQ(b.Transparent, GifNotTransparent);
    // The four are a.gif, b.jpg, manca.gif and rotta.gif; the failed ones are asked for too.
    EXPECT_EQ(fetcher.requests.size(), 4u) << "the same picture is fetched once";
    // The body that is no picture is reported, and its slot is free again.
    EXPECT_EQ(ObjectStore.Image(2).Status, 3);
    EXPECT_EQ(sink.lastText(), "Problemi nel caricamento immagine");
    EXPECT_EQ(loaded,
              (std::vector<ObjectRef>{MakeObjectRef(immagine, 0), MakeObjectRef(immagine, 1)}));
}

TEST_F(ImportTest, TheClosingSlashOfAnEmptyElementIsNoPartOfItsAttributes) {
    SetBrowseBase("http://h/p.htm");
    fetcher.Serve("/img/a.gif", SmallGif(3, 2, true));
    EXPECT_EQ(Import("<img src=\"img/a.gif\" alt=\"A\"/><img src=\"img/a.gif\" /><IMG "
                     "SRC=img/a.gif><a href=\"uno.htm\"/>1</a><A HREF=http://h/dir/>2</A>"),
              "\n" + Tag(immagine, 0) + Tag(immagine, 0) + Tag(immagine, 0) + Tag(internetLink, 0) +
                  "1<%>" + Tag(internetLink, 1) + "2<%><BR>");
    EXPECT_EQ(ObjectStore.Image(0).Alias.str(), "A");
    EXPECT_EQ(fetcher.requests.size(), 1u);
    EXPECT_EQ(ObjectStore.Url(0).Address(), "http://h:80/uno.htm");
    EXPECT_EQ(ObjectStore.Url(1).Address(), "http://h/dir/") << "a value without quotes keeps it";
}

TEST_F(ImportTest, PicturesOfALongWorkFolderKeepTheirWholePath) {
    const std::string deep = Work(std::string(90, 'w'));
    // The cache is looked for below LavoroPath, which the next line moves, so the new folder needs
    // its own.
    std::filesystem::create_directories(deep + "/cache");
    ProgramSettings.LavoroPath = deep + "/";
    SetBrowseBase("http://h/p.htm");
    fetcher.Serve("/a.gif", SmallGif(4, 4, false));
    EXPECT_EQ(Import("<IMG SRC=a.gif>"), "\n" + Tag(immagine, 0) + "<BR>");
    const TImageRecord& r = ObjectStore.Image(0);
    // The fixed field is full at 75 characters, while SourcePath still gives the whole path. The
    // next checks show that the picture loader was handed the whole path as well and could read
    // the width from the file.
    EXPECT_EQ(r.Path.size(), 75u);
    EXPECT_EQ(r.SourcePath(), deep + "/cache/0000001A.GIF");
    EXPECT_EQ(pictures.loaded.back(), r.SourcePath());
    EXPECT_EQ(r.Width, 4);
}

TEST_F(ImportTest, ALocalPageSharesThePicturesOfTheDocument) {
    const std::string file = WriteFile("sito/logo.gif", SmallGif(1, 1, false));
    const int32_t own = AllocObjectSlot(immagine);
    ObjectStore.Image(own).Path.assign(file);
    ObjectStore.Image(own).Status = 0;
    // The base is a file on disk here and not an address. Both the relative name and the file
    // address come down to the path that the document's own picture has, so its record is used
    // twice.
    BrowseBase.File = Work("sito/index.htm");
    EXPECT_EQ(Import("<IMG SRC=logo.gif><IMG SRC=\"file://" + file + "\">"),
              "\n" + Tag(immagine, own) + Tag(immagine, own) + "<BR>");
    // The picture was there before the import, so nothing is listed as loaded by this page.
    EXPECT_TRUE(loaded.empty());
}

TEST_F(ImportTest, TheBodySetsThePage) {
    SetBrowseBase("http://h/p.htm");
    fetcher.Serve("/sfondo.gif", SmallGif(8, 8, false));
    Import("<BODY BACKGROUND=\"sfondo.gif\" BGCOLOR=\"#FF8000\" TEXT=#000080 LINK=\"#00FF00\" "
           "VLINK=\"\">x");
    const TPageRecord& p = ObjectStore.Page(page);
    // The index of the picture that BACKGROUND made; being the first one, it is 0.
    EXPECT_EQ(p.Background, 0);
    EXPECT_EQ(ObjectStore.Image(0).Alias.str(), "auto-import");
    // HTML gives red first and the record keeps it in the lowest byte: #FF8000 is stored as
    // 0x000080FF.
    EXPECT_EQ(p.BackColor, 0x000080FF);
    EXPECT_EQ(p.TextColor, 0x00800000);
    EXPECT_EQ(p.LinkColor, 0x0000FF00);
    EXPECT_EQ(p.VisitedColor, 0x000000FF) << "an empty value leaves the colour";
}

// Rows of -1 mean that no table may come of the input; rows, columns and widths are then not
// compared.
struct TableCase {
    const char* html;
    std::string markup;
    int rows, columns;
    std::vector<int> widths;
};

TEST_F(ImportTest, TablesHoldRowsTimesColumnsCells) {
    // A cell without ALIGN starts with a line feed and a centring tag, and with ALIGN the tag for
    // that side stands in its place.
    const std::string C = "\n<CENTER          >";
    const std::string T0 = "<$08000000>", T1 = "<$08000001>";
    // In the first case two columns are fixed by the first row, so c and d fill one row, e wraps
    // into the next and is padded, and f is padded too: 4 rows, 8 cells, 7 TF marks. Widths are
    // shares of the whole: columns given 20% and 30% keep that ratio as 33 and 50 beside a 17.
    // Rows without cells are not counted, an empty table still has one cell, and a table left open
    // is closed at the end.
    const TableCase cases[] = {
        // The first row decides the columns; a longer row wraps, a shorter one is padded.
        {"<TABLE BORDER=1><TR><TD>a<TD>b<TR><TD>c<TD>d<TD>e<TR><TD>f</TABLE>",
         T0 + C + "a<TF>" + C + "b<TF>" + C + "c<TF>" + C + "d<TF>" + C + "e<TF><TF>" + C +
             "f<TF><TE>",
         4,
         2,
         {50, 50}},
        {"<TABLE><TD>1<TD ALIGN=right>2<TD align=Left>3</TABLE>",
         T0 + C + "1<TF>\n<DIV ALIGN=RIGHT >2<TF>\n<DIV ALIGN=LEFT  >3<TE>",
         1,
         3,
         {33, 33, 33}},
        {"<TABLE WIDTH=600><TR><TD WIDTH=\"20%\">a<TD WIDTH=30%>b<TD WIDTH=100>c</TABLE>",
         T0 + C + "a<TF>" + C + "b<TF>" + C + "c<TE>",
         1,
         3,
         {33, 50, 17}},
        {"<TABLE><TR><TD WIDTH=0%>a<TD WIDTH=0%>b</TABLE>",
         T0 + C + "a<TF>" + C + "b<TE>",
         1,
         2,
         {50, 50}},
        {"<TABLE><TR><TD>a<TABLE><TR><TD>x<TD>y</TABLE>b<TD>c</TABLE>",
         T0 + C + "a" + T1 + C + "x<TF>" + C + "y<TE>b<TF>" + C + "c<TE>",
         1,
         2,
         {50, 50}},
        {"<TABLE><TR><TD>a<TD>b<TR><TD>c",
         T0 + C + "a<TF>" + C + "b<TF>" + C + "c<TF><TE>",
         2,
         2,
         {50, 50}},
        {"<TABLE><TR><TD>a</TD></TR><TR></TABLE>", T0 + C + "a<TE>", 1, 1, {100}},
        {"<TABLE><TR><TR><TD>a</TABLE>", T0 + C + "a<TE>", 1, 1, {100}},
        {"<TABLE></TABLE>", T0 + "<TE>", 1, 1, {100}},
        {"<TD>x</TABLE>", "x", -1, 0, {}},
    };
    for (const TableCase& c : cases) {
        // Tables are numbered from 0 again, which T0, T1 and the lookup below depend on.
        ResetDocument();
        EXPECT_EQ(Import(c.html), "\n" + c.markup + "<BR>") << c.html;
        // This input made no table, so there is no record 0 to read.
        if (c.rows < 0) continue;
        const TTableRecord& t = ObjectStore.Table(0);
        EXPECT_EQ(t.Status, 2);
        EXPECT_EQ(t.Rows, c.rows) << c.html;
        EXPECT_EQ(t.Columns, c.columns) << c.html;
        for (size_t i = 0; i < c.widths.size(); ++i)
            EXPECT_EQ(t.ColumnWidths[i], c.widths[i]) << c.html << " column " << i;
    }
}

TEST_F(ImportTest, TableAttributesStayWithinTheRecord) {
    struct Case {
        const char* html;
        // Numbers are held within 0 to 255: 300 and 999 become 255 and -4 becomes 0, but a padding
        // of 0 is stored as 1. A width that is no number gives 100. Alignments are 0 left, 1
        // right, 2 centre and 0 top, 1 middle, 2 bottom; the first cell sets them, and a cell
        // without ALIGN sets 2.
        int border, padding, spacing, width, hAlign, vAlign;
    } cases[] = {
        {"<TABLE>", 0, 3, 2, 100, 0, 1}, // no cell: the fresh record's alignment
        {"<TABLE BORDER=0 CELLSPACING=0 CELLPADDING=0><TD>", 0, 1, 0, 100, 2, 1},
        {"<TABLE BORDER=2 CELLPADDING=5 CELLSPACING=4 WIDTH=\"80%\"><TD ALIGN=LEFT VALIGN=top>", 2,
         5, 4, 80, 0, 0},
        {"<table border=300 cellpadding=-4 cellspacing=999 width=\"abc%\"><td valign=bottom "
         "align=right>",
         255, 0, 255, 100, 1, 2},
        {"<TABLE WIDTH=\"300%\"><TD>", 0, 3, 2, 255, 2, 1},
    };
    for (const Case& c : cases) {
        ResetDocument();
        Import(c.html);
        const TTableRecord& t = ObjectStore.Table(0);
        EXPECT_EQ(t.Border, c.border) << c.html;
        EXPECT_EQ(t.CellPadding, c.padding) << c.html;
        EXPECT_EQ(t.CellSpacing, c.spacing) << c.html;
        EXPECT_EQ(t.WidthPercent, c.width) << c.html;
        EXPECT_EQ(t.HeightPercent, 100);
        EXPECT_EQ(t.HAlign, c.hAlign) << c.html;
        EXPECT_EQ(t.VAlign, c.vAlign) << c.html;
    }
}

TEST_F(ImportTest, ATableBeyondTheRecordsLimitsKeepsItsMarkupInStep) {
    // TF stands between cells, so there is one cell more than marks. This holds for a markup with
    // a single table.
    auto cellsOf = [](const std::string& markup) {
        size_t n = 1;
        for (size_t p = markup.find("<TF>"); p != std::string::npos; p = markup.find("<TF>", p + 1))
            ++n;
        return n;
    };
    std::string html = "<TABLE>";
    // One cell to a row, each with its number as text, so that the text shows which rows ran
    // together.
    for (int r = 0; r < 300; ++r) html += "<TR><TD>r" + std::to_string(r);
    std::string markup = Import(html + "</TABLE>");
    const TTableRecord& t = ObjectStore.Table(0);
    EXPECT_EQ(t.Rows, ImportMaxTableRows);
    // The reader of the markup takes rows times columns cells from the text, so a limit on the
    // rows must hold back the TF marks as well. Rows beyond it open no cell, and their text
    // follows in the last one, parted by blanks.
    EXPECT_EQ(cellsOf(markup), size_t(t.Rows) * t.Columns);
    EXPECT_NE(markup.find("r253 r254 r255"), std::string::npos) << "the rest joins the last cell";

    ResetDocument();
    html = "<TABLE><TR>";
    // Beyond the limit of 100 columns cells wrap: 100 fill the first row, 30 go to the second, and
    // 70 empty ones pad it, giving 2 rows and 200 cells.
    for (int c = 0; c < 130; ++c) html += "<TD WIDTH=1%>c";
    markup = Import(html + "</TABLE>");
    const TTableRecord& wide = ObjectStore.Table(0);
    EXPECT_EQ(wide.Columns, ImportMaxTableColumns);
    EXPECT_EQ(wide.Rows, 2);
    EXPECT_EQ(cellsOf(markup), 200u);
    EXPECT_EQ(wide.ColumnWidths[99], 1) << "the hundredth column has its width too";
}

TEST_F(ImportTest, FormElementsOfEveryKind) {
    SetBrowseBase("http://h/modulo.htm");
    fetcher.Serve("/vai.gif", SmallGif(10, 10, false));
    // The comma-free order here fixes the numbering below: eight fields, five buttons and two
    // forms, each kind counted by itself from 0. The INPUT with a line feed after its name still
    // makes a field, but its attributes are lost.
    const std::string markup =
        Import("<FORM ACTION=\"/cgi-bin/cerca\" METHOD=post ENCTYPE=\"multipart/form-data\">"
               "<INPUT TYPE=text NAME=\"a<b&c\" VALUE=val SIZE=30>"
               "<input type=\"password\" name=pw>"
               "<INPUT TYPE=FILE NAME=f><INPUT TYPE=HIDDEN NAME=h VALUE=\"\">"
               "<INPUT TYPE=radio NAME=r VALUE=1 CHECKED><INPUT TYPE=CHECKBOX NAME=k>"
               "<INPUT NAME=e SIZE=999><INPUT\nNAME=swallowed>"
               "<INPUT TYPE=SUBMIT NAME=go VALUE=\"Cerca!\"><INPUT TYPE=reset VALUE=Annulla>"
               "<INPUT TYPE=IMAGE NAME=img SRC=vai.gif><INPUT TYPE=IMAGE SRC=manca.gif><INPUT "
               "TYPE=IMAGE>"
               "<FORM ACTION=x>");
    EXPECT_EQ(markup, "\n" + Tag(inizioForm, 0) + Tag(inputStat, 0) + Tag(inputStat, 1) +
                          Tag(inputStat, 2) + Tag(inputStat, 3) + Tag(inputStat, 4) +
                          Tag(inputStat, 5) + Tag(inputStat, 6) + Tag(inputStat, 7) +
                          Tag(bottoneCGI, 0) + Tag(bottoneCGI, 1) + Tag(bottoneCGI, 2) +
                          Tag(bottoneCGI, 3) + Tag(bottoneCGI, 4) + Tag(inizioForm, 1) + "<BR>");
    const TFormStartRecord& form = ObjectStore.FormStart(0);
    EXPECT_EQ(form.Subtype, 2);
    // Links are resolved against the base, but the action stays relative.
    EXPECT_EQ(form.Action.str(), "/cgi-bin/cerca") << "an action is kept as written";
    EXPECT_EQ(form.Enctype.str(), "multipart/form-data");
    EXPECT_EQ(form.SendEnctype, 1);
    // A form without METHOD gets subtype 1, which the exporter writes as GET; post above gave 2.
    // Without ENCTYPE the flag to send it stays 0.
    EXPECT_EQ(ObjectStore.FormStart(1).Subtype, 1);
    EXPECT_EQ(ObjectStore.FormStart(1).SendEnctype, 0);

    // The showValue column is 1 when a VALUE attribute is present, even an empty one as for h, and
    // 0 when it is missing. Brackets and ampersands are dropped from names, so a<b&c is stored as
    // abc. SIZE defaults to 20 and stops at 255, as 999 shows.
    struct Field {
        int subtype;
        const char* name;
        int showValue;
        const char* value;
        int size, checked;
    } fields[] = {{1, "abc", 1, "val", 30, 0}, {2, "pw", 0, "", 20, 0}, {3, "f", 0, "", 20, 0},
                  {5, "h", 1, "", 20, 0},      {6, "r", 1, "1", 20, 1}, {7, "k", 0, "", 20, 0},
                  {1, "e", 0, "", 255, 0},     {1, "", 0, "", 20, 0}};
    for (int i = 0; i < 8; ++i) {
        TFormFieldRecord& f = ObjectStore.FormField(i);
        const Field& e = fields[i];
        EXPECT_EQ(f.Subtype, e.subtype) << i;
        EXPECT_EQ(f.Name.str(), e.name) << i;
        EXPECT_EQ(f.ShowValue(), e.showValue) << i;
        // A field without VALUE has nothing defined to compare, so its text is not read.
        if (e.showValue) {
            EXPECT_EQ(f.Value().str(), e.value) << i;
        }
        EXPECT_EQ(f.WidthChars(), e.size) << i;
        EXPECT_EQ(f.Checked(), e.checked) << i;
    }
    // Subtypes are 1 submit, 2 picture and 3 reset. An IMAGE button whose picture cannot be
    // fetched, or that names none, falls back to a plain submit button without a caption.
    struct Button {
        int subtype;
        const char* name;
        const char* caption;
    } buttons[] = {
        {1, "go", "Cerca!"}, {3, "", "Annulla"}, {2, "img", ""}, {1, "", ""}, {1, "", ""}};
    for (int i = 0; i < 5; ++i) {
        const TFormButtonRecord& b = ObjectStore.FormButton(i);
        EXPECT_EQ(b.Subtype, buttons[i].subtype) << i;
        EXPECT_EQ(b.Name.str(), buttons[i].name) << i;
        EXPECT_EQ(b.Caption.str(), buttons[i].caption) << i;
    }
    EXPECT_EQ(ObjectStore.FormButton(2).Picture, 0);
    EXPECT_EQ(ObjectStore.Image(0).Alias.str(), "auto-import");
}

TEST_F(ImportTest, TextAreasTakeTheirTextOnlyUpToTheirOwnClosingTag) {
    // Sizes start at 40 columns by 10 rows when not given and are raised to at least 10 by 3 and
    // cut at 255, so 5 by 2 becomes 10 by 3. The text between the tags is kept raw, entities and
    // tags included. If no closing TEXTAREA follows, it stays in the page and the field has none.
    struct Case {
        const char* html;
        const char* markup; // after the field's tag
        int columns, rows;
        const char* text; // nullptr: none
    } cases[] = {
        {"<TEXTAREA NAME=t COLS=5 ROWS=2>riga 1\r\n&amp; <b>riga</TEXTAREA>dopo", "dopo", 10, 3,
         "riga 1\r\n&amp; <b>riga"},
        {"<textarea name=t cols=60 rows=4>moderno</textarea>dopo", "dopo", 60, 4, "moderno"},
        {"<TEXTAREA NAME=t>testo</P>dopo", "testodopo", 40, 10, nullptr},
        {"<TEXTAREA NAME=t></TEXTAREA>dopo", "dopo", 40, 10, nullptr},
        {"<TEXTAREA NAME=t COLS=1000 ROWS=-1>x", "x", 255, 3, nullptr},
    };
    for (const Case& c : cases) {
        // The field must be number 0 in each case, as the expected tag says.
        ResetDocument();
        EXPECT_EQ(Import(c.html), "\n" + Tag(inputStat, 0) + c.markup + "<BR>") << c.html;
        TFormFieldRecord& f = ObjectStore.FormField(0);
        EXPECT_EQ(f.Subtype, 4);
        EXPECT_EQ(f.Name.str(), "t");
        EXPECT_EQ(f.Columns(), c.columns) << c.html;
        EXPECT_EQ(f.Rows(), c.rows) << c.html;
        EXPECT_EQ(f.ShowValue(), c.text ? 1 : 0) << c.html;
        if (c.text) {
            // The block is stored with a closing zero byte that counts in its length. A string
            // built from c.text stops before it, so it is added by hand.
            EXPECT_EQ(*f.Block, std::string(c.text) + '\0') << c.html;
        } else EXPECT_FALSE(f.Block.has_value()) << c.html;
    }
}

TEST_F(ImportTest, SelectsBecomeOptionLists) {
    // An option without VALUE uses its label as value, so Milano appears twice. A leading blank of
    // a label is dropped and a trailing one kept, and the ampersand in d&ue disappears. None of
    // the option text may show up in the page.
    EXPECT_EQ(Import("<SELECT NAME=citta SIZE=3 MULTIPLE><OPTION VALUE=rm SELECTED>Roma"
                     "<OPTION>Milano<option value=\"na\" selected> Napoli </SELECT>dopo"
                     "<select name=s><option>uno</option><option>d&ue</select>"),
              "\n" + Tag(inputStat, 0) + "dopo" + Tag(inputStat, 1) + "<BR>");
    TFormFieldRecord& list = ObjectStore.FormField(0);
    // A SIZE makes a list, subtype 8, with the size in WidthChars; without one it is a drop-down,
    // subtype 9, of width 1. Rows holds the number of options.
    EXPECT_EQ(list.Subtype, 8);
    EXPECT_EQ(list.WidthChars(), 3);
    EXPECT_EQ(list.MultipleSelection(), 1);
    EXPECT_EQ(list.Rows(), 3);
    // Label, value and mark each end in CR LF. The mark is x for a selected option and an empty
    // line for the others, and a zero byte closes the block.
    EXPECT_EQ(*list.Block, "Roma\r\nrm\r\nx\r\nMilano\r\nMilano\r\n\r\nNapoli \r\nna\r\nx\r\n" +
                               std::string(1, '\0'));
    TFormFieldRecord& drop = ObjectStore.FormField(1);
    EXPECT_EQ(drop.Subtype, 9);
    EXPECT_EQ(drop.WidthChars(), 1);
    EXPECT_EQ(drop.MultipleSelection(), 0);
    EXPECT_EQ(drop.Rows(), 2);
    EXPECT_EQ(*drop.Block, "uno\r\nuno\r\n\r\ndue\r\ndue\r\n\r\n" + std::string(1, '\0'));
}

// A page written as in the late 1990s, with its tags and attribute names in either case.
std::string OldStylePage(bool lower) {
    // Only what passes through this changes case: tag and attribute names. Texts and values such
    // as POST or the colours are joined in outside it, so both pages say the same and differ in
    // their names alone.
    auto t = [lower](std::string tag) {
        if (lower)
            for (char& c : tag)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        return tag;
    };
    return t("<HTML><HEAD><TITLE>") + "Corso di storia" + t("</TITLE></HEAD>") +
           t("<BODY BGCOLOR=") + "\"#FFFFCC\"" + t(" TEXT=") + "\"#000000\">" + t("<CENTER><H1>") +
           "Le lezioni" + t("</H1></CENTER>") + t("<FONT SIZE=") + "+1>Benvenuti" +
           t("</FONT><P>") + t("<TABLE BORDER=") + "1" + t(" WIDTH=") + "\"90%\"" +
           t(" CELLPADDING=") + "4>" + t("<TR><TH WIDTH=") + "\"30%\">Data" + t("<TH>") +
           "Argomento" + t("<TR><TD>") + "1 marzo" + t("<TD ALIGN=") + "LEFT>La citt&agrave;" +
           t("</TABLE>") + t("<FORM METHOD=") + "POST" + t(" ACTION=") + "\"/cgi-bin/iscrivi\">" +
           t("<INPUT TYPE=") + "TEXT" + t(" NAME=") + "nome>" + t("<SELECT NAME=") + "corso>" +
           t("<OPTION SELECTED>") + "Storia" + t("<OPTION>") + "Arte" + t("</SELECT>") +
           t("<TEXTAREA NAME=") + "note>Scrivi qui" + t("</TEXTAREA>") + t("<INPUT TYPE=") +
           "SUBMIT" + t(" VALUE=") + "Invia>" + t("</FORM></BODY></HTML>");
}

TEST_F(ImportTest, AModernPageInLowerCaseGivesWhatTheOldOneGives) {
    // Writes out each record of the listed kinds as bytes. Comparing these covers all that the
    // records store, where separate checks would miss a field; pictures are not listed, as the
    // page has none.
    auto records = [] {
        std::vector<std::vector<uint8_t>> bytes;
        for (uint8_t kind :
             {testoHtml, internetLink, tabellaHtml, inputStat, bottoneCGI, inizioForm})
            for (int32_t i = 0; i < ObjectStore.Count(kind); ++i) {
                ObjectRecord& r = ObjectStore.Record(kind, i);
                std::vector<uint8_t> b(r.ByteSize());
                r.Write(b.data());
                bytes.push_back(std::move(b));
            }
        return bytes;
    };
    const std::string upper = Import(OldStylePage(false));
    const auto upperRecords = records();
    // Two imports that both went wrong in the same way would still be equal, so the first one is
    // checked against known results before it serves as the measure.
    EXPECT_EQ(ObjectStore.Page(page).Title.str(), "Corso di storia");
    EXPECT_EQ(ObjectStore.Count(tabellaHtml), 1);
    // The text input, the SELECT and the TEXTAREA; the submit button is kept as another kind.
    EXPECT_EQ(ObjectStore.Count(inputStat), 3);
    EXPECT_EQ(ObjectStore.Table(0).WidthPercent, 90);
    // The first column asks for 30% and the second for nothing. The stored widths are shares of
    // the whole table, so the first comes out larger than it asked.
    EXPECT_EQ(ObjectStore.Table(0).ColumnWidths[0], 75);
    EXPECT_NE(upper.find("<FONT SIZE=4>Benvenuti<FONT SIZE=3>"), std::string::npos) << upper;
    // Empties the document so that the second import numbers its objects from 0 as the first did;
    // otherwise the tags in the markup and the records would differ.
    ResetDocument();
    const std::string lower = Import(OldStylePage(true));
    EXPECT_EQ(lower, upper);
    EXPECT_EQ(records(), upperRecords);
}

} // namespace
} // namespace tavo::test
