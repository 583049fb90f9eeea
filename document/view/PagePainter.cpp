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
#include <climits>
#include <exception>
#include <initializer_list>
#include <iterator>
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
    TKVEdit& Editor() const { return editor_; }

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

Rect ToRect(const QRect& r) { return Rect::FromSize(r.left(), r.top(), r.width(), r.height()); }

bool Meet(const Rect& a, const Rect& b) {
    return !a.empty() && !b.empty() && a.left < b.right && b.left < a.right && a.top < b.bottom &&
           b.top < a.bottom;
}

// The visible band of the editor's page, and the area of it to draw.
PaintBand BandOf(TKVEdit& editor, const QRect& area) {
    const EditorEngine& e = editor.Engine();
    PaintBand band;
    band.bandTop = e.Spec.Scrolling ? editor.VerticalScrollPosition() : 0;
    band.bandBottom = editor.ScrollBox()->viewport()->height() + band.bandTop;
    band.width = editor.PaintBox()->width();
    band.area = ToRect(area);
    band.backgroundPictures = BackgroundPicturesShown;
    return band;
}

// A canvas that draws nothing: it finds the rows the glyphs on one baseline (a line's)
// ink right of an x, and whether anything but the page's background and those glyphs
// shows on those rows there. Other lines' glyphs are told by their drawn rows, anything
// else by its place within a margin of the line's rows.
class LineInkProbe final : public Canvas {
public:
    // Only the band's rows are shown, and a paint fills them all first.
    LineInkProbe(QtTextMeasurer& measurer, const TLineRecord& line, const PaintBand& band, int left,
                 int kept, int typed)
        : measurer_(measurer), baseline_(line.Top + line.Ascent), top_(line.Top),
          bottom_(line.Bottom), left_(left), right_(band.width), kept_(kept), typed_(typed) {
        const int margin = line.Bottom - line.Top;
        near_ = Rect{left, std::max(line.Top - margin, band.bandTop), band.width,
                     std::min(line.Bottom + margin, band.bandBottom + 1)};
    }
    void Spoil() { clear_ = false; }
    // What the walk found besides the line's own glyphs (the line's own marks count
    // among it), to be handed to a probe that walks the line alone.
    LineInkCache::Around Around() const { return {clear_, above_, below_}; }
    void Seed(const LineInkCache::Around& around) {
        clear_ = around.clear;
        above_ = around.above;
        below_ = around.below;
        background_ = true;
    }
    // The rows inked, the line's own included; `alone` when nothing else shows on them.
    LineInk Result() const {
        LineInk ink{top_, bottom_, false, keptReach_, typedReach_, std::min(leftReach_, kept_)};
        ink.alone = clear_ && above_ < top_ && below_ >= bottom_ && top_ >= near_.top &&
                    bottom_ <= near_.bottom;
        return ink;
    }

