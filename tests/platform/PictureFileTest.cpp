// Picture files read for the image cache: Qt's formats and our PCX reader.
#include "platform/PictureFile.h"
#include "platform/PicturePcx.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include <filesystem>
#include <fstream>

namespace tavo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A PCX file: header, run-length coded lines (every run written as a count byte),
// and for 8-bit single-plane pictures the 256-colour palette.
Bytes MakePcx(int width, int height, int bits, int planes, const std::vector<Bytes>& lines,
              const Bytes& headerPalette = {}) {
    // The vector starts as 128 zero bytes, the size of a PCX header, so each field not set below
    // reads as 0, including the left and top edges. The right and bottom edges are stored
    // inclusive with the low byte first: a width of 10 is written as 9, 0.
    Bytes f(128, 0);
    f[0] = 0x0A;
    f[1] = 5;
    f[2] = 1;
    f[3] = uint8_t(bits);
    f[8] = uint8_t(width - 1);
    f[9] = uint8_t((width - 1) >> 8);
    f[10] = uint8_t(height - 1);
    f[11] = uint8_t((height - 1) >> 8);
    // Bytes 16 to 63 hold the header's 16-colour palette, three bytes a colour. More than 48 bytes
    // would run into the fields after it, such as the plane count at 65.
    std::copy(headerPalette.begin(), headerPalette.end(), f.begin() + 16);
    f[65] = uint8_t(planes);
    // A line holds its planes one after another, so six bytes over three planes give 2 bytes per
    // plane line. Only the low byte is stored, which limits the helper to fewer than 256.
    const size_t bpl = lines.empty() ? 0 : lines[0].size() / planes;
    f[66] = uint8_t(bpl);
    for (const auto& line : lines)
        for (uint8_t b : line) {
            // The count byte 0xC1 means a run of one. With it in front, pixel values of 0xC0 and
            // above can't be mistaken for counts themselves.
            f.push_back(0xC1);
            f.push_back(b);
        }
    return f;
}

TEST(Pcx, EightBitWithPaletteAndLongRuns) {
    Bytes f(128, 0);
    f[0] = 0x0A, f[1] = 5, f[2] = 1, f[3] = 8, f[8] = 3, f[10] = 1, f[65] = 1, f[66] = 4;
    // 4 x 2 pixels: a run of 6 crossing the line end, then two literal bytes.
    for (uint8_t b : {uint8_t(0xC6), uint8_t(1), uint8_t(2), uint8_t(0x05)}) f.push_back(b);
    // 0x0C marks the 256-colour palette, which takes the last 768 bytes of the file. Entry i is
    // (i, 255 - i, 7), so a pixel of value 5 must come out as (5, 250, 7).
    f.push_back(0x0C);
    for (int i = 0; i < 256; ++i) {
        f.push_back(uint8_t(i));
        f.push_back(uint8_t(255 - i));
        f.push_back(7);
    }
    QImage img = ReadPcx(f.data(), f.size());
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(4, 2));
    // The decoded rows are 1 1 1 1 and 1 1 2 5. Pixels (3, 0) and (1, 1) lie on either side of the
    // line end within the same run, so a reader that dropped the rest of a run at each line would
    // fail here.
    EXPECT_EQ(img.pixel(3, 0), qRgb(1, 254, 7));
    EXPECT_EQ(img.pixel(1, 1), qRgb(1, 254, 7));
    EXPECT_EQ(img.pixel(2, 1), qRgb(2, 253, 7));
    EXPECT_EQ(img.pixel(3, 1), qRgb(5, 250, 7));
}

