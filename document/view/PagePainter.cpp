// Page painting on the screen: what only the editor's paint box has beside the paint walk.
#include "document/view/PagePainter.h"

#include "document/EditorEngine.h"
#include "document/ImageCache.h"
#include "document/Layout.h"
#include "document/Messages.h"
#include "document/ObjectRef.h"
#include "document/ObjectStore.h"
#include "document/PagePaint.h"
#include "document/Records.h"
#include "document/view/EmbeddedControl.h"
#include "document/view/QtCanvas.h"
#include "document/view/QtTextMeasurer.h"
#include "document/view/TKVEdit.h"
#include "platform/PictureFile.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <set>
#include <string>
#include <utility>

namespace tavo {

bool BackgroundPicturesShown = true;

namespace {

// Pictures are read outside the paint event: reading may show a message box,
// which must never open while a paint is under way. A picture that could not be
// read is drawn as an outline and not tried again until another page is loaded.
std::set<ObjectRef> PendingLoads;
std::set<std::pair<ObjectRef, std::string>> FailedLoads;

bool PictureReady(const TImageRecord& r) { return r.CacheState > 0 && r.Picture != nullptr; }

void QueuePictureLoad(TKVEdit& editor, ObjectRef ref) {
    const uint8_t kind = ObjectRefKind(ref);
    const auto index = static_cast<int32_t>(ObjectRefIndex(ref));
    TImageRecord& r = ObjectStore.Image(kind, index);
    if (FailedLoads.count({ref, r.Path.str()})) return;
    if (!PendingLoads.insert(ref).second) return;
    QPointer<QWidget> box = editor.PaintBox();
    QTimer::singleShot(0, QCoreApplication::instance(), [ref, kind, index, box] {
        PendingLoads.erase(ref);
        if (!ObjectStore.HasArrays() || !ObjectStore.Has(kind, index)) return;
        TImageRecord& rec = ObjectStore.Image(kind, index);
        if (rec.Status == FreePicture || PictureReady(rec)) return;
        const std::string path = rec.Path.str();
        LoadImageIntoCache(ref, rec, path, rec.Status);
        if (!PictureReady(rec)) FailedLoads.insert({ref, path});
        if (box) box->update();
    });
}

// The paint box's side of the walk: pictures as the cache has them, controls as widgets.
class ScreenPaintHost final : public PaintHost {
public:
    explicit ScreenPaintHost(TKVEdit& editor) : editor_(editor) {}

    // Only a picture read into a QImage is drawn; any other is an outline of its record's size.
    PictureHandle PictureOf(uint8_t kind, int32_t index) override {
        if (!ObjectStore.Has(kind, index)) return {};
        TImageRecord& r = ObjectStore.Image(kind, index);
        if (r.Status == FreePicture) return {};
        if (!PictureReady(r)) {
            QueuePictureLoad(editor_, MakeObjectRef(kind, uint32_t(index)));
            return {};
        }
        const auto* q = dynamic_cast<const QtPicture*>(r.Picture.get());
        if (!q || q->Image().isNull()) return {};
        return {q, q->Width(), q->Height()};
    }

    void PlaceControl(Canvas& canvas, const TLineRecord& line, ObjectRef ref, int x,
                      const FontKey& font, bool draw) override {
        const uint8_t kind = ObjectRefKind(ref);
        const auto index = static_cast<int32_t>(ObjectRefIndex(ref));
        const EditorEngine& e = editor_.Engine();
        QWidget* w = ControlWidget(ref);
        if (!w) return;
        const int lineHeight = line.Bottom - line.Top;
        const int lineRight = line.Left + line.Width;
        if (kind == inizioForm) {
            if (e.Setup.Mode == ModeEditor) {
                if (w->y() != line.Bottom) w->move(w->x(), line.Bottom);
                w->show();
            } else {
                w->hide();
            }
            return;
        }
        const int width = std::min(w->width(), lineRight - x);
        const int top = line.Top + lineHeight / 2 - w->height() / 2;
        if (e.Setup.Mode == ModePreview) {
            // The control belongs to another editor: the preview shows where it goes.
            if (draw && width > 0) {
                const QColor base = editor_.palette().color(QPalette::Base);
                canvas.FillRect(Rect::FromSize(x, top, width, w->height()),
                                uint32_t(base.red()) | uint32_t(base.green()) << 8 |
                                    uint32_t(base.blue()) << 16);
            }
            return;
        }
        const QRect place(x, top, std::max(width, 0), w->height());
        if (w->geometry() != place) w->setGeometry(place);
        w->show();
        if (kind == inputDin) {
            const uint8_t sub = ObjectStore.DynamicField(index).Subtype;
            if (sub == 4 || sub == 5 || sub == 9 || sub == 10) {
                w->setFont(editor_.Measurer().Font(font));
                QPalette pal = w->palette();
                pal.setColor(
                    QPalette::Window,
                    FromColorRef(e.PageRecord ? uint32_t(e.PageRecord->BackColor) : 0x00C0C0C0u));
                w->setPalette(pal);
            }
        }
    }

private:
    TKVEdit& editor_;
};

void PaintVisibleBand(TKVEdit& editor, QPainter& p, const QRect& area) {
    EditorEngine& e = editor.Engine();
    if (!PaintEnabled || !e.PageLoaded || !e.Lines || !e.Text) return;
    PaintBand band;
    band.bandTop = e.Spec.Scrolling ? editor.VerticalScrollPosition() : 0;
    band.bandBottom = editor.ScrollBox()->viewport()->height() + band.bandTop;
    band.width = editor.PaintBox()->width();
    band.area = Rect::FromSize(area.left(), area.top(), area.width(), area.height());
    band.backgroundPictures = BackgroundPicturesShown;

    QtCanvas canvas(p, editor.Measurer(), area);
    ScreenPaintHost host(editor);
    PaintPageBand(e, canvas, host, band);

    // The marks are kept by the input (the caret blinks by its timer); an editor
    // that does not have the keyboard shows none.
    if (!(ActiveEditor == &editor && editor.Application().window.CaretMarksWanted(editor))) {
        e.SelectionDrawn = false;
        e.CaretDrawn = false;
    }
    PaintCaretMarks(e, canvas);
}

} // namespace

void ForgetFailedPictures() { FailedLoads.clear(); }

void PaintPage(TKVEdit& editor, QPainter& p, const QRect& area) {
    try {
        PaintVisibleBand(editor, p, area);
    } catch (const std::exception&) {
        // The editor goes and the user is told, once the paint is over: a message
        // box must not open inside a paint.
        QPointer<TKVEdit> failed(&editor);
        QTimer::singleShot(0, QCoreApplication::instance(), [failed] {
            if (failed) failed->hide();
            ShowInfo(ResourcesMessage);
        });
    }
}

} // namespace tavo
