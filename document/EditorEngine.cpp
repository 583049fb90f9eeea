// The editor control's model: buffers with their allocation, modes and placement.
#include "document/EditorEngine.h"

#include "document/EditorInput.h"

#include "document/CommonServices.h"
#include "document/LayoutObjectHost.h"
#include "document/Messages.h"
#include "document/NormalizeMarkup.h"
#include "document/ObjectStore.h"
#include "document/Records.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace tavo {

int32_t NextEditorId = 0;
uint8_t PaintEnabled = 0;

namespace {

bool (*allocationCheck)(size_t) = nullptr;
void (*programExit)(int) = EndProgram;

template <class T> bool Allocate(std::unique_ptr<T[]>& buffer, size_t count) {
    if (buffer) return true;
    if (allocationCheck && !allocationCheck(count * sizeof(T))) throw std::bad_alloc();
    buffer.reset(new T[count]());
    return true;
}

template <class T> bool AllocateOne(std::unique_ptr<T>& buffer) {
    if (buffer) return true;
    if (allocationCheck && !allocationCheck(sizeof(T))) throw std::bad_alloc();
    buffer.reset(new T());
    return true;
}

bool OutOfMemory() {
    ShowInfo(OutOfMemoryMessage);
    programExit(2);
    return false;
}

} // namespace

void SetBufferAllocationCheck(bool (*check)(size_t)) { allocationCheck = check; }
void SetProgramExit(void (*exitProgram)(int)) {
    programExit = exitProgram ? exitProgram : EndProgram;
}

ScrollBoxPlacement PlaceScrollBox(const TFrameSpec& spec, int width, int height) {
    const int mw = spec.MarginWidth;
    const int mh = spec.MarginHeight;
    if (mw != 0 && mh != 0)
        return {Rect::FromSize(mw, mh, width - 2 * mw - 1, height - 2 * mh - 1), true};
    return {Rect::FromSize(0, 0, width, height), false};
}

bool PlaceChildFrame(const TFrameSpec& spec, int width, int height, Rect& bounds) {
    const int64_t W = width;
    const int64_t H = height;
    switch (spec.Split) {
    case SplitMiddleRow:
    case SplitFirstRow:
    case SplitLastRow:
        bounds = Rect::FromSize(0, static_cast<int32_t>(H * spec.PositionPercent / 100), width,
                                static_cast<int32_t>(H * spec.SizePercent / 100));
        return true;
    case SplitMiddleColumn:
    case SplitFirstColumn:
    case SplitLastColumn:
    case SplitRoot:
        bounds = Rect::FromSize(static_cast<int32_t>(W * spec.PositionPercent / 100), 0,
                                static_cast<int32_t>(W * spec.SizePercent / 100), height);
        return true;
    default: return false;
    }
}

void SplitObjectRef(uint32_t ref, uint8_t& kind, uint32_t& index) {
    kind = static_cast<uint8_t>(ref >> 24);
    index = ref & 0xFFFFFF;
}

EditorEngine::EditorEngine() : Host(&DefaultObjectHost()) {
    Spec.Page = 0;
    Spec.MarginHeight = 2;
    Spec.MarginWidth = 2;
    Spec.Scrolling = 1;
    Spec.Name.assign("edit!");
    Spec.Id = NextEditorId++;
}

EditorEngine::~EditorEngine() {
    // The form elements the last layout met lose their controls with this editor.
    for (uint32_t ref : OwnedObjectRefs) {
        ObjectRecord* record =
            ObjectStore.Find(static_cast<uint8_t>(ref >> 24), static_cast<int32_t>(ref & 0xFFFFFF));
        if (auto* element = dynamic_cast<TFormElementHead*>(record)) element->Control.reset();
    }
}

