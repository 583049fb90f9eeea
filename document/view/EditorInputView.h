// The widget side of an editor's input: Qt keys and mouse events into the engine's
// input, and the screen, application and clipboard seams over the widget.
#pragma once

#include "document/EditorInput.h"
#include "document/view/PagePainter.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <Qt>

class QMouseEvent;

namespace tavo {

class TKVEdit;

// The key code the editor knows for a Qt key (0 for none), and the shift state of modifiers.
int EditorKeyCode(int qtKey);
int EditorShiftState(Qt::KeyboardModifiers modifiers);

// One editor's seams over its widget and the application it was given; the editor owns it.
class EditorInputView : public EditorScreen, public EditorCommands, public EditorClipboard {
public:
    explicit EditorInputView(TKVEdit& editor);
    ~EditorInputView() override;
    EditorInputView(const EditorInputView&) = delete;
    EditorInputView& operator=(const EditorInputView&) = delete;

    // The keys the main window's edit receives while this editor is the active one.
    void KeyDown(int qtKey, Qt::KeyboardModifiers modifiers);
    void KeyPress(char character);
    void KeyUp(int qtKey);

    void MousePress(QMouseEvent* event);
    void MouseMove(QMouseEvent* event);
    void MouseRelease(QMouseEvent* event);

    // EditorScreen
    void MarksChanged() override;
    void StartBlink() override;
    void StopBlink() override;
    bool ApplyScrollPosition() override;
    void Invalidate(const Rect& r) override;
    void RedrawLines(int first, int last, int keptLeftOf, int tailMoved) override;
    void LayoutChanged() override;
    void BringMainWindowToFront() override;
    void SetCursor(EditorCursor cursor) override;
    void Activate() override;
    void FocusMainEdit() override;

    // EditorCommands
    void UpdateToolbarState() override;
    void DescribeObject() override;
    void ShowEditorPopup(PopupKind kind, Point point) override;
    void FindNext() override;
    void EnterWritingMode() override;
    void SetDocumentModified() override;
    void ClearKeyToEdit3() override;
    bool MainEditActive() override;
    bool FindLinkAround(int ch) override;
    void NormalizeCaret() override;
    void ReadFormatAtCaret() override;
    void EditObjectProperties() override;

    // EditorClipboard
    void DeleteSelection(DeletionKind kind) override;
    void PasteClipboard(PasteObjects objects) override;
    void CopySelection() override;
    void CopyPlainText() override;

private:
    QRect MarksRect() const;
    bool MoveTail(const LineInk& ink, int keptLeftOf, int dx, const QRect& area);
    bool StripShowsMarks(const QRect& marks);

    TKVEdit& editor_;
    QRect marksShown_;
    LineInkCache inkCache_;
    // The part of a line MoveTail drew again, and the caret that paint showed; fresh
    // until the screen is next told of anything.
    struct Strip {
        bool fresh = false;
        QRect area;
        bool caretDrawn = false;
        int16_t caretChar = 0;
        int16_t caretLine = 0;
    } strip_;
    QMetaObject::Connection connections_[2];
};

} // namespace tavo
