// The sizes of the toolkit's standard controls, as the object manager's form measures them.
#pragma once

#include "document/ControlMetrics.h"

class QWidget;

namespace tavo {

// Measures a combo box, a list with one item, an edit box, a check box, a radio button and
// a player's row of buttons made (hidden) on `form` with its font and style.
TControlMetrics MeasureStandardControls(QWidget* form);

} // namespace tavo
