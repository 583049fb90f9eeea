// A plain drawing of a laid-out page: background, table boxes and the text runs of each line.
// Painting proper (pictures, bullets, rules with bevels, controls) replaces it.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

#include <cstdint>

namespace tavo {

class EditorEngine;
class QtTextMeasurer;

QColor FromColorRef(uint32_t colorRef);

void SketchPage(QPainter& painter, const EditorEngine& editor, QtTextMeasurer& measurer,
                const QRect& area);

} // namespace tavo
