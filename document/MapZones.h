// The zones of a clickable map between where they are stored, in the picture's own pixels,
// and where the map's dialog shows them: over the picture as it is, or stretched to the
// paint box.
#pragma once

#include "document/Geometry.h"
#include "document/Records.h"

namespace tavo {

// How the picture is shown: its size, and the paint box's when it is stretched to it.
struct ZoneView {
    int pictureWidth = 0;
    int pictureHeight = 0;
    bool stretched = false;
    int boxWidth = 0;
    int boxHeight = 0;
};

// The zone's rectangle in the paint box.
Rect ZoneInView(const TMapZone& zone, const ZoneView& view);
// A rectangle of the paint box stored into the zone in picture pixels; its target page and
// reserved bytes stay.
void StoreZoneFromView(TMapZone& zone, const Rect& shown, const ZoneView& view);

// The first slot whose target page is negative; -1 when all 30 are in use.
int FirstFreeZoneSlot(const TImageMapRecord& map);

} // namespace tavo
