// The fixed-size object records of the store, with their byte layouts.
//
// Each record reads and writes exactly its on-disk bytes (ByteSize) at the
// offsets given next to the fields. Reserved bytes are kept as read. Fields
// that were pointers in the file format ("references") are held here as
// in-memory members and written as 0; only the table's CellColors field tells
// the reader whether a cell array follows.
#pragma once

#include "document/ObjectHandles.h"
#include "document/ObjectRef.h"
#include "document/PString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavo {

// "-senza titolo o cancellato-": the default name of most records.
extern const char* const DefaultObjectTitle;
// "[nessun formato]": the default name of a text format.
extern const char* const DefaultFormatName;
// "default.gif": the default picture file.
extern const char* const DefaultPicturePath;

// A default-constructed record holds its kind's free defaults (a page also
// its default text); ResetObjectRecord returns a used one to them.
class ObjectRecord {
public:
    virtual ~ObjectRecord() = default;
    // A document brings thousands of records, all let go when the next one is opened.
    // Their memory is kept, a list for each record size, for the next records of that
    // size: the general allocator spent a quarter of a large document's load sorting
    // and splitting the blocks the last document freed before it found one for each.
    static void* operator new(size_t size);
    static void operator delete(void* memory, size_t size) noexcept;
    // Bytes of the record in the file.
    virtual size_t ByteSize() const = 0;
    virtual void Read(const uint8_t* p) = 0;  // ByteSize() bytes
    virtual void Write(uint8_t* p) const = 0; // ByteSize() bytes
    // The byte at offset 4 (free mark or subtype); keywords have none and give 0.
    virtual uint8_t StatusByte() const = 0;
    // Back to the kind's free defaults. What the record holds elsewhere (the
    // objects a page's text names, a picture in the image cache) is let go by
    // ResetObjectRecord first.
    virtual void Reset() = 0;

protected:
    ObjectRecord() = default;
    ObjectRecord(const ObjectRecord&) = default;
    ObjectRecord& operator=(const ObjectRecord&) = default;
};

// The free marks: the byte at offset 4 of a record that no object uses.
constexpr uint8_t FreePage = 3;
constexpr uint8_t FreeLink = 5;    // internet links and links to files
constexpr uint8_t FreePicture = 3; // pictures and maps
constexpr uint8_t FreeProgram = 1;
constexpr uint8_t FreeFrameSet = 1;
constexpr uint8_t FreeRecord = 0; // tables, text formats, form elements, clips
// A picture's value for no transparent colour.
constexpr int32_t NoTransparentColor = -2;

// Kind 0: a text page, a popup window or the base page of a frame set.
struct TPageRecord : ObjectRecord {
    TPageRecord();
    static constexpr size_t Size = 195;
    static constexpr int KeywordSlots = 20;

    int32_t DataOffset = 0;                       // 0
    uint8_t Status = FreePage;                    // 4: 0 text, 1 popup, 2 frame-set base, 3 free
    PString<75> Title;                            // 5
    int32_t Multitext = -1;                       // 81
    int32_t Background = -1;                      // 85
    int32_t TextColor = 0;                        // 89
    int32_t LinkColor = 0x00FF0000;               // 93
    int32_t VisitedColor = 0x000000FF;            // 97
    int32_t BackColor = 0x00C0C0C0;               // 101
    std::array<int32_t, KeywordSlots> Keywords{}; // 105
    int32_t TextLength = 0;                       // 185: bytes of Text, NULs included
    std::array<uint8_t, 2> Reserved189{};         // 189
    // 191: reference to the text. In memory: the stored text, TextLength bytes,
    // ending in NUL. Every page owns one.
    std::string Text;

    // Replaces the text with `bytes` as stored (its NULs included).
    void SetStoredText(std::string bytes) {
        Text = std::move(bytes);
        TextLength = static_cast<int32_t>(Text.size());
    }
    // The markup up to its first NUL.
    const char* Markup() const { return Text.c_str(); }

    void Reset() override;
    size_t ByteSize() const override { return Size; }
    void Read(const uint8_t* p) override;
    void Write(uint8_t* p) const override;
    uint8_t StatusByte() const override { return Status; }
};

// Kind 1: an internet address.
struct TUrlRecord : ObjectRecord {
    TUrlRecord();
    static constexpr size_t Size = 133;
    int32_t DataOffset = 0;    // 0
    uint8_t Status = FreeLink; // 4: 5 free, 0 used
    PString<127> Url;          // 5

