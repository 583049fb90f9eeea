// The seam through which the layout measures text: fonts by key, their metrics and advances.
#pragma once

#include <cstdint>

namespace tavo {

// Style bits of a line record and of a font key.
constexpr uint8_t StyleBold = 1;
constexpr uint8_t StyleItalic = 2;
constexpr uint8_t StyleUnderline = 4;

// Face bits of a line record; any of them selects the document's fixed face.
constexpr uint8_t FacePre = 1;
constexpr uint8_t FaceTT = 2;

// One font of the page: the document's proportional or fixed face, a style, and a
// size index into the font size table.
struct FontKey {
    uint8_t style = 0; // StyleBold | StyleItalic | StyleUnderline
    bool fixed = false;
    uint8_t size = 2;
    friend bool operator==(const FontKey&, const FontKey&) = default;
};

struct FontMetrics {
    int ascent = 0;
    int height = 0;
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Makes `key` the current font.
    virtual void SetFont(const FontKey& key) = 0;
    virtual FontMetrics Metrics() const = 0;
    // Advances of the 256 characters of the current font, valid until the next SetFont.
    // A measurer may leave a character NotMeasured there until it is asked for: most
    // pages use few of a font's characters, and measuring one can cost a glyph's load.
    virtual const int* Advances() const = 0;
    static constexpr int NotMeasured = -1;
    // Measures `c` in the font whose table `advances` is (one Advances() gave), and
    // writes its advance there.
    virtual int MeasureAdvance(const int* advances, unsigned char c) { return advances[c]; }
    // The advance of `c` in the table `advances` of this measurer.
    int AdvanceIn(const int* advances, unsigned char c) {
        const int a = advances[c];
        return a != NotMeasured ? a : MeasureAdvance(advances, c);
    }
    int CharWidth(unsigned char c) { return AdvanceIn(Advances(), c); }
};

} // namespace tavo
