// Byte layouts of the object records.
#include "document/Records.h"

#include "document/Bytes.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace tavo {

namespace {

// Under the address checker every record goes back to the allocator, which watches it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool KeepFreedRecords = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// This test has an #if of its own because a compiler without __has_feature could not parse the
// call, even behind a defined() in the same condition.
constexpr bool KeepFreedRecords = false;
#else
constexpr bool KeepFreedRecords = true;
#endif
#else
constexpr bool KeepFreedRecords = true;
#endif

// The memory of freed records, a list for each size; a kept block holds the next one's
// address.
class FreedRecords {
public:
    // Gives back a kept block of exactly this size, or nullptr when the size has no list or its
    // list is empty; operator new then asks the global allocator.
    void* Take(size_t size) {
        std::lock_guard<std::mutex> lock(mutex_);
        List* list = Find(size);
        if (!list || !list->head) return nullptr;
        void* block = list->head;
        // The next block's address must be read before the block is handed out, since the new
        // record's constructor will write over those bytes.
        list->head = *static_cast<void**>(block);
        return block;
    }
    // False when the size has no list and there is no room for one more.
    bool Keep(void* block, size_t size) {
        std::lock_guard<std::mutex> lock(mutex_);
        List* list = Find(size);
        if (!list) {
            // At most 32 different sizes get a list. A block of a further size is refused here,
            // and operator delete passes it to the global allocator.
            if (used_ == lists_.size()) return false;
            list = &lists_[used_++];
            list->size = size;
        }
        *static_cast<void**>(block) = list->head;
        // The last block freed is the first reused: after A and then B are kept, head is B and B
        // holds A's address, so Take returns B and then A.
        list->head = block;
        return true;
    }

private:
    struct List {
        size_t size = 0;
        void* head = nullptr;
    };
    // Must be called with mutex_ held, as Take and Keep do. It cannot lock by itself, because
    // std::mutex may not be locked twice by one thread.
    List* Find(size_t size) {
        for (size_t i = 0; i < used_; ++i)
            if (lists_[i].size == size) return &lists_[i];
        return nullptr;
    }
    std::mutex mutex_;
    // Only the first used_ entries are in use. An entry is not removed or moved once its size is
    // set, so the pointer Find returns stays good; an emptied list keeps its place with a null
    // head.
    std::array<List, 32> lists_{};
    size_t used_ = 0;
};

// Never destroyed: records held by static objects go after it would have.
FreedRecords& Freed() {
    // The language makes this first initialisation safe between threads, so records may be
    // allocated from several threads, or by static objects of other files, before anything here
    // has run.
    static auto* freed = new FreedRecords;
    return *freed;
}

} // namespace

// Serves the classes derived from ObjectRecord too, with the size of the whole object as the
// list's key. A reused block still holds old bytes, so a record's fields must be set by its
// constructor or initialisers, not expected to be zero.
void* ObjectRecord::operator new(size_t size) {
    if constexpr (KeepFreedRecords)
        if (void* block = Freed().Take(size)) return block;
    return ::operator new(size);
}

// The size must be the one operator new was given, because it chooses the list the block joins.
// Deleting a derived record through a base pointer gives the right size only when the destructor
// is virtual.
void ObjectRecord::operator delete(void* memory, size_t size) noexcept {
    if (!memory) return;
    // A block smaller than a pointer could not hold the link to the next one, so it is not kept.
    if constexpr (KeepFreedRecords)
        if (size >= sizeof(void*) && Freed().Keep(memory, size)) return;
    ::operator delete(memory, size);
}

// Used by the constructors and the Reset methods alike, so a new record and a freed one carry the
// same title.
const char* const DefaultObjectTitle = "-senza titolo o cancellato-";
const char* const DefaultFormatName = "[nessun formato]";
const char* const DefaultPicturePath = "default.gif";

namespace {

// The default text of a page: LF, "<BR>", NUL, and the terminating NUL.
const std::string DefaultPageText("\n<BR>\0\0", 7);

// The count comes from the array's own size, so changing a reserved array's length also changes
// which bytes of the record are copied. Nothing checks the buffer: it must hold off + N bytes.
template <size_t N> void ReadBytes(std::array<uint8_t, N>& a, const uint8_t* p, size_t off) {
    std::copy_n(p + off, N, a.begin());
}
template <size_t N> void WriteBytes(const std::array<uint8_t, N>& a, uint8_t* p, size_t off) {
    std::copy_n(a.begin(), N, p + off);
}

} // namespace