TEST(Pcx, TrueColourMonochromeAndSixteenColours) {
    // 2 x 1, three planes: red line, green line, blue line.
    QImage rgb = ReadPcx(MakePcx(2, 1, 8, 3, {{10, 20, 30, 40, 50, 60}}).data(),
                         MakePcx(2, 1, 8, 3, {{10, 20, 30, 40, 50, 60}}).size());
    ASSERT_FALSE(rgb.isNull());
    EXPECT_EQ(rgb.pixel(0, 0), qRgb(10, 30, 50));
    EXPECT_EQ(rgb.pixel(1, 0), qRgb(20, 40, 60));

    // Ten pixels at one bit each need two bytes, with the highest bit leftmost. Pixel 9 is the
    // second bit of the second byte, and a set bit is white.
    Bytes mono = MakePcx(10, 1, 1, 1, {{0b10100000, 0b01000000}});
    QImage m = ReadPcx(mono.data(), mono.size());
    ASSERT_FALSE(m.isNull());
    EXPECT_EQ(m.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(m.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(m.pixel(2, 0), qRgb(255, 255, 255));
    EXPECT_EQ(m.pixel(9, 0), qRgb(255, 255, 255));

    // 16 colours in four bit planes; pixel 0 has planes 0 and 2 set: colour 5.
    Bytes palette(48);
    // Only red is filled in, as 16 times the index, so colour 5 must read back as (80, 0, 0). Each
    // plane gives one bit of the index: planes 0 and 2 add 1 and 4.
    for (int i = 0; i < 16; ++i) palette[3 * i] = uint8_t(i * 16);
    Bytes ega = MakePcx(1, 1, 1, 4, {{0x80, 0x00, 0x80, 0x00}}, palette);
    QImage e = ReadPcx(ega.data(), ega.size());
    ASSERT_FALSE(e.isNull());
    EXPECT_EQ(e.pixel(0, 0), qRgb(80, 0, 0));
}

TEST(Pcx, DamagedFilesGiveNoPicture) {
    // An undamaged file of 152 bytes: the header and twelve pairs of count and value. Cutting
    // three bytes leaves a count with no value after it, and setting one plane at 8 bits calls for
    // a palette that isn't there.
    Bytes good = MakePcx(2, 2, 8, 3, {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}});
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"cut short", [](Bytes& f) { f.resize(f.size() - 3); }},
        {"header only", [](Bytes& f) { f.resize(100); }},
        {"no signature", [](Bytes& f) { f[0] = 0x0B; }},
        {"huge width", [](Bytes& f) { f[8] = 0xFF, f[9] = 0xFF; }},
        {"line shorter than the width", [](Bytes& f) { f[66] = 1, f[8] = 200; }},
        {"bits per pixel 3", [](Bytes& f) { f[3] = 3; }},
        {"no palette marker", [](Bytes& f) { f[65] = 1; }},
    };
    for (const auto& c : cases) {
        // Each case damages its own copy, so a failure points to that one change alone.
        Bytes f = good;
        c.damage(f);
        EXPECT_TRUE(ReadPcx(f.data(), f.size()).isNull()) << c.what;
    }
}

// What Qt's reader gives when it guesses the format from the content.
QImage ReadByContent(const std::filesystem::path& path) {
    // Deciding from content makes Qt ignore the file's suffix. A failed read returns a null image,
    // which still compares equal to another null image.
    QImageReader reader(QString::fromStdString(path.string()));
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

TEST(PictureFile, ReadsTheFormatsByContent) {
    test::TempDir dir;
    QImage src(3, 2, QImage::Format_RGB32);
    src.fill(qRgb(200, 10, 10));
    src.setPixel(1, 1, qRgb(10, 200, 30));
    struct Case {
        const char* name;
        const char* format;
    } cases[] = {{"p.bmp", "BMP"},
                 {"p.png", "PNG"},
                 {"p.jpg", "JPEG"},
                 {"p.tif", "TIFF"},
                 {"png_named.gif", "PNG"}};
    // The entry png_named.gif holds PNG data under a GIF suffix, so it opens only if the signature
    // counts for more than the name. Colours aren't compared with the source because JPEG doesn't
    // keep them exactly.
    for (const auto& c : cases) {
        const auto path = (dir / c.name).string();
        ASSERT_TRUE(src.save(QString::fromStdString(path), c.format)) << c.name;
        QImage img = ReadPictureFile(path);
        ASSERT_FALSE(img.isNull()) << c.name;
        EXPECT_EQ(img.size(), QSize(3, 2)) << c.name;
        // The reader named from the signature gives what the guess gives, pixel for
        // pixel, and so for the file cut short.
        EXPECT_EQ(img, ReadByContent(path)) << c.name;
        const auto cut = dir / (std::string("cut_") + c.name);
        fs::copy_file(path, cut);
        // Half a file may give a partial picture or none, depending on the format. The test fixes
        // neither result, only that both ways of reading agree.
        fs::resize_file(cut, fs::file_size(cut) / 2);
        EXPECT_EQ(ReadPictureFile(cut.string()), ReadByContent(cut)) << c.name;
    }
    // The smallest GIF: one white pixel.
    const unsigned char gif[] = {'G', 'I',  'F',  '8',  '9', 'a', 1, 0,   1, 0, 0x80, 0,
                                 0,   0xFF, 0xFF, 0xFF, 0,   0,   0, ',', 0, 0, 0,    0,
                                 1,   0,    1,    0,    0,   2,   2, 'D', 1, 0, ';'};
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // file is read.
    std::ofstream(dir / "one.gif", std::ios::binary)
        .write(reinterpret_cast<const char*>(gif), sizeof gif);
    QImage g = ReadPictureFile((dir / "one.gif").string());
    ASSERT_FALSE(g.isNull());
    EXPECT_EQ(g.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(g, ReadByContent(dir / "one.gif"));

    Bytes pcx = MakePcx(2, 1, 8, 3, {{1, 2, 3, 4, 5, 6}});
    std::ofstream(dir / "x.pcx", std::ios::binary)
        .write(reinterpret_cast<const char*>(pcx.data()), pcx.size());
    PictureFileLoader loader;
    auto pic = loader.LoadPicture((dir / "x.pcx").string());
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->Width(), 2);
    // A missing file and a text file with a picture's suffix must both give an empty result.
    EXPECT_FALSE(loader.LoadPicture((dir / "none.png").string()));
    std::ofstream(dir / "text.gif") << "not a picture";
    EXPECT_FALSE(loader.LoadPicture((dir / "text.gif").string()));
}

} // namespace
} // namespace tavo
