// Makes the sample hypertext: make_sample <folder> writes <folder>/sample.kvx
// (and the picture it embeds) through the object store and the document writer.
#include "document/DocumentHeader.h"
#include "document/FrameSet.h"
#include "document/KvxFile.h"
#include "document/NormalizeMarkup.h"
#include "document/ObjectStore.h"

#include <cstdio>
#include <fstream>
#include <string>

using namespace tavo;

namespace {

// The tag by which markup refers to a stored object; the reference packs the kind and the index,
// so table 0 gives <$08000000>.
std::string Tag(uint8_t kind, int32_t index) {
    return MakeObjectTag(MakeObjectRef(kind, uint32_t(index)));
}

// Stores `markup` as the editor stores a page: through the normalising copy.
void SetPageText(int32_t page, std::string markup) {
    std::string text = NormalizeMarkup(markup, true, false);
    // The terminator is stored with the text, because the markup is later read as a C string.
    text.push_back('\0');
    ObjectStore.Page(page).SetStoredText(text);
}

// The index returned is what links, frames and keywords use for the page, so the order of the
// calls fixes the page numbers.
int32_t NewPage(const std::string& title) {
    int32_t p = AllocObjectSlot(testoHtml);
    ObjectStore.Page(p).Status = 0;
    ObjectStore.Page(p).Title.assign(title);
    return p;
}

// A frame of the sample's frame set: `parent`'s next sub-frame at `position` % of it.
TFrame& NewFrame(TFrameSet& set, TFrame& parent, uint8_t split, const char* prefix,
                 int32_t position, int32_t size, int32_t page) {
    // The caller keeps the returned references across later calls, as main does with the root and
    // the right-hand frame, so the set must not move its frames when it grows.
    TFrame& f = set.NewFrame(&parent);
    parent.Spec.HasSubFrames = 1;
    f.Spec.ParentId = parent.Spec.Id;
    f.Spec.Split = split;
    // The set has already given the frame its Id, which makes the name distinct: prefix "C-" and
    // Id 1 give "C-1(0)".
    f.Spec.Name.assign(prefix + std::to_string(f.Spec.Id) + "(0)");
    f.Spec.PositionPercent = position;
    f.Spec.SizePercent = size;
    f.Spec.Page = page;
    return f;
}

int32_t NewKeyword(const std::string& word) {
    int32_t k = AllocObjectSlot(keyword);
    ObjectStore.Keyword(k).Keyword.assign(word);
    return k;
}

// A 24-bit BMP of a colour gradient with a frame.
bool WritePicture(const std::string& path, int width, int height) {
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16, a
    // width of 64 takes exactly 192.
    const int row = (width * 3 + 3) & ~3;
    // The pixels follow a 14-byte file header and a 40-byte information header. For 64 x 40 the
    // size is 54 + 192 * 40 = 7734.
    const int size = 54 + row * height;
    // Filled with zeros, so the fields not written below (the reserved ones, no compression, no
    // palette) and the row padding already hold the right value.
    std::string b(size_t(size), '\0');
    // BMP numbers are little-endian whatever the machine: 7734, or 0x1E36, is written as 36 1E 00
    // 00.
    auto put16 = [&](int at, int v) { b[at] = char(v), b[at + 1] = char(v >> 8); };
    auto put32 = [&](int at, int v) { put16(at, v), put16(at + 2, v >> 16); };
    b[0] = 'B', b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    put16(26, 1);
    put16(28, 24);
    put32(34, row * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A positive height means the rows are stored from the bottom up, so y = 0 is the
            // lowest row of the picture: blue grows upwards and red from left to right.
            const bool frame = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            char* px = &b[54 + y * row + x * 3];
            // The product is taken before the division to keep the steps fine: y = 20 of 40 gives
            // 127, where 255 * (y / height) would give 0.
            px[0] = char(frame ? 0 : 255 * y / height); // blue
            px[1] = char(frame ? 0 : 160);              // green
            px[2] = char(frame ? 0 : 255 * x / width);  // red
        }
    std::ofstream out(path, std::ios::binary);
    out.write(b.data(), std::streamsize(b.size()));
    // A file that could not be opened is reported here too, since writing to a failed stream
    // leaves it failed.
    return bool(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample <folder>\n");
        return 1;
    }
    const std::string folder = argv[1];
    const std::string picturePath = folder + "/sample_picture.bmp";
    // The object arrays must exist before the first slot is allocated or a record is touched
    // below.
    if (!WritePicture(picturePath, 64, 40) || !ObjectStore.AllocateArrays()) {
        std::fprintf(stderr, "make_sample: cannot make the picture\n");
        return 1;
    }
    ResetDocument();
    DocHeader.Title.assign("Ipertesto di esempio");
    DocHeader.SetAuthorsText("Esempio generato durante la compilazione.");

    // All four pages are made before any text is stored, because the texts link to each other by
    // index. The cover comes first and the frames page last, and the widget tests count on these
    // numbers, 0 to 3.
    const int32_t cover = NewPage("Copertina");
    const int32_t picturePage = NewPage("Un'immagine");
    const int32_t tablePage = NewPage("Una tabella");
    const int32_t framesPage = NewPage("Tre sezioni");

    const int32_t picture = AllocObjectSlot(immagine);
    auto& img = ObjectStore.Image(picture);
    img.Status = 1; // not a GIF file
    img.Alias.assign("Sfumatura");
    img.Path.assign(picturePath);
    // The size must agree with the one passed to WritePicture above.
    img.Width = 64;
    img.Height = 40;

    const int32_t table = AllocObjectSlot(tabellaHtml);
    auto& t = ObjectStore.Table(table);
    t.Status = 2;
    t.Fixed = 1;
    t.Name.assign("Tabella di prova");
    t.Rows = 2;
    t.Columns = 2;
    t.ColumnWidths[0] = 50;
    t.ColumnWidths[1] = 50;
    t.CellColors = std::vector<int32_t>{0x00C0FFFF, -1, -1, 0x00FFC0C0};
    // In bytes: 2 rows x 2 columns x 4 bytes for each colour. It has to change along with the
    // rows, the columns and the colour list.
    t.CellColorsSize = 16;

    const int32_t url = AllocObjectSlot(internetLink);
    ObjectStore.Url(url).Status = 0;
    ObjectStore.Url(url).Url.assign("http://www.example.org/");

    // The text is in Windows-1252, where \xE8 is an accented e; the space after it also ends the
    // hex escape. A link runs from its object's tag to the closing <%>.
    SetPageText(cover, "<CENTER><FONT SIZE=6><B>Benvenuti</B></FONT></CENTER><BR>"
                       "<FONT SIZE=3>Questo \xE8 un ipertesto di prova: testo <B>grassetto</B>, "
                       "<I>corsivo</I>, <B><I>entrambi</I></B> e <TT>a passo fisso</TT>.<BR>"
                       "<UL><LI>un elenco puntato<LI>con due voci</UL>"
                       "<DIV ALIGN=RIGHT >Testo allineato a destra<BR>"
                       "<DIV ALIGN=LEFT  >Vai alla " +
                           Tag(testoHtml, picturePage) +
                           "pagina con l'immagine<%>, "
                           "alla " +
                           Tag(testoHtml, tablePage) +
                           "pagina con la tabella<%> "
                           "oppure in rete a " +
                           Tag(internetLink, url) +
                           "example.org<%>.<BR>"
                           "Tutte e tre insieme nella " +
                           Tag(testoHtml, framesPage) +
                           "pagina a tre sezioni<%> (nel modo lettore).<BR>"
                           "<HR><FONT COLOR=#800000>Buona lettura!</FONT><BR>");
    // The picture's tag stands alone in the line, whereas the link to the cover needs its <%>.
    SetPageText(picturePage, "<B>Un'immagine nel testo</B><BR>Ecco la figura: " +
                                 Tag(immagine, picture) + " in mezzo alla riga.<BR>" +
                                 Tag(testoHtml, cover) + "Torna alla copertina<%><BR>");
    // After the table's tag come its cells, each but the last closed by <TF> and the last by <TE>:
    // four cells for the two rows of two columns.
    SetPageText(tablePage, "<B>Una tabella</B><BR>" + Tag(tabellaHtml, table) +
                               "uno<TF>due<TF>tre<TF><I>quattro</I><TE>" + Tag(testoHtml, cover) +
                               "Torna alla copertina<%><BR>");

    // The page in three frames: the cover in a column on the left, the picture and the
    // table in two rows on the right.
    NextFrameId = 0;
    auto frames = std::make_shared<TFrameSet>();
    TFrame& root = frames->NewFrame();
    frames->Root = &root;
    // The root has no parent, so its fields are filled here by hand and not through NewFrame,
    // which needs one.
    root.Spec.ParentId = -1;
    root.Spec.Name.assign("Root");
    root.Spec.Split = SplitMiddleRow; // divided into columns
    root.Spec.SizePercent = 100;
    root.Spec.Page = framesPage;
    NewFrame(*frames, root, SplitFirstColumn, "C-", 0, 40, cover);
    // This frame is itself divided, so like the root it names the frames page and not one it
    // shows. The two rows below take 50% of this frame each, not of the whole: with its 60% of the
    // width, each covers 30% of the area.
    TFrame& right = NewFrame(*frames, root, SplitLastColumn, "C-", 40, 60, framesPage);
    NewFrame(*frames, right, SplitFirstRow, "R-", 0, 50, picturePage);
    NewFrame(*frames, right, SplitLastRow, "R-", 50, 50, tablePage);
    const int32_t frameSet = AllocObjectSlot(mappaFrame);
    auto& multitext = ObjectStore.Multitext(frameSet);
    multitext.Status = 2;
    multitext.Name.assign("Tre sezioni");
    // The record shares ownership of the frame set, so the tree stays alive with the record.
    multitext.RootFrame = frames;
    ObjectStore.Page(framesPage).Status = 2; // a frame set's base page
    // The page finds its frame set through this index, so the slot had to be allocated first.
    ObjectStore.Page(framesPage).Multitext = frameSet;
    SetPageText(framesPage, "<B>Tre sezioni</B><BR>Nel modo lettore questa pagina mostra "
                            "insieme la copertina, l'immagine e la tabella.<BR>" +
                                Tag(testoHtml, cover) + "Torna alla copertina<%><BR>");

    const int32_t kwSample = NewKeyword("esempio");
    const int32_t kwPicture = NewKeyword("immagine");
    const int32_t kwTable = NewKeyword("tabella");
    // Pages refer to keywords by index, so three pages share the one record of "esempio".
    ObjectStore.Page(cover).Keywords[0] = kwSample;
    ObjectStore.Page(picturePage).Keywords[0] = kwSample;
    ObjectStore.Page(picturePage).Keywords[1] = kwPicture;
    ObjectStore.Page(tablePage).Keywords[0] = kwSample;
    ObjectStore.Page(tablePage).Keywords[1] = kwTable;

    FrameSetCodec frameSets;
    // The codec is handed over by address before saving and must outlive the call to SaveDocument;
    // it lives until main returns.
    SetFrameTreeCodec(&frameSets);
    if (!SaveDocument(folder + "/sample.kvx")) {
        std::fprintf(stderr, "make_sample: cannot write %s/sample.kvx\n", folder.c_str());
        return 1;
    }
    return 0;
}
