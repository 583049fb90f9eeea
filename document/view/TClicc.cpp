// Hot spots of clickable maps in a page.
#include "document/view/TClicc.h"

#include "document/ObjectStore.h"
#include "document/Records.h"

#include <QMouseEvent>

namespace tavo {

// Lies over one zone of a clickable map and turns clicks into a page jump through the navigation
// timer. SetCEdit decides both the outline and whether a right click may choose a new target. A
// mouse release goes to ClickHotSpot, which ends by arming the timer with TargetPage.
TClicc::TClicc(const EditorApplication& application, QWidget* owner)
    : TShape(owner), application_(application) {
    setObjectName("TClicc");
    SetBrush(Qt::white, Qt::NoBrush);
    SetPen(Qt::black, Qt::NoPen, false);
    setCursor(Qt::PointingHandCursor);
    setEnabled(true);
    setVisible(true);
}

void TClicc::SetCEdit(bool value) {
    cEdit_ = value;
    // COLORREF 65,535: yellow.
    if (value) SetPen(QColor(255, 255, 0), Qt::DotLine, true);
    else SetPen(PenColor(), Qt::NoPen, PenXor());
}

void TClicc::mouseReleaseEvent(QMouseEvent* event) { ClickHotSpot(event->button()); }

void TClicc::ClickHotSpot(Qt::MouseButton button) {
    if (TargetPage < 0) return;
    if (button != Qt::LeftButton) {
        if (button != Qt::RightButton || !cEdit_) return;
        ObjectRef chosen = 0;
        if (!application_.objects.ChooseObject(testoHtml, TargetPage, chosen)) return;
        if (ObjectRefKind(chosen) == testoHtml) {
            const auto page = static_cast<int32_t>(ObjectRefIndex(chosen));
            const auto map = static_cast<int32_t>(ObjectRefIndex(MapRef));
            // The map's record is written only when that map exists and the zone index fits its
            // array. TargetPage changes in either case, so the jump below goes to the newly chosen
            // page.
            if (ObjectRefKind(MapRef) == mappaClic && ObjectStore.Has(mappaClic, map) &&
                ZoneIndex >= 0 && ZoneIndex < TImageMapRecord::ZoneCount)
                ObjectStore.ImageMap(map).Zones[size_t(ZoneIndex)].TargetPage = page;
            TargetPage = page;
        }
    }
    if (NavigationTimer) NavigationTimer->Arm(TargetPage);
}

} // namespace tavo
