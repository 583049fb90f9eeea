// Tall scroll bars painted a band of rows at a time.
#pragma once

class QScrollBar;

namespace tavo {

// Paints `bar` through a style that draws it in bands of fewer rows than the raster
// painter hands to its worker threads, where the application style is Fusion: the same
// pixels, without the threads a tall bar's gradients otherwise start and wait for, which
// cost far more than the few thousand pixels they fill. Other styles are left alone.
void PaintInBands(QScrollBar* bar);

} // namespace tavo
