// The GIF transparency rewriter: its bytes for each kind of file, every output read again
// by Qt's GIF reader and by giftext, and the file replacement that never touches the
// user's own file.
#include "convert/GifRewrite.h"
#include "platform/PictureWriter.h"
#include "platform/core/GifTransparency.h"
#include "platform/core/Process.h"

#include "ScriptedMessageSink.h"
#include "TempDir.h"

#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tavo {
namespace {

// Takes ints so that bytes above 0x7F can be written as plain hex without a narrowing error.
// Appending one char at a time also keeps zero bytes, which a C string literal would end at.
std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

// Header and screen descriptor of a 1 x 1 picture; `colours` entries of a global table
// (none: no table), 0x111111, 0x222222, ... each.
std::string Head(const char* version, int colours, int background = 0) {
    // The version is taken as given, so the caller chooses between GIF87a and GIF89a. The two
    // little-endian sizes that follow are 1 and 1, the same as the defaults of Rewrite.
    std::string g = version;
    g += B({1, 0, 1, 0});
    // A GIF table holds 2 << bits entries, so this looks for the smallest size that takes them: 2
    // colours give bits 0, 3 or 4 give bits 1, 5 give bits 2.
    int bits = 0;
    while (colours > (2 << bits)) ++bits;
    // Bit 7 announces the table. With no colours the packed byte is 0, but the background index is
    // still written, which the case without a table relies on.
    g += B({colours ? 0x80 | bits : 0, background, 0});
    // Entry 0 is 0x111111 and entry 1 is 0x222222. Having three equal bytes, a grey reads the same
    // in RGB and in BGR order, so the byte order of the key colour plays no part in these cases.
    for (int i = 0; i < colours; ++i) g += std::string(3, static_cast<char>(0x11 * (i + 1)));
    // Black entries fill the table up to the size announced: 3 colours need one of them. The test
    // on colours stops a picture without a table from getting two.
    for (int i = colours; colours && i < (2 << bits); ++i) g += std::string(3, '\0');
    return g;
}
// In the packed byte, bit 0 is the transparency flag and the disposal starts at bit 2, so 0x09 is
// disposal 2 with transparency and 0x08 the same without it. Only the low byte of the delay is
// set, which limits it to 255.
std::string Control(int packed, int delay, int index) {
    return B({0x21, 0xF9, 4, packed, delay, 0, index, 0});
}
// One 1 x 1 image; with `local` a two-entry table of its own: 0x222222 then 0x111111.
std::string Image(bool local = false) {
    // The descriptor has position 0, 0 and size 1 x 1. A packed byte of 0x80 announces a local
    // table of two entries, in the reverse order of the global one: 0x111111 is index 0 globally
    // but 1 here, so the index shows which table was searched.
    std::string s = B({0x2C, 0, 0, 0, 0, 1, 0, 1, 0, local ? 0x80 : 0});
    if (local) s += std::string(3, '\x22') + std::string(3, '\x11');
    // The LZW minimum code size comes first, then one data sub-block of two bytes, then the empty
    // sub-block that ends the image.
    return s + B({2, 2, 0x44, 1, 0});
}
// The application extension that makes an animation loop; a count of 0 means without end.
const std::string Looping = B({0x21, 0xFF, 11}) + "NETSCAPE2.0" + B({3, 1, 0, 0, 0});
// The text goes into a single sub-block whose length is one byte, so it can have at most 255
// characters.
std::string Comment(const std::string& text) {
    return B({0x21, 0xFE, static_cast<int>(text.size())}) + text + B({0});
}
const std::string End = B({0x3B});

// Missing is in no table built here, as those hold greys and black padding.
constexpr uint32_t Grey11 = 0x111111, Grey22 = 0x222222, Missing = 0x0000FF;

// Runs the rewriter in memory. The output is handed over whatever the outcome, so a test can also
// look at what a refused file left behind.
GifRewriteResult Rewrite(const std::string& in, std::string& out, uint32_t colour, bool transparent,
                         uint16_t w = 1, uint16_t h = 1) {
    std::istringstream input(in);
    std::ostringstream output;
    const GifRewriteResult r = RewriteGif(input, output, {colour, transparent, w, h});
    out = output.str();
    return r;
}

// What giftext (giflib) says of the file: its exit code and its text.
struct GiftextReport {
    // Stays different from the 0 of a good run until the program has been run.
    int code = -1;
    std::string text;
};
GiftextReport Giftext(const std::string& path) {
    const std::string report = path + ".txt";
    GiftextReport r;
    // The report is written beside the picture and read back once the program has ended. If it
    // can't be opened, the text stays empty and the searches in it fail.
    r.code = RunProgramToEnd("giftext", {path}, {"", report, ""});
    std::ifstream in(report);
    r.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return r;
}

// Each output is checked against its expected bytes, then read by Qt and by giftext,
// which must both take it as a whole GIF with the transparency it was given.
TEST(RewriteGif, BytesOfEachKindOfFileAndBothReadersAgree) {
    struct Case {
        const char* what;
        std::string in;
        uint32_t colour;
        bool transparent;
        std::string out;
        // The index the result must report, also when transparency is cleared: that case finds
        // 0x222222 at index 1 although its flag goes off.
        int index;
        int frames = 1;
    } cases[] = {
        {"GIF87a becomes GIF89a with the extension before the image",
         Head("GIF87a", 2) + Image() + End, Grey22, true,
         Head("GIF89a", 2) + Control(1, 0, 1) + Image() + End, 1},
        {"a colour not in the table takes the background index",
         Head("GIF89a", 4, 2) + Image() + End, Missing, true,
         Head("GIF89a", 4, 2) + Control(1, 0, 2) + Image() + End, 2},
        {"cleared: bit 0 off, disposal and delay of the waiting extension kept",
         Head("GIF89a", 2) + Control(0x09, 5, 1) + Image() + End, Grey22, false,
         Head("GIF89a", 2) + Control(0x08, 5, 1) + Image() + End, 1},
        {"set: the waiting extension's disposal and delay kept, its index replaced",
         Head("GIF89a", 2) + Control(0x08, 7, 0) + Image() + End, Grey22, true,
         Head("GIF89a", 2) + Control(0x09, 7, 1) + Image() + End, 1},
        {"an animation keeps its loop block and gets the extension before the first frame",
         Head("GIF89a", 2) + Looping + Control(0x08, 10, 0) + Image() + Control(0x08, 10, 0) +
             Image() + End,
         Grey11, true,
         Head("GIF89a", 2) + Looping + Control(0x09, 10, 0) + Image() + Control(0x08, 10, 0) +
             Image() + End,
         0, 2},
        {"the waiting extension goes past a comment to the image",
         Head("GIF89a", 2) + Control(0x04, 3, 0) + Comment("ciao") + Image() + End, Grey22, true,
         Head("GIF89a", 2) + Comment("ciao") + Control(0x05, 3, 1) + Image() + End, 1},
        {"a comment holding , ! ; is walked over by its length",
         Head("GIF89a", 2) + Comment(",!;\x2C\x21\x3B") + Image() + End, Grey22, true,
         Head("GIF89a", 2) + Comment(",!;\x2C\x21\x3B") + Control(1, 0, 1) + Image() + End, 1},
        {"the index comes from the image's own table, which stays as it was",
         Head("GIF89a", 2) + Image(true) + End, Grey11, true,
         Head("GIF89a", 2) + Control(1, 0, 1) + Image(true) + End, 1},
        {"a control extension with no body counts as one of flags 0",
         Head("GIF89a", 2) + B({0x21, 0xF9, 0, 0}) + Image() + End, Grey22, true,
         Head("GIF89a", 2) + Control(1, 0, 1) + Image() + End, 1},
        {"no table at all: the background index", Head("GIF89a", 0, 1) + Image() + End, Grey22,
         true, Head("GIF89a", 0, 1) + Control(1, 0, 1) + Image() + End, 1},
    };
    test::TempDir dir;
    // Numbers the output files, so a case never reads the picture or the giftext report of
    // another.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out;
        const GifRewriteResult r = Rewrite(c.in, out, c.colour, c.transparent);
        EXPECT_EQ(r.outcome, GifRewriteOutcome::Rewritten);
        EXPECT_TRUE(r.imageFound);
        EXPECT_EQ(r.transparentIndex, c.index);
        EXPECT_EQ(out, c.out);

        const std::string path = (dir / ("out" + std::to_string(n++) + ".gif")).string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the readers open it.
        std::ofstream(path, std::ios::binary) << out;
        EXPECT_EQ(IsGifTransparent(path), c.transparent ? GifTransparent : GifNotTransparent);
        QImageReader reader(QString::fromStdString(path));
        EXPECT_EQ(reader.format(), "gif");
        EXPECT_EQ(reader.imageCount(), c.frames);
        EXPECT_FALSE(reader.read().isNull()) << reader.errorString().toStdString();
        const GiftextReport g = Giftext(path);
        EXPECT_EQ(g.code, 0) << g.text;
        EXPECT_NE(g.text.find("GIF file terminated normally."), std::string::npos) << g.text;
        const size_t on = g.text.find("Transparency on: ");
        // Stops the test here, because an offset computed from npos would wrap round and compare
        // unrelated text.
        ASSERT_NE(on, std::string::npos) << g.text;
        // The label is 17 characters long. Three are compared, so "no" takes its line end along.
        // The search finds the first report, which in the animation is that of the first frame,
        // the one that was changed.
        EXPECT_EQ(g.text.substr(on + 17, 3), c.transparent ? "yes" : "no\n");
        // giftext gives no index when the flag is off.
        if (c.transparent) {
            EXPECT_NE(g.text.find("Transparent Index: " + std::to_string(c.index)),
                      std::string::npos)
                << g.text;
        }
    }
}

