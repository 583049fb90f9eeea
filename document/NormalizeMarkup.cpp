// The normalising copy of page markup, through which page text is stored, loaded, pasted and exported.
#include "document/NormalizeMarkup.h"

#include "document/ObjectRef.h"
#include "document/ObjectStore.h"
#include "document/Records.h"

#include <array>
#include <cstring>
#include <type_traits>

namespace tavo {

namespace {

enum CharClass : uint8_t { End, Drop, LineBreak, Space, Text, TagStart };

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

// Alignment as the layout numbers it.
constexpr int AlignUnknown = -1, AlignLeft = 0, AlignRight = 1, AlignCentre = 2;

const char CentreTag[] = "<CENTER          >";
const char LeftTag[] = "<DIV ALIGN=LEFT  >";
constexpr size_t AlignTagLength = 18;

// A missing cell mark is written at the end as the mark and a line feed.
constexpr size_t MarkReserve = 5;
// Marks that can be owed at once: each one keeps its reserve in the buffer.
constexpr size_t MarkCapacity = PageTextMax / MarkReserve + 1;

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int HexValue(char c) {
    if (c <= '9') return c - '0';
    return (Upper(c) - 'A') + 10;
}

// A tag name as it stands in the source: after '<' or "</", up to the '>'.
struct TagName {
    const char* p;
    size_t n;

    bool startsWith(const char* prefix) const {
        size_t k = std::strlen(prefix);
        if (k > n) return false;
        for (size_t i = 0; i < k; ++i)
            if (Upper(p[i]) != prefix[i]) return false;
        return true;
    }
    bool is(const char* name) const { return n == std::strlen(name) && startsWith(name); }
    // The name alone or followed by attributes after a blank.
    bool isWithAttributes(const char* name) const {
        size_t k = std::strlen(name);
        return startsWith(name) && (n == k || p[k] == ' ');
    }
};

// A new record of `kind` holding a copy of record `index`, with memory of its
// own for the cell colours or the block and no control of the shown page.
int32_t CloneElement(uint8_t kind, int32_t index) {
    int32_t copy = AllocObjectSlot(kind);
    ObjectRecord& from = ObjectStore.Record(kind, index);
    ObjectRecord& to = ObjectStore.Record(kind, copy);
    auto assign = [&](auto* type) {
        using T = std::remove_pointer_t<decltype(type)>;
        T& t = static_cast<T&>(to);
        t = static_cast<const T&>(from);
        return &t;
    };
    switch (kind) {
    case tabellaHtml: assign(static_cast<TTableRecord*>(nullptr))->Status = 2; break;
    case inputStat: assign(static_cast<TFormFieldRecord*>(nullptr))->Control.reset(); break;
    case inputDin: assign(static_cast<TDynamicFieldRecord*>(nullptr))->Control.reset(); break;
    case bottoneCGI: assign(static_cast<TFormButtonRecord*>(nullptr))->Control.reset(); break;
    case inizioForm: assign(static_cast<TFormStartRecord*>(nullptr))->Control.reset(); break;
    case multiMedia: assign(static_cast<TMultimediaRecord*>(nullptr))->Control.reset(); break;
    default: break;
    }
    return copy;
}

class Normalizer {
public:
    Normalizer(char* source, char* dest, bool processObjects, bool cloneObjects)
        : src_(source), dst_(dest), processObjects_(processObjects), cloneObjects_(cloneObjects) {
        ForgetPositions();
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
            switch (Classes[static_cast<unsigned char>(src_[rp_])]) {
            case End: return;
            case Drop: ++rp_; break;
            case LineBreak:
                if (!Emit("<BR>", 4)) return;
                ++rp_;
                break;
            case Space:
            case Text: CopyRun(); break;
            case TagStart: Tag(); break;
            }
        }
    }

    uint16_t Finish() {
        CloseOpenSpans();
        while (marks_ > 0) {
            --marks_;
            std::memcpy(dst_ + wp_, markStack_[marks_] == 'E' ? "<TE>\n" : "<TF>\n", 5);
            wp_ += 5;
        }
        dst_[wp_] = '\0';
        return static_cast<uint16_t>(wp_ + 1);
    }

    // Bytes that must stay free for what ends the copy: the closers of the open
    // spans and the owed cell marks. wp_ + Reserve() never exceeds PageTextMax.
    size_t Reserve() const {
        size_t r = marks_ * MarkReserve;
        for (int s = 0; s < SpanCount; ++s)
            if (open_[s]) r += SpanCloserLength[s];
        return r;
    }
    size_t Room() const { return PageTextMax - wp_ - Reserve(); }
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
        CopyToCharUpper(src_ + rp_, dst_ + wp_, '>', len);
        wp_ += len;
    }
    bool KeepTag(size_t len, size_t alsoReserved = 0) {
        if (!Fits(len + alsoReserved)) return false;
        PutTag(len);
        return true;
    }
    void Blank(size_t pos, size_t n) { std::memset(dst_ + pos, '\t', n); }
    void ForgetPositions() {
        for (auto& p : pos_) p = NoPos;
    }

    // Ends every open span, before a table and at each cell mark, so that a
    // cell starts from the page's plain format.
    void CloseOpenSpans() {
        for (int s = 0; s < SpanCount; ++s) {
            if (!open_[s]) continue;
            open_[s] = false;
            Put(SpanCloser[s], SpanCloserLength[s]);
        }
        ForgetPositions();
        size_ = 2;
        colour_ = -1;
        align_ = AlignUnknown;
    }

