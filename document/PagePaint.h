// The paint walk of a laid-out page: background, table boxes, the lines with their runs,
// pictures, rules, bullets and marks, drawn on a Canvas. What only a screen has (controls
// placed over the page, pictures read after the paint, the caret and selection) goes
// through the PaintHost and PaintCaretMarks, so a printed page can leave it out.
#pragma once

#include "document/Canvas.h"
#include "document/Geometry.h"
#include "document/ObjectRef.h"
#include "document/TextMeasurer.h"

#include <cstdint>

namespace tavo {

class EditorEngine;
struct TLineRecord;

// The cell background value meaning none.
constexpr int32_t NoCellBackground = -1;

class PaintHost {
public:
    virtual ~PaintHost() = default;
    // The picture of picture or map `index` of `kind`, when it can be drawn now.
    virtual PictureHandle PictureOf(uint8_t kind, int32_t index) = 0;
    // The control of form element `ref` stands at `x` on `line`; `draw` is false for
    // lines outside the painted area, whose controls are only moved.
    virtual void PlaceControl(Canvas& canvas, const TLineRecord& line, ObjectRef ref, int x,
                              const FontKey& font, bool draw) = 0;
};

// The band of the page that is painted: the visible rows from `bandTop` to `bandBottom`
// of a page `width` wide, and the area inside it that must be drawn (what lies outside
// it may be left out).
struct PaintBand {
    int bandTop = 0;
    int bandBottom = 0;
    int width = 0;
    Rect area;
    bool backgroundPictures = true;
};

void PaintPageBand(EditorEngine& editor, Canvas& canvas, PaintHost& host, const PaintBand& band);

// The lines PaintPageBand walks through for a page without controls: from `first`, which
// may only hand its font and pending marks on, to `last`, the last one it may draw.
struct LinesWalked {
    int first = 0;
    int last = 0;
};
LinesWalked LinesWalkedFor(const EditorEngine& editor, const PaintBand& band);

// What PaintPageBand draws of `line` on a page without controls, and nothing else: the
// line is drawn with the font and marks the line before it hands on.
void PaintLineAlone(EditorEngine& editor, Canvas& canvas, PaintHost& host, int line);

// The caret, selection and drop mark the engine's flags say are shown, drawn last.
void PaintCaretMarks(const EditorEngine& editor, Canvas& canvas);

// Fills and bevels one box; `background` is a cell background value (-1 none, top byte
// 0 colour, 1 hatched, 3 picture).
void DrawBox(Canvas& canvas, PaintHost& host, const EditorEngine& editor, int left, int top,
             int right, int bottom, int border, int32_t background);
void DrawHRule(Canvas& canvas, PaintHost& host, const EditorEngine& editor, int x, int baseline,
               int width);

} // namespace tavo