// ---- page -----------------------------------------------------------------

TPageRecord::TPageRecord() {
    Title.assignPadded(DefaultObjectTitle);
    Keywords.fill(-1);
    SetStoredText(DefaultPageText);
}

// Puts back the content of an unused page and marks it FreePage. Reserved189 is not assigned, so
// bytes read from a file survive a reset and are written out again.
void TPageRecord::Reset() {
    SetStoredText(DefaultPageText);
    Multitext = -1;
    Status = FreePage;
    Title.assignPadded(DefaultObjectTitle);
    Background = -1;
    Keywords.fill(-1);
    TextColor = 0;
    LinkColor = 0x00FF0000;
    VisitedColor = 0x000000FF;
    BackColor = 0x00C0C0C0;
}

// Takes the fields from fixed byte offsets; `p` must point at a whole record. Fields such as the
// one at 81 are not aligned, so they are fetched one by one rather than by laying a struct over
// the buffer. The offsets here and in Write must change together.
void TPageRecord::Read(const uint8_t* p) {
    DataOffset = GetI32(p, 0);
    Status = GetU8(p, 4);
    Title.read(p + 5);
    Multitext = GetI32(p, 81);
    Background = GetI32(p, 85);
    TextColor = GetI32(p, 89);
    LinkColor = GetI32(p, 93);
    VisitedColor = GetI32(p, 97);
    BackColor = GetI32(p, 101);
    // Four bytes a slot: slot 0 is at 105 and slot 3 at 117. The room before TextLength at 185 is
    // 80 bytes, which is 20 slots.
    for (int i = 0; i < KeywordSlots; ++i) Keywords[i] = GetI32(p, 105 + 4 * i);
    // Only the length is in the record. The text itself is not read here and stays as it was.
    TextLength = GetI32(p, 185);
    ReadBytes(Reserved189, p, 189);
}

void TPageRecord::Write(uint8_t* p) const {
    PutI32(p, 0, DataOffset);
    PutU8(p, 4, Status);
    Title.write(p + 5);
    PutI32(p, 81, Multitext);
    PutI32(p, 85, Background);
    PutI32(p, 89, TextColor);
    PutI32(p, 93, LinkColor);
    PutI32(p, 97, VisitedColor);
    PutI32(p, 101, BackColor);
    for (int i = 0; i < KeywordSlots; ++i) PutI32(p, 105 + 4 * i, Keywords[i]);
    PutI32(p, 185, TextLength);
    WriteBytes(Reserved189, p, 189);
    // This place stands for the text held in memory, which means nothing in a file. Read skips it,
    // and writing zero keeps leftover bytes of the buffer out of the record.
    PutU32(p, 191, 0); // Text
}

// ---- URL, embedded file, keyword ------------------------------------------

TUrlRecord::TUrlRecord() { Url.assignPadded(DefaultObjectTitle); }

void TUrlRecord::Reset() {
    Status = FreeLink;
    Url.assignPadded(DefaultObjectTitle);
    // The long address has no place in the byte layout, so neither Read nor Write touches it.
    // Without this line a reused record would still carry the address of the link before it.
    LongAddress.clear();
}

void TUrlRecord::Read(const uint8_t* p) {
    DataOffset = GetI32(p, 0);
    Status = GetU8(p, 4);
    Url.read(p + 5);
}

void TUrlRecord::Write(uint8_t* p) const {
    PutI32(p, 0, DataOffset);
    PutU8(p, 4, Status);
    Url.write(p + 5);
}

TFileLinkRecord::TFileLinkRecord() { FileName.assignPadded(DefaultObjectTitle); }

// Frees the entry but leaves DataOffset and FileSize as they were, so whoever reuses the record
// must set them.
void TFileLinkRecord::Reset() {
    Status = FreeLink;
    FileName.assignPadded(DefaultObjectTitle);
    Extracted.Clear();
}

void TFileLinkRecord::Read(const uint8_t* p) {
    DataOffset = GetI32(p, 0);
    Status = GetU8(p, 4);
    FileName.read(p + 5);
    FileSize = GetI32(p, 85);
}