    // Memory only: the whole address of a link made from one longer than the
    // field. It counts while the field still holds its first characters.
    std::string LongAddress;
    std::string Address() const {
        std::string field = Url.str();
        if (LongAddress.size() > field.size() && LongAddress.compare(0, field.size(), field) == 0)
            return LongAddress;
        return field;
    }
    void SetAddress(std::string_view address) {
        Url.assign(address);
        LongAddress = address.size() > Url.Capacity ? std::string(address) : std::string();
    }

    void Reset() override;
    size_t ByteSize() const override { return Size; }
    void Read(const uint8_t* p) override;
    void Write(uint8_t* p) const override;
    uint8_t StatusByte() const override { return Status; }
};

// Where the file of a picture or file link really is. The record's name field
// keeps the file's own name (saved again as it was read), or what of a path
// fits there; the full path is held beside it: that of the copy extracted
// when the document was read, which the field could not hold in a deep work
// folder, or the path the file was taken from (a picture of a web page, a
// file chosen in a dialog). A name read from a document whose file was not
// embedded (or not extracted) names a file of another machine: it is never
// read from here, and the next save stores nothing for it again. Both count
// only while the name field still holds what was left there.
struct ExtractedCopy {
    std::string Path;           // full path of the copy
    std::string StoredName;     // what the name field held after reading
    bool NothingStored = false; // the document held no bytes for it

    void Clear() { Path.clear(), StoredName.clear(), NothingStored = false; }
    // The file is `path`; the name field holds `field`, what of it fits there.
    void Hold(std::string_view path, std::string field) {
        Clear();
        Path = path;
        StoredName = std::move(field);
    }
    // The file to read for a name field holding `name`.
    std::string SourceFor(const std::string& name) const {
        return (!Path.empty() && name == StoredName) ? Path : name;
    }
    // Whether a save stores nothing for a name field holding `name`.
    bool StoresNothingFor(const std::string& name) const {
        return NothingStored && name == StoredName;
    }
};

// Kinds 2 (.zip) and 3 (any other file): an embedded file.
struct TFileLinkRecord : ObjectRecord {
    TFileLinkRecord();
    static constexpr size_t Size = 89;
    int32_t DataOffset = 0;    // 0
    uint8_t Status = FreeLink; // 4: 5 free, 0 used
    PString<79> FileName;      // 5: source file; after opening, as read (Extracted has the copy)
    int32_t FileSize = 0;      // 85: embedded bytes, 0 none

    ExtractedCopy Extracted; // memory only
    std::string SourcePath() const { return Extracted.SourceFor(FileName.str()); }
    // Names the file by its whole path, however long.
    void SetSourcePath(std::string_view path) {
        FileName.assign(path);
        Extracted.Hold(path, FileName.str());
    }

    void Reset() override;
    size_t ByteSize() const override { return Size; }
    void Read(const uint8_t* p) override;
    void Write(uint8_t* p) const override;
    uint8_t StatusByte() const override { return Status; }
};

// Kind 4: a keyword, a bare string.
struct TKeywordRecord : ObjectRecord {
    TKeywordRecord();
    static constexpr size_t Size = 80;
    PString<79> Keyword; // 0

    void Reset() override;
    size_t ByteSize() const override { return Size; }
    void Read(const uint8_t* p) override;
    void Write(uint8_t* p) const override;
    uint8_t StatusByte() const override { return 0; }
};

// Kind 5: a picture. Also the first 178 bytes of a clickable map.
struct TImageRecord : ObjectRecord {
    TImageRecord();
    static constexpr size_t Size = 178;
    int32_t DataOffset = 0;              // 0
    uint8_t Status = FreePicture;        // 4: 3 free; used: 0 GIF, other values other files
    PString<75> Alias;                   // 5
    std::array<uint8_t, 4> Reserved81{}; // 81
    int16_t Width = 0;                   // 85
    int16_t Height = 0;                  // 87
    uint8_t VAlign = 4;                  // 89: 3 top, 4 middle, 5 bottom
    // 90: reference to the loaded picture of the image cache.
    std::shared_ptr<LoadedPicture> Picture;
    PString<75> Path;                         // 94
    int32_t Transparent = NoTransparentColor; // 170: -2 none
    int32_t CacheState = -1;                  // 174: memory -1/1; file: embedded size

    ExtractedCopy Extracted; // memory only
    std::string SourcePath() const { return Extracted.SourceFor(Path.str()); }
    // Names the picture's file by its whole path, however long.
    void SetSourcePath(std::string_view path) {
        Path.assign(path);
        Extracted.Hold(path, Path.str());
    }

