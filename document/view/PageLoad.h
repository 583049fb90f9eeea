// Moving a page between its record and an editor, selecting ranges, and the
// handlers of the controls that the layout places in a page.
#pragma once

#include "document/ObjectRef.h"

#include <QPainter>
#include <QPoint>
#include <QWidget>

#include <cstdint>

namespace tavo {

class TKVEdit;

// Copies the stored text of page `index` into the editor, through the normalising copy.
void LoadPage(TKVEdit& editor, int32_t index);
// Writes the editor's text back into its page record as a block of exactly its size.
void StorePage(TKVEdit& editor);
// Lays the page out again (twice, as objects settle their sizes) and repaints it.
void RelayoutAndPaint(TKVEdit& editor);
void SelectAll(TKVEdit& editor);
void SelectRange(TKVEdit& editor, int from, int to);

// Handlers bound to the embedded controls; `sender` carries its object in its tag.
void EmbeddedMouseMove(TKVEdit& editor, QWidget* sender);
void ImageButtonPaint(TKVEdit& editor, QWidget* sender, QPainter& canvas);
void ImageButtonMouseDown(TKVEdit& editor, QWidget* sender);
void ButtonMouseUp(TKVEdit& editor, QWidget* sender, QPoint point);
void RadioClick(TKVEdit& editor, QWidget* sender);
void MediaNotify(TKVEdit& editor, QWidget* sender);
void MediaClick(TKVEdit& editor, QWidget* sender);
void PaintBoxDblClick(TKVEdit& editor);

} // namespace tavo
