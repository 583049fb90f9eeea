// PNG files named as such are read without asking every image plug-in first.
#pragma once

namespace tavo {

// Registers, once, a reader for the name "png" that hands the file to Qt's own PNG
// reader. Qt gives a file named *.png, or a read asked for as "png", to a reader
// registered for that name at once; without one it loads and asks each of its image
// plug-ins first (the style's icons, the icon theme's, and the pictures all do so).
// The images are those of Qt's PNG reader, bit for bit.
void ReadPngFilesByName();

} // namespace tavo
