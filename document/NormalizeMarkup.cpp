// The normalising copy through which page text is stored, loaded, pasted and exported.
#include "document/NormalizeMarkup.h"

#include "document/ObjectRef.h"
#include "document/ObjectStore.h"
#include "document/Records.h"

#include <array>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tavo {

namespace {

// Ordered so that the characters of a text run are the classes from Space on.
enum CharClass : uint8_t { End, Drop, LineBreak, TagStart, Space, Text };

constexpr std::array<uint8_t, 256> MakeClasses() {
    std::array<uint8_t, 256> c{};
    for (int i = 0; i < 256; ++i) c[i] = i < 32 ? Drop : Text;
    c[0] = End;
    c['\n'] = Text; // line feeds stay in the text; the layout reads them
    c['\r'] = LineBreak;
    c[' '] = Space;
    c['<'] = TagStart;
    c['>'] = Drop; // a '>' of the text is always written as an entity
    return c;
}
constexpr std::array<uint8_t, 256> Classes = MakeClasses();

constexpr size_t NoPos = SIZE_MAX;

// Tags whose last position in the output is remembered until content follows,
// so that a tag made redundant by the next one can be blanked out.
enum Remembered { PosB, PosI, PosTT, PosSize, PosColor, PosLink, PosCount };

// The spans that CloseOpenSpans ends, in the order it ends them.
enum Span { SpanB, SpanI, SpanTT, SpanLink, SpanPre, SpanCount };
constexpr const char* SpanCloser[SpanCount] = {"</B>", "</I>", "</TT>", "<%>", "</PRE>"};
constexpr size_t SpanCloserLength[SpanCount] = {4, 4, 5, 3, 6};
// The openers of B, I and TT as they are written, whatever attributes the source
// gave them: the layout and the painter know them only in this form.
constexpr const char* SpanOpener[SpanCount] = {"<B>", "<I>", "<TT>", nullptr, nullptr};

// Alignment as the layout numbers it.
constexpr int AlignUnknown = -1, AlignLeft = 0, AlignRight = 1, AlignCentre = 2;

const char CentreTag[] = "<CENTER          >";
const char LeftTag[] = "<DIV ALIGN=LEFT  >";
constexpr size_t AlignTagLength = 18;

// An owed cell mark keeps room for the mark itself: one met in the source takes
// just that room, and one still owed at the end is written there, followed by a
// line feed where the buffer has room for it.
constexpr size_t MarkReserve = 4;
// Marks that can be owed at once: each one keeps its reserve in the buffer.
constexpr size_t MarkCapacity = PageTextMax / MarkReserve + 1;

// The characters of a tag up to and including its '>', or up to the end of
// the text when it has none (the walk of CountToChar, kept inline because the
// copy meets a tag every few characters). `avail` characters precede the NUL.
size_t TagLength(const char* p, size_t avail) {
    size_t n = 1;
#ifdef __SSE2__
    const __m128i gt = _mm_set1_epi8('>'), nul = _mm_setzero_si128();
    for (; n + 16 <= avail + 1; n += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n));
        int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, gt), _mm_cmpeq_epi8(v, nul)));
        if (mask != 0) {
            n += static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
            return p[n] == '>' ? n + 1 : n;
        }
    }
#else
    (void)avail;
#endif
    while (p[n] != '>' && p[n] != '\0') ++n;
    return p[n] == '>' ? n + 1 : n;
}

// A run of text and blanks: up to the next tag, control character other than
// LF, stray '>' or the end.
struct TextRun {
    size_t length = 0;
    size_t stored = 0;    // how far it was copied on the way
    bool content = false; // whether it holds more than blanks
};

