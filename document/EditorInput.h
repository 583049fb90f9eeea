// Caret, selection, keys and mouse of an editor, worked on the engine's model.
//
// The widget translates its events into these calls; what the input needs of the
// screen, of the application and of the clipboard it asks through the three small
// seams below.
#pragma once

#include "document/Geometry.h"

#include <cstdint>

namespace tavo {

class EditorEngine;

enum class EditorCursor { Arrow, IBeam, Drag, LinkNavigate, LinkEdit };

// What a mouse release asks the application to do at the click: a left click follows
// or acts on what lies under it, a right click pops up the menu of what lies there.
enum class PopupKind : int {
    ClickOutsideEditor = 0,
    MenuOutsideEditor = 1,
    ClickNavigating = 2, // editor mode, following links
    MenuNavigating = 3,
    ClickWriting = 4,
    MenuWriting = 5, // also right after a link was made, to choose its target
};

// What a paste keeps of the editor markup on the clipboard.
enum class PasteObjects : int {
    PicturesOnly = 0, // only pictures and maps: nothing that may not nest inside a link
    WithObjects = 1,  // every object, tables, form elements and clips cloned
};

// What a deletion of the selection is part of: a cut keeps the records of the tables, form
// elements and clips it takes out, which the paste that follows copies.
enum class DeletionKind : int { Delete = 0, Cut = 1 };

// The three seams of one editor are given to its engine by the widget that shows it
// (`AttachInput`); an engine that no widget shows has none and is only laid out.

// The widget that shows the editor.
class EditorScreen {
public:
    virtual ~EditorScreen() = default;
    // The drawn marks (caret, selection, drop mark) changed; show them as they stand.
    virtual void MarksChanged() = 0;
    virtual void StartBlink() = 0;
    virtual void StopBlink() = 0;
    // The engine's ScrollPosition was changed; the screen may clamp it to its range
    // (ScrollPosition then holds what it took). False only when it could not be set.
    virtual bool ApplyScrollPosition() = 0;
    // Repaint a rectangle of the paint box (page coordinates) later, without erasing.
    virtual void Invalidate(const Rect& area) = 0;
    // Draw lines first..last again now: background filled, text drawn. A `keptLeftOf`
    // above 0 says that left of that x the first line's own characters are drawn as
    // they were (only what reaches there from the right may differ). A `tailMoved`
    // above 0 (with `keptLeftOf`) says more: the line's characters that stood from
    // `keptLeftOf` on are the same ones in the same fonts, each now `tailMoved` pixels
    // further right.
    virtual void RedrawLines(int first, int last, int keptLeftOf, int tailMoved) = 0;
    // The scroll box changed its range after a layout.
    virtual void LayoutChanged() = 0;
    virtual void BringMainWindowToFront() = 0;
    virtual void SetCursor(EditorCursor cursor) = 0;
    // The editor makes itself the active one.
    virtual void Activate() = 0;
    // The main window's edit receives the focus.
    virtual void FocusMainEdit() = 0;
};

// The editing application around the editor: tool bar, pop-ups, modes, commands.
class EditorCommands {
public:
    virtual ~EditorCommands() = default;
    virtual void UpdateToolbarState() = 0;
    virtual void DescribeObject() = 0;
    virtual void ShowEditorPopup(PopupKind kind, Point point) = 0;
    virtual void FindNext() = 0;
    // Switches the program to writing; the editor's Editing becomes 1.
    virtual void EnterWritingMode() = 0;
    virtual void SetDocumentModified() = 0;
    virtual void ClearKeyToEdit3() = 0;
    // The main window's active control is its edit (the keyboard goes to the editor).
    virtual bool MainEditActive() = 0;
    // Whether character `ch` of the page text lies inside a link.
    virtual bool FindLinkAround(int ch) = 0;
    virtual void NormalizeCaret() = 0;
    virtual void ReadFormatAtCaret() = 0;
    // A link names a page the document does not have (editor mode).
    virtual void EditObjectProperties() = 0;
};

// The editor clipboard and the deletion of the selection.
class EditorClipboard {
public:
    virtual ~EditorClipboard() = default;
    virtual void DeleteSelection(DeletionKind kind) = 0;
    virtual void PasteClipboard(PasteObjects objects) = 0;
    virtual void CopySelection() = 0;
    virtual void CopyPlainText() = 0;
};

// The seams of an editor that a widget shows; only such an editor takes keys and mouse.
EditorScreen& ScreenOf(EditorEngine& editor);
EditorCommands& CommandsOf(EditorEngine& editor);
EditorClipboard& ClipboardOf(EditorEngine& editor);

// Key codes the editor reacts to.
enum EditorKey : int {
    KeyBackspace = 8,
    KeyEnter = 13,
    KeyShift = 16,
    KeyPageUp = 33,
    KeyPageDown = 34,
    KeyEnd = 35,
    KeyHome = 36,
    KeyLeft = 37,
    KeyUp = 38,
    KeyRight = 39,
    KeyDown = 40,
    KeyInsert = 45,
    KeyDelete = 46,
    KeyC = 67,
    KeyV = 86,
    KeyF3 = 114,
    KeyF5 = 116,
    KeyF6 = 117,
    KeyF7 = 118,
    KeyF11 = 122,
    KeyF12 = 123,
};
// Shift-state bits of keys and mouse buttons.
constexpr int ShiftHeld = 1;
constexpr int AltHeld = 2;
constexpr int CtrlHeld = 4;

enum class MouseButton { Left, Right, Middle };

// "Non è permesso il paste-special..." on a line too narrow for it.
extern const char* const NarrowPasteMessage;

// Normalises a position to a visible place and names what is there; the x of it.
int StepCaret(EditorEngine& editor, int16_t& ch, int16_t line, bool& atEnd);
int StepCaret(EditorEngine& editor, int16_t& ch, int16_t line);

// The text position under a paint-box point, and its line.
int16_t HitTest(EditorEngine& editor, int x, int y, int16_t& line);

// The line that holds character `ch`: the last line whose first character is not after it.
int16_t LineOfChar(const EditorEngine& editor, int ch);

// `key` is set to 0 on return, except after Enter.
void HandleKeyDown(EditorEngine& editor, int& key, int shift);
void HandleKeyPress(EditorEngine& editor, unsigned char character);
void HandleKeyUp(EditorEngine& editor, int key);

void PaintBoxMouseDown(EditorEngine& editor, MouseButton button, int shift, int x, int y);
void PaintBoxMouseMove(EditorEngine& editor, int shift, int x, int y);
void PaintBoxMouseUp(EditorEngine& editor, MouseButton button, int shift, int x, int y);

void ShowCaret(EditorEngine& editor, bool scroll);
void ShowDropMark(EditorEngine& editor);
void HideCaretMarks(EditorEngine& editor);
void ShowCaretMarks(EditorEngine& editor);
void StopCaretBlink(EditorEngine& editor);
void BlinkTimerTick(EditorEngine& editor);
// The anchor joins the caret: no selection is left. ClearSelection also hides the marks.
void CollapseSelection(EditorEngine& editor);
void ClearSelection(EditorEngine& editor);
void FinishSelection(EditorEngine& editor);
void ScrollIntoView(EditorEngine& editor, int32_t top, int32_t bottom);

} // namespace tavo
