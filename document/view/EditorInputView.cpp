// The widget side of an editor's input: Qt events in, widget and application calls out.
#include "document/view/EditorInputView.h"

#include "document/EditorEngine.h"
#include "document/LayoutObjectHost.h"
#include "document/view/EditorApplication.h"
#include "document/view/PagePainter.h"
#include "document/view/QtTextMeasurer.h"
#include "document/view/TKVEdit.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace tavo {

namespace {

struct KeyCode {
    int qt;
    int code;
};
constexpr KeyCode KeyCodes[] = {
    {Qt::Key_Backspace, KeyBackspace},
    {Qt::Key_Return, KeyEnter},
    {Qt::Key_Enter, KeyEnter},
    {Qt::Key_Shift, KeyShift},
    {Qt::Key_PageUp, KeyPageUp},
    {Qt::Key_PageDown, KeyPageDown},
    {Qt::Key_End, KeyEnd},
    {Qt::Key_Home, KeyHome},
    {Qt::Key_Left, KeyLeft},
    {Qt::Key_Up, KeyUp},
    {Qt::Key_Right, KeyRight},
    {Qt::Key_Down, KeyDown},
    {Qt::Key_Insert, KeyInsert},
    {Qt::Key_Delete, KeyDelete},
};

MouseButton ButtonOf(const QMouseEvent* event) {
    switch (event->button()) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    default: return MouseButton::Middle;
    }
}

int ShiftOfMouse(const QMouseEvent* event) { return EditorShiftState(event->modifiers()); }

} // namespace

int EditorKeyCode(int qtKey) {
    for (const KeyCode& k : KeyCodes)
        if (k.qt == qtKey) return k.code;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey; // the same codes
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
    return 0;
}

int EditorShiftState(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= ShiftHeld;
    if (modifiers & Qt::AltModifier) shift |= AltHeld;
    if (modifiers & Qt::ControlModifier) shift |= CtrlHeld;
    return shift;
}

EditorInputView::EditorInputView(TKVEdit& editor) : editor_(editor) {
    editor.Engine().AttachInput(*this, *this, *this);
    connections_[0] = QObject::connect(editor.BlinkTimer(), &QTimer::timeout, &editor, [&editor] {
        if (!TimersHeld()) BlinkTimerTick(editor.Engine());
    });
    connections_[1] =
        QObject::connect(editor.ScrollBox()->verticalScrollBar(), &QScrollBar::valueChanged,
                         &editor, [&editor](int value) { editor.Engine().ScrollPosition = value; });
    editor.PaintBox()->setMouseTracking(true);
}

// The engine goes before the editor's child widgets: nothing of theirs may reach it then.
EditorInputView::~EditorInputView() {
    for (const QMetaObject::Connection& c : connections_) QObject::disconnect(c);
}

void EditorInputView::KeyDown(int qtKey, Qt::KeyboardModifiers modifiers) {
    int code = EditorKeyCode(qtKey);
    if (code) HandleKeyDown(editor_.Engine(), code, EditorShiftState(modifiers));
}

void EditorInputView::KeyPress(char character) {
    HandleKeyPress(editor_.Engine(), static_cast<unsigned char>(character));
}

void EditorInputView::KeyUp(int qtKey) { HandleKeyUp(editor_.Engine(), EditorKeyCode(qtKey)); }

void EditorInputView::MousePress(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    PaintBoxMouseDown(editor_.Engine(), ButtonOf(event), ShiftOfMouse(event), p.x(), p.y());
}

void EditorInputView::MouseMove(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    PaintBoxMouseMove(editor_.Engine(), ShiftOfMouse(event), p.x(), p.y());
}

void EditorInputView::MouseRelease(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    PaintBoxMouseUp(editor_.Engine(), ButtonOf(event), ShiftOfMouse(event), p.x(), p.y());
}