// The cuts are chosen by length: a head with two colours has 13 bytes and a table of 6, so keeping
// 16 of the 19 leaves one colour of the two.
TEST(RewriteGif, RefusesWhatItCannotCopy) {
    struct Case {
        const char* what;
        std::string in;
        GifRewriteOutcome outcome;
        bool imageFound;
    } cases[] = {
        {"a JPEG", B({0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10}) + "JFIF", GifRewriteOutcome::NotGif, false},
        {"shorter than a header", "GI", GifRewriteOutcome::NotGif, false},
        {"an unknown block", Head("GIF89a", 2) + B({0x99}) + Image(),
         GifRewriteOutcome::UnknownBlock, false},
        {"ends inside the colour table", Head("GIF89a", 2).substr(0, 16),
         GifRewriteOutcome::Damaged, false},
        {"ends inside a comment", Head("GIF89a", 2) + B({0x21, 0xFE, 9, 'a'}),
         GifRewriteOutcome::Damaged, false},
        {"ends before any image", Head("GIF89a", 2) + Control(1, 0, 0), GifRewriteOutcome::Damaged,
         false},
        {"ends inside the image descriptor", Head("GIF89a", 2) + B({0x2C, 0, 0}),
         GifRewriteOutcome::Damaged, false},
        // A file of no image is copied as it is, and has no transparency to give.
        {"the trailer before any image", Head("GIF89a", 2) + Control(1, 0, 0) + End,
         GifRewriteOutcome::Rewritten, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out;
        const GifRewriteResult r = Rewrite(c.in, out, Grey11, true);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.imageFound, c.imageFound);
        // Nothing may be written before the signature is recognised. For the other outcomes the
        // test makes no claim about the output.
        if (c.outcome == GifRewriteOutcome::NotGif) {
            EXPECT_EQ(out, "");
        }
    }
}

