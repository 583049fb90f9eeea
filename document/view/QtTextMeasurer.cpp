// Measuring the page's text with Qt fonts, each font's advances read once.
#include "document/view/QtTextMeasurer.h"

#include "document/DocumentHeader.h"
#include "platform/Text.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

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
    : proportional_(MapFaceName(proportionalFace)), fixed_(MapFaceName(fixedFace)),
      sizes_(sizes), dpi_(dpi) {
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
        const QFontMetrics fm(Font(plain));
        e.metrics = {fm.ascent(), fm.height()};
        for (int c = 0; c < 256; ++c) {
            if (c < 32) {
                e.advances[c] = 0;
                continue;
            }
            const char ch = static_cast<char>(c);
            e.advances[c] = fm.horizontalAdvance(ToQString(std::string_view(&ch, 1)));
        }
        e.ready = true;
    }
    current_ = &e;
}

} // namespace tavo
