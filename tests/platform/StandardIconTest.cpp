// The buttons' standard icons, read on first use, against the style's own.
#include "platform/StandardIcon.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

namespace tavo {
namespace {

// Every standard icon the program shows.
const QStyle::StandardPixmap ProgramIcons[] = {
    QStyle::SP_ArrowBack,
    QStyle::SP_ArrowLeft,
    QStyle::SP_ArrowRight,
    QStyle::SP_BrowserReload,
    QStyle::SP_BrowserStop,
    QStyle::SP_CommandLink,
    QStyle::SP_DialogApplyButton,
    QStyle::SP_DialogHelpButton,
    QStyle::SP_DialogOpenButton,
    QStyle::SP_DialogSaveButton,
    QStyle::SP_DirHomeIcon,
    QStyle::SP_DirIcon,
    QStyle::SP_DirOpenIcon,
    QStyle::SP_DriveNetIcon,
    QStyle::SP_FileDialogContentsView,
    QStyle::SP_FileDialogDetailedView,
    QStyle::SP_FileDialogInfoView,
    QStyle::SP_FileDialogListView,
    QStyle::SP_FileIcon,
    QStyle::SP_FileLinkIcon,
    QStyle::SP_MediaPlay,
    QStyle::SP_MediaStop,
    QStyle::SP_MessageBoxInformation,
    QStyle::SP_TitleBarMaxButton,
    QStyle::SP_TitleBarNormalButton,
    QStyle::SP_TrashIcon,
};

// Four modes by two states give eight combinations for an icon, and ExpectSameIcon goes through
// the whole size list in each of them.
const QIcon::Mode Modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
const QIcon::State States[] = {QIcon::Off, QIcon::On};

// Sizes the buttons and labels draw at and those around the pictures' own sizes,
// square and not.
const QSize Sizes[] = {{16, 16}, {18, 18}, {24, 24},   {8, 8},     {11, 13}, {15, 15},
                       {17, 17}, {20, 20}, {31, 31},   {32, 32},   {33, 33}, {48, 48},
                       {64, 64}, {96, 96}, {128, 128}, {130, 130}, {24, 16}, {16, 40}};

// Paints the icon into an image with room around it, so that anything drawn outside the asked
// rectangle shows in the comparison as well. The margin is in device pixels and the rectangle in
// logical ones: 16 x 16 at ratio 1 gives a 22 x 22 image with the icon from pixel 1, at ratio 2 a
// 38 x 38 image with the icon from pixel 2.
QImage Painted(const QIcon& icon, QSize size, qreal ratio, QIcon::Mode mode, QIcon::State state) {
    QImage image(size * ratio + QSize(6, 6), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds uninitialised pixels; without the fill two equal drawings could differ in
    // what lies around them.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(1, 1), size), Qt::AlignCenter, mode, state);
    return image;
}

// Asks both icons the same questions in the same order: the sizes they offer, the size they would
// draw at, the pixmap they hand out and what they paint. The expectations don't stop the loops, so
// one run reports every combination that differs.
void ExpectSameIcon(const QIcon& ours, const QIcon& style, const char* what) {
    EXPECT_FALSE(ours.isNull()) << what;
    for (QIcon::Mode mode : Modes)
        for (QIcon::State state : States) {
            EXPECT_EQ(ours.availableSizes(mode, state), style.availableSizes(mode, state)) << what;
            for (QSize size : Sizes) {
                // Called behind an expectation's <<, which is evaluated when the expectation
                // fails, so the text costs nothing in the passing cases.
                const auto where = [&](qreal ratio) {
                    return testing::Message()
                           << what << " mode " << mode << " state " << state << " size "
                           << size.width() << "x" << size.height() << " ratio " << ratio;
                };
                EXPECT_EQ(ours.actualSize(size, mode, state), style.actualSize(size, mode, state))
                    << where(1);
                for (qreal ratio : {1.0, 2.0}) {
                    const QPixmap a = ours.pixmap(size, ratio, mode, state);
                    const QPixmap b = style.pixmap(size, ratio, mode, state);
                    // The ratio is compared by itself because comparing two QImages looks at size,
                    // format and pixels but not at the device pixel ratio.
                    EXPECT_EQ(a.devicePixelRatio(), b.devicePixelRatio()) << where(ratio);
                    EXPECT_EQ(a.toImage(), b.toImage()) << where(ratio);
                    EXPECT_EQ(Painted(ours, size, ratio, mode, state),
                              Painted(style, size, ratio, mode, state))
                        << where(ratio);
                }
            }
        }
}

// The theme name belongs to the whole process, so it is saved first and put back at the end. The
// checks between are EXPECTs, which go on after a failure, so the last line is still reached.
TEST(StandardIcon, LooksAsTheStylesOwnAtEverySizeModeAndState) {
    const QString theme = QIcon::themeName();
    QIcon::setThemeName(QString());
    QWidget widget;
    for (QStyle::StandardPixmap which : ProgramIcons) {
        const std::string what = "icon " + std::to_string(int(which));
        // Fresh icons for each order of asking: the first size asked decides which
        // pictures are read first.
        ExpectSameIcon(StandardIcon(&widget, which), widget.style()->standardIcon(which),
                       what.c_str());
        // The pair above was first asked for 16 x 16. This one is asked for 128 x 128 before it
        // goes through the same sweep.
        const QIcon large = StandardIcon(&widget, which);
        const QIcon styleLarge = widget.style()->standardIcon(which);
        EXPECT_EQ(large.pixmap(QSize(128, 128)).toImage(),
                  styleLarge.pixmap(QSize(128, 128)).toImage())
            << what;
        ExpectSameIcon(large, styleLarge, what.c_str());
    }
    QIcon::setThemeName(theme);
}

// With a desktop icon theme the style takes the theme's icons, and so do the buttons.
TEST(StandardIcon, TakesTheDesktopThemesIconsWhereOneIsSet) {
    const QString theme = QIcon::themeName();
    QIcon::setThemeName("Adwaita");
    QWidget widget;
    // Both icons are made anew for each side, so neither size is answered by an icon that was
    // already asked for the other.
    for (QStyle::StandardPixmap which : ProgramIcons)
        for (int side : {16, 32})
            EXPECT_EQ(StandardIcon(&widget, which).pixmap(side).toImage(),
                      widget.style()->standardIcon(which).pixmap(side).toImage())
                << int(which) << " at " << side;
    QIcon::setThemeName(theme);
}

} // namespace
} // namespace tavo
