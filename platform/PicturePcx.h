// Our own reader of PCX picture files (1, 2, 4 and 8 bits, 1 to 4 planes).
#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>

namespace tavo {

// The picture in the bytes of a PCX file, or a null image when they are not one
// or are damaged.
QImage ReadPcx(const uint8_t* data, size_t size);

} // namespace tavo
