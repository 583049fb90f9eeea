// The printer canvas.
#include "convert/forms/PrinterCanvas.h"

#include "document/DocumentHeader.h"
#include "platform/Text.h"

#include <QFontMetrics>
#include <QPrinter>

namespace tavo {

namespace {

QFont Courier(int points, QPaintDevice* device) {
    QFont font(MapFaceName("Courier New"));
    font.setPointSize(points);
    return QFont(font, device);
}

} // namespace

PrinterCanvas::PrinterCanvas(QPrinter& printer, const FontSizes& printSizes) : printer_(printer) {
    if (!painter_.begin(&printer)) return;
    fonts_ = std::make_unique<QtTextMeasurer>(DocHeader.ProportionalFace.shown(),
                                              DocHeader.FixedFace.shown(), printSizes,
                                              double(printer.logicalDpiY()));
    canvas_ = std::make_unique<QtCanvas>(painter_, *fonts_, QRect(0, 0, PageWidth(), PageHeight()));
}

PrinterCanvas::~PrinterCanvas() { End(); }

bool PrinterCanvas::NewSheet() {
    if (canvas_) canvas_->Flush();
    painter_.setClipping(false);
    return printer_.newPage();
}

void PrinterCanvas::End() {
    if (!painter_.isActive()) return;
    canvas_->Flush();
    canvas_.reset();
    painter_.end();
}

int PrinterCanvas::PageWidth() const { return printer_.width(); }
int PrinterCanvas::PageHeight() const { return printer_.height(); }

int PrinterCanvas::CourierWidth(const char* text) const {
    return QFontMetrics(Courier(10, &printer_), &printer_).horizontalAdvance(ToQString(text));
}

int PrinterCanvas::CourierHeight(const char* text) const {
    return QFontMetrics(Courier(10, &printer_), &printer_).boundingRect(ToQString(text)).height();
}

void PrinterCanvas::ClipTo(int top, int bottom) {
    canvas_->Flush();
    painter_.setClipRect(QRect(-4, top, PageWidth() + 8, std::max(bottom - top, 0)));
}

void PrinterCanvas::DrawHeader(int top, int height, const std::string& text) {
    canvas_->Flush();
    painter_.setClipping(false);
    const int width = PageWidth();
    painter_.fillRect(QRect(0, top, width, height), Qt::white);
    const QRect band(-2, top, width + 4, height / 2 + 4);
    painter_.fillRect(band, QColor(255, 255, 0)); // COLORREF 0x0000FFFF
    painter_.setPen(Qt::black);
    painter_.drawRect(band);
    const QFont font = Courier(9, &printer_);
    painter_.setFont(font);
    painter_.drawText(QPoint(0, top + 2 + QFontMetrics(font, &printer_).ascent()), ToQString(text));
}

int PrinterImageScale(QPrinter& printer) {
    return QFontMetrics(Courier(10, &printer), &printer).horizontalAdvance("123456789012");
}

} // namespace tavo
