// Page painting: background, table boxes, lines with their runs, pictures, rules,
// bullets and marks, embedded controls, and the caret and selection marks.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

#include <cstdint>

namespace tavo {

class EditorEngine;
class TKVEdit;
class QtTextMeasurer;

// The Qt colour of a Windows COLORREF (0x00BBGGRR).
QColor FromColorRef(uint32_t colorRef);

// Whether pages paint their background pictures (the tool bar's "Sfondo" button).
extern bool BackgroundPicturesShown;
// Pictures that could not be read are tried again (a page is loaded).
void ForgetFailedPictures();

// Paints the part of the page inside `area` (paint-box coordinates); the painter is
// clipped to it, as in a paint event: what lies outside may be left out.
void PaintPage(TKVEdit& editor, QPainter& painter, const QRect& area);

// Fills and bevels one box; `background` is a cell background value (-1 none,
// top byte 0 colour, 1 hatched, 3 picture).
void DrawBox(QPainter& painter, const EditorEngine& editor, int left, int top, int right,
             int bottom, int border, int32_t background);
void DrawHRule(QPainter& painter, const EditorEngine& editor, int x, int baseline, int width);

} // namespace tavo