// Measures the run at `p`, whose text ends `avail` characters on, copying it
// to `out` on the way as far as `outRoom` allows, whole blocks at a time
// (the copy may pass the run: what lands past it is overwritten by what follows).
TextRun ScanRun(const char* p, size_t avail, char* out, size_t outRoom) {
    TextRun run;
    size_t n = 0;
#ifdef __SSE2__
    // Sixteen characters first, as most runs are shorter, then thirty-two a step.
    const __m128i lf = _mm_set1_epi8('\n'), blank = _mm_set1_epi8(' ');
    const __m128i lastControl = _mm_set1_epi8(31);
    // '<' and '>' differ only in bit 1, and no other character sets that bit to '>'.
    const __m128i bit1 = _mm_set1_epi8(2), gt = _mm_set1_epi8('>');
    auto stops = [&](__m128i v) {
        __m128i control = _mm_andnot_si128(_mm_cmpeq_epi8(v, lf),
                                           _mm_cmpeq_epi8(_mm_min_epu8(v, lastControl), v));
        __m128i tag = _mm_cmpeq_epi8(_mm_or_si128(v, bit1), gt);
        return static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(control, tag)));
    };
    auto blanks = [&](__m128i v) {
        return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, blank)));
    };
    if (16 <= avail) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (16 <= outRoom) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), a);
            run.stored = 16;
        }
        uint32_t mask = stops(a);
        uint32_t other = ~blanks(a) & 0xFFFF;
        if (mask != 0) {
            run.content = (other & (mask ^ (mask - 1)) & ~mask) != 0;
            run.length = static_cast<size_t>(__builtin_ctz(mask));
            return run;
        }
        run.content = other != 0;
        n = 16;
    }
    for (; n + 32 <= avail; n += 32) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n + 16));
        if (n + 32 <= outRoom) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), a);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n + 16), b);
            run.stored = n + 32;
        }
        uint32_t mask = stops(a) | (stops(b) << 16);
        uint32_t other = ~(blanks(a) | (blanks(b) << 16));
        if (mask != 0) {
            // The stop itself is set in `mask`: below it lies the run.
            run.content |= (other & (mask ^ (mask - 1)) & ~mask) != 0;
            run.length = n + static_cast<size_t>(__builtin_ctz(mask));
            return run;
        }
        run.content |= other != 0;
    }
#else
    (void)avail;
    (void)out;
    (void)outRoom;
#endif
    for (; Classes[static_cast<unsigned char>(p[n])] >= Space; ++n) run.content |= p[n] != ' ';
    run.length = n;
    return run;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// A tag name, upper-cased: after '<' or "</", up to the '>'. Only its first
// characters are at hand (those the rules look at); `n` is its whole length.
struct TagName {
    const char* p;
    size_t n;

    template <size_t K> bool startsWith(const char (&prefix)[K]) const {
        return K - 1 <= n && std::memcmp(p, prefix, K - 1) == 0;
    }
    template <size_t K> bool is(const char (&name)[K]) const {
        return n == K - 1 && std::memcmp(p, name, K - 1) == 0;
    }
    // The name alone or followed by attributes after a blank.
    template <size_t K> bool isWithAttributes(const char (&name)[K]) const {
        return startsWith(name) && (n == K - 1 || p[K - 1] == ' ');
    }
};

// Value of a hexadecimal digit of either case; 0xFF for any other character.
constexpr std::array<uint8_t, 256> MakeHexDigits() {
    std::array<uint8_t, 256> h{};
    for (auto& v : h) v = 0xFF;
    for (int i = 0; i < 10; ++i) h['0' + i] = static_cast<uint8_t>(i);
    for (int i = 0; i < 6; ++i) {
        h['A' + i] = static_cast<uint8_t>(10 + i);
        h['a' + i] = static_cast<uint8_t>(10 + i);
    }
    return h;
}
constexpr std::array<uint8_t, 256> HexDigits = MakeHexDigits();

