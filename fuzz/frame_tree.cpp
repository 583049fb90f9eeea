// Fuzzes reading a stored frame tree: the first 8 bytes give the record's frame bytes and
// record size, the rest is the block. A tree that was read must write the frame records and
// the frame-set HTML, and the written records must read back and write the same bytes.
#include "document/FrameSet.h"
#include "document/Messages.h"
#include "document/Records.h"

#include "FrameRecords.h"
#include "SilentMessages.h"

#include <cstdint>
#include <cstdlib>

using namespace tavo;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    test::SilenceMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    TMultitextRecord rec;
    rec.Status = 2;
    rec.FrameSpecBytes = GetI32(data, 0);
    rec.FrameSpecSize = GetI32(data, 4);
    std::span<const uint8_t> block(data + 8, size - 8);
    try {
        rec.RootFrame = ReadFrameTree(rec, block, (data[0] & 1) != 0);
    } catch (const DamagedFrameTree&) {
        return 0;
    }
    Bytes written;
    WriteFrameTree(written, rec);
    if (written.size() != static_cast<size_t>(rec.FrameSpecBytes)) std::abort();
    Bytes html;
    SaveFrameSetHtml(html, rec);
    if (html.size() != static_cast<size_t>(rec.FramesetHtmlLength)) std::abort();

    // What was written is a sound tree: read again, it writes the same bytes.
    if (!test::DistinctFrameIds(written)) return 0;
    TMultitextRecord again;
    again.FrameSpecBytes = rec.FrameSpecBytes;
    again.RootFrame = ReadFrameTree(again, written, true);
    Bytes rewritten;
    WriteFrameTree(rewritten, again);
    if (rewritten != written) std::abort();
    return 0;
}
