// Key-colour transparency: a masked copy of the source is composed over the target.
//
// The source picture is never changed: the mask is made on a copy, scaled with
// nearest-neighbour sampling so that the key colour stays exact at every pixel.
#include "platform/TransparentDraw.h"

namespace tavo {

namespace {

QRgb KeyOf(const QImage& bitmap) {
    if (bitmap.isNull()) return 0;
    return bitmap.pixel(0, bitmap.height() - 1) & 0x00FFFFFF;
}

QRgb FromColorRef(uint32_t c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// `source` at the destination's size, opaque where it is not the key colour and
// fully transparent where it is.
QImage Masked(const QImage& source, QSize size, QRgb key) {
    QImage image = source.size() == size
                       ? source.convertToFormat(QImage::Format_ARGB32)
                       : source.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                             .convertToFormat(QImage::Format_ARGB32);
    key &= 0x00FFFFFF;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = row[x] & 0x00FFFFFF;
            row[x] = rgb == key ? 0 : (rgb | 0xFF000000u);
        }
    }
    return image;
}

void Compose(QPainter& target, QPoint at, const QImage& masked) {
    target.save();
    target.setCompositionMode(QPainter::CompositionMode_SourceOver);
    target.setRenderHint(QPainter::SmoothPixmapTransform, false);
    target.drawImage(at, masked);
    target.restore();
}

} // namespace

void DrawTransparent(QPainter& target, int x, int y, const QImage& bitmap) {
    if (bitmap.isNull()) return;
    Compose(target, QPoint(x, y), Masked(bitmap, bitmap.size(), KeyOf(bitmap)));
}

void DrawTransparentRect(QPainter& target, const QRect& dest, const QImage& picture,
                         const QRect& source, uint32_t keyColor) {
    if (picture.isNull() || dest.isEmpty()) return;
    const QRect part = source.intersected(picture.rect());
    if (part.isEmpty()) return;
    Compose(target, dest.topLeft(),
            Masked(picture.copy(part), dest.size(), FromColorRef(keyColor)));
}

void StretchDrawTransparent(QPainter& target, const QRect& dest, const QImage& bitmap) {
    if (bitmap.isNull() || dest.isEmpty()) return;
    Compose(target, dest.topLeft(), Masked(bitmap, dest.size(), KeyOf(bitmap)));
}

} // namespace tavo