    void Reset() override;
    size_t ByteSize() const override { return Size; }
    void Read(const uint8_t* p) override;
    void Write(uint8_t* p) const override;
    uint8_t StatusByte() const override { return Status; }
};

// One clickable zone of a map, 16 bytes.
struct TMapZone {
    static constexpr size_t Size = 16;
    int32_t TargetPage = -1;            // 0: -1 unused
    std::array<uint8_t, 4> Reserved4{}; // 4
    int16_t Left = 0;                   // 8
    int16_t Top = 0;                    // 10
    int16_t Width = 1;                  // 12
    int16_t Height = 1;                 // 14

    void Read(const uint8_t* p);
    void Write(uint8_t* p) const;
};

// Kind 6: a clickable map: a picture and 30 zones.
struct TImageMapRecord : TImageRecord {
    static constexpr size_t Size = 662;
    static constexpr int ZoneCount = 30;
    std::array<uint8_t, 4> Reserved178{};    // 178
    std::array<TMapZone, ZoneCount> Zones{}; // 182, 198, ..., 646

    void Reset() override;
    size_t ByteSize() const override { return Size; }
    void Read(const uint8_t* p) override;
    void Write(uint8_t* p) const override;
};

// Kind 7: a link that runs a program.
struct TProgramRecord : ObjectRecord {
    TProgramRecord();
    static constexpr size_t Size = 465;
    int32_t DataOffset = 0;       // 0
    uint8_t Status = FreeProgram; // 4: 1 free, 2 used
    PString<75> Description;      // 5
    PString<127> CommandLine;     // 81
    PString<255> WebReference;    // 209

    void Reset() override;
    size_t ByteSize() const override { return Size; }
    void Read(const uint8_t* p) override;
    void Write(uint8_t* p) const override;
    uint8_t StatusByte() const override { return Status; }
};

// Kind 8: a table placed in page text.
struct TTableRecord : ObjectRecord {
    TTableRecord();
    static constexpr size_t Size = 219;
    static constexpr int MaxColumns = 100;
    int32_t DataOffset = -1;     // 0
    uint8_t Status = FreeRecord; // 4: 0 free, 1 read-only table of an old document, 2 normal
    PString<75> Name;            // 5
    // 81: reference to the cell backgrounds, one value per cell, row by row
    // (-1 none). Written non-zero exactly when the array is stored.
    std::optional<std::vector<int32_t>> CellColors;
    int16_t CellColorsSize = 0;                     // 85: bytes of each cell array
    uint8_t Fixed = 0;                              // 87
    uint8_t HeightPercent = 100;                    // 88
    uint8_t WidthPercent = 100;                     // 89
    uint8_t CellPadding = 3;                        // 90
    uint8_t CellSpacing = 2;                        // 91
    uint8_t Border = 1;                             // 92
    uint8_t Rows = 1;                               // 93
    uint8_t Columns = 1;                            // 94
    uint8_t HAlign = 0;                             // 95
    uint8_t VAlign = 1;                             // 96
    std::array<uint8_t, MaxColumns> ColumnWidths{}; // 97
    int32_t Reserved197 = -1;                       // 197
    // 201: reference to a second cell array; never made in this system.
    std::optional<std::vector<int32_t>> CellColors2;
    std::array<uint8_t, 2> Reserved205{};  // 205
    int32_t TableBackground = -1;          // 207
    int32_t ReservedColor211 = 0x00FFFFFF; // 211
    int32_t Reserved215 = 0;               // 215

    // The CellColors field as read from a file (non-zero: an array is stored).
    uint32_t StoredCellColorsField = 0;

    // Whether the writer stores the cell array.
    bool StoresCellColors() const { return Status != 0 && CellColors.has_value(); }

    void Reset() override;
    size_t ByteSize() const override { return Size; }
    void Read(const uint8_t* p) override;
    void Write(uint8_t* p) const override;
    uint8_t StatusByte() const override { return Status; }
};

// Kind 9: a frame set.
struct TMultitextRecord : ObjectRecord {
    TMultitextRecord();
    static constexpr size_t Size = 112;
    static constexpr int32_t StoredFrameSpecSize = 56;
    int32_t DataOffset = 0;                      // 0: the stored frame tree
    uint8_t Status = FreeFrameSet;               // 4: 1 free, 2 used
    PString<79> Name;                            // 5
    int32_t FrameSpecBytes = 0;                  // 85
    int32_t FrameSpecSize = StoredFrameSpecSize; // 89
    // 93: reference to the root frame of the tree in memory.
    std::shared_ptr<FrameTree> RootFrame;
    int32_t FramesetHtmlLength = 0;       // 97
    int32_t FramesetHtmlOffset = 0;       // 101
    std::array<uint8_t, 7> Reserved105{}; // 105

