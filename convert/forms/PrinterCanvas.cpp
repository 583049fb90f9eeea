// The printer canvas.
#include "convert/forms/PrinterCanvas.h"

#include "convert/forms/PrinterDevice.h"
#include "document/DocumentHeader.h"
#include "platform/Text.h"

#include <QFontMetrics>
#include <QPaintDevice>

namespace tavo {

namespace {

// Draws a print job on the printer's paint device and measures text at that device's resolution.
// The constructor opens the painter, then makes the fonts and the canvas that needs both; without
// an active painter neither exists, so Active() must be checked before they are used. The canvas
// is flushed before each change of clip or sheet.
QFont Courier(int points, QPaintDevice* device) {
    QFont font(MapFaceName("Courier New"));
    font.setPointSize(points);
    return QFont(font, device);
}

} // namespace

PrinterCanvas::PrinterCanvas(PrinterDevice& printer, const FontSizes& printSizes)
    : printer_(printer), sheet_(printer.Device()) {
    if (!painter_.begin(&sheet_)) return;
    fonts_ = std::make_unique<QtTextMeasurer>(DocHeader.ProportionalFace.shown(),
                                              DocHeader.FixedFace.shown(), printSizes,
                                              double(sheet_.logicalDpiY()));
    canvas_ = std::make_unique<QtCanvas>(painter_, *fonts_, QRect(0, 0, PageWidth(), PageHeight()));
}

PrinterCanvas::~PrinterCanvas() { End(); }

bool PrinterCanvas::NewSheet() {
    if (canvas_) canvas_->Flush();
    painter_.setClipping(false);
    return printer_.NewPage();
}

void PrinterCanvas::End() {
    // Makes a second call harmless, as when the destructor follows an explicit End().
    if (!painter_.isActive()) return;
    canvas_->Flush();
    // The canvas works on the painter, so it goes before the painter is ended.
    canvas_.reset();
    painter_.end();
}

int PrinterCanvas::PageWidth() const { return sheet_.width(); }
int PrinterCanvas::PageHeight() const { return sheet_.height(); }

int PrinterCanvas::CourierWidth(const char* text) const {
    return QFontMetrics(Courier(10, &sheet_), &sheet_).horizontalAdvance(ToQString(text));
}

int PrinterCanvas::CourierHeight(const char* text) const {
    return QFontMetrics(Courier(10, &sheet_), &sheet_).boundingRect(ToQString(text)).height();
}

void PrinterCanvas::ClipTo(int top, int bottom) {
    canvas_->Flush();
    // Reaches 4 units past both sides of the sheet; a bottom above the top gives an empty height
    // instead of a negative one.
    painter_.setClipRect(QRect(-4, top, PageWidth() + 8, std::max(bottom - top, 0)));
}

void PrinterCanvas::DrawHeader(int top, int height, const std::string& text) {
    canvas_->Flush();
    painter_.setClipping(false);
    const int width = PageWidth();
    painter_.fillRect(QRect(0, top, width, height), Qt::white);
    // Starts 2 units left of the sheet and ends beyond its right edge, so the side outlines fall
    // outside. For a height of 100 the yellow band is 54 high, over 100 of white.
    const QRect band(-2, top, width + 4, height / 2 + 4);
    painter_.fillRect(band, QColor(255, 255, 0)); // COLORREF 0x0000FFFF
    painter_.setPen(Qt::black);
    painter_.drawRect(band);
    const QFont font = Courier(9, &sheet_);
    painter_.setFont(font);
    // drawText takes the baseline, hence the ascent added to the top.
    painter_.drawText(QPoint(0, top + 2 + QFontMetrics(font, &sheet_).ascent()), ToQString(text));
}

int PrinterImageScale(PrinterDevice& printer) {
    QPaintDevice* sheet = &printer.Device();
    return QFontMetrics(Courier(10, sheet), sheet).horizontalAdvance("123456789012");
}

} // namespace tavo
