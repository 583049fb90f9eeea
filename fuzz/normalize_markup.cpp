// Fuzz target: the normalising copy of page markup against the records of a document.
//
// The input is a document file (its length in the first four bytes, little-endian) and a
// page text: the document is read as an open reads it, and every page of it goes through the
// normalising copy as the page load takes it; then the page text (its first byte the mode: bit
// 0 objects, bit 1 cloning) is normalised against the store the document filled, as paste and
// the importers do. Every output must fit the page buffer, end at its NUL, hold no CR or stray
// control character, and keep its style spans and links balanced.
//
// Run with -max_len=80000: a seed holds two texts near the page-size limit.
#include "SilentMessages.h"
#include "document/EditorEngine.h"
#include "document/KvxFile.h"
#include "document/LayoutRecords.h"
#include "document/Messages.h"
#include "document/NormalizeMarkup.h"
#include "document/ObjectStore.h"
#include "document/PageMarkup.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace tavo;

namespace {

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

EditorEngine& Editor() {
    static EditorEngine* editor = [] {
        auto* e = new EditorEngine();
        if (!e->AllocateBuffers()) std::abort();
        return e;
    }();
    return *editor;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    test::SilenceMessages();
    if (!ObjectStore.AllocateArrays()) std::abort();
    Editor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > 80000) return 0;
    const size_t documentSize = std::min<size_t>(GetU32(data, 0), size - 4);
    const uint8_t* document = data + 4;
    const uint8_t* tail = document + documentSize;
    const size_t tailSize = size - 4 - documentSize;

    ResetDocument();
    if (ReadDocumentBytes({document, documentSize}, "fuzz.kvx", {}) != ReadOutcome::Read)
        ResetDocument();
    EditorEngine& e = Editor();
    for (int32_t p = 0; p < ObjectStore.Count(testoHtml); ++p) {
        ResetPageBuffers(e, p);
        try {
            NormalizePageText(e);
        } catch (const ECreazioneTab&) {
            continue;
        }
        Check(e.Text, static_cast<uint16_t>(e.Lines->TextLength));
    }

    if (tailSize > 0) {
        const bool processObjects = tail[0] & 1;
        const bool cloneObjects = tail[0] & 2;
        std::string source(reinterpret_cast<const char*>(tail + 1), tailSize - 1);
        auto dest = std::make_unique<char[]>(PageBufferSize);
        try {
            uint16_t count =
                NormalizeMarkup(source.data(), dest.get(), processObjects, cloneObjects);
            Check(dest.get(), count);
        } catch (const ECreazioneTab&) {}
    }
    ResetDocument();
    return 0;
}
