// The standard controls' sizes as the object manager's form measures them.
#include "platform/StandardControls.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace tavo {
namespace {

TEST(StandardControls, AreMeasuredWithTheFormsFont) {
    QWidget form;
    QFont font = form.font();
    font.setPixelSize(14);
    form.setFont(font);
    const TControlMetrics m = MeasureStandardControls(&form);
    EXPECT_GT(m.ComboHeight, 0);
    EXPECT_EQ(m.ComboListHeight, 10 * m.ComboHeight);
    EXPECT_GT(m.ListItemHeight, 0);
    EXPECT_GE(m.EditHeight, QFontMetrics(font).height());
    EXPECT_EQ(m.CharWidth, QFontMetrics(font).height() * 5 / 7);
    EXPECT_GT(m.CheckBoxWidth, 0);
    EXPECT_GT(m.CheckBoxHeight, 0);
    EXPECT_GT(m.RadioWidth, 0);
    EXPECT_GT(m.PlayerWidth, m.PlayerHeight);
    // Nothing measured is left on the form.
    EXPECT_TRUE(form.findChildren<QWidget*>().isEmpty());
}

} // namespace
} // namespace tavo
