// Map zones dragged and resized with the mouse, hot spots clicked, and the self-drawn radio
// buttons and check boxes of pages pressed.
#include "MouseAtPlace.h"
#include "RecordingEditorApplication.h"

#include "document/ObjectStore.h"
#include "document/Records.h"
#include "document/view/SelfDrawnToggles.h"
#include "document/view/TClicc.h"
#include "document/view/TZona.h"

#include <QApplication>
#include <QFontInfo>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavo {
namespace {

constexpr QRgb HostColour = 0xFF3060A0;

// The host a page or a picture would be: shown, in a colour of its own.
std::unique_ptr<QWidget> Host() {
    auto host = std::make_unique<QWidget>();
    QPalette pal = host->palette();
    pal.setColor(QPalette::Window, QColor(HostColour));
    host->setPalette(pal);
    host->setAutoFillBackground(true);
    host->resize(300, 200);
    host->show();
    return host;
}

// The mouse pressed at `from` of `w`, moved by `by` and released, as a drag is delivered:
// every event to the widget pressed, at a place relative to where it is now.
void Drag(QWidget* w, QPoint from, QPoint by) {
    const QPoint pressedAt = w->mapToParent(from);
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    QTest::mouseMove(w, w->mapFromParent(pressedAt + by));
    QTest::mouseRelease(w, Qt::LeftButton, {}, w->mapFromParent(pressedAt + by));
}

struct ZoneCase {
    const char* what;
    QRect zone;
    int handle; // -1 the zone itself
    QPoint grip, by;
    QRect after;
    QPoint topLeftHandle; // where the top-left handle is after the drag
};

TEST(TZona, DraggingTheZoneOrAHandleKeepsToItsRefusals) {
    const ZoneCase cases[] = {
        {"moved", {50, 50, 60, 40}, -1, {20, 15}, {20, 10}, {70, 60, 60, 40}, {70, 60}},
        {"left would be negative",
         {5, 50, 60, 40},
         -1,
         {20, 15},
         {-10, 0},
         {5, 50, 60, 40},
         {5, 50}},
        {"bottom-right handle grows it",
         {50, 50, 60, 40},
         TZona::BottomRight,
         {5, 5},
         {15, 5},
         {50, 50, 75, 45},
         {50, 50}},
        {"top-left handle grows it",
         {50, 50, 60, 40},
         TZona::TopLeft,
         {2, 2},
         {-10, -20},
         {40, 30, 70, 60},
         {40, 30}},
        // Below 10 pixels only the corner moves: the size and the handles stay.
        {"top-left handle shrinks it below 10",
         {50, 50, 60, 40},
         TZona::TopLeft,
         {2, 2},
         {57, 0},
         {107, 50, 60, 40},
         {50, 50}},
    };
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto host = Host();
        TZona zone(host.get());
        SetZoneParent(zone, host.get());
        SetZoneBounds(zone, c.zone.x(), c.zone.y(), c.zone.width(), c.zone.height());
        QSignalSpy changed(&zone, &TZona::OnChanged);
        QWidget* grabbed =
            c.handle < 0 ? static_cast<QWidget*>(&zone) : zone.HandleShape(TZona::Handle(c.handle));
        // The press goes where the mouse is: the handle lies over the zone's corner.
        const QPoint at = grabbed->mapTo(host.get(), c.grip);
        ASSERT_EQ(host->childAt(at), grabbed);
        Drag(grabbed, c.grip, c.by);
        EXPECT_EQ(zone.geometry(), c.after);
        EXPECT_EQ(zone.HandleShape(TZona::TopLeft)->pos(), c.topLeftHandle);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(CurrentZone, &zone);
    }
    EXPECT_EQ(CurrentZone, nullptr) << "a zone that goes is no longer current";
}

TEST(TZona, TheCurrentZoneIsDrawnPlainAndTheOthersInXor) {
    auto host = Host();
    TZona first(host.get()), second(host.get());
    EXPECT_EQ(second.ZoneSlot, first.ZoneSlot + 1);
    SetZoneParent(first, host.get());
    SetZoneParent(second, host.get());
    SetZoneBounds(second, 100, 100, 40, 40);
    QSignalSpy selected(&second, &TZona::OnSelect);
    SelectZone(first);
    EXPECT_FALSE(first.PenXor());
    test::ClickAtItsPlace(&second);
    EXPECT_EQ(CurrentZone, &second);
    EXPECT_TRUE(first.PenXor());
    EXPECT_FALSE(second.PenXor());
    EXPECT_EQ(selected.count(), 1);
    SelectZone(second);
    EXPECT_EQ(selected.count(), 1) << "the current zone is not selected again";
}

class RecordingJump : public PageJumpTimer {
public:
    void Arm(int32_t tag) override { armed.push_back(tag); }
    bool Pending() const override { return !armed.empty(); }
    std::vector<int32_t> armed;
};

struct HotSpotCase {
    const char* what;
    int32_t target;
    bool cEdit;
    Qt::MouseButton button;
    std::optional<ObjectRef> choice;
    std::vector<int32_t> armed;
    int32_t zoneTarget; // the map's zone 3 afterwards
};

