// The image cache: loading on demand, eviction of the oldest.
#include "document/ImageCache.h"

#include "document/EditorEngine.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"

#include <algorithm>

namespace tavo {

std::vector<ObjectRef> ImageCache;

namespace {

PictureLoader* Loader = nullptr;

// Drops the oldest entry; one whose record is gone is simply forgotten.
void EvictOldest() {
    const size_t before = ImageCache.size();
    const ObjectRef oldest = ImageCache.front();
    EvictImage(ObjectRefKind(oldest), static_cast<int32_t>(ObjectRefIndex(oldest)));
    if (ImageCache.size() == before) ImageCache.erase(ImageCache.begin());
}

} // namespace

PictureLoader* SetPictureLoader(PictureLoader* loader) {
    PictureLoader* old = Loader;
    Loader = loader;
    return old;
}

uint8_t LoadImageIntoCache(ObjectRef ref, TImageRecord& record, const std::string& path,
                           uint8_t fileKind) {
    struct PaintingOff {
        PaintingOff() { PaintEnabled = 0; }
        ~PaintingOff() { PaintEnabled = 1; }
    } paintingOff;

    if (ProgramSettings.NonCaricareIm60) {
        record.CacheState = -1;
        record.Picture.reset();
        return 1;
    }
    const uint8_t kind = ObjectRefKind(ref);
    const int32_t index = static_cast<int32_t>(ObjectRefIndex(ref));
    EvictImage(kind, index);
    const size_t limit = static_cast<size_t>(std::max<int16_t>(ProgramSettings.NumImageCache, 0));
    while (ImageCache.size() > limit) EvictOldest();
    if (kind != immagine && kind != mappaClic) return 0;

    ImageCache.push_back(ref);
    // An extracted copy is read from its full path, which the field may not hold.
    const std::string file = record.Extracted.SourceFor(path);
    std::shared_ptr<LoadedPicture> picture = Loader ? Loader->LoadPicture(file) : nullptr;
    if (!picture) {
        // Nothing was loaded, so nothing is listed: a later trim of the list
        // would take the entry for a lost picture.
        ImageCache.pop_back();
        ShowInfo("Problemi nel caricamento immagine");
        record.Picture.reset();
        record.CacheState = -1;
        return 1;
    }
    record.Picture = std::move(picture);
    record.Width = static_cast<int16_t>(std::min(record.Picture->Width(), 0x7FFF));
    record.Height = static_cast<int16_t>(std::min(record.Picture->Height(), 0x7FFF));
    record.Status = fileKind;
    if (record.Path.str() != path) record.Path.assign(path);
    record.CacheState = 1;
    if (fileKind != 0) record.Transparent = -2; // only GIF pictures keep a transparent colour
    return 1;
}

void EvictImage(uint8_t kind, int32_t index) {
    if (index < 0 || (kind != immagine && kind != mappaClic) || !ObjectStore.Has(kind, index))
        return;
    TImageRecord& rec = ObjectStore.Image(kind, index);
    const ObjectRef ref = MakeObjectRef(kind, static_cast<uint32_t>(index));
    auto it = std::find(ImageCache.begin(), ImageCache.end(), ref);
    if (rec.Picture) {
        if (it != ImageCache.end()) ImageCache.erase(it);
        else ShowInfo("Errore rimuovendo dalla lista cache la bitmap!");
        rec.Picture.reset();
    } else if (it != ImageCache.end()) {
        ImageCache.erase(it);
        ShowInfo("Rimosso anomalo da lista cache.");
    }
    rec.CacheState = -1;
}

} // namespace tavo