// The screen takes the size of the bitmap loaded from the file; a real picture written by
// giflib comes out with its key colour transparent and every other pixel as it was.
TEST(RewriteGif, APictureOfGiflibShowsItsKeyColourTransparent) {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(200, 0, 0));
    // Blue fills the lower left quarter, x 0 to 19 and y 15 to 29; the rest stays red.
    for (int y = 15; y < 30; ++y)
        for (int x = 0; x < 20; ++x) picture.setPixel(x, y, qRgb(0, 0, 255));
    test::TempDir dir;
    const std::string source = (dir / "Sorgente.gif").string();
    const std::string target = (dir / "copia.gif").string();
    ASSERT_TRUE(SaveAsGif(picture, source));
    std::ifstream in(source, std::ios::binary);
    // Kept to compare with the source after the rewrite.
    const std::string before((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());

    test::ScriptedMessageSink boxes;
    // The key colour has red in its low byte, so 0xFF0000 is the blue painted above. The last two
    // numbers are the size of the picture.
    ASSERT_TRUE(MakeGifTransparent(source, target, {0xFF0000, true, 40, 30}));
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText();
    EXPECT_FALSE(std::filesystem::exists(dir / "copia.giT")) << "the temporary file is gone";
    std::ifstream again(source, std::ios::binary);
    EXPECT_EQ(
        std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()),
        before)
        << "the user's file is never written";

    QImage read(QString::fromStdString(target));
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.size(), QSize(40, 30));
    // Two opposite corners of the blue block must be transparent; the pixel just right of it, at x
    // 20, must still be red.
    EXPECT_EQ(qAlpha(read.pixel(0, 29)), 0);
    EXPECT_EQ(qAlpha(read.pixel(19, 15)), 0);
    EXPECT_EQ(read.pixel(20, 15), qRgb(200, 0, 0));
    EXPECT_EQ(read.pixel(5, 5), qRgb(200, 0, 0));
    EXPECT_EQ(Giftext(target).code, 0);
    EXPECT_EQ(IsGifTransparent(target), GifTransparent);
}