void TFileLinkRecord::Write(uint8_t* p) const {
    PutI32(p, 0, DataOffset);
    PutU8(p, 4, Status);
    FileName.write(p + 5);
    PutI32(p, 85, FileSize);
}

TKeywordRecord::TKeywordRecord() { Keyword.assignPadded(""); }

// A keyword's layout has no offset or status in front: the word starts at byte 0, and it is all
// there is to put back.
void TKeywordRecord::Reset() { Keyword.assignPadded(""); }

void TKeywordRecord::Read(const uint8_t* p) { Keyword.read(p); }
void TKeywordRecord::Write(uint8_t* p) const { Keyword.write(p); }

// ---- picture and map ------------------------------------------------------

TImageRecord::TImageRecord() {
    Alias.assignPadded(DefaultObjectTitle);
    Path.assign(DefaultPicturePath);
}

void TImageRecord::Reset() {
    // Drops this record's hold on the loaded picture, so a freed entry does not keep it in memory.
    Picture.reset();
    Status = FreePicture;
    CacheState = -1;
    Width = 0;
    Height = 0;
    Transparent = NoTransparentColor;
    VAlign = 4;
    Alias.assignPadded(DefaultObjectTitle);
    Path.assign(DefaultPicturePath);
    Extracted.Clear();
}

// Fills the stored fields only. Picture, whose place is the four bytes at 90, is not touched, so a
// picture already held stays until it is reset or replaced.
void TImageRecord::Read(const uint8_t* p) {
    DataOffset = GetI32(p, 0);
    Status = GetU8(p, 4);
    Alias.read(p + 5);
    ReadBytes(Reserved81, p, 81);
    // Sizes are stored as signed 16-bit numbers, so a side can be at most 32767.
    Width = GetI16(p, 85);
    Height = GetI16(p, 87);
    VAlign = GetU8(p, 89);
    Path.read(p + 94);
    Transparent = GetI32(p, 170);
    CacheState = GetI32(p, 174);
}

void TImageRecord::Write(uint8_t* p) const {
    PutI32(p, 0, DataOffset);
    PutU8(p, 4, Status);
    Alias.write(p + 5);
    WriteBytes(Reserved81, p, 81);
    PutI16(p, 85, Width);
    PutI16(p, 87, Height);
    PutU8(p, 89, VAlign);
    PutU32(p, 90, 0); // Picture
    Path.write(p + 94);
    PutI32(p, 170, Transparent);
    PutI32(p, 174, CacheState);
}

// Offsets count from the start of the zone, not of the map record: the caller passes a pointer
// already moved to the zone. The last field ends at byte 16.
void TMapZone::Read(const uint8_t* p) {
    TargetPage = GetI32(p, 0);
    ReadBytes(Reserved4, p, 4);
    Left = GetI16(p, 8);
    Top = GetI16(p, 10);
    Width = GetI16(p, 12);
    Height = GetI16(p, 14);
}

void TMapZone::Write(uint8_t* p) const {
    PutI32(p, 0, TargetPage);
    WriteBytes(Reserved4, p, 4);
    PutI16(p, 8, Left);
    PutI16(p, 10, Top);
    PutI16(p, 12, Width);
    PutI16(p, 14, Height);
}

void TImageMapRecord::Reset() {
    // The picture part is reset first, which also sets the status to FreePicture; the zones are
    // then made one by one targets of no page, one pixel wide and high.
    TImageRecord::Reset();
    for (TMapZone& z : Zones) { // the reserved bytes stay as they are
        z.TargetPage = -1;
        z.Left = 0;
        z.Top = 0;
        z.Width = 1;
        z.Height = 1;
    }
}

void TImageMapRecord::Read(const uint8_t* p) {
    // The map's layout begins with the whole layout of a picture, whose last field, CacheState at
    // 174, ends just where Reserved178 starts. A field added to the picture's layout would shift
    // everything after it here.
    TImageRecord::Read(p);
    ReadBytes(Reserved178, p, 178);
    // Zones follow each other without gaps from byte 182: the first one's Left is at 182 + 8 =
    // 190, and the second zone starts TMapZone::Size bytes after the first.
    for (int i = 0; i < ZoneCount; ++i) Zones[i].Read(p + 182 + TMapZone::Size * i);
}

