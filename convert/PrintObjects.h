// The objects of a page as printing lays them out: pictures at the image scale, static form
// fields at the sizes of the standard controls, and no room for what paper cannot show
// (buttons, fields filled from a server, clips) nor for the zones of maps.
#pragma once

#include "document/ControlMetrics.h"
#include "document/LayoutObjectHost.h"

#include <cstdint>

namespace tavo {

class PrintObjectHost : public LayoutObjectHost {
public:
    void MeasureObject(EditorEngine& editor, uint32_t ref, ObjectMeasure& m) override;

    // Printer units a picture takes for 100 of its pixels ("Scala: immagini").
    int32_t ImageScale = 300;
    // The sizes fields are printed at, in screen units, unscaled.
    TControlMetrics Metrics;
};

} // namespace tavo
