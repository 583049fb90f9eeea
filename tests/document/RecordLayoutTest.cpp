// The byte layouts of the object records: defaults, field offsets, reserved bytes.
#include "document/Bytes.h"
#include "document/ObjectStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavo {
namespace {

// One run of expected bytes at an offset of a record.
struct Span {
    // Counted from the record's first byte.
    size_t offset;
    Bytes bytes;
};

// Lowest byte first, whatever the byte order of the machine: 0x00FF0000 gives 00 00 FF 00, and -2
// gives FE FF FF FF.
Bytes I32(int32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
Bytes I16(int16_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
Bytes U8(uint8_t v) { return {v}; }
// Round brackets are needed here: braces would build a list of the two values instead of n copies
// of one.
Bytes Fill(size_t n, uint8_t b) { return Bytes(n, b); }
// A string field of capacity n: length byte, text, NUL to the end.
Bytes Str(size_t capacity, uint8_t length, std::string_view text) {
    // The field takes one byte more than its capacity. The length is passed apart from the text
    // because a record may claim more than it shows: `Str(79, 79, "")` is a length of 79 followed
    // by 79 NULs. The text must not exceed the capacity, as the copy does not check it.
    Bytes b(capacity + 1, 0);
    b[0] = length;
    std::copy(text.begin(), text.end(), b.begin() + 1);
    return b;
}
// A default title claims the full capacity, not the length of its text, so the NULs behind it
// count as part of the string.
Bytes Title(size_t capacity) { return Str(capacity, uint8_t(capacity), DefaultObjectTitle); }

// Distinct bytes for every offset of a record of `kind`, but a sound record: each string's
// length byte within its field (a longer one is damage, cut when read).
Bytes Pattern(uint8_t kind, size_t size) {
    Bytes b(size);
    // Factor 7 is odd, so the values run through all 256 before they repeat. A field read one byte
    // off therefore yields a different number.
    for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(i * 7 + 3);
    // One row per kind, picked by its number, with pairs of offset and capacity. Kinds without
    // strings need an empty row, or the rows after them would move to the wrong kind.
    static const std::vector<std::pair<size_t, uint8_t>> strings[] = {
        {{5, 75}},
        {{5, 127}},
        {{5, 79}},
        {{5, 79}},
        {{0, 79}},
        {{5, 75}, {94, 75}},
        {{5, 75}, {94, 75}},
        {{5, 75}, {81, 127}, {209, 255}},
        {{5, 75}},
        {{5, 79}},
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        {{17, 40}},
        {{17, 79}, {97, 79}},
        {{17, 79}, {97, 79}, {192, 127}, {320, 127}},
        {{17, 79}, {97, 79}},
        {{17, 255}, {276, 79}},
        {}};
    // There are 25 rows, and a higher kind keeps the raw pattern. Elsewhere a length is lowered
    // only if it is too long: offset 5 holds 38 and stays, offset 94 holds 149 and becomes 75 in
    // an image record.
    if (kind < std::size(strings))
        for (auto [offset, capacity] : strings[kind]) b[offset] = std::min(b[offset], capacity);
    return b;
}

Bytes WriteOf(const ObjectRecord& r) {
    // The buffer starts as 0xEE and not as zeros, so a byte that `Write` skips shows up instead of
    // passing for an empty field.
    Bytes b(r.ByteSize(), 0xEE);
    r.Write(b.data());
    return b;
}

// The spans must cover the record exactly, in order, and match its bytes.
void ExpectBytes(uint8_t kind, const Bytes& actual, const std::vector<Span>& spans) {
    // A fatal failure returns from this helper alone; a loop over the kinds in the caller goes on
    // with the next one.
    ASSERT_EQ(actual.size(), RecordSizeOfKind(kind));
    size_t at = 0;
    for (const auto& s : spans) {
        // Requiring the next offset to equal the running position makes the span list a full
        // account of the record: no byte can be left out or described twice.
        ASSERT_EQ(s.offset, at) << "kind " << int(kind) << ": gap or overlap";
        // Checked before the slice below, which would otherwise read past the end of the record.
        ASSERT_LE(at + s.bytes.size(), actual.size()) << "kind " << int(kind);
        EXPECT_EQ(Bytes(actual.begin() + at, actual.begin() + at + s.bytes.size()), s.bytes)
            << "kind " << int(kind) << " at offset " << s.offset;
        at += s.bytes.size();
    }
    // The loop cannot notice spans missing at the end, so the final position is compared with the
    // size.
    EXPECT_EQ(at, actual.size()) << "kind " << int(kind) << ": the spans stop short";
}
void ExpectLayout(uint8_t kind, const std::vector<Span>& spans) {
    ExpectBytes(kind, WriteOf(*CreateObjectRecord(kind)), spans);
}

TEST(RecordLayout, SizesOfEveryKind) {
    // Indexed by kind number. A size of 0 marks a kind that has no record, and such places must
    // stay in the table to keep the later ones aligned.
    const size_t sizes[] = {195, 133, 89, 89, 80, 178, 662, 465, 219, 112, 0,  0, 0, 0,
                            0,   0,   0,  0,  0,  75,  184, 452, 192, 356, 37, 0, 0};
    for (int k = 0; k < ObjectKindCount; ++k)
        EXPECT_EQ(RecordSizeOfKind(uint8_t(k)), sizes[k]) << k;
}

// The hand-written defaults of each kind, field by field.
std::vector<Span> DefaultLayout(uint8_t kind) {
    // Bytes 0 to 177 are common to images and image maps, so the map's layout below starts from a
    // copy of this.
    std::vector<Span> picture = {{0, I32(0)},      {4, U8(3)},    {5, Title(75)},
                                 {81, Fill(4, 0)}, {85, I16(0)},  {87, I16(0)},
                                 {89, U8(4)},      {90, I32(0)},  {94, Str(75, 11, "default.gif")},
                                 {170, I32(-2)},   {174, I32(-1)}};
    // The first 17 bytes shared by form elements, buttons, form starts and multimedia objects.
    const std::vector<Span> head = {
        {0, I32(0)}, {4, U8(0)}, {5, I32(0)}, {9, I32(0)}, {13, I32(0)}};
    // The spans passed in must start at offset 17, where the head ends, or the check for gaps in
    // `ExpectBytes` fails.
    auto with = [&](std::vector<Span> rest) {
        std::vector<Span> all = head;
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    };
    switch (kind) {
    case testoHtml:
        return {{0, I32(0)},
                {4, U8(3)},
                {5, Title(75)},
                {81, I32(-1)},
                {85, I32(-1)},
                {89, I32(0)},
                {93, I32(0x00FF0000)},
                {97, I32(0x000000FF)},
                {101, I32(0x00C0C0C0)},
                {105, Fill(80, 0xFF)},
                {185, I32(7)},
                {189, Fill(2, 0)},
                {191, I32(0)}};
    case internetLink: return {{0, I32(0)}, {4, U8(5)}, {5, Title(127)}};
    case zipLink:
    case genLink: return {{0, I32(0)}, {4, U8(5)}, {5, Title(79)}, {85, I32(0)}};
    // A keyword has neither data offset nor status: its string begins at byte 0 and fills the 80
    // bytes.
    case keyword: return {{0, Str(79, 79, "")}};
    case immagine: return picture;
    case mappaClic: {
        std::vector<Span> map = picture;
        map.push_back({178, Fill(4, 0)});
        // Thirty zones of 16 bytes follow from 182 on, so the last starts at 182 + 16 * 29 = 646
        // and ends at 662, the size of the record. A new zone points to no page (-1) and measures
        // 1 by 1.
        for (int z = 0; z < 30; ++z) {
            Bytes zone = I32(-1);
            for (const Bytes& part : {Fill(4, 0), I16(0), I16(0), I16(1), I16(1)})
                zone.insert(zone.end(), part.begin(), part.end());
            map.push_back({size_t(182 + 16 * z), zone});
        }
        return map;
    }
    case programma:
        return {
            {0, I32(0)}, {4, U8(1)}, {5, Title(75)}, {81, Str(127, 0, "")}, {209, Str(255, 0, "")}};
    case tabellaHtml: {
        // A new table has one row and one column, so the first of the 100 width bytes holds 100
        // and the rest stay 0.
        Bytes widths = Fill(100, 0);
        widths[0] = 100;
        return {{0, I32(-1)},      {4, U8(0)},     {5, Title(75)},
                {81, I32(0)},      {85, I16(0)},   {87, U8(0)},
                {88, U8(100)},     {89, U8(100)},  {90, U8(3)},
                {91, U8(2)},       {92, U8(1)},    {93, U8(1)},
                {94, U8(1)},       {95, U8(0)},    {96, U8(1)},
                {97, widths},      {197, I32(-1)}, {201, I32(0)},
                {205, Fill(2, 0)}, {207, I32(-1)}, {211, I32(0x00FFFFFF)},
                {215, I32(0)}};
    }
    case mappaFrame:
        return {{0, I32(0)},  {4, U8(1)},   {5, Title(79)}, {85, I32(0)},     {89, I32(56)},
                {93, I32(0)}, {97, I32(0)}, {101, I32(0)},  {105, Fill(7, 0)}};
    // Laid out by hand although its first 17 bytes match the shared head. The name claims 40
    // characters while its text has 16, so 24 NULs belong to it.
    case formato:
        return {{0, I32(0)},  {4, U8(0)},       {5, I32(0)},
                {9, I32(0)},  {13, I32(0)},     {17, Str(40, 40, "[nessun formato]")},
                {58, U8(0)},  {59, U8(0)},      {60, U8(2)},
                {61, I32(0)}, {65, Fill(2, 0)}, {67, Fill(8, 0)}};
    // The 87 bytes from 97 on are given as one run, because static fields and floating frames read
    // them in different ways and a new record has them zero for both.
    case inputStat: return with({{17, Str(79, 0, "")}, {97, Fill(87, 0)}});
    // The two integers at 184 and 188 are kept as spans of their own, since a reset clears them
    // while the bytes on both sides stay.
    case inputDin:
        return with({{17, Str(79, 0, "")},
                     {97, Str(79, 0, "")},
                     {177, Fill(7, 0)},
                     {184, I32(0)},
                     {188, I32(0)},
                     {192, Str(127, 0, "")},
                     {320, Str(127, 0, "")},
                     {448, Fill(4, 0)}});
    case bottoneCGI:
        return with({{17, Str(79, 0, "")},
                     {97, Str(79, 0, "")},
                     {177, I32(0)},
                     {181, I32(-1)},
                     {185, Fill(7, 0)}});
    case inizioForm:
        return with(
            {{17, Str(255, 0, "")}, {273, U8(0)}, {274, Fill(2, 0)}, {276, Str(79, 0, "")}});
    case multiMedia:
        return with({{17, I32(0)},
                     {21, I32(0)},
                     {25, Fill(2, 0)},
                     {27, I16(0)},
                     {29, Fill(2, 0)},
                     {31, I16(0)},
                     {33, I16(0)},
                     {35, I16(0)}});
    // A kind without a record has no spans.
    default: return {};
    }
}

// The 16 kinds with a size above 0 in the table of sizes. The default and reset tests run over
// this list, so a kind missing here is not checked by them.
const uint8_t RecordKinds[] = {testoHtml, internetLink, zipLink,     genLink,    keyword, immagine,
                               mappaClic, programma,    tabellaHtml, mappaFrame, formato, inputStat,
                               inputDin,  bottoneCGI,   inizioForm,  multiMedia};

TEST(RecordLayout, DefaultsOfANewRecordByteForByte) {
    for (uint8_t k : RecordKinds) ExpectLayout(k, DefaultLayout(k));
}

// What a reset leaves as it was: the data offset (the writer sets it), the
// reserved bytes, an embedded file's size, a frame set's stored lengths, and
// whatever a form element or multimedia object holds beyond its head (a reset
// frees its block and control and clears its subtype).
std::vector<std::pair<size_t, size_t>> KeptByReset(uint8_t kind) {
    // The pairs are offset and length. Bytes not listed must return to their defaults.
    switch (kind) {
    case testoHtml: return {{0, 4}, {189, 2}};
    case internetLink:
    case programma: return {{0, 4}};
    case zipLink:
    case genLink: return {{0, 4}, {85, 4}};
    case immagine: return {{0, 4}, {81, 4}};
    // In a zone the four bytes after the target page survive, so the kept ranges start at 186 and
    // repeat every 16 bytes.
    case mappaClic: {
        std::vector<std::pair<size_t, size_t>> kept = {{0, 4}, {81, 4}, {178, 4}};
        for (size_t z = 0; z < 30; ++z) kept.push_back({182 + 16 * z + 4, 4});
        return kept;
    }
    // The table's first integer is absent from the list: unlike the data offset of other records
    // it goes back to its default of -1.
    case tabellaHtml: return {{205, 2}};
    // Of the bytes from 85 on, those at 89 to 96 are reset, so the size at 89 becomes 56 again
    // while its neighbours keep their old values.
    case mappaFrame: return {{0, 4}, {85, 4}, {97, 15}};
    case formato: return {{0, 4}, {67, 8}};
    case inputStat: return {{0, 4}, {17, 167}};
    // The ranges 17 to 183 and 192 to 451 leave a gap, and the two integers in it are cleared.
    case inputDin: return {{0, 4}, {17, 167}, {192, 260}};
    // The range from 17 ends at 180, so the target page at 181 returns to -1 while the picture
    // just before it is kept. Bytes 9 to 16 stay too, which is not so for the static and dynamic
    // fields.
    case bottoneCGI: return {{0, 4}, {9, 8}, {17, 164}, {185, 7}};
    case inizioForm: return {{0, 4}, {9, 8}, {17, 339}};
    case multiMedia: return {{0, 4}, {17, 20}};
    default: return {};
    }
}

// A used record full of other values, reset as a deleted object is: every field
// the reset owns takes the same default bytes as a new record.
TEST(RecordLayout, AResetRecordHoldsTheDefaultsOfANewOne) {
    for (uint8_t kind : RecordKinds) {
        auto rec = CreateObjectRecord(kind);
        Bytes used = Pattern(kind, rec->ByteSize());
        // Byte 4 is the status except in a keyword, where it would be a letter of the text; there
        // the length byte is changed instead.
        used[kind == keyword ? 0 : 4] = 2; // a used status (a table of status 1 is never reset)
        rec->Read(used.data());
        // Works on the record in memory, and the result is judged by the bytes it writes.
        ResetObjectRecord(kind, *rec, -1);

        // Starts from the defaults and puts the old bytes back where a reset leaves them.
        std::vector<Span> expected = DefaultLayout(kind);
        for (auto [offset, length] : KeptByReset(kind)) {
            for (Span& s : expected) {
                // Kept ranges and spans need not share their borders, so the overlap is found byte
                // by byte. The range 17 to 183 of a dynamic field, for example, covers three
                // spans.
                for (size_t i = 0; i < s.bytes.size(); ++i)
                    if (s.offset + i >= offset && s.offset + i < offset + length)
                        s.bytes[i] = used[s.offset + i];
            }
        }
        ExpectBytes(kind, WriteOf(*rec), expected);
    }
}

// A record read from distinct bytes: every field comes from its own offset,
// and writing it back gives the same bytes except the reference fields (0).
class PatternRecord {
public:
    // The source bytes are kept beside the record, so expected values come from fixed offsets and
    // not from the code that parses them.
    explicit PatternRecord(uint8_t kind) : kind_(kind), rec_(CreateObjectRecord(kind)) {
        bytes_ = Pattern(kind, rec_->ByteSize());
        rec_->Read(bytes_.data());
    }
    // The cast is unchecked: T must be the type that `CreateObjectRecord` makes for this kind,
    // otherwise the behaviour is undefined.
    template <class T> T& As() { return static_cast<T&>(*rec_); }
    int32_t I32At(size_t off) const { return GetI32(bytes_.data(), off); }
    int16_t I16At(size_t off) const { return GetI16(bytes_.data(), off); }
    uint8_t U8At(size_t off) const { return bytes_[off]; }
    std::string StrAt(size_t off) const {
        return std::string(bytes_.begin() + off + 1, bytes_.begin() + off + 1 + bytes_[off]);
    }
    // Gives the length after `Pattern` has limited it to the field, which is what the record is
    // expected to hold.
    uint8_t StrLenAt(size_t off) const { return bytes_[off]; }

    // Each listed offset stands for four bytes that are written as 0 whatever was read. Bytes not
    // listed have to come back unchanged, and that is how fields without a name in the record are
    // covered.
    void ExpectWrittenBackWithReferencesAt(const std::vector<size_t>& refs) const {
        Bytes expected = bytes_;
        for (size_t r : refs) PutU32(expected.data(), r, 0);
        EXPECT_EQ(WriteOf(*rec_), expected) << "kind " << int(kind_);
    }

private:
    uint8_t kind_;
    std::unique_ptr<ObjectRecord> rec_;
    Bytes bytes_;
};

TEST(RecordLayout, FieldsComeFromTheirOffsetsAndReservedBytesAreKept) {
    {
        PatternRecord p(testoHtml);
        auto& r = p.As<TPageRecord>();
        EXPECT_EQ(r.DataOffset, p.I32At(0));
        EXPECT_EQ(r.Status, p.U8At(4));
        EXPECT_EQ(r.Title.length, p.StrLenAt(5));
        EXPECT_EQ(r.Multitext, p.I32At(81));
        EXPECT_EQ(r.Background, p.I32At(85));
        EXPECT_EQ(r.TextColor, p.I32At(89));
        EXPECT_EQ(r.LinkColor, p.I32At(93));
        EXPECT_EQ(r.VisitedColor, p.I32At(97));
        EXPECT_EQ(r.BackColor, p.I32At(101));
        EXPECT_EQ(r.Keywords[0], p.I32At(105));
        // The last of 20 keywords: 105 + 4 * 19 = 181.
        EXPECT_EQ(r.Keywords[19], p.I32At(181));
        EXPECT_EQ(r.TextLength, p.I32At(185));
        p.ExpectWrittenBackWithReferencesAt({191});
    }
    {
        PatternRecord p(internetLink);
        EXPECT_EQ(p.As<TUrlRecord>().Url.length, p.StrLenAt(5));
        // With no references listed, the whole record must come back exactly as it was read.
        p.ExpectWrittenBackWithReferencesAt({});
    }
    {
        PatternRecord p(genLink);
        auto& r = p.As<TFileLinkRecord>();
        EXPECT_EQ(r.FileName.length, p.StrLenAt(5));
        EXPECT_EQ(r.FileSize, p.I32At(85));
        p.ExpectWrittenBackWithReferencesAt({});
    }
    {
        PatternRecord p(keyword);
        EXPECT_EQ(p.As<TKeywordRecord>().Keyword.length, p.StrLenAt(0));
        p.ExpectWrittenBackWithReferencesAt({});
    }
    {
        PatternRecord p(mappaClic);
        auto& r = p.As<TImageMapRecord>();
        EXPECT_EQ(r.Width, p.I16At(85));
        EXPECT_EQ(r.Height, p.I16At(87));
        EXPECT_EQ(r.VAlign, p.U8At(89));
        EXPECT_EQ(r.Path.length, p.StrLenAt(94));
        EXPECT_EQ(r.Transparent, p.I32At(170));
        EXPECT_EQ(r.CacheState, p.I32At(174));
        EXPECT_EQ(r.Zones[0].TargetPage, p.I32At(182));
        // The first and the last zone together fix the step of 16 bytes. Within a zone the
        // position starts 8 bytes in; the four bytes skipped are covered by the comparison below.
        EXPECT_EQ(r.Zones[29].TargetPage, p.I32At(646));
        EXPECT_EQ(r.Zones[29].Left, p.I16At(654));
        EXPECT_EQ(r.Zones[29].Top, p.I16At(656));
        EXPECT_EQ(r.Zones[29].Width, p.I16At(658));
        EXPECT_EQ(r.Zones[29].Height, p.I16At(660));
        p.ExpectWrittenBackWithReferencesAt({90});
    }
    {
        PatternRecord p(programma);
        auto& r = p.As<TProgramRecord>();
        EXPECT_EQ(r.Description.length, p.StrLenAt(5));
        EXPECT_EQ(r.CommandLine.length, p.StrLenAt(81));
        EXPECT_EQ(r.WebReference.length, p.StrLenAt(209));
        p.ExpectWrittenBackWithReferencesAt({});
    }
    {
        PatternRecord p(tabellaHtml);
        auto& r = p.As<TTableRecord>();
        // The field is unsigned, so the signed value is cast to compare the same 32 bits.
        EXPECT_EQ(r.StoredCellColorsField, uint32_t(p.I32At(81)));
        EXPECT_EQ(r.CellColorsSize, p.I16At(85));
        EXPECT_EQ(r.Fixed, p.U8At(87));
        EXPECT_EQ(r.HeightPercent, p.U8At(88));
        EXPECT_EQ(r.WidthPercent, p.U8At(89));
        EXPECT_EQ(r.CellPadding, p.U8At(90));
        EXPECT_EQ(r.CellSpacing, p.U8At(91));
        EXPECT_EQ(r.Border, p.U8At(92));
        EXPECT_EQ(r.Rows, p.U8At(93));
        EXPECT_EQ(r.Columns, p.U8At(94));
        EXPECT_EQ(r.HAlign, p.U8At(95));
        EXPECT_EQ(r.VAlign, p.U8At(96));
        // The last of the 100 widths, at 97 + 99, shows that the array has its full length.
        EXPECT_EQ(r.ColumnWidths[99], p.U8At(196));
        EXPECT_EQ(r.TableBackground, p.I32At(207));
        // No array in memory: the CellColors field is written 0.
        p.ExpectWrittenBackWithReferencesAt({81, 201});
    }
    {
        PatternRecord p(mappaFrame);
        auto& r = p.As<TMultitextRecord>();
        EXPECT_EQ(r.FrameSpecBytes, p.I32At(85));
        EXPECT_EQ(r.FrameSpecSize, p.I32At(89));
        EXPECT_EQ(r.FramesetHtmlLength, p.I32At(97));
        EXPECT_EQ(r.FramesetHtmlOffset, p.I32At(101));
        p.ExpectWrittenBackWithReferencesAt({93});
    }
    {
        PatternRecord p(formato);
        auto& r = p.As<TTextFormatRecord>();
        EXPECT_EQ(r.DataBlockSize, p.I32At(13));
        EXPECT_EQ(r.Name.length, p.StrLenAt(17));
        EXPECT_EQ(r.Style, p.U8At(58));
        EXPECT_EQ(r.Face, p.U8At(59));
        EXPECT_EQ(r.SizeIndex, p.U8At(60));
        EXPECT_EQ(r.Color, p.I32At(61));
        p.ExpectWrittenBackWithReferencesAt({5, 9});
    }
    {
        PatternRecord p(inputStat);
        auto& r = p.As<TFormFieldRecord>();
        EXPECT_EQ(r.Subtype, p.U8At(4));
        EXPECT_EQ(r.BlockSize, p.I32At(13));
        EXPECT_EQ(r.Name.length, p.StrLenAt(17));
        EXPECT_EQ(r.Value().length, p.StrLenAt(97));
        // The frame fields lie inside the 80 bytes of the value string at 97. They are a second
        // reading of the same bytes, so writing one view changes the other.
        EXPECT_EQ(r.FrameBorderColor(), p.I32At(100));
        EXPECT_EQ(r.FrameCallingPage(), p.I32At(104));
        EXPECT_EQ(r.FramePageShown(), p.I32At(108));
        EXPECT_EQ(r.Columns(), p.U8At(177));
        // Shares its byte with the low half of the frame width at 182; which reading applies
        // depends on the subtype.
        EXPECT_EQ(r.MultipleSelection(), p.U8At(182));
        EXPECT_EQ(r.FrameHeight(), p.I16At(180));
        EXPECT_EQ(r.FrameWidth(), p.I16At(182));
        p.ExpectWrittenBackWithReferencesAt({5, 9});
    }
    {
        PatternRecord p(inputDin);
        auto& r = p.As<TDynamicFieldRecord>();
        EXPECT_EQ(r.SecondText.length, p.StrLenAt(97));
        EXPECT_EQ(r.Columns, p.U8At(177));
        EXPECT_EQ(r.Rows, p.U8At(178));
        EXPECT_EQ(r.WidthChars, p.U8At(179));
        EXPECT_EQ(r.MultipleSelection, p.U8At(182));
        EXPECT_EQ(r.FillMode, p.U8At(183));
        EXPECT_EQ(r.Memory184, p.I32At(184));
        EXPECT_EQ(r.Memory188, p.I32At(188));
        EXPECT_EQ(r.Source.length, p.StrLenAt(192));
        EXPECT_EQ(r.QueryWord2.length, p.StrLenAt(320));
        EXPECT_EQ(r.Byte448, p.U8At(448));
        EXPECT_EQ(r.Byte449, p.U8At(449));
        p.ExpectWrittenBackWithReferencesAt({5, 9});
    }
    {
        PatternRecord p(bottoneCGI);
        auto& r = p.As<TFormButtonRecord>();
        EXPECT_EQ(r.Name.length, p.StrLenAt(17));
        EXPECT_EQ(r.Caption.length, p.StrLenAt(97));
        EXPECT_EQ(r.Picture, p.I32At(177));
        EXPECT_EQ(r.TargetPage, p.I32At(181));
        // Offset 9 is not a reference in this record, so its bytes must survive, unlike in the
        // form fields above.
        p.ExpectWrittenBackWithReferencesAt({5});
    }
    {
        PatternRecord p(inizioForm);
        auto& r = p.As<TFormStartRecord>();
        EXPECT_EQ(r.Action.length, p.StrLenAt(17));
        EXPECT_EQ(r.SendEnctype, p.U8At(273));
        EXPECT_EQ(r.Enctype.length, p.StrLenAt(276));
        p.ExpectWrittenBackWithReferencesAt({5});
    }
    {
        PatternRecord p(multiMedia);
        auto& r = p.As<TMultimediaRecord>();
        EXPECT_EQ(r.MediaFile, p.I32At(17));
        EXPECT_EQ(r.Picture, p.I32At(21));
        EXPECT_EQ(r.ActionType, p.U8At(25));
        EXPECT_EQ(r.RepeatCount, p.I16At(27));
        EXPECT_EQ(r.PlayCounter, p.I16At(31));
        EXPECT_EQ(r.Width, p.I16At(33));
        EXPECT_EQ(r.Height, p.I16At(35));
        // Here both 5 and 9 are written as 0, as in the static and dynamic fields.
        p.ExpectWrittenBackWithReferencesAt({5, 9});
    }
}

TEST(RecordLayout, TableCellColorsFieldTellsWhetherTheArrayIsStored) {
    TTableRecord t;
    // The status is set in use and no array is given, so a zero can come only from the missing
    // array.
    t.Status = 2;
    EXPECT_EQ(GetU32(WriteOf(t).data(), 81), 0u);
    t.CellColors = std::vector<int32_t>{-1};
    // The size counts bytes: one colour of 32 bits makes 4.
    t.CellColorsSize = 4;
    // Only the difference from 0 matters to a reader of the field, so no particular value is
    // required.
    EXPECT_NE(GetU32(WriteOf(t).data(), 81), 0u);
    // The array is still in memory here, which shows that the status alone is enough to suppress
    // it.
    t.Status = 0;
    EXPECT_EQ(GetU32(WriteOf(t).data(), 81), 0u) << "a free table stores no array";
}

TEST(RecordLayout, NewPageTitleIsTheDefaultFollowedBy48Nuls) {
    Bytes b = WriteOf(*CreateObjectRecord(testoHtml));
    // The title's text starts behind the length byte at 5 and runs to 80, 75 characters in all.
    // The default text fills 27 of them, which leaves 48.
    std::string title(b.begin() + 6, b.begin() + 81);
    // The NULs count in the comparison because both strings carry their length; a C string would
    // stop at the first one.
    EXPECT_EQ(title, std::string(DefaultObjectTitle) + std::string(48, '\0'));
}

} // namespace
} // namespace tavo