    void Reset() override;
    size_t ByteSize() const override { return Size; }
    void Read(const uint8_t* p) override;
    void Write(uint8_t* p) const override;
    uint8_t StatusByte() const override { return Status; }
};

// Kind 19: a named text format.
struct TTextFormatRecord : ObjectRecord {
    TTextFormatRecord();
    static constexpr size_t Size = 75;
    enum : uint8_t { StyleBold = 1, StyleItalic = 2 };
    enum : uint8_t { FaceFixed = 2 };
    int32_t DataOffset = 0;      // 0
    uint8_t Status = FreeRecord; // 4: 0 free, 1 used
    // 5 and 9: references never used by this system, written as 0.
    int32_t DataBlockSize = 0;           // 13
    PString<40> Name;                    // 17
    uint8_t Style = 0;                   // 58
    uint8_t Face = 0;                    // 59
    uint8_t SizeIndex = 2;               // 60: font size 0-6
    int32_t Color = 0;                   // 61
    std::array<uint8_t, 2> Bytes65{};    // 65
    std::array<uint8_t, 8> Reserved67{}; // 67

    void Reset() override;
    size_t ByteSize() const override { return Size; }
    void Read(const uint8_t* p) override;
    void Write(uint8_t* p) const override;
    uint8_t StatusByte() const override { return Status; }
};

// The 17-byte head of form elements (kinds 20-23) and multimedia objects (24).
struct TFormElementHead : ObjectRecord {
    int32_t DataOffset = 0; // 0
    uint8_t Subtype = 0;    // 4: 0 free
    // 5: reference to the control while the page is shown.
    std::shared_ptr<ObjectControl> Control;

    uint8_t StatusByte() const override { return Subtype; }
    void Reset() override;

protected:
    void ReadHead(const uint8_t* p);
    void WriteHead(uint8_t* p) const; // offsets 0-8
};

// Elements with an option list or initial text (kinds 20, 21, 24).
struct TBlockElementHead : TFormElementHead {
    // 9: reference to the block, zero-terminated, BlockSize bytes.
    std::optional<std::string> Block;
    int32_t BlockSize = 0; // 13: bytes of Block, NUL included; 0 none

    // Sets the block to `text` and its NUL.
    void SetBlockText(const std::string& text) {
        Block = text + '\0';
        BlockSize = static_cast<int32_t>(Block->size());
    }
    void ClearBlock() {
        Block.reset();
        BlockSize = 0;
    }
    // Whether the writer stores the block.
    bool StoresBlock() const { return Subtype != 0 && Block.has_value(); }
    void Reset() override;

protected:
    void ReadHead(const uint8_t* p);
    void WriteHead(uint8_t* p) const; // offsets 0-16
};

// Kind 20: a static form field (subtypes 1-12) or a floating frame (18).
// Bytes 97-183 mean different things for the two, so they are kept as bytes
// with accessors for each reading.
struct TFormFieldRecord : TBlockElementHead {
    static constexpr size_t Size = 184;
    static constexpr uint8_t FloatingFrame = 18;
    PString<79> Name;               // 17
    std::array<uint8_t, 87> Body{}; // 97-183

    // Field types.
    PString<79> Value() const; // 97: initial value or caption
    void SetValue(std::string_view v);
    uint8_t& Columns() { return Body[177 - 97]; }           // 177 (text box)
    uint8_t& Rows() { return Body[178 - 97]; }              // 178 (text box)
    uint8_t& WidthChars() { return Body[179 - 97]; }        // 179 edit width or list rows
    uint8_t& ShowValue() { return Body[180 - 97]; }         // 180
    uint8_t& Checked() { return Body[181 - 97]; }           // 181
    uint8_t& MultipleSelection() { return Body[182 - 97]; } // 182
    // Floating frame.
    uint8_t& FrameScrolling() { return Body[97 - 97]; }    // 97
    uint8_t& FrameMarginHeight() { return Body[98 - 97]; } // 98
    uint8_t& FrameMarginWidth() { return Body[99 - 97]; }  // 99
    int32_t FrameBorderColor() const { return BodyI32(100); }
    void SetFrameBorderColor(int32_t v) { SetBodyI32(100, v); }
    int32_t FrameCallingPage() const { return BodyI32(104); }
    void SetFrameCallingPage(int32_t v) { SetBodyI32(104, v); }
    int32_t FramePageShown() const { return BodyI32(108); }
    void SetFramePageShown(int32_t v) { SetBodyI32(108, v); }
    uint8_t& FrameLinksStay() { return Body[177 - 97]; }    // 177
    uint8_t& FrameSizesPercent() { return Body[178 - 97]; } // 178
    int16_t FrameHeight() const { return BodyI16(180); }
    void SetFrameHeight(int16_t v) { SetBodyI16(180, v); }
    int16_t FrameWidth() const { return BodyI16(182); }
    void SetFrameWidth(int16_t v) { SetBodyI16(182, v); }

