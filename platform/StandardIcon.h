// The style's standard icons for buttons, read when they are first drawn.
#pragma once

#include <QIcon>
#include <QStyle>

class QWidget;

namespace tavo {

// `widget->style()->standardIcon(which)`, the same pixels at every size, mode and
// state. Where the style would build the icon from Qt's own picture files, each file
// is read, as PNG, only when a pixmap of its size is first asked for: the style reads
// every size at once and lets the picture reader guess the format, which loads all of
// Qt's image plug-ins. A desktop icon theme, another style or a right-to-left layout
// takes the style's own icon.
QIcon StandardIcon(const QWidget* widget, QStyle::StandardPixmap which);

} // namespace tavo
