// The text measurer of the editor widgets: the document's faces through Qt fonts.
#pragma once

#include "document/ProgramSettings.h"
#include "document/TextMeasurer.h"

#include <QFont>
#include <QFontMetrics>
#include <QRawFont>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavo {

// The face the machine has for a face name the system uses: the classic Windows
// faces map to the metric-compatible Liberation faces; others are kept.
QString MapFaceName(std::string_view face);

class QtTextMeasurer : public TextMeasurer {
public:
    // `dpi`: the logical resolution the point sizes are turned into pixels at;
    // 0 takes the primary screen's.
    QtTextMeasurer(std::string_view proportionalFace, std::string_view fixedFace,
                   const FontSizes& sizes, double dpi = 0);
    // Faces and sizes from the document header and the settings.
    static std::unique_ptr<QtTextMeasurer> ForDocument();

    void SetFont(const FontKey& key) override;
    FontMetrics Metrics() const override { return current_->metrics; }
    const int* Advances() const override { return current_->advances.data(); }
    int MeasureAdvance(const int* advances, unsigned char c) override;

    // The font painting draws a key with (underline included).
    QFont Font(const FontKey& key) const;
    int PixelSize(int sizeIndex) const;

    // What painting needs of a key's font, made once per key for the measurer's life:
    // building fonts per run of text cost more than drawing the run.
    struct PaintFont {
        QFont font;
        QRawFont raw;
        // The glyph of each byte; empty when the raw font cannot give one per byte.
        std::vector<quint32> glyphs;
        int underlinePos = 0;
        int lineWidth = 1;
        int Advance(unsigned char c) const;
        // Whether the glyph of `c` drawn on `baseline` (glyph table present) may ink a
        // pixel row from `top` to `bottom`: its outline's rows above and below the
        // baseline, one row more each way, against the rows asked about. A glyph with
        // no outline (a space) inks nothing.
        bool MayInkRows(unsigned char c, int baseline, int top, int bottom) const {
            MeasureInk(c);
            return baseline + inkBelow_[c] - 1 >= top && baseline - inkAbove_[c] <= bottom;
        }
        // The same for the columns from `left` to `right` of the glyph drawn at `x`.
        bool MayInkColumns(unsigned char c, int x, int left, int right) const {
            MeasureInk(c);
            return x + inkRight_[c] - 1 >= left && x - inkLeft_[c] <= right;
        }
        // The column past the last one the glyph of `c` drawn at `x` may ink (the same
        // reckoning as MayInkColumns).
        int ColumnsInkedTo(unsigned char c, int x) const {
            MeasureInk(c);
            return x + inkRight_[c];
        }
        // The first column it may ink.
        int ColumnsInkedFrom(unsigned char c, int x) const {
            MeasureInk(c);
            return x - inkLeft_[c];
        }
        // How many rows above and below its baseline the glyph of `c` inks when drawn at
        // a whole x (glyph table present), as drawn once on an image when first asked;
        // both negative for a glyph that draws nothing.
        std::pair<int, int> DrawnRows(unsigned char c) const;
        // The most columns left of its x that any glyph of the font may ink (glyph table
        // present); reckoned when first asked.
        int MaxInkLeft() const;

    private:
        friend class QtTextMeasurer;
        // A glyph's outline box is read from the font when a question about it is
        // first asked: reading it loads and hints the glyph.
        void MeasureInk(unsigned char c) const {
            if (!inkMeasured_[c]) MeasureInkOf(c);
        }
        void MeasureInkOf(unsigned char c) const;
        mutable std::array<int, 256> advances_;
        mutable std::array<bool, 256> inkMeasured_{};
        mutable std::array<int, 256> inkAbove_{};
        mutable std::array<int, 256> inkBelow_{};
        mutable std::array<int, 256> inkLeft_{};
        mutable std::array<int, 256> inkRight_{};
        // A glyph without an outline gets rows and columns that no area reaches.
        static constexpr int NoInk = -1000000000;
        // The rows drawn above and below the baseline; `drawnAbove_` is NotDrawnYet
        // until the glyph was drawn.
        static constexpr int16_t NotDrawnYet = INT16_MIN;
        mutable std::array<int16_t, 256> drawnAbove_;
        mutable std::array<int16_t, 256> drawnBelow_;
        mutable int maxInkLeft_ = -1; // not yet reckoned
    };
    const PaintFont& PaintFontOf(const FontKey& key);
    // How many columns left of its x any glyph of any font text was laid out in may ink
    // (the same reckoning as MayInkColumns); -1 when such a font has no glyph table to
    // tell. Every glyph on a page was laid out before it is drawn, so the fonts not yet
    // used for layout need not be read.
    int MaxInkLeft();

private:
    struct Entry {
        bool ready = false;
        bool reckoned = false; // its font's reach counted in maxInkLeft_
        FontKey key;           // without underlining
        FontMetrics metrics;
        std::array<int, 256> advances{};
        std::optional<QFontMetrics> measuring; // the font its characters are measured in
    };
    static int Slot(const FontKey& key) {
        return ((key.style & (StyleBold | StyleItalic)) * 2 + (key.fixed ? 1 : 0)) * 7 +
               (key.size < 7 ? key.size : 2);
    }

    QString proportional_;
    QString fixed_;
    FontSizes sizes_;
    double dpi_;
    std::array<Entry, 4 * 2 * 7> cache_{};
    std::array<std::unique_ptr<PaintFont>, 8 * 2 * 7> paintFonts_;
    Entry* current_ = nullptr;
    int maxInkLeft_ = 0;
    int unreckoned_ = 0; // layout fonts made whose reach maxInkLeft_ does not count yet
};

} // namespace tavo