void TImageMapRecord::Write(uint8_t* p) const {
    TImageRecord::Write(p);
    WriteBytes(Reserved178, p, 178);
    for (int i = 0; i < ZoneCount; ++i) Zones[i].Write(p + 182 + TMapZone::Size * i);
}

// ---- program --------------------------------------------------------------

TProgramRecord::TProgramRecord() { Description.assignPadded(DefaultObjectTitle); }

// Clears both command strings along with the description, so a reused entry cannot start the
// program of the one before it. DataOffset is kept.
void TProgramRecord::Reset() {
    Status = FreeProgram;
    Description.assignPadded(DefaultObjectTitle);
    CommandLine.assign("");
    WebReference.assign("");
}

void TProgramRecord::Read(const uint8_t* p) {
    DataOffset = GetI32(p, 0);
    Status = GetU8(p, 4);
    Description.read(p + 5);
    CommandLine.read(p + 81);
    WebReference.read(p + 209);
}

void TProgramRecord::Write(uint8_t* p) const {
    PutI32(p, 0, DataOffset);
    PutU8(p, 4, Status);
    Description.write(p + 5);
    CommandLine.write(p + 81);
    WebReference.write(p + 209);
}

// ---- table ----------------------------------------------------------------

TTableRecord::TTableRecord() {
    Name.assignPadded(DefaultObjectTitle);
    ColumnWidths[0] = 100;
}

void TTableRecord::Reset() {
    // The return comes before any change, so such a table also keeps its colours, its DataOffset
    // and Status 1. A caller cannot take the record as free just because it called Reset.
    if (Status == 1) return; // a read-only table of an old document stays as it is
    CellColors.reset();
    CellColors2.reset();
    Name.assignPadded(DefaultObjectTitle);
    Rows = 1;
    Columns = 1;
    Border = 1;
    CellSpacing = 2;
    CellPadding = 3;
    WidthPercent = 100;
    HeightPercent = 100;
    VAlign = 1;
    HAlign = 0;
    Fixed = 0;
    // All widths are cleared before the first is set, which leaves one column of 100 to match
    // Columns = 1. In the other order the fill would wipe that width.
    ColumnWidths.fill(0);
    ColumnWidths[0] = 100;
    TableBackground = -1;
    Status = FreeRecord;
    DataOffset = -1;
    Reserved197 = -1;
    CellColorsSize = 0;
    ReservedColor211 = 0x00FFFFFF;
    Reserved215 = 0;
}

void TTableRecord::Read(const uint8_t* p) {
    DataOffset = GetI32(p, 0);
    Status = GetU8(p, 4);
    Name.read(p + 5);
    // Kept as it was read, to tell that cell colours were stored for this table. The colours are
    // not part of the record and are not loaded here.
    StoredCellColorsField = GetU32(p, 81);
    CellColorsSize = GetI16(p, 85);
    Fixed = GetU8(p, 87);
    HeightPercent = GetU8(p, 88);
    WidthPercent = GetU8(p, 89);
    CellPadding = GetU8(p, 90);
    CellSpacing = GetU8(p, 91);
    Border = GetU8(p, 92);
    // Rows and columns take one byte each, so neither can pass 255 in a stored table.
    Rows = GetU8(p, 93);
    Columns = GetU8(p, 94);
    HAlign = GetU8(p, 95);
    VAlign = GetU8(p, 96);
    ReadBytes(ColumnWidths, p, 97);
    Reserved197 = GetI32(p, 197);
    ReadBytes(Reserved205, p, 205);
    TableBackground = GetI32(p, 207);
    ReservedColor211 = GetI32(p, 211);
    Reserved215 = GetI32(p, 215);
}

