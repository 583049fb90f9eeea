// The page layout: lays an editor's markup out into lines, x positions and table boxes.
#pragma once

#include "document/LayoutRecords.h"
#include "document/ObjectHost.h"
#include "document/TextMeasurer.h"

#include <cstdint>

namespace tavo {

class EditorEngine;

// The working state of the line being laid out. `rec` starts as the line's record
// and ends as the record the next line starts from.
struct LineWork {
    EditorEngine* editor = nullptr;
    TLineRecord rec;
    int ascent = 0;   // the line's largest ascent
    int height = 0;   // the line's largest height
    FontMetrics font; // the current font's
    const int* advances = nullptr;
    bool metricsStale = false;
    bool fixedFace = false; // the face the current font was chosen with
    // The token just measured.
    uint8_t kind = TokenText;
    int length = 0;
    int width = 0;
};

// Lays the current text out again into the A buffers and makes them current.
void Relayout(EditorEngine& editor);

// Full layout of `source` into `dest`; at most `maxLines` lines.
void LayoutPage(EditorEngine& editor, const char* source, char* dest, const int16_t* sourceX,
                int16_t* destX, int maxLines);

struct LineBuffers {
    TLineTable* lines = nullptr;
    int line = 0;
    const char* source = nullptr;
    char* dest = nullptr;
    const int16_t* sourceX = nullptr;
    int16_t* destX = nullptr;
};

struct LinePositions {
    int source = 0;
    int dest = 0;
    bool lineEnded = false;
};

// Lays out one line; true when the end of the text was reached. Also used outside
// a full layout by the typing routine.
bool LayoutLine(const LineBuffers& buffers, LinePositions& positions, EditorEngine& editor);

// Sets kind, length and width of the token at `token` and applies its effect to `work`.
void MeasureToken(LineWork& work, const char* token);

// Characters of the tag at `tag` ('<'): up to its first '>' or first character
// below 32, that character included; a tag cut off by the end of the text ends
// before the terminating zero.
int TagLength(const char* tag);

// The layout stacks: a push onto a full stack is ignored (false), a pop or peek
// of an empty one leaves `value` unchanged (false).
bool PushTableContext(EditorEngine& editor, const TTableContext& value);
bool PopTableContext(EditorEngine& editor, TTableContext& value);
bool PeekTableContext(const EditorEngine& editor, TTableContext& value);
bool PushLayoutValue(EditorEngine& editor, int32_t value);
bool PopLayoutValue(EditorEngine& editor, int32_t& value);
bool PeekLayoutValue(const EditorEngine& editor, int32_t& value);
bool PushCellBox(EditorEngine& editor, const TCellBox& value);
bool PushCellRecord(EditorEngine& editor, const TCellRecord& value);
bool PopCellRecord(EditorEngine& editor, TCellRecord& value);

// Places the hot spots of a map measured on the current line (kept in
// LayoutHotSpots, listed in LineHotSpots); called by the map measurer during a full layout.
void AddMapHotSpot(EditorEngine& editor, const HotSpot& spot);
void CloseMapHotSpots(EditorEngine& editor);

} // namespace tavo
