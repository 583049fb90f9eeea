// Whether the first picture of a GIF file has a transparent colour.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tavo {

constexpr int32_t GifTransparent = 1;
constexpr int32_t GifNotTransparent = -2;

// GifTransparent when the Graphic Control Extension before the first image
// has its transparency flag set; GifNotTransparent otherwise, also for a file
// that is not a GIF, cannot be read, or ends early. Extensions are passed
// over by their sub-block lengths, so bytes inside them are never taken for
// block introducers.
int32_t IsGifTransparent(const std::string& path);
int32_t IsGifTransparent(std::span<const uint8_t> bytes);

} // namespace tavo
