// Whether the first picture of a GIF file has a transparent colour.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tavo {

constexpr int32_t GifTransparent = 1;
constexpr int32_t GifNotTransparent = -2;

// Block introducers and the control extension's label, as GIF files spell them.
constexpr uint8_t GifImageIntroducer = 0x2C;
constexpr uint8_t GifExtensionIntroducer = 0x21;
constexpr uint8_t GifTrailer = 0x3B;
constexpr uint8_t GifGraphicControlLabel = 0xF9;

// GifTransparent when the Graphic Control Extension before the first image
// has its transparency flag set; GifNotTransparent otherwise, also for a file
// that is not a GIF, cannot be read, or ends early. Extensions are passed
// over by their sub-block lengths, so bytes inside them are never taken for
// block introducers.
int32_t IsGifTransparent(const std::string& path);
int32_t IsGifTransparent(std::span<const uint8_t> bytes);

} // namespace tavo
