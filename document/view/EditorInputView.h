// The widget side of an editor's input: Qt keys and mouse events into the engine's
// input, and the screen, application and clipboard seams over the widget.
#pragma once

#include "document/EditorInput.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <Qt>

#include <functional>

class QMouseEvent;

namespace tavo {

class TKVEdit;

// What the editing application provides to every editor; unset ones do nothing.
struct EditorApplicationHooks {
    std::function<void(TKVEdit&)> UpdateToolbarState;
    std::function<void(TKVEdit&)> DescribeObject;
    std::function<void(TKVEdit&, int kind, QPoint point)> ShowEditorPopup;
    std::function<void()> FindNext;
    std::function<void()> EnterWritingMode;
    std::function<void()> SetDocumentModified;
    std::function<void()> ClearKeyToEdit3;
    // Whether the main window's edit is its active control; true while unset.
    std::function<bool()> MainEditActive;
    std::function<void()> FocusMainEdit;
    std::function<void()> BringMainWindowToFront;
    std::function<bool(TKVEdit&, int ch)> FindLinkAround;
    std::function<void(TKVEdit&)> NormalizeCaret;
    std::function<void(TKVEdit&)> ReadFormatAtCaret;
    std::function<void(TKVEdit&)> EditObjectProperties;
};
extern EditorApplicationHooks EditorApplication;

// The editor clipboard; filled by the clipboard commands.
struct EditorClipboardHooks {
    std::function<void(TKVEdit&)> DeleteSelection;
    std::function<void(TKVEdit&, int flag)> PasteClipboard;
    std::function<void(TKVEdit&)> CopySelection;
    std::function<void(TKVEdit&)> CopyPlainText;
};
extern EditorClipboardHooks EditorClipboardCommands;

// The key code the editor knows for a Qt key (0 for none), and the shift state of modifiers.
int EditorKeyCode(int qtKey);
int EditorShiftState(Qt::KeyboardModifiers modifiers);

// Makes the main window's key forwarding reach the active editor's key handling.
void InstallEditorKeys();

// One editor's seams over its widget; the editor owns it.
class EditorInputView : public EditorScreen, public EditorCommands, public EditorClipboard {
public:
    explicit EditorInputView(TKVEdit& editor);
    ~EditorInputView() override;
    EditorInputView(const EditorInputView&) = delete;
    EditorInputView& operator=(const EditorInputView&) = delete;

    void MousePress(QMouseEvent* event);
    void MouseMove(QMouseEvent* event);
    void MouseRelease(QMouseEvent* event);

    // EditorScreen
    void MarksChanged() override;
    void StartBlink() override;
    void StopBlink() override;
    bool ApplyScrollPosition() override;
    void Invalidate(const Rect& r) override;
    void RedrawLines(int first, int last, int keptLeftOf) override;
    void LayoutChanged() override;
    void BringMainWindowToFront() override;
    void SetCursor(EditorCursor cursor) override;
    void Activate() override;
    void FocusMainEdit() override;

    // EditorCommands
    void UpdateToolbarState() override;
    void DescribeObject() override;
    void ShowEditorPopup(int kind, Point point) override;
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
    void DeleteSelection() override;
    void PasteClipboard(int flag) override;
    void CopySelection() override;
    void CopyPlainText() override;

private:
    QRect MarksRect() const;

    TKVEdit& editor_;
    QRect marksShown_;
    QMetaObject::Connection connections_[2];
};

} // namespace tavo
