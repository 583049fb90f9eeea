// Page load and store, range selection, and the handlers of embedded controls.
#include "document/view/PageLoad.h"

#include "document/EditorEngine.h"
#include "document/EditorInput.h"
#include "document/Layout.h"
#include "document/Messages.h"
#include "document/NormalizeMarkup.h"
#include "document/ObjectStore.h"
#include "document/Records.h"
#include "document/TagSearch.h"
#include "document/view/EmbeddedControl.h"
#include "document/view/PagePainter.h"
#include "document/view/TKVEdit.h"
#include "platform/PictureFile.h"
#include "platform/TransparentDraw.h"

#include <QAbstractButton>
#include <QScrollBar>

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

namespace tavo {

namespace {

int TextLength(const EditorEngine& e) { return e.Lines ? e.Lines->TextLength : 0; }

} // namespace

void LoadPage(TKVEdit& editor, int32_t index) {
    EditorEngine& e = editor.Engine();
    if (e.BuffersAllocated()) ShowInfo("Occhio!");
    e.PageLoaded = false;
    if (!e.AllocateBuffers()) return;
    ForgetFailedPictures();

    ResetPageBuffers(e, index);
    editor.SetVerticalScrollPosition(0);
    HideCaretMarks(e);

    e.CaretState = TCaretRecord{1, 1, 0, 0};
    e.Lines->Lines[0].Top = 0;
    if (e.PageRecord) editor.Application().toolbar.PageColoursLoaded(*e.PageRecord);

    ClearSelection(e);
    NormalizePageText(e);
}

void StorePage(TKVEdit& editor) {
    EditorEngine& e = editor.Engine();
    if (!e.PageRecord || !e.Text) return;
    // Without its buffer the program ends, as for the page buffers.
    if (!e.AllocateStoreBuffer()) return;
    const uint16_t n = NormalizeMarkup(e.Text, e.StoreBuffer.get(), true, false);
    e.PageRecord->SetStoredText(std::string(e.StoreBuffer.get(), n));
}

void RelayoutAndPaint(TKVEdit& editor) {
    editor.Relayout();
    editor.Relayout();
    editor.PaintBox()->update();
}

void SelectAll(TKVEdit& editor) { SelectRange(editor, 1, TextLength(editor.Engine()) - 1); }

void SelectRange(TKVEdit& editor, int from, int to) { SelectRange(editor.Engine(), from, to); }

void PaintBoxDblClick(TKVEdit& editor) { editor.Application().clipboard.SelectWordAtCaret(editor); }

void EmbeddedMouseMove(TKVEdit& editor, QWidget* sender) {
    editor.Application().toolbar.DescribeControl(ControlTag(sender));
}

void ImageButtonPaint(TKVEdit& editor, QWidget* sender, QPainter& canvas) {
    const ObjectRef ref = ControlTag(sender);
    const auto index = static_cast<int32_t>(ObjectRefIndex(ref));
    if (ObjectRefKind(ref) != bottoneCGI || !ObjectStore.Has(bottoneCGI, index)) return;
    const int32_t picture = ObjectStore.FormButton(index).Picture;
    if (!ObjectStore.Has(immagine, picture)) return;
    TImageRecord& r = ObjectStore.Image(picture);
    if (r.Status == FreePicture) return;
    if (!(r.CacheState > 0 && r.Picture))
        LoadImageIntoCache(MakeObjectRef(immagine, uint32_t(picture)), r, r.Path.str(), r.Status);
    const int offset = editor.Engine().ImageButtonOffset;
    const auto* q = r.CacheState > 0 ? dynamic_cast<const QtPicture*>(r.Picture.get()) : nullptr;
    if (q && !q->Image().isNull()) {
        if (r.Transparent == NoTransparentColor) canvas.drawImage(offset, offset, q->Image());
        else DrawTransparent(canvas, offset, offset, q->Image());
        return;
    }
    const uint32_t link = editor.Engine().PageLinkColor();
    canvas.setPen(QColor(link & 0xFF, (link >> 8) & 0xFF, (link >> 16) & 0xFF));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(
        QRect(QPoint(offset, offset), QPoint(sender->width() - 1, sender->height() - 1)));
}

void ImageButtonMouseDown(TKVEdit& editor, QWidget* sender) {
    editor.Engine().ImageButtonOffset = 2;
    if (sender) sender->repaint();
}

void ButtonMouseUp(TKVEdit& editor, QWidget* sender, QPoint point) {
    editor.Engine().ImageButtonOffset = 0;
    if (sender) sender->repaint();
    editor.Application().objects.SubmitForm(editor, ControlTag(sender),
                                            Point{point.x(), point.y()});
}

namespace {

bool IsRadio(uint8_t kind, int32_t index) {
    if (kind == inputStat && ObjectStore.Has(inputStat, index))
        return ObjectStore.FormField(index).Subtype == 6;
    if (kind == inputDin && ObjectStore.Has(inputDin, index))
        return ObjectStore.DynamicField(index).Subtype == 4;
    return false;
}

std::string FieldName(uint8_t kind, int32_t index) {
    if (kind == inputStat) return ObjectStore.FormField(index).Name.str();
    return ObjectStore.DynamicField(index).Name.str();
}

} // namespace

void RadioClick(TKVEdit& editor, QWidget* sender) {
    const ObjectRef ref = ControlTag(sender);
    const uint8_t kind = ObjectRefKind(ref);
    const auto index = static_cast<int32_t>(ObjectRefIndex(ref));
    if ((kind != inputStat && kind != inputDin) || !ObjectStore.Has(kind, index)) return;
    const std::string name = FieldName(kind, index);
    // Radio buttons of one name form a group within one editor.
    for (ObjectRef other : editor.Engine().OwnedObjectRefs) {
        if (other == ref || ObjectRefKind(other) != kind) continue;
        const auto i = static_cast<int32_t>(ObjectRefIndex(other));
        if (!IsRadio(kind, i) || FieldName(kind, i) != name) continue;
        QWidget* w = ControlWidget(other);
        if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setChecked(false);
        else if (w) w->setProperty("Checked", false);
    }
}

void MediaNotify(TKVEdit&, QWidget* sender) {
    const ObjectRef ref = ControlTag(sender);
    const auto index = static_cast<int32_t>(ObjectRefIndex(ref));
    if (ObjectRefKind(ref) != multiMedia || !ObjectStore.Has(multiMedia, index)) return;
    TMultimediaRecord& r = ObjectStore.Multimedia(index);
    if (r.PlayCounter > 0) {
        --r.PlayCounter;
        if (r.PlayCounter == 0) return;
    } else if (r.PlayCounter != -1) {
        return;
    }
    auto* control = dynamic_cast<EmbeddedControl*>(r.Control.get());
    if (!control || !control->Player()) return;
    try {
        control->Player()->SetNotify(true);
        control->Player()->Play();
    } catch (const std::exception&) {
        // A clip that will not play again leaves the page as it is.
    }
}

void MediaClick(TKVEdit&, QWidget* sender) {
    const ObjectRef ref = ControlTag(sender);
    const auto index = static_cast<int32_t>(ObjectRefIndex(ref));
    if (ObjectRefKind(ref) != multiMedia || !ObjectStore.Has(multiMedia, index)) return;
    TMultimediaRecord& r = ObjectStore.Multimedia(index);
    auto* control = dynamic_cast<EmbeddedControl*>(r.Control.get());
    if (!control || !control->Player()) return;
    try {
        control->Player()->Stop();
        control->Player()->Rewind();
        if (r.PlayCounter == 0) control->Player()->Play();
    } catch (const std::exception&) {
        // As above: player failures are not the reader's concern.
    }
}

} // namespace tavo
