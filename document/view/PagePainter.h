// Page painting on the editor's paint box: the paint walk drawn through a QtCanvas, the
// embedded controls placed over the page, pictures read once the paint is over, and the
// caret and selection marks.
#pragma once

#include <QPainter>
#include <QRect>

#include <string>

namespace tavo {

class TKVEdit;

// Whether pages paint their background pictures (the tool bar's "Sfondo" button).
extern bool BackgroundPicturesShown;

// Pictures that could not be read are tried again (a page is loaded).
void ForgetFailedPictures();

// Whether the editor's paint shows its caret and selection: an editor that does not have
// the keyboard shows none.
bool MarksShown(TKVEdit& editor);

// Paints the part of the page inside `area` (paint-box coordinates); the painter is
// clipped to it, as in a paint event: what lies outside may be left out.
void PaintPage(TKVEdit& editor, QPainter& painter, const QRect& area);

// What a repaint of one line from `left` rightwards must know: the rows its glyphs ink
// there (beyond the line's own where descenders or accents reach out, bottom excluded),
// whether nothing but the page's plain background and those glyphs shows on those rows
// from `left` on (no other line's ink, cell, picture, rule, mark or widget); and for
// characters typed between `kept` and `typed` that moved the rest of the line by the
// difference: the column past the last one the glyphs standing left of `kept`, and of
// `typed`, may ink, and the first column the glyphs from `kept` on may ink, now or
// where they stood before (at most `kept`). A line the page does not have gets no rows.
struct LineInk {
    int top = 0;
    int bottom = 0;
    bool alone = false;
    int keptReach = 0;
    int typedReach = 0;
    int movedReach = 0;
};
// What LineInkFrom found on a line's rows besides the line's own glyphs, kept by its
// caller: asked about the same line again, from the same place or right of it, while
// nothing else it looked at changed (the band, the background, the lines around, the
// line's own place), it looks at that line's glyphs alone.
struct LineInkCache {
    struct Around {
        bool clear = false;
        int above = 0;
        int below = 0;
    };
    bool valid = false;
    int left = 0;
    Around around;
    std::string seen; // what it was found from
    std::string scratch;
};
LineInk LineInkFrom(TKVEdit& editor, int line, int left, int kept = 0, int typed = 0,
                    LineInkCache* cache = nullptr);

} // namespace tavo
