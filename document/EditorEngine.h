// The editor control's model: page buffers, line table, layout stacks, caret and flags of one
// editor.
//
// The widget (document/view/TKVEdit) owns one engine and mirrors its scroll box
// into it; layout, painting and editing work on the engine.
#pragma once

#include "document/EditorEngineTypes.h"
#include "document/Geometry.h"
#include "document/LayoutRecords.h"
#include "document/PString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tavo {

class EditorClipboard;
class EditorCommands;
class EditorScreen;
class ObjectHost;
class TextMeasurer;
struct TPageRecord;

// The id the next editor takes; the document reset sets it to 0.
extern int32_t NextEditorId;
// Painting of any editor happens only while this is non-zero.
extern uint8_t PaintEnabled;

// Default colours of a page without a record.
constexpr uint32_t DefaultTextColor = 0x00000000;
constexpr uint32_t DefaultLinkColor = 0x00FF0000;

// Where the scroll box goes inside an editor without child editors. `bordered` is
// false when the frame has no margins, in which case the box fills the editor.
struct ScrollBoxPlacement {
    Rect bounds;
    bool bordered = true;
};
ScrollBoxPlacement PlaceScrollBox(const TFrameSpec& spec, int width, int height);
// Where a child frame goes in a parent of `width` x `height`; false for split
// kinds that are never placed.
bool PlaceChildFrame(const TFrameSpec& spec, int width, int height, Rect& bounds);

// Splits an ObjectRef into its kind (top 8 bits) and index (low 24 bits).
void SplitObjectRef(uint32_t ref, uint8_t& kind, uint32_t& index);

// Test seams of buffer allocation: a check that can refuse an allocation, and
// the way the program ends after the memory message (EndProgram unless set).
void SetBufferAllocationCheck(bool (*check)(size_t bytes));
void SetProgramExit(void (*exitProgram)(int code));

class EditorEngine;

// The page load's share of the engine, apart from the widget: its buffers emptied for page
// `index` of the store (text and x positions, the line table, the page record).
void ResetPageBuffers(EditorEngine& e, int32_t index);
// The page record's stored text through the normalising copy into the current text buffer;
// the page counts as loaded afterwards. A page without a record is the empty text.
void NormalizePageText(EditorEngine& e);

class EditorEngine {
public:
    EditorEngine();
    ~EditorEngine();
    EditorEngine(const EditorEngine&) = delete;
    EditorEngine& operator=(const EditorEngine&) = delete;

    // Allocates every absent page buffer and stack. When memory runs out the memory
    // message is shown and the program ends with exit code 2; false if it goes on.
    bool AllocateBuffers();
    // The typing routine's trial buffers, allocated alike.
    bool AllocateTypingBuffers();
    // The buffer a page is stored through, allocated alike.
    bool AllocateStoreBuffer();
    bool BuffersAllocated() const { return TextA != nullptr; }

    void SetMode(uint8_t mode, uint8_t editing);

    uint32_t PageTextColor() const;
    uint32_t PageLinkColor() const;

    // The seams the layout works through; both outlive the engine's use of them.
    // The host defaults to the object store's records.
    TextMeasurer* Measurer = nullptr;
    ObjectHost* Host;

    // Mirror of the scroll box the widget shows.
    int ScrollBoxClientWidth = 0;
    int ScrollBoxHeight = 0;
    int32_t ScrollRange = 1024;
    int32_t ScrollPosition = 0;

    // Layout state.
    LayoutRules Rules;
    bool LayoutComplete = false;
    std::vector<HotSpot> LayoutHotSpots; // the hot spots the last full layout placed
    std::vector<int> LineHotSpots;       // indexes into LayoutHotSpots, -1 closes a map's group
    std::vector<uint32_t> OwnedObjectRefs;
    int16_t FirstPaintedLine = 0;
    bool SelectionDrawn = false;
    bool CaretDrawn = false;
    bool DropMarkDrawn = false;
    int16_t DrawnCaretChar = 0;
    int16_t DrawnAnchorChar = 0;
    int16_t DrawnCaretLine = 0;
    int16_t DrawnAnchorLine = 0;
    int16_t DropMarkChar = 0;
    int16_t DropMarkLine = 0;

    // Input state (caret, keys and mouse) and the seams the input works through.
    TCaretRecord SavedCaretState; // the state when the last selection was finished
    bool ShiftDown = false;
    bool IgnoreMouseDown = false;
    bool DraggingSelection = false;
    int CurrentCursor = 0;
    // The widget that shows the editor gives it its seams once, when it is made;
    // only an editor with them is shown, takes keys and mouse, and draws marks.
    void AttachInput(EditorScreen& screen, EditorCommands& commands, EditorClipboard& clipboard) {
        screen_ = &screen;
        commands_ = &commands;
        clipboard_ = &clipboard;
    }
    bool HasInput() const { return screen_ != nullptr; }
    EditorScreen& Screen() { return *screen_; }
    EditorCommands& Commands() { return *commands_; }
    EditorClipboard& Clipboard() { return *clipboard_; }

    std::unique_ptr<TTableContext[]> TableStack;
    std::unique_ptr<TCellRecord[]> CellStack;
    std::unique_ptr<int32_t[]> ValueStack;
    std::unique_ptr<TCellBox[]> BoxList;
    int TableStackCount = 0;
    int ValueStackCount = 0;
    int BoxCount = 0;
    int CellStackCount = 0;
    int32_t CurrentRowGroup = 0;
    bool AfterTableBreak = false;
    bool PageLoaded = false;
    bool InFullLayout = false;

    std::unique_ptr<int16_t[]> XPosA;
    std::unique_ptr<int16_t[]> XPosB;
    std::unique_ptr<int16_t[]> SpareXPos;
    std::unique_ptr<TLineTable> SpareLines;
    std::unique_ptr<char[]> TextA;
    std::unique_ptr<char[]> TextB;
    std::unique_ptr<char[]> StoreBuffer;
    std::unique_ptr<char[]> ScratchBuffer;
    std::unique_ptr<TLineTable> LineTable;

    TFrameSpec Spec;
    TEditorSetup Setup;

    char* Text = nullptr;    // TextA or TextB
    int16_t* XPos = nullptr; // XPosA or XPosB
    TLineTable* Lines = nullptr;
    TCaretRecord CaretState;
    bool Selecting = false;
    bool HasSelection = false;
    PString<10> ElementName;
    TPageRecord* PageRecord = nullptr;
    // Where the page's image buttons draw their picture: 2 while one is pressed.
    int16_t ImageButtonOffset = 0;
    // The text positions of the object tag and of the enclosing link's tag under the
    // last click (-1: none), which the pop-up menus' commands act on.
    int16_t PopupObjectChar = -1;
    int16_t PopupLinkChar = -1;

private:
    EditorScreen* screen_ = nullptr;
    EditorCommands* commands_ = nullptr;
    EditorClipboard* clipboard_ = nullptr;
};

} // namespace tavo