TEST(MakeGifTransparent, AFailedRewriteLeavesTheTargetAsItWasAndSaysWhy) {
    test::TempDir dir;
    const std::string target = (dir / "copia.gif").string();
    // Stands for an earlier result, which has to survive each failure byte for byte.
    std::ofstream(target, std::ios::binary) << "prima";
    struct Case {
        const char* what;
        std::string source; // bytes of the source file; empty: no file
        const char* message;
    } cases[] = {
        {"not a GIF", "\xFF\xD8\xFF\xE0", "Formato non riconosciuto."},
        {"an unknown block", Head("GIF89a", 2) + B({0x99}),
         "Estensione del formato GIF89 sconosciuta!"},
        {"cut short", Head("GIF89a", 2) + B({0x2C, 0}), "Probabile problema in conversione."},
        {"no source file", "", "Problemi nella creazione GIF trasparente."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string source = (dir / "sorgente.gif").string();
        // The cases share one source name, so without this the last one would find the file of the
        // case before it. Removing a file that isn't there is no error.
        std::filesystem::remove(source);
        if (!c.source.empty()) std::ofstream(source, std::ios::binary) << c.source;
        test::ScriptedMessageSink boxes;
        EXPECT_FALSE(MakeGifTransparent(source, target, {0, true, 1, 1}));
        // Each kind of failure has its own message, so the text also shows which check stopped the
        // rewrite.
        EXPECT_EQ(boxes.lastText(), c.message);
        std::ifstream in(target, std::ios::binary);
        EXPECT_EQ(
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
            "prima");
        // The temporary file must be gone after a failure too, not just after a success.
        EXPECT_FALSE(std::filesystem::exists(dir / "copia.giT"));
    }
}

} // namespace
} // namespace tavo
