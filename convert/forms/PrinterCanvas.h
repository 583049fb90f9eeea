// The printer canvas: a QPainter on the program's printer with the editor's canvas over it,
// the printer's fonts at the print sizes, the band of the sheet a page may draw in, and the
// header band with its title line.
#pragma once

#include "document/view/QtCanvas.h"
#include "document/view/QtTextMeasurer.h"

#include <QPainter>

#include <memory>
#include <string>

namespace tavo {

class PrinterDevice;

class PrinterCanvas {
public:
    // The job starts on `printer` (its title already set); Active() is false when it could not.
    PrinterCanvas(PrinterDevice& printer, const FontSizes& printSizes);
    ~PrinterCanvas();

    bool Active() const { return painter_.isActive(); }
    // False when the printer did not give a new sheet.
    bool NewSheet();
    void End();

    QtTextMeasurer& Fonts() { return *fonts_; }
    Canvas& Sheet() { return *canvas_; }
    int PageWidth() const;
    int PageHeight() const;
    // Widths and heights in the printer's Courier New 10.
    int CourierWidth(const char* text) const;
    int CourierHeight(const char* text) const;

    // Only the band from `top` to `bottom` of the sheet is drawn on.
    void ClipTo(int top, int bottom);
    // A white band `height` high at `top`, the yellow band with its black outline, and
    // `text` in Courier New 9 on it.
    void DrawHeader(int top, int height, const std::string& text);

private:
    PrinterDevice& printer_;
    QPaintDevice& sheet_;
    QPainter painter_;
    std::unique_ptr<QtTextMeasurer> fonts_;
    std::unique_ptr<QtCanvas> canvas_;
};

// The image scale that follows the printer's resolution: its width of "123456789012" in
// Courier New 10.
int PrinterImageScale(PrinterDevice& printer);

} // namespace tavo
