// What an editor's page shows on the screen, against a paint of the whole page.
#pragma once

#include "document/view/PagePainter.h"
#include "document/view/TKVEdit.h"

#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace tavo::test {

// The editor's whole page painted at once, as a paint event of the whole box gives it.
inline QImage PaintOfWholePage(TKVEdit& editor) {
    QImage image(editor.PaintBox()->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    PaintPage(editor, p, image.rect());
    return image;
}

// Whether the window shows on the paint box's visible part what a paint of the whole
// page gives there.
inline bool ScreenShowsWholePaint(TKVEdit& editor) {
    QWidget* box = editor.PaintBox();
    const QRect shown = box->visibleRegion().boundingRect();
    const QPoint in = box->mapTo(box->window(), shown.topLeft());
    const QImage screen =
        box->screen()
            ->grabWindow(box->window()->winId(), in.x(), in.y(), shown.width(), shown.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    return screen == PaintOfWholePage(editor).copy(shown);
}

} // namespace tavo::test
