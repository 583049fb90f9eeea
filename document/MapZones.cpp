// Map zones between picture pixels and the dialog's paint box.
#include "document/MapZones.h"

#include <algorithm>
#include <cstdint>

namespace tavo {

namespace {

// v * to / from, rounded to the nearest pixel; v itself when either size is not known.
int Scale(int v, int to, int from) {
    if (to <= 0 || from <= 0) return v;
    const int64_t n = int64_t(v) * to;
    // Half the divisor is added with the sign of the product, as the division truncates toward
    // zero: 5 scaled from 2 to 3 gives (15 + 1) / 2 = 8, and -5 gives -8.
    return static_cast<int>((n >= 0 ? n + from / 2 : n - from / 2) / from);
}

// Saturates instead of wrapping: 40000 is stored as 32767, not as -25536.
int16_t Clamp16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

} // namespace

Rect ZoneInView(const TMapZone& zone, const ZoneView& view) {
    if (!view.stretched) return Rect::FromSize(zone.Left, zone.Top, zone.Width, zone.Height);
    // Edges are scaled, not sizes, so zones that touch still touch: with a 200 pixel picture in a
    // 100 pixel box, an edge at 6 lands on 3 for both neighbours.
    const int left = Scale(zone.Left, view.boxWidth, view.pictureWidth);
    const int top = Scale(zone.Top, view.boxHeight, view.pictureHeight);
    const int right = Scale(zone.Left + zone.Width, view.boxWidth, view.pictureWidth);
    const int bottom = Scale(zone.Top + zone.Height, view.boxHeight, view.pictureHeight);
    return {left, top, right, bottom};
}

void StoreZoneFromView(TMapZone& zone, const Rect& shown, const ZoneView& view) {
    Rect r = shown;
    if (view.stretched) {
        // The two sizes change places to undo ZoneInView, though rounding can shift an edge: 3
        // shown at half size is 2, which comes back as 4.
        r.left = Scale(shown.left, view.pictureWidth, view.boxWidth);
        r.top = Scale(shown.top, view.pictureHeight, view.boxHeight);
        r.right = Scale(shown.right, view.pictureWidth, view.boxWidth);
        r.bottom = Scale(shown.bottom, view.pictureHeight, view.boxHeight);
    }
    zone.Left = Clamp16(r.left);
    zone.Top = Clamp16(r.top);
    zone.Width = Clamp16(r.width());
    zone.Height = Clamp16(r.height());
}

int FirstFreeZoneSlot(const TImageMapRecord& map) {
    for (int i = 0; i < TImageMapRecord::ZoneCount; ++i)
        if (map.Zones[size_t(i)].TargetPage < 0) return i;
    return -1;
}

} // namespace tavo