void TTableRecord::Write(uint8_t* p) const {
    PutI32(p, 0, DataOffset);
    PutU8(p, 4, Status);
    Name.write(p + 5);
    // Computed afresh from what the table would store now, not copied from StoredCellColorsField,
    // so the flag follows colours added or dropped since the record was read.
    PutU32(p, 81, StoresCellColors() ? 1 : 0);
    PutI16(p, 85, CellColorsSize);
    PutU8(p, 87, Fixed);
    PutU8(p, 88, HeightPercent);
    PutU8(p, 89, WidthPercent);
    PutU8(p, 90, CellPadding);
    PutU8(p, 91, CellSpacing);
    PutU8(p, 92, Border);
    PutU8(p, 93, Rows);
    PutU8(p, 94, Columns);
    PutU8(p, 95, HAlign);
    PutU8(p, 96, VAlign);
    WriteBytes(ColumnWidths, p, 97);
    PutI32(p, 197, Reserved197);
    // Read skips these four bytes, going from Reserved197 straight to Reserved205, so the second
    // colour set is not restored from the record.
    PutU32(p, 201, 0); // CellColors2
    WriteBytes(Reserved205, p, 205);
    PutI32(p, 207, TableBackground);
    PutI32(p, 211, ReservedColor211);
    PutI32(p, 215, Reserved215);
}

// ---- multitext ------------------------------------------------------------

TMultitextRecord::TMultitextRecord() { Name.assignPadded(DefaultObjectTitle); }

void TMultitextRecord::Reset() {
    // Releases the frame tree this record holds. The stored byte counts and the frameset's HTML
    // length and offset are not reset, and so keep the values of the old set.
    RootFrame.reset();
    Name.assignPadded(DefaultObjectTitle);
    Status = FreeFrameSet;
    FrameSpecSize = StoredFrameSpecSize;
}

void TMultitextRecord::Read(const uint8_t* p) {
    DataOffset = GetI32(p, 0);
    Status = GetU8(p, 4);
    Name.read(p + 5);
    FrameSpecBytes = GetI32(p, 85);
    FrameSpecSize = GetI32(p, 89);
    FramesetHtmlLength = GetI32(p, 97);
    FramesetHtmlOffset = GetI32(p, 101);
    ReadBytes(Reserved105, p, 105);
}

void TMultitextRecord::Write(uint8_t* p) const {
    PutI32(p, 0, DataOffset);
    PutU8(p, 4, Status);
    Name.write(p + 5);
    PutI32(p, 85, FrameSpecBytes);
    PutI32(p, 89, FrameSpecSize);
    // The tree exists only in memory; a zero goes in its place, and Read passes over it from 89 to
    // 97.
    PutU32(p, 93, 0); // RootFrame
    PutI32(p, 97, FramesetHtmlLength);
    PutI32(p, 101, FramesetHtmlOffset);
    WriteBytes(Reserved105, p, 105);
}

// ---- text format ----------------------------------------------------------

TTextFormatRecord::TTextFormatRecord() { Name.assignPadded(DefaultFormatName); }

void TTextFormatRecord::Reset() {
    Status = FreeRecord;
    DataBlockSize = 0;
    Name.assignPadded(DefaultFormatName);
    Style = 0;
    Face = 0;
    SizeIndex = 2;
    Color = 0;
    // Bytes65 is cleared as part of the format, while Reserved67 just after it is kept as it was
    // read.
    Bytes65.fill(0);
}

void TTextFormatRecord::Read(const uint8_t* p) {
    DataOffset = GetI32(p, 0);
    Status = GetU8(p, 4);
    DataBlockSize = GetI32(p, 13);
    Name.read(p + 17);
    Style = GetU8(p, 58);
    Face = GetU8(p, 59);
    SizeIndex = GetU8(p, 60);
    Color = GetI32(p, 61);
    ReadBytes(Bytes65, p, 65);
    ReadBytes(Reserved67, p, 67);
}

void TTextFormatRecord::Write(uint8_t* p) const {
    PutI32(p, 0, DataOffset);
    PutU8(p, 4, Status);
    // The eight bytes from 5 to 12 carry nothing that Read takes back; they are written as zero so
    // that the buffer's old content does not reach the record.
    PutU32(p, 5, 0);
    PutU32(p, 9, 0);
    PutI32(p, 13, DataBlockSize);
    Name.write(p + 17);
    PutU8(p, 58, Style);
    PutU8(p, 59, Face);
    PutU8(p, 60, SizeIndex);
    PutI32(p, 61, Color);
    WriteBytes(Bytes65, p, 65);
    WriteBytes(Reserved67, p, 67);
}

// ---- form elements and multimedia -----------------------------------------

void TFormElementHead::Reset() {
    // A form element has no separate status: its subtype, at byte 4 where other records have
    // Status, also says that the entry is free.
    Subtype = FreeRecord;
    Control.reset();
}

