#include "document/FrameSet.h"

#include "document/Messages.h"
#include "document/ObjectRef.h"
#include "document/Records.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace tavo {

int32_t NextFrameId = 0;

TFrame::TFrame() {
    Spec.Id = NextFrameId;
    NextFrameId = static_cast<int32_t>(static_cast<uint32_t>(NextFrameId) + 1);
    Spec.ParentId = 0;
    Spec.Name.assign("frame!");
    Spec.Split = 0;
    Spec.MarginHeight = 2;
    Spec.MarginWidth = 2;
    Spec.Scrolling = 1;
    Spec.HasSubFrames = 0;
    Spec.Page = 0;
    Spec.SizePercent = 0;
    Spec.PositionPercent = 0;
}

TFrame& TFrameSet::NewFrame(TFrame* parent) {
    TFrame& frame = *frames_.emplace_back(std::make_unique<TFrame>());
    if (parent) {
        frame.Parent = parent;
        parent->Children.push_back(&frame);
    }
    return frame;
}

void TFrameSet::FreeSubFrames(TFrame& frame) {
    std::unordered_set<const TFrame*> below;
    std::vector<const TFrame*> pending(frame.Children.begin(), frame.Children.end());
    while (!pending.empty()) {
        const TFrame* f = pending.back();
        pending.pop_back();
        below.insert(f);
        pending.insert(pending.end(), f->Children.begin(), f->Children.end());
    }
    frame.Children.clear();
    std::erase_if(frames_, [&](const std::unique_ptr<TFrame>& f) { return below.count(f.get()); });
}

namespace {

// Visits a subtree in pre-order without recursing: a crafted file may nest deeply.
template <typename Visit> void PreOrder(const TFrame& top, Visit visit) {
    std::vector<const TFrame*> pending{&top};
    while (!pending.empty()) {
        const TFrame* frame = pending.back();
        pending.pop_back();
        visit(*frame);
        for (auto it = frame->Children.rbegin(); it != frame->Children.rend(); ++it)
            pending.push_back(*it);
    }
}

constexpr size_t MaxHtmlLine = 79;

std::string Cut(std::string line) {
    if (line.size() > MaxHtmlLine) line.resize(MaxHtmlLine);
    return line;
}

std::string FramesetLine(const TFrame& frame) {
    std::string line = "<FRAMESET ";
    const uint8_t kind = frame.Spec.Split;
    if (kind <= SplitLastColumn)
        line += (kind == SplitMiddleRow || kind == SplitFirstRow || kind == SplitLastRow)
                    ? "COLS=\""
                    : "ROWS=\"";
    for (size_t i = 0; i < frame.Children.size(); ++i) {
        if (i > 0) line += ",";
        line += std::to_string(frame.Children[i]->Spec.SizePercent) + "%";
    }
    return Cut(line + "\">");
}

std::string FrameLine(const TFrame& frame) {
    const TFrameSpec& s = frame.Spec;
    std::array<char, 8> ref{};
    EncodeObjectRef(ref.data(), MakeObjectRef(testoHtml, static_cast<uint32_t>(s.Page)));
    std::string line = "<FRAME NAME=\"" + s.Name.str() + "\" SRC=\"$" +
                       std::string(ref.data(), ref.size()) + "\" SCROLLING=\"" +
                       (s.Scrolling != 0 ? "yes\" " : "no\" ");
    if (s.MarginHeight != 0 && s.MarginWidth != 0) {
        if (s.MarginHeight != 2) line += "MARGINHEIGHT=\"" + std::to_string(s.MarginHeight) + "\" ";
        if (s.MarginWidth != 2) line += "MARGINWIDTH=\"" + std::to_string(s.MarginWidth) + "\" ";
    } else {
        line += "FRAMEBORDER=\"no\" ";
    }
    return Cut(line + "NORESIZE>");
}

} // namespace

TFrame* FrameSetRoot(const TMultitextRecord& rec) {
    auto* set = dynamic_cast<TFrameSet*>(rec.RootFrame.get());
    return set ? set->Root : nullptr;
}

