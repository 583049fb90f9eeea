// A hot spot over a clickable map shown in a page: a click follows the zone's link, and in
// editor mode a right click lets the author choose another target page.
#pragma once

#include "document/EditorEngineTypes.h"
#include "document/ObjectRef.h"
#include "document/view/EditorApplication.h"
#include "document/view/TShape.h"

#include <cstdint>

namespace tavo {

class TClicc : public TShape {
    Q_OBJECT
public:
    // `application`: where the author's choice of a target goes; it outlives the hot spot.
    explicit TClicc(const EditorApplication& application, QWidget* owner = nullptr);

    bool CEdit() const { return cEdit_; }
    // Editor mode: a yellow dotted outline in XOR; else none at all.
    void SetCEdit(bool value);

    // The hot spot's mouse release.
    void ClickHotSpot(Qt::MouseButton button);

    PageJumpTimer* NavigationTimer = nullptr;
    int32_t TargetPage = -1;
    int16_t ZoneIndex = 0;
    int16_t PictureWidth = 0;
    ObjectRef MapRef = 0xFFFFFFFF;
    int32_t AvailableWidth = 0;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const EditorApplication& application_;
    bool cEdit_ = false;
};

} // namespace tavo