    size_t ByteSize() const override { return Size; }
    void Read(const uint8_t* p) override;
    void Write(uint8_t* p) const override;

private:
    int32_t BodyI32(size_t off) const;
    void SetBodyI32(size_t off, int32_t v);
    int16_t BodyI16(size_t off) const;
    void SetBodyI16(size_t off, int16_t v);
};

// Kind 21: a form field filled from a server or a file.
struct TDynamicFieldRecord : TBlockElementHead {
    static constexpr size_t Size = 452;
    PString<79> Name;                     // 17
    PString<79> SecondText;               // 97
    uint8_t Columns = 0;                  // 177
    uint8_t Rows = 0;                     // 178
    uint8_t WidthChars = 0;               // 179
    std::array<uint8_t, 2> Reserved180{}; // 180
    uint8_t MultipleSelection = 0;        // 182
    uint8_t FillMode = 0;                 // 183: 0 file or URL, 1 server query
    int32_t Memory184 = 0;                // 184: memory only
    int32_t Memory188 = 0;                // 188: memory only
    PString<127> Source;                  // 192
    PString<127> QueryWord2;              // 320
    uint8_t Byte448 = 0;                  // 448
    uint8_t Byte449 = 0;                  // 449
    std::array<uint8_t, 2> Reserved450{}; // 450

    void Reset() override;
    size_t ByteSize() const override { return Size; }
    void Read(const uint8_t* p) override;
    void Write(uint8_t* p) const override;
};

// Kind 22: a form button: 1 submit, 2 image, 3 reset.
struct TFormButtonRecord : TFormElementHead {
    static constexpr size_t Size = 192;
    std::array<uint8_t, 8> Reserved9{};   // 9
    PString<79> Name;                     // 17: or "pagid" + page number
    PString<79> Caption;                  // 97
    int32_t Picture = 0;                  // 177
    int32_t TargetPage = -1;              // 181
    std::array<uint8_t, 7> Reserved185{}; // 185

    void Reset() override;
    size_t ByteSize() const override { return Size; }
    void Read(const uint8_t* p) override;
    void Write(uint8_t* p) const override;
};

// Kind 23: a form start; Subtype is the method: 1 GET, 2 POST, 3 extended.
struct TFormStartRecord : TFormElementHead {
    static constexpr size_t Size = 356;
    std::array<uint8_t, 8> Reserved9{};   // 9
    PString<255> Action;                  // 17
    uint8_t SendEnctype = 0;              // 273
    std::array<uint8_t, 2> Reserved274{}; // 274
    PString<79> Enctype;                  // 276

    size_t ByteSize() const override { return Size; }
    void Read(const uint8_t* p) override;
    void Write(uint8_t* p) const override;
};

// Kind 24: a multimedia clip: 1 WAV, 2 MIDI, 3 AVI, 4 MOV, 5 other.
struct TMultimediaRecord : TBlockElementHead {
    static constexpr size_t Size = 37;
    int32_t MediaFile = 0;               // 17: kind-3 record of the clip
    int32_t Picture = 0;                 // 21
    uint8_t ActionType = 0;              // 25: 0 buttons, 1 loop
    uint8_t Reserved26 = 0;              // 26
    int16_t RepeatCount = 0;             // 27: -1 endless
    std::array<uint8_t, 2> Reserved29{}; // 29
    int16_t PlayCounter = 0;             // 31
    int16_t Width = 0;                   // 33
    int16_t Height = 0;                  // 35

    size_t ByteSize() const override { return Size; }
    void Read(const uint8_t* p) override;
    void Write(uint8_t* p) const override;
};

// Record size of a kind in the file; 0 for kinds without records.
size_t RecordSizeOfKind(uint8_t kind);

} // namespace tavo
