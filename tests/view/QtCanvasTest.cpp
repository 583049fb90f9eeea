// The Qt canvas on an image: what each drawing leaves in the pixels.
#include "document/view/QtCanvas.h"

#include "platform/PictureFile.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tavo {
namespace {

// Each test draws through a canvas onto a small grey image held in memory, then reads single
// pixels back. The expected values cover both sides of an edge, since right and bottom borders are
// exclusive. Grey 200 differs from the colours drawn, so a pixel that still has it was left alone.
QImage Blank(QRgb colour = qRgb(200, 200, 200)) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Fills, outlines, dotted lines and the XOR marks, pixel by pixel.
TEST(QtCanvas, RectanglesLinesAndMarksLandOnTheirPixels) {
    QtTextMeasurer measurer("Times New Roman", "Courier New", FontSizes{8, 10, 12, 14, 18, 24, 36},
                            96);
    QImage image = Blank();
    {
        // The inner scope ends the painter before any pixel is read; the canvas, declared after
        // it, goes first.
        QPainter p(&image);
        QtCanvas canvas(p, measurer, image.rect());
        // Colours carry red in the lowest byte: 0x000000FF must land as qRgb(255, 0, 0).
        canvas.FillRect(Rect{2, 2, 6, 5}, 0x000000FF);    // red, x 2..5, y 2..4
        canvas.FrameRect(Rect{10, 2, 14, 6}, 0x00FF0000); // blue outline x 10..13
        canvas.DrawLine(Point{20, 0}, Point{20, 9}, 0x00000000, LineStyle::Dotted);
        canvas.XorRect(Rect{30, 0, 34, 10}, XorPattern::Solid);
    }
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(5, 4), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(6, 4), qRgb(200, 200, 200)) << "the right edge lies outside";
    EXPECT_EQ(image.pixel(10, 2), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(13, 5), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(12, 4), qRgb(200, 200, 200)) << "an outline, not a fill";
    EXPECT_EQ(image.pixel(14, 5), qRgb(200, 200, 200));
    int dark = 0;
    // Each comparison adds 0 or 1 over ten pixels. A solid line would give 10 and a missing one 0,
    // so 3 to 9 passes whatever the exact dot pattern.
    for (int y = 0; y <= 9; ++y) dark += image.pixel(20, y) == qRgb(0, 0, 0);
    EXPECT_GT(dark, 2);
    EXPECT_LT(dark, 10) << "dotted";
    // Inverting grey gives 255 - 200 = 55 in each channel.
    EXPECT_EQ(image.pixel(30, 0), qRgb(55, 55, 55)) << "inverted";
    EXPECT_EQ(image.pixel(34, 0), qRgb(200, 200, 200));
}

// A picture drawn whole, scaled, and with its transparent colour left out.
TEST(QtCanvas, PicturesWholeScaledAndTransparent) {
    QtTextMeasurer measurer("Times New Roman", "Courier New", FontSizes{8, 10, 12, 14, 18, 24, 36},
                            96);
    QImage source(4, 4, QImage::Format_RGB32);
    source.fill(qRgb(0, 255, 0));
    source.setPixel(0, 3, qRgb(255, 0, 255)); // the bottom-left pixel: the key
    source.setPixel(1, 1, qRgb(255, 0, 255));
    const QtPicture picture(source);
    // The handle only points at the picture, which therefore has to outlive the drawing below.
    const PictureHandle handle{&picture, 4, 4};
    QImage image = Blank();
    {
        QPainter p(&image);
        QtCanvas canvas(p, measurer, image.rect());
        canvas.DrawPicture(handle, Rect{0, 0, 4, 4}, Rect{0, 0, 4, 4}, Transparency::None, 0);
        canvas.DrawPicture(handle, Rect{10, 0, 14, 4}, Rect{0, 0, 4, 4},
                           Transparency::BottomLeftPixel, 0);
        // Doubling 4 by 4 covers x 20..27 and y 0..7, so pixel (27, 7), checked below, is the last
        // one inside.
        canvas.DrawPicture(handle, Rect{20, 0, 28, 8}, Rect{0, 0, 4, 4}, Transparency::None, 0);
        canvas.DrawPicture({}, Rect{30, 0, 34, 4}, Rect{0, 0, 4, 4}, Transparency::None, 0);
    }
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 255));
    EXPECT_EQ(image.pixel(11, 1), qRgb(200, 200, 200)) << "the key colour shows what is below";
    EXPECT_EQ(image.pixel(12, 2), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(27, 7), qRgb(0, 255, 0)) << "scaled to twice its size";
    EXPECT_EQ(image.pixel(31, 1), qRgb(200, 200, 200)) << "no picture, nothing drawn";
}

} // namespace
} // namespace tavo
