// The sizes of the standard controls (combo box, list, edit box, check box, radio button,
// player), measured once on the object manager's form; the page layout and printing size
// the form elements and players of a page with them.
#pragma once

#include <cstdint>

namespace tavo {

struct TControlMetrics {
    int16_t ComboHeight = 0;
    int16_t ComboListHeight = 0; // 10 combo heights: the width of lists and combo boxes
    int16_t ListItemHeight = 0;
    int16_t EditHeight = 0;
    int16_t CharWidth = 0; // the edit box's font height x 5 / 7
    int16_t CheckBoxHeight = 0;
    int16_t CheckBoxWidth = 0;
    int16_t RadioHeight = 0;
    int16_t RadioWidth = 0;
    int16_t PlayerHeight = 0;
    int16_t PlayerWidth = 0;
};

// Written only when the object manager's form is made.
inline TControlMetrics ControlMetrics;

} // namespace tavo