    void FillRect(const Rect& r, uint32_t) override {
        if (!Meet(r, near_)) return;
        // The page's background comes first, over the whole band.
        const bool covers = r.left <= near_.left && r.top <= near_.top && r.right >= near_.right &&
                            r.bottom >= near_.bottom;
        if (!background_ && covers) background_ = true;
        else clear_ = false;
    }
    void FrameRect(const Rect& r, uint32_t) override { Mark(r); }
    void DrawLine(Point from, Point to, uint32_t, LineStyle) override {
        Mark(Rect{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1,
                  std::max(from.y, to.y) + 1});
    }
    void DrawText(const FontKey& key, uint32_t, int baseline, const char* chars, int n,
                  const int16_t* xs) override {
        if (n <= 0) return;
        const QtTextMeasurer::PaintFont& f = measurer_.PaintFontOf(key);
        const bool own = baseline == baseline_;
        if (f.glyphs.empty()) { // where its glyphs ink cannot be told
            clear_ = false;
            return;
        }
        for (int k = 0; k < n; ++k) {
            const auto c = static_cast<unsigned char>(chars[k]);
            if (!f.MayInkColumns(c, xs[k], left_, right_ - 1) ||
                !f.MayInkRows(c, baseline, near_.top - (own ? near_.height() : 0),
                              near_.bottom - 1 + (own ? near_.height() : 0)))
                continue;
            const auto [above, below] = f.DrawnRows(c);
            if (above < 0 && below < 0) continue; // draws nothing
            if (own) {
                top_ = std::min(top_, baseline - above);
                bottom_ = std::max(bottom_, baseline + below + 1);
                const int reach = f.ColumnsInkedTo(c, xs[k]);
                if (xs[k] < kept_) keptReach_ = std::max(keptReach_, reach);
                if (xs[k] < typed_) typedReach_ = std::max(typedReach_, reach);
                // The typed glyphs and those they moved, where they were too.
                if (xs[k] >= kept_) {
                    const int from = f.ColumnsInkedFrom(c, xs[k]);
                    leftReach_ =
                        std::min(leftReach_, from - (xs[k] >= typed_ ? typed_ - kept_ : 0));
                }
            } else if (baseline < baseline_) {
                above_ = std::max(above_, baseline + below);
            } else {
                below_ = std::min(below_, baseline - above);
            }
        }
        if (f.font.underline()) {
            const int end = xs[n - 1] + f.Advance(static_cast<unsigned char>(chars[n - 1]));
            const Rect bar{xs[0], baseline + f.underlinePos, end,
                           baseline + f.underlinePos + f.lineWidth};
            if (!own) Mark(bar);
            else if (Meet(bar, near_)) bottom_ = std::max(bottom_, bar.bottom);
        }
    }
    void DrawPicture(PictureHandle, const Rect& dest, const Rect&, Transparency,
                     uint32_t) override {
        Mark(dest);
    }
    void XorRect(const Rect& r, XorPattern) override { Mark(r); }

private:
    void Mark(const Rect& r) {
        if (Meet(r, near_)) clear_ = false;
    }

    QtTextMeasurer& measurer_;
    int baseline_;
    int top_, bottom_; // the rows inked by the line, bottom excluded
    int left_, right_;
    int kept_, typed_;
    int keptReach_ = 0, typedReach_ = 0, leftReach_ = INT_MAX;
    Rect near_;
    int above_ = INT_MIN; // the lowest row inked by the lines above
    int below_ = INT_MAX; // the highest row inked by the lines below
    bool background_ = false;
    bool clear_ = true;
};

// The walk's host for that canvas: pictures as the screen has them, controls left where
// they are; a control near the line spoils it. It notes whether the walk met any object
// but the page's background picture: pictures change as they are read.
class ControlsStay final : public PaintHost {
public:
    ControlsStay(TKVEdit& editor, LineInkProbe& canvas, const TLineRecord& line)
        : screen_(editor), canvas_(canvas), line_(line) {}
    PictureHandle PictureOf(uint8_t kind, int32_t index) override {
        const TPageRecord* page = screen_.Editor().Engine().PageRecord;
        if (!(kind == immagine && page && index == page->Background)) objects_ = true;
        return screen_.PictureOf(kind, index);
    }
    void PlaceControl(Canvas&, const TLineRecord& line, ObjectRef, int, const FontKey&,
                      bool) override {
        objects_ = true;
        if (line.Top <= line_.Bottom && line.Bottom >= line_.Top) canvas_.Spoil();
    }
    bool MetObjects() const { return objects_; }

private:
    ScreenPaintHost screen_;
    LineInkProbe& canvas_;
    const TLineRecord& line_;
    bool objects_ = false;
};