void TBlockElementHead::Reset() {
    // The common head goes first, releasing the control, and then the data block is cleared. The
    // derived record's own fields are left to its own Reset.
    TFormElementHead::Reset();
    ClearBlock();
}

void TFormElementHead::ReadHead(const uint8_t* p) {
    DataOffset = GetI32(p, 0);
    Subtype = GetU8(p, 4);
}

// Writes bytes 0 to 8 only. Bytes 9 to 16 belong to the derived layouts: a block element puts a
// zero and its BlockSize there, while buttons and form starts keep them as Reserved9.
void TFormElementHead::WriteHead(uint8_t* p) const {
    PutI32(p, 0, DataOffset);
    PutU8(p, 4, Subtype);
    PutU32(p, 5, 0); // Control
}

void TBlockElementHead::ReadHead(const uint8_t* p) {
    TFormElementHead::ReadHead(p);
    // Only the size is read; the block's content is not in the record, and the place of its
    // pointer at 9 is skipped.
    BlockSize = GetI32(p, 13);
}

void TBlockElementHead::WriteHead(uint8_t* p) const {
    TFormElementHead::WriteHead(p);
    PutU32(p, 9, 0); // Block
    PutI32(p, 13, BlockSize);
}

// Body holds the raw bytes from 97 on, whose meaning depends on the field. Its start is decoded as
// a string on each call, so the result is a copy and changing it does not change the record.
PString<79> TFormFieldRecord::Value() const {
    PString<79> v;
    v.read(Body.data());
    return v;
}

void TFormFieldRecord::SetValue(std::string_view v) {
    // Goes through the same string type as Value, so both agree on the bytes. Body's bytes after
    // the string are not touched.
    PString<79> s(v);
    s.write(Body.data());
}

// `off` is an offset in the whole record, as in the Read methods, not in Body: 177 reads Body from
// byte 80. It must be at least 97, or the unsigned subtraction wraps round, and the whole number
// must lie inside Body.
int32_t TFormFieldRecord::BodyI32(size_t off) const { return GetI32(Body.data(), off - 97); }
void TFormFieldRecord::SetBodyI32(size_t off, int32_t v) { PutI32(Body.data(), off - 97, v); }
int16_t TFormFieldRecord::BodyI16(size_t off) const { return GetI16(Body.data(), off - 97); }
void TFormFieldRecord::SetBodyI16(size_t off, int16_t v) { PutI16(Body.data(), off - 97, v); }

void TFormFieldRecord::Read(const uint8_t* p) {
    ReadHead(p);
    Name.read(p + 17);
    ReadBytes(Body, p, 97);
}

void TFormFieldRecord::Write(uint8_t* p) const {
    WriteHead(p);
    Name.write(p + 17);
    WriteBytes(Body, p, 97);
}

// Besides the head and block, only the two memory values are cleared; the names, sizes and query
// strings stay until they are set again.
void TDynamicFieldRecord::Reset() {
    TBlockElementHead::Reset();
    Memory184 = 0;
    Memory188 = 0;
}

void TDynamicFieldRecord::Read(const uint8_t* p) {
    ReadHead(p);
    Name.read(p + 17);
    SecondText.read(p + 97);
    Columns = GetU8(p, 177);
    Rows = GetU8(p, 178);
    WidthChars = GetU8(p, 179);
    ReadBytes(Reserved180, p, 180);
    MultipleSelection = GetU8(p, 182);
    FillMode = GetU8(p, 183);
    Memory184 = GetI32(p, 184);
    Memory188 = GetI32(p, 188);
    Source.read(p + 192);
    QueryWord2.read(p + 320);
    Byte448 = GetU8(p, 448);
    Byte449 = GetU8(p, 449);
    ReadBytes(Reserved450, p, 450);
}

void TDynamicFieldRecord::Write(uint8_t* p) const {
    WriteHead(p);
    Name.write(p + 17);
    SecondText.write(p + 97);
    PutU8(p, 177, Columns);
    PutU8(p, 178, Rows);
    PutU8(p, 179, WidthChars);
    WriteBytes(Reserved180, p, 180);
    PutU8(p, 182, MultipleSelection);
    PutU8(p, 183, FillMode);
    PutI32(p, 184, Memory184);
    PutI32(p, 188, Memory188);
    Source.write(p + 192);
    QueryWord2.write(p + 320);
    PutU8(p, 448, Byte448);
    PutU8(p, 449, Byte449);
    WriteBytes(Reserved450, p, 450);
}

