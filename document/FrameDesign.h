// The frame-set designer's rules without its widgets: where a frame stands in the design
// area, dividing a frame into rows or columns, resizing one with its siblings balancing it,
// deleting frames, the default root and the frame-set templates (*.frm).
#pragma once

#include "document/FrameSet.h"
#include "document/Geometry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tavo {

// The frame selected in the designer; nullptr when none.
extern TFrame* SelectedFrame;

// "Seleziona prima un frame!"
extern const char* const SelectFrameFirstMessage;
// "Provare a modificare altrove!"
extern const char* const TryElsewhereMessage;
// "Errore salvando il file!" and "Errore caricando il file!"
extern const char* const TemplateSaveError;
extern const char* const TemplateLoadError;

// Where a frame stands in a parent of `width` x `height` pixels in the design area: rows
// take the full width and columns the full height, 5 pixels in from each side when that
// side is above 10. Nothing for an undivided root (kind 6 and above): it is not moved.
std::optional<Rect> PlaceFrame(const TFrameSpec& spec, int width, int height);

// Divides `frame` into `count` rows (or columns) of the set: each a new frame, its share
// (i - 1) * 100 / count to i * 100 / count, named "R-" or "C-", its id and "(chosen)". A
// root not yet divided becomes a column (rows) or a row (columns). Returns the message
// that refuses it, nullptr when divided.
const char* DivideFrame(TFrameSet& set, TFrame* frame, bool rows, int count, int32_t chosen);

enum class ResizeOutcome {
    Unchanged, // nothing selected, the root, or the size it has
    Resized,   // the frame and its siblings were changed; place the parent's children again
    Alone,     // no sibling to balance it: the size shows 100
    Refused,   // a sibling would be left with nothing: "Provare a modificare altrove!"
};
// Gives the selected frame `percent` % of its parent (more than 100 counts as 100). The
// last child takes the difference from the first one and moves the others; any other
// takes it from the last one and moves those after it.
ResizeOutcome ResizeFrame(TFrame* frame, int percent);

// Frees the frame's sub-frames; it is no longer divided.
void DeleteSubFrames(TFrameSet& set, TFrame& frame);

// A new tree of one root for the record: kind 6, "Root", 100 %, page `basePage`. Resets
// NextFrameId and the selection.
void CreateDefaultRoot(TMultitextRecord& rec, int32_t basePage);

// A template's bytes: the record's 112 bytes, then its tree's frame records.
Bytes TemplateBytes(TMultitextRecord& rec);
// Writes the record's 112 bytes and its tree's frame records to `path`. False (the save
// message shown) when the file cannot be written.
bool SaveTemplate(const std::string& path, TMultitextRecord& rec);
// Replaces the record's tree by the one of the template at `path`, every page 0 unless
// `keepPages`. A file that cannot be read, holds no tree or one nested too deep gives a
// default root for `basePage` and the load message; false then.
bool LoadTemplate(const std::string& path, TMultitextRecord& rec, bool keepPages, int32_t basePage);
// The same for a template's bytes.
bool ReadTemplate(std::span<const uint8_t> file, TMultitextRecord& rec, bool keepPages,
                  int32_t basePage);

} // namespace tavo
