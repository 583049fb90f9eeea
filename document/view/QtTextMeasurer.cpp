// Measuring the page's text with Qt fonts, each font's advances read once.
#include "document/view/QtTextMeasurer.h"

#include "document/DocumentHeader.h"
#include "platform/Text.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <map>

namespace tavo {

QString MapFaceName(std::string_view face) {
    const QString name = ToQString(face).trimmed();
    struct Pair {
        const char* from;
        const char* to;
    };
    static const Pair faces[] = {
        {"Times New Roman", "Liberation Serif"},
        {"Arial", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
    };
    for (const Pair& p : faces)
        if (name.compare(QLatin1String(p.from), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(p.to);
    return name.isEmpty() ? QStringLiteral("Liberation Serif") : name;
}

QtTextMeasurer::QtTextMeasurer(std::string_view proportionalFace, std::string_view fixedFace,
                               const FontSizes& sizes, double dpi)
    : proportional_(MapFaceName(proportionalFace)), fixed_(MapFaceName(fixedFace)), sizes_(sizes),
      dpi_(dpi) {
    if (dpi_ <= 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        dpi_ = screen ? screen->logicalDotsPerInchY() : 96.0;
    }
    SetFont(FontKey{});
}

std::unique_ptr<QtTextMeasurer> QtTextMeasurer::ForDocument() {
    return std::make_unique<QtTextMeasurer>(DocHeader.ProportionalFace.shown(),
                                            DocHeader.FixedFace.shown(),
                                            ProgramSettings.FontSizeTable);
}

int QtTextMeasurer::PixelSize(int sizeIndex) const {
    const int points = sizes_[sizeIndex >= 0 && sizeIndex < 7 ? sizeIndex : 2];
    return std::max(1, static_cast<int>(std::lround(points * dpi_ / 72.0)));
}

QFont QtTextMeasurer::Font(const FontKey& key) const {
    QFont font(key.fixed ? fixed_ : proportional_);
    font.setPixelSize(PixelSize(key.size));
    font.setBold(key.style & StyleBold);
    font.setItalic(key.style & StyleItalic);
    font.setUnderline(key.style & StyleUnderline);
    font.setStyleHint(key.fixed ? QFont::TypeWriter : QFont::Serif);
    font.setKerning(false);
    return font;
}

void QtTextMeasurer::SetFont(const FontKey& key) {
    Entry& e = cache_[Slot(key)];
    if (!e.ready) {
        FontKey plain = key;
        plain.style &= StyleBold | StyleItalic;
        e.measuring.emplace(Font(plain));
        e.metrics = {e.measuring->ascent(), e.measuring->height()};
        // Control characters take no room; the others are measured when first asked for.
        for (int c = 0; c < 256; ++c) e.advances[c] = c < 32 ? 0 : NotMeasured;
        e.ready = true;
        e.key = plain;
        ++unreckoned_;
    }
    current_ = &e;
}

int QtTextMeasurer::MeasureAdvance(const int* advances, unsigned char c) {
    for (Entry& e : cache_) {
        if (e.advances.data() != advances) continue;
        int& a = e.advances[c];
        if (a == NotMeasured && e.measuring) {
            // As the character laid out alone, a text of its own.
            const char ch = static_cast<char>(c);
            a = e.measuring->horizontalAdvance(ToQString(std::string_view(&ch, 1)));
        }
        return a;
    }
    return TextMeasurer::MeasureAdvance(advances, c);
}

namespace {

// Raw fonts are shared by every measurer: loading one reads the face's file.
const QRawFont& RawFontOf(const QFont& font) {
    static std::map<QString, QRawFont> fonts;
    const QString key = font.key();
    auto it = fonts.find(key);
    if (it == fonts.end()) it = fonts.emplace(key, QRawFont::fromFont(font)).first;
    return it->second;
}

} // namespace

int QtTextMeasurer::PaintFont::Advance(unsigned char c) const {
    int& a = advances_[c];
    if (a < 0) {
        const char ch = static_cast<char>(c);
        const QString text = ToQString(std::string_view(&ch, 1));
        a = text.isEmpty() ? 0 : QFontMetrics(font).horizontalAdvance(text.back());
    }
    return a;
}

void QtTextMeasurer::PaintFont::MeasureInkOf(unsigned char c) const {
    inkMeasured_[c] = true;
    if (glyphs.empty()) return;
    // The outline's box, rounded out to whole rows, is where the rasteriser inks; the
    // extra row covers hinting that moves an outline by a fraction of a row. A glyph
    // without an outline gets rows that no area reaches.
    const QRectF box = c >= 32 ? raw.boundingRect(glyphs[c]) : QRectF();
    const bool ink = !box.isEmpty();
    inkAbove_[c] = ink ? static_cast<int>(std::ceil(-box.top())) + 1 : NoInk;
    inkBelow_[c] = ink ? static_cast<int>(std::ceil(box.bottom())) + 1 : NoInk;
    // Hinting may move an outline sideways too, by up to a column.
    inkLeft_[c] = ink ? static_cast<int>(std::ceil(-box.left())) + 1 : NoInk;
    inkRight_[c] = ink ? static_cast<int>(std::ceil(box.right())) + 1 : NoInk;
}

int QtTextMeasurer::PaintFont::MaxInkLeft() const {
    if (maxInkLeft_ < 0) {
        maxInkLeft_ = 0;
        for (int c = 32; c < 256; ++c) {
            MeasureInk(static_cast<unsigned char>(c));
            if (inkLeft_[c] != NoInk) maxInkLeft_ = std::max(maxInkLeft_, inkLeft_[c]);
        }
    }
    return maxInkLeft_;
}

std::pair<int, int> QtTextMeasurer::PaintFont::DrawnRows(unsigned char c) const {
    if (drawnAbove_[c] == NotDrawnYet) {
        drawnAbove_[c] = drawnBelow_[c] = -1;
        MeasureInk(c);
        if (glyphs.empty() || inkAbove_[c] == NoInk) return {-1, -1};
        // The glyph drawn as the canvas draws it, at a whole position of an image with
        // room for its outline's box and more on every side.
        const int above = std::max(inkAbove_[c], 0) + 2, below = std::max(inkBelow_[c], 0) + 2;
        const int left = std::max(inkLeft_[c], 0) + 2, right = std::max(inkRight_[c], 0) + 2;
        QImage image(left + right, above + below, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setPen(Qt::black);
            const quint32 glyph = glyphs[c];
            const QPointF at(left, above);
            QGlyphRun run;
            run.setRawFont(raw);
            run.setRawData(&glyph, &at, 1);
            painter.drawGlyphRun(QPointF(0, 0), run);
        }
        int first = -1, last = -1;
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            if (std::any_of(row, row + image.width(),
                            [](QRgb p) { return (p & 0xFFFFFFu) != 0xFFFFFFu; })) {
                if (first < 0) first = y;
                last = y;
            }
        }
        if (last >= 0) {
            drawnAbove_[c] = static_cast<int16_t>(above - first);
            drawnBelow_[c] = static_cast<int16_t>(last - above);
        }
    }
    return {drawnAbove_[c], drawnBelow_[c]};
}

const QtTextMeasurer::PaintFont& QtTextMeasurer::PaintFontOf(const FontKey& key) {
    const int slot =
        ((key.style & (StyleBold | StyleItalic | StyleUnderline)) * 2 + (key.fixed ? 1 : 0)) * 7 +
        (key.size < 7 ? key.size : 2);
    std::unique_ptr<PaintFont>& f = paintFonts_[slot];
    if (!f) {
        f = std::make_unique<PaintFont>();
        f->font = Font(key);
        f->raw = RawFontOf(f->font);
        f->advances_.fill(-1);
        f->drawnAbove_.fill(PaintFont::NotDrawnYet);
        if (f->raw.isValid()) {
            std::string bytes(256, ' ');
            for (int c = 32; c < 256; ++c) bytes[c] = static_cast<char>(c);
            const QList<quint32> glyphs = f->raw.glyphIndexesForString(ToQString(bytes));
            if (glyphs.size() == 256) f->glyphs.assign(glyphs.begin(), glyphs.end());
        }
        if (f->font.underline()) {
            const QFontMetrics m(f->font);
            f->underlinePos = m.underlinePos();
            f->lineWidth = std::max(m.lineWidth(), 1);
        }
    }
    return *f;
}

int QtTextMeasurer::MaxInkLeft() {
    if (unreckoned_ == 0 || maxInkLeft_ < 0) return maxInkLeft_;
    // Underlining leaves the glyphs as they are, so the keys without it are enough.
    for (Entry& e : cache_) {
        if (!e.ready || e.reckoned) continue;
        e.reckoned = true;
        --unreckoned_;
        const PaintFont& f = PaintFontOf(e.key);
        if (f.glyphs.empty()) return maxInkLeft_ = -1;
        maxInkLeft_ = std::max(maxInkLeft_, f.MaxInkLeft());
    }
    return maxInkLeft_;
}

} // namespace tavo
