// The preview of a picture object.
#include "app/PicturePreview.h"

#include "document/ImageCache.h"
#include "document/ObjectStore.h"
#include "platform/PictureFile.h"
#include "platform/TransparentDraw.h"

#include <QPainter>

namespace tavo {

namespace {
constexpr int32_t NoTransparency = -2;
constexpr int Inset = 8;

const QImage* LoadedImage(int32_t index) {
    if (!ObjectStore.Has(immagine, index)) return nullptr;
    TImageRecord& r = ObjectStore.Image(index);
    if (r.Status == FreePicture) return nullptr;
    if (r.CacheState <= 0 || !r.Picture)
        LoadImageIntoCache(MakeObjectRef(immagine, static_cast<uint32_t>(index)), r, r.SourcePath(),
                           r.Status);
    const auto* q = dynamic_cast<const QtPicture*>(r.Picture.get());
    return q && !q->Image().isNull() ? &q->Image() : nullptr;
}
} // namespace

PicturePreview::PicturePreview(QWidget* parent) : QFrame(parent) {
    setObjectName("KVPreview1");
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
}

void PicturePreview::ShowObject(int32_t index) {
    if (!ObjectStore.Has(immagine, index)) return;
    shown_ = index;
    LoadedImage(index);
    update();
}

void PicturePreview::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect box = rect().adjusted(Inset, Inset, -Inset, -Inset);
    p.fillRect(box, palette().button());
    if (!ObjectStore.HasArrays() || !ObjectStore.Has(immagine, shown_)) return;
    const TImageRecord& r = ObjectStore.Image(shown_);
    const auto* q = dynamic_cast<const QtPicture*>(r.Picture.get());
    if (!q || q->Image().isNull()) return;
    p.setClipRect(box);
    if (r.Transparent == NoTransparency) p.drawImage(box.topLeft(), q->Image());
    else DrawTransparent(p, box.left(), box.top(), q->Image());
}

} // namespace tavo