// Hex digits as a value; false when one of them is not a digit.
template <int Digits> bool ReadHex(const char* p, uint32_t& value) {
    uint32_t v = 0;
    uint8_t bad = 0;
    for (int i = 0; i < Digits; ++i) {
        uint8_t d = HexDigits[static_cast<unsigned char>(p[i])];
        bad |= d;
        v = v * 16 + (d & 15);
    }
    value = v;
    return (bad & 0xF0) == 0;
}

template <class T> T& CopyRecord(ObjectRecord& to, const ObjectRecord& from) {
    T& t = static_cast<T&>(to);
    t = static_cast<const T&>(from);
    return t;
}

// A new record of `kind` holding a copy of record `index`, with memory of its
// own for the cell colours or the block and no control of the shown page.
int32_t CloneElement(uint8_t kind, int32_t index) {
    int32_t copy = AllocObjectSlot(kind);
    const ObjectRecord& from = ObjectStore.Record(kind, index);
    ObjectRecord& to = ObjectStore.Record(kind, copy);
    // clang-format off
    switch (kind) {
    case tabellaHtml: CopyRecord<TTableRecord>(to, from).Status = 2; break;
    case inputStat:   CopyRecord<TFormFieldRecord>(to, from).Control.reset(); break;
    case inputDin:    CopyRecord<TDynamicFieldRecord>(to, from).Control.reset(); break;
    case bottoneCGI:  CopyRecord<TFormButtonRecord>(to, from).Control.reset(); break;
    case inizioForm:  CopyRecord<TFormStartRecord>(to, from).Control.reset(); break;
    case multiMedia:  CopyRecord<TMultimediaRecord>(to, from).Control.reset(); break;
    default: break;
    }
    // clang-format on
    return copy;
}

class Normalizer {
public:
    Normalizer(char* source, char* dest, bool processObjects, bool cloneObjects)
        : src_(source), srcLength_(std::strlen(source)), dst_(dest),
          processObjects_(processObjects), cloneObjects_(cloneObjects) {
        for (auto& p : pos_) p = NoPos;
    }

    uint16_t Run() {
        try {
            Copy();
        } catch (...) {
            // A failed clone leaves a well-formed text behind before it reaches
            // the caller's handler.
            Finish();
            throw;
        }
        return Finish();
    }

private:
    void Copy() {
        while (!stop_) {
            unsigned char c = static_cast<unsigned char>(src_[rp_]);
            if (c == '<') {
                Tag();
                continue;
            }
            uint8_t k = Classes[c];
            if (k >= Space) {
                CopyRun();
            } else if (k == Drop) {
                ++rp_;
            } else if (k == LineBreak) {
                if (!Emit("<BR>", 4)) return;
                ++rp_;
            } else {
                return;
            }
        }
    }

    uint16_t Finish() {
        CloseOpenSpans();
        while (marks_ > 0) {
            --marks_;
            Put(markStack_[marks_] == 'E' ? "<TE>" : "<TF>", MarkReserve);
            // The marks still owed after this one keep their room.
            if (wp_ + MarkReserve * marks_ < PageTextMax) Put("\n", 1);
        }
        dst_[wp_] = '\0';
        return static_cast<uint16_t>(wp_ + 1);
    }

