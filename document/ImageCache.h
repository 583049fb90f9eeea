// The pictures loaded from their files, oldest dropped first beyond the limit.
#pragma once

#include "document/ObjectHandles.h"
#include "document/ObjectRef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavo {

struct TImageRecord;

// Reads picture files. The program registers the one of the imaging stand-in.
class PictureLoader {
public:
    virtual ~PictureLoader() = default;
    // The picture in the file at `path`, or nullptr when it cannot be read.
    virtual std::shared_ptr<LoadedPicture> LoadPicture(const std::string& path) = 0;
};
PictureLoader* SetPictureLoader(PictureLoader* loader); // returns the previous one

// References of the loaded pictures and maps, in loading order (0 the oldest).
extern std::vector<ObjectRef> ImageCache;

// Loads the picture of picture or map `ref`, whose record is `record`, from
// `path`, dropping the oldest pictures beyond NumImageCache first. `fileKind`
// is 0 for a GIF file. 1 when the record was handled (loaded, failed with the
// message, or left unloaded because pictures are switched off); 0 when `ref`
// is not a picture or map.
uint8_t LoadImageIntoCache(ObjectRef ref, TImageRecord& record, const std::string& path,
                           uint8_t fileKind);

// Drops the loaded picture of picture or map `index` and marks it not loaded.
// An index below 0, or one not in the store, does nothing.
void EvictImage(uint8_t kind, int32_t index);

} // namespace tavo
