// The object host of the editor's layout: objects measured from their records in the object store.
#pragma once

#include "document/ObjectHandles.h"
#include "document/ObjectHost.h"

#include <memory>
#include <string>

namespace tavo {

// What a dynamic field shows when its source gave nothing (or was not asked).
extern const char* const DynamicFieldTestContent;

// A control the layout asks for, for an object met during a full layout: made hidden,
// tagged with the object, placed at (0, 0) with this size.
struct ControlOrder {
    uint32_t ref = 0;
    uint8_t subtype = 0;
    int width = 0;
    int height = 0;                       // the line's room for it less its 6 pixels
    FontKey font;                         // the font current at the object's place
    int32_t markerTop = 0;                // form starts: the line's top less the scroll position
    const std::string* content = nullptr; // dynamic fields: what fills them
};

// Pictures and maps take the size of their record (maps also place their hot
// spots); tables come from their records. Form elements, buttons and clips take
// the sizes of the standard controls (ControlMetrics), or of the control they
// already have, and a full layout asks for their controls; the screen makes them.
class LayoutObjectHost : public ObjectHost {
public:
    void MeasureObject(EditorEngine& editor, uint32_t ref, ObjectMeasure& m) override;
    bool Table(uint32_t index, TableLayoutInfo& info) override;
    int32_t CellBackground(uint32_t index, int cell) override;

    // The control of an object; none where nothing shows controls.
    virtual std::shared_ptr<ObjectControl> MakeControl(EditorEngine& editor,
                                                       const ControlOrder& order);
    // The content of dynamic field `index`, asked for only when its control is made.
    virtual std::string DynamicFieldContent(EditorEngine& editor, int32_t index);
    // The height of the page area, which floating frames sized in percent divide.
    virtual int PageAreaHeight() const { return 0; }
};

// A picture `height` high in the line: with alignment 4 (middle) half of it lies above
// the base line, with 5 (bottom) all of it; the line grows to hold it.
void MakePictureRoom(ObjectMeasure& m, uint8_t verticalAlignment, int height);

// While a dynamic field's exchange with its server runs inside a layout (the wait lets
// events through), the timers that could lay out or free an editor (page jumps, caret
// blink, the save reminder) hold their ticks until it ends.
bool TimersHeld();
class TimerHold {
public:
    TimerHold();
    ~TimerHold();
    TimerHold(const TimerHold&) = delete;
    TimerHold& operator=(const TimerHold&) = delete;
};

// The host editors use when none is given.
LayoutObjectHost& DefaultObjectHost();

} // namespace tavo
