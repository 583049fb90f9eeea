// Map zones between the picture's pixels and the dialog's paint box, shown as they are or
// stretched, and the first free zone slot.
#include "document/MapZones.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

TMapZone Zone(int16_t left, int16_t top, int16_t width, int16_t height) {
    TMapZone z;
    z.TargetPage = 4;
    z.Left = left, z.Top = top, z.Width = width, z.Height = height;
    return z;
}

TEST(MapZoneCoordinates, StretchedZonesScaleBothWaysAndUnstretchedStayAsStored) {
    struct Case {
        const char* what;
        ZoneView view;
        TMapZone zone;
        Rect shown;
    } cases[] = {
        {"as it is", {200, 100, false, 516, 392}, Zone(20, 10, 50, 40), {20, 10, 70, 50}},
        {"stretched twice as wide and three times as high",
         {200, 100, true, 400, 300},
         Zone(20, 10, 50, 40),
         {40, 30, 140, 150}},
        {"stretched smaller, rounded to the nearest pixel",
         {300, 300, true, 100, 100},
         Zone(10, 20, 31, 29),
         {3, 7, 14, 16}},
        {"a picture of no size leaves the place as it is",
         {0, 0, true, 400, 300},
         Zone(5, 6, 7, 8),
         {5, 6, 12, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ZoneInView(c.zone, c.view), c.shown);
    }
    // What is drawn stretched is stored in picture pixels; the target page stays.
    TMapZone z = Zone(0, 0, 1, 1);
    StoreZoneFromView(z, {40, 30, 140, 150}, {200, 100, true, 400, 300});
    EXPECT_EQ(z.TargetPage, 4);
    EXPECT_EQ(ZoneInView(z, {200, 100, false, 0, 0}), (Rect{20, 10, 70, 50}));
    StoreZoneFromView(z, {-5, 40000, 70, 40010}, {200, 100, false, 0, 0});
    EXPECT_EQ(z.Left, -5);
    EXPECT_EQ(z.Top, 32767) << "kept to what the record holds";
}

TEST(MapZoneCoordinates, TheFirstFreeSlotIsTheFirstWithANegativeTarget) {
    TImageMapRecord map;
    map.Reset();
    EXPECT_EQ(FirstFreeZoneSlot(map), 0);
    for (TMapZone& z : map.Zones) z.TargetPage = 0;
    EXPECT_EQ(FirstFreeZoneSlot(map), -1);
    map.Zones[17].TargetPage = -1;
    EXPECT_EQ(FirstFreeZoneSlot(map), 17);
}

} // namespace
} // namespace tavo
