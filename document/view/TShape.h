// A rectangle drawn with a pen and a brush over what lies below it: the zones of a map
// being edited, their handles, and the hot spots of a map in a page.
#pragma once

#include <QColor>
#include <QWidget>

namespace tavo {

class TShape : public QWidget {
    Q_OBJECT
public:
    explicit TShape(QWidget* parent = nullptr);

    // The outline: its colour and style (Qt::NoPen draws none); with `xorMode` the shape
    // is drawn in XOR over the page, so that drawing it twice leaves the page as it was.
    void SetPen(QColor color, Qt::PenStyle style, bool xorMode);
    void SetPenXor(bool xorMode);
    bool PenXor() const { return penXor_; }
    QColor PenColor() const { return penColor_; }
    Qt::PenStyle PenStyle() const { return penStyle_; }
    // The inside: a colour, or none (Qt::NoBrush lets the page show).
    void SetBrush(QColor color, Qt::BrushStyle style);
    Qt::BrushStyle BrushStyle() const { return brushStyle_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor penColor_ = Qt::black;
    Qt::PenStyle penStyle_ = Qt::SolidLine;
    bool penXor_ = false;
    QColor brushColor_ = Qt::white;
    Qt::BrushStyle brushStyle_ = Qt::SolidPattern;
};

} // namespace tavo
