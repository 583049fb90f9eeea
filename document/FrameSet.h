// The frames of a frame set: the tree of TFrame records, their stored form (56-byte frame
// records in pre-order inside the document's kind-9 block) and the frame-set HTML written
// beside them.
#pragma once

#include "document/Bytes.h"
#include "document/EditorEngineTypes.h"
#include "document/KvxFile.h"
#include "document/ObjectHandles.h"

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavo {

struct TMultitextRecord;

// The id the next frame takes; reset when a tree is made or read, raised past every id read.
extern int32_t NextFrameId;

// One frame: its stored record and its place in the tree. Frames are owned by their
// TFrameSet; Parent and Children only point into it.
struct TFrame {
    TFrame(); // page 0, margins 2 and 2, scrolling 1, name "frame!", id NextFrameId++
    TFrameSpec Spec;
    TFrame* Parent = nullptr;
    std::vector<TFrame*> Children; // in the order they were added
};

// A frame set's tree, held by its multitext record. Frames left out of the tree when it was
// read (no earlier parent) stay owned here but are never written.
class TFrameSet : public FrameTree {
public:
    TFrame* Root = nullptr;

    // A new frame owned by the set; the last child of `parent` when one is given.
    TFrame& NewFrame(TFrame* parent = nullptr);
    // Frees the frames below `frame`, which keeps no children.
    void FreeSubFrames(TFrame& frame);
    size_t FrameCount() const { return frames_.size(); }

private:
    std::vector<std::unique_ptr<TFrame>> frames_;
};

// The root of the tree a frame-set record holds; nullptr when it holds none.
TFrame* FrameSetRoot(const TMultitextRecord& rec);
// How many frames deep the tree under `frame` goes (1 for a frame alone).
size_t FrameTreeDepth(const TFrame& frame);
// Trees nested deeper than this are not shown in frames, nor loaded from a template.
constexpr size_t MaxFrameDepth = 64;

// The stored frame records cannot be a tree.
class DamagedFrameTree : public std::runtime_error {
public:
    DamagedFrameTree() : std::runtime_error("damaged frame tree") {}
};

// Appends the frame's record and those of its subtree in pre-order (a frame, then the
// subtrees of its children in order) and adds their bytes to the record's FrameSpecBytes.
void WriteFrameSpecs(Bytes& data, TMultitextRecord& rec, const TFrame& frame);
// Reads one stored record into the frame's Spec: at most 56 bytes are taken, the rest of a
// larger record is skipped, and a shorter one leaves the fields past it as they were.
void ReadFrameSpec(std::span<const uint8_t> record, TFrame& frame);

// Sets FrameSpecBytes to 0 and FrameSpecSize to 56 and appends the records of the record's tree.
void WriteFrameTree(Bytes& data, TMultitextRecord& rec);
// Rebuilds a tree from the record's FrameSpecBytes bytes of records of FrameSpecSize bytes at
// the start of `block`. The first frame is the root; every later one becomes the last child of
// the first frame with its parent id, when that frame comes before it; otherwise "?" is shown
// and the frame is left out. NextFrameId ends past every id read. Without keepPages every
// frame's page is 0. Throws DamagedFrameTree when the sizes do not describe the block.
std::shared_ptr<TFrameSet> ReadFrameTree(const TMultitextRecord& rec,
                                         std::span<const uint8_t> block, bool keepPages);

// The frame-set HTML of a tree, one line each, every line at most 79 characters.
void FramesetToHtml(std::vector<std::string>& lines, const TFrame& frame);
// Appends the same lines, each ended by a line feed, and adds their bytes to the record's
// FramesetHtmlLength.
void WriteFramesetHtml(Bytes& data, TMultitextRecord& rec, const TFrame& frame);
// Sets FramesetHtmlLength to 0 and appends the HTML of the record's tree.
void SaveFrameSetHtml(Bytes& data, TMultitextRecord& rec);

// The document file's frame-tree codec over the functions above.
class FrameSetCodec : public FrameTreeCodec {
public:
    std::shared_ptr<FrameTree> ReadFrameTree(TMultitextRecord& rec, std::span<const uint8_t> tree,
                                             std::span<const uint8_t> html) override;
    void WriteFrameTree(TMultitextRecord& rec, Bytes& data) override;
    void SaveFrameSetHtml(TMultitextRecord& rec, Bytes& data) override;
};

} // namespace tavo
