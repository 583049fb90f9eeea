// A zone of a clickable map while the map is edited: a rectangle over the picture that is
// moved by dragging it and resized by dragging one of its four corner handles.
#pragma once

#include "document/view/TShape.h"

#include <array>
#include <cstdint>

namespace tavo {

class TZona : public TShape {
    Q_OBJECT
public:
    static constexpr int HandleSize = 10;
    static constexpr int MinimumSize = 10;
    enum Handle { TopLeft, TopRight, BottomLeft, BottomRight };

    explicit TZona(QWidget* owner = nullptr);
    ~TZona() override;

    TShape* HandleShape(Handle h) const { return handles_[size_t(h)]; }

    // The page a click on the zone leads to (0 at creation).
    int32_t ZoneTarget = 0;
    // The zone's slot in its map: made from ZoneCounter, then set by the map's dialog.
    int32_t ZoneSlot = 0;

signals:
    void OnSelect(TZona* zone);
    void OnChanged(TZona* zone);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Which part is being dragged: the zone (-1), a handle (0-3) or none.
    static constexpr int NotDragging = -2;
    static constexpr int DraggingZone = -1;
    void Press(int part, QPoint at);
    void Drag(QPoint at);
    void Release();

    std::array<TShape*, 4> handles_{};
    int dragging_ = NotDragging;
    int16_t downX_ = 0;
    int16_t downY_ = 0;
};

// The zone drawn as selected; nullptr when none is.
extern TZona* CurrentZone;
// Counts the zones made, for the slot of the next one.
extern int32_t ZoneCounter;

// The zone and its handles into `parent`, the handles placed around the zone.
void SetZoneParent(TZona& zone, QWidget* parent);
// A negative left or top changes nothing; else the zone goes to (left, top), and only when
// width and height are both at least 10 does it take that size, with its handles at its
// corners (a smaller size leaves the size and the handles as they were).
void SetZoneBounds(TZona& zone, int left, int top, int width, int height);
// The zone becomes the current one (OnSelect) unless it is.
void SelectZone(TZona& zone);
// SelectZone, then OnChanged.
void NotifyZoneChanged(TZona& zone);
// The zone and its handles drawn again, when the zone is shown and enabled.
void RefreshZone(TZona& zone);
// The previous current zone is drawn in XOR again, this one with a plain pen.
void SetCurrentZone(TZona& zone);

} // namespace tavo
