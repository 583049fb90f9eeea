// Painting through QPainter.
#include "document/view/QtCanvas.h"

#include "platform/PictureFile.h"
#include "platform/Text.h"
#include "platform/TransparentDraw.h"

#include <QGlyphRun>

#include <algorithm>

namespace tavo {

namespace {

// The waiting run's glyphs, kept from paint to paint.
std::vector<quint32> RunGlyphs;
std::vector<QPointF> RunPositions;

QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

const QImage* ImageOf(PictureHandle picture) {
    const auto* q = dynamic_cast<const QtPicture*>(picture.picture);
    return q && !q->Image().isNull() ? &q->Image() : nullptr;
}

} // namespace

QColor FromColorRef(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QtCanvas::QtCanvas(QPainter& painter, QtTextMeasurer& measurer, const QRect& area)
    : painter_(painter), measurer_(measurer), area_(area) {
    cull_ = painter.deviceTransform().type() <= QTransform::TxTranslate && painter.device() &&
            painter.device()->devicePixelRatio() == 1;
    RunGlyphs.clear();
    RunPositions.clear();
}

QtCanvas::~QtCanvas() { Flush(); }

void QtCanvas::Flush() {
    if (!RunGlyphs.empty()) {
        painter_.setPen(FromColorRef(runColor_));
        QGlyphRun run;
        run.setRawFont(runFont_->raw);
        run.setRawData(RunGlyphs.data(), RunPositions.data(), static_cast<int>(RunGlyphs.size()));
        painter_.drawGlyphRun(QPointF(0, 0), run);
        RunGlyphs.clear();
        RunPositions.clear();
    }
    runFont_ = nullptr;
}

void QtCanvas::FillRect(const Rect& r, uint32_t color) {
    Flush();
    painter_.fillRect(ToQRect(r), FromColorRef(color));
}

void QtCanvas::FrameRect(const Rect& r, uint32_t color) {
    Flush();
    painter_.setPen(FromColorRef(color));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(r.left, r.top, r.width() - 1, r.height() - 1);
}

void QtCanvas::DrawLine(Point from, Point to, uint32_t color, LineStyle style) {
    Flush();
    painter_.setPen(
        QPen(FromColorRef(color), 1, style == LineStyle::Dotted ? Qt::DotLine : Qt::SolidLine));
    painter_.drawLine(from.x, from.y, to.x, to.y);
}

// Consecutive pieces of one font and colour go in one run, which anything else drawn
// first draws. Underlined text is drawn at once, its line over it.
void QtCanvas::DrawText(const FontKey& key, uint32_t color, int baseline, const char* chars, int n,
                        const int16_t* xs) {
    if (n <= 0) return;
    if (!lastFont_ || !(lastKey_ == key)) {
        lastFont_ = &measurer_.PaintFontOf(key);
        lastKey_ = key;
    }
    const QtTextMeasurer::PaintFont& f = *lastFont_;
    const bool underline = f.font.underline();
    if (runFont_ && (runFont_ != &f || runColor_ != color || underline)) Flush();
    if (!f.glyphs.empty()) {
        runFont_ = &f;
        runColor_ = color;
        const int top = area_.top(), bottom = area_.bottom();
        const int left = area_.left(), right = area_.right();
        // Where the glyphs stand in order along the line, those standing further right
        // than any glyph of the font reaches left of its place cannot ink the area. Only
        // a run that goes on past the area's right edge can have such glyphs; the others
        // spare the reach, which reads the outline of every glyph of the font.
        int end = n;
        if (cull_ && n > 1 && xs[n - 1] > right) {
            const int reach = f.MaxInkLeft();
            if (reach >= 0 && std::is_sorted(xs, xs + n))
                end = static_cast<int>(
                    std::partition_point(xs, xs + n,
                                         [&](int16_t x) { return x - reach <= right; }) -
                    xs);
        }
        size_t m = RunGlyphs.size();
        RunGlyphs.resize(m + size_t(end));
        RunPositions.resize(m + size_t(end));
        for (int k = 0; k < end; ++k) {
            const auto c = static_cast<unsigned char>(chars[k]);
            const int at = xs[k];
            if (cull_ &&
                !(f.MayInkRows(c, baseline, top, bottom) && f.MayInkColumns(c, at, left, right)))
                continue;
            RunGlyphs[m] = f.glyphs[c];
            RunPositions[m] = QPointF(at, baseline);
            ++m;
        }
        RunGlyphs.resize(m);
        RunPositions.resize(m);
        if (underline) {
            Flush();
            const int from = xs[0];
            const int to = xs[n - 1] + f.Advance(static_cast<unsigned char>(chars[n - 1]));
            painter_.fillRect(QRect(from, baseline + f.underlinePos, to - from, f.lineWidth),
                              FromColorRef(color));
        }
        return;
    }
    Flush();
    painter_.setPen(FromColorRef(color));
    const QString text = ToQString(std::string_view(chars, size_t(n)));
    painter_.setFont(f.font);
    for (int k = 0; k < n; ++k) painter_.drawText(xs[k], baseline, text.mid(k, 1));
}

void QtCanvas::DrawPicture(PictureHandle picture, const Rect& dest, const Rect& source,
                           Transparency transparency, uint32_t keyColor) {
    const QImage* image = ImageOf(picture);
    if (!image) return;
    Flush();
    const bool whole = source.left == 0 && source.top == 0 && source.width() == image->width() &&
                       source.height() == image->height();
    const bool unscaled = dest.width() == source.width() && dest.height() == source.height();
    if (whole && transparency != Transparency::KeyColor) {
        const bool transparent = transparency == Transparency::BottomLeftPixel;
        if (unscaled) {
            if (transparent) DrawTransparent(painter_, dest.left, dest.top, *image);
            else painter_.drawImage(dest.left, dest.top, *image);
        } else {
            if (transparent) StretchDrawTransparent(painter_, ToQRect(dest), *image);
            else painter_.drawImage(ToQRect(dest), *image);
        }
        return;
    }
    if (transparency == Transparency::None)
        painter_.drawImage(ToQRect(dest), *image, ToQRect(source));
    else DrawTransparentRect(painter_, ToQRect(dest), *image, ToQRect(source), keyColor);
}

void QtCanvas::XorRect(const Rect& r, XorPattern pattern) {
    Flush();
    painter_.save();
    painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter_.setPen(Qt::NoPen);
    painter_.fillRect(ToQRect(r),
                      QBrush(Qt::white, pattern == XorPattern::DiagonalCross ? Qt::DiagCrossPattern
                                                                             : Qt::SolidPattern));
    painter_.restore();
}

} // namespace tavo
