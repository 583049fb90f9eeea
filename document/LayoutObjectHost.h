// The object host of the editor's layout: objects measured from their records in the object store.
#pragma once

#include "document/ObjectHost.h"

namespace tavo {

// Pictures and maps take the size of their record (maps also place their hot
// spots); tables come from their records. Form elements and clips are measured
// as empty elements until their controls exist.
class LayoutObjectHost : public ObjectHost {
public:
    void MeasureObject(EditorEngine& editor, uint32_t ref, ObjectMeasure& m) override;
    bool Table(uint32_t index, TableLayoutInfo& info) override;
    int32_t CellBackground(uint32_t index, int cell) override;
};

// A picture `height` high in the line: with alignment 4 (middle) half of it lies above
// the base line, with 5 (bottom) all of it; the line grows to hold it.
void MakePictureRoom(ObjectMeasure& m, uint8_t verticalAlignment, int height);

// The host editors use when none is given.
LayoutObjectHost& DefaultObjectHost();

} // namespace tavo
