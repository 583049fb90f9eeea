// Key-colour transparency on images.
#include "platform/TransparentDraw.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

// The page's green occurs nowhere in the bitmap, so finding it proves that a pixel was left alone.
// qRgb sets the alpha byte to 0xFF, which is why the expected values are masked before they are
// compared with At.
const QRgb Page = qRgb(0, 128, 0);
const QRgb White = qRgb(255, 255, 255);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Blue = qRgb(0, 0, 255);

// A 4 x 4 bitmap: white with a red 2 x 2 square at (1, 1) and a blue top-left pixel.
QImage Bitmap() {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(White);
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 3; ++x) image.setPixel(x, y, Red);
    image.setPixel(0, 0, Blue);
    return image;
}

QImage PageImage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Page);
    return image;
}

// Drops the alpha byte, so an expected colour has to lose it too: Red is 0xFFFF0000 and reads here
// as 0x00FF0000.
QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0x00FFFFFF; }

TEST(TransparentDraw, KeyColourLetsThePageShowAndTheSourceStaysAsItWas) {
    const QImage bitmap = Bitmap();
    const QImage before = bitmap.copy();
    QImage page = PageImage(10, 10);
    {
        // The painter lives in a block of its own so that painting has ended before the page's
        // pixels are read.
        QPainter p(&page);
        DrawTransparent(p, 3, 2, bitmap);
    }
    // The bitmap lands at (3, 2), so page (4, 3) is its red pixel (1, 1), and (6, 5) is its white
    // corner (3, 3), where the page shows. (0, 0) lies outside the drawing.
    struct Case {
        int x, y;
        QRgb expected;
    } cases[] = {
        {3, 2, Blue & 0xFFFFFF}, {4, 3, Red & 0xFFFFFF},  {5, 4, Red & 0xFFFFFF},
        {6, 5, Page & 0xFFFFFF}, {4, 2, Page & 0xFFFFFF}, {0, 0, Page & 0xFFFFFF},
    };
    for (const auto& c : cases) EXPECT_EQ(At(page, c.x, c.y), c.expected) << c.x << "," << c.y;
    EXPECT_EQ(bitmap, before);
}

TEST(TransparentDraw, KeyColourMissingFromThePictureDrawsItOpaque) {
    const QImage bitmap = Bitmap();
    QImage page = PageImage(6, 6);
    {
        QPainter p(&page);
        // Key yellow (COLORREF 0x0000FFFF) does not occur: every source pixel lands.
        DrawTransparentRect(p, QRect(1, 1, 3, 3), bitmap, QRect(0, 0, 3, 3), 0x0000FFFF);
    }
    // Source (0, 0) goes to page (1, 1), so page (2, 2) is the red source pixel (1, 1). The target
    // covers 1 to 3 each way, which makes (4, 4) the first pixel past its corner.
    EXPECT_EQ(At(page, 1, 1), Blue & 0xFFFFFF);
    EXPECT_EQ(At(page, 2, 1), White & 0xFFFFFF);
    EXPECT_EQ(At(page, 2, 2), Red & 0xFFFFFF);
    EXPECT_EQ(At(page, 0, 0), Page & 0xFFFFFF);
    EXPECT_EQ(At(page, 4, 4), Page & 0xFFFFFF);

    // With white as the key the same part lets the page through where it is white.
    QImage again = PageImage(6, 6);
    {
        QPainter p(&again);
        DrawTransparentRect(p, QRect(1, 1, 3, 3), bitmap, QRect(0, 0, 3, 3), 0x00FFFFFF);
    }
    EXPECT_EQ(At(again, 2, 1), Page & 0xFFFFFF);
    EXPECT_EQ(At(again, 2, 2), Red & 0xFFFFFF);
}

TEST(TransparentDraw, StretchingKeepsTheOriginalKeyCrisp) {
    const QImage bitmap = Bitmap();
    QImage page = PageImage(8, 8);
    {
        QPainter p(&page);
        StretchDrawTransparent(p, QRect(0, 0, 8, 8), bitmap);
    }
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Four pixels become eight, so each source pixel covers a 2 x 2 block: page 2 to 5 is
            // the red square. A blended edge would give a colour that is in neither picture and
            // fail here.
            const QRgb source = bitmap.pixel(x / 2, y / 2) & 0xFFFFFF;
            const QRgb expected = source == (White & 0xFFFFFF) ? Page & 0xFFFFFF : source;
            EXPECT_EQ(At(page, x, y), expected) << x << "," << y;
        }
    }
}

} // namespace
} // namespace tavo
