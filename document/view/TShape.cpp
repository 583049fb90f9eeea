// A rectangle drawn with a pen and a brush.
#include "document/view/TShape.h"

#include <QPainter>

namespace tavo {

TShape::TShape(QWidget* parent) : QWidget(parent) {}

void TShape::SetPen(QColor color, Qt::PenStyle style, bool xorMode) {
    penColor_ = color;
    penStyle_ = style;
    penXor_ = xorMode;
    update();
}

void TShape::SetPenXor(bool xorMode) {
    if (penXor_ == xorMode) return;
    penXor_ = xorMode;
    update();
}

void TShape::SetBrush(QColor color, Qt::BrushStyle style) {
    brushColor_ = color;
    brushStyle_ = style;
    update();
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The XOR mode of the pen is that of the whole drawing, the inside's too.
    if (penXor_) p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (brushStyle_ != Qt::NoBrush) p.fillRect(rect(), QBrush(brushColor_, brushStyle_));
    if (penStyle_ == Qt::NoPen) return;
    p.setPen(QPen(penColor_, 1, penStyle_));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

} // namespace tavo
