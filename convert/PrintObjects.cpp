// The objects of a printed page.
#include "convert/PrintObjects.h"

#include "document/ObjectStore.h"
#include "document/Records.h"

#include <algorithm>

namespace tavo {

namespace {

struct FieldArea {
    int width = 0;
    int height = 0;
};

// A field's printed size; a file field prints as the edit box it shows, and what has no
// shape on paper (a program field, a floating frame) takes no room.
FieldArea FieldSize(TFormFieldRecord& f, const TControlMetrics& c) {
    switch (f.Subtype) {
    case 1:
    case 2:
    case 3: return {f.WidthChars() * c.CharWidth, c.EditHeight};
    case 4: return {f.Columns() * c.CharWidth, f.Rows() * c.ListItemHeight};
    case 5:
    case 6:
    case 7: return {c.CheckBoxWidth, c.CheckBoxHeight};
    case 8: return {c.ComboListHeight, f.WidthChars() * c.ListItemHeight};
    case 9: return {c.ComboListHeight, c.ComboHeight};
    case 10:
    case 11: return {c.ComboListHeight, 10 * c.ListItemHeight};
    default: return {};
    }
}

void MakeRoom(ObjectMeasure& m, int height) {
    m.ascent = std::max(m.ascent, height / 2);
    m.height = std::max(m.height, height);
}

} // namespace

void PrintObjectHost::MeasureObject(EditorEngine&, uint32_t ref, ObjectMeasure& m) {
    const uint8_t kind = uint8_t(ref >> 24);
    const int32_t index = int32_t(ref & 0xFFFFFF);
    m.width = 0;
    switch (kind) {
    case immagine:
    case mappaClic: {
        m.kind = kind == mappaClic ? TokenMap : TokenText;
        if (!ObjectStore.Has(kind, index)) return;
        const TImageRecord& picture = ObjectStore.Image(kind, index);
        if (picture.Status == FreePicture) return;
        m.width = int(int64_t(ImageScale) * std::max<int>(picture.Width, 0) / 100);
        const int h = int(int64_t(ImageScale) * std::max<int>(picture.Height, 0) / 100);
        MakePictureRoom(m, picture.VAlign, h);
        return;
    }
    case inputStat: {
        m.kind = TokenFormElement;
        if (!ObjectStore.Has(inputStat, index)) return;
        const FieldArea size = FieldSize(ObjectStore.FormField(index), Metrics);
        m.width = size.width;
        if (size.height > 0) MakeRoom(m, size.height);
        return;
    }
    case inizioForm: m.kind = TokenFormStart; return;
    default: m.kind = TokenObject; return; // buttons, server fields, clips
    }
}

} // namespace tavo
