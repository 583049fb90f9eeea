// Zones of a clickable map being edited.
#include "document/view/TZona.h"

#include <QMouseEvent>

namespace tavo {

// Lets the user move and resize rectangular zones over a picture with the mouse, one zone being
// current at a time. Mouse events on a zone, and those of its four handles caught by an event
// filter, all go through Press, Drag and Release. Drag turns the pointer's travel into new bounds
// for SetZoneBounds, which keeps the handles on the corners. Release ends in NotifyZoneChanged,
// which makes the zone current before it reports the change.
TZona* CurrentZone = nullptr;
int32_t ZoneCounter = 0;

namespace {

// COLORREF 16,711,680: blue.
const QColor ZonePen(0, 0, 255);

} // namespace

TZona::TZona(QWidget* owner) : TShape(owner) {
    setObjectName("TZona");
    setCursor(Qt::SizeAllCursor);
    SetBrush(Qt::white, Qt::NoBrush);
    SetPen(ZonePen, Qt::DotLine, true);
    static const char* const names[] = {"HandleTopLeft", "HandleTopRight", "HandleBottomLeft",
                                        "HandleBottomRight"};
    for (int i = 0; i < 4; ++i) {
        // Handles are siblings of the zone, not its children: they share its coordinate system,
        // but must be moved, reparented and deleted along with it.
        auto* h = new TShape(owner);
        h->setObjectName(names[i]);
        h->SetPen(Qt::black, Qt::SolidLine, true);
        h->SetBrush(Qt::white, Qt::SolidPattern);
        h->setGeometry(0, 0, HandleSize, HandleSize);
        h->setCursor(i == TopLeft || i == BottomRight ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
        h->installEventFilter(this);
        h->setVisible(true);
        h->setEnabled(true);
        handles_[size_t(i)] = h;
    }
    ZoneTarget = 0;
    // The first zone gets 0; deleting a zone does not give its number back.
    ZoneSlot = ZoneCounter++;
    setGeometry(0, 0, 30, 30);
    setVisible(true);
    setEnabled(true);
}

TZona::~TZona() {
    for (TShape*& h : handles_) {
        delete h;
        h = nullptr;
    }
    // A zone that goes is never left the current one.
    if (CurrentZone == this) CurrentZone = nullptr;
}

void TZona::Press(int part, QPoint at) {
    dragging_ = part;
    downX_ = static_cast<int16_t>(at.x());
    downY_ = static_cast<int16_t>(at.y());
}

// Positions are relative to the dragged part, which follows the pointer, so the press point stays
// valid for the whole drag. With a 30x30 zone at (50, 40), the top left handle pressed at (3, 3)
// and moved to (8, 5) gives left 55, top 42, width 25 and height 28: the right edge stays at 80.
void TZona::Drag(QPoint at) {
    const int x = at.x(), y = at.y();
    const int l = this->x(), t = this->y(), w = width(), h = height();
    const int dx = downX_, dy = downY_;
    switch (dragging_) {
    case DraggingZone: SetZoneBounds(*this, x + l - dx, y + t - dy, w, h); break;
    case TopLeft: SetZoneBounds(*this, x + l - dx, y + t - dy, w + dx - x, h + dy - y); break;
    case TopRight: SetZoneBounds(*this, l, y + t - dy, x + w - dx, h + dy - y); break;
    case BottomLeft: SetZoneBounds(*this, x + l - dx, t, w + dx - x, y + h - dy); break;
    case BottomRight: SetZoneBounds(*this, l, t, x + w - dx, y + h - dy); break;
    default: break;
    }
}

// The drag is ended before the signals go out. A click without movement comes here too, so it also
// selects the zone and emits OnChanged.
void TZona::Release() {
    dragging_ = NotDragging;
    NotifyZoneChanged(*this);
}

void TZona::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Press(DraggingZone, event->position().toPoint());
}

void TZona::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ == DraggingZone) Drag(event->position().toPoint());
}

void TZona::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dragging_ == DraggingZone) Release();
}

bool TZona::eventFilter(QObject* watched, QEvent* event) {
    int part = -1;
    for (int i = 0; i < 4; ++i)
        if (watched == handles_[size_t(i)]) part = i;
    // Only the handles' mouse events are the zone's; a handle gets other events too.
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (part < 0 || !mouse) return TShape::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) Press(part, mouse->position().toPoint());
        return true;
    case QEvent::MouseMove:
        if (dragging_ == part) Drag(mouse->position().toPoint());
        return true;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton && dragging_ == part) Release();
        return true;
    default: return TShape::eventFilter(watched, event);
    }
}

// Qt hides a widget when its parent changes, hence the show calls; raising the handles keeps them
// above the zone, where they can be grabbed.
void SetZoneParent(TZona& zone, QWidget* parent) {
    zone.setParent(parent);
    for (int i = 0; i < 4; ++i) {
        TShape* h = zone.HandleShape(TZona::Handle(i));
        h->setParent(parent);
        h->show();
        h->raise();
    }
    zone.show();
    SetZoneBounds(zone, zone.x(), zone.y(), zone.width(), zone.height());
}

void SetZoneBounds(TZona& zone, int left, int top, int width, int height) {
    // The whole request is dropped, so a drag past the left edge stops vertical movement too.
    if (left < 0 || top < 0) return;
    zone.move(left, top);
    if (width < TZona::MinimumSize || height < TZona::MinimumSize) return;
    zone.resize(width, height);
    const int s = TZona::HandleSize;
    zone.HandleShape(TZona::TopLeft)->move(left, top);
    zone.HandleShape(TZona::TopRight)->move(left + width - s, top);
    zone.HandleShape(TZona::BottomLeft)->move(left, top + height - s);
    zone.HandleShape(TZona::BottomRight)->move(left + width - s, top + height - s);
}

void SelectZone(TZona& zone) {
    if (&zone == CurrentZone) return;
    // Made current before the signal, so a slot of OnSelect already finds the zone in CurrentZone.
    SetCurrentZone(zone);
    emit zone.OnSelect(&zone);
}

void NotifyZoneChanged(TZona& zone) {
    SelectZone(zone);
    emit zone.OnChanged(&zone);
}

void RefreshZone(TZona& zone) {
    if (!zone.isVisible() || !zone.isEnabled()) return;
    zone.repaint();
    for (int i = 0; i < 4; ++i) zone.HandleShape(TZona::Handle(i))->repaint();
}

// Changes the selection without emitting OnSelect.
void SetCurrentZone(TZona& zone) {
    if (&zone == CurrentZone) return;
    if (CurrentZone) {
        CurrentZone->SetPenXor(true);
        CurrentZone->repaint();
    }
    CurrentZone = &zone;
    zone.SetPenXor(false);
    zone.repaint();
}

} // namespace tavo
