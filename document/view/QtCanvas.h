// The canvas of the editor's paint box (and of any QPainter): runs of text as glyph runs
// of the measurer's fonts, pictures of the image cache as QImages, marks by XOR.
#pragma once

#include "document/Canvas.h"
#include "document/view/QtTextMeasurer.h"

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRect>

#include <vector>

namespace tavo {

// The Qt colour of a Windows COLORREF (0x00BBGGRR).
QColor FromColorRef(uint32_t colorRef);

class QtCanvas final : public Canvas {
public:
    // `area`: what the paint must draw (paint-box coordinates); glyphs that cannot ink it
    // are left out where the device's pixels are the layout's (no scaling).
    QtCanvas(QPainter& painter, QtTextMeasurer& measurer, const QRect& area);
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    // Draws the run that is waiting.
    void Flush();
    QPainter& Painter() { return painter_; }

    void FillRect(const Rect& r, uint32_t color) override;
    void FrameRect(const Rect& r, uint32_t color) override;
    void DrawLine(Point from, Point to, uint32_t color, LineStyle style) override;
    void DrawText(const FontKey& font, uint32_t color, int baseline, const char* chars, int n,
                  const int16_t* xs) override;
    void DrawPicture(PictureHandle picture, const Rect& dest, const Rect& source,
                     Transparency transparency, uint32_t keyColor) override;
    void XorRect(const Rect& r, XorPattern pattern) override;

private:
    QPainter& painter_;
    QtTextMeasurer& measurer_;
    QRect area_;
    bool cull_ = false;
    // The glyphs waiting to be drawn in one run: consecutive text of one font and colour.
    const QtTextMeasurer::PaintFont* runFont_ = nullptr;
    uint32_t runColor_ = 0;
    // The last key asked for, and its font.
    FontKey lastKey_{};
    const QtTextMeasurer::PaintFont* lastFont_ = nullptr;
};

} // namespace tavo
