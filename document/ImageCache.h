// The pictures loaded from their files, oldest dropped first beyond the limit.
#pragma once

#include "document/ObjectRef.h"

#include <cstdint>
#include <vector>

namespace tavo {

// References of the loaded pictures and maps, in loading order (0 the oldest).
extern std::vector<ObjectRef> ImageCache;

// Drops the loaded picture of picture or map `index` and marks it not loaded.
// An index below 0, or one not in the store, does nothing.
void EvictImage(uint8_t kind, int32_t index);

} // namespace tavo