TEST(TClicc, AClickFollowsTheZoneAndARightClickInEditorModeRetargetsIt) {
    ASSERT_TRUE(ObjectStore.HasArrays() || ObjectStore.AllocateArrays());
    ResetDocument();
    for (int i = 0; i < 6; ++i) AllocObjectSlot(testoHtml);
    const int32_t map = AllocObjectSlot(mappaClic);
    const HotSpotCase cases[] = {
        {"left click", 2, false, Qt::LeftButton, {}, {2}, 2},
        {"no target", -1, true, Qt::LeftButton, {}, {}, 2},
        {"right click outside editor mode", 2, false, Qt::RightButton, {}, {}, 2},
        {"right click, choice cancelled", 2, true, Qt::RightButton, {}, {}, 2},
        {"right click, page 5 chosen",
         2,
         true,
         Qt::RightButton,
         MakeObjectRef(testoHtml, 5),
         {5},
         5},
    };
    for (const HotSpotCase& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectStore.ImageMap(map).Zones[3].TargetPage = 2;
        test::RecordingEditorApplication app;
        app.choice = c.choice;
        RecordingJump jump;
        auto host = Host();
        TClicc spot(app.application, host.get());
        spot.setGeometry(20, 20, 40, 30);
        spot.NavigationTimer = &jump;
        spot.TargetPage = c.target;
        spot.ZoneIndex = 3;
        spot.MapRef = MakeObjectRef(mappaClic, uint32_t(map));
        spot.SetCEdit(c.cEdit);
        test::ClickAtItsPlace(&spot, c.button);
        EXPECT_EQ(jump.armed, c.armed);
        EXPECT_EQ(ObjectStore.ImageMap(map).Zones[3].TargetPage, c.zoneTarget);
        const bool asked = !app.calls.empty();
        EXPECT_EQ(asked, c.cEdit && c.button == Qt::RightButton && c.target >= 0);
        if (asked) {
            EXPECT_EQ(app.calls[0], "choose 0 2");
        }
    }
    ResetDocument();
    ObjectStore.FreeArrays();
}

TEST(TClicc, InEditorModeItShowsAYellowDottedOutlineAndOtherwiseNone) {
    test::RecordingEditorApplication app;
    TClicc spot(app.application);
    EXPECT_EQ(spot.PenStyle(), Qt::NoPen);
    spot.SetCEdit(true);
    EXPECT_EQ(spot.PenStyle(), Qt::DotLine);
    EXPECT_EQ(spot.PenColor(), QColor(255, 255, 0));
    EXPECT_TRUE(spot.PenXor());
    spot.SetCEdit(false);
    EXPECT_EQ(spot.PenStyle(), Qt::NoPen);
}

// A radio button checks itself and never unchecks; a check box toggles; a press released
// outside the control changes nothing.
TEST(SelfDrawnToggles, ClicksToggleThemAndAReleaseOutsideDoesNot) {
    auto host = Host();
    TRadioButtonT radio;
    TCheckBoxT check;
    for (SelfDrawnToggle* t :
         {static_cast<SelfDrawnToggle*>(&radio), static_cast<SelfDrawnToggle*>(&check)}) {
        t->setParent(host.get());
        t->SetCaption("voce");
        t->setGeometry(10, t == &radio ? 10 : 60, 100, 20);
        t->show();
    }
    QSignalSpy radioClicks(&radio, &SelfDrawnToggle::clicked);
    test::ClickAtItsPlace(&radio);
    EXPECT_TRUE(radio.Checked());
    test::ClickAtItsPlace(&radio);
    EXPECT_TRUE(radio.Checked()) << "a radio button never unchecks itself";
    EXPECT_EQ(radioClicks.count(), 2);
    radio.setProperty("Checked", false); // as its group unchecks it
    EXPECT_FALSE(radio.Checked());

    test::ClickAtItsPlace(&check);
    EXPECT_TRUE(check.Checked());
    test::ClickAtItsPlace(&check);
    EXPECT_FALSE(check.Checked());

    QTest::mousePress(&check, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(check.Pressed());
    QTest::mouseRelease(&check, Qt::LeftButton, {}, QPoint(150, 5));
    EXPECT_FALSE(check.Pressed());
    EXPECT_FALSE(check.Checked());
}

TEST(SelfDrawnToggles, TheyAreDrawnOverThePageWithTheirMarks) {
    auto host = Host();
    TRadioButtonT radio(host.get());
    TCheckBoxT check(host.get());
    radio.setGeometry(10, 10, 80, 20);
    check.setGeometry(10, 60, 80, 20);
    radio.SetCaption("uno");
    check.SetCaption("due");
    radio.show();
    check.show();
    QApplication::processEvents();
    EXPECT_EQ(radio.height(), QFontMetrics(radio.font()).height()) << "as tall as its text";
    const int t = QFontInfo(radio.font()).pixelSize() / 2 - 4;
    auto shot = [&](QWidget& w) { return host->grab(w.geometry()).toImage(); };
    EXPECT_EQ(shot(radio).pixel(6, t + 6), qRgb(255, 255, 255)) << "unchecked: white inside";
    EXPECT_EQ(shot(radio).pixel(79, 1), HostColour) << "the page shows through";
    radio.SetChecked(true);
    check.SetChecked(true);
    EXPECT_EQ(shot(radio).pixel(6, t + 6), qRgb(0, 0, 0));
    EXPECT_EQ(shot(check).pixel(4, t + 8), qRgb(0, 0, 0)) << "the tick";
    EXPECT_EQ(shot(check).pixel(9, t + 9), qRgb(255, 255, 255));
}

} // namespace
} // namespace tavo
