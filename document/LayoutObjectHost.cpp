// Objects measured from their records for the layout.
#include "document/LayoutObjectHost.h"

#include "document/ControlMetrics.h"
#include "document/EditorEngine.h"
#include "document/Layout.h"
#include "document/ObjectStore.h"
#include "document/Records.h"

#include <algorithm>

namespace tavo {

// Turns an object reference met in the text into the room it takes in its line and, in a full
// layout outside the preview, into a control kept in the object's record. MeasureObject splits the
// reference into kind and index, a helper for the kind works out a size, and PlaceElement or
// MakePictureRoom merges it into the ObjectMeasure. Records live in the shared ObjectStore, so a
// control made in one layout is found again by the next.
const char* const DynamicFieldTestContent =
    "Errore o modo test non attivato\r\nid\r\nx\r\nQuesto pu\xF2 servire come test\r\nid2\r\nn\r\n";

namespace {

// The room an element takes in its line: its width, and a height that holds the control and
// 6 pixels around it.
struct Room {
    int width = 0;
    int height = 0;
};

Room FloatingFrameRoom(TFormFieldRecord& f, const ObjectMeasure& m, int pageAreaHeight) {
    Room r;
    if (f.FrameSizesPercent()) {
        // The cap is written back to the record, which is why the field is not taken as const.
        if (f.FrameWidth() > 100) f.SetFrameWidth(100);
        r.width = m.lineWidth * f.FrameWidth() / 100;
        r.height = pageAreaHeight * f.FrameHeight() / 100;
    } else {
        r.width = f.FrameWidth();
        r.height = f.FrameHeight();
    }
    // The minimum holds for both ways of sizing: 5 percent of a 600 pixel line gives 30, which
    // becomes 60.
    r.width = std::max(r.width, 60);
    r.height = std::max(r.height, 10);
    return r;
}

// PlaceElement takes 6 off the height again to size the control. With a CharWidth of 8 and an
// EditHeight of 21, 20 characters give 160 by 27, and the control is ordered 21 high.
Room FormFieldRoom(TFormFieldRecord& f, const TControlMetrics& c) {
    switch (f.Subtype) {
    case 1:
    case 2:
    case 3: return {f.WidthChars() * c.CharWidth, c.EditHeight + 6};
    case 4: return {f.Columns() * c.CharWidth, f.Rows() * c.ListItemHeight + 6};
    // WidthChars counts list rows here: 5 rows of 16 give 90, so the control gets 84, 4 more than
    // its rows need.
    case 8: return {c.ComboListHeight, f.WidthChars() * c.ListItemHeight + 10};
    case 9: return {c.ComboListHeight, c.ComboHeight + 7};
    case 5:
    case 6:
    case 7:
    case 10:
    case 11:
    case 12: return {c.CheckBoxWidth, c.CheckBoxHeight + 6};
    default: return {};
    }
}

// Single radio buttons and check boxes and their groups are as high as their font makes
// them, which only the made control knows; until then they take a check box's room.
bool SizedByControl(const TDynamicFieldRecord& f) {
    return f.Subtype == 4 || f.Subtype == 5 || f.Subtype == 9 || f.Subtype == 10;
}

Room DynamicFieldRoom(const TDynamicFieldRecord& f, const TControlMetrics& c) {
    switch (f.Subtype) {
    case 1: return {f.WidthChars * c.CharWidth, c.EditHeight + 6};
    case 2: return {f.Columns * c.CharWidth, f.Rows * c.ListItemHeight + 6};
    case 3: return {c.CheckBoxWidth, c.CheckBoxHeight + 6};
    // These are the subtypes SizedByControl names. The height is provisional and gives way to the
    // control's own in PlaceElement; the width stands.
    case 4:
    case 5:
    case 9:
    case 10: return {c.ComboListHeight * 3, c.CheckBoxHeight + 6};
    case 6: return {c.ComboListHeight, f.WidthChars * c.ListItemHeight + 10};
    case 7: return {c.ComboListHeight, c.ComboHeight + 6};
    case 8:
    case 11:
    case 12: return {c.CharWidth * 40, c.ListItemHeight * 10 + 6};
    default: return {};
    }
}

Room ButtonRoom(const TFormButtonRecord& b, const TControlMetrics& c) {
    if (b.Subtype == 2) {
        // Without its picture the button has no size of its own: PlaceElement takes the 6 off and
        // orders a control of height 0.
        if (!ObjectStore.Has(immagine, b.Picture)) return {0, 6};
        const TImageRecord& picture = ObjectStore.Image(b.Picture);
        return {std::max<int>(picture.Width, 0), std::max<int>(picture.Height, 0) + 6};
    }
    const int width = static_cast<int>(b.Caption.size()) * c.CharWidth;
    return {std::max(width, 100), c.EditHeight + 6};
}

// With ActionType 1 a clip shows without the player: a sound takes a check box's room, others
// their own size. Otherwise the player's height is added to the clip's, so 320 by 240 with a
// player of 200 by 30 takes 320 by 276.
Room MultimediaRoom(const TMultimediaRecord& r, const TControlMetrics& c) {
    const bool sound = r.Subtype == 1 || r.Subtype == 2;
    if (r.ActionType == 1) {
        if (sound) return {c.CheckBoxWidth, c.CheckBoxHeight + 6};
        return {r.Width, r.Height + 6};
    }
    if (sound) return {c.PlayerWidth, c.PlayerHeight + 6};
    return {std::max<int>(r.Width, c.PlayerWidth), c.PlayerHeight + r.Height + 6};
}

// Lines are also laid out outside a full layout, while typing; such passes, like the preview, only
// measure and must not make controls or claim ownership.
bool PlacesControls(const EditorEngine& editor) {
    return editor.InFullLayout && editor.Setup.Mode != ModePreview;
}

// The common rule of form elements, buttons and clips: the room is taken in the line, so
// that the element sits centred on it, and a full layout outside the preview owns the
// element and makes its control, or gives the control it has the element's width.
// `keepsControlSize`: fields measure themselves by a control they already have.
void PlaceElement(LayoutObjectHost& host, EditorEngine& editor, uint32_t ref,
                  TFormElementHead& element, Room room, bool keepsControlSize, ControlOrder order,
                  ObjectMeasure& m, bool sizedByControl = false) {
    m.kind = TokenFormElement;
    if (element.Subtype == 0) return; // a free record shows nothing
    // Adding 6 mirrors the 6 taken off when the control was ordered, so an unchanged control gives
    // the same room in each layout.
    if (keepsControlSize && element.Control) {
        room.width = element.Control->Width();
        room.height = element.Control->Height() + 6;
    }
    if (PlacesControls(editor)) {
        editor.OwnedObjectRefs.push_back(ref);
        if (!element.Control) {
            order.ref = ref;
            order.subtype = element.Subtype;
            order.width = room.width;
            order.height = room.height - 6;
            order.font = m.font;
            // A null result is allowed: the computed room stands and the next full layout asks
            // again.
            element.Control = host.MakeControl(editor, order);
            if (sizedByControl && element.Control) room.height = element.Control->Height() + 6;
        } else {
            // Only the width follows the record, as when a button's caption has grown; the
            // control's height is left alone.
            element.Control->SetWidth(room.width);
        }
    }
    m.kind = TokenFormElement;
    m.width = room.width;
    // Half the height goes above the baseline: a room of 27 needs an ascent of at least 13.
    m.ascent = std::max(m.ascent, room.height / 2);
    m.height = std::max(m.height, room.height);
}

void PlaceFormField(LayoutObjectHost& host, EditorEngine& editor, uint32_t ref, int32_t index,
                    ObjectMeasure& m) {
    TFormFieldRecord& f = ObjectStore.FormField(index);
    if (f.Subtype == TFormFieldRecord::FloatingFrame) {
        // A frame takes the size it is given: no room is added around it.
        PlaceElement(host, editor, ref, f, FloatingFrameRoom(f, m, host.PageAreaHeight()), true, {},
                     m);
        return;
    }
    PlaceElement(host, editor, ref, f, FormFieldRoom(f, ControlMetrics), true, {}, m);
}

void PlaceDynamicField(LayoutObjectHost& host, EditorEngine& editor, uint32_t ref, int32_t index,
                       ObjectMeasure& m) {
    TDynamicFieldRecord& f = ObjectStore.DynamicField(index);
    ControlOrder order;
    // Declared outside the block because the order keeps only a pointer to it, which must stay
    // valid until PlaceElement returns.
    std::string content;
    // The content is fetched only for a control about to be made.
    if (PlacesControls(editor) && !f.Control) {
        content = host.DynamicFieldContent(editor, index);
        if (content.empty()) content = DynamicFieldTestContent;
        order.content = &content;
    }
    PlaceElement(host, editor, ref, f, DynamicFieldRoom(f, ControlMetrics), true, order, m,
                 SizedByControl(f));
}

void PlaceFormStart(LayoutObjectHost& host, EditorEngine& editor, uint32_t ref, int32_t index,
                    ObjectMeasure& m) {
    // A form start takes no room: its marker is placed from the line's top, and ascent and height
    // stay as they are.
    m.kind = TokenFormStart;
    m.width = 0;
    if (!PlacesControls(editor)) return;
    editor.OwnedObjectRefs.push_back(ref);
    TFormStartRecord& start = ObjectStore.FormStart(index);
    if (start.Control) return;
    ControlOrder order;
    order.ref = ref;
    order.subtype = start.Subtype;
    order.width = 15;
    order.height = 8;
    order.markerTop = m.lineTop;
    start.Control = host.MakeControl(editor, order);
}

void MeasurePicture(EditorEngine& editor, uint8_t kind, int32_t index, uint32_t ref,
                    ObjectMeasure& m) {
    // Kind and width are set before the checks, so a missing or free picture still leaves a valid
    // token of width 0.
    m.kind = kind == mappaClic ? TokenMap : TokenText;
    m.width = 0;
    if (!ObjectStore.Has(kind, index)) return;
    TImageRecord& picture = ObjectStore.Image(kind, index);
    if (picture.Status == FreePicture) return;
    const int w = std::max<int>(picture.Width, 0);
    const int h = std::max<int>(picture.Height, 0);
    m.width = w;
    MakePictureRoom(m, picture.VAlign, h);

    // The test is for a full layout alone, not PlacesControls, so the preview gets its hot spots
    // too.
    if (kind != mappaClic || !editor.InFullLayout) return;
    const auto& map = static_cast<TImageMapRecord&>(picture);
    for (int z = 0; z < TImageMapRecord::ZoneCount; ++z) {
        const TMapZone& zone = map.Zones[z];
        // A negative target marks a zone that leads nowhere; page 0 is a real target.
        if (zone.TargetPage < 0) continue;
        HotSpot spot;
        spot.Map = ref;
        spot.Zone = z;
        spot.TargetPage = zone.TargetPage;
        spot.PictureWidth = w;
        spot.LineRight = m.lineLeft + m.lineWidth;
        spot.ZoneLeft = zone.Left;
        spot.ZoneWidth = zone.Width;
        // Only the top is moved to the line, so a zone at 10 on a line at 200 gets 210. The left
        // edge is still relative to the picture.
        spot.Bounds = Rect::FromSize(zone.Left, zone.Top + m.lineTop, zone.Width, zone.Height);
        AddMapHotSpot(editor, spot);
    }
    CloseMapHotSpots(editor);
}

} // namespace

// With ascent 12, height 16 and a picture 50 high, alignment 4 gives ascent 25 and alignment 5
// gives 46, the ascent growing by the 34 added to the line. Other alignments keep the ascent. The
// height must be raised last, since alignment 5 compares with the old one.
void MakePictureRoom(ObjectMeasure& m, uint8_t verticalAlignment, int height) {
    if (verticalAlignment == 4) m.ascent = std::max(m.ascent, height / 2);
    else if (verticalAlignment == 5 && height > m.height) m.ascent += height - m.height;
    m.height = std::max(m.height, height);
}

// The top 8 bits of the reference are the kind and the low 24 the index: 0x05000012 is kind 5,
// index 18.
void LayoutObjectHost::MeasureObject(EditorEngine& editor, uint32_t ref, ObjectMeasure& m) {
    const uint8_t kind = static_cast<uint8_t>(ref >> 24);
    const int32_t index = static_cast<int32_t>(ref & 0xFFFFFF);
    switch (kind) {
    case immagine:
    case mappaClic: MeasurePicture(editor, kind, index, ref, m); break;
    case inizioForm:
        if (ObjectStore.Has(kind, index)) PlaceFormStart(*this, editor, ref, index, m);
        else m.kind = TokenFormStart;
        break;
    default:
        m.kind = TokenFormElement;
        m.width = 0;
        if (!ObjectStore.Has(kind, index)) break;
        if (kind == inputStat) {
            PlaceFormField(*this, editor, ref, index, m);
        } else if (kind == inputDin) {
            PlaceDynamicField(*this, editor, ref, index, m);
        } else if (kind == bottoneCGI) {
            TFormButtonRecord& b = ObjectStore.FormButton(index);
            PlaceElement(*this, editor, ref, b, ButtonRoom(b, ControlMetrics), false, {}, m);
        } else if (kind == multiMedia) {
            TMultimediaRecord& r = ObjectStore.Multimedia(index);
            // The counter is loaded only while the clip has no control, so laying out again does
            // not restart the count of one that has.
            if (PlacesControls(editor) && !r.Control) r.PlayCounter = r.RepeatCount;
            PlaceElement(*this, editor, ref, r, MultimediaRoom(r, ControlMetrics), false, {}, m);
        }
        break;
    }
}

std::shared_ptr<ObjectControl> LayoutObjectHost::MakeControl(EditorEngine&, const ControlOrder&) {
    return {};
}

std::string LayoutObjectHost::DynamicFieldContent(EditorEngine&, int32_t) { return {}; }

// On false, for a missing or free table, `info` is left untouched.
bool LayoutObjectHost::Table(uint32_t index, TableLayoutInfo& info) {
    const auto i = static_cast<int32_t>(index);
    if (!ObjectStore.Has(tabellaHtml, i)) return false;
    const TTableRecord& t = ObjectStore.Table(i);
    if (t.Status == 0) return false;
    info.rows = t.Rows;
    // The count is capped at MaxColumns, whatever the record says.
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
    // The colours are optional; -1 answers for a table without them and for a cell outside their
    // range.
    if (!t.CellColors || cell < 0 || cell >= static_cast<int>(t.CellColors->size())) return -1;
    return (*t.CellColors)[cell];
}

namespace {
// A count rather than a flag, so holds can nest: when the inner of two ends, 1 remains and the
// timers stay held.
int HeldTimers = 0;
} // namespace

bool TimersHeld() { return HeldTimers > 0; }
TimerHold::TimerHold() { ++HeldTimers; }
TimerHold::~TimerHold() { --HeldTimers; }

LayoutObjectHost& DefaultObjectHost() {
    static LayoutObjectHost host;
    return host;
}

} // namespace tavo