bool EditorEngine::AllocateBuffers() {
    try {
        Allocate(TextA, TextBufferSize);
        Allocate(TextB, TextBufferSize);
        Allocate(XPosA, XPosArraySize);
        Allocate(XPosB, XPosArraySize);
        AllocateOne(LineTable);
        Allocate(TableStack, TableStackSize);
        Allocate(ValueStack, ValueStackSize);
        Allocate(BoxList, BoxListSize);
        Allocate(CellStack, CellStackSize);
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
    Lines = LineTable.get();
    if (!Text) {
        Text = TextB.get();
        XPos = XPosB.get();
    }
    return true;
}

bool EditorEngine::AllocateTypingBuffers() {
    try {
        Allocate(StoreBuffer, TextBufferSize);
        Allocate(ScratchBuffer, TextBufferSize);
        Allocate(SpareXPos, XPosArraySize);
        AllocateOne(SpareLines);
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
    return true;
}

bool EditorEngine::AllocateStoreBuffer() {
    try {
        Allocate(StoreBuffer, TextBufferSize);
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
    return true;
}

void EditorEngine::SetMode(uint8_t mode, uint8_t editing) {
    Setup.Mode = mode;
    if (mode != ModeEditor) editing = 0;
    if (editing == 0 && HasInput()) tavo::HideCaretMarks(*this);
    Setup.Editing = editing;
}

uint32_t EditorEngine::PageTextColor() const {
    return (PageRecord ? static_cast<uint32_t>(PageRecord->TextColor) : DefaultTextColor) &
           Rules.ColorMask;
}

uint32_t EditorEngine::PageLinkColor() const {
    return (PageRecord ? static_cast<uint32_t>(PageRecord->LinkColor) : DefaultLinkColor) &
           Rules.ColorMask;
}

void TFrameSpec::Read(const uint8_t* p) {
    Id = GetI32(p, 0);
    ParentId = GetI32(p, 4);
    Name.read(p + 8);
    Split = p[28];
    MarginHeight = p[29];
    MarginWidth = p[30];
    Scrolling = p[31];
    HasSubFrames = p[32];
    Unused33 = p[33];
    Page = GetI32(p, 34);
    SizePercent = GetI32(p, 38);
    PositionPercent = GetI32(p, 42);
    std::copy_n(p + 46, Unused46.size(), Unused46.begin());
}

void TFrameSpec::Write(uint8_t* p) const {
    PutI32(p, 0, Id);
    PutI32(p, 4, ParentId);
    Name.write(p + 8);
    p[28] = Split;
    p[29] = MarginHeight;
    p[30] = MarginWidth;
    p[31] = Scrolling;
    p[32] = HasSubFrames;
    p[33] = Unused33;
    PutI32(p, 34, Page);
    PutI32(p, 38, SizePercent);
    PutI32(p, 42, PositionPercent);
    std::copy(Unused46.begin(), Unused46.end(), p + 46);
}

void ResetPageBuffers(EditorEngine& e, int32_t index) {
    e.XPos = e.XPosB.get();
    e.Text = e.TextB.get();
    e.XPosA[0] = e.XPosB[0] = 0;
    e.TextA[0] = e.TextB[0] = 0;
    e.Lines->Clear();
    std::fill_n(e.XPos, XPosArraySize, int16_t(0));
    e.Spec.Page = index;
    e.PageRecord = ObjectStore.Has(testoHtml, index) ? &ObjectStore.Page(index) : nullptr;
}

void NormalizePageText(EditorEngine& e) {
    e.Text[0] = 0;
    e.Text[1] = 0;
    if (e.PageRecord) {
        // The normalising copy may rewrite its source; the record keeps its own text.
        std::vector<char> source(TextBufferSize, 0);
        const std::string& stored = e.PageRecord->Text;
        const size_t n = std::min(std::strlen(stored.c_str()), size_t(TextBufferSize - 1));
        std::memcpy(source.data(), stored.data(), n);
        e.Lines->TextLength =
            static_cast<int16_t>(NormalizeMarkup(source.data(), e.Text, true, false));
    } else {
        e.Lines->TextLength = 1;
    }
    e.PageLoaded = true;
}

} // namespace tavo
