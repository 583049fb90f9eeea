// Colours in the dialogs: Windows colour values on Qt widgets, the colour dialog, and the
// buttons that show the colour they set.
#pragma once

#include "document/CommonServices.h"

#include <QColor>
#include <optional>

class QAbstractButton;
class QWidget;

namespace tavo {

QColor ToQColor(ColorRef colour);
ColorRef ToColorRef(const QColor& colour);

// The colour dialog (named `name`) over `parent`, starting at `initial`; nothing when
// it was cancelled.
std::optional<ColorRef> RunColorDialog(QWidget* parent, ColorRef initial,
                                       const char* name = "ColorDialog1");

// A button drawn as a bullet in the colour, or filled with it (a swatch).
void ShowBulletColour(QAbstractButton* button, ColorRef colour);
void ShowSwatchColour(QAbstractButton* button, ColorRef colour);
// The colour a swatch or bullet button shows.
ColorRef ButtonColour(const QAbstractButton* button);

} // namespace tavo
