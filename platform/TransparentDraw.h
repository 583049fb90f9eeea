// Drawing pictures so that the pixels of one key colour leave what is below unchanged.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

#include <cstdint>

namespace tavo {

// The whole bitmap at (x, y); the key colour is its bottom-left pixel.
void DrawTransparent(QPainter& target, int x, int y, const QImage& bitmap);

// The source rectangle of the picture into the destination rectangle (scaled
// when the sizes differ); `keyColor` is a COLORREF (0x00BBGGRR).
void DrawTransparentRect(QPainter& target, const QRect& dest, const QImage& picture,
                         const QRect& source, uint32_t keyColor);

// The bitmap stretched to the destination rectangle; the key colour is the
// original bitmap's bottom-left pixel, and stretching never blends it into
// neighbouring colours.
void StretchDrawTransparent(QPainter& target, const QRect& dest, const QImage& bitmap);

} // namespace tavo
