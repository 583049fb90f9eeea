/*
 * Keeps a tree of frames whose places are whole percentages of their parent, and turns it into
 * template bytes and back. Dividing a frame gives its children shares that join end to end,
 * resizing moves a difference between siblings so that they still do, and PlaceFrame converts the
 * percentages to pixels. SelectedFrame is a global pointer into such a tree, so code that drops
 * frames first clears it where it would dangle. A template that fails to load still leaves the
 * record with a default root.
 */
#include "document/FrameDesign.h"

#include "document/Messages.h"
#include "document/Records.h"

#include <array>
#include <fstream>
#include <iterator>
#include <vector>

namespace tavo {

TFrame* SelectedFrame = nullptr;

const char* const SelectFrameFirstMessage = "Seleziona prima un frame!";
const char* const TryElsewhereMessage = "Provare a modificare altrove!";
const char* const TemplateSaveError = "Errore salvando il file!";
const char* const TemplateLoadError = "Errore caricando il file!";

namespace {

bool IsRow(uint8_t kind) {
    return kind == SplitMiddleRow || kind == SplitFirstRow || kind == SplitLastRow;
}
bool IsColumn(uint8_t kind) {
    return kind == SplitMiddleColumn || kind == SplitFirstColumn || kind == SplitLastColumn;
}

// Multiplies in 64 bits before dividing, so a large extent cannot overflow; the result is cut to
// whole pixels, 33 % of 200 giving 66.
int32_t Percent(int32_t percent, int extent) {
    return static_cast<int32_t>(static_cast<int64_t>(percent) * extent / 100);
}

} // namespace

std::optional<Rect> PlaceFrame(const TFrameSpec& spec, int width, int height) {
    if (IsRow(spec.Split)) {
        Rect r = Rect::FromSize(0, Percent(spec.PositionPercent, height), width,
                                Percent(spec.SizePercent, height));
        // The inset needs more than 10 pixels, or the two 5-pixel margins would leave no width.
        if (r.width() > 10) r.left = 5, r.right -= 5;
        return r;
    }
    if (IsColumn(spec.Split)) {
        Rect r = Rect::FromSize(Percent(spec.PositionPercent, width), 0,
                                Percent(spec.SizePercent, width), height);
        if (r.height() > 10) r.top = 5, r.bottom -= 5;
        return r;
    }
    return std::nullopt;
}

const char* DivideFrame(TFrameSet& set, TFrame* frame, bool rows, int count, int32_t chosen) {
    if (!frame) return SelectFrameFirstMessage;
    TFrameSpec& spec = frame->Spec;
    const bool root = spec.Split == SplitRoot;
    if (rows && !root && !IsColumn(spec.Split))
        return "Non si possono inserire righe in un frame \"riga\"";
    if (!rows && !root && !IsRow(spec.Split))
        return "Non si possono inserire colonne in un frame \"colonna\"";
    // A root divided into rows takes a column kind, so the two checks above treat it like any
    // other frame: rows are accepted in it, columns refused.
    if (root) spec.Split = rows ? SplitMiddleColumn : SplitMiddleRow;
    if (!frame->Children.empty())
        return "Il frame selezionato ha gi\xE0 dei sotto-frames\rSe si desidera modificarli "
               "occorre \rcancellare!";
    spec.HasSubFrames = 1;
    for (int i = 1; i <= count; ++i) {
        TFrame& f = set.NewFrame(frame);
        // The first kind is tested before the last, so with a count of 1 the only child is a first
        // row or column.
        if (i == 1) f.Spec.Split = rows ? SplitFirstRow : SplitFirstColumn;
        else if (i == count) f.Spec.Split = rows ? SplitLastRow : SplitLastColumn;
        else f.Spec.Split = rows ? SplitMiddleRow : SplitMiddleColumn;
        f.Spec.PositionPercent = (i - 1) * 100 / count;
        // The size is the gap to the next child's start, not 100 / count, so rounding leaves no
        // hole: a count of 3 gives starts 0, 33, 66 and sizes 33, 33, 34.
        f.Spec.SizePercent = i * 100 / count - f.Spec.PositionPercent;
        f.Spec.ParentId = spec.Id;
        f.Spec.Name.assign((rows ? "R-" : "C-") + std::to_string(f.Spec.Id) + "(" +
                           std::to_string(chosen) + ")");
    }
    return nullptr;
}

ResizeOutcome ResizeFrame(TFrame* frame, int percent) {
    if (percent > 100) percent = 100;
    if (!frame || !frame->Parent) return ResizeOutcome::Unchanged;
    TFrameSpec& spec = frame->Spec;
    if (percent == spec.SizePercent) return ResizeOutcome::Unchanged;
    std::vector<TFrame*>& siblings = frame->Parent->Children;
    if (siblings.size() < 2) return ResizeOutcome::Alone;
    // The signed change: positive when the frame grows and its balancing sibling shrinks. Both
    // refusals below come before anything is modified.
    const int32_t m = percent - spec.SizePercent;
    TFrame& first = *siblings.front();
    TFrame& last = *siblings.back();
    if (frame == &last) {
        if (first.Spec.SizePercent - m <= 0) return ResizeOutcome::Refused;
        // Starts at 1 because the first child stays at 0. With sizes 33, 33, 34, setting the last
        // to 44 makes m 10: the first shrinks to 23, the others start at 23 and 56, and 56 + 44 is
        // still 100.
        for (size_t i = 1; i < siblings.size(); ++i) siblings[i]->Spec.PositionPercent -= m;
        first.Spec.SizePercent -= m;
    } else {
        // The last child ends at 100, so its start reaching 100 means no size would be left for
        // it.
        if (last.Spec.PositionPercent + m >= 100) return ResizeOutcome::Refused;
        bool after = false;
        for (TFrame* f : siblings) {
            if (after) f->Spec.PositionPercent += m;
            // Set only after the test above, so the resized frame keeps its own start and just
            // those behind it move.
            after = after || f == frame;
        }
        last.Spec.SizePercent -= m;
    }
    spec.SizePercent += m;
    return ResizeOutcome::Resized;
}

void DeleteSubFrames(TFrameSet& set, TFrame& frame) {
    // Climbs from the selection towards the root to see whether it lies below this frame. This
    // must precede the freeing, which would leave both the pointer and its parent chain invalid. A
    // selection on the frame itself or elsewhere is kept.
    if (SelectedFrame && SelectedFrame != &frame) {
        for (const TFrame* f = SelectedFrame->Parent; f; f = f->Parent)
            if (f == &frame) SelectedFrame = nullptr;
    }
    set.FreeSubFrames(frame);
    frame.Spec.HasSubFrames = 0;
}

void CreateDefaultRoot(TMultitextRecord& rec, int32_t basePage) {
    SelectedFrame = nullptr;
    NextFrameId = 0;
    auto set = std::make_shared<TFrameSet>();
    TFrame& root = set->NewFrame();
    set->Root = &root;
    root.Spec.SizePercent = 100;
    root.Spec.PositionPercent = 0;
    root.Spec.Split = SplitRoot;
    root.Spec.Name.assign("Root");
    root.Spec.ParentId = -1;
    root.Spec.HasSubFrames = 0;
    root.Spec.Page = basePage;
    rec.RootFrame = std::move(set);
}

Bytes TemplateBytes(TMultitextRecord& rec) {
    // Its reader takes the record size from the header: the size the records are written in.
    rec.FrameSpecSize = TMultitextRecord::StoredFrameSpecSize;
    Bytes data(TMultitextRecord::Size);
    rec.Write(data.data());
    WriteFrameTree(data, rec);
    return data;
}

bool SaveTemplate(const std::string& path, TMultitextRecord& rec) {
    const Bytes data = TemplateBytes(rec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    out.close();
    // Checked once, after close: a failed open or write stays recorded in the stream, and close
    // adds any error from flushing the last buffered bytes.
    if (!out) {
        ShowError(TemplateSaveError);
        return false;
    }
    return true;
}

bool ReadTemplate(std::span<const uint8_t> file, TMultitextRecord& rec, bool keepPages,
                  int32_t basePage) {
    SelectedFrame = nullptr;
    rec.RootFrame.reset();
    try {
        if (file.size() < TMultitextRecord::Size) throw DamagedFrameTree();
        // Read into a separate record, so only the frame record size is taken over from the file
        // and the caller's other fields are not overwritten by the header.
        TMultitextRecord header;
        header.Read(file.data());
        const std::span<const uint8_t> block = file.subspan(TMultitextRecord::Size);
        rec.FrameSpecBytes = static_cast<int32_t>(std::min<size_t>(block.size(), INT32_MAX));
        rec.FrameSpecSize = header.FrameSpecSize;
        std::shared_ptr<TFrameSet> set = ReadFrameTree(rec, block, keepPages);
        if (!set->Root || FrameTreeDepth(*set->Root) > MaxFrameDepth) throw DamagedFrameTree();
        // The tree is handed to the record only after the root and depth checks, so a rejected one
        // never becomes the record's tree.
        rec.RootFrame = std::move(set);
        return true;
    } catch (const DamagedFrameTree&) {
        CreateDefaultRoot(rec, basePage);
        ShowError(TemplateLoadError);
        return false;
    }
}

bool LoadTemplate(const std::string& path, TMultitextRecord& rec, bool keepPages,
                  int32_t basePage) {
    std::ifstream in(path, std::ios::binary);
    Bytes file;
    // Stream buffer iterators copy raw bytes; formatted extraction would skip those that look like
    // white space.
    if (in) file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that cannot be read is refused as one too short to be a template.
    if (!in && !in.eof()) file.clear();
    return ReadTemplate(file, rec, keepPages, basePage);
}

} // namespace tavo