size_t FrameTreeDepth(const TFrame& frame) {
    size_t deepest = 0;
    std::vector<std::pair<const TFrame*, size_t>> pending{{&frame, 1}};
    while (!pending.empty()) {
        const auto [f, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (const TFrame* child : f->Children) pending.emplace_back(child, depth + 1);
    }
    return deepest;
}

void WriteFrameSpecs(Bytes& data, TMultitextRecord& rec, const TFrame& frame) {
    PreOrder(frame, [&](const TFrame& f) {
        std::array<uint8_t, TFrameSpec::Size> bytes{};
        f.Spec.Write(bytes.data());
        AppendRaw(data, bytes.data(), bytes.size());
        rec.FrameSpecBytes += static_cast<int32_t>(bytes.size());
    });
}

void ReadFrameSpec(std::span<const uint8_t> record, TFrame& frame) {
    std::array<uint8_t, TFrameSpec::Size> bytes{};
    frame.Spec.Write(bytes.data());
    std::copy_n(record.begin(), std::min(record.size(), bytes.size()), bytes.begin());
    frame.Spec.Read(bytes.data());
}

void WriteFrameTree(Bytes& data, TMultitextRecord& rec) {
    rec.FrameSpecBytes = 0;
    // The records are written whole, whatever size they were read with.
    rec.FrameSpecSize = TMultitextRecord::StoredFrameSpecSize;
    if (const TFrame* root = FrameSetRoot(rec)) WriteFrameSpecs(data, rec, *root);
}

std::shared_ptr<TFrameSet> ReadFrameTree(const TMultitextRecord& rec,
                                         std::span<const uint8_t> block, bool keepPages) {
    const int64_t total = rec.FrameSpecBytes;
    const int64_t size = rec.FrameSpecSize;
    // A size of 0 or below would never reach the end; a count that the block does not hold,
    // or that leaves part of a record, is not a stored tree.
    if (size <= 0 || total < 0 || total > static_cast<int64_t>(block.size()) || total % size != 0)
        throw DamagedFrameTree();

    auto set = std::make_shared<TFrameSet>();
    NextFrameId = 0;
    std::vector<TFrame*> read;
    for (int64_t at = 0; at < total; at += size) {
        TFrame& frame = set->NewFrame();
        ReadFrameSpec(block.subspan(static_cast<size_t>(at), static_cast<size_t>(size)), frame);
        if (frame.Spec.Id >= NextFrameId && frame.Spec.Id < INT32_MAX)
            NextFrameId = frame.Spec.Id + 1;
        if (!keepPages) frame.Spec.Page = 0;
        read.push_back(&frame);
    }
    if (read.empty()) return set;
    set->Root = read.front();
    // The first frame with each id: the one a child's parent id names.
    std::unordered_map<int32_t, size_t> firstWithId;
    for (size_t i = 0; i < read.size(); ++i) firstWithId.try_emplace(read[i]->Spec.Id, i);
    bool leftOut = false;
    for (size_t i = 1; i < read.size(); ++i) {
        TFrame& frame = *read[i];
        auto parent = firstWithId.find(frame.Spec.ParentId);
        // Only an earlier frame can be a parent: a later one could close a cycle.
        if (parent == firstWithId.end() || parent->second >= i) {
            leftOut = true;
            continue;
        }
        frame.Parent = read[parent->second];
        frame.Parent->Children.push_back(&frame);
    }
    // Said once for the tree: a damaged file may leave thousands of frames out.
    if (leftOut) ShowInfo("?");
    return set;
}

void FramesetToHtml(std::vector<std::string>& lines, const TFrame& frame) {
    // Each open frame set with the next of its children to write.
    std::vector<std::pair<const TFrame*, size_t>> open;
    auto enter = [&](const TFrame& f) {
        if (f.Children.empty()) {
            lines.push_back(FrameLine(f));
            return;
        }
        lines.push_back(FramesetLine(f));
        open.emplace_back(&f, 0);
    };
    enter(frame);
    while (!open.empty()) {
        auto& [f, next] = open.back();
        if (next == f->Children.size()) {
            lines.push_back("</FRAMESET>");
            open.pop_back();
            continue;
        }
        enter(*f->Children[next++]);
    }
}

void WriteFramesetHtml(Bytes& data, TMultitextRecord& rec, const TFrame& frame) {
    std::vector<std::string> lines;
    FramesetToHtml(lines, frame);
    for (const std::string& line : lines) {
        AppendRaw(data, line.data(), line.size());
        AppendU8(data, '\n');
        rec.FramesetHtmlLength += static_cast<int32_t>(line.size() + 1);
    }
}

void SaveFrameSetHtml(Bytes& data, TMultitextRecord& rec) {
    rec.FramesetHtmlLength = 0;
    if (const TFrame* root = FrameSetRoot(rec)) WriteFramesetHtml(data, rec, *root);
}

std::shared_ptr<FrameTree> FrameSetCodec::ReadFrameTree(TMultitextRecord& rec,
                                                        std::span<const uint8_t> tree,
                                                        std::span<const uint8_t> /*html*/) {
    // The HTML is written again from the tree.
    return tavo::ReadFrameTree(rec, tree, true);
}

void FrameSetCodec::WriteFrameTree(TMultitextRecord& rec, Bytes& data) {
    tavo::WriteFrameTree(data, rec);
}

void FrameSetCodec::SaveFrameSetHtml(TMultitextRecord& rec, Bytes& data) {
    tavo::SaveFrameSetHtml(data, rec);
}

} // namespace tavo