void TFormButtonRecord::Reset() {
    TFormElementHead::Reset();
    // Page indexes start at 0, so -1 is needed to stand for no target; a zero would point the
    // freed button at the first page.
    TargetPage = -1;
}

void TFormButtonRecord::Read(const uint8_t* p) {
    ReadHead(p);
    // These eight bytes, up to the name at 17, are kept raw and written back unchanged, so a
    // record that is read and saved does not lose them.
    ReadBytes(Reserved9, p, 9);
    Name.read(p + 17);
    Caption.read(p + 97);
    Picture = GetI32(p, 177);
    TargetPage = GetI32(p, 181);
    ReadBytes(Reserved185, p, 185);
}

void TFormButtonRecord::Write(uint8_t* p) const {
    WriteHead(p);
    WriteBytes(Reserved9, p, 9);
    Name.write(p + 17);
    Caption.write(p + 97);
    PutI32(p, 177, Picture);
    PutI32(p, 181, TargetPage);
    WriteBytes(Reserved185, p, 185);
}

void TFormStartRecord::Read(const uint8_t* p) {
    ReadHead(p);
    ReadBytes(Reserved9, p, 9);
    // The action has the room from 17 to 272, 256 bytes, before the one-byte SendEnctype.
    Action.read(p + 17);
    SendEnctype = GetU8(p, 273);
    ReadBytes(Reserved274, p, 274);
    Enctype.read(p + 276);
}

void TFormStartRecord::Write(uint8_t* p) const {
    WriteHead(p);
    WriteBytes(Reserved9, p, 9);
    Action.write(p + 17);
    PutU8(p, 273, SendEnctype);
    WriteBytes(Reserved274, p, 274);
    Enctype.write(p + 276);
}

void TMultimediaRecord::Read(const uint8_t* p) {
    ReadHead(p);
    MediaFile = GetI32(p, 17);
    Picture = GetI32(p, 21);
    ActionType = GetU8(p, 25);
    Reserved26 = GetU8(p, 26);
    RepeatCount = GetI16(p, 27);
    ReadBytes(Reserved29, p, 29);
    // The counter is stored with the other fields, so its value at the time of writing comes back
    // when the record is read.
    PlayCounter = GetI16(p, 31);
    Width = GetI16(p, 33);
    Height = GetI16(p, 35);
}

void TMultimediaRecord::Write(uint8_t* p) const {
    WriteHead(p);
    PutI32(p, 17, MediaFile);
    PutI32(p, 21, Picture);
    PutU8(p, 25, ActionType);
    PutU8(p, 26, Reserved26);
    PutI16(p, 27, RepeatCount);
    WriteBytes(Reserved29, p, 29);
    PutI16(p, 31, PlayCounter);
    PutI16(p, 33, Width);
    PutI16(p, 35, Height);
}

// Gives the number of bytes that Read and Write of the kind's record work on. A new kind needs its
// case here as well as its layout.
size_t RecordSizeOfKind(uint8_t kind) {
    switch (kind) {
    case testoHtml: return TPageRecord::Size;
    case internetLink: return TUrlRecord::Size;
    // Both kinds of file link share one record type, and so one size.
    case zipLink:
    case genLink: return TFileLinkRecord::Size;
    case keyword: return TKeywordRecord::Size;
    case immagine: return TImageRecord::Size;
    case mappaClic: return TImageMapRecord::Size;
    case programma: return TProgramRecord::Size;
    case tabellaHtml: return TTableRecord::Size;
    case mappaFrame: return TMultitextRecord::Size;
    case formato: return TTextFormatRecord::Size;
    case inputStat: return TFormFieldRecord::Size;
    case inputDin: return TDynamicFieldRecord::Size;
    case bottoneCGI: return TFormButtonRecord::Size;
    case inizioForm: return TFormStartRecord::Size;
    case multiMedia: return TMultimediaRecord::Size;
    // Zero means the kind has no record, so a caller must test for it before using the result as a
    // step or a divisor.
    default: return 0;
    }
}

} // namespace tavo