    // What ends the copy must always fit: limit_ is PageTextMax less the
    // closers of the open spans and the owed cell marks, and wp_ never passes it.
    void SetOpen(Span s, bool open) {
        if (open_[s] == open) return;
        open_[s] = open;
        if (open) limit_ -= SpanCloserLength[s];
        else limit_ += SpanCloserLength[s];
    }
    size_t Room() const { return limit_ - wp_; }
    // Whether `n` more bytes fit; if not, the copy stops here.
    bool Fits(size_t n) {
        if (n <= Room()) return true;
        stop_ = true;
        return false;
    }
    void Put(const char* s, size_t n) {
        std::memcpy(dst_ + wp_, s, n);
        wp_ += n;
    }
    bool Emit(const char* s, size_t n) {
        if (!Fits(n)) return false;
        Put(s, n);
        return true;
    }
    // The tag at the read position, `len` characters, upper-cased.
    void PutTag(size_t len) {
        char* to = dst_ + wp_;
        wp_ += len;
        if (len <= UpperSize) {
            // Whole blocks when the buffer has room past the tag: what lands
            // past it is overwritten by what follows.
            if (len <= 16 && to + 16 <= dst_ + PageBufferSize) std::memcpy(to, upper_, 16);
            else if (to + UpperSize <= dst_ + PageBufferSize) std::memcpy(to, upper_, UpperSize);
            else std::memcpy(to, upper_, len);
            return;
        }
        const char* from = src_ + rp_;
        for (size_t i = 0; i < len; ++i) to[i] = Upper(from[i]);
    }
    bool KeepTag(size_t len, size_t alsoReserved = 0) {
        if (!Fits(len + alsoReserved)) return false;
        PutTag(len);
        return true;
    }
    void Blank(size_t pos, size_t n) { std::memset(dst_ + pos, '\t', n); }
    // Content has been written: every position remembered so far lies before it.
    void ForgetPositions() { fresh_ = wp_; }
    bool Remembers(Remembered at) const { return pos_[at] != NoPos && pos_[at] >= fresh_; }

    // Ends every open span, before a table and at each cell mark, so that a
    // cell starts from the page's plain format.
    void CloseOpenSpans() {
        for (int s = 0; s < SpanCount; ++s) {
            if (!open_[s]) continue;
            SetOpen(static_cast<Span>(s), false);
            Put(SpanCloser[s], SpanCloserLength[s]);
        }
        ForgetPositions();
        size_ = 2;
        colour_ = -1;
        align_ = AlignUnknown;
    }

    void CopyRun() {
        size_t start = rp_;
        TextRun run = ScanRun(src_ + start, srcLength_ - start, dst_ + wp_, PageBufferSize - wp_);
        rp_ = start + run.length;
        bool content = run.content;
        size_t n = run.length;
        if (n > Room()) {
            n = Room();
            stop_ = true;
            // Text is cut before an entity that would not fit whole.
            for (size_t k = n, back = 0; k > 0 && back < 8; --k, ++back) {
                char c = src_[start + k - 1];
                if (c == ';') break;
                if (c == '&') {
                    n = k - 1;
                    break;
                }
            }
            content = false;
            for (size_t k = 0; k < n && !content; ++k) content = src_[start + k] != ' ';
        }
        if (run.stored < n)
            std::memcpy(dst_ + wp_ + run.stored, src_ + start + run.stored, n - run.stored);
        wp_ += n;
        // Set without a branch: text runs and runs of blanks come in no order.
        fresh_ = content ? wp_ : fresh_;
    }

    void Tag() {
        size_t len = MeasureTag();
        if (src_[rp_ + len - 1] != '>') {
            // No '>' before the end: the tag runs to the end and is dropped whole.
            rp_ += len;
            return;
        }
        bool closing = upper_[1] == '/';
        TagName name{upper_ + 1 + closing, len - 2 - closing};
        if (name.n > 0) Dispatch(name, closing, len);
        if (!stop_) rp_ += len;
    }

    // The length of the tag at the read position (TagLength), with its first
    // UpperSize characters upper-cased into upper_ on the way.
    size_t MeasureTag() {
        const char* from = src_ + rp_;
#ifdef __SSE2__
        // Most tags end within their first sixteen characters.
        for (size_t k = 0; k < UpperSize && rp_ + k + 16 <= srcLength_ + 1; k += 16) {
            const __m128i a1 = _mm_set1_epi8('a' - 1), z1 = _mm_set1_epi8('z' + 1);
            const __m128i caseBit = _mm_set1_epi8(32), gt = _mm_set1_epi8('>');
            const __m128i nul = _mm_setzero_si128();
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
            __m128i end = _mm_or_si128(_mm_cmpeq_epi8(v, gt), _mm_cmpeq_epi8(v, nul));
            __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(v, a1), _mm_cmplt_epi8(v, z1));
            v = _mm_sub_epi8(v, _mm_and_si128(lower, caseBit));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(upper_ + k), v);
            auto ends = static_cast<uint32_t>(_mm_movemask_epi8(end));
            if (ends != 0) {
                size_t n = k + static_cast<size_t>(__builtin_ctz(ends));
                return from[n] == '>' ? n + 1 : n;
            }
            if (k + 16 == UpperSize) return TagLength(from, srcLength_ - rp_);
        }
