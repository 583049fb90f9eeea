// The surface a laid-out page is painted on: the editor's paint box, a printed page, or
// a test's record. Coordinates are the page's pixels (Geometry.h); colours are COLORREFs.
#pragma once

#include "document/Geometry.h"
#include "document/ObjectHandles.h"
#include "document/TextMeasurer.h"

#include <cstdint>

namespace tavo {

// A picture of the image cache, as a canvas draws it; empty when there is none to draw.
struct PictureHandle {
    const LoadedPicture* picture = nullptr;
    int width = 0;
    int height = 0;
    explicit operator bool() const { return picture != nullptr; }
    friend bool operator==(const PictureHandle&, const PictureHandle&) = default;
};

// Which pixels of a picture leave what lies below unchanged.
enum class Transparency : uint8_t {
    None,
    BottomLeftPixel, // the colour of the picture's bottom-left pixel
    KeyColor,        // the colour given with the drawing
};

enum class LineStyle : uint8_t { Solid, Dotted };

// The marks only a screen shows, drawn by inverting what is below.
enum class XorPattern : uint8_t { Solid, DiagonalCross };

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void FillRect(const Rect& r, uint32_t color) = 0;
    // The one-pixel outline of the pixels of `r`.
    virtual void FrameRect(const Rect& r, uint32_t color) = 0;
    // A one-pixel line with both ends drawn.
    virtual void DrawLine(Point from, Point to, uint32_t color, LineStyle style) = 0;
    // `n` characters of `font` in `color` on `baseline`, character k at x `xs[k]`. A run
    // goes to the surface at the latest when something else is drawn or the paint ends.
    virtual void DrawText(const FontKey& font, uint32_t color, int baseline, const char* chars,
                          int n, const int16_t* xs) = 0;
    // The `source` pixels of the picture into `dest`, scaled when their sizes differ.
    virtual void DrawPicture(PictureHandle picture, const Rect& dest, const Rect& source,
                             Transparency transparency, uint32_t keyColor) = 0;
    virtual void XorRect(const Rect& r, XorPattern pattern) = 0;
};

} // namespace tavo