// Everything a probe of `line` reads but the line's own characters: the band, the page's
// background and mode, and the lines the walk goes through (the records of all, the
// characters and their places of all but `line`). A line's pictures and controls are
// not told by it; a probe that met any is not asked again.
void DescribeAround(TKVEdit& editor, int line, const PaintBand& band, std::string& out) {
    const EditorEngine& e = editor.Engine();
    const TLineTable& lines = *e.Lines;
    const TPageRecord* page = e.PageRecord;
    auto put = [&out](std::initializer_list<int> values) {
        out.append(reinterpret_cast<const char*>(std::data(values)), values.size() * sizeof(int));
    };
    out.clear();
    const int background = page ? page->Background : -1;
    PictureHandle picture;
    if (page && band.backgroundPictures && ObjectStore.Has(immagine, background)) {
        ScreenPaintHost host(editor);
        picture = host.PictureOf(immagine, background);
    }
    const LinesWalked walked = LinesWalkedFor(e, band);
    put({line,
         lines.LastLine,
         band.bandTop,
         band.bandBottom,
         band.width,
         band.area.top,
         band.area.bottom,
         band.backgroundPictures,
         page ? 1 : 0,
         background,
         picture ? 1 : 0,
         picture.width,
         picture.height,
         e.Setup.Mode,
         e.Setup.Editing,
         e.LayoutComplete,
         e.BoxCount,
         static_cast<int>(e.OwnedObjectRefs.size()),
         walked.first,
         walked.last});
    for (int l = walked.first; l <= walked.last; ++l) {
        const TLineRecord& r = lines.Lines[l];
        put({r.Style, r.Face, r.Size, r.Ascent, r.Alignment, r.ListLevel, r.Top, r.Bottom, r.Width,
             r.Left});
        if (l == line) continue;
        const int from = std::clamp<int>(r.FirstChar, 0, TextBufferSize);
        const int end = l < lines.LastLine ? lines.Lines[l + 1].FirstChar : lines.TextLength;
        const int to = std::clamp<int>(end, from, TextBufferSize);
        put({to - from});
        out.append(e.Text + from, static_cast<size_t>(to - from));
        out.append(reinterpret_cast<const char*>(e.XPos + from),
                   static_cast<size_t>(to - from) * sizeof(int16_t));
    }
}

void PaintVisibleBand(TKVEdit& editor, QPainter& p, const QRect& area) {
    EditorEngine& e = editor.Engine();
    if (!PaintEnabled || !e.PageLoaded || !e.Lines || !e.Text) return;
    const PaintBand band = BandOf(editor, area);
    QtCanvas canvas(p, editor.Measurer(), area);
    ScreenPaintHost host(editor);
    PaintPageBand(e, canvas, host, band);

    // The marks are kept by the input (the caret blinks by its timer).
    if (!MarksShown(editor)) {
        e.SelectionDrawn = false;
        e.CaretDrawn = false;
    }
    PaintCaretMarks(e, canvas);
}

} // namespace

void ForgetFailedPictures() { FailedLoads.clear(); }

bool MarksShown(TKVEdit& editor) {
    return ActiveEditor == &editor && editor.Application().window.CaretMarksWanted(editor);
}

LineInk LineInkFrom(TKVEdit& editor, int line, int left, int kept, int typed, LineInkCache* cache) {
    EditorEngine& e = editor.Engine();
    if (!e.Lines || line < 0 || line > e.Lines->LastLine) return {};
    const TLineRecord& r = e.Lines->Lines[line];
    // Nothing is painted: the line's own rows, and nothing to move.
    if (!PaintEnabled || !e.PageLoaded || !e.Text) return {r.Top, r.Bottom};
    const int width = editor.PaintBox()->width();
    const PaintBand band = BandOf(editor, QRect(left, r.Top, width - left, r.Bottom - r.Top));
    LineInkProbe canvas(editor.Measurer(), r, band, left, kept, typed);
    ControlsStay host(editor, canvas, r);
    bool again = false;
    if (cache) {
        DescribeAround(editor, line, band, cache->scratch);
        // What lies right of the line's part asked about before lies right of this one.
        again = cache->valid && left >= cache->left && cache->scratch == cache->seen;
    }
    if (again) {
        canvas.Seed(cache->around);
        PaintLineAlone(e, canvas, host, line);
    } else {
        const int16_t firstPainted = e.FirstPaintedLine;
        PaintPageBand(e, canvas, host, band);
        e.FirstPaintedLine = firstPainted;
        if (cache) {
            cache->valid = e.BoxCount == 0 && e.OwnedObjectRefs.empty() && !host.MetObjects();
            cache->left = left;
            cache->around = canvas.Around();
            std::swap(cache->seen, cache->scratch);
        }
    }
    LineInk ink = canvas.Result();
    // Cells share their rows with the cells beside them; widgets lie over the page.
    const QRect rows(left, ink.top, width - left, ink.bottom - ink.top);
    for (int i = 0; i < e.BoxCount && ink.alone; ++i) {
        const TCellBox& box = e.BoxList[i];
        if (box.Top < ink.bottom && (box.Bottom > ink.top || box.Bottom < box.Top))
            ink.alone = false;
    }
    for (const QObject* child : editor.PaintBox()->children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        if (w && !w->isHidden() && w->geometry().intersects(rows)) ink.alone = false;
    }
    return ink;
}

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
