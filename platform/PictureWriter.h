// Writing pictures as GIF (at most 256 colours, through giflib) and as JPEG (with its
// quality and smoothing, through libjpeg).
#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavo {

// The bytes of a GIF file of the picture: its colours reduced to a palette of at most
// 256, transparent parts on white. Nothing for an empty picture.
std::optional<std::vector<uint8_t>> EncodeGif(const QImage& picture);
// The bytes of a JPEG file of the picture, quality and smoothing 0-100 (0: no smoothing).
std::optional<std::vector<uint8_t>> EncodeJpeg(const QImage& picture, int quality, int smoothing);

// The same written to `path`, replacing it whole; false when it could not be written.
bool SaveAsGif(const QImage& picture, const std::string& path);
bool SaveAsJpeg(const QImage& picture, const std::string& path, int quality, int smoothing);

} // namespace tavo
