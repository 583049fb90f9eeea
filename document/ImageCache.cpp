// The image cache's list and eviction.
#include "document/ImageCache.h"

#include "document/Messages.h"
#include "document/ObjectStore.h"

#include <algorithm>

namespace tavo {

std::vector<ObjectRef> ImageCache;

void EvictImage(uint8_t kind, int32_t index) {
    if (index < 0 || (kind != immagine && kind != mappaClic) || !ObjectStore.Has(kind, index)) return;
    TImageRecord& rec = ObjectStore.Image(kind, index);
    const ObjectRef ref = MakeObjectRef(kind, static_cast<uint32_t>(index));
    auto it = std::find(ImageCache.begin(), ImageCache.end(), ref);
    if (rec.Picture) {
        if (it != ImageCache.end())
            ImageCache.erase(it);
        else
            ShowInfo("Errore rimuovendo dalla lista cache la bitmap!");
        rec.Picture.reset();
    } else if (it != ImageCache.end()) {
        ImageCache.erase(it);
        ShowInfo("Rimosso anomalo da lista cache.");
    }
    rec.CacheState = -1;
}

} // namespace tavo
