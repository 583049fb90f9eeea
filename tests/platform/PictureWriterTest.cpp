// Pictures written as GIF and JPEG, read back by Qt's readers and by giftext.
#include "platform/PictureWriter.h"
#include "platform/PictureFile.h"

#include "TempDir.h"
#include "Tools.h"

#include <gtest/gtest.h>

#include <QImage>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace tavo {
namespace {

using test::TempDir;

// Thousands of colours, the left columns transparent.
QImage ManyColours(int width, int height) {
    // Red steps by 3 and green by 5, both odd, so modulo 256 neither repeats within 256 columns or
    // rows. No two pixels of a picture up to that size share a colour: 150 x 70 gives 10,500.
    QImage img(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.setPixel(x, y, qRgba(x * 3 % 256, y * 5 % 256, (x * y) % 256, x < 8 ? 0 : 255));
    return img;
}

std::set<QRgb> Colours(const QImage& image) {
    std::set<QRgb> colours;
    // Converting to RGB32 makes every pixel opaque, so colours that differ only in alpha count
    // once.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) colours.insert(rgb.pixel(x, y));
    return colours;
}

// A file that can't be opened gives an empty string, so the searches made in it fail.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PictureWriter, GifHoldsAtMost256ColoursAndThePicturesSize) {
    TempDir dir;
    const QImage picture = ManyColours(150, 70);
    // The check on the result means something only if the source has more colours than a GIF table
    // can hold.
    ASSERT_GT(Colours(picture).size(), 256u);
    const std::string path = (dir / "pasted.gif").string();
    ASSERT_TRUE(SaveAsGif(picture, path));

    const QImage back = ReadPictureFile(path);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), picture.size());
    EXPECT_LE(Colours(back).size(), 256u);
    // Column 2 is among the eight transparent ones, whose hidden red, green and blue values must
    // not show through.
    EXPECT_EQ(back.pixel(2, 30), qRgb(255, 255, 255)) << "transparent parts are white";

    const std::string listing = (dir / "giftext.txt").string();
    ASSERT_EQ(test::RunTool({"giftext", "-c", path}, "", listing), 0);
    const std::string text = ReadText(listing);
    EXPECT_NE(text.find("Screen Size - Width = 150, Height = 70."), std::string::npos) << text;
    EXPECT_NE(text.find("Image Size - Left = 0, Top = 0, Width = 150, Height = 70."),
              std::string::npos);
    EXPECT_NE(text.find("GIF file terminated normally."), std::string::npos);
    // Matches one colour table line of the listing, such as "12: ffh 00h 80h". The lower bound
    // below keeps a pattern that matches nothing from passing as a small table.
    const std::regex entry(R"(\b(\d+): [0-9a-f]{2}h [0-9a-f]{2}h [0-9a-f]{2}h)");
    int entries = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry);
         it != std::sregex_iterator(); ++it)
        ++entries;
    EXPECT_GT(entries, 2);
    EXPECT_LE(entries, 256);
}

TEST(PictureWriter, AFewColoursSurviveExactly) {
    QImage picture(9, 5, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    picture.setPixel(4, 2, qRgb(250, 0, 0));
    // This is the last pixel of the picture, so image data that ends too early shows up here.
    // Three colours fit the table easily, which is why the comparison allows no tolerance.
    picture.setPixel(8, 4, qRgb(0, 128, 255));
    const auto bytes = EncodeGif(picture);
    ASSERT_TRUE(bytes);
    const QImage back = QImage::fromData(bytes->data(), static_cast<int>(bytes->size()), "GIF");
    ASSERT_EQ(back.size(), picture.size());
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(back.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
}

TEST(PictureWriter, JpegHonoursQualityAndSmoothing) {
    TempDir dir;
    const QImage picture = ManyColours(160, 120);
    const auto low = EncodeJpeg(picture, 10, 0);
    const auto high = EncodeJpeg(picture, 95, 0);
    // Quality is the same as for `high`, so any difference between the two comes from smoothing
    // alone.
    const auto smooth = EncodeJpeg(picture, 95, 100);
    ASSERT_TRUE(low && high && smooth);
    EXPECT_LT(low->size(), high->size());
    EXPECT_NE(*smooth, *high);
    EXPECT_LT(smooth->size(), high->size()) << "smoothing takes detail away";

    const std::string path = (dir / "pasted.jpg").string();
    ASSERT_TRUE(SaveAsJpeg(picture, path, 75, 0));
    const QImage back = ReadPictureFile(path);
    EXPECT_EQ(back.size(), picture.size());
    // The picture survives as far as JPEG keeps it.
    const QRgb p = back.pixel(100, 60), q = picture.pixel(100, 60);
    // Around this point red and green change by 3 and 5 from pixel to pixel, while blue jumps by
    // 60 from one column to the next. Only the two gentle channels are held to a tolerance.
    EXPECT_NEAR(qRed(p), qRed(q), 40);
    EXPECT_NEAR(qGreen(p), qGreen(q), 40);
}

TEST(PictureWriter, NothingIsWrittenForAnEmptyPictureOrAFolderThatIsNotThere) {
    TempDir dir;
    EXPECT_FALSE(EncodeGif(QImage()));
    EXPECT_FALSE(EncodeJpeg(QImage(), 75, 0));
    const QImage picture = ManyColours(4, 4);
    // The folder "none" is never created, so both savers must return false instead of making it
    // themselves.
    EXPECT_FALSE(SaveAsGif(picture, (dir / "none" / "a.gif").string()));
    EXPECT_FALSE(SaveAsJpeg(picture, (dir / "none" / "a.jpg").string(), 75, 0));
}

} // namespace
} // namespace tavo