    void CopyRun() {
        size_t start = rp_;
        bool content = false;
        for (;;) {
            uint8_t c = Classes[static_cast<unsigned char>(src_[rp_])];
            if (c == Text) content = true;
            else if (c != Space) break;
            ++rp_;
        }
        size_t n = rp_ - start;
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
        Put(src_ + start, n);
        if (content) ForgetPositions();
    }

    void Tag() {
        size_t len = static_cast<size_t>(CountToChar(src_ + rp_, '>'));
        if (src_[rp_ + len - 1] != '>') {
            // No '>' before the end: the tag runs to the end and is dropped whole.
            rp_ += len;
            return;
        }
        bool closing = src_[rp_ + 1] == '/';
        TagName name{src_ + rp_ + 1 + closing, len - 2 - closing};
        if (name.n > 0) Dispatch(name, closing, len);
        if (!stop_) rp_ += len;
    }

    void Dispatch(const TagName& name, bool closing, size_t len) {
        switch (Upper(name.p[0])) {
        case '$':
            if (!closing && len == ObjectTagLength) ObjectTag(len);
            break;
        case '%':
            if (!closing && name.n == 1) LinkEnd(len);
            break;
        case 'B':
            if (name.is("B")) SpanTag(SpanB, PosB, closing, len);
            else if (name.startsWith("BR")) KeepTag(len);
            break;
        case 'I':
            if (name.is("I")) SpanTag(SpanI, PosI, closing, len);
            break;
        case 'T':
            if (name.is("TT")) SpanTag(SpanTT, PosTT, closing, len);
            else if (name.is("TF") || name.is("TE")) CellMark(Upper(name.p[1]));
            break;
        case 'C':
            if (name.startsWith("CENTER")) Centre(closing);
            break;
        case 'D':
            if (!closing && name.n > 10 && name.startsWith("DIV ALIGN=")) {
                char side = Upper(name.p[10]);
                if (side == 'R') Align(AlignRight, len);
                else if (side == 'L') Align(AlignLeft, len);
            }
            break;
        case 'F':
            if (!closing) Font(name, len);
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

    void SpanTag(Span span, Remembered at, bool closing, size_t len) {
        if (!closing) {
            if (open_[span]) return;
            if (!KeepTag(len, SpanCloserLength[span])) return;
            pos_[at] = wp_ - len;
            open_[span] = true;
            return;
        }
        if (!open_[span]) return;
        open_[span] = false;
        if (pos_[at] != NoPos) {
            // Nothing between opener and closer: neither is needed.
            Blank(pos_[at], len - 1);
            pos_[at] = NoPos;
            return;
        }
        PutTag(len); // its reserve was kept while the span was open
    }

    void LinkEnd(size_t len) {
        if (!processObjects_ || !open_[SpanLink]) return;
        open_[SpanLink] = false;
        if (pos_[PosLink] != NoPos) {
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

    void Font(const TagName& name, size_t len) {
        bool isSize = name.n == 11 && name.startsWith("FONT SIZE=") && name.p[10] >= '1' &&
                      name.p[10] <= '7';
        bool isColour = name.n == 18 && name.startsWith("FONT COLOR=#");
        for (size_t i = 12; isColour && i < 18; ++i) isColour = IsHex(name.p[i]);
        if (!isSize && !isColour) return;
        if (open_[SpanPre]) return; // PRE text keeps one face and size
        int32_t value = 0;
        if (isSize) {
            value = name.p[10] - '1';
            if (value == size_) return;
        } else {
            for (size_t i = 12; i < 18; ++i) value = value * 16 + HexValue(name.p[i]);
            if (value == colour_) return;
        }
        // The spans are closed around the font change and opened again after it.
        size_t around = 0;
        for (int s = SpanB; s <= SpanTT; ++s)
            if (open_[s]) around += 2 * SpanCloserLength[s] - 1;
        if (!Fits(around + len)) return;
        Remembered at = isSize ? PosSize : PosColor;
        if (pos_[at] != NoPos) Blank(pos_[at], len); // the last one had no content
        (isSize ? size_ : colour_) = value;
        for (int s = SpanB; s <= SpanTT; ++s)
            if (open_[s]) Put(SpanCloser[s], SpanCloserLength[s]);
        pos_[at] = wp_;
        PutTag(len);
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
            open_[SpanPre] = false;
            PutTag(len);
            return;
        }
        if (open_[SpanPre]) return;
        if (!KeepTag(len, SpanCloserLength[SpanPre])) return;
        open_[SpanPre] = true;
    }

    void CellMark(char which) {
        CloseOpenSpans();
        if (marks_ == 0) {
            Emit("<BR>", 4);
            return;
        }
        --marks_;
        // A closing form is written as the mark itself: the layout ends cells
        // only at "<TF>" and "<TE>".
        const char mark[4] = {'<', 'T', which, '>'};
        Put(mark, 4);
    }

    void PushMarks(size_t cells) {
        for (size_t k = 0; k < cells && marks_ < MarkCapacity; ++k)
            markStack_[marks_++] = k == 0 ? 'E' : 'F';
    }

    void ObjectTag(size_t len) {
        for (size_t i = 2; i < 10; ++i)
            if (!IsHex(src_[rp_ + i])) return;
        int32_t index = 0;
        uint8_t kind = 0;
        DecodeObjectRef(src_ + rp_ + 1, index, kind);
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
        open_[SpanLink] = true;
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
            EncodeObjectRef(src_ + rp_ + 2, MakeObjectRef(kind, static_cast<uint32_t>(copy)));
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

    char* src_;
    char* dst_;
    bool processObjects_;
    bool cloneObjects_;
    size_t rp_ = 0;
    size_t wp_ = 0;
    bool stop_ = false;
    bool open_[SpanCount] = {};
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
