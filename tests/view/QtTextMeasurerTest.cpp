// The Qt measurer's advances, measured as they are first asked for.
#include "document/view/QtTextMeasurer.h"

#include "platform/Text.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <string_view>

namespace tavo {
namespace {

int LaidOutAlone(const QtTextMeasurer& m, const FontKey& key, unsigned char c) {
    const char ch = static_cast<char>(c);
    return QFontMetrics(m.Font(key)).horizontalAdvance(ToQString(std::string_view(&ch, 1)));
}

// Each character is as wide as it is laid out alone, in the font of the table it is
// read from even while another font is the current one, and is measured once.
TEST(QtTextMeasurer, AdvancesAreMeasuredWhenFirstAskedForInTheirOwnFont) {
    QtTextMeasurer m("Times New Roman", "Courier New", DefaultFontSizes, 96);
    const FontKey plain{0, false, 2}, bold{StyleBold, false, 5}, fixed{0, true, 3};
    m.SetFont(bold);
    const int* boldTable = m.Advances();
    EXPECT_EQ(boldTable['W'], TextMeasurer::NotMeasured);
    EXPECT_EQ(boldTable[9], 0) << "control characters take no room";
    m.SetFont(plain);
    const int* plainTable = m.Advances();
    // Asked for through the bold table while the plain font is current.
    EXPECT_EQ(m.AdvanceIn(boldTable, 'W'), LaidOutAlone(m, bold, 'W'));
    EXPECT_EQ(boldTable['W'], LaidOutAlone(m, bold, 'W'));
    EXPECT_EQ(plainTable['W'], TextMeasurer::NotMeasured);
    for (const FontKey& key : {plain, bold, fixed}) {
        m.SetFont(key);
        for (int c = 32; c < 256; ++c)
            ASSERT_EQ(m.CharWidth(static_cast<unsigned char>(c)),
                      LaidOutAlone(m, key, static_cast<unsigned char>(c)))
                << "style " << int(key.style) << " size " << int(key.size) << " character " << c;
        for (int c = 32; c < 256; ++c) ASSERT_NE(m.Advances()[c], TextMeasurer::NotMeasured);
    }
}

// The reach left of a glyph's place that a narrow redraw allows for covers every font
// text was laid out in, and grows as text is laid out in a font that reaches further;
// fonts nothing was laid out in are not read for it.
TEST(QtTextMeasurer, TheReachLeftCoversEveryFontTextWasLaidOutIn) {
    QtTextMeasurer m("Times New Roman", "Courier New", DefaultFontSizes, 96);
    const FontKey plain{0, false, 2}, italic{StyleItalic, false, 6};
    const int plainReach = m.PaintFontOf(plain).MaxInkLeft();
    const int italicReach = m.PaintFontOf(italic).MaxInkLeft();
    ASSERT_GT(italicReach, plainReach) << "the large italic should overhang further left";
    m.SetFont(plain);
    EXPECT_EQ(m.MaxInkLeft(), plainReach);
    m.SetFont(italic);
    EXPECT_EQ(m.MaxInkLeft(), italicReach);
    // Underlining draws the same glyphs.
    m.SetFont(FontKey{StyleItalic | StyleUnderline, false, 6});
    EXPECT_EQ(m.MaxInkLeft(), italicReach);
}

} // namespace
} // namespace tavo
