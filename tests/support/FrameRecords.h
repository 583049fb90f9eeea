// Stored frame records in fuzz targets: whether every record has an id of its own. With an
// id twice, a child's parent is the first frame with its id, which writing may reorder.
#pragma once

#include "document/Bytes.h"
#include "document/EditorEngineTypes.h"

#include <cstdint>
#include <span>
#include <unordered_set>

namespace tavo::test {

inline bool DistinctFrameIds(std::span<const uint8_t> records) {
    std::unordered_set<int32_t> ids;
    for (size_t at = 0; at + TFrameSpec::Size <= records.size(); at += TFrameSpec::Size)
        if (!ids.insert(GetI32(records.data() + at, 0)).second) return false;
    return true;
}

} // namespace tavo::test
