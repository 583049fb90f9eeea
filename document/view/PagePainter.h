// Page painting on the editor's paint box: the paint walk drawn through a QtCanvas, the
// embedded controls placed over the page, pictures read once the paint is over, and the
// caret and selection marks.
#pragma once

#include <QPainter>
#include <QRect>

namespace tavo {

class TKVEdit;

// Whether pages paint their background pictures (the tool bar's "Sfondo" button).
extern bool BackgroundPicturesShown;

// Pictures that could not be read are tried again (a page is loaded).
void ForgetFailedPictures();

// Paints the part of the page inside `area` (paint-box coordinates); the painter is
// clipped to it, as in a paint event: what lies outside may be left out.
void PaintPage(TKVEdit& editor, QPainter& painter, const QRect& area);

} // namespace tavo
