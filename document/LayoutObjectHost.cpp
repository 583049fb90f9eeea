// Objects measured from their records for the layout.
#include "document/LayoutObjectHost.h"

#include "document/EditorEngine.h"
#include "document/Layout.h"
#include "document/ObjectStore.h"
#include "document/Records.h"

#include <algorithm>

namespace tavo {

namespace {

void MeasurePicture(EditorEngine& editor, uint8_t kind, int32_t index, uint32_t ref,
                    ObjectMeasure& m) {
    m.kind = kind == mappaClic ? TokenMap : TokenText;
    m.width = 0;
    if (!ObjectStore.Has(kind, index)) return;
    TImageRecord& picture = ObjectStore.Image(kind, index);
    if (picture.Status == FreePicture) return;
    const int w = std::max<int>(picture.Width, 0);
    const int h = std::max<int>(picture.Height, 0);
    m.width = w;
    MakePictureRoom(m, picture.VAlign, h);

    if (kind != mappaClic || !editor.InFullLayout) return;
    const auto& map = static_cast<TImageMapRecord&>(picture);
    for (int z = 0; z < TImageMapRecord::ZoneCount; ++z) {
        const TMapZone& zone = map.Zones[z];
        if (zone.TargetPage < 0) continue;
        HotSpot spot;
        spot.Map = ref;
        spot.Zone = z;
        spot.TargetPage = zone.TargetPage;
        spot.PictureWidth = w;
        spot.LineRight = m.lineLeft + m.lineWidth;
        spot.ZoneLeft = zone.Left;
        spot.ZoneWidth = zone.Width;
        spot.Bounds = Rect::FromSize(zone.Left, zone.Top + m.lineTop, zone.Width, zone.Height);
        AddMapHotSpot(editor, spot);
    }
    CloseMapHotSpots(editor);
}

} // namespace

void MakePictureRoom(ObjectMeasure& m, uint8_t verticalAlignment, int height) {
    if (verticalAlignment == 4) m.ascent = std::max(m.ascent, height / 2);
    else if (verticalAlignment == 5 && height > m.height) m.ascent += height - m.height;
    m.height = std::max(m.height, height);
}

void LayoutObjectHost::MeasureObject(EditorEngine& editor, uint32_t ref, ObjectMeasure& m) {
    const uint8_t kind = static_cast<uint8_t>(ref >> 24);
    const int32_t index = static_cast<int32_t>(ref & 0xFFFFFF);
    switch (kind) {
    case immagine:
    case mappaClic: MeasurePicture(editor, kind, index, ref, m); break;
    case inizioForm: m.kind = TokenFormStart; break;
    default:
        m.kind = TokenFormElement;
        m.width = 0;
        break;
    }
}

bool LayoutObjectHost::Table(uint32_t index, TableLayoutInfo& info) {
    const auto i = static_cast<int32_t>(index);
    if (!ObjectStore.Has(tabellaHtml, i)) return false;
    const TTableRecord& t = ObjectStore.Table(i);
    if (t.Status == 0) return false;
    info.rows = t.Rows;
    info.columns = std::min<int>(t.Columns, TTableRecord::MaxColumns);
    info.widthPercent = t.WidthPercent;
    info.padding = t.CellPadding;
    info.spacing = t.CellSpacing;
    info.border = t.Border;
    info.hAlign = t.HAlign;
    std::copy(t.ColumnWidths.begin(), t.ColumnWidths.end(), info.columnWidths.begin());
    info.background = t.TableBackground;
    return true;
}

int32_t LayoutObjectHost::CellBackground(uint32_t index, int cell) {
    const auto i = static_cast<int32_t>(index);
    if (!ObjectStore.Has(tabellaHtml, i)) return -1;
    const TTableRecord& t = ObjectStore.Table(i);
    if (!t.CellColors || cell < 0 || cell >= static_cast<int>(t.CellColors->size())) return -1;
    return (*t.CellColors)[cell];
}

LayoutObjectHost& DefaultObjectHost() {
    static LayoutObjectHost host;
    return host;
}

} // namespace tavo
