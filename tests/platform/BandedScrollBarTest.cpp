// A tall scroll bar painted in bands looks as the style paints it in one piece.
#include "platform/BandedScrollBar.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace tavo {
namespace {

bool FusionStyle() {
    return QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

struct BarCase {
    int height;
    int maximum; // 0: nothing to scroll
    int value;
    bool enabled;
};

// A bar whose style option the test can read, as the bar's own painting fills it.
struct OpenBar : QScrollBar {
    OpenBar() : QScrollBar(Qt::Vertical) {}
    using QScrollBar::initStyleOption;
};

std::unique_ptr<QScrollBar> MakeBar(const BarCase& c, bool banded) {
    auto bar = std::make_unique<OpenBar>();
    if (banded) PaintInBands(bar.get());
    bar->setRange(0, c.maximum);
    bar->setPageStep(100);
    bar->setValue(c.value);
    bar->setEnabled(c.enabled);
    bar->resize(bar->sizeHint().width(), c.height);
    return bar;
}

QImage Shot(QScrollBar& bar) { return bar.grab().toImage(); }

TEST(BandedScrollBar, PaintsTheSamePixelsAsTheStyleAtEverySizeAndPlace) {
    if (!FusionStyle()) GTEST_SKIP() << "the bands are used with the Fusion style only";
    const BarCase cases[] = {
        {40, 1000, 0, true},    {95, 1000, 500, true},   {96, 1000, 500, true},
        {97, 0, 0, true},       {200, 1000, 1000, true}, {470, 0, 0, true},
        {470, 1000, 333, true}, {470, 1000, 333, false}, {1031, 50, 25, true},
    };
    for (const BarCase& c : cases) {
        auto plain = MakeBar(c, false);
        auto banded = MakeBar(c, true);
        ASSERT_NE(banded->style(), plain->style());
        EXPECT_EQ(Shot(*banded), Shot(*plain))
            << "height " << c.height << ", value " << c.value << " of " << c.maximum
            << (c.enabled ? "" : ", disabled");
    }
}

// The style's hit test and the pressed look go through the bands too.
TEST(BandedScrollBar, APressedSliderLooksAndMovesAsTheStylesOwn) {
    if (!FusionStyle()) GTEST_SKIP() << "the bands are used with the Fusion style only";
    const BarCase c{470, 1000, 200, true};
    auto plain = MakeBar(c, false);
    auto banded = MakeBar(c, true);
    for (QScrollBar* bar : {plain.get(), banded.get()}) {
        bar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));
        QStyleOptionSlider option;
        static_cast<OpenBar*>(bar)->initStyleOption(&option);
        const QRect slider = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                          QStyle::SC_ScrollBarSlider, bar);
        QTest::mousePress(bar, Qt::LeftButton, {}, slider.center());
        QTest::mouseMove(bar, slider.center() + QPoint(0, 60));
    }
    EXPECT_EQ(banded->value(), plain->value());
    EXPECT_NE(banded->value(), c.value);
    EXPECT_EQ(Shot(*banded), Shot(*plain));
    for (QScrollBar* bar : {plain.get(), banded.get()})
        QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->rect().center());
}

} // namespace
} // namespace tavo