#endif
        size_t len = TagLength(from, srcLength_ - rp_);
        size_t n = len < UpperSize ? len : UpperSize;
        for (size_t i = 0; i < n; ++i) upper_[i] = Upper(from[i]);
        return len;
    }

    void Dispatch(const TagName& name, bool closing, size_t len) {
        switch (name.p[0]) {
        case '$':
            if (!closing && len == ObjectTagLength) ObjectTag(len);
            break;
        case '%':
            if (!closing && name.n == 1) LinkEnd(len);
            break;
        case 'B':
            if (name.isWithAttributes("B")) SpanTag(SpanB, PosB, closing);
            else if (name.startsWith("BR")) KeepTag(len);
            break;
        case 'I':
            if (name.isWithAttributes("I")) SpanTag(SpanI, PosI, closing);
            break;
        case 'T':
            if (name.isWithAttributes("TT")) SpanTag(SpanTT, PosTT, closing);
            else if (name.is("TF") || name.is("TE")) CellMark(name.p[1]);
            break;
        case 'C':
            if (name.startsWith("CENTER")) Centre(closing);
            break;
        case 'D':
            if (!closing && name.n > 10 && name.startsWith("DIV ALIGN=")) {
                char side = name.p[10];
                if (side == 'R') Align(AlignRight, len);
                else if (side == 'L') Align(AlignLeft, len);
            }
            break;
        case 'F':
            if (!closing) Font(name);
            break;
        case 'H':
            if (!closing && name.isWithAttributes("HR")) KeepTag(len);
            break;
        case 'L':
            if (!closing && name.isWithAttributes("LI")) KeepTag(len);
            break;
        case 'U':
        case 'O':
            if (closing ? (name.is("UL") || name.is("OL"))
                        : (name.isWithAttributes("UL") || name.isWithAttributes("OL")))
                KeepTag(len);
            break;
        case 'P':
            if (closing ? name.is("PRE") : name.isWithAttributes("PRE")) Pre(closing, len);
            break;
        default: break;
        }
    }

    void SpanTag(Span span, Remembered at, bool closing) {
        const size_t openerLength = SpanCloserLength[span] - 1;
        if (!closing) {
            if (open_[span]) return;
            if (!Fits(openerLength + SpanCloserLength[span])) return;
            pos_[at] = wp_;
            Put(SpanOpener[span], openerLength);
            SetOpen(span, true);
            return;
        }
        if (!open_[span]) return;
        SetOpen(span, false);
        if (Remembers(at)) {
            // Nothing between opener and closer: neither is needed.
            Blank(pos_[at], openerLength);
            pos_[at] = NoPos;
            return;
        }
        // Its reserve was kept while the span was open.
        Put(SpanCloser[span], SpanCloserLength[span]);
    }

    void LinkEnd(size_t len) {
        if (!processObjects_ || !open_[SpanLink]) return;
        SetOpen(SpanLink, false);
        if (Remembers(PosLink)) {
            // A link without text disappears.
            Blank(pos_[PosLink], ObjectTagLength);
            pos_[PosLink] = NoPos;
            return;
        }
        PutTag(len);
    }

    void Centre(bool closing) {
        if (closing) {
            if (!Emit(LeftTag, AlignTagLength)) return;
            align_ = AlignLeft;
            return;
        }
        if (align_ == AlignCentre) {
            Emit("<BR>", 4);
            return;
        }
        if (!Emit(CentreTag, AlignTagLength)) return;
        align_ = AlignCentre;
    }

    void Align(int side, size_t len) {
        if (align_ == side) {
            Emit("<BR>", 4);
            return;
        }
        if (!KeepTag(len)) return;
        align_ = side;
    }

    // <FONT SIZE=n> and <FONT COLOR=#rrggbb>, known by their first characters;
    // attributes after them are left out of the tag written.
    void Font(const TagName& name) {
        auto endsAt = [&](size_t k) { return name.n == k || (name.n > k && name.p[k] == ' '); };
        bool isSize =
            endsAt(11) && name.startsWith("FONT SIZE=") && name.p[10] >= '1' && name.p[10] <= '7';
        uint32_t rgb = 0;
        bool isColour =
            endsAt(18) && name.startsWith("FONT COLOR=#") && ReadHex<6>(name.p + 12, rgb);
        if (!isSize && !isColour) return;
        if (open_[SpanPre]) return; // PRE text keeps one face and size
        int32_t value = 0;
        if (isSize) {
            value = name.p[10] - '1';
            if (value == size_) return;
        } else {
            value = static_cast<int32_t>(rgb);
            if (value == colour_) return;
        }
        const size_t len = isSize ? 13 : 20;
        char tag[20];
        std::memcpy(tag, upper_, len - 1);
        tag[len - 1] = '>';
        // The spans are closed around the font change and opened again after it.
        size_t around = 0;
        for (int s = SpanB; s <= SpanTT; ++s)
            if (open_[s]) around += 2 * SpanCloserLength[s] - 1;
        if (!Fits(around + len)) return;
        Remembered at = isSize ? PosSize : PosColor;
        if (Remembers(at)) Blank(pos_[at], len); // the last one had no content
        (isSize ? size_ : colour_) = value;
        for (int s = SpanB; s <= SpanTT; ++s)
            if (open_[s]) Put(SpanCloser[s], SpanCloserLength[s]);
        pos_[at] = wp_;
        Put(tag, len);
        static constexpr struct {
            Span span;
            Remembered at;
            const char* tag;
            size_t n;
        } reopen[] = {{SpanTT, PosTT, "<TT>", 4}, {SpanI, PosI, "<I>", 3}, {SpanB, PosB, "<B>", 3}};
        for (const auto& r : reopen) {
            if (!open_[r.span]) continue;
            pos_[r.at] = wp_;
            Put(r.tag, r.n);
        }
    }

    void Pre(bool closing, size_t len) {
        // PRE survives only the editor's own store and load, never a paste.
        if (!processObjects_ || cloneObjects_) return;
        if (closing) {
            if (!open_[SpanPre]) return;
            SetOpen(SpanPre, false);
            PutTag(len);
            return;
        }
        if (open_[SpanPre]) return;
        if (!KeepTag(len, SpanCloserLength[SpanPre])) return;
        SetOpen(SpanPre, true);
    }

    void CellMark(char which) {
        CloseOpenSpans();
        if (marks_ == 0) {
            Emit("<BR>", 4);
            return;
        }
        --marks_;
        limit_ += MarkReserve;
        // A closing form is written as the mark itself: the layout ends cells
        // only at "<TF>" and "<TE>".
        const char mark[4] = {'<', 'T', which, '>'};
        Put(mark, 4);
    }

    void PushMarks(size_t cells) {
        for (size_t k = 0; k < cells && marks_ < MarkCapacity; ++k) {
            markStack_[marks_++] = k == 0 ? 'E' : 'F';
            limit_ -= MarkReserve;
        }
    }

    void ObjectTag(size_t len) {
        uint32_t ref = 0;
        if (!ReadHex<8>(upper_ + 2, ref)) return;
        uint8_t kind = ObjectRefKind(ref);
        auto index = static_cast<int32_t>(ObjectRefIndex(ref));
        if (!processObjects_) {
            if (kind != immagine && kind != mappaClic) return;
            if (!KeepTag(len)) return;
            pos_[PosLink] = NoPos;
            return;
        }
        pos_[PosLink] = NoPos;
        switch (kind) {
        case testoHtml:
        case internetLink:
        case zipLink:
        case genLink:
        case programma: Link(len); return;
        default: break;
        }
        if (!ObjectStore.Has(kind, index)) return;
        switch (kind) {
        case immagine:
        case mappaClic:
            if (!KeepTag(len)) return;
            ForgetPositions();
            return;
        case tabellaHtml:
        case inputStat:
        case inputDin:
        case multiMedia: Element(kind, index, len, true); return;
        case bottoneCGI:
        case inizioForm: Element(kind, index, len, false); return;
        default: KeepTag(len); return;
        }
    }

    void Link(size_t len) {
        // Links do not nest: an open one ends where the next begins.
        size_t before = open_[SpanLink] ? 3 : 0;
        if (!Fits(before + len + (open_[SpanLink] ? 0 : SpanCloserLength[SpanLink]))) return;
        if (before) Put("<%>", 3);
        SetOpen(SpanLink, true);
        pos_[PosLink] = wp_;
        PutTag(len);
    }

    // Tables, form elements and multimedia objects.
    void Element(uint8_t kind, int32_t index, size_t len, bool content) {
        ObjectRecord* record = ObjectStore.Find(kind, index);
        // A free record is dropped in both modes: a clone of it would be free
        // too and handed out again while the text still names it.
        if (record == nullptr || record->StatusByte() == 0) return;
        size_t cells = 0;
        if (kind == tabellaHtml) {
            auto* table = static_cast<TTableRecord*>(record);
            cells = static_cast<size_t>(table->Rows) * table->Columns;
        }
        if (!Fits(len + cells * MarkReserve)) return;
        if (cloneObjects_) {
            int32_t copy = CloneElement(kind, index);
            ObjectRef ref = MakeObjectRef(kind, static_cast<uint32_t>(copy));
            EncodeObjectRef(src_ + rp_ + 2, ref);
            EncodeObjectRef(upper_ + 2, ref);
            record = &ObjectStore.Record(kind, copy);
        }
        if (content) ForgetPositions();
        if (kind == tabellaHtml) {
            CloseOpenSpans();
            PutTag(len);
            align_ = static_cast<TTableRecord*>(record)->HAlign;
            PushMarks(cells);
            return;
        }
        PutTag(len);
    }

    static constexpr size_t UpperSize = 32;
    char upper_[UpperSize];

    char* src_;
    size_t srcLength_;
    char* dst_;
    bool processObjects_;
    bool cloneObjects_;
    size_t rp_ = 0;
    size_t wp_ = 0;
    bool stop_ = false;
    bool open_[SpanCount] = {};
    size_t limit_ = PageTextMax;
    size_t fresh_ = 0; // positions before this one are followed by content
    size_t pos_[PosCount];
    int32_t size_ = -1;   // font size index; unknown at the start
    int32_t colour_ = -1; // 0xRRGGBB as written in the tag; unknown
    int align_ = AlignUnknown;
    size_t marks_ = 0;
    std::array<char, MarkCapacity> markStack_;
};

} // namespace

uint16_t NormalizeMarkup(char* source, char* dest, bool processObjects, bool cloneObjects) {
    Normalizer n(source, dest, processObjects, cloneObjects);
    return n.Run();
}

std::string NormalizeMarkup(std::string& source, bool processObjects, bool cloneObjects) {
    std::string dest(PageBufferSize, '\0');
    uint16_t n = NormalizeMarkup(source.data(), dest.data(), processObjects, cloneObjects);
    dest.resize(n - 1);
    return dest;
}

} // namespace tavo
