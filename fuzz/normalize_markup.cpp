// Fuzz target: the normalising copy of page markup, with a store holding a few objects.
//
// The first byte chooses the mode (bit 0 objects, bit 1 cloning); the rest is
// the page text. The output must fit the page buffer, end at its NUL, hold no
// CR or stray control character, and keep its style spans and links balanced.
#include "document/NormalizeMarkup.h"
#include "document/ObjectStore.h"
#include "document/PageMarkup.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

using namespace tavo;

namespace {

void FillStore() {
    ResetDocument();
    const uint8_t shapes[][2] = {{1, 1}, {2, 2}, {3, 4}, {100, 60}, {254, 100}, {0, 5}};
    for (const auto& s : shapes) {
        TTableRecord& t = ObjectStore.Table(AllocObjectSlot(tabellaHtml));
        t.Status = 2;
        t.Rows = s[0];
        t.Columns = s[1];
        t.HAlign = static_cast<uint8_t>(s[0] % 3);
        t.CellColors = std::vector<int32_t>(static_cast<size_t>(s[0]) * s[1], -1);
    }
    AllocObjectSlot(tabellaHtml); // a free table
    for (uint8_t kind : {inputStat, inputDin, bottoneCGI, inizioForm, multiMedia}) {
        for (uint8_t subtype : {1, 2}) {
            auto& e =
                static_cast<TFormElementHead&>(ObjectStore.Record(kind, AllocObjectSlot(kind)));
            e.Subtype = subtype;
            if (auto* b = dynamic_cast<TBlockElementHead*>(&e)) b->SetBlockText("opzione");
        }
        AllocObjectSlot(kind); // a free one
    }
    for (uint8_t kind : {immagine, mappaClic, keyword, mappaFrame, formato, testoHtml})
        AllocObjectSlot(kind);
}

bool Starts(const char* p, const char* s) { return std::strncmp(p, s, std::strlen(s)) == 0; }

void Check(const char* out, uint16_t count) {
    size_t n = std::strlen(out);
    if (count > PageBufferSize || n + 1 != count) __builtin_trap();
    // Each span opens only when closed and closes only when open.
    enum { B, I, TT, Link, Spans };
    bool open[Spans] = {};
    static const struct {
        const char* tag;
        int span;
        bool opening;
    } spanTags[] = {{"<B>", B, true},    {"</B>", B, false}, {"<I>", I, true},
                    {"</I>", I, false},  {"<TT>", TT, true}, {"</TT>", TT, false},
                    {"<%>", Link, false}};
    for (size_t k = 0; k < n; ++k) {
        unsigned char c = static_cast<unsigned char>(out[k]);
        if (c == '>') __builtin_trap();
        if (c != '<') {
            if (c < 32 && c != '\t' && c != '\n') __builtin_trap();
            continue;
        }
        const char* p = out + k;
        const char* end = std::strchr(p, '>');
        if (end == nullptr) __builtin_trap();
        std::string tag(p, end + 1);
        int span = -1;
        bool opening = true;
        for (const auto& t : spanTags)
            if (tag == t.tag) span = t.span, opening = t.opening;
        if (tag.size() == 11 && Starts(p, "<$0") && std::strchr("01237", p[3])) span = Link;
        if (span >= 0) {
            if (open[span] == opening) __builtin_trap();
            open[span] = opening;
        }
        k = static_cast<size_t>(end - out);
    }
    for (bool o : open)
        if (o) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = ObjectStore.AllocateArrays();
    if (!ready || size == 0 || size > 70000) return 0;
    bool processObjects = data[0] & 1;
    bool cloneObjects = data[0] & 2;
    FillStore();
    std::string source(reinterpret_cast<const char*>(data + 1), size - 1);
    auto dest = std::make_unique<char[]>(PageBufferSize);
    uint16_t count = 0;
    try {
        count = NormalizeMarkup(source.data(), dest.get(), processObjects, cloneObjects);
    } catch (const ECreazioneTab&) {
        return 0;
    }
    Check(dest.get(), count);
    return 0;
}