// Where the marks stand now, in paint-box coordinates: the caret's and the drop
// mark's bars, and the full width of the selected lines.
QRect EditorInputView::MarksRect() const {
    const EditorEngine& e = editor_.Engine();
    QRect r;
    if (!e.Lines || e.Lines->LastLine < 0 || !e.XPos) return r;
    const int last = e.Lines->LastLine;
    auto lineOf = [&](int line) { return e.Lines->Lines[std::clamp(line, 0, last)]; };
    auto bar = [&](int ch, int line) {
        if (ch < 0 || ch >= XPosArraySize) return;
        const TLineRecord l = lineOf(line);
        r |= QRect(e.XPos[ch] - 1, l.Top, 6, l.Bottom - l.Top);
    };
    if (e.CaretDrawn) bar(e.DrawnCaretChar, e.DrawnCaretLine);
    if (e.DropMarkDrawn) bar(e.DropMarkChar, e.DropMarkLine);
    if (e.SelectionDrawn) {
        const TLineRecord a = lineOf(std::min(e.DrawnCaretLine, e.DrawnAnchorLine));
        const TLineRecord b = lineOf(std::max(e.DrawnCaretLine, e.DrawnAnchorLine));
        r |= QRect(0, std::min(a.Top, b.Top), editor_.PaintBox()->width(),
                   std::max(a.Bottom, b.Bottom) - std::min(a.Top, b.Top));
    }
    return r;
}

void EditorInputView::MarksChanged() {
    // Only where the marks were and are now is painted again, unless the line just drawn
    // again after typing covered both and showed the marks as they are now.
    const QRect now = MarksRect();
    const QRect both = marksShown_ | now;
    marksShown_ = now;
    const bool drawn = StripShowsMarks(both);
    strip_.fresh = false;
    if (!both.isEmpty() && !drawn) editor_.PaintBox()->update(both);
}

bool EditorInputView::StripShowsMarks(const QRect& marks) {
    const EditorEngine& e = editor_.Engine();
    const TCaretRecord& c = e.CaretState;
    return strip_.fresh && strip_.area.contains(marks) && !e.SelectionDrawn && !e.DropMarkDrawn &&
           (e.CaretDrawn && MarksShown(editor_)) == strip_.caretDrawn &&
           c.CaretChar == strip_.caretChar && c.CaretLine == strip_.caretLine &&
           e.DrawnCaretChar == c.CaretChar && e.DrawnCaretLine == c.CaretLine;
}
void EditorInputView::StartBlink() { editor_.BlinkTimer()->start(); }
void EditorInputView::StopBlink() { editor_.BlinkTimer()->stop(); }

// The scroll bar keeps a position within its range: a clamped position is set all
// the same, and the engine takes the position the bar took.
bool EditorInputView::ApplyScrollPosition() {
    strip_.fresh = false;
    editor_.SetVerticalScrollPosition(editor_.Engine().ScrollPosition);
    return true;
}

void EditorInputView::Invalidate(const Rect& r) {
    strip_.fresh = false;
    editor_.PaintBox()->update(QRect(r.left, r.top, r.width(), r.height()));
}

void EditorInputView::RedrawLines(int first, int last, int keptLeftOf, int tailMoved) {
    strip_.fresh = false;
    const EditorEngine& e = editor_.Engine();
    if (!e.Lines || first < 0 || last < first) return;
    const TLineRecord& a = e.Lines->Lines[first];
    const TLineRecord& b = e.Lines->Lines[last];
    QWidget* box = editor_.PaintBox();
    const int width = box->width();
    // The lines are drawn on every row their glyphs ink, which descenders and accents
    // may take beyond the lines' own.
    auto inkTop = [](const LineInk& ink, const TLineRecord& r) {
        return ink.bottom > ink.top ? std::min(ink.top, int(r.Top)) : int(r.Top);
    };
    auto inkBottom = [](const LineInk& ink, const TLineRecord& r) {
        return ink.bottom > ink.top ? std::max(ink.bottom, int(r.Bottom)) : int(r.Bottom);
    };
    if (first != last) {
        const int top = inkTop(LineInkFrom(editor_, first, 0), a);
        const int bottom = inkBottom(LineInkFrom(editor_, last, 0), b);
        box->repaint(QRect(0, top, width, bottom - top));
        return;
    }
    // One line kept on its left is drawn again only from where a glyph standing at or
    // right of `keptLeftOf`, before or now, may ink.
    int left = 0;
    if (keptLeftOf > 0) {
        const int reach = editor_.Measurer().MaxInkLeft();
        if (reach >= 0) left = std::max(keptLeftOf - reach, 0);
    }
    const LineInk ink =
        LineInkFrom(editor_, first, left, keptLeftOf, keptLeftOf + tailMoved, &inkCache_);
    const int top = inkTop(ink, a);
    const QRect rows(left, top, width - left, inkBottom(ink, a) - top);
    if (left > 0 && tailMoved > 0 && ink.alone && MoveTail(ink, keptLeftOf, tailMoved, rows))
        return;
    box->repaint(rows);
}

