// How an editor sits in its parent (TFrameSpec, stored in documents) and how it is set up
// (TEditorSetup).
#pragma once

#include "document/PString.h"

#include <array>
#include <cstdint>

namespace tavo {

// Split kinds of a frame in its parent.
enum SplitKind : uint8_t {
    SplitMiddleRow = 0,
    SplitMiddleColumn = 1,
    SplitFirstRow = 2,
    SplitLastRow = 3,
    SplitFirstColumn = 4,
    SplitLastColumn = 5,
    SplitRoot = 6,
};

// One frame, 56 bytes little-endian inside a document's frame-set block.
struct TFrameSpec {
    static constexpr size_t Size = 56;

    int32_t Id = 0;
    int32_t ParentId = -1;
    PString<19> Name;
    uint8_t Split = SplitMiddleColumn;
    uint8_t MarginHeight = 2;
    uint8_t MarginWidth = 2;
    uint8_t Scrolling = 1; // non-zero: vertical scroll bar shown
    uint8_t HasSubFrames = 0;
    uint8_t Unused33 = 0;
    int32_t Page = 0; // index of a kind-0 object
    int32_t SizePercent = 100;
    int32_t PositionPercent = 0;
    std::array<uint8_t, 10> Unused46{};

    void Read(const uint8_t* p);
    void Write(uint8_t* p) const;
};

// The frame of an editor that shows one page in the whole of its parent.
inline TFrameSpec SinglePageFrame(int32_t page) {
    TFrameSpec spec;
    spec.Id = -1;
    spec.Split = SplitMiddleColumn;
    spec.MarginHeight = 2;
    spec.MarginWidth = 2;
    spec.Scrolling = 1;
    spec.Page = page;
    spec.SizePercent = 100;
    spec.PositionPercent = 0;
    return spec;
}

// Arms a one-shot page jump; the tag is a page index or -2 for the URL buffer.
class PageJumpTimer {
public:
    virtual ~PageJumpTimer() = default;
    virtual void Arm(int32_t tag) = 0;
    // Whether a jump is armed and has not happened yet.
    virtual bool Pending() const = 0;
};

// Program modes an editor can be in; 3 is the preview panel's read-only editor.
enum EditorMode : uint8_t {
    ModeReaderProgram = 0,
    ModeReaderView = 1,
    ModeEditor = 2,
    ModePreview = 3,
    ModeWebBrowsing = 4,
};

struct TEditorSetup {
    PageJumpTimer* NavigationTimer = nullptr;
    bool MainEditor = false;
    uint8_t Mode = 0;
    uint8_t Editing = 0; // 1 writing, 0 following links; kept only in editor mode
};

} // namespace tavo
