// Page painting: the visible band of a laid-out page, drawn from the layout's lines,
// x positions and boxes.
#include "document/view/PagePainter.h"

#include "document/CommonServices.h"
#include "document/EditorEngine.h"
#include "document/EntityTable.h"
#include "document/ImageCache.h"
#include "document/Layout.h"
#include "document/Messages.h"
#include "document/ObjectRef.h"
#include "document/ObjectStore.h"
#include "document/Records.h"
#include "document/view/EmbeddedControl.h"
#include "document/view/QtTextMeasurer.h"
#include "document/view/TKVEdit.h"
#include "platform/PictureFile.h"
#include "platform/Text.h"
#include "platform/TransparentDraw.h"

#include <QCoreApplication>
#include <QGlyphRun>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <exception>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tavo {

bool BackgroundPicturesShown = true;

QColor FromColorRef(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QWidget* ControlWidget(ObjectRef ref) {
    const uint8_t kind = ObjectRefKind(ref);
    const auto index = static_cast<int32_t>(ObjectRefIndex(ref));
    if (kind < inputStat || kind > multiMedia || !ObjectStore.Has(kind, index)) return nullptr;
    auto& head = static_cast<TFormElementHead&>(ObjectStore.Record(kind, index));
    auto* control = dynamic_cast<EmbeddedControl*>(head.Control.get());
    return control ? control->Widget() : nullptr;
}

ObjectRef ControlTag(const QObject* widget) {
    return widget ? widget->property("Tag").toUInt() : 0;
}

void SetControlTag(QObject* widget, ObjectRef ref) {
    if (widget) widget->setProperty("Tag", QVariant::fromValue<uint>(ref));
}

namespace {

constexpr uint8_t PendingListItem = 1;
constexpr uint8_t PendingPre = 2;
constexpr uint32_t PreStartColor = 255;   // pure red
constexpr uint32_t PreEndColor = 8388736; // red and blue at 128
constexpr uint8_t FreePicture = 3;
constexpr int32_t NoTransparentColor = -2;

// Pictures are read outside the paint event: reading may show a message box,
// which must never open while a paint is under way. A picture that could not be
// read is drawn as an outline and not tried again until another page is loaded.
std::set<ObjectRef> PendingLoads;
std::set<std::pair<ObjectRef, std::string>> FailedLoads;
// The editor being painted, for the pictures its boxes ask for.
TKVEdit* PaintingEditor = nullptr;

bool PictureReady(const TImageRecord& r) { return r.CacheState > 0 && r.Picture != nullptr; }

const QImage* PictureImage(const TImageRecord& r) {
    if (!PictureReady(r)) return nullptr;
    const auto* q = dynamic_cast<const QtPicture*>(r.Picture.get());
    return q && !q->Image().isNull() ? &q->Image() : nullptr;
}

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

// The picture of picture or map `index`, asking for it to be read when it is not.
const QImage* Picture(TKVEdit& editor, uint8_t kind, int32_t index) {
    if (!ObjectStore.Has(kind, index)) return nullptr;
    TImageRecord& r = ObjectStore.Image(kind, index);
    if (r.Status == FreePicture) return nullptr;
    if (!PictureReady(r)) QueuePictureLoad(editor, MakeObjectRef(kind, uint32_t(index)));
    return PictureImage(r);
}

// What one paint carries from line to line.
struct PaintState {
    TKVEdit& editor;
    EditorEngine& e;
    QPainter& p;
    QtTextMeasurer& measurer;
    FontKey key{};
    uint32_t color = 0;
    uint8_t pending = 0;
    bool draw = true; // false for lines outside the painted area: only controls move
    // The painted area, and whether glyphs that cannot ink it are left out: only where
    // a glyph's pixels on the device are those of the layout (no scaling).
    int areaLeft = 0;
    int areaTop = 0;
    int areaRight = 0;
    int areaBottom = 0;
    bool cull = false;
    // The glyphs waiting to be drawn in one run: consecutive text of one font and colour.
    const QtTextMeasurer::PaintFont* runFont = nullptr;
    uint32_t runColor = 0;
};

// The waiting run's glyphs, kept from paint to paint. A run is drawn before any tag is
// handled, so nothing a tag sets off (a control moved) finds one waiting.
std::vector<quint32> RunGlyphs;
std::vector<QPointF> RunPositions;

void FlushRun(PaintState& s) {
    if (!RunGlyphs.empty()) {
        s.p.setPen(FromColorRef(s.runColor));
        QGlyphRun run;
        run.setRawFont(s.runFont->raw);
        run.setRawData(RunGlyphs.data(), RunPositions.data(), static_cast<int>(RunGlyphs.size()));
        s.p.drawGlyphRun(QPointF(0, 0), run);
        RunGlyphs.clear();
        RunPositions.clear();
    }
    s.runFont = nullptr;
}

void SelectLineFont(PaintState& s, int line) {
    if (line < 0 || line > MaxLayoutLines) return;
    const TLineRecord& r = s.e.Lines->Lines[line];
    s.key = FontKey{r.Style, r.Face != 0, r.Size};
    s.color = r.Color;
}

void DefaultFont(PaintState& s) {
    s.key = FontKey{};
    s.color = s.e.PageTextColor();
}

// Text is drawn with every glyph at the x the layout gave its character; consecutive
// pieces of one font and colour (text and the entities inside it) go in one run, which
// the next tag or the line's end draws. Underlined text is drawn at once, its line over it.
void DrawRun(PaintState& s, int x, int baseline, const char* chars, int n, const int16_t* xs) {
    if (!s.draw || n <= 0) return;
    const QtTextMeasurer::PaintFont& f = s.measurer.PaintFontOf(s.key);
    const bool underline = f.font.underline();
    if (s.runFont && (s.runFont != &f || s.runColor != s.color || underline)) FlushRun(s);
    if (!f.glyphs.empty()) {
        s.runFont = &f;
        s.runColor = s.color;
        size_t m = RunGlyphs.size();
        RunGlyphs.resize(m + size_t(n));
        RunPositions.resize(m + size_t(n));
        for (int k = 0; k < n; ++k) {
            const auto c = static_cast<unsigned char>(chars[k]);
            const int at = xs ? xs[k] : x;
            if (s.cull && !(f.MayInkRows(c, baseline, s.areaTop, s.areaBottom) &&
                            f.MayInkColumns(c, at, s.areaLeft, s.areaRight)))
                continue;
            RunGlyphs[m] = f.glyphs[c];
            RunPositions[m] = QPointF(at, baseline);
            ++m;
        }
        RunGlyphs.resize(m);
        RunPositions.resize(m);
        if (underline) {
            FlushRun(s);
            const int left = xs ? xs[0] : x;
            const int right =
                (xs ? xs[n - 1] : x) + f.Advance(static_cast<unsigned char>(chars[n - 1]));
            s.p.fillRect(QRect(left, baseline + f.underlinePos, right - left, f.lineWidth),
                         FromColorRef(s.color));
        }
        return;
    }
    s.p.setPen(FromColorRef(s.color));
    const QString text = ToQString(std::string_view(chars, size_t(n)));
    s.p.setFont(f.font);
    for (int k = 0; k < n; ++k) s.p.drawText(xs ? xs[k] : x, baseline, text.mid(k, 1));
}

void DrawPicture(PaintState& s, const TLineRecord& line, uint8_t kind, int32_t index, int x) {
    if (!ObjectStore.Has(kind, index)) return;
    const TImageRecord& r = ObjectStore.Image(kind, index);
    if (r.Status == FreePicture) return;
    const int height = line.Bottom - line.Top;
    const QImage* image = Picture(s.editor, kind, index);
    const int pw = image ? image->width() : r.Width;
    const int ph = image ? image->height() : r.Height;
    int y = line.Top;
    if (r.VAlign == 4) y = line.Top + height / 2 - ph / 2;
    else if (r.VAlign == 5) y = line.Top + height - ph;
    if (!s.draw) return;
    if (!image) {
        s.p.setPen(FromColorRef(s.e.PageLinkColor()));
        s.p.setBrush(Qt::NoBrush);
        s.p.drawRect(x, y, std::max(pw - 1, 0), std::max(ph - 1, 0));
        return;
    }
    if (x < line.Left) x = line.Left;
    const int avail = line.Left + line.Width - x;
    const bool transparent = r.Transparent != NoTransparentColor;
    if (pw <= avail) {
        if (transparent) DrawTransparent(s.p, x, y, *image);
        else s.p.drawImage(x, y, *image);
    } else if (avail > 0) {
        const QRect dest(x, y, avail, ph);
        if (transparent) StretchDrawTransparent(s.p, dest, *image);
        else s.p.drawImage(dest, *image);
    }
}

void PlaceFormElement(PaintState& s, const TLineRecord& line, uint8_t kind, int32_t index, int x,
                      ObjectRef ref) {
    if (!s.e.LayoutComplete) return;
    QWidget* w = ControlWidget(ref);
    const int lineHeight = line.Bottom - line.Top;
    const int lineRight = line.Left + line.Width;
    if (kind == inizioForm) {
        if (!w) return;
        if (s.e.Setup.Mode == ModeEditor) {
            if (w->y() != line.Bottom) w->move(w->x(), line.Bottom);
            w->show();
        } else {
            w->hide();
        }
        return;
    }
    if (!w) return;
    const int width = std::min(w->width(), lineRight - x);
    const int top = line.Top + lineHeight / 2 - w->height() / 2;
    if (s.e.Setup.Mode == ModePreview) {
        // The control belongs to another editor: the preview shows where it goes.
        if (s.draw && width > 0)
            s.p.fillRect(QRect(x, top, width, w->height()),
                         s.editor.palette().color(QPalette::Base));
        return;
    }
    const QRect place(x, top, std::max(width, 0), w->height());
    if (w->geometry() != place) w->setGeometry(place);
    w->show();
    if (kind == inputDin) {
        const uint8_t sub = ObjectStore.DynamicField(index).Subtype;
        if (sub == 4 || sub == 5 || sub == 9 || sub == 10) {
            w->setFont(s.measurer.Font(s.key));
            QPalette pal = w->palette();
            pal.setColor(
                QPalette::Window,
                FromColorRef(s.e.PageRecord ? uint32_t(s.e.PageRecord->BackColor) : 0x00C0C0C0u));
            w->setPalette(pal);
        }
    }
}

bool StartsWith(const char* t, int len, const char* prefix) {
    int i = 0;
    for (; prefix[i]; ++i)
        if (i >= len || t[i] != prefix[i]) return false;
    return true;
}

void DrawTag(PaintState& s, const TLineRecord& line, int baseline, const char* t, int len, int x) {
    // Most tags do nothing here; the first letters tell them apart before the names do.
    switch (t[1]) {
    case '$':
    case '%':
    case 'B':
    case 'I':
    case 'F':
    case 'H':
    case 'L':
    case 'P':
    case 'T': break;
    case '/':
        if (t[2] == 'B' || t[2] == 'I' || t[2] == 'P' || t[2] == 'T') break;
        return;
    default: return;
    }
    if (len == 11 && t[1] == '$') {
        int32_t index = 0;
        uint8_t kind = 0;
        const ObjectRef ref = DecodeObjectRef(t + 1, index, kind);
        switch (kind) {
        case testoHtml:
        case internetLink:
        case zipLink:
        case genLink:
        case programma:
            s.key.style |= StyleUnderline;
            s.color = s.e.PageLinkColor();
            break;
        case immagine:
        case mappaClic: DrawPicture(s, line, kind, index, x); break;
        case tabellaHtml: DefaultFont(s); break;
        case inputStat:
        case inputDin:
        case bottoneCGI:
        case multiMedia:
        case inizioForm: PlaceFormElement(s, line, kind, index, x, ref); break;
        default: break;
        }
        return;
    }
    if (StartsWith(t, len, "<%")) {
        s.key.style &= ~StyleUnderline;
        s.color = s.e.PageTextColor();
    } else if (StartsWith(t, len, "</B>")) {
        s.key.style &= ~StyleBold;
    } else if (StartsWith(t, len, "</I>")) {
        s.key.style &= ~StyleItalic;
    } else if (StartsWith(t, len, "</PRE")) {
        if (s.draw && s.e.Setup.Editing == 1) {
            s.p.setPen(FromColorRef(PreEndColor));
            s.p.setBrush(Qt::NoBrush);
            s.p.drawRect(3, baseline - 6, 10, 6);
        }
        s.key.fixed = false;
    } else if (StartsWith(t, len, "</TT>")) {
        s.key.fixed = false;
    } else if (StartsWith(t, len, "<B>")) {
        s.key.style |= StyleBold;
    } else if (StartsWith(t, len, "<I>")) {
        s.key.style |= StyleItalic;
    } else if (StartsWith(t, len, "<FONT") && len > 11 && t[6] == 'S') {
        if (t[11] >= '1' && t[11] <= '7') s.key.size = static_cast<uint8_t>(t[11] - '1');
    } else if (StartsWith(t, len, "<FONT") && len > 19 && t[6] == 'C') {
        s.color = ParseHtmlColor(std::string_view(t + 13, 6));
    } else if (StartsWith(t, len, "<HR")) {
        if (s.draw) DrawHRule(s.p, s.e, x, baseline, line.Width);
    } else if (StartsWith(t, len, "<LI")) {
        s.pending |= PendingListItem;
    } else if (StartsWith(t, len, "<PRE")) {
        s.pending |= PendingPre;
        s.key.fixed = true;
    } else if (StartsWith(t, len, "<TF>") || StartsWith(t, len, "<TE>")) {
        DefaultFont(s);
    } else if (StartsWith(t, len, "<TT>")) {
        s.key.fixed = true;
    }
}

bool IsPlain(char c) { return static_cast<unsigned char>(c) >= 32 && c != '<' && c != '&'; }

// Past the 8-byte words of plain text from `i` that end before `end`: most of a line is
// plain text, and the lines above the painted area are only looked through for tags.
int SkipPlainWords(const char* t, int i, int end) {
    constexpr uint64_t ones = 0x0101010101010101u;
    constexpr uint64_t highs = 0x8080808080808080u;
    auto hasZeroByte = [](uint64_t w) { return (w - ones) & ~w & highs; };
    while (i + 8 <= end) {
        uint64_t w = 0;
        std::memcpy(&w, t + i, sizeof w);
        const uint64_t control = (w - ones * 32) & ~w & highs; // some byte below 32
        if (control | hasZeroByte(w ^ (ones * '<')) | hasZeroByte(w ^ (ones * '&'))) break;
        i += 8;
    }
    return i;
}

void DrawLine(PaintState& s, int lineIndex) {
    const EditorEngine& e = s.e;
    const TLineRecord& line = e.Lines->Lines[lineIndex];
    const int baseline = line.Top + line.Ascent;
    const int first = line.FirstChar + 1;
    if (s.pending & PendingPre) {
        if (s.draw && e.Setup.Editing == 1) {
            s.p.setPen(FromColorRef(PreStartColor));
            s.p.setBrush(Qt::NoBrush);
            s.p.drawRect(3, baseline - 3 - 6, 10, 6);
        }
        s.pending &= ~PendingPre;
    }
    if (s.pending & PendingListItem) {
        if (s.draw) {
            const int x = e.XPos[first];
            s.p.fillRect(QRect(x - 13, baseline - 8, 8, 8), FromColorRef(s.color));
        }
        s.pending &= ~PendingListItem;
    }
    const char* text = e.Text;
    // Where the line's text surely ends, as far as reading ahead may go.
    const TLineTable& lines = *e.Lines;
    const int end = lineIndex < lines.LastLine
                        ? std::min<int>(lines.Lines[lineIndex + 1].FirstChar, lines.TextLength)
                        : 0;
    int i = first;
    while (static_cast<unsigned char>(text[i]) >= 32) {
        const char c = text[i];
        if (c == '<') {
            FlushRun(s);
            const int len = TagLength(text + i);
            DrawTag(s, line, baseline, text + i, len, e.XPos[i]);
            i += std::max(len, 1);
        } else if (c == '&') {
            int len = 1;
            const char ch = static_cast<char>(DecodeEntity(text + i, len));
            DrawRun(s, e.XPos[i], baseline, &ch, 1, nullptr);
            i += std::max(len, 1);
        } else {
            int j = SkipPlainWords(text, i, end);
            while (IsPlain(text[j])) ++j;
            DrawRun(s, 0, baseline, text + i, j - i, e.XPos + i);
            i = j;
        }
    }
    FlushRun(s);
}

// The marks are state: whatever the flags say is on the screen is drawn last, at the
// caret and selection as they stand.
void DrawMarks(TKVEdit& editor, QPainter& p) {
    EditorEngine& e = editor.Engine();
    const TLineTable& lines = *e.Lines;
    auto clampLine = [&](int l) { return std::clamp(l, 0, std::max<int>(lines.LastLine, 0)); };
    auto clampChar = [&](int c) { return std::clamp(c, 0, XPosArraySize - 1); };
    if (!e.SelectionDrawn && !e.CaretDrawn && !e.DropMarkDrawn) return;
    p.save();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(Qt::NoPen);
    const TCaretRecord& c = e.CaretState;
    if (e.SelectionDrawn) {
        // While the selection is dragged the caret follows the pointer for the drop
        // mark; the highlight stays on the selection that is being moved.
        const TCaretRecord& s = e.DraggingSelection ? e.SavedCaretState : c;
        int a = clampChar(s.AnchorChar), la = clampLine(s.AnchorLine);
        int b = clampChar(s.CaretChar), lb = clampLine(s.CaretLine);
        if (a > b) std::swap(a, b), std::swap(la, lb);
        auto span = [&](int line, int x0, int x1) {
            const TLineRecord& r = lines.Lines[line];
            if (x1 > x0) p.fillRect(QRect(x0, r.Top, x1 - x0, r.Bottom - r.Top), Qt::white);
        };
        const TLineRecord& ra = lines.Lines[la];
        const TLineRecord& rb = lines.Lines[lb];
        if (la == lb) {
            span(la, e.XPos[a], e.XPos[b]);
        } else {
            span(la, e.XPos[a], ra.Left + ra.Width);
            for (int l = la + 1; l < lb; ++l)
                span(l, lines.Lines[l].Left, lines.Lines[l].Left + lines.Lines[l].Width);
            span(lb, rb.Left, e.XPos[b]);
        }
    }
    auto caret = [&](int ch, int line, Qt::BrushStyle style) {
        const TLineRecord& r = lines.Lines[clampLine(line)];
        if (r.Top < r.Bottom)
            p.fillRect(QRect(e.XPos[clampChar(ch)], r.Top, 4, r.Bottom - r.Top),
                       QBrush(Qt::white, style));
    };
    if (e.CaretDrawn) caret(c.CaretChar, c.CaretLine, Qt::SolidPattern);
    if (e.DropMarkDrawn) caret(e.DropMarkChar, e.DropMarkLine, Qt::DiagCrossPattern);
    p.restore();
}

} // namespace

void ForgetFailedPictures() { FailedLoads.clear(); }

void DrawBox(QPainter& p, const EditorEngine& e, int left, int top, int right, int bottom,
             int border, int32_t background) {
    const int l = std::min(left, right), r = std::max(left, right);
    const int t = std::min(top, bottom), b = std::max(top, bottom);
    const uint32_t kind = static_cast<uint32_t>(background) >> 24;
    const uint32_t low = static_cast<uint32_t>(background) & 0xFFFFFF;
    if (kind == 0) {
        p.fillRect(QRect(l, t, r - l, b - t), FromColorRef(low));
    } else if (kind == 1) {
        p.setPen(QPen(FromColorRef(low), 1));
        for (int x = (l + 1) & ~1; x <= (r & ~1); x += 2) p.drawLine(x, top, x, bottom);
    } else if (kind == 3) {
        const auto index = static_cast<int32_t>(low);
        if (ObjectStore.Has(immagine, index) && ObjectStore.Image(index).Status != FreePicture) {
            const TImageRecord& rec = ObjectStore.Image(index);
            const QImage* image = PictureImage(rec);
            if (!image && PaintingEditor) Picture(*PaintingEditor, immagine, index);
            const int w = image ? image->width() : 0, h = image ? image->height() : 0;
            if (w > 0 && h > 0) {
                const QRect box(l, t, r - l, b - t);
                // The grid is the paint box's, so cells with one picture join seamlessly.
                const int x0 = (l >= 0 ? l / w : (l - w + 1) / w) * w;
                const int y0 = (t >= 0 ? t / h : (t - h + 1) / h) * h;
                for (int y = y0; y < b; y += h)
                    for (int x = x0; x < r; x += w) {
                        const QRect dest = QRect(x, y, w, h).intersected(box);
                        if (dest.isEmpty()) continue;
                        const QRect source = dest.translated(-x, -y);
                        if (rec.Transparent == NoTransparentColor)
                            p.drawImage(dest, *image, source);
                        else
                            DrawTransparentRect(p, dest, *image, source,
                                                static_cast<uint32_t>(rec.Transparent));
                    }
            }
        }
    }
    if (border == 0 && e.Setup.Editing != 1) return;
    const Qt::PenStyle style = border == 0 ? Qt::DotLine : Qt::SolidLine;
    p.setPen(QPen(Qt::black, 1, style));
    p.drawLine(left, bottom, left, top);
    p.drawLine(left, top, right, top);
    if (border > 0) p.setPen(QPen(Qt::white, 1, style));
    p.drawLine(right, top, right, bottom);
    p.drawLine(right, bottom, left, bottom);
}

void DrawHRule(QPainter& p, const EditorEngine& e, int x, int baseline, int width) {
    DrawBox(p, e, x, baseline - 2, x + width, baseline + 2, 1, -1);
}

namespace {

constexpr const char* PaintResourcesMessage =
    "Le risorse a 16bit sono finite.\rSalva ed esci.\rSarebbe buona cosa usare la versione 32bit.";

void PaintVisibleBand(TKVEdit& editor, QPainter& p, const QRect& area);

} // namespace

void PaintPage(TKVEdit& editor, QPainter& p, const QRect& area) {
    try {
        PaintVisibleBand(editor, p, area);
    } catch (const std::exception&) {
        // The editor goes and the user is told, once the paint is over: a message
        // box must not open inside a paint.
        QPointer<TKVEdit> failed(&editor);
        QTimer::singleShot(0, QCoreApplication::instance(), [failed] {
            if (failed) failed->hide();
            ShowInfo(PaintResourcesMessage);
        });
    }
}

namespace {

void PaintVisibleBand(TKVEdit& editor, QPainter& p, const QRect& area) {
    EditorEngine& e = editor.Engine();
    if (!PaintEnabled || !e.PageLoaded || !e.Lines || !e.Text) return;
    const int bandTop = e.Spec.Scrolling ? editor.VerticalScrollPosition() : 0;
    const int bandBottom = editor.ScrollBox()->viewport()->height() + bandTop;
    const TLineTable& lines = *e.Lines;
    const int last = std::max<int>(lines.LastLine, 0);

    int first = 0;
    while (first < last && lines.Lines[first].Top < bandTop) ++first;
    if (first > 0) --first;
    e.FirstPaintedLine = static_cast<int16_t>(first);

    struct Current {
        explicit Current(TKVEdit* ed) { PaintingEditor = ed; }
        ~Current() { PaintingEditor = nullptr; }
    } current(&editor);

    const int width = editor.PaintBox()->width();
    const TPageRecord* page = e.PageRecord;
    bool tiled = false;
    if (page && BackgroundPicturesShown && ObjectStore.Has(immagine, page->Background)) {
        if (const QImage* image = Picture(editor, immagine, page->Background)) {
            const int w = image->width(), h = image->height();
            if (w > 0 && h > 0) {
                tiled = true;
                const int top = lines.Lines[first].Top;
                for (int y = (top >= 0 ? top / h : (top - h + 1) / h) * h; y < bandBottom; y += h)
                    for (int x = 0; x < width; x += w) p.drawImage(x, y, *image);
            }
        }
    }
    if (!tiled)
        p.fillRect(QRect(0, 0, width, bandBottom + 1),
                   FromColorRef(page ? uint32_t(page->BackColor) : 0x00C0C0C0u));

    // Every cell of a row reaches down to the row's last cell, whose bottom the
    // layout knows only once the row is done.
    for (int i = e.BoxCount - 1; i >= 0; --i) {
        TCellBox& box = e.BoxList[i];
        int guard = 0;
        for (int n = box.Next; n > 0 && n < e.BoxCount && guard < BoxListSize;
             n = e.BoxList[n].Next, ++guard)
            box.Bottom = e.BoxList[n].Bottom;
        if ((box.Bottom > bandTop && box.Top < bandBottom) || box.Bottom < box.Top)
            DrawBox(p, e, box.Left, box.Top, box.Right, box.Bottom, box.Border, box.Background);
    }

    RunGlyphs.clear();
    RunPositions.clear();
    PaintState s{.editor = editor, .e = e, .p = p, .measurer = editor.Measurer()};
    s.areaLeft = area.left();
    s.areaTop = area.top();
    s.areaRight = area.right();
    s.areaBottom = area.bottom();
    s.cull = p.deviceTransform().type() <= QTransform::TxTranslate && p.device() &&
             p.device()->devicePixelRatio() == 1;
    SelectLineFont(s, first);
    // The lines touching the area from above and below are drawn too: descenders reach
    // down into it, accents and tall letters up; their other glyphs are left out as usual.
    const int areaEnd = area.bottom() + 1;
    for (int l = first; l <= lines.LastLine; ++l) {
        const TLineRecord& r = lines.Lines[l];
        // Past them nothing is drawn; only the page's controls still need placing.
        if (r.Top > areaEnd && e.OwnedObjectRefs.empty()) break;
        s.draw = r.Bottom >= area.top() && r.Top <= areaEnd;
        DrawLine(s, l);
    }

    // The marks are kept by the input (the caret blinks by its timer); an editor
    // that does not have the keyboard shows none.
    if (!(ActiveEditor == &editor && editor.Application().window.CaretMarksWanted(editor))) {
        e.SelectionDrawn = false;
        e.CaretDrawn = false;
    }
    DrawMarks(editor, p);
}

} // namespace

} // namespace tavo