// The line's pixels from `keptLeftOf` on, on the rows of `area`, are moved `dx` to the
// right as they are shown, and only `area` up to the moved glyphs' new place is drawn
// again: their glyphs are the same ones on the same rows, and nothing else shows there
// (`ink` is alone), so the moved pixels are what a paint would draw. What the glyphs
// left of the moved ones inked among those is drawn again too, before and now (the
// typed ones are among them), and the caret's bar at its new place. False, having done
// nothing, where the selection or the drop mark is shown, or the widget cannot move
// what it shows.
bool EditorInputView::MoveTail(const LineInk& ink, int keptLeftOf, int dx, const QRect& area) {
    const EditorEngine& e = editor_.Engine();
    QWidget* box = editor_.PaintBox();
    constexpr int CaretBar = 6;
    const int right = std::max({ink.keptReach + dx, ink.typedReach, keptLeftOf + dx + CaretBar});
    if (right >= box->width() || e.SelectionDrawn || e.DropMarkDrawn || !box->isVisible() ||
        box->devicePixelRatio() != 1)
        return false;
    box->scroll(dx, 0, QRect(keptLeftOf, area.top(), box->width() - keptLeftOf, area.height()));
    const int left = std::max(ink.movedReach, area.left());
    strip_.area = QRect(left, area.top(), right - left, area.height());
    box->repaint(strip_.area);
    // The marks as that paint showed them, or as the paint still to come will.
    strip_.fresh = true;
    strip_.caretDrawn = e.CaretDrawn && MarksShown(editor_);
    strip_.caretChar = e.CaretState.CaretChar;
    strip_.caretLine = e.CaretState.CaretLine;
    return true;
}

void EditorInputView::LayoutChanged() {
    inkCache_.valid = false;
    strip_.fresh = false;
    editor_.LayoutChanged();
}

void EditorInputView::BringMainWindowToFront() {
    editor_.Application().window.BringMainWindowToFront();
}

void EditorInputView::SetCursor(EditorCursor cursor) {
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (cursor) {
    case EditorCursor::Arrow: shape = Qt::ArrowCursor; break;
    case EditorCursor::IBeam: shape = Qt::IBeamCursor; break;
    case EditorCursor::Drag: shape = Qt::DragMoveCursor; break;
    case EditorCursor::LinkNavigate:
    case EditorCursor::LinkEdit: shape = Qt::PointingHandCursor; break;
    }
    editor_.PaintBox()->setCursor(shape);
}

void EditorInputView::Activate() { editor_.Activate(); }

void EditorInputView::FocusMainEdit() { editor_.Application().window.FocusMainEdit(); }

void EditorInputView::UpdateToolbarState() {
    editor_.Application().toolbar.UpdateToolbarState(editor_);
}
void EditorInputView::DescribeObject() { editor_.Application().toolbar.DescribeObject(editor_); }
void EditorInputView::ShowEditorPopup(PopupKind kind, Point point) {
    editor_.Application().objects.ShowEditorPopup(editor_, kind, point);
}
void EditorInputView::FindNext() { editor_.Application().window.FindNext(); }
void EditorInputView::EnterWritingMode() { editor_.Application().window.EnterWritingMode(); }
void EditorInputView::SetDocumentModified() {
    editor_.NoteEdited();
    editor_.Application().window.SetDocumentModified();
}
void EditorInputView::ClearKeyToEdit3() { editor_.Application().window.ClearKeyToEdit3(); }
bool EditorInputView::MainEditActive() { return editor_.Application().window.MainEditActive(); }
bool EditorInputView::FindLinkAround(int ch) {
    return editor_.Application().editing.FindLinkAround(editor_, ch);
}
void EditorInputView::NormalizeCaret() { editor_.Application().editing.NormalizeCaret(editor_); }
void EditorInputView::ReadFormatAtCaret() {
    editor_.Application().toolbar.ReadFormatAtCaret(editor_);
}
void EditorInputView::EditObjectProperties() {
    editor_.Application().objects.EditObjectProperties(editor_);
}

void EditorInputView::DeleteSelection(DeletionKind kind) {
    editor_.Application().clipboard.DeleteSelection(editor_, kind);
}
void EditorInputView::PasteClipboard(PasteObjects objects) {
    editor_.Application().clipboard.PasteClipboard(editor_, objects);
}
void EditorInputView::CopySelection() { editor_.Application().clipboard.CopySelection(editor_); }
void EditorInputView::CopyPlainText() { editor_.Application().clipboard.CopyPlainText(editor_); }

} // namespace tavo
